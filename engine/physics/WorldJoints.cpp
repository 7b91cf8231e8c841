// Joints: made once both their bodies exist, and made again when Box2D
// destroys one with a body that comes back later.
#include <algorithm>

#include "engine/log/Log.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace eng {

void PhysicsWorldImpl::FlushJoints() {
    // Works on a copy, because a successful Join takes the joint out of the pending joints while
    // this loop is still running.
    auto list = pendingJoints;
    for (auto* j : list)
        if (j->pending_) Join(j);
}

// Each early return leaves the joint pending, so the next FlushJoints tries it again. The two
// warnings share warned_, so a joint complains once at most.
void PhysicsWorldImpl::Join(Joint2D* j) {
    auto* own = j->Owner()->GetComponent<Rigidbody2D>();
    if (!own) {
        if (!j->warned_) Log::Warning("{}: a joint needs a Rigidbody2D on its object", j->Owner()->Name());
        j->warned_ = true;
        return;
    }
    if (!own->body_) return;
    Rigidbody2D* other = j->connectedBody.get();
    if (other == own) {
        if (!j->warned_) Log::Warning("{}: a joint cannot connect a body to itself", j->Owner()->Name());
        j->warned_ = true;
        return;
    }
    if (other && !other->body_) return;
    if (!other && j->hadConnected_) return;  // its body is gone: it stays apart
    // Without a connected body the joint holds to the ground body, and connectedAnchor is then
    // read as a world position.
    b2Body* a = other ? other->body_ : ground;
    const glm::vec3 wa = own->GetTransform()->TransformPoint(glm::vec3(j->anchor, 0));
    glm::vec2 worldAnchor(wa.x, wa.y), connectedWorld;
    // The anchor is worked out on the first join only. A later join reuses connectedAnchor, so
    // bodies that have drifted apart are not pinned where they happen to be.
    if (j->autoConfigureConnectedAnchor && !j->configured_) {
        connectedWorld = worldAnchor;
        if (other) {
            const glm::vec3 l = other->GetTransform()->InverseTransformPoint(wa);
            j->connectedAnchor = glm::vec2(l.x, l.y);
        } else {
            j->connectedAnchor = worldAnchor;
        }
    } else if (other) {
        const glm::vec3 w = other->GetTransform()->TransformPoint(glm::vec3(j->connectedAnchor, 0));
        connectedWorld = glm::vec2(w.x, w.y);
    } else {
        connectedWorld = j->connectedAnchor;
    }
    j->configured_ = true;
    j->joint_ = j->Create(*this, a, own->body_, worldAnchor, connectedWorld);
    if (!j->joint_) return;
    j->ownBody_ = own;
    j->otherBody_ = other;
    j->hadConnected_ = other != nullptr;
    own->joints_.push_back(j);
    if (other) other->joints_.push_back(j);
    RemovePendingJoint(j);
}

// Box2D calls this when a joint goes down with one of its bodies. The joint must leave both
// bodies' lists before the two pointers are cleared, or a list would keep a stale entry.
void PhysicsWorldImpl::SayGoodbye(b2Joint* joint) {
    auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer);
    if (!j) return;
    j->joint_ = nullptr;
    if (j->ownBody_) std::erase(j->ownBody_->joints_, j);
    if (j->otherBody_) std::erase(j->otherBody_->joints_, j);
    j->ownBody_ = j->otherBody_ = nullptr;
    // Joined again once both bodies are back.
    if (j->IsActiveAndEnabled()) AddPendingJoint(j);
}

}  // namespace eng
