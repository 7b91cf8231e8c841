/*
 * Keeps a rope as a row of world-space points, from the hook end at index 0 to the body at the
 * last index, and copies them to a line renderer. Start measures the link length and creates the
 * line and hook plate as separate objects. Each LateUpdate then either lays the points straight
 * or, once the body is let go, moves them with Fall. Speed is not stored: it is the difference
 * between points and previous, so both must be set together to bring a point to rest.
 */
#include "game/actors/Rope.h"

#include <glm/geometric.hpp>

#include "engine/content/Fields.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace {
constexpr int kIterations = 12;  // distance passes per step: enough for a rope that does not stretch
// Share of a point's last movement carried into the next step: 0.1 units become 0.0985.
constexpr float kDamping = 0.985f;
}  // namespace

void Rope::Describe(eng::Fields& f) {
    f("tie", tie);
    f("hook", hook);
    f("segmentCount", segmentCount);
    f("width", width);
    f("color", color);
    f("hookColor", hookColor);
    f("sortingOrder", sortingOrder);
}

glm::vec2 Rope::TieWorld() const {
    return glm::vec2(GetTransform()->TransformPoint(glm::vec3(tie, 0)));
}

// An enabled hinge is enough; otherwise the body must be kinematic. With neither, the rope counts
// as cut from the first LateUpdate.
bool Rope::Held() const {
    if (auto* h = hinge.get(); h && h->Enabled()) return true;
    auto* b = body.get();
    return b && b->IsKinematic();
}

void Rope::Start() {
    body = GetComponent<eng::Rigidbody2D>();
    hinge = GetComponent<eng::HingeJoint2D>();
    const glm::vec2 hookLocal = hinge ? hinge->Anchor() : hook;
    hookWorld = glm::vec2(GetTransform()->TransformPoint(glm::vec3(hookLocal, 0)));
    // A segmentCount of 0 or 1 still gives two links, so the divisions by n are valid.
    const int n = std::max(2, segmentCount);
    // Rest length of one link, fixed from here on. With the default tie and hook on an unscaled
    // body without a hinge, the span is 2 and each of the 12 links is about 0.167.
    segment = glm::distance(hookWorld, TieWorld()) / static_cast<float>(n);
    points.assign(static_cast<size_t>(n) + 1, hookWorld);
    LayTaut();
    previous = points;

    // Drawn beside the body, not under it: the rope's points are in world units,
    // and the hook stays where it is when the body falls.
    eng::SceneObject* parent = Owner()->Parent();
    eng::Scene* scene = Owner()->GetScene();
    eng::SceneObject* lineObj = scene->CreateObject(Owner()->Name() + "_Rope", parent);
    lineObject = lineObj;
    line = lineObj->AddComponent<eng::LineRenderer>();
    line->useWorldSpace = true;
    line->SetWidth(width);
    line->SetColor(color);
    line->sortingOrder = sortingOrder;
    eng::SceneObject* hookObj = scene->CreateObject(Owner()->Name() + "_Hook", parent);
    hookObj->GetTransform()->SetPosition(glm::vec3(hookWorld, 0));
    auto* plate = hookObj->AddComponent<eng::ShapeRenderer>();
    plate->shape = eng::ShapeType::RoundedRect;
    plate->size = {0.56f, 0.2f};
    plate->offset = {0, 0.06f};
    plate->cornerRadius = 0.06f;
    plate->color = hookColor;
    plate->outlineColor = eng::Color(0.17f, 0.17f, 0.23f);
    plate->outlineWidth = 0.05f;
    plate->sortingOrder = sortingOrder + 1;
    Draw();
}

// Spaces the points evenly: i / n runs from 0 at the hook to 1 at the tie. Needs at least two
// points.
void Rope::LayTaut() {
    const glm::vec2 end = TieWorld();
    const size_t n = points.size() - 1;
    for (size_t i = 0; i <= n; ++i)
        points[i] = hookWorld + (end - hookWorld) * (static_cast<float>(i) / static_cast<float>(n));
}

// One step in three stages: move each free point and stop it at obstacles, restore the link
// lengths, then undo moves that ended inside something. The hook end is free as well and falls
// with the rest.
void Rope::Fall(float dt) {
    const glm::vec2 g = eng::Physics2D::Gravity() * dt * dt;
    const size_t n = points.size() - 1;
    eng::Rigidbody2D* own = body.get();
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 from = points[i];
        const glm::vec2 to = from + (points[i] - previous[i]) * kDamping + g;
        previous[i] = from;
        points[i] = to;
        // The rope lies on what it meets; it pushes nothing, so it cannot hurt anyone.
        const glm::vec2 step = to - from;
        const float len = glm::length(step);
        // A point that hardly moved has no direction to cast along.
        if (len < 1e-5f) continue;
        // The ray reaches half a width further, so the rope's edge meets the surface rather than
        // its centre line.
        for (const auto& hit : eng::Physics2D::RaycastAll(from, step / len, len + width * 0.5f)) {
            if (!hit.collider || hit.collider->IsTrigger() || (own && hit.rigidbody == own)) continue;
            // Rests the point half a width off the surface, 0.035 at the default width; setting
            // previous to match takes away its speed.
            points[i] = hit.point + hit.normal * (width * 0.5f);
            previous[i] = points[i];
            break;
        }
    }
    points[n] = TieWorld();
    // Positions after the obstacle stage, kept as the fallback for the last loop.
    const std::vector<glm::vec2> settled(points.begin(), points.end());
    for (int k = 0; k < kIterations; ++k) {
        for (size_t i = 0; i < n; ++i) {
            const glm::vec2 d = points[i + 1] - points[i];
            const float len = glm::length(d);
            if (len < 1e-6f) continue;
            // For a link of 0.3 with a rest length of 0.2, fix is 0.1 long and each end moves 0.05
            // inward. A link that is too short gives a negative factor and is pushed apart.
            const glm::vec2 fix = d * ((len - segment) / len);
            if (i + 1 == n) {
                points[i] += fix;  // the tied end follows the body alone
            } else {
                points[i] += fix * 0.5f;
                points[i + 1] -= fix * 0.5f;
            }
        }
    }
    // Pulled into something by its neighbours, a point stays where it lay.
    for (size_t i = 0; i < n; ++i) {
        eng::Collider2D* inside = eng::Physics2D::OverlapPoint(points[i]);
        // The rope's own body is left out, since the points near the tie may lie within it.
        if (inside && !inside->IsTrigger() && !(own && inside->AttachedRigidbody() == own)) points[i] = settled[i];
    }
}

void Rope::LateUpdate() {
    if (points.size() < 2) return;
    // cut is never reset here, so a body held again later does not pull the rope taut. Until then,
    // matching previous to points makes the fall begin from rest.
    if (!cut && Held()) {
        LayTaut();
        previous = points;
    } else {
        cut = true;
        const float dt = eng::Time::DeltaTime();
        // With no time passed, Fall would still carry the last movement on, so it is skipped.
        if (dt > 0) Fall(dt);
    }
    Draw();
}

// A load that goes away (a bomb going off) takes its rope with it; the hook stays.
void Rope::OnDestroy() {
    if (auto* o = lineObject.get()) o->GetScene()->Destroy(o);
}

void Rope::Draw() {
    auto* l = line.get();
    if (!l) return;
    l->SetPositionCount(static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i) l->SetPosition(static_cast<int>(i), glm::vec3(points[i], 0));
}
