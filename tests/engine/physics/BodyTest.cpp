/*
 * Exercises rigid bodies, hinges, collider shapes and scene queries by building a small world,
 * running it for a while and reading poses, angles or hits. PhysicsScene supplies the objects;
 * Steps advances the simulation in steps of 1/50 s, while Advance runs whole frames, so that
 * component updates take part. Poses pass both ways: a dynamic body writes its transform, and a
 * kinematic one follows it. Expected values come from simple geometry or motion, with tolerances
 * for what the solver leaves over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/trigonometric.hpp>

#include "engine/content/Template.h"
#include "engine/log/LogCapture.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/ChainCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "tests/engine/physics/PhysicsScene.h"

using namespace eng;
using test::PhysicsScene;

namespace {
/// Moves its object to the right every frame, as an animation would.
class Slide : public Component {
    RH_COMPONENT(Slide)
public:
    // The shift is per call and not scaled by time, so the distance depends on the number of
    // frames alone.
    void Update() override { GetTransform()->Translate(glm::vec3(0.05f, 0, 0)); }
};
}  // namespace

TEST(RigidBody, ADynamicBodyWritesItsPoseAndAKinematicBodyFollowsItsTransform) {
    PhysicsScene ps("body-sync");
    Physics2D::SetGravity({0, 0});
    // The box's right face starts at -0.75 and the ball's left side at -0.25, so the first half
    // unit of travel, ten frames, is free of contact.
    auto* pusher = ps.Box("Pusher", {-1, 0}, {0.5f, 0.5f});
    ps.Body(pusher->Owner(), RigidbodyType2D::Kinematic);
    pusher->Owner()->AddComponent<Slide>();
    auto* ball = ps.Ball("Ball", {0, 0}, 0.25f);
    ps.te->Advance(1.0f);
    // Moved by its transform, the kinematic box swept into the ball and pushed it along.
    EXPECT_NEAR(pusher->Owner()->GetTransform()->Position().x, -1 + 0.05f * 60, 1e-3f);
    EXPECT_GT(ball->GetTransform()->Position().x, 1.5f);
    EXPECT_FLOAT_EQ(pusher->AttachedRigidbody()->Speed(), 0.0f);  // a transform move is no velocity of its own
}

TEST(RigidBody, GravityScaleForcesAndTypeChangesAct) {
    PhysicsScene ps("body-forces");
    auto* floating = ps.Ball("Floating", {0, 0}, 0.25f);
    floating->AttachedRigidbody()->SetGravityScale(0);
    auto* pushed = ps.Ball("Pushed", {3, 0}, 0.25f);
    pushed->AttachedRigidbody()->SetGravityScale(0);
    // Its gravity scale keeps the default, so the kinematic type alone has to hold it in place.
    auto* frozen = ps.Ball("Frozen", {6, 0}, 0.25f);
    frozen->AttachedRigidbody()->SetBodyType(RigidbodyType2D::Kinematic);
    for (int i = 0; i < 50; ++i) {
        // The force is added again before each step: 50 steps of 1/50 s give 2 / 1 * 1 = 2 units
        // per second.
        pushed->AttachedRigidbody()->AddForce({2, 0});  // 2 N on the default 1 kg for 1 s
        ps.Steps(1);
    }
    EXPECT_FLOAT_EQ(floating->GetTransform()->Position().y, 0.0f);
    EXPECT_NEAR(pushed->AttachedRigidbody()->Velocity().x, 2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(frozen->GetTransform()->Position().y, 0.0f);
    // The change of type has to be enough to make it fall; no force or velocity is given.
    frozen->AttachedRigidbody()->SetBodyType(RigidbodyType2D::Dynamic);
    ps.Steps(25);
    EXPECT_LT(frozen->GetTransform()->Position().y, -0.5f);

    auto* dense = ps.Ball("Dense", {9, 0}, 0.5f);
    dense->SetDensity(2);
    dense->AttachedRigidbody()->SetUseAutoMass(true);
    // Auto mass is density times area: 2 * pi * 0.5 * 0.5, about 1.571.
    EXPECT_NEAR(dense->AttachedRigidbody()->Mass(), 2 * 3.14159265f * 0.25f, 1e-3f);
}

TEST(HingeJoint, AMotorTurnsItsBodyAndADisabledHingeLetsItFall) {
    PhysicsScene ps("hinge");
    auto* plank = ps.Box("Plank", {0, 0}, {2, 0.2f});
    auto* rb = ps.Body(plank->Owner());
    // No connected body is set, so the hinge holds the plank to a fixed place in the world; its
    // height staying at 0 below shows it.
    auto* hinge = plank->Owner()->AddComponent<HingeJoint2D>();
    hinge->SetUseMotor(true);
    hinge->SetMotor({90, 1000});  // a quarter turn a second, strong enough to hold against gravity
    ps.Steps(50);
    EXPECT_NEAR(rb->Rotation(), 90, 3);
    EXPECT_NEAR(plank->GetTransform()->EulerAngles().z, 90, 3);
    EXPECT_NEAR(hinge->JointAngle(), 90, 3);
    EXPECT_NEAR(plank->GetTransform()->Position().y, 0, 0.01f);

    hinge->SetEnabled(false);
    ps.Steps(25);
    EXPECT_FALSE(hinge->IsJoined());
    EXPECT_LT(plank->GetTransform()->Position().y, -0.5f);
    hinge->SetEnabled(true);  // joined again where it is now
    // Read before any step runs, so it is the height at which the hinge has to catch the plank,
    // which has been falling for half a second.
    const float y = plank->GetTransform()->Position().y;
    ps.Steps(25);
    EXPECT_TRUE(hinge->IsJoined());
    EXPECT_NEAR(plank->GetTransform()->Position().y, y, 0.05f);
}

TEST(HingeJoint, ATemplateHangsALimitedDoorFromAnotherBody) {
    PhysicsScene ps("hinge-template");
    // The leaf stands at x = 1 and its anchor is 1 to the left, so the hinge sits at (0, 2), right
    // on the frame. The connected body is given by object name.
    auto t = Template::FromText(R"({
      "name": "Door",
      "children": [
        { "name": "Frame", "position": [0, 2],
          "components": [ { "type": "Rigidbody2D", "bodyType": "Static" }, { "type": "BoxCollider2D", "size": [0.2, 0.2] } ] },
        { "name": "Leaf", "position": [1, 2],
          "components": [ { "type": "Rigidbody2D" }, { "type": "BoxCollider2D", "size": [2, 0.2] },
                          { "type": "HingeJoint2D", "connectedBody": "Frame", "anchor": [-1, 0],
                            "useLimits": true, "limits": { "min": -30, "max": 30 } } ] }
      ] })");
    auto* root = Instantiate(*t);
    ASSERT_NE(root, nullptr);
    ps.Steps(100);
    auto* leaf = root->Find("Leaf");
    // Gravity swings the leaf clockwise from level, which counts as negative, until the lower
    // limit stops it.
    EXPECT_NEAR(leaf->GetComponent<HingeJoint2D>()->JointAngle(), -30, 2);
    // The transform gives the same angle within a full turn: 360 - 30 = 330.
    EXPECT_NEAR(leaf->GetTransform()->EulerAngles().z, 330, 2);
}

TEST(Colliders, AConcavePolygonIsCutIntoConvexPiecesAndScaledWithItsObject) {
    PhysicsScene ps("polygon");
    auto* o = ps.Object("L", {0, 0});
    o->GetTransform()->SetLocalScale(glm::vec3(2, 2, 1));
    auto* poly = o->AddComponent<PolygonCollider2D>();
    poly->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    // No single convex shape can have the notch of an L, so at least two pieces are needed.
    EXPECT_GE(poly->ShapeCount(), 2);
    // Query points are in world units and the outline is doubled by the scale: (1, 3) is (0.5,
    // 1.5) in the outline, inside the upright arm.
    EXPECT_TRUE(poly->OverlapPoint({1, 3}));
    EXPECT_TRUE(poly->OverlapPoint({3, 1}));
    EXPECT_FALSE(poly->OverlapPoint({3, 3}));  // the notch
    const auto [lo, hi] = poly->Bounds();
    EXPECT_NEAR(hi.x, 4, 0.02f);
    EXPECT_NEAR(hi.y, 4, 0.02f);
}

TEST(Queries, RaysAndOverlapsFindTheRightColliders) {
    PhysicsScene ps("queries");
    auto* near = ps.Box("Near", {2, 0}, {0.5f, 2});
    auto* far = ps.Box("Far", {5, 0}, {0.5f, 2});
    far->Owner()->SetLayer(8);
    auto* zone = ps.Box("Zone", {0, 3}, {1, 1}, true);

    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, near);
    // The box is 0.5 wide around x = 2, so its near face lies at 2 - 0.25 = 1.75.
    EXPECT_NEAR(hit.point.x, 1.75f, 1e-3f);
    EXPECT_NEAR(hit.distance, 1.75f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
    // The mask lets layer 8 through alone, so the ray passes the nearer box without a hit.
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 100, 1u << 8).collider, far);
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}).size(), 2u);
    // A reach of 1 ends short of the face at 1.75.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 1.0f));

    EXPECT_EQ(Physics2D::OverlapCircle({0, 3}, 0.1f), zone);
    Physics2D::SetQueriesHitTriggers(false);
    // The same query found the zone a moment ago; the setting alone now hides it.
    EXPECT_EQ(Physics2D::OverlapCircle({0, 3}, 0.1f), nullptr);
    // The circle spans x from 1.9 to 5.1, reaching past the near box's right face at 2.25 and the
    // far box's left face at 4.75.
    EXPECT_EQ(Physics2D::OverlapCircleAll({3.5f, 0}, 1.6f).size(), 2u);
    EXPECT_EQ(Physics2D::OverlapBoxAll({2, 0}, {0.1f, 0.1f}, 45).size(), 1u);
}

TEST(Colliders, EveryShapeHoldsUpABallDroppedOnIt) {
    struct Case {
        const char* name;
        std::function<void(SceneObject*)> make;
        float top;  ///< where the shape's top lies
    };
    const std::vector<Case> cases{
        {"box",
         [](SceneObject* o) {
             o->AddComponent<BoxCollider2D>()->SetSize({4, 1});
         },
         0.5f},
        {"circle", [](SceneObject* o) { o->AddComponent<CircleCollider2D>()->SetRadius(1); }, 1.0f},
        {"capsule",
         [](SceneObject* o) {
             auto* c = o->AddComponent<CapsuleCollider2D>();
             c->SetDirection(CapsuleDirection2D::Horizontal);
             c->SetSize({4, 1});
         },
         0.5f},
        {"polygon",
         [](SceneObject* o) {
             o->AddComponent<PolygonCollider2D>()->SetPoints({{-2, -1}, {2, -1}, {1, 1}, {-1, 1}});
         },
         1.0f},
        {"edge",
         [](SceneObject* o) {
             o->AddComponent<EdgeCollider2D>()->SetPoints({{-2, 0}, {0, 0}, {2, 0}});
         },
         0.0f},
        {"chain loop",
         [](SceneObject* o) {
             // The flag closes the loop from the last point back to the first, and that closing
             // line is the top on which the ball lands.
             o->AddComponent<ChainCollider2D>()->SetPoints({{-2, 0}, {-2, -1}, {2, -1}, {2, 0}}, true);
         },
         0.0f},
    };
    for (const auto& c : cases) {
        PhysicsScene ps("colliders-every");
        // The ground gets no rigid body; a collider alone has to stand still and carry the ball.
        auto* ground = ps.Object("Ground", {0, 0});
        c.make(ground);
        auto* ball = ps.Ball("Ball", {0.01f, 3}, 0.2f);
        ps.Steps(100);
        // At rest the ball's centre lies one radius, 0.2, above the shape's top.
        EXPECT_NEAR(ball->GetTransform()->Position().y, c.top + 0.2f, 0.05f) << c.name;
    }
}

TEST(RigidBody, NonFiniteRequestsAreRefusedWithALogLine) {
    LogCapture log;
    PhysicsScene ps("body-nan");
    auto* ball = ps.Ball("Ball", {0, 1}, 0.25f);
    auto* rb = ball->AttachedRigidbody();
    const float nan = std::nanf("");
    rb->AddForce({nan, 0});
    rb->SetVelocity({0, nan});
    // This goes to the transform and not to the body, so it takes a step before the body could
    // pick it up.
    ball->GetTransform()->SetPosition({nan, 0, 0});
    ps.Steps(5);
    // Three calls pass a NaN, yet exactly two lines with this wording are expected.
    EXPECT_EQ(log.Count("not a finite number"), 2);
    EXPECT_TRUE(std::isfinite(rb->Position().x));
}
