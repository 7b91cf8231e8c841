/*
 * Runs a room character as a timed state machine and shows it as a flat figure facing the room
 * camera. SetState chooses a state's duration and, for a walk, its target; FixedUpdate counts the
 * time down, moves a walker, and on expiry enters the reserved state or a random one. Arrival
 * forces the timer below zero, so a finished walk and a timed-out one leave by the same path.
 * Walking sets the heading, which LateUpdate reads to choose the side the figure is mirrored to.
 */
#include "game/baseroom/BaseCharacter.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/content/Fields.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/actors/Player.h"
#include "game/base/GameRandom.h"
#include "game/baseroom/BaseRoom.h"
#include "game/baseroom/BaseRoomManager.h"

namespace {
const char* StateName(BaseCharacterState s) {
    return s == BaseCharacterState::Walk ? "Walk" : "Idle";
}
constexpr int STATE_COUNT = 3;  // None, Idle, Walk
}  // namespace

void BaseCharacter::Describe(eng::Fields& f) {
    f("speed", speed);
    f("animator", animator);
}

void BaseCharacter::Initialize() {
    if (!animator) animator = Owner()->GetComponentInChildren<eng::Animator>(true);
    if (auto* a = animator.get()) a->SetEnabled(true);
    for (auto* child : Owner()->Children()) child->GetTransform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
    // The stage's player behaviour has no place here.
    if (auto* player = Owner()->GetComponent<Player>()) Owner()->GetScene()->DestroyImmediate(player);
    // As a trigger the character passes through other bodies instead of being pushed, and without
    // gravity it does not fall between the position steps of FixedUpdate.
    if (auto* collider = Owner()->GetComponent<eng::Collider2D>()) collider->SetTrigger(true);
    if (auto* body = Owner()->GetComponent<eng::Rigidbody2D>()) body->SetGravityScale(0);
    SetState(BaseCharacterState::Idle, BaseCharacterState::None, -1);
}

void BaseCharacter::SetState(BaseCharacterState newState, BaseCharacterState reserved, float time) {
    reservedState = reserved;
    curState = newState;
    if (newState == BaseCharacterState::Walk) {
        if (auto* room = BaseRoomManager::instance()->BaseRoomObject())
            targetPosition = room->GetAreaRandomPosition();
        else
            targetPosition = GetTransform()->Position();
        // Only an upper limit: arrival usually ends the walk first, but a target that is never
        // reached cannot hold the character for good.
        curTime = WALK_MAX_SECONDS;
    } else if (newState == BaseCharacterState::Idle) {
        curTime = GameRandom::Value() * IDLE_MAX_SECONDS;
    }
    if (time > 0) curTime = time;
}

void BaseCharacter::FixedUpdate() {
    if (curState == BaseCharacterState::None) return;
    const float dt = eng::Time::FixedDeltaTime();
    curTime -= dt;
    if (auto* a = animator.get(); a && a->HasState(StateName(curState))) a->Play(StateName(curState));
    if (curState == BaseCharacterState::Walk) {
        auto* t = GetTransform();
        const glm::vec3 pos = t->Position();
        glm::vec3 flat = targetPosition - pos;
        // Height is dropped for the heading only; the move below still follows the full
        // difference, so the character can change height on its way.
        flat.y = 0;
        SetHeading(flat);
        const glm::vec3 d = targetPosition - pos;
        const float len = glm::length(d);
        const float step = speed * dt;
        // At speed 4 and a tick of 0.02 s the step is 0.08. With that much or less left, the
        // character lands exactly on the target, which prevents overshooting and, at zero
        // distance, a division by zero.
        const glm::vec3 next = len <= step ? targetPosition : pos + d * (step / len);
        t->SetPosition(next);
        // Ends the walk in this same tick, since the expiry test follows.
        if (glm::length(targetPosition - next) < ARRIVE_DISTANCE) curTime = -1;
    }
    if (curTime >= 0) return;
    BaseCharacterState next = reservedState;
    // Range includes both ends, so this draws 1 or 2, Idle or Walk. None must not come up, because
    // FixedUpdate does nothing in that state and the character would stay still.
    if (next == BaseCharacterState::None) next = static_cast<BaseCharacterState>(GameRandom::Range(1, STATE_COUNT - 1));
    SetState(next, BaseCharacterState::None, -1);
}

void BaseCharacter::SetHeading(const glm::vec3& direction) {
    const glm::vec3 flat(direction.x, 0, direction.z);
    // A direction with almost no length keeps the previous heading; normalizing zero would give
    // invalid numbers.
    if (glm::length(flat) > 1e-4f) heading = glm::normalize(flat);
}

// Yaw 0 faces +z and 90 faces +x.
void BaseCharacter::SetHeadingDegrees(float yaw) {
    const float r = glm::radians(yaw);
    heading = {std::sin(r), 0, std::cos(r)};
}

void BaseCharacter::LateUpdate() {
    FaceRoomCamera();
}

void BaseCharacter::FaceRoomCamera() {
    // The models are flat: each stands square to the room camera, mirrored
    // when the heading points to the left of the screen.
    auto* room = BaseRoomManager::instance()->BaseRoomObject();
    eng::Camera* cam = room ? room->BaseRoomCamera() : nullptr;
    if (!cam) return;
    const glm::vec3 camForward = cam->GetTransform()->Forward();
    const glm::vec3 camRight = cam->GetTransform()->Right();
    // Only the camera's turn about the vertical axis is used, so a camera looking down does not
    // tilt the figures.
    const glm::quat upright = glm::angleAxis(std::atan2(camForward.x, camForward.z), glm::vec3(0, 1, 0));
    const float side = glm::dot(heading, camRight) < 0 ? -1.0f : 1.0f;
    for (auto* child : Owner()->Children()) {
        auto* t = child->GetTransform();
        t->SetRotation(upright);
        glm::vec3 s = t->LocalScale();
        // Taking the absolute value first keeps the mirroring stable: a scale of -2 facing left
        // stays -2 instead of flipping every frame.
        s.x = std::abs(s.x) * side;
        t->SetLocalScale(s);
    }
}
