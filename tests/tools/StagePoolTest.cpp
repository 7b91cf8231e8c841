#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TestEngine.h"
#include "tools/StageCheck.h"

namespace {
void ExpectSameRun(const StageRun& a, const StageRun& b, const std::string& what) {
    EXPECT_EQ(a.placed, b.placed) << what;
    EXPECT_EQ(a.cleared, b.cleared) << what;
    EXPECT_EQ(a.failed, b.failed) << what;
    EXPECT_EQ(a.rating, b.rating) << what;
    EXPECT_EQ(a.enemies, b.enemies) << what;
    EXPECT_EQ(a.enemiesDead, b.enemiesDead) << what;
    EXPECT_EQ(a.launches, b.launches) << what;
    EXPECT_FLOAT_EQ(a.damage, b.damage) << what;
    EXPECT_FLOAT_EQ(a.seconds, b.seconds) << what;
    EXPECT_EQ(a.stateHash, b.stateHash) << what;
    EXPECT_EQ(a.problem, b.problem) << what;
}
}  // namespace

// Plays forked from one boot per seed must end exactly as plays that each boot afresh,
// whatever ran before them on the same booted game and in whatever order they finish.
TEST(StagePool, PlaysForkedFromOneBootEndAsFreshBootsDo) {
    const std::vector<PlayJob> jobs = {
        {1, 7, {{300, 0.3f, 250}, {270}}, 12345},
        {1, 1, {{270}}, 12345},
        {1, 1, {{90}, {90}, {90}}, 2},
        {1, 7, {{300, 0.3f, 250}, {270}}, 2},
        {1, 5, {{270}, {270}}, 12345},
        {9, 1, {{270}}, 12345},  // no such stage: the problem comes back as a fresh boot gives it
    };
    const auto dir = test::TempDir("stage-pool");
    StageSandbox fresh(RH_CONTENT_DIR, dir / "fresh");
    StageSandbox pooled(RH_CONTENT_DIR, dir / "pooled");
    pooled.workers = 3;
    const std::vector<StageRun> a = fresh.PlayMany(jobs);
    const std::vector<StageRun> b = pooled.PlayMany(jobs);
    ASSERT_EQ(b.size(), jobs.size());
    for (size_t i = 0; i < jobs.size(); ++i) ExpectSameRun(a[i], b[i], "job " + std::to_string(i));
    EXPECT_TRUE(b[1].cleared);
    EXPECT_FALSE(b[5].problem.empty());
    // The same booted games serve a second batch.
    ExpectSameRun(pooled.Play(1, 1, {{270}}), a[1], "a later single play");
    // The plays share one data folder per seed; their store must not be a file there.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir / "pooled"))
        EXPECT_NE(entry.path().filename(), "settings.db") << entry.path();
}
