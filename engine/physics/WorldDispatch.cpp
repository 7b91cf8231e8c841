// Dispatch: the step's contact events delivered to the components of both
// objects (and of the bodies they belong to) once Box2D is unlocked, so the
// handlers may create, change and destroy bodies.
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace eng {
namespace {
constexpr int kMaxDispatchRounds = 8;

Collision2D CollisionFor(Collider2D* self, Collider2D* other, const ContactEvent& e, bool selfIsA) {
    Collision2D col;
    col.collider = other;
    col.otherCollider = self;
    col.rigidbody = other->AttachedRigidbody();
    col.otherRigidbody = self->AttachedRigidbody();
    col.gameObject = other->Owner();
    col.transform = other->GetTransform();
    if (e.begin) {
        col.relativeVelocity = selfIsA ? e.relVel : -e.relVel;
        if (e.hasPoint) col.contacts.push_back({e.point, selfIsA ? -e.normal : e.normal});
    }
    return col;
}

void Call(Component* c, Collider2D* other, const Collision2D& col, const ContactEvent& e) {
    if (e.trigger) {
        if (e.begin)
            c->OnTriggerEnter2D(other);
        else
            c->OnTriggerExit2D(other);
    } else {
        if (e.begin)
            c->OnCollisionEnter2D(col);
        else
            c->OnCollisionExit2D(col);
    }
}

void Deliver(Collider2D* self, Collider2D* other, const ContactEvent& e, bool selfIsA) {
    SceneObject* targets[2] = {self->Owner(), nullptr};
    if (Rigidbody2D* rb = self->AttachedRigidbody(); rb && rb->Owner() != self->Owner()) targets[1] = rb->Owner();
    Collision2D col;
    if (!e.trigger) col = CollisionFor(self, other, e, selfIsA);
    Ref<Collider2D> otherRef(other);
    // Dispatch never nests, so one snapshot list serves every delivery.
    static std::vector<Ref<Component>> comps;
    for (SceneObject* target : targets) {
        if (!target) continue;
        Ref<SceneObject> obj(target);
        if (!obj || !obj->ActiveInHierarchy()) continue;
        comps.clear();
        const Transform* own = obj->GetTransform();  // an object has one transform, its own
        for (const auto& c : obj->Components())
            if (c.get() != own) comps.emplace_back(c.get());
        for (size_t i = 0; i < comps.size(); ++i) {
            Component* c = comps[i].get();
            if (!c || !otherRef) continue;
            Call(c, other, col, e);
        }
    }
}
}  // namespace

void PhysicsWorldImpl::Dispatch() {
    if (dispatching) return;
    dispatching = true;
    for (int round = 0; round < kMaxDispatchRounds && !events.empty(); ++round) {
        auto list = std::move(events);
        events.clear();
        for (const auto& e : list) {
            if (!e.a || !e.b) continue;
            Deliver(e.a.get(), e.b.get(), e, true);
            if (e.a && e.b) Deliver(e.b.get(), e.a.get(), e, false);
        }
        // Handlers that disabled or destroyed colliders ended more pairs.
        Flush();
        ProcessCandidates();
    }
    dispatching = false;
}

}  // namespace eng
