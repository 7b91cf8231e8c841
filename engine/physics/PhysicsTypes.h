#pragma once
#include <glm/vec2.hpp>
#include <span>
#include <vector>

#include "engine/base/EnumNames.h"

namespace eng {

class Collider2D;
class Fields;
class Rigidbody2D;
class SceneObject;
class Transform;

/// How a body moves: pushed by forces and contacts, moved by code or by its
/// transform, or not at all.
enum class RigidbodyType2D { Dynamic, Kinematic, Static };
RH_ENUM_NAMES(RigidbodyType2D, "Dynamic", "Kinematic", "Static")

/// Force: a continuous force over the step (N); Impulse: a change of momentum at once (N·s).
enum class ForceMode2D { Force, Impulse };
RH_ENUM_NAMES(ForceMode2D, "Force", "Impulse")

struct ContactPoint2D {
    glm::vec2 point{0.0f};   ///< world position of the contact
    glm::vec2 normal{0.0f};  ///< unit normal pointing from the other collider towards this one
};

/// What a collision handler sees, from its own side: "collider" and
/// "gameObject" are the other party, "otherCollider" is its own.
struct Collision2D {
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr;       ///< the other party's body (none for a static collider)
    Rigidbody2D* otherRigidbody = nullptr;  ///< this side's body
    SceneObject* gameObject = nullptr;
    Transform* transform = nullptr;
    /// The other body's velocity at the contact point minus this body's, at the
    /// moment the contact began (units per second).
    glm::vec2 relativeVelocity{0.0f};
    std::vector<ContactPoint2D> contacts;

    int ContactCount() const { return static_cast<int>(contacts.size()); }
    /// The first contact point (a zero point when the contact has none).
    ContactPoint2D GetContact(int i) const {
        return i >= 0 && i < ContactCount() ? contacts[static_cast<size_t>(i)] : ContactPoint2D{};
    }
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Transform* transform = nullptr;
    glm::vec2 point{0.0f};
    glm::vec2 normal{0.0f};
    float distance = 0;
    float fraction = 0;
    explicit operator bool() const { return collider != nullptr; }
};

/// A hinge motor: the speed it drives the joint at (degrees per second,
/// counter-clockwise positive) and the most torque it may use (N·m).
struct JointMotor2D {
    float motorSpeed = 0;          ///< the speed the motor turns at, degrees a second
    float maxMotorTorque = 10000;  ///< the most torque the motor uses to keep its speed
    void Describe(Fields& f);
};

/// Hinge limits in degrees, relative to the angle at which the joint was made.
struct JointAngleLimits2D {
    float min = 0;    ///< the lowest angle, degrees from the start
    float max = 359;  ///< the highest angle, degrees from the start
    void Describe(Fields& f);
};

}  // namespace eng
