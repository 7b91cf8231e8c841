/*
 * Plays the game headless from small text scripts of timed keys, drags and taps, then checks saved
 * stars, pause state, focus or the final picture. The keyboard tests share a runner that writes
 * the script into a player folder, boots the game and can watch it after each frame. The recording
 * tests save a play as a new script, run that on fresh data with the recorded seed and compare
 * screenshots. Two tests need no game: one parses key lines, the other chooses a window's place
 * and size.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>

#include "engine/input/InputScript.h"
#include "engine/log/Log.h"
#include "engine/render/Bitmap.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Window.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/base/GameRandom.h"
#include "game/base/SingletonRegistry.h"
#include "game/data/UserDataManager.h"
#include "game/stage/Stage.h"
#include "game/stage/StageManager.h"
#include "game/top/GameBoot.h"
#include "game/ui/DesktopControls.h"
#include "tests/support/FrameWatch.h"
#include "tests/support/TestEngine.h"

namespace {
// Runs the game headless over a new save with this script; the log is kept,
// and `look` (when set) sees the game after every frame.
struct KeyRun {
    explicit KeyRun(const std::string& name, const std::string& script) : data(test::PlayerDataDir(name)) {
        std::ofstream(data / "keys.script") << script;
        options.script = data / "keys.script";
    }
    // Boots the game over the data folder, plays the script to its end, then calls the check while
    // the engine is still alive, so it can read managers and the scene. The folder is not emptied
    // here, so a second Run on the same object starts from what the first one saved. Singletons
    // are reset on both sides, which keeps state from leaking between runs in one process.
    template <class Check>
    void Run(Check check) {
        SingletonRegistry::ResetAll();
        {
            eng::EngineConfig cfg;
            cfg.contentDir = RH_CONTENT_DIR;
            cfg.dataDir = data;
            eng::Engine engine(cfg);
            eng::LogCapture log;
            BootGame(engine);
            // Declared after the engine, so it is destroyed before the engine it watches.
            std::optional<test::FrameWatch> watch;
            if (look) watch.emplace(engine, look);
            EXPECT_EQ(eng::RunOffscreen(engine, options), 0);
            check(log);
        }
        SingletonRegistry::ResetAll();
    }
    std::filesystem::path data;
    eng::WindowOptions options;
    std::function<void()> look;
};
}  // namespace

TEST(KeyboardPlay, TheArrowAndSpaceClearStageOneWithNoPointer) {
    KeyRun run("keys_clear",
               "# aim right, launch, keep steering right\n"
               "5.5 key Right 1.0\n"
               "5.6 key Space 0.1\n"
               "11 quit\n");
    run.Run(
        [](eng::LogCapture& log) { EXPECT_EQ(UserDataManager::instance()->GetStageRate(1, 1), 3) << log.Joined(); });
}

// P pauses at 5.5, Escape resumes at 7 and the second Escape pauses again at 8, so pausing is
// counted twice and resuming once. The game is already running at the first look, and that
// starting state is not expected to count as a resume. M is pressed at 6.5, while the game is
// paused, and must still switch the sound off.
TEST(KeyboardPlay, PPausesTheStageEscapeResumesAndMSwitchesSoundForGood) {
    KeyRun run("keys_pause",
               "5.5 key P 0.1\n"
               "6.5 key M 0.1\n"
               "7 key Escape 0.1\n"
               "8 key Escape 0.1\n"
               "9 quit\n");
    test::Turns paused([] { return eng::Time::TimeScale() == 0.0f; });
    test::Turns resumed([] { return eng::Time::TimeScale() != 0.0f; });
    run.look = [&] {
        paused.Look();
        resumed.Look();
    };
    run.Run([&](eng::LogCapture& log) {
        EXPECT_EQ(paused.Count(), 2) << log.Joined();
        EXPECT_EQ(resumed.Count(), 1) << log.Joined();
        EXPECT_EQ(eng::Time::TimeScale(), 0.0f) << "the second Escape paused again";
        EXPECT_EQ(UserDataManager::instance()->Sound(), 0);
    });
    // The script left the game paused; the time scale goes back to 1 so that the second run does
    // not inherit a stopped clock.
    eng::Time::SetTimeScale(1);
    // The sound switch is read back by the next run.
    run.options.script.clear();
    // With no script to end the run, a length in seconds does. The data folder is the same one, so
    // the sound setting can only have come from the first run.
    run.options.seconds = 0.1;
    // Without a look function no watch is set up, and the two counters stay out of the second run.
    run.look = nullptr;
    run.Run([](eng::LogCapture&) { EXPECT_EQ(UserDataManager::instance()->Sound(), 0); });
}

// Escape at 10 closes the rating popup that lies over the clear panel, Tab at 11 gives focus to a
// button and Return at 12 presses it. The proof that the press worked is a second stage being
// placed.
TEST(KeyboardPlay, TabFocusesAButtonOnTheClearPanelAndReturnPressesIt) {
    KeyRun run("keys_focus",
               "5.5 key Right 1.0\n"
               "5.6 key Space 0.1\n"
               "10 key Escape 0.1\n"
               "11 key Tab 0.1\n"
               "12 key Return 0.1\n"
               "15 quit\n");
    // An object that is not in the scene counts as not shown, so the lookup works before the popup
    // exists.
    auto shown = [](const char* path) {
        auto* o = eng::Scene::Current()->Find(path);
        return o && o->ActiveInHierarchy();
    };
    test::Turns ratingClosed([&] { return !shown("Game/UI/Canvas/Safe/Play/RatePopup"); });
    test::Turns focused([] {
        auto* controls = eng::Scene::Current()->FindObjectOfType<DesktopControls>();
        return controls && controls->Focused();
    });
    int stagesPlaced = 0;
    const Stage* placed = nullptr;
    run.look = [&] {
        ratingClosed.Look();
        focused.Look();
        // Runs after each frame, so it has to allow for a stage manager that does not exist yet
        // and for frames with no current stage.
        const Stage* now = StageManager::instance() ? StageManager::instance()->CurrentStage() : nullptr;
        // Counts changes of the stage pointer, not frames: stage one is the first and the stage
        // that follows the button press is the second.
        if (now && now != placed) ++stagesPlaced;
        placed = now;
    };
    run.Run([&](eng::LogCapture& log) {
        EXPECT_EQ(ratingClosed.Count(), 1) << "the rating popup closed: " << log.Joined();
        EXPECT_EQ(focused.Count(), 1) << log.Joined();
        EXPECT_EQ(stagesPlaced, 2) << "the focused button led on: " << log.Joined();
    });
}

// A hold of 0 is accepted, while a negative or absent hold, an unknown key name and a trailing
// word are each refused.
TEST(InputScript, KeyLinesNameAnSdlKeyAndHowLongItIsHeld) {
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {{"1 key Right 0.5", true}, {"1 key space 0", true},   {"1 key F11 1", true},
                 {"1 key Nope 1", false},   {"1 key Space", false},    {"1 key Left -1", false},
                 {"1 key", false},          {"1 key Up 1 more", false}};
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(eng::InputScript::Parse(c.text, &error).has_value(), c.ok) << c.text << ": " << error;
    }
}

TEST(WindowPlace, OpensFittedToTheScreenOrWhereItWasLeft) {
    eng::WindowOptions asked;
    // 1366x768 with a 32-pixel panel: 85 % of 736 high, portrait.
    auto p = eng::ChooseWindowPlace(asked, nullptr, 0, 32, 1366, 736);
    EXPECT_EQ(p.height, 626);
    EXPECT_EQ(p.width, 352);
    EXPECT_FALSE(p.placed);

    // This place fits the area: it spans x 100 to 600 within 1366 and y 50 to 750 within 32 to
    // 768, so it is used as it was left.
    eng::WindowPlace left{100, 50, 500, 700, false, true};
    p = eng::ChooseWindowPlace(asked, &left, 0, 32, 1366, 736);
    EXPECT_TRUE(p.placed);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.width, 500);

    // Left on a screen that is gone, or too big for this one: fitted again.
    for (eng::WindowPlace gone :
         {eng::WindowPlace{3000, 50, 500, 700, false, true}, eng::WindowPlace{0, 0, 1080, 1920, false, true}}) {
        p = eng::ChooseWindowPlace(asked, &gone, 0, 32, 1366, 736);
        EXPECT_FALSE(p.placed);
        EXPECT_EQ(p.height, 626);
    }

    // Fullscreen is remembered; a size on the command line wins over the memory.
    eng::WindowPlace full{100, 50, 500, 700, true, true};
    EXPECT_TRUE(eng::ChooseWindowPlace(asked, &full, 0, 32, 1366, 736).fullscreen);
    // The same remembered place that was accepted above is now passed over: the width is the 900
    // asked for, and the window is not put back where it was.
    asked.sizeGiven = true;
    asked.width = 900;
    asked.height = 700;
    p = eng::ChooseWindowPlace(asked, &left, 0, 32, 1366, 736);
    EXPECT_EQ(p.width, 900);
    EXPECT_FALSE(p.placed);
}

namespace {
// FNV-1a over a file's bytes.
std::uint64_t HashFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::uint64_t h = 1469598103934665603ull;
    // The cast matters where char is signed: a byte of 0x80 or more would otherwise extend its
    // sign into the upper bits of the hash. A file that cannot be opened yields the start value,
    // so two absent files would compare equal; the caller checks that the replay's picture exists
    // first.
    for (char c; in.get(c);) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

// Counts the pixels that differ at all, however slightly. If a picture does not load or the sizes
// differ, it returns 1 << 30, far above any real count here, so a check for closeness fails
// instead of passing on nothing.
int PixelsApart(const std::filesystem::path& a, const std::filesystem::path& b) {
    auto pa = eng::Bitmap::LoadPng(a), pb = eng::Bitmap::LoadPng(b);
    if (!pa || !pb || pa->Width() != pb->Width() || pa->Height() != pb->Height()) return 1 << 30;
    int n = 0;
    for (int y = 0; y < pa->Height(); ++y)
        for (int x = 0; x < pa->Width(); ++x) n += !(pa->At(x, y) == pb->At(x, y));
    return n;
}

// One headless run from a new save with this seed; the last frame is written to shot.
void PlayHeadless(const std::filesystem::path& data, eng::WindowOptions options, unsigned seed) {
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    test::KeepConsentAnswer(data);
    options.seed = seed;
    SingletonRegistry::ResetAll();
    GameRandom::Seed(seed);
    {
        eng::EngineConfig cfg;
        cfg.contentDir = RH_CONTENT_DIR;
        cfg.dataDir = data;
        cfg.realClock = eng::OffscreenClock();
        eng::Engine engine(cfg);
        BootGame(engine);
        EXPECT_EQ(eng::RunOffscreen(engine, options), 0);
    }
    SingletonRegistry::ResetAll();
}
}  // namespace

TEST(Recording, ASteeredLaunchIsRecordedAsItsPathAndReplaysTheSameFlight) {
    // The path takes 1.2 seconds through five points, so it lasts from 5.5 to 6.7 and the picture
    // at 6.0 falls in the middle of it. That is when steering shows.
    const auto dir = test::TempDir("record-path");
    // Drag out to the right to launch, then swing the stick up while the fist flies.
    std::ofstream(dir / "play.script") << "5.5 path 1.2 0.5 0.75 0.7 0.76 0.85 0.76 0.85 0.7 0.8 0.6\n"
                                          "6.0 screenshot "
                                       << (dir / "played.png").string()
                                       << "\n"
                                          "7 quit\n";
    eng::WindowOptions played;
    played.script = dir / "play.script";
    played.record = dir / "recorded.script";
    PlayHeadless(dir / "data1", played, 7);

    std::ifstream recordedText(dir / "recorded.script");
    const std::string text((std::istreambuf_iterator<char>(recordedText)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(" path "), std::string::npos) << text;

    std::string error;
    auto recorded = eng::InputScript::Load(dir / "recorded.script", &error);
    ASSERT_TRUE(recorded) << error;
    eng::WindowOptions replayed;
    replayed.script = dir / "replay.script";
    // The same moment pictured in the replay.
    std::ofstream(dir / "replay.script") << text << "6.0 screenshot " << (dir / "replayed.png").string() << "\n";
    PlayHeadless(dir / "data2", replayed, recorded->Seed());
    // Positions go through fractions of the screen and back, so the fist may land a hair apart:
    // the flight must be the same to within a few edge pixels, where a straight drag between the
    // same two ends loses the steering.
    std::ofstream(dir / "straight.script") << "0 seed 7\n5.5 drag 0.5 0.75 0.8 0.6 1.2\n6.0 screenshot "
                                           << (dir / "straight.png").string() << "\n7 quit\n";
    eng::WindowOptions straight;
    straight.script = dir / "straight.script";
    PlayHeadless(dir / "data3", straight, 7);
    const int apart = PixelsApart(dir / "played.png", dir / "replayed.png");
    EXPECT_LT(apart, 1000) << "of 518,400";
    // The straight flight must differ at least ten times as much as the replay does, and by more
    // than 1000 pixels in any case: with 400 pixels apart it needs over 4000, with none it still
    // needs over 1000.
    EXPECT_GT(PixelsApart(dir / "played.png", dir / "straight.png"), 10 * std::max(apart, 100));
}

// Unlike the steered path, this play must replay to a file that is the same byte for byte. It
// mixes keys, a short drag and a tap so that each kind goes through recording and parsing.
TEST(Recording, APlayRecordedAndReplayedEndsOnTheSamePicture) {
    const auto dir = test::TempDir("record");
    std::ofstream(dir / "play.script") << "5.5 key Right 0.6\n"
                                          "5.6 key Space 0.1\n"
                                          "9 key Escape 0.1\n"
                                          "10 drag 0.3 0.5 0.32 0.5 0.3\n"
                                          "11 tap 0.5 0.86\n"
                                          "13 quit\n";
    eng::WindowOptions played;
    played.script = dir / "play.script";
    played.record = dir / "recorded.script";
    played.screenshot = dir / "played.png";
    PlayHeadless(dir / "data1", played, 7);

    std::string error;
    auto recorded = eng::InputScript::Load(dir / "recorded.script", &error);
    ASSERT_TRUE(recorded) << error;
    EXPECT_EQ(recorded->Seed(), 7u);
    // The play script has six lines; the seed is the seventh command, added by the recording.
    EXPECT_EQ(recorded->Commands().size(), 7u) << "seed, two keys, Escape, drag, tap, quit";

    eng::WindowOptions replayed;
    replayed.script = dir / "recorded.script";
    replayed.screenshot = dir / "replayed.png";
    PlayHeadless(dir / "data2", replayed, recorded->Seed());
    ASSERT_TRUE(std::filesystem::exists(dir / "replayed.png"));
    EXPECT_EQ(HashFile(dir / "played.png"), HashFile(dir / "replayed.png"));
}
