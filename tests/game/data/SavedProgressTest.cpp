/*
 * Runs the game twice on one data folder and checks that the second run finds what the first saved
 * and opens the matching screen. RunGame boots a complete engine, waits for start-up, hands the
 * user data to the body and quits. Singletons are reset around each run, so the folder is what
 * carries progress from one to the other.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "game/base/SingletonRegistry.h"
#include "game/data/TableManager.h"
#include "game/data/UserDataManager.h"
#include "game/stage/StageManager.h"
#include "game/top/GameBoot.h"
#include "game/top/GameManager.h"
#include "tests/support/TestEngine.h"

namespace {

/// One run of the game as the headless binary makes it: boot the game scene,
/// run until start-up is done, do something, quit.
template <class Body>
void RunGame(const std::filesystem::path& dataDir, eng::LogCapture& log, Body body) {
    // Managers left by an earlier test would otherwise bring their state into this run.
    SingletonRegistry::ResetAll();
    eng::EngineConfig config;
    config.contentDir = RH_CONTENT_DIR;
    config.dataDir = dataDir;
    config.headless = true;
    // A fixed clock keeps real time from playing a part in either run.
    config.realClock = [] { return 0.0; };
    {
        // The inner block destroys the engine before the singletons are reset for the second time.
        eng::Engine engine(config);
        ASSERT_NE(BootGame(engine), nullptr);
        // A failed ASSERT returns from RunGame alone, so the body is skipped and the test itself
        // continues.
        ASSERT_TRUE(engine.RunUntil([] { return GameManager::instance()->initGameCalled; }, 2.0f)) << log.Joined();
        ASSERT_TRUE(TableManager::instance()->Loaded());
        body(*UserDataManager::instance());
        engine.ApplicationQuit();
    }
    SingletonRegistry::ResetAll();
}

/// The screen start-up opened: "Play" (the first launch's stage) or "Lobby".
bool Opened(const char* screen) {
    // A screen that is missing, or hidden through one of its parents, counts as not opened.
    auto* o = eng::Scene::Current()->Find(std::string("Game/UI/Canvas/Safe/") + screen);
    return o && o->ActiveInHierarchy();
}

}  // namespace

TEST(SavedProgress, TheNextRunReadsWhatThisRunSaved) {
    const auto dataDir = test::TempDir("SavedProgress");
    eng::LogCapture log;
    RunGame(dataDir, log, [](UserDataManager& user) {
        EXPECT_TRUE(Opened("Play") && !Opened("Lobby")) << "a first launch plays stage 1";
        EXPECT_TRUE(StageManager::instance()->Run().IsFirstGameStart);
        EXPECT_EQ(user.PlayStage(), 0);
        // Ratings 2 and 0 come back in the second run as three stars and one star.
        user.SaveModeInfo(1, 1, 2);
        user.SaveModeInfo(1, 2, 0);
        user.AddGoldDrop(120);
        user.AddCharacter(2);
        user.EquipItem(ItemType::Ch, 2);
        user.AddMaxStep(ItemType::Punch, 3);
        user.AddVisitor(4);
        user.SaveSound(false);
        user.SaveUnLockMode(2);
    });

    // Drops the first run's lines, so the error count at the end covers the second run alone.
    log.Clear();
    RunGame(dataDir, log, [](UserDataManager& user) {
        EXPECT_TRUE(Opened("Lobby")) << "a player with progress starts in the lobby";
        EXPECT_FALSE(StageManager::instance()->Run().IsFirstGameStart);
        EXPECT_EQ(user.GetStageRate(1, 1), 3);
        EXPECT_EQ(user.GetStageRate(1, 2), 1);
        EXPECT_EQ(user.GetModeLastClearStageNo(1), 2);
        EXPECT_EQ(user.Gold(), 120);
        EXPECT_TRUE(user.IsHaveCh(2));
        EXPECT_EQ(user.EquipChId(), 2);
        EXPECT_TRUE(user.IsMaxStepPunch(3));
        EXPECT_EQ(user.VisitorList(), std::vector<int>{4});
        EXPECT_EQ(user.Sound(), 0);
        EXPECT_EQ(user.GetUnLockMode(2), 1);
    });
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0) << log.Joined();
}
