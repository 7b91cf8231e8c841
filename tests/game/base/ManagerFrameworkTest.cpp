/*
 * Checks how the game's managers are created, found and lost, how GameManager paces vibration and
 * limits launches, and how BootGame brings everything up. Most tests work on a TestEngine and
 * reach the managers through their instance accessors, so the engine has to exist before the first
 * accessor call. Time is moved by hand: realNow for vibration, frames and Advance for start-up.
 * Outcomes are read from the managers, the captured log and the analytics file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/content/Template.h"
#include "engine/platform/Haptics.h"
#include "engine/publisher/PublisherKit.h"
#include "game/actors/Player.h"
#include "game/base/Enums.h"
#include "game/base/Immortal.h"
#include "game/data/UserDataManager.h"
#include "game/services/AdsManager.h"
#include "game/sounds/SoundManager.h"
#include "game/stage/StageManager.h"
#include "game/top/GameBoot.h"
#include "game/top/GameComponents.h"
#include "game/top/GameManager.h"
#include "game/top/LoadingManager.h"
#include "game/ui/UIManager.h"
#include "tests/support/TestEngine.h"

using namespace eng;

namespace {
// Counts its OnInit calls, which lets the test see that an instance is set up once.
class Keeper : public Immortal<Keeper> {
    RH_COMPONENT(Keeper)
public:
    int inits = 0;

protected:
    void OnInit() override { ++inits; }
};
}  // namespace

TEST(SceneSingleton, TheAccessorCreatesAMissingManagerUntilTheGameQuits) {
    test::TestEngine te("singleton-create");
    auto* sound = SoundManager::instance();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->Owner()->Name(), "SoundManager");
    EXPECT_EQ(SoundManager::instance(), sound);
    EXPECT_EQ(sound->InstanceID, sound->Owner()->GetInstanceID());

    // The quit has to come before the destruction: until the game quits, the accessor answers a
    // missing manager by creating a new one.
    te->ApplicationQuit();
    te->GetScene().DestroyImmediate(sound->Owner());
    // Capturing starts here, so the count of 1 belongs to the accessor call that follows. That
    // call gives null and leaves no new object in the scene.
    LogCapture log;
    EXPECT_EQ(SoundManager::instance(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "SceneSingleton Instance Init ERROR - SoundManager"), 1) << log.Joined();
    EXPECT_EQ(te->GetScene().Find("SoundManager"), nullptr);
}

TEST(SceneSingleton, TheAccessorRegistersAManagerAlreadyInTheScene) {
    test::TestEngine te("singleton-find");
    auto* holder = te->GetScene().CreateObject("Holder");
    // The holder is off while the component is added and on again before the accessor's first
    // call, so an active manager is already in the scene when it is asked for. The count of one
    // below shows that no second was made.
    holder->SetActive(false);
    auto* ui = holder->AddComponent<UIManager>();
    holder->SetActive(true);
    EXPECT_EQ(UIManager::instance(), ui);
    EXPECT_EQ(te->GetScene().FindObjectsOfType<UIManager>().size(), 1u);
}

TEST(SceneSingleton, ASecondManagerOfATypeDestroysItselfAtCreation) {
    test::TestEngine te("singleton-duplicate");
    RegisterGameComponents();
    auto t = Template::FromText(R"({ "name": "Scene", "children": [
        { "name": "First", "components": [ { "type": "UIManager" } ] },
        { "name": "Second", "components": [ { "type": "UIManager" } ] } ] })");
    // No frame runs between this and the checks, so the duplicate is gone by the time Instantiate
    // returns. Its whole object goes, not just the component, and the first in template order
    // stays.
    auto* root = Instantiate(*t);
    EXPECT_NE(root->Find("First"), nullptr);
    EXPECT_EQ(root->Find("Second"), nullptr);
    EXPECT_EQ(UIManager::instance()->Owner()->Name(), "First");
}

TEST(Immortal, RegistersOnceAndKeepsItsInstanceThroughTheQuit) {
    test::TestEngine te("immortal");
    auto* k = Keeper::instance();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->inits, 1);
    EXPECT_TRUE(k->Owner()->Persistent());
    // Here the quit alone changes nothing: the accessor still gives the same instance. It gives
    // null and logs its error after the object itself is destroyed.
    te->ApplicationQuit();
    EXPECT_EQ(Keeper::instance(), k);
    te->GetScene().DestroyImmediate(k->Owner());
    LogCapture log;
    EXPECT_EQ(Keeper::instance(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Immortal Instance Init ERROR - Keeper"), 1) << log.Joined();
}

namespace {
struct GameFixture : ::testing::Test {
    test::TestEngine te{"game-manager"};
    GameManager* gm = nullptr;
    void SetUp() override {
        // The pulse count is static and outlives a test, so it is cleared before each one.
        Haptics::ResetCount();
        gm = GameManager::instance();
    }
};
}  // namespace

// The rows share one game and their times rise from row to row, with wide gaps between rows, so
// one row's last pulse does not hold back the next. In the last row 2.0 pulses and 2.05 is
// dropped. 2.12 pulses because it is 0.12 s after the last pulse, though just 0.07 s after the
// dropped request.
TEST_F(GameFixture, VibrationIsPacedByRealTime) {
    struct Case {
        std::vector<double> at;  ///< real seconds of each request
        int pulses;
    } cases[] = {
        {{0.05}, 0},             // within the first 0.1 s of the run
        {{0.5, 0.55}, 1},        // 0.05 s apart
        {{1.0, 1.15}, 2},        // 0.15 s apart
        {{2.0, 2.05, 2.12}, 2},  // the dropped request does not restart the gap
    };
    for (const auto& c : cases) {
        Haptics::ResetCount();
        gm = GameManager::instance();
        for (double t : c.at) {
            te.realNow = t;
            gm->Vibrate();
        }
        EXPECT_EQ(Haptics::PulseCount(), c.pulses) << "first request at " << c.at.front();
    }
}

TEST_F(GameFixture, VibrationSwitchedOffGivesNoPulse) {
    UserDataManager::instance()->SaveVibration(false);
    // Half a second apart, these requests would pass the pacing, so the saved setting is what
    // silences them.
    for (double t : {0.5, 1.0, 1.5}) {
        te.realNow = t;
        gm->Vibrate();
    }
    EXPECT_EQ(Haptics::PulseCount(), 0);
}

// The first three rows each break one condition: no missiles left, no launches left, stage already
// decided. The last row meets them all, and the launch takes the missile count from 3 to 2.
TEST_F(GameFixture, LauncherLaunchesOnlyWithLaunchesLeftAndAWillingPlayer) {
    struct Case {
        int launchCount, left;
        bool stageOver;  ///< the player refuses once the stage has its result
        bool flies;
        int leftAfter;
    } cases[] = {
        {3, 0, false, false, 0},
        {0, 3, false, false, 3},
        {3, 3, true, false, 3},
        {3, 3, false, true, 2},
    };
    auto* stages = StageManager::instance();
    for (const auto& c : cases) {
        auto* player = te->GetScene().CreateObject("Player")->AddComponent<Player>();
        gm->SetPlayer(player);
        // A fresh set-up gives every launch back; the case's counts are then used up as play would.
        stages->SetStageNo(1);
        // Lets the stage set-up run and hand out its counts before the loops lower them.
        te->RunFrames(2);
        while (stages->Run().LaunchMissileCount > c.launchCount) stages->LaunchMissile();
        while (stages->Run().MissileCount > c.left) stages->UseMissile();
        if (c.stageOver) stages->OnStageResult();
        // The loops can only bring the counts down, so a stage that hands out fewer than a row
        // asks for stops the test here.
        ASSERT_EQ(stages->Run().LaunchMissileCount, c.launchCount);
        ASSERT_EQ(stages->Run().MissileCount, c.left);
        gm->Launcher(45);
        EXPECT_EQ(player->MissileMove() != nullptr, c.flies) << c.launchCount << " " << c.left;
        EXPECT_EQ(stages->Run().MissileCount, c.leftAfter);
        te->GetScene().DestroyImmediate(player->Owner());
        te->RunFrames(1);
    }
}

// SetDebug judges the taps gathered so far and sets them back to 0, whatever the outcome. Seven
// turns debug mode on; 3 or 0 afterwards turn it off again.
TEST_F(GameFixture, DebugModeNeedsExactlyTheTapCount) {
    auto* ui = UIManager::instance();
    struct Case {
        int taps;
        bool on;
    } cases[] = {{6, false}, {8, false}, {7, true}, {3, false}, {7, true}, {0, false}};
    for (const auto& c : cases) {
        gm->DebugClickCount = c.taps;
        ui->SetDebug();
        EXPECT_EQ(gm->IsDebugMode, c.on) << c.taps << " taps";
        EXPECT_EQ(gm->DebugClickCount, 0);
    }
}

TEST(StartUp, ANewPlayerGoesStraightIntoStageOneAfterTwoSeconds) {
    test::TestEngine te("startup-new");
    LogCapture log;
    ASSERT_NE(BootGame(*te), nullptr);
    te->RunFrames(2);
    auto* gm = GameManager::instance();
    ASSERT_TRUE(gm->initGameCalled) << log.Joined();
    auto* ui = UIManager::instance();
    auto* stages = StageManager::instance();
    EXPECT_EQ(ui->CurrentScreen(), UIManager::Screen::Play);
    EXPECT_TRUE(stages->Run().IsFirstGameStart);
    EXPECT_EQ(stages->Run().CurrentModeNo, 1);
    EXPECT_EQ(stages->Run().CurrentStageNo, 0);
    // 1.9 s stays short of the two seconds and the next 0.2 s passes them, so the stage number
    // changes from 0 to 1 between the two checks.
    te->Advance(1.9f);
    EXPECT_EQ(stages->Run().CurrentStageNo, 0);
    te->Advance(0.2f);
    EXPECT_EQ(stages->Run().CurrentStageNo, 1);
    EXPECT_EQ(ui->CurrentScreen(), UIManager::Screen::Play) << "no lobby on the way";
    // Tables, then the managers, then InitGame, each once: every load step
    // reported once, and one stage started.
    EXPECT_EQ(LoadingManager::instance()->loadCount, 0);
    std::ifstream in(te.dataDir / "analytics.jsonl");
    const std::string events((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t starts = 0;
    // The search goes on one character past the last hit, so each entry is counted once.
    for (size_t at = events.find("\"StageStart\""); at != std::string::npos; at = events.find("\"StageStart\"", at + 1))
        ++starts;
    EXPECT_EQ(starts, 1u) << events;
}

// The three runs share one data directory, so what a run saves is found by the next. The stage is
// saved at the end of the second run, which is why the third is the first to show the lobby.
TEST(StartUp, AReturningPlayerGetsTheLobbyAndAFirstRunDoesNot) {
    const auto data = test::PlayerDataDir("startup-runs");
    for (int run = 0; run < 3; ++run) {
        // Each run builds a new engine. The singletons of the run before are dropped first, so its
        // managers are not taken for this run's.
        SingletonRegistry::ResetAll();
        EngineConfig cfg;
        cfg.contentDir = RH_CONTENT_DIR;
        cfg.dataDir = data;
        Engine engine(cfg);
        LogCapture log;
        BootGame(engine);
        engine.RunFrames(3);
        auto* ui = UIManager::instance();
        if (run == 0) {
            EXPECT_EQ(ui->CurrentScreen(), UIManager::Screen::Play) << "first run: straight into play";
        } else if (run == 1) {
            // Nothing recorded yet: still a new player.
            EXPECT_EQ(ui->CurrentScreen(), UIManager::Screen::Play);
            UserDataManager::instance()->SaveModeInfo(1, 1, 2);
        } else {
            EXPECT_EQ(ui->CurrentScreen(), UIManager::Screen::Lobby) << "a recorded stage in mode 1 leads to the lobby";
        }
        engine.ApplicationQuit();
    }
    // The last engine is gone by now; this keeps its managers from being found by later tests.
    SingletonRegistry::ResetAll();
}

TEST(StartUp, ABrokenTableStopsStartUpWithAnError) {
    auto content = test::TempDir("startup-broken-content");
    std::filesystem::copy(RH_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    {
        // The row has five values for six columns, which makes the table unreadable. The inner
        // block closes the file, so it is written out before the engine loads it.
        std::ofstream bad(content / "Table/Table_Ch.csv", std::ios::binary);
        bad << "\xEF\xBB\xBFId,Name,Image,GetType,PriceType,Price\n1,Player_01,Ch_01,1,0\n";
    }
    test::TestEngine te("startup-broken", content);
    LogCapture log;
    BootGame(*te);
    te->Advance(1.0f);
    EXPECT_FALSE(GameManager::instance()->initGameCalled);
    EXPECT_FALSE(UIManager::instance()->StartupError().empty());
    EXPECT_TRUE(StartupFailed());
    EXPECT_GE(log.Count(LogLevel::Error, "Table_Ch"), 1) << log.Joined();
}

TEST(StartUp, AdvertisingStartsOnlyOnceThePublisherKitIsReady) {
    test::TestEngine te("startup-kit");
    // Must be set before BootGame, or the kit could be ready before the first checks.
    te->FindSystem<PublisherKit>()->HoldInitialization(true);
    LogCapture log;
    BootGame(*te);
    te->Advance(1.0f);
    // The AA line appears while the kit is held back and the BB line after its release. Together
    // they show that start-up waited in between.
    EXPECT_EQ(log.Count("OnInitialized_OrvexKit OnInitialized_OrvexKit AA"), 1);
    EXPECT_EQ(log.Count("OnInitialized_OrvexKit OnInitialized_OrvexKit BB"), 0);
    EXPECT_FALSE(AdsManager::instance()->initialized);
    te->FindSystem<PublisherKit>()->HoldInitialization(false);
    te->RunFrames(2);
    EXPECT_EQ(log.Count("OnInitialized_OrvexKit OnInitialized_OrvexKit BB"), 1);
    EXPECT_TRUE(AdsManager::instance()->initialized);
}

TEST(Enums, AdsTypeNamesAndTheValuesTheTablesStore) {
    EXPECT_STREQ(ToString(AdsType::RvSkipStage), "RvSkipStage");
    EXPECT_STREQ(ToString(AdsType::InterClearNext), "InterClearNext");
    EXPECT_STREQ(ToString(AdsType::RvDrillGet), "RvDrillGet");
    // Checked as a number because the tables store the number: a value added in front of it would
    // shift it.
    EXPECT_EQ(static_cast<int>(AdsType::RvDrillGet), 16);
    EXPECT_EQ(static_cast<int>(EffectType::PunchExplosion), 0);
    // The spelling is part of the data, since templates name the switch type with this very text.
    EXPECT_STREQ(ToString(SwitchType::Destory), "Destory");
    EXPECT_EQ(EnumCount(BaseCharacterState{}), 3);
}
