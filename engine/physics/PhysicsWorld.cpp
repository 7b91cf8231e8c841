// The world as a whole: construction, registration of components, and the
// order of a step. Bodies, shapes, joints, the overlap sweep, contact pairs and
// their dispatch each live in a file of their own beside this one.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace eng {
namespace {
PhysicsWorld* g_current = nullptr;
}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<PhysicsWorldImpl>()) {
    g_current = this;
}

PhysicsWorld::~PhysicsWorld() {
    if (g_current == this) g_current = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() {
    return g_current;
}

void PhysicsWorld::FixedStep(float dt) {
    if (!impl_->pendingIgnores.empty()) impl_->ResolveIgnores(false);
    impl_->Step(dt);
}

void PhysicsWorld::BeforeSceneClear() {
    // Contacts of a scene being torn down reach nobody.
    impl_->events.clear();
}

void PhysicsWorld::Flush() {
    impl_->Flush();
}

unsigned long long PhysicsWorld::StepCount() const {
    return impl_->steps;
}

PhysicsWorldImpl::PhysicsWorldImpl() : world(b2Vec2(0.0f, -9.81f)) {
    for (auto& m : collisionMask) m = 0xFFFFFFFFu;
    world.SetContactListener(this);
    world.SetContactFilter(this);
    world.SetDestructionListener(this);
    b2BodyDef def;
    ground = world.CreateBody(&def);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    // Components outliving the world (they should not) must not touch it.
    for (auto* rb : bodies) {
        rb->body_ = nullptr;
        rb->world_ = nullptr;
    }
    for (auto* c : colliders) {
        c->parts_.clear();
        c->ownBody_ = nullptr;
        c->world_ = nullptr;
        c->registered_ = false;
    }
    for (auto* j : pendingJoints) j->world_ = nullptr;
}

void PhysicsWorldImpl::AddBody(Rigidbody2D* rb) {
    bodies.push_back(rb);
    bodiesSorted = false;
    // Colliders below it that belonged to a parent's body or to none now belong to it.
    for (auto* c : rb->Owner()->GetComponentsInChildren<Collider2D>(true))
        if (c->registered_) {
            c->attachDirty_ = true;
            MarkDirty(c);
        }
}

void PhysicsWorldImpl::RemoveBody(Rigidbody2D* rb) {
    std::erase(bodies, rb);
}

void PhysicsWorldImpl::AddCollider(Collider2D* c) {
    c->world_ = this;
    c->registered_ = true;
    c->attachDirty_ = true;
    c->layer_ = c->Owner()->Layer();
    colliders.push_back(c);
    MarkDirty(c);
}

void PhysicsWorldImpl::RemoveCollider(Collider2D* c) {
    DestroyFixtures(c);
    if (c->attached_) std::erase(c->attached_->colliders_, c);
    c->attached_ = nullptr;
    if (c->ownBody_) {
        world.DestroyBody(c->ownBody_);
        c->ownBody_ = nullptr;
    }
    std::erase(colliders, c);
    c->registered_ = false;
    c->chain_.clear();
    ForgetPairs(c);
}

void PhysicsWorldImpl::MarkDirty(Collider2D* c) {
    if (c->inDirtyList_) return;
    c->inDirtyList_ = true;
    dirty.emplace_back(c);
}

void PhysicsWorldImpl::AddPendingJoint(Joint2D* j) {
    j->world_ = this;
    if (j->pending_) return;
    j->pending_ = true;
    pendingJoints.push_back(j);
}

void PhysicsWorldImpl::RemovePendingJoint(Joint2D* j) {
    j->pending_ = false;
    std::erase(pendingJoints, j);
}

void PhysicsWorldImpl::Flush() {
    FlushShapes();
    if (!pendingJoints.empty()) FlushJoints();
    if (!massDirty.empty()) FlushMass();
}

void PhysicsWorldImpl::Step(float dt) {
    lastDt = dt;
    SyncLayers();
    for (size_t i = 0; i < colliders.size(); ++i) CheckMoved(colliders[i]);
    Flush();

    SortBodiesByDepth();
    for (auto* rb : bodies) SyncBodyIn(rb, dt);

    world.Step(dt, velocityIterations, positionIterations);
    ++steps;

    // In depth order a body's version is final once it is written: only its ancestors,
    // written before it, can still change it.
    for (auto* rb : bodies) {
        WriteBack(rb);
        rb->syncedVersion_ = rb->GetTransform()->Version();
    }

    ManualPass();
    ProcessCandidates();
    Dispatch();
}

}  // namespace eng
