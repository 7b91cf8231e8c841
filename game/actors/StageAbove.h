#pragma once
#include <vector>

#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "game/base/Provided.h"

class Enemy;
namespace eng {
class SceneObject;
}

/// Why a stage failed, named on the fail panel.
enum class StageFailCause { OutOfPunches, BystanderHurt, PlayerKnockedOut };

/// What the actors ask of the stage they play in.
/// Implemented above, by `StageManager` (game/stage); linked in `LinkGameModules`.
class StageAbove : public Provided<StageAbove> {
public:
    /// The stage is over (cleared or failed): actors stop acting on it.
    virtual bool HasStageResult() const = 0;
    /// Where launched objects are placed: the current stage's root, or null.
    virtual eng::SceneObject* StageRoot() const = 0;
    virtual std::vector<eng::Ref<Enemy>> StageEnemies() const = 0;
    /// Content: how near the fist may fly before an enemy looks scared.
    virtual float ScareMinDistance() const = 0;
    /// An enemy is down: the stage clears when none is left.
    virtual void CheckClear() = 0;
    /// A fist is spent: the stage fails when none is left and enemies stand.
    virtual void CheckMissile() = 0;
    /// A bystander is hurt or the player is down (isDie): the stage fails.
    virtual eng::Routine StageFail(bool isDie, StageFailCause cause) = 0;

protected:
    virtual ~StageAbove() = default;
};
