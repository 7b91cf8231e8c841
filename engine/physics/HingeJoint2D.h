#pragma once
#include "engine/physics/Joint2D.h"

namespace eng {

/// Two bodies turning about one shared point, with optional limits and motor.
class HingeJoint2D final : public Joint2D {
    RH_COMPONENT(HingeJoint2D)
public:
    void Describe(Fields& f) override;

    bool UseMotor() const { return useMotor; }
    void SetUseMotor(bool on);
    JointMotor2D Motor() const { return motor; }
    void SetMotor(const JointMotor2D& m);
    bool UseLimits() const { return useLimits; }
    void SetUseLimits(bool on);
    JointAngleLimits2D Limits() const { return limits; }
    void SetLimits(const JointAngleLimits2D& l);
    /// Degrees, counter-clockwise, of the object relative to the connected body since it was joined.
    float JointAngle() const;
    float JointSpeed() const;

protected:
    b2Joint* Create(PhysicsWorldImpl& w, b2Body* a, b2Body* b, glm::vec2 worldAnchor,
                    glm::vec2 connectedWorldAnchor) override;

private:
    bool useMotor = false;      ///< the motor drives the hinge
    JointMotor2D motor;         ///< the motor's speed and strength
    bool useLimits = false;     ///< the hinge turns only between the limits
    JointAngleLimits2D limits;  ///< the angles it may turn between
    float referenceAngle_ = 0;
    bool referenceSet_ = false;
};

}  // namespace eng
