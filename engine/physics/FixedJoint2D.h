#pragma once
#include "engine/physics/Joint2D.h"

namespace eng {

/// Two bodies held in their relative pose.
class FixedJoint2D final : public Joint2D {
    RH_COMPONENT(FixedJoint2D)
public:
    void Describe(Fields& f) override;

protected:
    b2Joint* Create(PhysicsWorldImpl& w, b2Body* a, b2Body* b, glm::vec2 worldAnchor,
                    glm::vec2 connectedWorldAnchor) override;

private:
    float frequency = 0;        ///< 0: rigid; otherwise a spring of this frequency (Hz)
    float dampingRatio = 0.7f;  ///< how quickly a springy joint's wobble dies (0 none, 1 at once)
    float referenceAngle_ = 0;
    bool referenceSet_ = false;
};

}  // namespace eng
