#pragma once
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "game/core/Enums.h"

class MissileMovement;

/// The player character. (Shell: the character comes with the stage issue.)
class Player : public eng::Component {
    RH_COMPONENT(Player)
public:
    /// Asks the character to launch toward z degrees; false when it cannot now.
    bool LaunchJoystick(float z);
    void SetPunch() { punchSet = true; }
    void SetFacial(FacialType f) { facial = f; }
    void AniClear() { clearPlayed = true; }
    void AniFail() { failPlayed = true; }
    /// The flight of the weapon in the air, or none.
    MissileMovement* MissileMove() const;
    void SetMissileMove(MissileMovement* m);

    bool canLaunch = true;
    int launchRequests = 0;
    bool punchSet = false;
    bool clearPlayed = false;
    bool failPlayed = false;
    FacialType facial = FacialType::None;

private:
    eng::Ref<MissileMovement> missileMove;
};
