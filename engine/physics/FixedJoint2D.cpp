/*
 * Builds a Box2D weld joint that holds two bodies in a stored relative pose, rigid or springy
 * according to `frequency`.
 */
#include "engine/physics/FixedJoint2D.h"

#include "engine/content/Fields.h"
#include "engine/physics/detail/WorldImpl.h"

namespace eng {

void FixedJoint2D::Describe(Fields& f) {
    Joint2D::Describe(f);
    f("frequency", frequency);
    f("dampingRatio", dampingRatio);
}

b2Joint* FixedJoint2D::Create(PhysicsWorldImpl& w, b2Body* a, b2Body* b, glm::vec2 worldAnchor,
                              glm::vec2 connectedWorldAnchor) {
    // The relative angle is taken only on the first build. A rebuild after a settings change
    // reuses it, so an angle that has drifted meanwhile does not become the new rest pose.
    if (!referenceSet_) {
        referenceAngle_ = b->GetAngle() - a->GetAngle();
        referenceSet_ = true;
    }
    b2WeldJointDef d;
    d.bodyA = a;
    d.bodyB = b;
    d.localAnchorA = a->GetLocalPoint(ToB2(connectedWorldAnchor));
    d.localAnchorB = b->GetLocalPoint(ToB2(worldAnchor));
    d.referenceAngle = referenceAngle_;
    if (frequency > 0) b2AngularStiffness(d.stiffness, d.damping, frequency, dampingRatio, a, b);
    d.collideConnected = enableCollision;
    d.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<Joint2D*>(this));
    return w.world.CreateJoint(&d);
}

}  // namespace eng
