/*
 * Hangs a crate on a rope, cuts it by switching off the hinge, and follows the rope's points for
 * 180 frames. Before the cut the points must lie on one straight line from hook to crate;
 * afterwards they must fall, bend, stay tied and keep their spacing.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/content/Template.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/actors/Rope.h"
#include "game/top/GameComponents.h"
#include "tests/support/TestEngine.h"

namespace {
// A crate on a rope above a floor whose top is at y = 0.
const char* kScene = R"({ "name": "Scene", "children": [
    { "name": "Floor", "position": [0, -1], "components": [ { "type": "BoxCollider2D", "size": [20, 2] } ] },
    { "name": "Crate", "position": [0, 3], "components": [
        { "type": "Rigidbody2D", "bodyType": "Dynamic", "mass": 6 },
        { "type": "BoxCollider2D", "size": [1, 1] },
        { "type": "HingeJoint2D", "anchor": [0, 3] },
        { "type": "Rope", "tie": [0, 0.5], "segmentCount": 10 } ] } ] })";

// Projects p onto the line and clamps to the segment's ends. For a (0,0) and b (2,0), the point
// (1,1) gives t = 0.5 and distance 1, while (3,0) is clamped to b, also 1. The ends must differ,
// or this divides by zero.
float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float t = glm::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::distance(p, a + ab * t);
}
}  // namespace

// Cut from its hook, a rope is a rope: its points fall and bend on their own while
// it stays tied to the crate, it does not stretch, and it lies on the floor.
TEST(Rope, HangsTautThenFallsAsARopeTiedToItsCrate) {
    test::TestEngine te("rope");
    // Must precede Instantiate, since the scene names the Rope component by its type.
    RegisterGameComponents();
    eng::SceneObject* root = eng::Instantiate(*eng::Template::FromText(kScene, "rope"));
    ASSERT_NE(root, nullptr);
    eng::SceneObject* crate = root->Children().back();
    auto* rope = crate->GetComponent<Rope>();
    ASSERT_NE(rope, nullptr);
    te->Advance(0.5f);
    ASSERT_FALSE(rope->IsCut());
    const glm::vec2 hook = rope->HookPoint();
    // The crate sits at 3 and its hinge anchor is 3 above it.
    EXPECT_NEAR(hook.y, 6, 1e-3f);
    for (auto p : rope->Points()) EXPECT_LT(DistanceToSegment(p, hook, rope->Points().back()), 1e-3f) << "taut";

    crate->GetComponent<eng::HingeJoint2D>()->SetEnabled(false);
    // From the hook at 6 to the tie at 3 + 0.5 leaves 2.5, or 0.25 for each of the ten segments;
    // the check below allows 0.3.
    const float length = 2.5f, segment = length / 10;
    bool bent = false;
    for (int frame = 0; frame < 180; ++frame) {
        te->RunFrames(1);
        const auto& pts = rope->Points();
        // Worked out again each frame because the crate is falling and may turn.
        const glm::vec2 tie = glm::vec2(crate->GetTransform()->TransformPoint({0, 0.5f, 0}));
        ASSERT_LT(glm::distance(pts.back(), tie), 1e-3f) << "tied to the crate, frame " << frame;
        for (size_t i = 0; i + 1 < pts.size(); ++i)
            ASSERT_LT(glm::distance(pts[i], pts[i + 1]), segment * 1.2f) << "stretched, frame " << frame;
        for (auto p : pts)
            if (DistanceToSegment(p, pts.front(), pts.back()) > 0.1f) bent = true;
    }
    EXPECT_TRUE(rope->IsCut());
    EXPECT_TRUE(bent) << "the points moved on their own, not as one stiff stick";
    EXPECT_LT(rope->Points().front().y, hook.y - 2) << "the cut end fell";
    for (auto p : rope->Points()) EXPECT_GT(p.y, -0.05f) << "on the floor, not through it";
}
