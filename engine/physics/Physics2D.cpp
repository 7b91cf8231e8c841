/*
 * Answers ray and overlap queries against the current Box2D world and reads or changes its global
 * settings. Queries first go through World(), which applies waiting changes so that results match
 * the components as they are now. Box2D then reports candidate fixtures, which are filtered by
 * PhysicsWorldImpl::Accepts, tested and mapped back to their colliders. Settings calls go straight
 * to the world and do not flush. Without a current world, queries come back empty, setters do
 * nothing and getters return defaults.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/SceneObject.h"

namespace eng {
namespace {
// Flushing can create and destroy fixtures, so call this before a query starts, not from inside a
// Box2D callback.
PhysicsWorldImpl* World() {
    auto* pw = PhysicsWorld::Current();
    if (!pw) return nullptr;
    pw->Flush();
    pw->Impl().SyncLayers();
    return &pw->Impl();
}

struct RayAll final : b2RayCastCallback {
    PhysicsWorldImpl* w;
    unsigned mask;
    std::vector<RaycastHit2D> hits;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
        // Returning -1 tells Box2D to ignore this fixture and go on as if it had not been hit.
        if (!w->Accepts(f, mask)) return -1;
        RaycastHit2D h;
        h.collider = PhysicsWorldImpl::ColliderOf(f);
        h.rigidbody = h.collider->AttachedRigidbody();
        h.transform = h.collider->GetTransform();
        h.point = ToGlm(p);
        h.normal = ToGlm(n);
        h.fraction = fraction;
        hits.push_back(h);
        // Returning 1 leaves the ray at full length, so farther fixtures are reported too.
        // Returning `fraction` would clip the ray here and lose them.
        return 1;
    }
};

// Finds colliders touching `shape` placed at `xf`. The broad phase gives fixtures whose boxes meet
// the shape's box, then each one is tested exactly. A collider made of several fixtures is listed
// once. With `firstOnly` the search ends at the first match in broad phase order, which need not
// be the nearest.
std::vector<Collider2D*> Overlap(PhysicsWorldImpl* w, const b2Shape& shape, const b2Transform& xf, unsigned mask,
                                 bool firstOnly) {
    std::vector<Collider2D*> out;
    if (!w) return out;
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    struct Query final : b2QueryCallback {
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* f) override {
            found.push_back(f);
            return true;
        }
    } q;
    w->world.QueryAABB(&q, box);
    // The broad phase reports a chain once per edge; keep the order it found them in.
    std::vector<b2Fixture*> seen;
    for (b2Fixture* f : q.found) {
        if (std::find(seen.begin(), seen.end(), f) != seen.end()) continue;
        seen.push_back(f);
        if (!w->Accepts(f, mask) || !f->GetBody()->IsEnabled()) continue;
        Collider2D* c = PhysicsWorldImpl::ColliderOf(f);
        // Checked before the exact test, so further fixtures of a collider already listed cost
        // nothing more.
        if (std::find(out.begin(), out.end(), c) != out.end()) continue;
        bool hit = false;
        // A chain has one child per edge. The cheap box check skips edges far from the query
        // before the costlier shape test.
        for (int i = 0; i < f->GetShape()->GetChildCount() && !hit; ++i) {
            b2AABB childBox;
            f->GetShape()->ComputeAABB(&childBox, f->GetBody()->GetTransform(), i);
            if (b2TestOverlap(childBox, box))
                hit = b2TestOverlap(&shape, 0, f->GetShape(), i, xf, f->GetBody()->GetTransform());
        }
        if (!hit) continue;
        out.push_back(c);
        if (firstOnly) break;
    }
    return out;
}
}  // namespace

glm::vec2 Physics2D::Gravity() {
    auto* pw = PhysicsWorld::Current();
    return pw ? ToGlm(pw->Impl().world.GetGravity()) : glm::vec2(0, -9.81f);
}

void Physics2D::SetGravity(glm::vec2 g) {
    if (auto* pw = PhysicsWorld::Current()) pw->Impl().world.SetGravity(ToB2(g));
}

bool Physics2D::QueriesHitTriggers() {
    auto* pw = PhysicsWorld::Current();
    return pw ? pw->Impl().queriesHitTriggers : true;
}

void Physics2D::SetQueriesHitTriggers(bool on) {
    if (auto* pw = PhysicsWorld::Current()) pw->Impl().queriesHitTriggers = on;
}

// Casts from `origin` over `distance` along the normalized direction, so the length of `direction`
// does not matter. A zero direction or a distance of zero or less gives no hits.
std::vector<RaycastHit2D> Physics2D::RaycastAll(glm::vec2 origin, glm::vec2 direction, float distance,
                                                unsigned layerMask) {
    auto* w = World();
    const float len = glm::length(direction);
    if (!w || len <= 0 || distance <= 0) return {};
    const glm::vec2 end = origin + direction / len * distance;
    // A tiny distance, or one lost to rounding beside a large origin, leaves start and end equal,
    // and Box2D cannot cast a ray of zero length.
    if (glm::length(end - origin) < 1e-6f) return {};
    RayAll cb;
    cb.w = w;
    cb.mask = layerMask;
    w->world.RayCast(&cb, ToB2(origin), ToB2(end));
    // The fraction runs from 0 at the origin to 1 at the end: 0.25 on a ray of 10 units is a
    // distance of 2.5.
    for (auto& h : cb.hits) h.distance = h.fraction * distance;
    // Box2D reports hits in no particular order. Sorting must come before the duplicates are
    // dropped, so that the hit kept for a collider is its nearest.
    std::stable_sort(cb.hits.begin(), cb.hits.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
    // One hit per collider (a chain reports each edge it crosses).
    std::vector<RaycastHit2D> out;
    for (auto& h : cb.hits)
        if (std::none_of(out.begin(), out.end(), [&](const RaycastHit2D& o) { return o.collider == h.collider; }))
            out.push_back(h);
    return out;
}

// Gathers and sorts the full list just to take its front, so it costs as much as RaycastAll.
RaycastHit2D Physics2D::Raycast(glm::vec2 origin, glm::vec2 direction, float distance, unsigned layerMask) {
    auto all = RaycastAll(origin, direction, distance, layerMask);
    return all.empty() ? RaycastHit2D{} : all.front();
}

// Returns the first match in broad phase order, with no preference among overlapping colliders.
// Edge and chain shapes have no interior, so Box2D's point test never matches them.
Collider2D* Physics2D::OverlapPoint(glm::vec2 point, unsigned layerMask) {
    auto* w = World();
    if (!w) return nullptr;
    b2AABB box;
    // The small margin only widens the candidate search; TestPoint below decides with the exact
    // point.
    box.lowerBound = ToB2(point) - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = ToB2(point) + b2Vec2(1e-4f, 1e-4f);
    struct Query final : b2QueryCallback {
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* f) override {
            found.push_back(f);
            return true;
        }
    } q;
    w->world.QueryAABB(&q, box);
    for (b2Fixture* f : q.found)
        if (w->Accepts(f, layerMask) && f->GetBody()->IsEnabled() && f->TestPoint(ToB2(point)))
            return PhysicsWorldImpl::ColliderOf(f);
    return nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(glm::vec2 center, float radius, unsigned layerMask) {
    b2CircleShape c;
    // A zero or negative radius becomes a tiny circle, so the query acts almost like a point.
    c.m_radius = std::max(radius, 1e-4f);
    return Overlap(World(), c, b2Transform(ToB2(center), b2Rot(0)), layerMask, false);
}

Collider2D* Physics2D::OverlapCircle(glm::vec2 center, float radius, unsigned layerMask) {
    b2CircleShape c;
    c.m_radius = std::max(radius, 1e-4f);
    auto hits = Overlap(World(), c, b2Transform(ToB2(center), b2Rot(0)), layerMask, true);
    return hits.empty() ? nullptr : hits.front();
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(glm::vec2 center, glm::vec2 size, float angleDegrees,
                                                  unsigned layerMask) {
    b2PolygonShape box;
    // SetAsBox takes half extents: a size of 2 by 1 becomes 1 by 0.5. The minimum keeps a zero or
    // negative size from making a degenerate polygon.
    box.SetAsBox(std::max(size.x * 0.5f, 1e-3f), std::max(size.y * 0.5f, 1e-3f));
    return Overlap(World(), box, b2Transform(ToB2(center), b2Rot(glm::radians(angleDegrees))), layerMask, false);
}

// Layers outside 0 to 31 are ignored. Both rows are changed to keep the matrix symmetric: ignoring
// 3 and 5 clears bit 5 in row 3 and bit 3 in row 5.
void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    auto* pw = PhysicsWorld::Current();
    if (!pw || layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) return;
    auto& m = pw->Impl().collisionMask;
    if (ignore) {
        m[layer1] &= ~(1u << layer2);
        m[layer2] &= ~(1u << layer1);
    } else {
        m[layer1] |= 1u << layer2;
        m[layer2] |= 1u << layer1;
    }
    // Pairs already made keep colliding until refiltered.
    pw->Impl().RefilterAll();
}

bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
    auto* pw = PhysicsWorld::Current();
    if (!pw || layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) return false;
    // A set bit means the layers collide, hence the negation. An invalid layer counts as not
    // ignored.
    return !((pw->Impl().collisionMask[layer1] >> layer2) & 1u);
}

unsigned Physics2D::GetLayerCollisionMask(int layer) {
    auto* pw = PhysicsWorld::Current();
    if (!pw || layer < 0 || layer >= 32) return kAllLayers;
    return pw->Impl().collisionMask[layer];
}

}  // namespace eng
