/*
 * Runs small scripted scenes through the physics world and checks what bodies, contacts and joints
 * do. The first tests write a settings file into a temporary content folder and start the engine
 * on it, so its effect shows in the Physics2D getters, the log and the motion of balls. Later ones
 * change the world from inside contact handlers or destroy a joined body between steps. Time moves
 * only through Steps, at 1/50 s a step, so the expected positions follow from the number of steps.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "engine/log/Log.h"
#include "engine/log/LogCapture.h"
#include "engine/physics/HingeJoint2D.h"
#include "tests/engine/physics/PhysicsScene.h"

using namespace eng;
using test::ContactLog;
using test::PhysicsScene;

namespace {
// The unnamed stream closes at the end of its statement, so the JSON is complete on disk before
// the folder is handed to an engine.
std::filesystem::path ContentWith(const std::string& name, const std::string& physicsJson) {
    auto dir = test::TempDir(name + "-content");
    std::filesystem::create_directories(dir / "Config");
    std::ofstream(dir / "Config/Physics.json") << physicsJson;
    return dir;
}

/// Positions and angles of every body after a scripted pile-up.
std::vector<float> PileUp() {
    PhysicsScene ps("world-determinism");
    ps.Box("Ground", {0, -0.5f}, {8, 1});
    std::vector<CircleCollider2D*> balls;
    // Five rows of six, each row 0.8 higher and shifted 0.1 to the right. Ball 29 is in column 5
    // of row 4, so it starts at x = -2 + 3.5 + 0.4 = 1.9 and y = 1 + 3.2 = 4.2. Neighbours in a
    // row are 0.7 apart and 0.6 across, so they start without touching.
    for (int i = 0; i < 30; ++i)
        balls.push_back(ps.Ball("Ball", {-2 + (i % 6) * 0.7f + (i / 6) * 0.1f, 1 + (i / 6) * 0.8f}, 0.3f));
    ps.Steps(120);
    std::vector<float> state;
    for (auto* b : balls) {
        state.push_back(b->AttachedRigidbody()->Position().x);
        state.push_back(b->AttachedRigidbody()->Position().y);
        state.push_back(b->AttachedRigidbody()->Rotation());
    }
    return state;
}
}  // namespace

TEST(PhysicsWorld, TheContentsLayerMatrixDecidesWhatCollides) {
    // Made before the scene, because the settings are read and complained about while the engine
    // starts.
    LogCapture log;
    PhysicsScene ps("world-layers", ContentWith("world-layers", R"({
        "gravity": [0, -20],
        "ignoreLayerCollisions": [[8, 9], ["Water", "Default"], ["Nowhere", 8]] })"));
    EXPECT_FLOAT_EQ(Physics2D::Gravity().y, -20);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 9));
    // The file names this pair as Water and Default, in that order. Names resolve to layer
    // numbers, and the order within a pair makes no difference.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(0, 4));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(0, 9));
    // The top of the ground is at y = 0. Ghost is on layer 8 and falls through layer 9, while
    // Solid stays on its default layer and comes to rest with its centre one radius up, at 0.25.
    auto* ground = ps.Box("Ground", {0, -0.5f}, {10, 1});
    ground->Owner()->SetLayer(9);
    auto* ghost = ps.Ball("Ghost", {-2, 1}, 0.25f);
    ghost->Owner()->SetLayer(8);
    auto* solid = ps.Ball("Solid", {2, 1}, 0.25f);
    ps.Steps(60);
    EXPECT_LT(ghost->GetTransform()->Position().y, -2);
    EXPECT_NEAR(solid->GetTransform()->Position().y, 0.25f, 0.05f);
    EXPECT_EQ(log.Count("unknown layer"), 1);
}

TEST(PhysicsWorld, ASettingOfTheWrongKindIsLoggedAndTheRestApplies) {
    LogCapture log;
    PhysicsScene ps("world-bad-settings", ContentWith("world-bad-settings", R"({
        "gravity": "down", "queriesHitTriggers": false, "ignoreLayerCollisions": [[8], [8, 9]], "gravty": 1 })"));
    // Each fault costs only its own entry: gravity of the wrong type keeps the default, and the
    // one-element pair is dropped while the pair after it still counts.
    EXPECT_FLOAT_EQ(Physics2D::Gravity().y, -9.81f);
    EXPECT_FALSE(Physics2D::QueriesHitTriggers());
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 9));
    EXPECT_EQ(log.Count("physics.gravity"), 1);
    EXPECT_EQ(log.Count("each entry is a pair of layers"), 1);
    EXPECT_EQ(log.Count("unknown field \"gravty\""), 1);
}

TEST(PhysicsWorld, TheSameScriptedRunGivesTheSameState) {
    const auto first = PileUp();
    const auto second = PileUp();
    ASSERT_EQ(first.size(), second.size());
    // Compared without a tolerance, as any drift between runs is a failure. Each ball gives three
    // values, so index 7 is the y of ball 2. Every run has its own engine, gone before the next
    // one starts.
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
}

TEST(PhysicsWorld, AHandlerThatDisablesAColliderStillPairsItsTouchesUp) {
    PhysicsScene ps("world-handler-disable");
    auto* ground = ps.Box("Ground", {0, -0.5f}, {10, 1});
    // Fills y from 0 to 1 above the ground, so a ball of radius 0.2 falling from y = 2 touches it
    // first when its centre reaches 1.2.
    auto* zone = ps.Box("Zone", {0, 0.5f}, {1, 1}, true);
    ps.Ball("Ball", {0, 2}, 0.2f);
    auto* zoneLog = zone->Owner()->AddComponent<ContactLog>();
    auto* groundLog = ground->Owner()->AddComponent<ContactLog>();
    // The zone switches itself off at the first touch, as a one-shot switch might.
    zoneLog->onTrigger = [&](Collider2D*) { zone->SetEnabled(false); };
    ps.Steps(60);
    // Disabling the collider inside its own enter handler must still produce one exit, and no
    // second enter while the ball falls on to the ground.
    EXPECT_EQ(zoneLog->Sequence(), (std::vector<std::string>{"trigger-enter:Ball", "trigger-exit:Ball"}));
    EXPECT_EQ(groundLog->Sequence(), std::vector<std::string>{"enter:Ball"});
}

TEST(PhysicsWorld, AJointWhoseConnectedBodyIsDestroyedComesApartSafely) {
    PhysicsScene ps("world-joint-destroy");
    auto* anchor = ps.Box("Anchor", {0, 2}, {0.2f, 0.2f});
    ps.Body(anchor->Owner(), RigidbodyType2D::Kinematic);
    auto* weight = ps.Box("Weight", {1, 2}, {0.5f, 0.5f});
    ps.Body(weight->Owner());
    auto* hinge = weight->Owner()->AddComponent<HingeJoint2D>();
    hinge->SetConnectedBody(anchor->AttachedRigidbody());
    // The anchor is in the weight's own space: (-1, 0) from a body at (1, 2) puts the pivot at (0,
    // 2), the centre of the anchor box.
    hinge->SetAnchor({-1, 0});
    ps.Steps(10);
    EXPECT_TRUE(hinge->IsJoined());
    ps.scene().DestroyImmediate(anchor->Owner());
    ps.Steps(30);
    EXPECT_FALSE(hinge->IsJoined());
    // While hinged, the weight's centre stays about 1 from the pivot at y = 2 and cannot swing
    // below y = 1. Being lower shows that it really fell free.
    EXPECT_LT(weight->GetTransform()->Position().y, 1);
}

TEST(PhysicsWorld, KinematicTriggersMeetEachOther) {
    PhysicsScene ps("world-kinematic-pair");
    auto* a = ps.Ball("A", {-3, 0}, 0.3f, RigidbodyType2D::Kinematic);
    a->SetTrigger(true);
    auto* b = ps.Ball("B", {3, 0}, 0.3f, RigidbodyType2D::Kinematic);
    auto* log = a->Owner()->AddComponent<ContactLog>();
    // The two close at 6 units a second from 6 apart. They touch at a distance of 0.6, after about
    // 0.9 s or 45 steps, and part again near step 55, well within the 100 steps.
    a->AttachedRigidbody()->SetVelocity({3, 0});
    b->AttachedRigidbody()->SetVelocity({-3, 0});
    ps.Steps(100);
    EXPECT_EQ(log->Sequence(), (std::vector<std::string>{"trigger-enter:B", "trigger-exit:B"}));
}

namespace {
/// Does something rough to the world whenever it is touched.
class Mischief : public Component {
    RH_COMPONENT(Mischief)
public:
    // Neither pointer is owned, and Act uses both unchecked, so they are set right after
    // AddComponent, before the next step can bring a touch. All instances draw from the one
    // generator, so a run follows from its seed and the order of the callbacks.
    std::minstd_rand* rng = nullptr;
    PhysicsScene* ps = nullptr;
    void Act() {
        // Both results are used without a null check, so this component belongs on objects made by
        // Ball, which have a circle and a body.
        auto* c = GetComponent<CircleCollider2D>();
        auto* rb = GetComponent<Rigidbody2D>();
        switch ((*rng)() % 8) {
            case 0:
                // Destroys the object whose handler is still running. No member is touched after
                // the switch, and that must stay so, since this component may already be gone.
                ps->scene().DestroyImmediate(Owner());
                break;
            case 1:
                ps->scene().Destroy(Owner());
                break;
            case 2:
                c->SetTrigger(!c->IsTrigger());
                break;
            case 3:
                c->SetEnabled(false);
                break;
            case 4:
                rb->SetBodyType(rb->IsKinematic() ? RigidbodyType2D::Dynamic : RigidbodyType2D::Kinematic);
                break;
            case 5:
                rb->SetSimulated(false);
                break;
            case 6:
                // Gives a radius from 0.05 to 0.34, so it never reaches zero.
                c->SetRadius(0.05f + static_cast<float>((*rng)() % 30) / 100.0f);
                break;
            default: {
                auto* b = ps->Ball("Spawn", {static_cast<float>((*rng)() % 8) - 4.0f, 3}, 0.2f);
                auto* m = b->Owner()->AddComponent<Mischief>();
                m->rng = rng;
                m->ps = ps;
            }
        }
    }
    void OnCollisionEnter2D(const Collision2D&) override { Act(); }
    void OnTriggerEnter2D(Collider2D*) override { Act(); }
    void OnCollisionExit2D(const Collision2D&) override {
        // Acts on about one exit in four, but draws from the generator on every exit.
        if ((*rng)() % 4 == 0) Act();
    }
};
}  // namespace

TEST(PhysicsWorld, HandlersThatChangeEverythingAtOnceNeverUpsetBox2D) {
    PhysicsScene ps("world-mischief");
    std::minstd_rand rng(4242);
    ps.Box("Ground", {0, -0.5f}, {10, 1});
    ps.Box("Pool", {0, 1}, {6, 1}, true);
    // Ten columns and four rows of balls, the lowest row at y = 2 and the highest at 3.8, above
    // both the ground and the trigger pool. Every third pass also adds a body with a hinge that is
    // given no connected body.
    for (int i = 0; i < 40; ++i) {
        auto* b = ps.Ball("Ball", {-4.5f + (i % 10), 2 + (i / 10) * 0.6f}, 0.2f);
        auto* m = b->Owner()->AddComponent<Mischief>();
        m->rng = &rng;
        m->ps = &ps;
        // Some re-enable themselves later on, as characters come back to life.
        if (i % 3 == 0) ps.Body(ps.Object("Hinged", {-4.5f + i * 0.2f, 4}))->Owner()->AddComponent<HingeJoint2D>();
    }
    for (int step = 0; step < 200; ++step) {
        ps.Steps(1);
        for (auto* rb : ps.scene().FindObjectsOfType<Rigidbody2D>()) {
            if (!rb->Simulated() && rng() % 10 == 0) rb->SetSimulated(true);
            // The hinged bodies have no circle collider, so the lookup may give null here.
            if (auto* c = rb->Owner()->GetComponent<CircleCollider2D>(); c && !c->Enabled() && rng() % 10 == 0)
                c->SetEnabled(true);
        }
    }
    // The main result is that all 200 steps finish. The count only shows that the scene was not
    // emptied on the way.
    EXPECT_GT(ps.scene().FindObjectsOfType<Rigidbody2D>().size(), 0u);
}
