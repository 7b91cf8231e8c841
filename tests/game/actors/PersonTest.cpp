#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Scene.h"
#include "game/actors/Enemy.h"
#include "game/actors/Person.h"
#include "game/stage/Stage.h"
#include "tests/support/TestEngine.h"
#include "tools/StageCheck.h"

namespace {

// The bystander stage: the player on the right, a person on the ground in the straight line, the enemy up on a ledge.
constexpr int kMode = 1, kPersonStage = 5;

struct PersonStage : ::testing::Test {
    eng::LogCapture log;
    std::unique_ptr<StageSession> session;
    Stage* stage = nullptr;
    Person* person = nullptr;

    void SetUp() override {
        session = std::make_unique<StageSession>(RH_CONTENT_DIR, test::TempDir("person"));
        ASSERT_TRUE(session->Open(kMode, kPersonStage)) << session->problem;
        stage = session->GetStage();
        person = session->GetEngine().GetScene().FindObjectOfType<Person>();
        ASSERT_NE(person, nullptr);
        session->Wait(1.0f);
    }
    eng::SceneObject* Sign() { return person->Owner()->Find("HelpSign"); }
};

}  // namespace

TEST_F(PersonStage, WaitsWithItsSignAndTheHelpClip) {
    ASSERT_NE(Sign(), nullptr);
    EXPECT_TRUE(Sign()->ActiveSelf());
    auto* anim = person->Owner()->GetComponentInChildren<eng::Animation>(true);
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->IsPlaying("Help"));
    EXPECT_TRUE(person->Init());
}

TEST_F(PersonStage, AFistDrivenIntoThePersonKillsItAndFailsTheStage) {
    ASSERT_TRUE(session->Launch(90));  // straight at the bystander, who stands between the player and the enemy
    session->Fly({90});
    session->Until([&] { return stage->IsResult(); }, 6);
    EXPECT_TRUE(person->IsDie());
    EXPECT_TRUE(stage->IsResult());
    EXPECT_EQ(stage->ClearRating(), -1);
    EXPECT_FALSE(Sign()->ActiveSelf());
    EXPECT_TRUE(log.Contains("Person Die : "));
    // The ragdoll is loose.
    bool loose = false;
    for (auto* r : person->Owner()->Find("Model")->GetComponentsInChildren<eng::Rigidbody2D>(true))
        loose = loose || (r->Simulated() && !r->IsKinematic());
    EXPECT_TRUE(loose);
}

TEST_F(PersonStage, OnAClearThePersonHidesItsSignAndCheers) {
    ASSERT_TRUE(session->Launch(67.5f));  // over the bystander
    session->Fly({67.5f});
    ASSERT_TRUE(session->Until([&] { return stage->IsResult(); }, 8));
    ASSERT_TRUE(stage->IsClear());
    EXPECT_FALSE(person->IsDie());
    EXPECT_TRUE(person->clearPlayed);
    EXPECT_FALSE(Sign()->ActiveSelf());
    EXPECT_TRUE(person->Owner()->GetComponentInChildren<eng::Animation>(true)->IsPlaying("Clear"));
}

TEST_F(PersonStage, APersonKilledDuringTheClearWaitFailsTheStage) {
    auto* enemy = stage->Enemies().front().get();
    ASSERT_NE(enemy, nullptr);
    enemy->Die({0, 0, 0});
    session->Wait(0.2f);
    ASSERT_FALSE(stage->IsResult());  // still waiting to show the clear
    person->Die({0, 0, 0});
    person->Die({0, 0, 0});  // a second drowning changes nothing
    session->Until([&] { return stage->IsResult(); }, 5);
    session->Wait(3);
    EXPECT_TRUE(stage->IsResult());
    EXPECT_EQ(stage->ClearRating(), -1);  // no clear recorded
}
