/*
 * Manages the life of a joint between two bodies, leaving the making of the Box2D joint to the
 * subclass's Create. Enabling or changing a joint only queues it with the world, which builds
 * waiting joints when it flushes. Taking one apart happens at once and also removes it from the
 * `joints_` lists of both bodies, so neither keeps a stale pointer.
 */
#include "engine/physics/Joint2D.h"

#include "engine/content/Fields.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/WorldImpl.h"

namespace eng {

Joint2D::~Joint2D() {
    if (world_) {
        if (joint_) world_->world.DestroyJoint(joint_);
        world_->RemovePendingJoint(this);
    }
    if (ownBody_) std::erase(ownBody_->joints_, this);
    if (otherBody_) std::erase(otherBody_->joints_, this);
}

void Joint2D::Describe(Fields& f) {
    f("connectedBody", connectedBody);
    f("anchor", anchor);
    f("connectedAnchor", connectedAnchor);
    f("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor);
    f("enableCollision", enableCollision);
}

Rigidbody2D* Joint2D::ConnectedBody() const {
    return connectedBody.get();
}

Rigidbody2D* Joint2D::AttachedRigidbody() const {
    return GetComponent<Rigidbody2D>();
}

void Joint2D::OnEnable() {
    // Without a current world the joint is not queued and `world_` is left as it was.
    if (auto* pw = PhysicsWorld::Current()) pw->Impl().AddPendingJoint(this);
}

void Joint2D::OnDisable() {
    if (!world_) return;
    if (joint_) {
        world_->world.DestroyJoint(joint_);
        joint_ = nullptr;
        // The bodies come apart; a resting pair is woken so it falls at once.
        if (ownBody_ && ownBody_->body_) ownBody_->body_->SetAwake(true);
        if (otherBody_ && otherBody_->body_) otherBody_->body_->SetAwake(true);
    }
    if (ownBody_) std::erase(ownBody_->joints_, this);
    if (otherBody_) std::erase(otherBody_->joints_, this);
    // Cleared only after the wake-up and the list removal above, which still need both bodies.
    ownBody_ = otherBody_ = nullptr;
    configured_ = false;  // joined again where the bodies are then
    world_->RemovePendingJoint(this);
}

// Unlike OnDisable this leaves `configured_` alone, so a connected anchor already worked out
// survives a rebuild. The old joint is destroyed here, so IsJoined is false until the world
// flushes.
void Joint2D::MarkDirty() {
    if (!world_ || !IsActiveAndEnabled()) return;
    if (joint_) {
        world_->world.DestroyJoint(joint_);
        joint_ = nullptr;
        if (ownBody_) std::erase(ownBody_->joints_, this);
        if (otherBody_) std::erase(otherBody_->joints_, this);
        ownBody_ = otherBody_ = nullptr;
    }
    world_->AddPendingJoint(this);
}

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
    connectedBody = body;
    hadConnected_ = body != nullptr;
    // An anchor worked out for the former body means nothing in the new one's space.
    configured_ = false;
    MarkDirty();
}

void Joint2D::SetAnchor(glm::vec2 a) {
    anchor = a;
    MarkDirty();
}

void Joint2D::SetConnectedAnchor(glm::vec2 a) {
    connectedAnchor = a;
    // Otherwise the automatic anchor could replace the value just given.
    autoConfigureConnectedAnchor = false;
    MarkDirty();
}

}  // namespace eng
