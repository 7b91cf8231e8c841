/*
 * Checks the scene's object life: the order of component callbacks, activation through the
 * hierarchy, destruction, lookup, and the transforms of parents and children. Most lifecycle tests
 * add a labelled Probe through the fixture, run frames, and compare the shared Probe journal with
 * an expected list of "label:callback" entries. The pass order test uses small components of its
 * own that write to a second shared list. Both lists outlive a single test, so they have to be
 * cleared before use.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "tests/support/Probe.h"
#include "tests/support/TestEngine.h"

using namespace eng;
using test::Probe;

namespace {
// The engine stands before the scene reference because members are initialised in the order of
// declaration and the reference is taken from the engine.
struct SceneFixture : ::testing::Test {
    test::TestEngine te{"scene"};
    Scene& scene = te->GetScene();
    void SetUp() override { Probe::Journal().clear(); }
    // Labelled before it awakes: the object is held inactive while the probe is added.
    Probe* Add(SceneObject* o, const char* label) {
        const bool was = o->ActiveSelf();
        o->SetActive(false);
        auto* p = o->AddComponent<Probe>();
        p->label = label;
        // Restores the state found at the start instead of forcing the object active. For an
        // active object this is the moment Awake and OnEnable are journalled, now under the right
        // label; an inactive one stays as it was.
        o->SetActive(was);
        return p;
    }
};

class Spawner : public Component {
    RH_COMPONENT(Spawner)
public:
    void Update() override {
        // The flag keeps it to one child however many frames run, so the journal holds a single
        // Start.
        if (!spawned) {
            spawned = true;
            child = Owner()->GetScene()->CreateObject("spawned")->AddComponent<Probe>();
            // Set after the component was added to an active object, which is too late for its
            // Awake; the test therefore reads only Start and Update.
            child->label = "spawned";
        }
    }
    bool spawned = false;
    Probe* child = nullptr;
};

// One list for the whole program, made at the first call. The test that uses it clears it first.
std::vector<std::string>& Passes() {
    static std::vector<std::string> passes;
    return passes;
}

/// Works only late in the frame; the scene leaves it out of the other passes.
class LateOnly : public Component {
    RH_COMPONENT(LateOnly)
public:
    std::string label;
    void LateUpdate() override { Passes().push_back(label + ":late"); }
};

/// Adds an Update of its own without naming itself: it answers to its base's name, and
/// must still be called where the base type is not.
class LateAndUpdate : public LateOnly {
public:
    void Update() override { Passes().push_back(label + ":update"); }
};
}  // namespace

TEST_F(SceneFixture, EachPassCallsItsComponentsInCreationOrderWhateverTheyLeaveOut) {
    Passes().clear();
    // Taking the base pointer lets one helper label both kinds of component.
    auto make = [&](LateOnly* c, const char* label) { c->label = label; };
    make(scene.CreateObject("a")->AddComponent<LateOnly>(), "a");
    make(scene.CreateObject("b")->AddComponent<LateAndUpdate>(), "b");
    make(scene.CreateObject("c")->AddComponent<LateOnly>(), "c");
    // Enabled, disabled and enabled again before its first frame: it starts once.
    auto* d = scene.CreateObject("d");
    make(d->AddComponent<LateAndUpdate>(), "d");
    d->SetActive(false);
    te->RunFrames(1);
    d->SetActive(true);
    te->RunFrames(1);
    // The first frame gives b:update and the late calls of a, b and c, since d is inactive. In the
    // second d joins, last in both passes as it was created last.
    EXPECT_EQ(Passes(), (std::vector<std::string>{"b:update", "a:late", "b:late", "c:late", "b:update", "d:update",
                                                  "a:late", "b:late", "c:late", "d:late"}));
}

TEST_F(SceneFixture, LifecycleRunsInOrderAndStartComesBeforeTheFirstUpdate) {
    Add(scene.CreateObject("a"), "a");
    EXPECT_EQ(Probe::Journal(), (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    te->RunFrames(1);
    EXPECT_EQ(test::JournalOf({"Start", "Update", "LateUpdate"}),
              (std::vector<std::string>{"a:Start", "a:Update", "a:LateUpdate"}));
}

TEST_F(SceneFixture, ObjectsMadeDuringUpdateStartTheNextFrame) {
    auto* s = scene.CreateObject("s")->AddComponent<Spawner>();
    te->RunFrames(1);
    // The spawner made its probe during this frame's updates, and the probe must not be updated in
    // the same pass.
    EXPECT_TRUE(test::JournalOf({"Update"}).empty());
    te->RunFrames(1);
    ASSERT_NE(s->child, nullptr);
    EXPECT_EQ(test::JournalOf({"Start", "Update"}), (std::vector<std::string>{"spawned:Start", "spawned:Update"}));
}

TEST_F(SceneFixture, AnInactiveParentMakesChildrenInactiveInHierarchy) {
    auto* parent = scene.CreateObject("parent");
    auto* child = scene.CreateObject("child", parent);
    Add(child, "child");
    parent->SetActive(false);
    // ActiveSelf is the object's own flag and stays set; ActiveInHierarchy also takes the parents
    // into account.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    te->RunFrames(1);
    // One OnDisable and no Update, although a frame has run since.
    EXPECT_EQ(test::JournalOf({"OnDisable", "Update"}), std::vector<std::string>{"child:OnDisable"});

    // An object made under an inactive parent does not awake until the parent comes back.
    Probe::Journal().clear();
    Add(scene.CreateObject("late", parent), "late");
    EXPECT_TRUE(Probe::Journal().empty());
    parent->SetActive(true);
    // The first child awoke earlier and is only enabled again, while the late one gets its Awake
    // now, before its OnEnable.
    EXPECT_EQ(Probe::Journal(), (std::vector<std::string>{"child:OnEnable", "late:Awake", "late:OnEnable"}));
}

TEST_F(SceneFixture, DestroyWaitsForTheFrameEndAndDestroyImmediateDoesNot) {
    auto* a = scene.CreateObject("a");
    Add(a, "a");
    Ref<SceneObject> ref(a);
    scene.Destroy(a);
    // The Ref tests true as long as the object exists, so the object is still there between the
    // call and the end of the frame.
    EXPECT_TRUE(ref);
    te->RunFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(test::JournalOf({"OnDisable", "OnDestroy"}), (std::vector<std::string>{"a:OnDisable", "a:OnDestroy"}));

    auto* b = scene.CreateObject("b");
    auto* kid = scene.CreateObject("kid", b);
    Ref<SceneObject> kidRef(kid);
    scene.DestroyImmediate(b);
    // The child goes together with its parent, at once and without a frame being run.
    EXPECT_FALSE(kidRef);
    EXPECT_EQ(scene.Find("b"), nullptr);
}

TEST_F(SceneFixture, DelayedDestroyHappensAfterItsGameTime) {
    auto* a = scene.CreateObject("a");
    Ref<SceneObject> ref(a);
    scene.Destroy(a, 0.5f);
    te->Advance(0.4f);
    EXPECT_TRUE(ref);
    // 0.4 + 0.2 = 0.6 game seconds, past the delay of 0.5.
    te->Advance(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(SceneFixture, FindsByTypeTagAndNameWithInactiveOnlyWhenAsked) {
    auto* root = scene.CreateObject("Root");
    auto* hidden = scene.CreateObject("Hidden", root);
    hidden->SetTag("Enemy");
    Add(hidden, "h");
    hidden->SetActive(false);

    EXPECT_EQ(scene.FindObjectOfType<Probe>(), nullptr);
    EXPECT_NE(scene.FindObjectOfType<Probe>(true), nullptr);
    EXPECT_EQ(scene.FindWithTag("Enemy"), nullptr);
    EXPECT_EQ(scene.FindWithTag("Enemy", true), hidden);
    EXPECT_EQ(scene.Find("Hidden"), nullptr);
    EXPECT_EQ(scene.Find("Root/Hidden", true), hidden);
    // A search that starts from an object finds its inactive child without being asked for
    // inactive ones, unlike the scene's search by the same name above.
    EXPECT_EQ(root->Find("Hidden"), hidden);
}

TEST_F(SceneFixture, ReparentingKeepsOrResetsTheWorldPlacement) {
    auto* parent = scene.CreateObject("parent");
    parent->GetTransform()->SetPosition({10, 0, 0});
    parent->GetTransform()->SetEulerAngles({0, 0, 90});
    parent->GetTransform()->SetLocalScale({2, 2, 2});
    auto* a = scene.CreateObject("a");
    a->GetTransform()->SetPosition({10, 4, 0});

    a->SetParent(parent, true);
    const glm::vec3 world = a->GetTransform()->Position();
    EXPECT_NEAR(world.x, 10, 1e-4);
    EXPECT_NEAR(world.y, 4, 1e-4);
    EXPECT_NEAR(a->GetTransform()->LocalPosition().x, 2, 1e-4);  // 4 up is 2 along the turned, doubled x
    // Keeping the world placement includes the scale: under a parent of scale 2 the object still
    // measures 1 in the world.
    EXPECT_NEAR(a->GetTransform()->LossyScale().x, 1, 1e-4);

    auto* b = scene.CreateObject("b");
    b->GetTransform()->SetPosition({1, 0, 0});
    // Here the local values stay and the world ones change: (1, 0, 0) doubled is (2, 0, 0), turned
    // by 90 degrees (0, 2, 0), and moved by the parent's position (10, 2, 0).
    b->SetParent(parent, false);
    const glm::vec3 bw = b->GetTransform()->Position();
    EXPECT_NEAR(bw.x, 10, 1e-4);
    EXPECT_NEAR(bw.y, 2, 1e-4);
}

TEST_F(SceneFixture, AnObjectCannotBecomeTheChildOfItsDescendant) {
    LogCapture log;
    auto* a = scene.CreateObject("a");
    auto* b = scene.CreateObject("b", a);
    // This would close a ring of a above b above a. The call must leave a without a parent and log
    // one error.
    a->SetParent(b);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(Transform, EulerAnglesRoundTripInZXYOrder) {
    struct Case {
        glm::vec3 in;
    } cases[] = {{{0, 0, 90}}, {{0, 0, 270}}, {{30, 0, 0}}, {{0, 45, 0}}, {{10, 20, 30}}, {{300, 100, 5}}};
    for (const auto& c : cases) {
        const glm::vec3 back = Transform::ToEuler(Transform::FromEuler(c.in));
        const glm::quat q1 = Transform::FromEuler(c.in), q2 = Transform::FromEuler(back);
        // Compares rotations, not angles, as different triples can describe the same turn. A
        // quaternion and its negative are the same rotation too, hence the absolute value of the
        // dot product.
        EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.0f, 1e-4) << c.in.x << "," << c.in.y << "," << c.in.z;
    }
    const glm::vec3 z = Transform::ToEuler(Transform::FromEuler({0, 0, -90}));
    EXPECT_NEAR(z.z, 270, 1e-3);  // angles read back in 0..360
    // A turn about z of 90 degrees points x up.
    const glm::vec3 right = Transform::FromEuler({0, 0, 90}) * glm::vec3(1, 0, 0);
    EXPECT_NEAR(right.y, 1, 1e-5);
}

TEST(Transform, ChildMovesWithItsParentAndReportsAChange) {
    test::TestEngine te{"transform"};
    auto* parent = te->GetScene().CreateObject("p");
    auto* child = te->GetScene().CreateObject("c", parent);
    child->GetTransform()->SetLocalPosition({1, 0, 0});
    // Taken after the child's own change, so a higher number later can only come from the parent's
    // move.
    const auto v = child->GetTransform()->Version();
    parent->GetTransform()->SetPosition({0, 5, 0});
    EXPECT_GT(child->GetTransform()->Version(), v);
    EXPECT_NEAR(child->GetTransform()->Position().y, 5, 1e-5);
    // With the parent at (0, 5, 0) and a local offset of (1, 0, 0), the child stands at (1, 5, 0),
    // which is the origin of its own space.
    EXPECT_NEAR(child->GetTransform()->InverseTransformPoint({1, 5, 0}).x, 0, 1e-5);
}
