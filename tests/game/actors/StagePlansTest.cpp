#include <gtest/gtest.h>

#include "engine/content/Template.h"
#include "engine/runtime/Engine.h"
#include "game/base/SingletonRegistry.h"
#include "game/data/TableManager.h"
#include "game/top/GameComponents.h"
#include "tests/support/TestEngine.h"
#include "tools/StageCheck.h"
#include "tools/StagePlans.h"

namespace {
std::vector<std::pair<int, int>> TableStages() {
    std::vector<std::pair<int, int>> out;
    test::TestEngine te("plans-table");
    RegisterGameComponents();
    bool loaded = false;
    TableManager::instance()->LoadGameTable([&] { loaded = true; });
    EXPECT_TRUE(loaded);
    for (const auto& [mode, rows] : TableManager::instance()->ModeInfos())
        for (size_t i = 0; i < rows.size(); ++i) out.emplace_back(mode, static_cast<int>(i) + 1);
    return out;
}
}  // namespace

// Every stage of the table clears with its stored plan (the checker's quick path),
// whatever the roll of the dice.
TEST(StagePlans, EveryStageOfTheTableClearsWithItsStoredPlanUnderEverySeed) {
    const auto stages = TableStages();
    ASSERT_FALSE(stages.empty());
    StageSandbox sandbox(RH_CONTENT_DIR, test::TempDir("plans"));
    for (auto [mode, stage] : stages) {
        const char* stored = StoredPlanOf(mode, stage);
        if (!stored) {
            ADD_FAILURE() << "stage " << mode << "_" << stage << " has no stored plan";
            continue;
        }
        for (auto seed : kPlanSeeds) {
            sandbox.seed = seed;
            const StageRun r = sandbox.Play(mode, stage, ParsePlan(stored));
            EXPECT_TRUE(r.placed) << mode << "_" << stage << ": " << r.problem;
            EXPECT_TRUE(r.cleared) << mode << "_" << stage << " with " << stored << " under seed " << seed;
            EXPECT_EQ(r.enemiesDead, r.enemies) << mode << "_" << stage << " under seed " << seed;
            if (!r.placed) break;
        }
    }
}

TEST(StagePlans, PlansReadBackAsTheyAreWritten) {
    for (const char* text : {"270", "330~190@45 318 318", "180~300@25"}) EXPECT_EQ(FormatPlan(ParsePlan(text)), text);
    EXPECT_TRUE(ParsePlan("left").empty());
}
