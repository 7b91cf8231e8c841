#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/content/Resources.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PolygonTools.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace eng {
namespace {
PhysicsWorld* g_current = nullptr;

constexpr float kMinEdge = 0.01f;  // chain edges well above Box2D's 5 mm limit
constexpr float kMinRadius = 0.001f;
// A transform jump this long is a placement, not a motion: Box2D moves a body
// at most 2 units a step (b2_maxTranslation), so a longer sweep would stop short.
constexpr float kTeleport = 1.9f;
// Our own trigger sweep follows a transform's motion further than that; beyond
// this it is a placement and only the end pose counts.
constexpr float kSweepLimit = 6.0f;
constexpr int kMaxSweepSteps = 16;
constexpr int kMaxDispatchRounds = 8;

float PoseAngle(const Transform* t) {
    const glm::vec3 x = t->Rotation() * glm::vec3(1, 0, 0);
    return std::atan2(x.y, x.x);
}

float WrapAngle(float a) {
    while (a > b2_pi) a -= 2 * b2_pi;
    while (a < -b2_pi) a += 2 * b2_pi;
    return a;
}

b2Vec2 Apply(const float m[6], glm::vec2 p) {
    return b2Vec2(m[0] * p.x + m[2] * p.y + m[4], m[1] * p.x + m[3] * p.y + m[5]);
}

float MinExtent(const b2Fixture* f) {
    const b2Shape* s = f->GetShape();
    if (s->GetType() == b2Shape::e_circle) return std::max(0.02f, s->m_radius);
    b2AABB box;
    s->ComputeAABB(&box, b2Transform(b2Vec2_zero, b2Rot(0)), 0);
    const b2Vec2 e = box.GetExtents();
    return std::max(0.02f, std::min(e.x, e.y));
}
}  // namespace

// ---------------------------------------------------------------- PhysicsWorld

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

void PhysicsWorld::LoadSettings(Resources& resources) {
    auto text = resources.ReadText("Config/Physics.json");
    if (!text) return;
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("Config/Physics.json: not a JSON object; physics keeps its defaults");
        return;
    }
    if (auto g = j.find("gravity");
        g != j.end() && g->is_array() && g->size() == 2 && (*g)[0].is_number() && (*g)[1].is_number())
        impl_->world.SetGravity(b2Vec2((*g)[0].get<float>(), (*g)[1].get<float>()));
    if (auto v = j.find("velocityIterations"); v != j.end() && v->is_number_integer())
        impl_->velocityIterations = std::clamp(v->get<int>(), 1, 50);
    if (auto v = j.find("positionIterations"); v != j.end() && v->is_number_integer())
        impl_->positionIterations = std::clamp(v->get<int>(), 1, 50);
    if (auto v = j.find("queriesHitTriggers"); v != j.end() && v->is_boolean())
        impl_->queriesHitTriggers = v->get<bool>();
    if (auto m = j.find("ignoreLayerCollisions"); m != j.end() && m->is_array()) {
        for (const auto& pair : *m) {
            auto layerText = [](const nlohmann::json& v) {
                return v.is_string() ? v.get<std::string>() : v.is_number_integer() ? std::to_string(v.get<int>()) : "";
            };
            if (!pair.is_array() || pair.size() != 2 || layerText(pair[0]).empty() || layerText(pair[1]).empty()) {
                Log::Error("Config/Physics.json: ignoreLayerCollisions: each entry is a pair of layers");
                continue;
            }
            impl_->pendingIgnores.emplace_back(layerText(pair[0]), layerText(pair[1]));
        }
        // Layer names may be given later; what is unknown now is tried again at the first step.
        impl_->ResolveIgnores(true);
    }
}

// ---------------------------------------------------------------- world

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

// ---------------------------------------------------------------- shapes

void PhysicsWorldImpl::DestroyPart(Collider2D* c, size_t part) {
    if (part >= c->parts_.size()) return;
    for (auto* f : c->parts_[part]) f->GetBody()->DestroyFixture(f);
    c->parts_[part].clear();
}

void PhysicsWorldImpl::DestroyFixtures(Collider2D* c) {
    for (size_t i = 0; i < c->parts_.size(); ++i) DestroyPart(c, i);
    c->parts_.clear();
    if (c->attached_) massDirty.push_back(c->attached_);
}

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

bool PhysicsWorldImpl::RelativeChanged(Collider2D* c, float out[6]) const {
    ComputeRelative(c, out);
    for (int i = 0; i < 6; ++i)
        if (std::abs(out[i] - c->rel_[i]) > 1e-4f) return true;
    return false;
}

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
            def.position.Set(p.x, p.y);
            def.angle = PoseAngle(t);
            c->ownBody_ = world.CreateBody(&def);
        }
    }
    c->chain_ = std::move(chain);
    c->attachDirty_ = false;
    c->fullDirty_ = true;
}

void PhysicsWorldImpl::BuildPart(Collider2D* c, size_t part) {
    b2Body* body = c->attached_ ? c->attached_->body_ : c->ownBody_;
    if (!body) return;
    if (c->parts_.size() <= part) c->parts_.resize(part + 1);
    DestroyPart(c, part);
    std::vector<ShapeDesc> shapes;
    c->BuildPart(static_cast<int>(part), shapes);
    const float* m = c->rel_;
    const float det = m[0] * m[3] - m[2] * m[1];
    const float scale = std::max(std::hypot(m[0], m[1]), std::hypot(m[2], m[3]));

    b2FixtureDef fd;
    fd.density = std::max(0.0f, c->density);
    fd.friction = c->friction;
    fd.restitution = c->bounciness;
    fd.isSensor = c->isTrigger;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
    auto add = [&](const b2Shape& s) {
        fd.shape = &s;
        c->parts_[part].push_back(body->CreateFixture(&fd));
    };
    for (const auto& s : shapes) {
        switch (s.kind) {
            case ShapeDesc::Kind::Circle: {
                const float r = s.radius * scale;
                if (!(r >= kMinRadius)) break;
                b2CircleShape circle;
                circle.m_p = Apply(m, s.center);
                circle.m_radius = r;
                add(circle);
                break;
            }
            case ShapeDesc::Kind::Polygon: {
                std::vector<glm::vec2> pts;
                for (auto p : s.points) pts.push_back(ToGlm(Apply(m, p)));
                auto hull = PolygonTools::ConvexHull(std::move(pts), 2 * b2_linearSlop);
                if (hull.size() < 3 || std::abs(PolygonTools::SignedArea(hull)) < 1e-5f) break;
                // A hull of more than eight points goes in as a fan of smaller ones.
                for (size_t first = 1; first + 1 < hull.size(); first += b2_maxPolygonVertices - 2) {
                    b2Vec2 v[b2_maxPolygonVertices];
                    int n = 0;
                    v[n++] = ToB2(hull[0]);
                    for (size_t k = first; k < hull.size() && n < b2_maxPolygonVertices; ++k) v[n++] = ToB2(hull[k]);
                    if (n < 3) break;
                    b2PolygonShape poly;
                    poly.Set(v, n);
                    add(poly);
                    if (first + n - 1 >= hull.size()) break;
                }
                break;
            }
            case ShapeDesc::Kind::Edge: {
                if (s.points.size() != 2) break;
                const b2Vec2 a = Apply(m, s.points[0]), b = Apply(m, s.points[1]);
                if (b2Distance(a, b) < kMinEdge) break;
                b2EdgeShape edge;
                edge.SetTwoSided(a, b);
                add(edge);
                break;
            }
            case ShapeDesc::Kind::Loop: {
                std::vector<glm::vec2> pts;
                for (auto p : s.points) pts.push_back(ToGlm(Apply(m, p)));
                if (det < 0) std::reverse(pts.begin(), pts.end());  // a mirror keeps the solid side
                pts = PolygonTools::Clean(pts, kMinEdge, true);
                if (pts.size() < 3) break;
                std::vector<b2Vec2> v;
                v.reserve(pts.size());
                for (auto p : pts) v.push_back(ToB2(p));
                b2ChainShape chain;
                chain.CreateLoop(v.data(), static_cast<int32>(v.size()));
                add(chain);
                break;
            }
        }
    }
    if (c->attached_) massDirty.push_back(c->attached_);
}

void PhysicsWorldImpl::SyncLayers() {
    for (auto* c : colliders)
        if (c->Owner()->Layer() != c->layer_) {
            c->layer_ = c->Owner()->Layer();
            for (auto& part : c->parts_)
                for (auto* f : part) f->Refilter();
        }
}

void PhysicsWorldImpl::CheckMoved(Collider2D* c) {
    const Transform* t = c->GetTransform();
    if (t->Version() == c->relVersion_) return;
    c->relVersion_ = t->Version();
    // Moved only by its own body's pose: nothing to rebuild.
    if (c->attached_ && c->attached_->Owner() == c->Owner() && t->Version() == c->attached_->syncedVersion_) return;
    // Re-parented: it may belong to another body now.
    for (size_t i = 0; i + 1 < c->chain_.size(); ++i)
        if (c->chain_[i]->Parent() != c->chain_[i + 1]) {
            c->attachDirty_ = true;
            MarkDirty(c);
            return;
        }
    if (!c->chain_.empty() && c->chain_.back()->Parent() && !c->attached_) {
        c->attachDirty_ = true;  // a static collider's root changed
        MarkDirty(c);
        return;
    }
    if (c->ownBody_) {
        const glm::vec3 p = t->Position();
        const b2Vec2 np(p.x, p.y);
        const float na = PoseAngle(t);
        if (b2DistanceSquared(np, c->ownBody_->GetPosition()) > 1e-12f ||
            std::abs(na - c->ownBody_->GetAngle()) > 1e-6f)
            c->ownBody_->SetTransform(np, na);
    }
    float rel[6];
    if (RelativeChanged(c, rel)) {
        c->fullDirty_ = true;
        MarkDirty(c);
    }
}

void PhysicsWorldImpl::Flush() {
    while (!dirty.empty()) {
        auto list = std::move(dirty);
        dirty.clear();
        for (auto& ref : list) {
            Collider2D* c = ref.get();
            if (!c) continue;
            c->inDirtyList_ = false;
            if (!c->registered_) continue;
            if (c->attachDirty_) Attach(c);
            c->PrepareShapes();
            float rel[6];
            if (RelativeChanged(c, rel)) {
                std::copy(rel, rel + 6, c->rel_);
                c->fullDirty_ = true;
            }
            c->relVersion_ = c->GetTransform()->Version();
            if (c->fullDirty_) {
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
    if (!pendingJoints.empty()) {
        auto list = pendingJoints;
        for (auto* j : list) {
            if (!j->pending_) continue;
            auto* own = j->Owner()->GetComponent<Rigidbody2D>();
            if (!own) {
                if (!j->warned_) Log::Warning("{}: a joint needs a Rigidbody2D on its object", j->Owner()->Name());
                j->warned_ = true;
                continue;
            }
            if (!own->body_) continue;
            Rigidbody2D* other = j->connectedBody.get();
            if (other == own) {
                if (!j->warned_) Log::Warning("{}: a joint cannot connect a body to itself", j->Owner()->Name());
                j->warned_ = true;
                continue;
            }
            if (other && !other->body_) continue;
            if (!other && j->hadConnected_) continue;  // its body is gone: it stays apart
            b2Body* a = other ? other->body_ : ground;
            const glm::vec3 wa = own->GetTransform()->TransformPoint(glm::vec3(j->anchor, 0));
            glm::vec2 worldAnchor(wa.x, wa.y), connectedWorld;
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
            if (!j->joint_) continue;
            j->ownBody_ = own;
            j->otherBody_ = other;
            j->hadConnected_ = other != nullptr;
            own->joints_.push_back(j);
            if (other) other->joints_.push_back(j);
            RemovePendingJoint(j);
        }
    }
    if (!massDirty.empty()) {
        auto list = std::move(massDirty);
        massDirty.clear();
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
        for (auto* rb : list)
            if (std::find(bodies.begin(), bodies.end(), rb) != bodies.end()) rb->ApplyMass();
    }
}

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

// ---------------------------------------------------------------- step

void PhysicsWorldImpl::Step(float dt) {
    lastDt = dt;
    SyncLayers();
    for (size_t i = 0; i < colliders.size(); ++i) CheckMoved(colliders[i]);
    Flush();

    // Parents write their pose before their children, so children end where their own bodies are.
    for (auto* rb : bodies) {
        int d = 0;
        for (SceneObject* o = rb->Owner()->Parent(); o; o = o->Parent()) ++d;
        rb->depth_ = d;
    }
    std::stable_sort(bodies.begin(), bodies.end(),
                     [](const Rigidbody2D* a, const Rigidbody2D* b) { return a->depth_ < b->depth_; });

    for (auto* rb : bodies) {
        b2Body* body = rb->body_;
        if (!body) continue;
        rb->driven_ = false;
        rb->teleported_ = false;
        rb->prevPos_ = ToGlm(body->GetPosition());
        rb->prevAngle_ = body->GetAngle();
        const bool fresh = rb->fresh_;
        rb->fresh_ = false;
        const Transform* t = rb->GetTransform();
        if (t->Version() == rb->syncedVersion_) continue;
        const glm::vec3 p = t->Position();
        const b2Vec2 target(p.x, p.y);
        const float angle = PoseAngle(t);
        if (!target.IsValid() || !std::isfinite(angle)) continue;  // Box2D would stop the game
        const b2Vec2 delta = target - body->GetPosition();
        const float turn = WrapAngle(angle - body->GetAngle());
        if (delta.LengthSquared() < 1e-12f && std::abs(turn) < 1e-6f) continue;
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

    world.Step(dt, velocityIterations, positionIterations);
    ++steps;

    for (auto* rb : bodies) {
        b2Body* body = rb->body_;
        if (!body || !body->IsEnabled() || body->GetType() == b2_staticBody) continue;
        if (rb->driven_) {
            body->SetLinearVelocity(ToB2(rb->userVelocity_));
            body->SetAngularVelocity(rb->userAngular_);
        }
        if (!body->IsAwake() && !rb->driven_) continue;
        Transform* t = rb->GetTransform();
        const bool untouched = t->Version() == rb->syncedVersion_;
        const b2Vec2 bp = body->GetPosition();
        const glm::vec3 p = t->Position();
        if (std::abs(p.x - bp.x) > 1e-6f || std::abs(p.y - bp.y) > 1e-6f) t->SetPosition(glm::vec3(bp.x, bp.y, p.z));
        // Untouched since our last write, the transform's angle is the one written then.
        const float was = untouched ? rb->writtenAngle_ : PoseAngle(t);
        const float turn = WrapAngle(body->GetAngle() - was);
        if (std::abs(turn) > 1e-6f) t->SetRotation(glm::angleAxis(turn, glm::vec3(0, 0, 1)) * t->Rotation());
        rb->writtenAngle_ = body->GetAngle();
    }
    for (auto* rb : bodies) rb->syncedVersion_ = rb->GetTransform()->Version();

    ManualPass();
    ProcessCandidates();
    Dispatch();
}

// ---------------------------------------------------------------- pairs

std::uint64_t PhysicsWorldImpl::Key(const Collider2D* a, const Collider2D* b) {
    auto ia = static_cast<std::uint32_t>(a->GetInstanceID()), ib = static_cast<std::uint32_t>(b->GetInstanceID());
    if (ia > ib) std::swap(ia, ib);
    return (static_cast<std::uint64_t>(ia) << 32) | ib;
}

PairState& PhysicsWorldImpl::Pair(Collider2D* a, Collider2D* b) {
    if (a->GetInstanceID() > b->GetInstanceID()) std::swap(a, b);
    auto& st = pairs[Key(a, b)];
    if (!st.a) {
        st.a = a;
        st.b = b;
    }
    return st;
}

void PhysicsWorldImpl::Queue(std::uint64_t key, PairState& st) {
    if (st.queued) return;
    st.queued = true;
    candidates.push_back(key);
}

bool PhysicsWorldImpl::LayersCollide(const Collider2D* a, const Collider2D* b) const {
    return (collisionMask[a->layer_ & 31] >> (b->layer_ & 31)) & 1u;
}

void PhysicsWorldImpl::ResolveIgnores(bool keepUnknown) {
    auto layerOf = [](const std::string& v) {
        if (!v.empty() && std::all_of(v.begin(), v.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
            return std::stoi(v);
        return Layers::NameToLayer(v);
    };
    std::vector<std::pair<std::string, std::string>> unknown;
    for (auto& [x, y] : pendingIgnores) {
        const int a = layerOf(x), b = layerOf(y);
        if (a < 0 || a >= 32 || b < 0 || b >= 32) {
            if (keepUnknown)
                unknown.emplace_back(x, y);
            else
                Log::Error("Config/Physics.json: ignoreLayerCollisions: unknown layer in [{}, {}]", x, y);
            continue;
        }
        collisionMask[a] &= ~(1u << b);
        collisionMask[b] &= ~(1u << a);
    }
    pendingIgnores = std::move(unknown);
    RefilterAll();
}

void PhysicsWorldImpl::RefilterAll() {
    for (auto* c : colliders)
        for (auto& part : c->parts_)
            for (auto* f : part) f->Refilter();
}

bool PhysicsWorldImpl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    const Collider2D* a = ColliderOf(fa);
    const Collider2D* b = ColliderOf(fb);
    if (!a || !b) return true;
    return LayersCollide(a, b);
}

b2Vec2 PhysicsWorldImpl::OwnVelocityAt(b2Body* body, const b2Vec2& point) {
    // A kinematic body carried by its transform (a flying fist, an animated door)
    // has no velocity of its own, as in the engines the game's content was made
    // for: a contact sees only the velocity code gave it, so the fist knocks by
    // its blast, not by its sweep.
    const auto* rb = reinterpret_cast<const Rigidbody2D*>(body->GetUserData().pointer);
    if (rb && rb->driven_) {
        const b2Vec2 r = point - body->GetWorldCenter();
        const b2Vec2 v = ToB2(rb->userVelocity_);
        return v + b2Cross(rb->userAngular_, r);
    }
    return body->GetLinearVelocityFromWorldPoint(point);
}

void PhysicsWorldImpl::BeginContact(b2Contact* contact) {
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb || ca == cb) return;
    const std::uint64_t key = Key(ca, cb);
    PairState& st = Pair(ca, cb);
    if (st.count++ == 0 && !st.manual) {
        st.began = true;
        st.hasPoint = false;
        if (!contact->GetFixtureA()->IsSensor() && !contact->GetFixtureB()->IsSensor() &&
            contact->GetManifold()->pointCount > 0) {
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            const b2Vec2 point = wm.points[0];
            const b2Vec2 va = OwnVelocityAt(contact->GetFixtureA()->GetBody(), point);
            const b2Vec2 vb = OwnVelocityAt(contact->GetFixtureB()->GetBody(), point);
            const bool flip = st.a.get() != ca;
            st.hasPoint = true;
            st.point = ToGlm(point);
            st.normal = flip ? -ToGlm(wm.normal) : ToGlm(wm.normal);
            st.relVel = flip ? ToGlm(va - vb) : ToGlm(vb - va);
        }
    }
    Queue(key, st);
}

void PhysicsWorldImpl::EndContact(b2Contact* contact) {
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb || ca == cb) return;
    auto it = pairs.find(Key(ca, cb));
    if (it == pairs.end()) return;
    if (it->second.count > 0) --it->second.count;
    Queue(it->first, it->second);
}

void PhysicsWorldImpl::ForgetPairs(Collider2D* c) {
    const auto id = static_cast<std::uint32_t>(c->GetInstanceID());
    for (auto it = pairs.begin(); it != pairs.end();) {
        if ((it->first >> 32) != id && (it->first & 0xFFFFFFFFu) != id) {
            ++it;
            continue;
        }
        PairState& st = it->second;
        if (st.reported) {
            ContactEvent e;
            e.begin = false;
            e.trigger = st.reportedTrigger;
            e.a = st.a;
            e.b = st.b;
            events.push_back(std::move(e));
        }
        it = pairs.erase(it);
    }
}

void PhysicsWorldImpl::ManualPass() {
    manualNow.clear();
    for (auto* rb : bodies) {
        b2Body* body = rb->body_;
        if (!body || !body->IsEnabled()) continue;
        const bool kinematic = body->GetType() == b2_kinematicBody;
        if (!kinematic && body->GetType() != b2_dynamicBody) continue;
        const b2Transform xf1 = body->GetTransform();
        const b2Vec2 p0 = ToB2(rb->prevPos_);
        const float travel = b2Distance(p0, xf1.p);
        const float turn = std::abs(WrapAngle(xf1.q.GetAngle() - rb->prevAngle_));
        if (!kinematic && travel < 0.02f) continue;  // a slow dynamic body is Box2D's own business
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            Collider2D* self = ColliderOf(f);
            if (!self) continue;
            const float ext = MinExtent(f);
            if (!kinematic && travel < 0.5f * ext) continue;
            int n = 1;
            if (!rb->teleported_)
                n = std::clamp(static_cast<int>(std::ceil(std::max(travel / (0.5f * ext), turn / 0.5f))), 1,
                               kMaxSweepSteps);
            auto poseAt = [&](int k) {
                const float s = static_cast<float>(k) / static_cast<float>(n);
                b2Transform x;
                x.p = (1 - s) * p0 + s * xf1.p;
                x.q.Set(rb->prevAngle_ + s * WrapAngle(xf1.q.GetAngle() - rb->prevAngle_));
                return x;
            };
            const b2Shape* shape = f->GetShape();
            b2AABB sweep;
            bool firstBox = true;
            for (int k = rb->teleported_ ? n : 0; k <= n; ++k)
                for (int ci = 0; ci < shape->GetChildCount(); ++ci) {
                    b2AABB box;
                    shape->ComputeAABB(&box, poseAt(k), ci);
                    if (firstBox)
                        sweep = box;
                    else
                        sweep.Combine(box);
                    firstBox = false;
                }
            struct Query final : b2QueryCallback {
                std::vector<b2Fixture*> found;
                bool ReportFixture(b2Fixture* g) override {
                    found.push_back(g);
                    return true;
                }
            } query;
            world.QueryAABB(&query, sweep);
            // A chain reports once per edge; each fixture is tested once, edge by edge.
            // (kept in the order found, so events come in the same order every run)
            std::vector<b2Fixture*> unique;
            for (b2Fixture* g : query.found)
                if (std::find(unique.begin(), unique.end(), g) == unique.end()) unique.push_back(g);
            for (b2Fixture* g : unique) {
                b2Body* ob = g->GetBody();
                if (ob == body || !ob->IsEnabled()) continue;
                Collider2D* other = ColliderOf(g);
                if (!other || other == self) continue;
                const bool sensorPair = f->IsSensor() || g->IsSensor();
                const bool otherDynamic = ob->GetType() == b2_dynamicBody;
                bool need = sensorPair;
                if (kinematic && !sensorPair && !otherDynamic) {
                    const Rigidbody2D* orb = other->attached_;
                    need = rb->useFullKinematicContacts || (orb && orb->useFullKinematicContacts);
                }
                if (!need || !LayersCollide(self, other)) continue;
                const std::uint64_t key = Key(self, other);
                if (auto it = pairs.find(key); it != pairs.end() && it->second.manualStep == steps) continue;
                int hitAt = -1;
                for (int k = rb->teleported_ ? n : 1; k <= n && hitAt < 0; ++k) {
                    const b2Transform x = poseAt(k);
                    for (int ci = 0; ci < shape->GetChildCount() && hitAt < 0; ++ci)
                        for (int cj = 0; cj < g->GetShape()->GetChildCount(); ++cj) {
                            b2AABB childBox;
                            g->GetShape()->ComputeAABB(&childBox, ob->GetTransform(), cj);
                            if (!b2TestOverlap(childBox, sweep)) continue;
                            if (b2TestOverlap(shape, ci, g->GetShape(), cj, x, ob->GetTransform())) {
                                hitAt = k;
                                break;
                            }
                        }
                }
                if (hitAt < 0) continue;
                PairState& st = Pair(self, other);
                st.manualStep = steps;
                manualNow.push_back(key);
                if (st.manual) continue;
                st.manual = true;
                if (!st.reported && st.count == 0) {
                    // First touch: the nearest points just before the overlap.
                    st.began = true;
                    b2DistanceInput in;
                    in.proxyA.Set(shape, 0);
                    in.proxyB.Set(g->GetShape(), 0);
                    in.transformA = poseAt(std::max(0, hitAt - 1));
                    in.transformB = ob->GetTransform();
                    in.useRadii = true;
                    b2SimplexCache cache;
                    cache.count = 0;
                    b2DistanceOutput out;
                    b2Distance(&out, &cache, &in);
                    b2Vec2 normal = out.pointB - out.pointA;
                    if (normal.Normalize() < b2_epsilon) {
                        normal = xf1.p - p0;
                        if (normal.Normalize() < b2_epsilon) normal.Set(0, -1);
                    }
                    const b2Vec2 vSelf = OwnVelocityAt(body, out.pointB);
                    const b2Vec2 vOther = OwnVelocityAt(ob, out.pointB);
                    const bool selfIsA = st.a.get() == self;
                    st.hasPoint = !sensorPair;
                    st.point = ToGlm(out.pointB);
                    st.normal = selfIsA ? ToGlm(normal) : -ToGlm(normal);
                    st.relVel = selfIsA ? ToGlm(vOther - vSelf) : ToGlm(vSelf - vOther);
                }
                Queue(key, st);
            }
        }
    }
    for (auto key : manualPrev) {
        auto it = pairs.find(key);
        if (it == pairs.end() || !it->second.manual || it->second.manualStep == steps) continue;
        it->second.manual = false;
        Queue(key, it->second);
    }
    std::swap(manualPrev, manualNow);
}

void PhysicsWorldImpl::ProcessCandidates() {
    auto list = std::move(candidates);
    candidates.clear();
    for (auto key : list) {
        auto it = pairs.find(key);
        if (it == pairs.end()) continue;
        PairState& st = it->second;
        st.queued = false;
        Collider2D* a = st.a.get();
        Collider2D* b = st.b.get();
        if (!a || !b) {
            pairs.erase(it);
            continue;
        }
        const bool touching = st.count > 0 || st.manual;
        const bool trigger = a->isTrigger || b->isTrigger;
        auto emit = [&](bool begin, bool trig) {
            ContactEvent e;
            e.begin = begin;
            e.trigger = trig;
            e.a = st.a;
            e.b = st.b;
            if (begin) {
                e.hasPoint = st.hasPoint;
                e.point = st.point;
                e.normal = st.normal;
                e.relVel = st.relVel;
            }
            events.push_back(std::move(e));
        };
        if (st.reported && (!touching || trigger != st.reportedTrigger)) {
            emit(false, st.reportedTrigger);
            st.reported = false;
        }
        if (touching && !st.reported) {
            emit(true, trigger);
            st.reported = true;
            st.reportedTrigger = trigger;
        } else if (!touching && st.began && !st.reported) {
            // Touched and parted within one step: it still happened.
            emit(true, trigger);
            emit(false, trigger);
        }
        st.began = false;
        if (!touching && !st.reported) pairs.erase(it);
    }
}

namespace {
void Deliver(Collider2D* self, Collider2D* other, const ContactEvent& e, bool selfIsA) {
    SceneObject* targets[2] = {self->Owner(), nullptr};
    if (Rigidbody2D* rb = self->AttachedRigidbody(); rb && rb->Owner() != self->Owner()) targets[1] = rb->Owner();
    Collision2D col;
    if (!e.trigger) {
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
    }
    Ref<Collider2D> otherRef(other);
    // Dispatch never nests, so one snapshot list serves every delivery.
    static std::vector<Ref<Component>> comps;
    for (SceneObject* target : targets) {
        if (!target) continue;
        Ref<SceneObject> obj(target);
        if (!obj || !obj->ActiveInHierarchy()) continue;
        comps.clear();
        for (const auto& c : obj->Components())
            if (!dynamic_cast<Transform*>(c.get())) comps.emplace_back(c.get());
        for (size_t i = 0; i < comps.size(); ++i) {
            Component* c = comps[i].get();
            if (!c || !otherRef) continue;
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

bool PhysicsWorldImpl::Accepts(const b2Fixture* f, unsigned layerMask) const {
    const Collider2D* c = ColliderOf(f);
    if (!c) return false;
    if (f->IsSensor() && !queriesHitTriggers) return false;
    return (layerMask >> (c->layer_ & 31)) & 1u;
}

}  // namespace eng
