#include <gtest/gtest.h>

#include "engine/content/Template.h"
#include "engine/runtime/Engine.h"
#include "game/base/SingletonRegistry.h"
#include "game/data/TableManager.h"
#include "game/top/GameComponents.h"
#include "tests/support/TestEngine.h"
#include "tools/StageCheck.h"
#include "tools/StagePlans.h"

// A plan prints as its stage, so a test's listed name holds no pointer that changes between runs.
void PrintTo(const StoredPlan& p, std::ostream* os) {
    *os << "Mode" << p.mode << "Stage" << p.stage;
}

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

TEST(StagePlans, EveryStageOfTheTableHasAStoredPlan) {
    const auto stages = TableStages();
    ASSERT_FALSE(stages.empty());
    for (auto [mode, stage] : stages) EXPECT_NE(StoredPlanOf(mode, stage), nullptr) << mode << "_" << stage;
}

// Each stored plan clears its stage whatever the roll of the dice; one test a stage, so they
// run side by side. The sanitizer build rolls only the first two seeds: there the run is
// about memory, and the whole table under every seed would take longer than CI allows.
class StoredPlanClears : public ::testing::TestWithParam<StoredPlan> {};

TEST_P(StoredPlanClears, UnderEverySeed) {
    const StoredPlan& p = GetParam();
    StageSandbox sandbox(RH_CONTENT_DIR,
                         test::TempDir("plans-" + std::to_string(p.mode) + "-" + std::to_string(p.stage)));
#ifdef RH_SANITIZED
    const size_t seeds = 2;
#else
    const size_t seeds = std::size(kPlanSeeds);
#endif
    for (size_t i = 0; i < seeds; ++i) {
        sandbox.seed = kPlanSeeds[i];
        const StageRun r = sandbox.Play(p.mode, p.stage, ParsePlan(p.plan));
        ASSERT_TRUE(r.placed) << r.problem;
        EXPECT_TRUE(r.cleared) << p.plan << " under seed " << kPlanSeeds[i];
        EXPECT_EQ(r.enemiesDead, r.enemies) << "under seed " << kPlanSeeds[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, StoredPlanClears, ::testing::ValuesIn(kStagePlans),
                         [](const ::testing::TestParamInfo<StoredPlan>& info) {
                             return ::testing::PrintToString(info.param);
                         });

TEST(StagePlans, PlansReadBackAsTheyAreWritten) {
    for (const char* text : {"270", "330~190@45 318 318", "180~300@25"}) EXPECT_EQ(FormatPlan(ParsePlan(text)), text);
    EXPECT_TRUE(ParsePlan("left").empty());
}
