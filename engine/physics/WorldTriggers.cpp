// The layer's own overlap test, run after each step: Box2D reports no contact
// between a kinematic body and a static one, and a fast trigger can pass
// another in one step. Each moving body's fixtures are swept from last step's
// pose to this one and tested against what lies along the way.
#include <algorithm>
#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/WorldImpl.h"

namespace eng {

/// One moving body's path over the last step, cut into n poses for one of its fixtures.
struct BodySweep {
    Rigidbody2D* rb = nullptr;
    b2Body* body = nullptr;
    bool kinematic = false;
    b2Transform xf1;      ///< where the step left it
    b2Vec2 p0;            ///< where it was before the step
    float a0 = 0;         ///< its angle before the step
    bool placed = false;  ///< placed rather than moved: tested only where it ended
    float travel = 0;
    float turn = 0;
    int n = 1;

    b2Transform PoseAt(int k) const {
        const float s = static_cast<float>(k) / static_cast<float>(n);
        b2Transform x;
        x.p = (1 - s) * p0 + s * xf1.p;
        x.q.Set(a0 + s * WrapAngle(xf1.q.GetAngle() - a0));
        return x;
    }
    int FirstPose() const { return placed ? n : 0; }
};

namespace {
constexpr int kMaxSweepSteps = 16;

float MinExtent(const b2Fixture* f) {
    const b2Shape* s = f->GetShape();
    if (s->GetType() == b2Shape::e_circle) return std::max(0.02f, s->m_radius);
    b2AABB box;
    s->ComputeAABB(&box, b2Transform(b2Vec2_zero, b2Rot(0)), 0);
    const b2Vec2 e = box.GetExtents();
    return std::max(0.02f, std::min(e.x, e.y));
}

struct Collect final : b2QueryCallback {
    explicit Collect(std::vector<b2Fixture*>& out_) : out(out_) {}
    std::vector<b2Fixture*>& out;
    bool ReportFixture(b2Fixture* g) override {
        out.push_back(g);
        return true;
    }
};

b2AABB SweptBox(const BodySweep& sweep, const b2Shape* shape) {
    b2AABB box;
    shape->ComputeAABB(&box, sweep.PoseAt(sweep.FirstPose()), 0);
    for (int k = sweep.FirstPose(); k <= sweep.n; ++k)
        for (int ci = 0; ci < shape->GetChildCount(); ++ci) {
            b2AABB child;
            shape->ComputeAABB(&child, sweep.PoseAt(k), ci);
            box.Combine(child);
        }
    return box;
}

/// Where the two touch first: the nearest points just before the overlap.
void FirstTouch(const BodySweep& sweep, const b2Fixture* f, const b2Fixture* g, int hitAt, PairState& st) {
    const Collider2D* self = PhysicsWorldImpl::ColliderOf(f);
    b2Body* ob = const_cast<b2Fixture*>(g)->GetBody();
    b2DistanceInput in;
    in.proxyA.Set(f->GetShape(), 0);
    in.proxyB.Set(g->GetShape(), 0);
    in.transformA = sweep.PoseAt(std::max(0, hitAt - 1));
    in.transformB = ob->GetTransform();
    in.useRadii = true;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    b2Vec2 normal = out.pointB - out.pointA;
    if (normal.Normalize() < b2_epsilon) {
        normal = sweep.xf1.p - sweep.p0;
        if (normal.Normalize() < b2_epsilon) normal.Set(0, -1);
    }
    const b2Vec2 vSelf = PhysicsWorldImpl::OwnVelocityAt(sweep.body, out.pointB);
    const b2Vec2 vOther = PhysicsWorldImpl::OwnVelocityAt(ob, out.pointB);
    const bool selfIsA = st.a.get() == self;
    st.hasPoint = !(f->IsSensor() || g->IsSensor());
    st.point = ToGlm(out.pointB);
    st.normal = selfIsA ? ToGlm(normal) : -ToGlm(normal);
    st.relVel = selfIsA ? ToGlm(vOther - vSelf) : ToGlm(vSelf - vOther);
}
}  // namespace

void PhysicsWorldImpl::ManualPass() {
    manualNow.clear();
    for (auto* rb : bodies) SweepBody(rb);
    EndStaleOverlaps();
}

void PhysicsWorldImpl::SweepBody(Rigidbody2D* rb) {
    b2Body* body = rb->body_;
    if (!body || !body->IsEnabled()) return;
    BodySweep sweep;
    sweep.rb = rb;
    sweep.body = body;
    sweep.kinematic = body->GetType() == b2_kinematicBody;
    if (!sweep.kinematic && body->GetType() != b2_dynamicBody) return;
    // A dynamic body's solid touches are Box2D's own: its own test looks for triggers only.
    if (!sweep.kinematic && sensorFixtures <= 0) return;
    sweep.xf1 = body->GetTransform();
    sweep.p0 = ToB2(rb->prevPos_);
    sweep.a0 = rb->prevAngle_;
    sweep.placed = rb->teleported_;
    sweep.travel = b2Distance(sweep.p0, sweep.xf1.p);
    if (!sweep.kinematic && sweep.travel < 0.02f) return;  // a slow dynamic body is Box2D's own business
    sweep.turn = std::abs(WrapAngle(sweep.xf1.q.GetAngle() - sweep.a0));
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) SweepFixture(sweep, f);
}

void PhysicsWorldImpl::SweepFixture(BodySweep& sweep, b2Fixture* f) {
    Collider2D* self = ColliderOf(f);
    if (!self) return;
    const float ext = MinExtent(f);
    if (!sweep.kinematic && sweep.travel < 0.5f * ext) return;
    sweep.n = 1;
    if (!sweep.placed)
        sweep.n = std::clamp(static_cast<int>(std::ceil(std::max(sweep.travel / (0.5f * ext), sweep.turn / 0.5f))), 1,
                             kMaxSweepSteps);
    const b2AABB box = SweptBox(sweep, f->GetShape());
    FixturesIn(box);
    for (b2Fixture* g : found) {
        if (!NeedsOwnTest(sweep, f, g)) continue;
        Collider2D* other = ColliderOf(g);
        if (auto it = pairs.find(Key(self, other)); it != pairs.end() && it->second.manualStep == steps) continue;
        const int hitAt = FirstHit(sweep, f, g, box);
        if (hitAt >= 0) RecordOverlap(sweep, f, g, hitAt);
    }
}

void PhysicsWorldImpl::FixturesIn(const b2AABB& box) {
    found.clear();
    Collect query(found);
    world.QueryAABB(&query, box);
    // A chain reports once per edge; each fixture is tested once, edge by edge,
    // kept in the order found so events come in the same order every run.
    size_t kept = 0;
    for (size_t i = 0; i < found.size(); ++i)
        if (std::find(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(kept), found[i]) ==
            found.begin() + static_cast<std::ptrdiff_t>(kept))
            found[kept++] = found[i];
    found.resize(kept);
}

bool PhysicsWorldImpl::NeedsOwnTest(const BodySweep& sweep, const b2Fixture* f, const b2Fixture* g) const {
    const b2Body* ob = g->GetBody();
    if (ob == sweep.body || !ob->IsEnabled()) return false;
    const Collider2D* self = ColliderOf(f);
    const Collider2D* other = ColliderOf(g);
    if (!other || other == self) return false;
    // Box2D itself reports a solid pair with a dynamic body; a kinematic body's
    // solid contacts with the rest are wanted only where a body asks for them.
    const bool sensorPair = f->IsSensor() || g->IsSensor();
    bool need = sensorPair;
    if (sweep.kinematic && !sensorPair && ob->GetType() != b2_dynamicBody) {
        const Rigidbody2D* orb = other->attached_;
        need = sweep.rb->useFullKinematicContacts || (orb && orb->useFullKinematicContacts);
    }
    return need && LayersCollide(self, other);
}

int PhysicsWorldImpl::FirstHit(const BodySweep& sweep, const b2Fixture* f, const b2Fixture* g, const b2AABB& box) {
    const b2Shape* shape = f->GetShape();
    const b2Shape* otherShape = g->GetShape();
    const b2Transform& otherPose = g->GetBody()->GetTransform();
    // Only the other's children that reach into the swept box can be touched.
    nearChildren.clear();
    for (int cj = 0; cj < otherShape->GetChildCount(); ++cj) {
        b2AABB childBox;
        otherShape->ComputeAABB(&childBox, otherPose, cj);
        if (b2TestOverlap(childBox, box)) nearChildren.push_back(cj);
    }
    if (nearChildren.empty()) return -1;
    for (int k = sweep.placed ? sweep.n : 1; k <= sweep.n; ++k) {
        const b2Transform x = sweep.PoseAt(k);
        for (int ci = 0; ci < shape->GetChildCount(); ++ci)
            for (int cj : nearChildren)
                if (b2TestOverlap(shape, ci, otherShape, cj, x, otherPose)) return k;
    }
    return -1;
}

void PhysicsWorldImpl::RecordOverlap(const BodySweep& sweep, b2Fixture* f, b2Fixture* g, int hitAt) {
    Collider2D* self = ColliderOf(f);
    Collider2D* other = ColliderOf(g);
    const std::uint64_t key = Key(self, other);
    PairState& st = Pair(self, other);
    st.manualStep = steps;
    manualNow.push_back(key);
    if (st.manual) {
        // Still touching, but one of the two turned trigger or solid: the touch ends as
        // what it was and begins as what it is now, as a rebuilt Box2D contact does.
        if (st.reported && (self->isTrigger || other->isTrigger) != st.reportedTrigger) {
            st.began = true;
            FirstTouch(sweep, f, g, hitAt, st);
            Queue(key, st);
        }
        return;
    }
    st.manual = true;
    if (!st.reported && st.count == 0) {
        st.began = true;
        FirstTouch(sweep, f, g, hitAt, st);
    }
    Queue(key, st);
}

/// Where a collider's first shape has its middle, in the world.
bool PhysicsWorldImpl::ShapeCentre(const Collider2D* c, b2Vec2& out) {
    for (const auto& part : c->parts_)
        for (const b2Fixture* f : part) {
            const b2Transform& xf = f->GetBody()->GetTransform();
            const b2Shape* s = f->GetShape();
            if (s->GetType() == b2Shape::e_circle) {
                out = b2Mul(xf, static_cast<const b2CircleShape*>(s)->m_p);
                return true;
            }
            if (s->GetType() == b2Shape::e_polygon) {
                out = b2Mul(xf, static_cast<const b2PolygonShape*>(s)->m_centroid);
                return true;
            }
        }
    return false;
}

/// Whether a point lies in the solid a collider's closed chains enclose. Counted
/// even-odd over all of them, so it holds whichever way each loop winds, and a
/// hole's loop inside the outline takes its area out again.
bool PhysicsWorldImpl::InsideLoops(const Collider2D* c, b2Vec2 point) {
    bool inside = false;
    for (const auto& part : c->parts_)
        for (const b2Fixture* f : part) {
            if (f->GetShape()->GetType() != b2Shape::e_chain) continue;
            const auto* chain = static_cast<const b2ChainShape*>(f->GetShape());
            const int n = chain->m_count;
            const bool loop = n >= 4 && chain->m_vertices[0] == chain->m_vertices[n - 1];
            if (!loop && !c->ChainsEnclose()) continue;  // an open chain alone has no inside
            const b2Vec2 p = b2MulT(f->GetBody()->GetTransform(), point);
            for (int i = 0; i + 1 < n; ++i) {
                const b2Vec2 a = chain->m_vertices[i], b = chain->m_vertices[i + 1];
                if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
            }
        }
    return inside;
}

bool PhysicsWorldImpl::StillInside(const PairState& st) {
    // Past a chain's edges a body is inside the ground, not out of it: the touch
    // goes on for as long as either's middle is in the other's enclosed solid.
    const Collider2D* a = st.a.get();
    const Collider2D* b = st.b.get();
    if (!a || !b) return false;
    b2Vec2 centre;
    return (ShapeCentre(a, centre) && InsideLoops(b, centre)) || (ShapeCentre(b, centre) && InsideLoops(a, centre));
}

void PhysicsWorldImpl::EndStaleOverlaps() {
    for (auto key : manualPrev) {
        auto it = pairs.find(key);
        if (it == pairs.end() || !it->second.manual || it->second.manualStep == steps) continue;
        PairState& st = it->second;
        if (StillInside(st)) {
            st.manualStep = steps;
            manualNow.push_back(key);
            const bool trigger = st.a->isTrigger || st.b->isTrigger;
            if (st.reported && trigger != st.reportedTrigger) {
                st.began = true;
                st.hasPoint = false;  // deep inside, no edge to name as the point of contact
                Queue(key, st);
            }
            continue;
        }
        st.manual = false;
        Queue(key, st);
    }
    std::swap(manualPrev, manualNow);
}

}  // namespace eng
