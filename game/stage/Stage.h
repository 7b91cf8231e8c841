#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/content/Fields.h"
#include "game/actors/StageAbove.h"
#include "game/base/SceneSingleton.h"

class Player;
class Enemy;
class CameraZoomInOut;

/// The placed stage: swaps in the equipped character, registers the enemies,
/// opens play and takes exactly one result, clear or fail.
class Stage : public eng::Component {
    RH_COMPONENT(Stage)
public:
    void Describe(eng::Fields& f) override;

    void Init();
    void SetStagePlayer();
    void SetHp();
    void CheckClear();
    void CheckMissile();
    eng::Routine StageFail(bool isDie, StageFailCause cause = StageFailCause::OutOfPunches);

    const std::vector<eng::Ref<Enemy>>& Enemies() const { return enemys; }
    bool IsResult() const { return isResult; }
    bool IsDrillStage() const { return isDrillStage; }
    bool IsClear() const { return isClear && isResult; }
    /// The rating recorded by the clear (launches left), or -1 before a clear.
    int ClearRating() const { return clearRating; }
    /// The cause of the fail taken, meaningful once a fail is taken.
    StageFailCause FailCause() const { return failCause; }
    Player* GetPlayer() const { return player.get(); }

    /// Whether every simulated body of the stage moves slower than the rest speed.
    bool IsSceneAtRest() const;
    /// The lowest point of what the stage is made of, as it opened: ground,
    /// walls and whatever reaches down to the frame's bottom count by their top
    /// (what lies under a surface is fill), everything else by its bottom. The
    /// camera keeps it in view.
    float ContentBottom(float frameBottom);

    static constexpr const char* DEFAULT_CHARACTER = "Player_01";  ///< placed when the table names none
    static constexpr float REST_SPEED = 0.5f;                      ///< units per second
    static constexpr float LAUNCH_SETTLE_TIME = 3;                 ///< seconds after a flight ends
    static constexpr float MAX_REST_WAIT = 3;                      ///< seconds the scene may keep moving

protected:
    void OnEnable() override;

private:
    eng::Routine StageInit();
    std::optional<float> contentBottom;
    eng::Routine SetPunchLater();
    eng::Routine CheckMissileCount();
    eng::Routine CheckFailMaxTime();
    eng::Routine ShowResult();

    /// The placeholder player, replaced by the equipped character when the stage is placed
    eng::Ref<Player> player;
    /// A texture that replaces the picture of the stage's ground sprites ("Ground" objects tagged Ground); empty:
    /// keep their own
    std::string groundBgName;
    bool isDrillStage = false;  ///< a stage meant for the drill: a retry of it hints at the drill item

    std::vector<eng::Ref<Enemy>> enemys;
    bool isClear = false;
    bool isResult = false;
    bool isCheckVelocity = true;
    bool isMaxFailTime = false;
    /// The enemy list is taken a moment after placement; a death reported before
    /// that is looked at again once the list exists.
    bool enemiesRegistered = false;
    bool clearAskedEarly = false;
    int clearRating = -1;
    StageFailCause failCause = StageFailCause::OutOfPunches;
    eng::Ref<CameraZoomInOut> effectCameraZoomInOut;
};
