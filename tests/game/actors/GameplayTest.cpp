/*
 * Plays scripted launches on shipped stages and checks the summary that comes back. The tests get
 * a sandbox over the content directory and a scratch folder, then hand Play a mode, a stage number
 * and a list of launch plans. The result carries launches, kills, rating and a physics hash.
 */
#include <gtest/gtest.h>

#include "tests/support/TestEngine.h"
#include "tools/StageCheck.h"

namespace {
StageSandbox Sandbox() {
    return StageSandbox(RH_CONTENT_DIR, test::TempDir("sandbox"));
}
}  // namespace

TEST(Gameplay, AStraightPunchClearsStageOneWithEveryLaunchButOneLeft) {
    const StageRun r = Sandbox().Play(1, 1, {{270}});
    ASSERT_TRUE(r.placed) << r.problem;
    EXPECT_TRUE(r.cleared);
    EXPECT_EQ(r.rating, 2);
    EXPECT_EQ(r.enemiesDead, 1);
}

TEST(Gameplay, AShieldSendsTheFistBackAndTheEnemyLives) {
    const StageRun r = Sandbox().Play(1, 6, {{270}});
    ASSERT_TRUE(r.placed) << r.problem;
    EXPECT_EQ(r.launches, 1);
    EXPECT_EQ(r.enemiesDead, 0);
    EXPECT_FALSE(r.cleared);
}

TEST(Gameplay, AnEnemyWithHitPointsTakesABlowPerPoint) {
    const auto sandbox = Sandbox();
    const StageRun once = sandbox.Play(1, 10, {{309.5f}});
    EXPECT_EQ(once.enemiesDead, 0);
    const StageRun twice = sandbox.Play(1, 10, {{309.5f}, {309.5f}});
    EXPECT_TRUE(twice.cleared);
    EXPECT_EQ(twice.rating, 1);
}

TEST(Gameplay, MissingEveryEnemyFailsTheStage) {
    const StageRun r = Sandbox().Play(1, 1, {{90}, {90}, {90}});
    EXPECT_EQ(r.launches, 3);
    EXPECT_TRUE(r.failed);
    EXPECT_FALSE(r.cleared);
}

TEST(Gameplay, TheSameScriptedRunEndsInTheSamePhysicsState) {
    const auto sandbox = Sandbox();
    // The first plan launches at 300 and steers to 250 after 0.3 s; the second flies unsteered.
    const std::vector<LaunchPlan> plan = {{300, 0.3f, 250}, {270}};
    const StageRun a = sandbox.Play(1, 7, plan);
    const StageRun b = sandbox.Play(1, 7, plan);
    ASSERT_TRUE(a.placed) << a.problem;
    // Without this check, two runs that both left the hash at zero would pass as equal.
    EXPECT_NE(a.stateHash, 0u);
    EXPECT_EQ(a.stateHash, b.stateHash);
}
