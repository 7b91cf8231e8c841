#pragma once
#include <glm/vec2.hpp>
#include <vector>

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

class b2Body;

namespace eng {

class Collider2D;
class Joint2D;
struct PhysicsWorldImpl;

/// A 2D physics body. Colliders on its object and on children without a body
/// of their own belong to it. While simulated it writes its pose to the
/// transform after each step; a transform moved by code or animation moves the
/// body (a kinematic body sweeps to the new pose, a dynamic one is placed there).
class Rigidbody2D final : public Component {
    RH_COMPONENT(Rigidbody2D)
public:
    ~Rigidbody2D() override;
    void Describe(Fields& f) override;

    RigidbodyType2D BodyType() const { return bodyType; }
    void SetBodyType(RigidbodyType2D type);
    bool IsKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
    /// True: kinematic; false: dynamic.
    void SetKinematic(bool kinematic);

    /// A body out of the simulation keeps its colliders but touches nothing.
    bool Simulated() const { return simulated; }
    void SetSimulated(bool on);

    float GravityScale() const { return gravityScale; }
    void SetGravityScale(float scale);
    float Mass() const;
    void SetMass(float m);
    bool UseAutoMass() const { return useAutoMass; }
    void SetUseAutoMass(bool on);
    float Drag() const { return drag; }
    void SetDrag(float d);
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float d);
    bool FreezeRotation() const { return freezeRotation; }
    void SetFreezeRotation(bool on);
    bool IsBullet() const { return bullet; }
    void SetBullet(bool on);
    /// A kinematic body that also reports solid contacts with static and kinematic colliders.
    bool UseFullKinematicContacts() const { return useFullKinematicContacts; }
    void SetUseFullKinematicContacts(bool on) { useFullKinematicContacts = on; }

    glm::vec2 Velocity() const;
    void SetVelocity(glm::vec2 v);
    float Speed() const;
    /// Degrees per second, counter-clockwise positive.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    glm::vec2 GetPointVelocity(glm::vec2 worldPoint) const;

    /// The body's pose (the object's world position and rotation about z, degrees).
    glm::vec2 Position() const;
    float Rotation() const;
    glm::vec2 WorldCenterOfMass() const;
    /// Moves a kinematic body to the pose over the next step (others are placed there).
    void MovePosition(glm::vec2 position);
    void MoveRotation(float degrees);

    void AddForce(glm::vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(glm::vec2 force, glm::vec2 worldPosition, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    bool IsAwake() const;
    void WakeUp();
    void Sleep();

    /// The colliders that belong to this body now.
    const std::vector<Collider2D*>& AttachedColliders() const { return colliders_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct PhysicsWorldImpl;
    friend class Collider2D;
    friend class Joint2D;

    void CreateBody();
    void DestroyBody();
    void ApplyMass();

    // Content fields; the body mirrors them while it exists.
    /// Dynamic (moved by forces), kinematic (moved by its transform or velocity) or static
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    bool simulated = true;        ///< takes part in the simulation; off, it neither moves nor collides
    float mass = 1;               ///< the body's mass, unless useAutoMass
    bool useAutoMass = false;     ///< true: mass from the colliders' densities
    float gravityScale = 1;       ///< how strongly gravity pulls it (0: not at all)
    float drag = 0;               ///< linear damping: how fast its speed dies away
    float angularDrag = 0.05f;    ///< angular damping: how fast its spin dies away
    bool freezeRotation = false;  ///< never turns
    /// Continuous collision against other moving bodies, so a fast body does not pass through thin ones
    bool bullet = false;
    /// A kinematic body's solid contacts with kinematic and static bodies are reported too
    bool useFullKinematicContacts = false;
    glm::vec2 velocity{0.0f};   ///< initial velocity (units per second)
    float angularVelocity = 0;  ///< initial, degrees per second

    b2Body* body_ = nullptr;
    PhysicsWorldImpl* world_ = nullptr;
    std::vector<Collider2D*> colliders_;
    std::vector<Joint2D*> joints_;  ///< joints that use this body (either end)
    unsigned long long syncedVersion_ = 0;
    int depth_ = 0;
    // Pose before the step, for swept trigger tests and transform-driven kinematic motion.
    glm::vec2 prevPos_{0.0f};
    float prevAngle_ = 0;
    float writtenAngle_ = 0;  ///< the angle last written to the transform
    bool teleported_ = false;
    bool fresh_ = true;    ///< not stepped yet: its first move places it rather than sweeping
    bool driven_ = false;  ///< kinematic velocity set this step to reach a moved transform
    glm::vec2 drivenTarget_{0.0f};
    float drivenAngle_ = 0;
    glm::vec2 userVelocity_{0.0f};
    float userAngular_ = 0;
};

}  // namespace eng
