/*
 * Ties a collider to the physics world while it is enabled and keeps its Box2D fixtures in step
 * with its settings. Density, friction, bounciness and pushing are written straight into the live
 * fixtures. Offset and trigger changes mark the shapes dirty instead, to be rebuilt later. Queries
 * therefore flush pending changes first, so that they answer for the current settings.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>

#include "engine/content/Fields.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/WorldImpl.h"

namespace eng {

Collider2D::~Collider2D() {
    // The world must not keep a pointer to a collider that is gone.
    if (registered_ && world_) world_->RemoveCollider(this);
}

void Collider2D::Describe(Fields& f) {
    f("offset", offset);
    f("isTrigger", isTrigger);
    f("pushes", pushes);
    f("density", density);
    f("friction", friction);
    f("bounciness", bounciness);
}

void Collider2D::OnEnable() {
    if (auto* pw = PhysicsWorld::Current()) pw->Impl().AddCollider(this);
}

void Collider2D::OnDisable() {
    if (registered_ && world_) world_->RemoveCollider(this);
}

void Collider2D::SetPushes(bool on) {
    if (on == pushes) return;
    pushes = on;
    for (auto& part : parts_)
        for (auto* f : part) PhysicsWorldImpl::MarkPushes(f, on);
}

void Collider2D::MarkShapesDirty() {
    // Set even while unregistered, so the need for a full rebuild is remembered.
    fullDirty_ = true;
    if (registered_ && world_) world_->MarkDirty(this);
}

void Collider2D::MarkPartsDirty(const std::vector<int>& parts) {
    // A part marked several times before the rebuild is listed once.
    for (int p : parts)
        if (std::find(dirtyParts_.begin(), dirtyParts_.end(), p) == dirtyParts_.end()) dirtyParts_.push_back(p);
    if (registered_ && world_) world_->MarkDirty(this);
}

void Collider2D::SetOffset(glm::vec2 o) {
    if (o == offset) return;
    offset = o;
    MarkShapesDirty();
}

void Collider2D::SetTrigger(bool trigger) {
    if (trigger == isTrigger) return;
    isTrigger = trigger;
    // Rebuilt rather than switched in place, so touching pairs end and begin in their new kind.
    MarkShapesDirty();
    if (registered_ && world_) world_->KindChanged(this);
}

void Collider2D::SetDensity(float d) {
    if (d == density) return;
    density = d;
    // The fixtures get at least 0, as Box2D accepts no negative density; the field keeps the value
    // given.
    for (auto& part : parts_)
        for (auto* f : part) f->SetDensity(std::max(0.0f, d));
    // Changing a fixture's density does not update its body's mass in Box2D, so the body has to
    // work it out again.
    if (attached_) attached_->ApplyMass();
}

void Collider2D::SetFriction(float fr) {
    friction = fr;
    // In Box2D this call alone leaves contacts that already exist with their old mixed friction;
    // SetRestitution behaves likewise.
    for (auto& part : parts_)
        for (auto* f : part) f->SetFriction(fr);
}

void Collider2D::SetBounciness(float b) {
    bounciness = b;
    for (auto& part : parts_)
        for (auto* f : part) f->SetRestitution(b);
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    // The attached body may be out of date until a flush. The result is null for a collider
    // without a Rigidbody2D.
    if (attachDirty_ && registered_ && world_) world_->Flush();
    return attached_;
}

std::pair<glm::vec2, glm::vec2> Collider2D::Bounds() const {
    if (world_ && !world_->dirty.empty()) world_->Flush();
    bool any = false;
    b2AABB all;  // b2Vec2 leaves itself unset: zero it for the optimiser's sake
    all.lowerBound.SetZero();
    all.upperBound.SetZero();
    for (auto& part : parts_)
        for (auto* f : part)
            for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                b2AABB box;
                f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), i);
                // The first box replaces the zeroed bounds. Merging it with them would pull in the
                // origin: a box from 3 to 5 would come out as 0 to 5.
                if (any)
                    all.Combine(box);
                else
                    all = box;
                any = true;
            }
    if (!any) return {glm::vec2(0.0f), glm::vec2(0.0f)};
    return {ToGlm(all.lowerBound), ToGlm(all.upperBound)};
}

bool Collider2D::OverlapPoint(glm::vec2 worldPoint) const {
    if (world_ && !world_->dirty.empty()) world_->Flush();
    // Box2D's edge and chain shapes contain no points, so a collider made of those alone answers
    // false.
    for (auto& part : parts_)
        for (auto* f : part)
            if (f->TestPoint(ToB2(worldPoint))) return true;
    return false;
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    if (world_ && !world_->dirty.empty()) world_->Flush();
    // Tests the shapes' geometry where they stand now instead of reading the world's contacts, so
    // it needs no step first. The work grows with the product of both shape counts, and the first
    // overlap ends it.
    for (auto& pa : parts_)
        for (auto* fa : pa)
            for (auto& pb : other.parts_)
                for (auto* fb : pb)
                    for (int i = 0; i < fa->GetShape()->GetChildCount(); ++i)
                        for (int j = 0; j < fb->GetShape()->GetChildCount(); ++j)
                            if (b2TestOverlap(fa->GetShape(), i, fb->GetShape(), j, fa->GetBody()->GetTransform(),
                                              fb->GetBody()->GetTransform()))
                                return true;
    return false;
}

int Collider2D::ShapeCount() const {
    if (world_ && !world_->dirty.empty()) world_->Flush();
    int n = 0;
    for (auto& part : parts_) n += static_cast<int>(part.size());
    return n;
}

}  // namespace eng
