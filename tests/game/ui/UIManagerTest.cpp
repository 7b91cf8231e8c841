/*
 * Runs the UI manager inside a small UIWorld and checks what the player would see: pooled bars and
 * gold pieces, the loading overlay, error flashes, debug buttons, the lobby and the advertisement
 * panel. Each test builds a world of its own, acts through the manager or a button's Click, lets
 * time pass, and then reads objects back by their scene path. Pool tests compare free and used
 * counts, so a baseline has to be taken before anything is shown. The advertisement test moves
 * time with AdvanceRealtime, the others with the engine's Advance, RunFrames or RunUntil.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/log/Log.h"
#include "engine/log/LogCapture.h"
#include "engine/platform/Screen.h"
#include "engine/publisher/PublisherKit.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/AdsManager.h"
#include "game/ui/Item_Drop.h"
#include "game/ui/Item_Hp.h"
#include "game/ui/UIErrorPopup.h"
#include "game/ui/UISpace.h"
#include "tests/game/ui/UITestWorld.h"

using namespace uitest;

TEST(UIManagerPools, ShowingABarTwiceForOneEnemyReusesIt) {
    UIWorld w("ui_hp");
    eng::SceneObject* enemy = eng::Scene::Current()->CreateObject("Enemy");
    // Pooled(false) counts the free bars and Pooled(true) those in use. Of 5 free bars one is
    // taken, leaving 4; a second bar for the same enemy would leave 3.
    const size_t free = w.Pooled<Item_Hp>(false);
    ASSERT_EQ(free, 5u);
    Item_Hp* first = w.ui->ShowHP(enemy, 0.8f);
    Item_Hp* again = w.ui->ShowHP(enemy, 0.5f);
    EXPECT_EQ(first, again);
    EXPECT_EQ(w.Pooled<Item_Hp>(false), free - 1);
    EXPECT_FLOAT_EQ(again->hp, 0.5f);
    EXPECT_FLOAT_EQ(again->m_slider->fillAmount, 0.5f);
    // The return names the enemy's instance ID as well as the bar. Afterwards the bar is free
    // again and also inactive, so it cannot linger on screen.
    w.ui->ReturnHP(enemy->GetInstanceID(), again);
    EXPECT_EQ(w.Pooled<Item_Hp>(false), free);
    EXPECT_EQ(w.Pooled<Item_Hp>(true), 0u);
    EXPECT_FALSE(again->Owner()->ActiveSelf());
}

TEST(UIManagerPools, TwentySixGoldPiecesGrowThePoolByOneAndAllComeBack) {
    UIWorld w("ui_drop");
    ASSERT_EQ(w.Pooled<Item_Drop>(false), 25u);
    const int before = UserDataManager::instance()->Gold();
    // The pool holds 25, so the last of these 26 drops needs a new piece. That piece is kept
    // afterwards, which is why 26 are free at the end. The gold adds up to 26 x 10 = 260, in the
    // saved data and on the counter's label alike.
    for (int i = 0; i < 26; ++i) w.ui->DropItem(ItemType::Gold, {100, 100, 0}, {120, 140, 0}, 10, i, true);
    EXPECT_EQ(w.Pooled<Item_Drop>(false), 0u);
    w.E().Advance(3.0f);
    EXPECT_EQ(w.Pooled<Item_Drop>(false), 26u);
    EXPECT_EQ(UserDataManager::instance()->Gold(), before + 260);
    EXPECT_EQ(w.Obj("Canvas/Safe/Gold/Value")->GetComponent<eng::Text>()->text, std::to_string(before + 260));
}

TEST(UIManagerPools, OnlyGoldFliesToTheCounter) {
    UIWorld w("ui_drop_kind");
    const glm::vec3 counter = w.Obj("Canvas/Safe/Gold/Coin")->GetTransform()->Position();
    for (ItemType kind : {ItemType::Gold, ItemType::Ch}) {
        w.ui->DropItem(kind, {100, 100, 0}, {100, 100, 0}, 0, 0, true);
        // The dropped piece is recognised by its start flag. The three seconds at the end of each
        // round let it finish, so the next round does not pick up the earlier piece.
        Item_Drop* item = nullptr;
        for (auto* d : eng::Scene::Current()->FindObjectsOfType<Item_Drop>())
            if (d->start) item = d;
        ASSERT_NE(item, nullptr);
        // Gold must aim at the coin beside the counter; the other kind keeps an end position of
        // zero.
        const glm::vec2 expected = kind == ItemType::Gold ? glm::vec2(counter) : glm::vec2(0, 0);
        EXPECT_EQ(item->endPosition, expected) << ToString(kind);
        EXPECT_EQ(item->m_gold->ActiveSelf(), kind == ItemType::Gold);
        w.E().Advance(3.0f);
    }
}

TEST(UIManagerOverlay, TheClosingClipLoadsTheStageAndTheOpeningClipHidesTheOverlay) {
    UIWorld w("ui_overlay");
    eng::SceneObject* overlay = w.ui->Loading().Object();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->ActiveSelf()) << "shown from the start";
    w.ui->LoadUI();
    EXPECT_FALSE(overlay->ActiveSelf());
    eng::LogCapture log;
    w.stages->StartStage(1, 2);
    // The three waits follow the order of the hand-over: the overlay appears with its closing
    // clip, the stage exists by the time the opening clip plays, and the overlay then hides. Each
    // has its own limit, so a step that hangs fails at that step.
    ASSERT_TRUE(w.E().RunUntil([&] { return overlay->ActiveSelf(); }, 1));
    EXPECT_TRUE(overlay->GetComponent<eng::Animation>()->IsPlaying(LoadingOverlay::CLIP_CLOSE));
    ASSERT_TRUE(w.E().RunUntil([&] { return w.stages->CurrentStage() != nullptr; }, 4));
    EXPECT_EQ(w.stages->Run().CurrentStageNo, 2);
    EXPECT_TRUE(overlay->GetComponent<eng::Animation>()->IsPlaying(LoadingOverlay::CLIP_OPEN));
    ASSERT_TRUE(w.E().RunUntil([&] { return !overlay->ActiveSelf(); }, 1));
    EXPECT_EQ(w.ui->CurrentScreen(), UIManager::Screen::Play);
}

TEST(UIManagerErrors, AnErrorShownTwiceRestartsItsFlash) {
    UIWorld w("ui_error");
    eng::SceneObject* ads = w.Obj("Canvas/ErrorPopup/Ads");
    ASSERT_NE(ads, nullptr);
    EXPECT_FALSE(ads->ActiveSelf());
    w.ui->SetErrorPopup(ErrorType::Ads);
    EXPECT_TRUE(ads->ActiveSelf());
    EXPECT_FALSE(w.Obj("Canvas/ErrorPopup/Internet")->ActiveSelf());
    w.E().Advance(1.0f);
    // The state is fetched once and read again after the second call. One second in, its time is
    // above 0.9; showing the same error again must bring it back below 0.05, so the message gets
    // its full length rather than the remainder.
    auto* state = ads->GetComponent<eng::Animation>()->GetState(UIErrorPopup::CLIP);
    ASSERT_NE(state, nullptr);
    EXPECT_GT(state->time, 0.9f);
    w.ui->SetErrorPopup(ErrorType::Ads);
    EXPECT_LT(state->time, 0.05f);
    w.E().Advance(2.5f);
    EXPECT_FALSE(ads->ActiveSelf()) << "the flash hides itself";
}

TEST(UIManagerDebug, TheButtonsShowOnlyInDebugModeAndTwoQuickTapsStepOneStage) {
    UIWorld w("ui_debug");
    EXPECT_FALSE(w.Obj("Canvas/Safe/DebugNext")->ActiveSelf());
    // The flag is set first because SetDebugBtns is what applies it to the buttons.
    GameManager::instance()->IsDebugMode = true;
    w.ui->SetDebugBtns();
    EXPECT_TRUE(w.Obj("Canvas/Safe/DebugNext")->ActiveSelf());
    auto* label = w.Obj("Canvas/Safe/DebugAds/Label")->GetComponent<eng::Text>();
    EXPECT_EQ(label->text, "Ads Off");
    w.ui->AdsOnOff_OnClick();
    EXPECT_EQ(label->text, "Ads On");
    EXPECT_TRUE(w.ui->IsAdsOn());

    ASSERT_TRUE(w.Play(1));
    // Two taps 0.2 seconds apart count as a single step: from stage 1 to stage 2, not to 3.
    w.ui->DebugNextStage_OnClick();
    w.E().Advance(0.2f);
    w.ui->DebugNextStage_OnClick();
    w.E().Advance(1.0f);
    EXPECT_EQ(w.stages->Run().CurrentStageNo, 2);
}

TEST(UIManagerScreens, TheSafeAreaIsAppliedOnceAndAgainWhenItChanges) {
    // Created before the world, so that the message logged while the world starts up is captured
    // too. A count of 1 after several frames shows that the area is applied on a change and not on
    // every frame.
    eng::LogCapture log;
    UIWorld w("ui_safe");
    w.E().RunFrames(3);
    EXPECT_EQ(log.Count("New safe area applied to Safe"), 1);
    // Leaves 40 free at both ends of the 960 high screen: 40 + 880 = 920, and 960 - 920 = 40.
    eng::Screen::SetSafeArea(eng::Rect{0, 40, 540, 880});
    w.E().RunFrames(3);
    EXPECT_EQ(log.Count("New safe area applied to Safe: x=0, y=40, w=540, h=880 on full extents w=540, h=960"), 1)
        << log.Joined();
    // The area is set on Screen, not on this world, so it has to be cleared or it would carry over
    // into later tests.
    eng::Screen::SetSafeArea(std::nullopt);
}

TEST(UIManagerScreens, AStartupErrorIsShownOnScreen) {
    UIWorld w("ui_startup");
    w.ui->ShowStartupError("Table_Stage.csv: line 3 has 2 fields");
    EXPECT_TRUE(w.Shown("Canvas/StartupError"));
    EXPECT_NE(w.Obj("Canvas/StartupError/Text")->GetComponent<eng::Text>()->text.find("line 3"), std::string::npos);
}

TEST(UIManagerScreens, TheLobbyCardStartsTheStageAfterTheLastClearedOne) {
    UIWorld w("ui_lobby");
    // With stage 1 of mode 1 saved as cleared, the card's Play button must start stage 2.
    UserDataManager::instance()->SaveModeInfo(1, 1, 2);
    w.ui->SetLobby();
    EXPECT_TRUE(w.Shown("Canvas/Safe/Lobby"));
    EXPECT_FALSE(w.Shown("Canvas/Safe/Play"));
    w.Obj("Canvas/Safe/Lobby/ModeView/Card1/Play")->GetComponent<eng::Button>()->Click();
    // CurrentStage is tested first because Run().StagePlay matters only once a stage exists.
    // Waiting for play to begin gives the loading overlay time to finish before the screens are
    // compared.
    ASSERT_TRUE(w.E().RunUntil([&] { return w.stages->CurrentStage() && w.stages->Run().StagePlay; }, 6));
    EXPECT_EQ(w.stages->Run().CurrentStageNo, 2);
    EXPECT_EQ(UserDataManager::instance()->GetLastPlayMode(), 1);
    EXPECT_TRUE(w.Shown("Canvas/Safe/Play"));
    EXPECT_FALSE(w.Shown("Canvas/Safe/Lobby"));
}

// Closing early loses the reward: the button says so before, and a notice says so after.
TEST(HouseAdvertisement, ThePanelCountsDownAndItsCloseButtonEndsTheShowing) {
    // Both cases use a five second countdown. Watching for 1 second leaves 5 - 1 = 4 on the label
    // and earns result 0; watching for 6 seconds passes the end and earns result 1.
    struct Case {
        const char* what;
        float watch;
        int result;
        const char* label;
    } cases[] = {{"closed early", 1.0f, 0, "\u2715  No reward"}, {"watched to the end", 6.0f, 1, "Close"}};
    for (const auto& c : cases) {
        UIWorld w("ui_house_ad");
        auto* kit = eng::PublisherKit::Current();
        kit->Config().countdownSeconds = 5;
        // Keeps the panel open after the countdown, so that the test's own click on Close is what
        // ends the showing in both cases.
        kit->Config().autoClose = false;
        AdsManager::instance()->InitializeAds();
        // Lets time pass before asking, since the ad needs a moment to load after InitializeAds.
        ASSERT_TRUE([&] {
            w.AdvanceRealtime(1.0f);
            return kit->IsRewardedAdReady();
        }()) << c.what;
        // Collected in a list so that the comparison below also fails if the callback runs twice
        // or not at all.
        std::vector<int> results;
        AdsManager::instance()->ShowRewardAd(AdsType::RvClearAddGold, [&](int r) { results.push_back(r); });
        w.AdvanceRealtime(c.watch);
        ASSERT_TRUE(w.Shown("AdCanvas/Panel")) << c.what;
        const std::string countdown = w.Obj("AdCanvas/Panel/Countdown")->GetComponent<eng::Text>()->text;
        EXPECT_EQ(countdown, c.result == 1 ? "Reward earned!" : "Reward in 4") << c.what;
        EXPECT_EQ(w.Obj("AdCanvas/Panel/Close/Label")->GetComponent<eng::Text>()->text, c.label) << c.what;
        w.Obj("AdCanvas/Panel/Close")->GetComponent<eng::Button>()->Click();
        w.AdvanceRealtime(0.2f);
        EXPECT_FALSE(w.Shown("AdCanvas/Panel")) << c.what;
        EXPECT_EQ(results, std::vector<int>{c.result}) << c.what;
        EXPECT_EQ(w.Shown("AdCanvas/Notice"), c.result == 0) << c.what << ": the notice of a lost reward";
        w.AdvanceRealtime(3.0f);
        EXPECT_FALSE(w.Shown("AdCanvas/Notice")) << c.what;
    }
}

TEST(UIManagerDebug, SwitchingTheUIOffKeepsTheStickOnTheSecondCanvas) {
    UIWorld w("ui_onoff");
    eng::SceneObject* stick = w.Obj(kPlay + "/JoystickHolder/Joystick");
    // Remembered before the switch, because UIOnOff moves the stick to another parent and the
    // second call has to bring it back here.
    eng::SceneObject* holder = stick->Parent();
    w.ui->UIOnOff();
    EXPECT_FALSE(w.ui->IsUIOn());
    EXPECT_EQ(stick->Parent(), w.Obj("CanvasAds"));
    EXPECT_FALSE(w.ui->Canvas()->Enabled());
    w.ui->UIOnOff();
    EXPECT_EQ(stick->Parent(), holder);
    EXPECT_EQ(holder->Parent()->Children().front(), holder) << "beneath the rest of the play screen";
    EXPECT_TRUE(w.ui->Canvas()->Enabled());
}

namespace {
std::vector<Item_Hp*> ShownBars() {
    std::vector<Item_Hp*> out;
    // Passing false leaves out inactive objects, so bars resting in the pool are not counted as
    // shown.
    for (auto* bar : eng::Scene::Current()->FindObjectsOfType<Item_Hp>(false)) out.push_back(bar);
    return out;
}
}  // namespace

// Left with a bar up and gold in flight, a stage gives every piece back: no bar floats
// over the next stage or the panels, and the gold still reaches the player.
TEST(UIManagerPools, AnUnloadedStageGivesItsBarsAndGoldPiecesBack) {
    UIWorld w("ui_unload");
    // Taken before the stage is played, as stage 10 soon takes a bar out of the pool.
    const size_t freeBars = w.Pooled<Item_Hp>(false), freeDrops = w.Pooled<Item_Drop>(false);
    ASSERT_TRUE(w.Play(10));
    ASSERT_TRUE(w.E().RunUntil([&] { return w.Pooled<Item_Hp>(true) > 0; }, 3)) << "stage 10's enemy shows a bar";
    const int before = UserDataManager::instance()->Gold();
    // No time passes between these drops and the exit, so all three are still in flight when the
    // stage is left. Their 3 x 10 = 30 gold must be credited all the same.
    for (int i = 0; i < 3; ++i) w.ui->DropItem(ItemType::Gold, {100, 100, 0}, {120, 140, 0}, 10, i, true);
    w.play->PlayExit_OnClick();
    w.E().Advance(0.5f);
    EXPECT_EQ(w.Pooled<Item_Hp>(true), 0u);
    EXPECT_EQ(w.Pooled<Item_Hp>(false), freeBars);
    EXPECT_TRUE(ShownBars().empty());
    EXPECT_EQ(w.Pooled<Item_Drop>(false), freeDrops);
    EXPECT_EQ(UserDataManager::instance()->Gold(), before + 30);
    ASSERT_TRUE(w.Play(6));
    w.E().Advance(1.0f);
    EXPECT_TRUE(ShownBars().empty()) << "stage 6 has no tough enemy: no bar";
}

// A bar stands over its enemy from the moment it shows, and goes where the enemy goes.
TEST(UIManagerPools, ABarFollowsItsEnemy) {
    UIWorld w("ui_follow");
    ASSERT_TRUE(w.Play(10));
    ASSERT_TRUE(w.E().RunUntil([&] { return !ShownBars().empty(); }, 3));
    Item_Hp* bar = ShownBars().front();
    eng::SceneObject* enemy = bar->m_target.get();
    ASSERT_NE(enemy, nullptr);
    // Computed afresh on each call from the enemy's present position, with the bar's own canvas
    // and offset, so it stays right while the enemy moves.
    auto expected = [&] {
        return UISpace::WorldToUIWorldSpace(eng::Camera::main(), bar->m_canvas.get(), enemy->GetTransform()->Position(),
                                            0, bar->m_offset);
    };
    // Checks every one of 30 frames, starting right after the bar appears, so a bar that starts
    // elsewhere and drifts into place fails too.
    for (int frame = 0; frame < 30; ++frame) {
        w.E().RunFrames(1);
        ASSERT_LT(glm::distance(bar->GetTransform()->Position(), expected()), 0.5f) << "frame " << frame;
    }
    // A sudden jump followed by a single frame: the bar must catch up at once, without easing
    // towards the enemy.
    enemy->GetTransform()->SetPosition(enemy->GetTransform()->Position() + glm::vec3(-1.5f, 0, 0));
    w.E().RunFrames(1);
    EXPECT_LT(glm::distance(bar->GetTransform()->Position(), expected()), 0.5f) << "after the enemy moved";
}

// The result panels cover the stage: a tough enemy's bar is not drawn over them,
// and a blow after the result brings none back.
TEST(UIManagerPools, AResultTakesTheBarsOffTheScreen) {
    UIWorld w("ui_result_bars");
    ASSERT_TRUE(w.Play(10));
    ASSERT_TRUE(w.E().RunUntil([&] { return !ShownBars().empty(); }, 3));
    // Fetched before the result, since front() on the list would be invalid once the bars are
    // gone.
    eng::SceneObject* enemy = ShownBars().front()->m_target.get();
    w.stages->OnStageResult();
    w.play->StageResult(false, 0);
    w.E().RunFrames(2);
    EXPECT_TRUE(ShownBars().empty());
    // ShowHP gives back null after a result, so a caller must not count on getting a bar.
    EXPECT_EQ(w.ui->ShowHP(enemy, 0.5f), nullptr);
    EXPECT_TRUE(ShownBars().empty());
}
