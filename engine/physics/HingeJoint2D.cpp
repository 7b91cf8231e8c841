/*
 * Wraps a Box2D revolute joint with a motor and angle limits. The settings are kept in the
 * component's fields in degrees; Create turns them into a joint definition in radians. The setters
 * store the value first and then also apply it to the live joint if there is one, so a change made
 * while unjoined takes effect at the next Create.
 */
#include "engine/physics/HingeJoint2D.h"

#include <algorithm>
#include <glm/trigonometric.hpp>

#include "engine/content/Fields.h"
#include "engine/physics/detail/WorldImpl.h"

namespace eng {

void HingeJoint2D::Describe(Fields& f) {
    Joint2D::Describe(f);
    f("useMotor", useMotor);
    f("motor", motor);
    f("useLimits", useLimits);
    f("limits", limits);
}

b2Joint* HingeJoint2D::Create(PhysicsWorldImpl& w, b2Body* a, b2Body* b, glm::vec2 worldAnchor,
                              glm::vec2 connectedWorldAnchor) {
    // Kept across rebuilds, so limits and JointAngle stay measured from the pose at the first
    // join.
    if (!referenceSet_) {
        referenceAngle_ = b->GetAngle() - a->GetAngle();
        referenceSet_ = true;
    }
    b2RevoluteJointDef d;
    d.bodyA = a;
    d.bodyB = b;
    d.localAnchorA = a->GetLocalPoint(ToB2(connectedWorldAnchor));
    d.localAnchorB = b->GetLocalPoint(ToB2(worldAnchor));
    d.referenceAngle = referenceAngle_;
    d.enableLimit = useLimits;
    // Box2D needs lower <= upper, so swapped limits are put in order: min 90 and max -30 give -30
    // to 90 degrees.
    d.lowerAngle = glm::radians(std::min(limits.min, limits.max));
    d.upperAngle = glm::radians(std::max(limits.min, limits.max));
    d.enableMotor = useMotor;
    d.motorSpeed = glm::radians(motor.motorSpeed);
    d.maxMotorTorque = std::max(0.0f, motor.maxMotorTorque);
    d.collideConnected = enableCollision;
    d.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<Joint2D*>(this));
    return w.world.CreateJoint(&d);
}

void HingeJoint2D::SetUseMotor(bool on) {
    useMotor = on;
    if (auto* j = static_cast<b2RevoluteJoint*>(joint_)) {
        j->EnableMotor(on);
        // A sleeping body is not simulated, so the new motor state would have no effect until
        // something else woke it.
        j->GetBodyB()->SetAwake(true);
    }
}

void HingeJoint2D::SetMotor(const JointMotor2D& m) {
    motor = m;
    if (auto* j = static_cast<b2RevoluteJoint*>(joint_)) {
        j->SetMotorSpeed(glm::radians(m.motorSpeed));
        j->SetMaxMotorTorque(std::max(0.0f, m.maxMotorTorque));
        j->GetBodyB()->SetAwake(true);
    }
}

void HingeJoint2D::SetUseLimits(bool on) {
    useLimits = on;
    if (auto* j = static_cast<b2RevoluteJoint*>(joint_)) j->EnableLimit(on);
}

void HingeJoint2D::SetLimits(const JointAngleLimits2D& l) {
    limits = l;
    if (auto* j = static_cast<b2RevoluteJoint*>(joint_))
        j->SetLimits(glm::radians(std::min(l.min, l.max)), glm::radians(std::max(l.min, l.max)));
}

// Reads 0 while unjoined, which cannot be told from a joint at rest; use IsJoined to tell them
// apart.
float HingeJoint2D::JointAngle() const {
    auto* j = static_cast<b2RevoluteJoint*>(joint_);
    return j ? glm::degrees(j->GetJointAngle()) : 0.0f;
}

float HingeJoint2D::JointSpeed() const {
    auto* j = static_cast<b2RevoluteJoint*>(joint_);
    return j ? glm::degrees(j->GetJointSpeed()) : 0.0f;
}

}  // namespace eng
