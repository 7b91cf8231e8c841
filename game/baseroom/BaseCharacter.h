#pragma once
#include <glm/vec3.hpp>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "game/base/Enums.h"

namespace eng {
class Animator;
class Camera;
}  // namespace eng

/// A character living in the room: it idles for a while, walks to a random
/// spot of a walking area, and again. None stands still (a visitor waiting
/// to be welcomed).
class BaseCharacter : public eng::Component {
    RH_COMPONENT(BaseCharacter)
public:
    void Describe(eng::Fields& f) override;
    void Initialize();
    /// time above 0 replaces the state's own duration.
    void SetState(BaseCharacterState newState, BaseCharacterState reserved, float time);
    void FixedUpdate() override;
    void LateUpdate() override;

    BaseCharacterState CurState() const { return curState; }
    BaseCharacterState ReservedState() const { return reservedState; }
    float CurTime() const { return curTime; }
    const glm::vec3& TargetPosition() const { return targetPosition; }
    void SetReservedState(BaseCharacterState s) { reservedState = s; }
    void SetCurState(BaseCharacterState s) { curState = s; }
    /// The way the character faces on the floor. The object itself is never
    /// turned: its 2D trigger box must stay square to the physics plane.
    void SetHeading(const glm::vec3& direction);
    void SetHeadingDegrees(float yaw);
    const glm::vec3& Heading() const { return heading; }

    float speed = 4;  ///< units per second
    static constexpr float WALK_MAX_SECONDS = 100;
    static constexpr float ARRIVE_DISTANCE = 0.1f;
    static constexpr float IDLE_MAX_SECONDS = 5;

private:
    void FaceRoomCamera();

    float curTime = 0;
    /// The visitor's animator (the first under it when unset), which plays its walk and idle states
    eng::Ref<eng::Animator> animator;
    glm::vec3 targetPosition{0, 0, 0};
    glm::vec3 heading{0, 0, 1};
    BaseCharacterState reservedState = BaseCharacterState::None;
    BaseCharacterState curState = BaseCharacterState::None;
};
