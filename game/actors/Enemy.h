#pragma once
#include "engine/scene/Component.h"
#include "game/core/Enums.h"

/// An enemy of the stage. (Shell: enemies come with the stage issue.)
class Enemy : public eng::Component {
    RH_COMPONENT(Enemy)
public:
    void SetFacial(FacialType f) { facial = f; }
    void SetHp() { hpShown = true; }

    bool isDie = false;
    bool hpShown = false;
    FacialType facial = FacialType::None;
};
