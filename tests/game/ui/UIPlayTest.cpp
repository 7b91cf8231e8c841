/*
 * Drives the play screen with simulated touches, direct calls of its result handlers and stepped
 * time, then checks panels, run state, gold and analytics. Every test gets a freshly booted game
 * scene from the fixture; PlayStage opens a stage, and StageResult jumps straight to the clear or
 * fail panel without playing to it. Advance and RunFrames step the engine, while AdvanceRealtime
 * also moves the real clock that advertisements run on, so tests that watch one need it. A clear
 * panel has to run for over eight seconds before its buttons and its extra-gold offer can be used,
 * hence the 8.5 second waits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/anim/Animation.h"
#include "engine/publisher/PublisherKit.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/actors/Player.h"
#include "game/data/TableManager.h"
#include "game/services/AdsManager.h"
#include "game/stage/Stage.h"
#include "game/ui/Item_Drop.h"
#include "game/ui/LaunchJoystick.h"
#include "tests/game/ui/UITestWorld.h"

using namespace uitest;

namespace {

struct PlayScreen : ::testing::Test {
    UIWorld w{"ui_play"};
    // Opens the stage in two waits: first until play has begun, then until the stick is active and
    // the loading overlay is gone, so that a following Press reaches the stick. The checks in here
    // do not stop the test, and the player may be null, so callers that use it assert on it first.
    Player* PlayStage(int stageNo) {
        EXPECT_TRUE(w.Play(stageNo));
        EXPECT_TRUE(w.E().RunUntil([&] { return w.StickShown() && !w.ui->Loading().Shown(); }, 3));
        return GameManager::instance()->GetPlayer();
    }
    // The stick rests at (width / 2, height / 4): 270, 240 on the 540 x 960 test screen.
    void Press(glm::vec2 p) {
        // Input is only queued up here; the frame that follows lets the screen react before the
        // caller checks anything.
        w.Input().PointerDown(p);
        w.E().RunFrames(1);
    }
    void Move(glm::vec2 p) {
        w.Input().PointerMove(p);
        w.E().RunFrames(1);
    }
    void Release(glm::vec2 p) {
        w.Input().PointerUp(p);
        w.E().RunFrames(2);
    }
};

}  // namespace

TEST_F(PlayScreen, ADragLaunchesOncePerTouchPastThreeTenthsOfTheStick) {
    Player* player = PlayStage(4);
    ASSERT_NE(player, nullptr);
    auto* stick = w.play->GetLaunchJoystick();
    ASSERT_NE(stick, nullptr);
    // A stage starts with three punches, so the launches are what is missing from the count: two
    // left means one launch.
    auto launches = [&] { return 3 - w.stages->Run().MissileCount; };
    // The base radius is 190 canvas units, 95 pixels here: 0.3 of it is 28.5 pixels.
    Press({270, 240});
    // 15 pixels up from the centre is 15 / 95 = 0.16 of the radius, under the threshold.
    Move({270, 255});
    EXPECT_EQ(launches(), 0) << "0.16 of the stick launches nothing";
    // 40 / 95 = 0.42 of the radius, past the threshold, so the punch goes while the finger is
    // still down.
    Move({270, 280});
    EXPECT_EQ(launches(), 1);
    EXPECT_NE(player->MissileMove(), nullptr);
    // The path crosses the centre and leaves it again, so a launch that rearmed on falling below
    // the threshold would be counted here. It ends at (200, 200), off centre, which is why the
    // direction checked next is not zero.
    for (glm::vec2 p : {glm::vec2{330, 300}, glm::vec2{270, 240}, glm::vec2{200, 200}}) Move(p);
    EXPECT_EQ(launches(), 1) << "the same touch launches once";
    EXPECT_NE(stick->Direction(), glm::vec2(0, 0)) << "the flight steers by the stick after the launch";
    auto* fade = stick->GetComponent<eng::CanvasGroup>();
    ASSERT_NE(fade, nullptr);
    EXPECT_GT(fade->alpha, 0.0f) << "the stick stays in sight";
    EXPECT_LT(fade->alpha, 1.0f) << "the stick lets the flight under it show";
    Release({200, 200});
    EXPECT_EQ(stick->Direction(), glm::vec2(0, 0));
    EXPECT_EQ(stick->background->anchoredPosition, stick->RestPosition());
    ASSERT_TRUE(w.E().RunUntil([&] { return !player->MissileMove(); }, 10)) << "the fist comes back";
    // One more frame after the flight has ended, for the stick to return to full opacity.
    w.E().RunFrames(1);
    EXPECT_FLOAT_EQ(fade->alpha, 1.0f);
    w.E().Advance(0.5f);
    Press({270, 240});
    // 50 pixels to the left is 0.53 of the radius: the threshold counts distance from the centre,
    // not upward travel.
    Move({220, 240});
    EXPECT_EQ(launches(), 2) << "a new touch launches again";
    Release({220, 240});
    // The icons go out from the highest index down: with one punch left of three, Missile0 alone
    // remains of the two checked.
    EXPECT_FALSE(w.Shown(kPlay + "/Missiles/Missile1"));
    EXPECT_TRUE(w.Shown(kPlay + "/Missiles/Missile0"));
}

TEST_F(PlayScreen, TheFingerHintShowsOnlyOnStageOneWhileTheFingerIsUp) {
    // Stage 2 is the counterexample: it has the text hint but not the finger, so the two hints are
    // checked apart.
    for (int stageNo : {1, 2}) {
        PlayStage(stageNo);
        const bool first = stageNo == 1;
        // Two modes in the table: the number names the mode too.
        EXPECT_EQ(w.Obj(kPlay + "/StageCaption/Number")->GetComponent<eng::Text>()->text,
                  "1-" + std::to_string(stageNo));
        EXPECT_EQ(w.Shown(kPlay + "/FingerTutorial"), first) << "stage " << stageNo;
        EXPECT_TRUE(w.Shown(kPlay + "/JoystickText"));
        Press({270, 240});
        // 10 pixels are 0.1 of the radius: enough to count as a drag, too little to launch. No
        // fist flies afterwards, so the finger may return on release.
        Move({270, 250});
        EXPECT_FALSE(w.Shown(kPlay + "/FingerTutorial")) << "hidden while dragging";
        EXPECT_FALSE(w.Shown(kPlay + "/JoystickText"));
        Release({270, 250});
        EXPECT_EQ(w.Shown(kPlay + "/FingerTutorial"), first) << "stage " << stageNo;
        // Init is called directly, without opening a stage, to see that it hides both hints by
        // itself.
        w.play->Init();
        EXPECT_FALSE(w.Shown(kPlay + "/FingerTutorial")) << "a new stage starts with the hints hidden";
        EXPECT_FALSE(w.Shown(kPlay + "/JoystickText"));
    }
}

// The hand points at the stick only while it can be used: not over a fist in
// flight, and not under a result's buttons.
TEST_F(PlayScreen, TheFingerHintHidesDuringAFlightAndUnderAResult) {
    Player* player = PlayStage(1);
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(w.Shown(kPlay + "/FingerTutorial"));
    Press({270, 240});
    Move({270, 300});  // past a third of the stick: launched
    Release({270, 300});
    ASSERT_TRUE(player->MissileMove());
    EXPECT_FALSE(w.Shown(kPlay + "/FingerTutorial")) << "the finger is up, but a fist flies";
    ASSERT_TRUE(w.E().RunUntil([&] { return !player->MissileMove(); }, 8));
    w.E().RunFrames(1);
    // The punch may have ended the stage, which takes the stick away; the hint is only due back
    // while the stick is there.
    if (w.Shown(kPlay + "/JoystickHolder/Joystick")) {
        EXPECT_TRUE(w.Shown(kPlay + "/FingerTutorial")) << "back once the fist is home";
    }

    // The stage is opened again because the launch above has already used up its text hint; here
    // both hints must go because of the result alone.
    PlayStage(1);
    w.play->StageResult(true, 2);  // a clear that came without a launch
    w.E().RunFrames(2);
    EXPECT_FALSE(w.Shown(kPlay + "/FingerTutorial"));
    EXPECT_FALSE(w.Shown(kPlay + "/JoystickText"));
    // A touch without a move: the release is what would bring the hints back during play.
    Press({270, 240});
    Release({270, 240});
    EXPECT_FALSE(w.Shown(kPlay + "/JoystickText")) << "a touch on the result brings no hint back";
}

// The fail card has the same margin under its last button whether it offers a
// skip or not (a daily stage, no network): no empty band where SKIP would be.
TEST_F(PlayScreen, TheFailCardClosesUpWhenItOffersNoSkip) {
    auto* kit = eng::PublisherKit::Current();
    // Height of the lower edge of an element: corner 0 is the bottom left one.
    auto bottom = [&](const std::string& path) {
        glm::vec3 c[4];
        w.Obj(path)->GetComponent<eng::RectTransform>()->GetWorldCorners(c);
        return c[0].y;
    };
    // Plays a stage to its fail panel and returns two gaps: from the card's lower edge to that of
    // its last button, and from the home button's lower edge to the card's. Being differences,
    // they stay comparable when the card changes its height or place. The last button is SKIP when
    // shown, otherwise RETRY.
    auto margins = [&] {
        PlayStage(2);
        w.play->StageResult(false, 0);
        w.E().Advance(2.0f);
        const bool skip = w.Shown(kFail + "/Card/ButtonSkip");
        const std::string last = kFail + (skip ? "/Card/ButtonSkip" : "/Card/ButtonRetry");
        return std::pair{bottom(last) - bottom(kFail + "/Card"),
                         bottom(kFail + "/Card") - bottom(kFail + "/ButtonHome")};
    };
    const auto offered = margins();
    ASSERT_TRUE(w.Shown(kFail + "/Card/ButtonSkip"));
    // The setting is changed between two calls of margins, each of which opens a new fail panel,
    // so the panel is built under the new network state.
    kit->Config().network = false;
    const auto none = margins();
    ASSERT_FALSE(w.Shown(kFail + "/Card/ButtonSkip"));
    EXPECT_NEAR(none.first, offered.first, 1) << "the card's margin under its last button";
    EXPECT_NEAR(none.second, offered.second, 1) << "the home button keeps its distance from the card";
    // Back to the first state, to catch a card that closes up but does not grow again.
    kit->Config().network = true;
    const auto again = margins();
    EXPECT_NEAR(again.first, offered.first, 1) << "and it opens again for the skip";
}

TEST_F(PlayScreen, ARatingTwoClearShowsItsStarsAQuarterSecondApartAndFreesTheButtonsBy8_25Seconds) {
    PlayStage(2);
    const int goldBefore = UserDataManager::instance()->Gold();
    // Rating 2 is the clear that ends with three stars. The checks below run on one timeline
    // counted from this call.
    w.play->StageResult(true, 2);
    EXPECT_FALSE(w.play->IsClickClearUI());
    EXPECT_TRUE(w.Shown(kClear));
    // The click is made on the button itself, not through a touch, so it is the handlers that have
    // to refuse it while IsClickClearUI is false.
    for (auto* button : {"ButtonNext", "ButtonRetry"})
        w.Obj(kClear + "/Card/" + button)->GetComponent<eng::Button>()->Click();
    EXPECT_TRUE(w.Shown(kClear)) << "the buttons wait while the result is being shown";
    EXPECT_TRUE(w.Shown("Canvas/Safe/Gold"));
    auto starsShown = [&] {
        int n = 0;
        for (int i = 0; i < 3; ++i) n += w.Shown(kClear + "/Card/Stars/Star" + std::to_string(i));
        return n;
    };
    // Frame times are 1/60 s: check between the steps, not on them.
    const std::pair<float, int> steps[] = {{0.45f, 0}, {0.1f, 1}, {0.25f, 2}, {0.25f, 3}};
    for (auto [advance, expected] : steps) {
        w.E().Advance(advance);
        EXPECT_EQ(starsShown(), expected) << "at " << advance;
    }
    // The steps above have used 1.05 seconds, so this lands at 8.3, just past the 8.25 at which
    // the buttons are freed.
    w.E().Advance(8.3f - 1.05f);
    EXPECT_TRUE(w.play->IsClickClearUI());
    EXPECT_EQ(UserDataManager::instance()->Gold(), goldBefore + 100);
    EXPECT_EQ(w.Obj(kClear + "/Card/GoldRow/Value")->GetComponent<eng::Text>()->text, "100");
    EXPECT_TRUE(w.Shown(kClear + "/Card/ButtonAddGold")) << "with no popup to show, the extra-gold offer follows";
}

TEST_F(PlayScreen, ExtraGoldPaysFourHundredInTwentyTwoPieces) {
    PlayStage(2);
    w.play->StageResult(true, 2);
    w.E().Advance(8.5f);
    ASSERT_TRUE(w.play->IsClickClearUI());
    // Debug mode with the advertisement toggle off grants the reward at once.
    GameManager::instance()->IsDebugMode = true;
    // Stands in for the animation's own event and sets the multiplier to 4. No frame runs before
    // the click below, so the needle cannot change it in between.
    w.play->AniEndEvent_Result(4);
    // Read after the clear's own 100 has been paid, so the difference below is the extra gold
    // alone: 100 x 4 = 400.
    const int goldBefore = UserDataManager::instance()->Gold();
    EXPECT_EQ(w.Obj(kClear + "/Card/GoldRow/Value")->GetComponent<eng::Text>()->text, "100");
    w.play->ClearAddGoldReward_OnClick();
    EXPECT_EQ(UserDataManager::instance()->Gold(), goldBefore + 400) << "saved whole when the advertisement pays";
    std::vector<int> values;
    // The search also meets pieces that are not on their way; the start flag picks out those just
    // sent off.
    for (auto* d : eng::Scene::Current()->FindObjectsOfType<Item_Drop>())
        if (d->start) values.push_back(d->m_addValue);
    std::sort(values.begin(), values.end());
    // 400 / 22 is 18 with 4 left over, and one piece carries the rest: 21 x 18 + 22 = 400. The
    // pieces must add up to the reward, or the counter would show another sum than the one saved.
    ASSERT_EQ(values.size(), 22u);
    EXPECT_EQ(values.back(), 22);
    EXPECT_EQ(std::count(values.begin(), values.end(), 18), 21);
    EXPECT_FALSE(w.Shown(kClear + "/Card/ButtonAddGold"));
    // A late animation event, as one may still arrive after the click; it must not raise the
    // multiplier to 5.
    w.play->AniEndEvent_Result(5);
    EXPECT_EQ(w.stages->Run().GoldDoubleValue, 4) << "a taken offer freezes the multiplier";
    w.play->ClearAddGoldReward_OnClick();
    w.E().Advance(3.0f);
    EXPECT_EQ(UserDataManager::instance()->Gold(), goldBefore + 400) << "paid once; the pieces only show it";
    // After three seconds the pieces are hidden again and free for reuse: 25 in the pool, three
    // more than this reward needed.
    EXPECT_EQ(w.Pooled<Item_Drop>(false), 25u);
}

TEST_F(PlayScreen, NextOnTheLastStageOfTheModeGoesToTheLobby) {
    // Taken from the table, so the test keeps its meaning when stages are added to mode 1.
    const int last = TableManager::instance()->GetModeStageCount(1);
    struct Case {
        int stageNo;
        bool lobby;
    } cases[] = {{last - 1, false}, {last, true}};
    for (auto c : cases) {
        PlayStage(c.stageNo);
        w.play->StageResult(true, 1);
        w.E().Advance(8.5f);
        // From last - 1 the number rises to last and play goes on; from last it stays and the
        // lobby opens. Both cases thus end on the same number, and the screen tells them apart.
        w.play->NextStage_OnClick();
        EXPECT_EQ(w.ui->CurrentScreen() == UIManager::Screen::Lobby, c.lobby) << "stage " << c.stageNo;
        EXPECT_EQ(w.stages->Run().CurrentStageNo, last) << "the one before the last goes on to it; the last stays";
        EXPECT_FALSE(w.Shown(kClear));
        if (c.lobby) {
            EXPECT_TRUE(w.Shown("Canvas/Safe/Lobby"));
        }
        w.E().Advance(1.0f);
    }
}

TEST_F(PlayScreen, RetryTellsWhichPanelItCameFrom) {
    struct Case {
        const char* what;
        bool result, clear;
        const char* event;
    } cases[] = {{"after a clear", true, true, "StageRetry_Clear"},
                 {"after a fail", true, false, "StageRetry_Fail"},
                 {"during play", false, false, nullptr}};
    for (const auto& c : cases) {
        PlayStage(2);
        // The analytics file is read whole each time, so its length before the action marks where
        // this case's events begin.
        const size_t before = w.Analytics().size();
        if (c.result) w.play->StageResult(c.clear, 0);
        w.E().Advance(8.0f);
        w.play->RetryStage_OnClick();
        const std::string events = w.Analytics().substr(before);
        // Both names are looked for in each case, so a retry that logs the wrong event, or both,
        // fails too. The search includes the quotes, so that just the whole name matches.
        for (const char* name : {"StageRetry_Clear", "StageRetry_Fail"}) {
            const bool expected = c.event && std::string(c.event) == name;
            EXPECT_EQ(events.find(std::string("\"") + name + "\"") != std::string::npos, expected) << c.what;
        }
        if (c.event) {
            EXPECT_NE(events.find(R"("StageNo":"1_2")"), std::string::npos) << c.what;
        }
        EXPECT_FALSE(w.Shown(kClear) || w.Shown(kFail)) << c.what;
        // The retried stage has to be running before the next case opens its own.
        ASSERT_TRUE(w.E().RunUntil([&] { return w.stages->Run().StagePlay; }, 6)) << c.what;
    }
}

TEST_F(PlayScreen, TheFailPanelOffersTheSkipOnlyWithANetwork) {
    for (bool online : {true, false}) {
        PlayStage(2);
        eng::PublisherKit::Current()->Config().network = online;
        w.play->StageResult(false, 0);
        // Unlike the clear panel, the fail panel takes clicks at once, with no time passed since
        // the result.
        EXPECT_TRUE(w.play->IsClickClearUI());
        EXPECT_TRUE(w.Shown(kFail));
        EXPECT_EQ(w.Shown(kFail + "/Card/ButtonSkip"), online);
        EXPECT_FALSE(w.Shown(kPlay + "/ButtonSkip"));
        // Closes the fail panel, so the next round has to show it anew.
        w.play->RetryStage_OnClick();
    }
}

TEST_F(PlayScreen, AnExtraGoldAdvertisementClosedEarlyLeavesTheOfferToTryAgain) {
    // The kit loads advertisements on the real clock, so it gets a second of it before one is
    // asked for.
    AdsManager::instance()->InitializeAds();
    w.AdvanceRealtime(1.0f);
    PlayStage(2);
    w.play->StageResult(true, 2);
    w.E().Advance(8.5f);
    const int goldBefore = UserDataManager::instance()->Gold();
    w.play->ClearAddGoldReward_OnClick();
    ASSERT_TRUE(eng::PublisherKit::Current()->IsShowingAd());
    w.AdvanceRealtime(1.0f);
    // Closed after about one second, before the reward is earned: no gold is due and the offer
    // must survive.
    w.Obj("AdCanvas/Panel/Close")->GetComponent<eng::Button>()->Click();
    w.AdvanceRealtime(0.5f);
    EXPECT_TRUE(w.Shown(kClear + "/Card/ButtonAddGold"));
    // The offer shows clear gold times multiplier, here 100 x 3 = 300. If the first click had left
    // the multiplier frozen, this event would change nothing.
    w.play->AniEndEvent_Result(3);
    EXPECT_EQ(w.stages->Run().GoldDoubleValue, 3) << "the multiplier follows the animation again";
    EXPECT_EQ(w.Obj(kClear + "/Card/ButtonAddGold/Value")->GetComponent<eng::Text>()->text, "300")
        << "the offer is open again at the new multiplier";
    w.AdvanceRealtime(1.0f);
    w.play->ClearAddGoldReward_OnClick();
    EXPECT_TRUE(eng::PublisherKit::Current()->IsShowingAd()) << "the offer can be tapped again";
    // Six seconds outlast the countdown this time, so the same close button now ends an
    // advertisement that pays.
    w.AdvanceRealtime(6.0f);
    w.Obj("AdCanvas/Panel/Close")->GetComponent<eng::Button>()->Click();
    w.AdvanceRealtime(3.0f);
    EXPECT_FALSE(w.Shown(kClear + "/Card/ButtonAddGold"));
    // The needle has moved on since it was set to 3, so the sum is worked out from the multiplier
    // that was frozen on payment.
    EXPECT_EQ(UserDataManager::instance()->Gold(), goldBefore + 100 * w.stages->Run().GoldDoubleValue);
}

// The line teaches the first stages and goes for good with the stage's first launch,
// so it never covers the flight.
TEST_F(PlayScreen, TheDragHintTeachesTheFirstStagesUntilTheirFirstLaunch) {
    struct Case {
        int stageNo;
        bool taught;
    } cases[] = {{1, true}, {2, true}, {3, false}, {6, false}};
    // Stages 3 and 6 never show the line; for them the checks after the drag make sure that no
    // step brings it up.
    for (auto c : cases) {
        Player* player = PlayStage(c.stageNo);
        EXPECT_EQ(w.Shown(kPlay + "/JoystickText"), c.taught) << "stage " << c.stageNo;
        Press({270, 240});
        // 50 / 95 = 0.53 of the radius, so this drag launches, and the release below must not
        // bring the line back.
        Move({270, 290});
        EXPECT_FALSE(w.Shown(kPlay + "/JoystickText")) << "stage " << c.stageNo;
        Release({270, 290});
        EXPECT_FALSE(w.Shown(kPlay + "/JoystickText")) << "stage " << c.stageNo << ": back after the launch";
        // Lets the fist come home before the next stage is opened.
        if (player) w.E().RunUntil([&] { return !player->MissileMove(); }, 10);
        w.play->Init();
    }
}

// The panel names what went wrong, and after a death it waits so that the death is seen.
TEST_F(PlayScreen, TheFailPanelNamesItsCauseAndComesAfterADeathIsSeen) {
    struct Case {
        bool isDie;
        StageFailCause cause;
        const char* message;
    } cases[] = {{false, StageFailCause::OutOfPunches, "Out of punches!"},
                 {true, StageFailCause::BystanderHurt, "A bystander got hurt!"},
                 {true, StageFailCause::PlayerKnockedOut, "You were knocked out!"}};
    for (const auto& c : cases) {
        PlayStage(2);
        Stage* stage = w.stages->CurrentStage();
        ASSERT_NE(stage, nullptr);
        // StageFail is a routine, so it has to be started on the stage and then advances with the
        // frames. Calling it directly gives each cause without playing a stage to that end.
        stage->StartRoutine(stage->StageFail(c.isDie, c.cause));
        // Six frames are a tenth of a second: enough for the result and the message to be set, too
        // short for the panel that follows a death. The text can be read while the panel is still
        // hidden.
        w.E().RunFrames(6);
        ASSERT_TRUE(w.stages->Run().StageResult) << c.message;
        EXPECT_EQ(w.Obj(kFail + "/Card/Message")->GetComponent<eng::Text>()->text, c.message);
        EXPECT_EQ(w.Shown(kFail), !c.isDie) << c.message << ": a death shows first, the panel later";
        EXPECT_TRUE(w.E().RunUntil([&] { return w.Shown(kFail); }, 3)) << c.message;
        w.play->RetryStage_OnClick();
        ASSERT_TRUE(w.E().RunUntil([&] { return w.stages->Run().StagePlay; }, 6));
    }
}

// The offer shows the clear gold times the multiplier under the needle at every swing;
// once watched the needle stops and the offer goes.
TEST_F(PlayScreen, TheExtraGoldOfferFollowsTheNeedleAndStopsOnceWatched) {
    PlayStage(2);
    w.play->StageResult(true, 2);
    w.E().Advance(8.5f);
    auto* amount = w.Obj(kClear + "/Card/ButtonAddGold/Value")->GetComponent<eng::Text>();
    auto* needle = w.Obj(kClear + "/Card/Multiplier")->GetComponent<eng::Animation>();
    ASSERT_TRUE(needle->isPlaying());
    auto* shownMultiplier = w.Obj(kClear + "/Card/ButtonAddGold/Double/T")->GetComponent<eng::Text>();
    std::set<int> seen;
    // 240 frames are four seconds of swinging. Checking each one catches a label that lags even a
    // frame behind the multiplier.
    for (int frame = 0; frame < 240; ++frame) {
        w.E().RunFrames(1);
        const int m = w.stages->Run().GoldDoubleValue;
        seen.insert(m);
        ASSERT_EQ(amount->text, std::to_string(100 * m)) << "frame " << frame;
        ASSERT_EQ(shownMultiplier->text, "X" + std::to_string(m)) << "frame " << frame;
    }
    EXPECT_GT(seen.size(), 1u) << "the needle swings over several multipliers";
    GameManager::instance()->IsDebugMode = true;  // the reward comes at once
    w.play->ClearAddGoldReward_OnClick();
    EXPECT_FALSE(needle->isPlaying());
    EXPECT_FALSE(w.Shown(kClear + "/Card/Offer"));
    // The same stage is simply cleared again: showing the result must itself restart the needle
    // and bring the offer back, without a stage change.
    w.play->StageResult(true, 2);
    EXPECT_TRUE(needle->isPlaying()) << "the next clear offers again";
    EXPECT_TRUE(w.Shown(kClear + "/Card/Offer"));
}

TEST_F(PlayScreen, AStageWhoseTemplateIsMissingLiftsTheOverlayAndSaysSo) {
    w.stages->SelectMode(99);  // no stage templates for it
    eng::LogCapture log;
    // Opened by hand, not with PlayStage, which would wait for a play that cannot begin. The log
    // capture is set up before, so that it sees the failed load.
    w.stages->SetStageNo(1);
    // The comparison is with the whole list of messages, so a second error shown beside this one
    // would fail as well.
    ASSERT_TRUE(w.E().RunUntil([&] { return w.ShownErrors() == "Stage"; }, 3)) << "the player is told";
    w.E().Advance(1.5f);
    EXPECT_FALSE(w.ui->Loading().Shown()) << "no endless \"Loading...\"";
    EXPECT_TRUE(w.Shown(kPlay + "/ButtonReplay")) << "retry and skip are there to go on from";
    EXPECT_TRUE(w.Shown(kPlay + "/ButtonSkip"));
    EXPECT_TRUE(log.Contains("Mode_99")) << log.Joined();
}

// The launch icons picture the punch the player has on, and follow a change of punch.
TEST_F(PlayScreen, TheLaunchIconsShowTheEquippedPunch) {
    // A missing image or sprite gives "none", so a failed check prints what was there in place of
    // a path.
    auto icon = [&](int i) {
        auto* image = w.Obj(kPlay + "/Missiles/Missile" + std::to_string(i))->GetComponent<eng::Image>();
        return image && image->GetSprite() ? image->GetSprite()->ResourcePath() : std::string("none");
    };
    PlayStage(2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(icon(i), "Image/Punch/Punch_01") << i;
    auto* user = UserDataManager::instance();
    user->AddPunch(3);
    user->EquipItem(ItemType::Punch, 3);
    // The change is looked for once the next stage has opened, not right after equipping.
    PlayStage(3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(icon(i), "Image/Punch/Punch_03") << i;
}

// Watched through the real advertisement, the needle stands still where the
// reward was taken, and the paid multiplier stays the one shown.
TEST_F(PlayScreen, TheNeedleStandsStillOnceTheOfferIsWatchedThroughTheAdvertisement) {
    auto* kit = eng::PublisherKit::Current();
    // A short countdown that closes by itself lets the reward arrive without a click; it is set
    // before the advertisements are initialized.
    kit->Config().countdownSeconds = 2;
    kit->Config().autoClose = true;
    AdsManager::instance()->InitializeAds();
    w.AdvanceRealtime(1.0f);
    ASSERT_TRUE(kit->IsRewardedAdReady());
    PlayStage(2);
    w.play->StageResult(true, 2);
    w.AdvanceRealtime(8.5f);
    auto* needle = w.Obj(kClear + "/Card/Multiplier")->GetComponent<eng::Animation>();
    auto* shownMultiplier = w.Obj(kClear + "/Card/ButtonAddGold/Double/T")->GetComponent<eng::Text>();
    ASSERT_TRUE(needle->isPlaying());
    w.play->ClearAddGoldReward_OnClick();
    // Read right after the click with no frame in between, so it is the multiplier the player saw
    // when tapping.
    const std::string taken = shownMultiplier->text;
    // Four seconds cover the two of the countdown and the automatic closing, which the next check
    // confirms.
    w.AdvanceRealtime(4.0f);
    ASSERT_FALSE(w.Shown("AdCanvas/Panel"));
    EXPECT_FALSE(needle->isPlaying());
    const glm::vec3 at = w.Obj(kClear + "/Card/Multiplier/Needle")->GetTransform()->LocalPosition();
    w.AdvanceRealtime(1.0f);
    // Exact equality on purpose: a needle still moving, however slowly, would differ after a
    // second.
    EXPECT_EQ(w.Obj(kClear + "/Card/Multiplier/Needle")->GetTransform()->LocalPosition(), at) << "the needle stays";
    EXPECT_EQ(shownMultiplier->text, taken) << "the multiplier paid is the one taken";
}

// Whole clear flows through the advertisement as shipped (the player closes it):
// once the offer is paid the needle stands and the offer stays gone, whatever
// comes next, and every new clear swings it again.
TEST_F(PlayScreen, ThePaidNeedleStaysStillThroughRetryNextAndSecondClears) {
    auto* kit = eng::PublisherKit::Current();
    kit->Config().countdownSeconds = 2;
    kit->Config().autoClose = false;
    AdsManager::instance()->InitializeAds();
    w.AdvanceRealtime(1.0f);
    // Fetched once and used to the end: the result panel outlives retries and stage changes, so
    // its needle must be stopped and restarted rather than made anew.
    auto* needle = w.Obj(kClear + "/Card/Multiplier")->GetComponent<eng::Animation>();
    auto at = [&] { return w.Obj(kClear + "/Card/Multiplier/Needle")->GetTransform()->LocalPosition().x; };
    // Takes the offer and closes the advertisement after the given time. Against a countdown of
    // two seconds, 0.5 is an early close without reward, and 3.0 earns it.
    auto watch = [&](float seconds) {
        w.play->ClearAddGoldReward_OnClick();
        w.AdvanceRealtime(seconds);
        kit->CloseAd();
        w.AdvanceRealtime(0.5f);
    };
    // Beyond the playing flag it compares the needle's position across two seconds, since
    // something other than the animation could still move it.
    auto paidAndStill = [&](const std::string& when) {
        EXPECT_FALSE(needle->isPlaying()) << when;
        EXPECT_FALSE(w.Shown(kClear + "/Card/Offer")) << when;
        EXPECT_FALSE(w.Shown(kClear + "/Card/ButtonAddGold")) << when;
        const float stood = at();
        w.AdvanceRealtime(2.0f);
        EXPECT_EQ(at(), stood) << when << ": the needle stands";
    };
    auto clear = [&](int rating) {
        w.play->StageResult(true, rating);
        w.AdvanceRealtime(8.5f);
        EXPECT_TRUE(needle->isPlaying()) << "a new clear swings the needle";
    };
    PlayStage(2);
    clear(2);
    watch(0.5f);  // closed early: nothing paid, the needle goes on
    EXPECT_TRUE(needle->isPlaying());
    EXPECT_TRUE(w.Shown(kClear + "/Card/ButtonAddGold"));
    watch(3.0f);
    paidAndStill("paid after an early close");

    w.play->RetryStage_OnClick();
    ASSERT_TRUE(w.E().RunUntil([&] { return w.stages->Run().StagePlay; }, 6));
    EXPECT_FALSE(needle->isPlaying()) << "nothing swings under the retried stage";
    // The ratings go 2, 1, 0 over the three clears, so the offer is seen to return after each of
    // them.
    clear(1);
    watch(3.0f);
    paidAndStill("paid on the retried stage's clear");

    w.play->NextStage_OnClick();
    ASSERT_TRUE(w.E().RunUntil([&] { return w.stages->Run().StagePlay; }, 6));
    EXPECT_FALSE(needle->isPlaying()) << "nothing swings under the next stage";
    clear(0);
    watch(3.0f);
    paidAndStill("paid on the next stage's clear");
}
