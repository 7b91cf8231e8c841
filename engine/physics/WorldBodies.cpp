// Bodies and their transforms: a moved transform is brought into the body
// before the step, and the body's pose written back after it.
#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/physics/detail/WorldLimits.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace eng {
namespace {
// A transform jump this long is a placement, not a motion: Box2D moves a body
// at most 2 units a step (b2_maxTranslation), so a longer sweep would stop short.
constexpr float kTeleport = 1.9f;
// Our own trigger sweep follows a transform's motion further than that; beyond
// this it is a placement and only the end pose counts.
constexpr float kSweepLimit = 6.0f;
}  // namespace

float PoseAngle(const Transform* t) {
    const glm::vec3 x = t->Rotation() * glm::vec3(1, 0, 0);
    return std::atan2(x.y, x.x);
}

void PhysicsWorldImpl::SortBodiesByDepth() {
    // Parents write their pose before their children, so children end where their own bodies are.
    // Depths change only with a new body or a new parent somewhere.
    if (bodiesSorted && seenHierarchy == SceneObject::HierarchyChanges()) return;
    bodiesSorted = true;
    seenHierarchy = SceneObject::HierarchyChanges();
    for (auto* rb : bodies) {
        int d = 0;
        for (SceneObject* o = rb->Owner()->Parent(); o; o = o->Parent()) ++d;
        rb->depth_ = d;
    }
    auto byDepth = [](const Rigidbody2D* a, const Rigidbody2D* b) { return a->depth_ < b->depth_; };
    // Almost always in order already: a stable sort would only copy the list into a buffer and back.
    if (!std::is_sorted(bodies.begin(), bodies.end(), byDepth)) std::stable_sort(bodies.begin(), bodies.end(), byDepth);
}

void PhysicsWorldImpl::SyncBodyIn(Rigidbody2D* rb, float dt) {
    b2Body* body = rb->body_;
    if (!body) return;
    rb->driven_ = false;
    rb->teleported_ = false;
    rb->prevPos_ = ToGlm(body->GetPosition());
    rb->prevAngle_ = body->GetAngle();
    const bool fresh = rb->fresh_;
    rb->fresh_ = false;
    const Transform* t = rb->GetTransform();
    if (t->Version() == rb->syncedVersion_) return;
    const glm::vec3 p = t->Position();
    const b2Vec2 target(p.x, p.y);
    const float angle = PoseAngle(t);
    if (!detail::WithinWorld(target) || !std::isfinite(angle)) {  // Box2D would stop the game
        detail::LogOutsideWorld("the position", rb->Owner()->Name());
        return;
    }
    const b2Vec2 delta = target - body->GetPosition();
    const float turn = WrapAngle(angle - body->GetAngle());
    if (delta.LengthSquared() < 1e-12f && std::abs(turn) < 1e-6f) return;
    const bool jump = delta.Length() > kTeleport;
    if (fresh) {
        // Made and moved before its first step (placed after instantiation): it starts
        // there, without sweeping in from where it was made.
        body->SetTransform(target, body->GetAngle() + turn);
        body->SetAwake(true);
        rb->teleported_ = true;
        rb->prevPos_ = ToGlm(target);
        rb->prevAngle_ = body->GetAngle();
    } else if (body->GetType() == b2_kinematicBody && body->IsEnabled() && !jump) {
        rb->driven_ = true;
        rb->userVelocity_ = ToGlm(body->GetLinearVelocity());
        rb->userAngular_ = body->GetAngularVelocity();
        body->SetLinearVelocity((1.0f / dt) * delta);
        body->SetAngularVelocity(turn / dt);
    } else {
        body->SetTransform(target, body->GetAngle() + turn);
        body->SetAwake(true);
        rb->teleported_ = delta.Length() > kSweepLimit;
    }
}

void PhysicsWorldImpl::WriteBack(Rigidbody2D* rb) {
    b2Body* body = rb->body_;
    if (!body || !body->IsEnabled() || body->GetType() == b2_staticBody) return;
    if (rb->driven_) {
        body->SetLinearVelocity(ToB2(rb->userVelocity_));
        body->SetAngularVelocity(rb->userAngular_);
    }
    if (!body->IsAwake() && !rb->driven_) return;
    Transform* t = rb->GetTransform();
    const bool untouched = t->Version() == rb->syncedVersion_;
    const b2Vec2 bp = body->GetPosition();
    const glm::vec3 p = t->Position();
    const bool moved = std::abs(p.x - bp.x) > 1e-6f || std::abs(p.y - bp.y) > 1e-6f;
    const glm::vec3 to(bp.x, bp.y, p.z);
    // Untouched since our last write, the transform's angle is the one written then.
    const float was = untouched ? rb->writtenAngle_ : PoseAngle(t);
    const float turn = WrapAngle(body->GetAngle() - was);
    if (std::abs(turn) > 1e-6f) {
        // The rotation is read after the move, as two separate sets would.
        if (moved)
            t->SetPositionAndRotation(to, glm::angleAxis(turn, glm::vec3(0, 0, 1)) * t->Rotation());
        else
            t->SetRotation(glm::angleAxis(turn, glm::vec3(0, 0, 1)) * t->Rotation());
    } else if (moved) {
        t->SetPosition(to);
    }
    rb->writtenAngle_ = body->GetAngle();
}

void PhysicsWorldImpl::FlushMass() {
    auto list = std::move(massDirty);
    massDirty.clear();
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    for (auto* rb : list)
        if (std::find(bodies.begin(), bodies.end(), rb) != bodies.end()) rb->ApplyMass();
}

}  // namespace eng
