/*
 * Runs the booted game in process with a script of timed input and checks what it leaves behind.
 * Each play test prepares a player folder, runs the engine inside a block, reads the saved stars
 * or unlocks while the managers are alive, and then searches the analytics file for the start and
 * clear events. Singletons are reset between engines, so what a later engine knows has to come
 * from the folder. The last test checks command-line values alone, with no engine.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Window.h"
#include "engine/scene/Scene.h"
#include "game/base/SingletonRegistry.h"
#include "game/data/TableManager.h"
#include "game/data/UserDataManager.h"
#include "game/stage/StageManager.h"
#include "game/top/GameBoot.h"
#include "game/ui/StartScreens.h"
#include "tests/support/FrameWatch.h"
#include "tests/support/TestEngine.h"

namespace {
// Returns an empty string when the file cannot be opened, so a search for an expected event then
// fails and the test reports it.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

// What `rubberhook --headless --data-dir D --script S` does, in process.
TEST(ScriptedRun, ADragTowardTheEnemyClearsStageOneAndIsRemembered) {
    const auto data = test::PlayerDataDir("scripted");
    const auto script = data / "clear.script";
    std::ofstream(script) << "# once play has opened, drag from the stick toward the enemy\n"
                             "5.5 drag 0.5 0.75 0.85 0.76 0.4\n"
                             "11 quit\n";
    eng::WindowOptions options;
    options.script = script;
    SingletonRegistry::ResetAll();
    {
        eng::EngineConfig cfg;
        cfg.contentDir = RH_CONTENT_DIR;
        cfg.dataDir = data;
        eng::Engine engine(cfg);
        BootGame(engine);
        // The script's own quit line at 11 seconds ends this run, with 0 as the result of a normal
        // finish.
        EXPECT_EQ(eng::RunOffscreen(engine, options), 0);
        EXPECT_EQ(UserDataManager::instance()->GetStageRate(1, 1), 3) << "three stars: two launches left";
    }
    SingletonRegistry::ResetAll();
    // Read only after the engine's block has closed, so anything written while it shuts down is in
    // the file too.
    const std::string events = ReadAll(data / "analytics.jsonl");
    EXPECT_NE(events.find(R"("event":"StageStart","params":{"StageNo":"1_1"})"), std::string::npos) << events;
    EXPECT_NE(events.find(R"("event":"StageClear","params":{"StageNo":"1_1"})"), std::string::npos) << events;

    // The next run reads the stars back from the settings store.
    {
        eng::EngineConfig cfg;
        cfg.contentDir = RH_CONTENT_DIR;
        cfg.dataDir = data;
        eng::Engine engine(cfg);
        // The game is not booted here: the tables and then the user data are loaded by hand. The
        // callbacks are empty and the stars are read straight afterwards, so both loads have to be
        // finished when they return.
        TableManager::instance()->LoadGameTable([] {});
        auto* user = UserDataManager::instance();
        user->Load([] {});
        EXPECT_EQ(user->GetStageRate(1, 1), 3);
    }
    SingletonRegistry::ResetAll();
}

// The kept fixture: lobby, mode 2's stage list, stage 1 chosen there, cleared.
TEST(ScriptedRun, FromTheLobbyThroughModeTwosStageListToAClearOfItsFirstStage) {
    const auto data = test::PlayerDataDir("scripted_mode2");
    SingletonRegistry::ResetAll();
    {
        // A returning player who has unlocked mode 2.
        eng::EngineConfig cfg;
        cfg.contentDir = RH_CONTENT_DIR;
        cfg.dataDir = data;
        eng::Engine engine(cfg);
        TableManager::instance()->LoadGameTable([] {});
        auto* user = UserDataManager::instance();
        user->Load([] {});
        user->SaveModeInfo(1, 1, 2);
        user->SaveUnLockMode(2);
    }
    SingletonRegistry::ResetAll();
    eng::WindowOptions options;
    options.script = std::filesystem::path(RH_TEST_FIXTURES) / "lobby_to_mode2_stage1.script";
    {
        eng::EngineConfig cfg;
        cfg.contentDir = RH_CONTENT_DIR;
        cfg.dataDir = data;
        eng::Engine engine(cfg);
        eng::LogCapture log;
        BootGame(engine);
        // The stage list opens once, on mode 2.
        test::Turns modeTwoList([] {
            auto* list = eng::Scene::Current()->Find("Game/UI/Canvas/Safe/Lobby/StageList");
            return list && StageManager::instance()->Run().CurrentModeNo == 2;
        });
        // Declared after the engine and the counter that it uses, so it goes away before either of
        // them.
        test::FrameWatch watch(engine, [&] { modeTwoList.Look(); });
        EXPECT_EQ(eng::RunOffscreen(engine, options), 0);
        EXPECT_EQ(modeTwoList.Count(), 1) << log.Joined();
        EXPECT_EQ(UserDataManager::instance()->GetStageRate(2, 1), 3);
    }
    SingletonRegistry::ResetAll();
    const std::string events = ReadAll(data / "analytics.jsonl");
    EXPECT_NE(events.find(R"("event":"StageStart","params":{"StageNo":"2_1"})"), std::string::npos) << events;
    EXPECT_NE(events.find(R"("event":"StageClear","params":{"StageNo":"2_1"})"), std::string::npos) << events;
}

// What `rubberhook --headless --stage 2-1 --script S` does on a new save: the
// stage starts straight away, locked mode or not, and is reported like a play.
TEST(ScriptedRun, AStageAskedForOnTheCommandLineStartsAtOnceAndIsReported) {
    const auto data = test::PlayerDataDir("scripted_stage");
    const auto script = data / "stage.script";
    // The drag comes at 4 seconds, sooner than the 5.5 used when a new player's first stage opens
    // by itself.
    std::ofstream(script) << "4 drag 0.5 0.75 0.653 0.787 0.4\n12 quit\n";
    eng::WindowOptions options;
    options.script = script;
    SingletonRegistry::ResetAll();
    {
        eng::EngineConfig cfg;
        cfg.contentDir = RH_CONTENT_DIR;
        cfg.dataDir = data;
        eng::Engine engine(cfg);
        BootGame(engine);
        // Asked for after the boot but before the first frame of the run, so the request is
        // already waiting when the game starts to play.
        StartScreens::RequestStage(2, 1);
        EXPECT_EQ(eng::RunOffscreen(engine, options), 0);
        // The locked mode is played without being unlocked: the save must still say 0 afterwards.
        EXPECT_EQ(UserDataManager::instance()->GetUnLockMode(2), 0) << "nothing is unlocked for it";
    }
    SingletonRegistry::ResetAll();
    const std::string events = ReadAll(data / "analytics.jsonl");
    EXPECT_NE(events.find(R"("event":"StageStart","params":{"StageNo":"2_1"})"), std::string::npos) << events;
    EXPECT_NE(events.find(R"("event":"StageClear","params":{"StageNo":"2_1"})"), std::string::npos) << events;
    // This search would also succeed on an empty file; the two above it have already shown that
    // events were written.
    EXPECT_EQ(events.find(R"("StageNo":"1_1")"), std::string::npos) << "no first stage of a new player";
}

// The rows cover screens with and without an argument. A screen that needs an argument must have
// one, a screen that takes none must refuse it, and an unknown name must be answered with the
// known ones. For the refused rows the message itself is checked, since that is what the user gets
// to read.
TEST(StartScreens, CommandLineValuesAreCheckedBeforeStartUp) {
    struct Case {
        const char* value;
        bool ok;
        const char* errorHas;
    } cases[] = {{"lobby", true, ""},
                 {"stages:2", true, ""},
                 {"settings", true, ""},
                 {"stages", false, "stages:M"},
                 {"lobby:1", false, "no argument"},
                 {"shop", false, "known: lobby"}};
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(StartScreens::Check(c.value, &error), c.ok) << c.value;
        EXPECT_NE(error.find(c.errorHas), std::string::npos) << c.value << ": " << error;
    }
    int mode = 0, stage = 0;
    // Passes no error string, so the parser has to work without one.
    EXPECT_TRUE(StartScreens::ParseStage("2-10", mode, stage, nullptr));
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(stage, 10);
    // In turn: no dash, no stage, no mode, mode zero, letters for numbers, and text left over
    // after a valid stage.
    for (const char* bad : {"2", "2-", "-1", "0-1", "a-b", "2-1x"})
        EXPECT_FALSE(StartScreens::ParseStage(bad, mode, stage, nullptr)) << bad;
}
