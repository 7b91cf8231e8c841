// Shapes: a collider's parts become Box2D fixtures on the body it belongs to
// (or on a static body of its own), rebuilt when its shape or its place on the
// body changes.
#include <algorithm>
#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/physics/PolygonTools.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/physics/detail/WorldLimits.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace eng {
namespace {
constexpr float kMinEdge = 0.01f;  // chain edges well above Box2D's 5 mm limit
// Circles that end up smaller than this on the body are left out.
constexpr float kMinRadius = 0.001f;

// Applies a 2x3 matrix stored by columns: the images of the x and y axes, then the offset. With m
// = {0, 1, -1, 0, 2, 0}, a quarter turn and a shift, the point (1, 0) lands on (2, 1).
b2Vec2 Apply(const float m[6], glm::vec2 p) {
    return b2Vec2(m[0] * p.x + m[2] * p.y + m[4], m[1] * p.x + m[3] * p.y + m[5]);
}

/// Turns one part's shape descriptions into fixtures, in the collider's frame on its body.
class PartBuilder {
public:
    // The fixture definition is copied, but m and out are only referred to, so both must outlive
    // the builder and stay where they are.
    PartBuilder(const b2FixtureDef& fd, b2Body* body, const float m[6], std::vector<b2Fixture*>& out)
        : body_(body), m_(m), out_(out), fd_(fd) {
        // A negative determinant means the frame mirrors, which Loop and Chain must undo in their
        // point order. The scale is the longer of the two axes, as a circle cannot be stretched:
        // axes (2, 0) and (0, 3) give a determinant of 6 and a scale of 3.
        det_ = m[0] * m[3] - m[2] * m[1];
        scale_ = std::max(std::hypot(m[0], m[1]), std::hypot(m[2], m[3]));
    }

    void Build(const ShapeDesc& s) {
        switch (s.kind) {
            case ShapeDesc::Kind::Circle:
                Circle(s);
                break;
            case ShapeDesc::Kind::Polygon:
                Polygon(s);
                break;
            case ShapeDesc::Kind::Edge:
                Edge(s);
                break;
            case ShapeDesc::Kind::Loop:
                Loop(s);
                break;
            case ShapeDesc::Kind::Chain:
                Chain(s);
                break;
        }
    }

private:
    void Add(const b2Shape& s) {
        if (!detail::ShapeWithinWorld(s)) {
            detail::LogOutsideWorld("a shape", "a collider");
            return;
        }
        // CreateFixture clones the shape, so pointing at a caller's local one is enough for the
        // length of this call.
        fd_.shape = &s;
        out_.push_back(body_->CreateFixture(&fd_));
    }

    /// The points on the body; none when one of them lies outside the world.
    std::vector<glm::vec2> Placed(const std::vector<glm::vec2>& points) const {
        // One bad point empties the whole list rather than leaving a gap, and the callers then
        // find too few points and build nothing.
        std::vector<glm::vec2> pts;
        for (auto p : points) {
            const b2Vec2 placed = Apply(m_, p);
            if (!detail::WithinWorld(placed)) {
                detail::LogOutsideWorld("a shape's point", "a collider");
                return {};
            }
            pts.push_back(ToGlm(placed));
        }
        return pts;
    }

    void Circle(const ShapeDesc& s) {
        const float r = s.radius * scale_;
        // Written as a negated comparison so that a radius that is not a number is turned away
        // too.
        if (!(r >= kMinRadius)) return;
        b2CircleShape circle;
        circle.m_p = Apply(m_, s.center);
        circle.m_radius = r;
        Add(circle);
    }

    void Polygon(const ShapeDesc& s) {
        auto hull = PolygonTools::ConvexHull(Placed(s.points), 2 * b2_linearSlop);
        if (hull.size() < 3 || std::abs(PolygonTools::SignedArea(hull)) < 1e-5f) return;
        // A hull of more than eight points goes in as a fan of smaller ones.
        for (size_t first = 1; first + 1 < hull.size(); first += b2_maxPolygonVertices - 2) {
            // Each piece starts from hull[0] and takes up to seven more points, and the next
            // starts on the last point of the one before. With 12 points, the first piece is 0 and
            // 1 to 7, the second 0 and 7 to 11, so they meet along the line from 0 to 7 without a
            // gap.
            b2Vec2 v[b2_maxPolygonVertices];
            int n = 0;
            v[n++] = ToB2(hull[0]);
            for (size_t k = first; k < hull.size() && n < b2_maxPolygonVertices; ++k) v[n++] = ToB2(hull[k]);
            if (n < 3) break;
            b2PolygonShape poly;
            poly.Set(v, n);
            Add(poly);
            if (first + n - 1 >= hull.size()) break;
        }
    }

    void Edge(const ShapeDesc& s) {
        if (s.points.size() != 2) return;
        const b2Vec2 a = Apply(m_, s.points[0]), b = Apply(m_, s.points[1]);
        if (b2Distance(a, b) < kMinEdge) return;
        b2EdgeShape edge;
        // Two-sided, so it stops bodies from either side, unlike the chains below, whose winding
        // decides the solid side.
        edge.SetTwoSided(a, b);
        Add(edge);
    }

    void Loop(const ShapeDesc& s) {
        std::vector<glm::vec2> pts = Placed(s.points);
        if (det_ < 0) std::reverse(pts.begin(), pts.end());  // a mirror keeps the solid side
        pts = PolygonTools::Clean(pts, kMinEdge, true);
        if (pts.size() < 3) return;
        std::vector<b2Vec2> v;
        v.reserve(pts.size());
        for (auto p : pts) v.push_back(ToB2(p));
        b2ChainShape chain;
        chain.CreateLoop(v.data(), static_cast<int32>(v.size()));
        Add(chain);
    }

    /// A stretch of a longer outline: its ends stay exactly where they are, as the next
    /// stretch starts there, and the points beyond them keep contacts smooth across the seam.
    void Chain(const ShapeDesc& s) {
        std::vector<glm::vec2> placed = Placed(s.points);
        if (placed.size() < 2) return;
        // The neighbours go through the same matrix as the points. When a mirror reverses the
        // order, the start becomes the end, so they must change places as well.
        b2Vec2 before = Apply(m_, s.before), after = Apply(m_, s.after);
        if (det_ < 0) {
            std::reverse(placed.begin(), placed.end());
            std::swap(before, after);
        }
        // Thins the inner points and keeps both ends. Points at x = 0, 0.004, 0.5, 0.996 and 1
        // become 0, 0.5 and 1: the second is too near the start, and the fourth is taken back for
        // being too near the end. The size check below keeps the start itself from being removed.
        std::vector<b2Vec2> v{ToB2(placed.front())};
        for (size_t i = 1; i + 1 < placed.size(); ++i)
            if (b2Distance(v.back(), ToB2(placed[i])) >= kMinEdge) v.push_back(ToB2(placed[i]));
        const b2Vec2 end = ToB2(placed.back());
        if (v.size() > 1 && b2Distance(v.back(), end) < kMinEdge) v.pop_back();
        if (b2Distance(v.back(), end) < kMinEdge) return;
        v.push_back(end);
        b2ChainShape chain;
        chain.CreateChain(v.data(), static_cast<int32>(v.size()), before, after);
        Add(chain);
    }

    b2Body* body_;
    const float* m_;
    std::vector<b2Fixture*>& out_;
    float det_ = 1, scale_ = 1;
    b2FixtureDef fd_;
};
}  // namespace

void PhysicsWorldImpl::DestroyPart(Collider2D* c, size_t part) {
    if (part >= c->parts_.size()) return;
    for (auto* f : c->parts_[part]) {
        // Read before DestroyFixture, which frees the fixture. SweepBody relies on this count to
        // skip dynamic bodies when there are no triggers.
        sensorFixtures -= f->IsSensor();
        f->GetBody()->DestroyFixture(f);
    }
    c->parts_[part].clear();
}

// Box2D calls this for fixtures lost with their body, not for those DestroyPart removes, so each
// sensor is taken off the count once.
void PhysicsWorldImpl::SayGoodbye(b2Fixture* f) {
    // A body destroyed takes its fixtures with it.
    sensorFixtures -= f->IsSensor();
}

void PhysicsWorldImpl::DestroyFixtures(Collider2D* c) {
    for (size_t i = 0; i < c->parts_.size(); ++i) DestroyPart(c, i);
    c->parts_.clear();
    if (c->attached_) massDirty.push_back(c->attached_);
}

// Takes the frame's position and rotation out of the collider's matrix but leaves scale in, since
// a Box2D body has none and the shapes must carry it. For a body at (5, 0) turned 90 degrees and a
// collider at (5, 2), the offset comes out as (2, 0).
void PhysicsWorldImpl::ComputeRelative(const Collider2D* c, float out[6]) const {
    const glm::mat4& m = c->GetTransform()->LocalToWorld();
    // The body's frame is its object's transform: the body is brought there before it steps,
    // so a collider made while the two differ still lands where its transform says.
    const Transform* frame = c->attached_ ? c->attached_->GetTransform() : c->GetTransform();
    const glm::vec3 p = frame->Position();
    const float angle = PoseAngle(frame);
    const float cs = std::cos(-angle), sn = std::sin(-angle);
    auto rot = [&](float x, float y) { return b2Vec2(cs * x - sn * y, sn * x + cs * y); };
    const b2Vec2 c0 = rot(m[0][0], m[0][1]);
    const b2Vec2 c1 = rot(m[1][0], m[1][1]);
    const b2Vec2 t = rot(m[3][0] - p.x, m[3][1] - p.y);
    out[0] = c0.x, out[1] = c0.y, out[2] = c1.x, out[3] = c1.y, out[4] = t.x, out[5] = t.y;
}

// Compares with the values last stored in rel_, not those of the last check, so a slow drift adds
// up until it passes the tolerance. The tolerance keeps rounding in a moving body's pose from
// causing rebuilds.
bool PhysicsWorldImpl::RelativeChanged(Collider2D* c, float out[6]) const {
    ComputeRelative(c, out);
    for (int i = 0; i < 6; ++i)
        if (std::abs(out[i] - c->rel_[i]) > 1e-4f) return true;
    return false;
}

// Finds the nearest Rigidbody2D, from the collider's own object upwards, that already has a Box2D
// body; one without is passed over. The objects walked are kept in chain_, so CheckMoved can
// notice a changed parent.
void PhysicsWorldImpl::Attach(Collider2D* c) {
    Rigidbody2D* found = nullptr;
    std::vector<SceneObject*> chain;
    for (SceneObject* o = c->Owner(); o; o = o->Parent()) {
        chain.push_back(o);
        auto* rb = o->GetComponent<Rigidbody2D>();
        if (rb && rb->body_) {
            found = rb;
            break;
        }
    }
    if (found != c->attached_ || (!found && !c->ownBody_)) {
        // Comes before attached_ changes and before the static body is destroyed: it marks the old
        // body's mass as due, and it must free the fixtures while their body still exists.
        DestroyFixtures(c);
        if (c->attached_) std::erase(c->attached_->colliders_, c);
        c->attached_ = found;
        if (found) {
            found->colliders_.push_back(c);
            if (c->ownBody_) {
                world.DestroyBody(c->ownBody_);
                c->ownBody_ = nullptr;
            }
        } else {
            const Transform* t = c->GetTransform();
            b2BodyDef def;
            def.type = b2_staticBody;
            const glm::vec3 p = t->Position();
            def.position = detail::IntoWorld(b2Vec2(p.x, p.y));
            if (!detail::WithinWorld(b2Vec2(p.x, p.y))) detail::LogOutsideWorld("the position", c->Owner()->Name());
            def.angle = std::isfinite(PoseAngle(t)) ? PoseAngle(t) : 0.0f;
            c->ownBody_ = world.CreateBody(&def);
        }
    }
    c->chain_ = std::move(chain);
    c->attachDirty_ = false;
    // Set even when the body found is the same one, so every attach ends in a full rebuild.
    c->fullDirty_ = true;
}

// Replaces one part's fixtures and leaves the others alone. The collider describes the shapes in
// its own frame, and PartBuilder places them with rel_, which must be up to date by now.
void PhysicsWorldImpl::BuildPart(Collider2D* c, size_t part) {
    b2Body* body = c->attached_ ? c->attached_->body_ : c->ownBody_;
    if (!body) return;
    if (c->parts_.size() <= part) c->parts_.resize(part + 1);
    DestroyPart(c, part);
    std::vector<ShapeDesc> shapes;
    c->BuildPart(static_cast<int>(part), shapes);
    b2FixtureDef fd;
    fd.density = std::max(0.0f, c->density);
    fd.friction = c->friction;
    fd.restitution = c->bounciness;
    fd.isSensor = c->isTrigger;
    fd.filter.groupIndex = c->pushes ? 0 : kNoPush;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
    PartBuilder builder(fd, body, c->rel_, c->parts_[part]);
    for (const auto& s : shapes) builder.Build(s);
    // Counts the fixtures really made, as the builder may drop shapes or split a polygon into
    // several. DestroyPart later takes off the same number.
    if (fd.isSensor) sensorFixtures += static_cast<long long>(c->parts_[part].size());
    if (c->attached_) massDirty.push_back(c->attached_);
}

void PhysicsWorldImpl::SyncLayers() {
    // The shared change count makes this cheap: the colliders are walked only after some object's
    // layer has changed.
    if (seenLayers == SceneObject::LayerChanges()) return;
    seenLayers = SceneObject::LayerChanges();
    for (auto* c : colliders)
        if (c->Owner()->Layer() != c->layer_) {
            c->layer_ = c->Owner()->Layer();
            for (auto& part : c->parts_)
                for (auto* f : part) f->Refilter();
        }
}

// Finds the least work a moved transform needs: nothing, a new attachment, a shift of the static
// body, or a rebuild. The rebuilding itself is left to FlushShapes.
void PhysicsWorldImpl::CheckMoved(Collider2D* c) {
    const Transform* t = c->GetTransform();
    const unsigned long long version = t->Version();
    if (version == c->relVersion_) return;
    c->relVersion_ = version;
    // Moved only by its own body's pose: nothing to rebuild.
    if (c->attached_ && c->attached_->Owner() == c->Owner() && version == c->attached_->syncedVersion_) return;
    // Re-parented: it may belong to another body now.
    for (size_t i = 0; i + 1 < c->chain_.size(); ++i)
        if (c->chain_[i]->Parent() != c->chain_[i + 1]) {
            c->attachDirty_ = true;
            MarkDirty(c);
            return;
        }
    // With no body found, the chain ended at an object without a parent. If that object has one
    // now, a body may be above it.
    if (!c->chain_.empty() && c->chain_.back()->Parent() && !c->attached_) {
        c->attachDirty_ = true;  // a static collider's root changed
        MarkDirty(c);
        return;
    }
    // A static collider's own body follows the transform directly, so a plain move or turn keeps
    // its fixtures. A change of scale still shows in the comparison below.
    if (c->ownBody_) {
        const glm::vec3 p = t->Position();
        const b2Vec2 np(p.x, p.y);
        const float na = PoseAngle(t);
        if (detail::WithinWorld(np) && std::isfinite(na) &&
            (b2DistanceSquared(np, c->ownBody_->GetPosition()) > 1e-12f ||
             std::abs(na - c->ownBody_->GetAngle()) > 1e-6f))
            c->ownBody_->SetTransform(np, na);
    }
    float rel[6];
    if (RelativeChanged(c, rel)) {
        c->fullDirty_ = true;
        MarkDirty(c);
    }
}

void PhysicsWorldImpl::FlushShapes() {
    while (!dirty.empty()) {
        // Taken out whole, so colliders marked dirty during the work go into a fresh list and are
        // handled by the next round.
        auto list = std::move(dirty);
        dirty.clear();
        for (auto& ref : list) {
            Collider2D* c = ref.get();
            if (!c) continue;
            c->inDirtyList_ = false;
            if (!c->registered_) continue;
            // The order matters: the attachment decides which frame the relative matrix is
            // measured in, and rel_ must be stored before BuildPart reads it.
            if (c->attachDirty_) Attach(c);
            c->PrepareShapes();
            float rel[6];
            if (RelativeChanged(c, rel)) {
                std::copy(rel, rel + 6, c->rel_);
                c->fullDirty_ = true;
            }
            c->relVersion_ = c->GetTransform()->Version();
            if (c->fullDirty_) {
                // Clears the old parts first, so none beyond a smaller new part count is left
                // behind.
                DestroyFixtures(c);
                const int n = std::max(0, c->PartCount());
                c->parts_.resize(static_cast<size_t>(n));
                for (int i = 0; i < n; ++i) BuildPart(c, static_cast<size_t>(i));
            } else {
                for (int p : c->dirtyParts_)
                    if (p >= 0 && p < c->PartCount()) BuildPart(c, static_cast<size_t>(p));
            }
            c->fullDirty_ = false;
            c->dirtyParts_.clear();
        }
    }
}

}  // namespace eng
