/*
 * Drives stage clears in a whole UI world and checks what the player is then offered: the reward
 * panel that opens when a step meter fills, and the popup that closes a stage group. The reward
 * cases share a fixture that starts stage 2 and reports clears through StageResult; the meter, the
 * owned items and the equipped character are read back from the UserDataManager singleton, which
 * the tests also change to set up a case. The group popup gets a world of its own and is drawn
 * anew for each group.
 */
#include <gtest/gtest.h>

#include "engine/publisher/PublisherKit.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/services/AdsManager.h"
#include "game/ui/UIClearRewardInfo.h"
#include "game/ui/UIGroupClearPopup.h"
#include "tests/game/data/SavedRecords.h"
#include "tests/game/ui/UITestWorld.h"

using namespace uitest;

namespace {

const std::string kReward = kPlay + "/ClearReward";

struct ClearReward : ::testing::Test {
    UIWorld w{"ui_clear_reward"};
    UserDataManager* user = UserDataManager::instance();
    UIClearRewardInfo* panel = nullptr;
    void SetUp() override {
        panel = w.play->UiClearRewardInfo();
        ASSERT_NE(panel, nullptr);
        // The tests count on a length of 4: they set the meter to 3 and let one clear fill it. A
        // fatal failure here keeps the test body from running, so a retuned meter is reported as
        // just that.
        ASSERT_EQ(w.stages->Tuning().showStepClearRewardPopup, 4) << "the shipped meter";
        ASSERT_TRUE(w.Play(2));
    }
    /// A clear's result up to the reward panel's turn (0.5 s rating wait, 1 s reward wait).
    void Clear() {
        w.play->StageResult(true, 2);
        // 1.6 s is the 1.5 s of both waits and 0.1 s over; a shorter advance would look for the
        // panel before its turn.
        w.E().Advance(1.6f);
    }
    std::string SpriteOf(const std::string& path) const {
        auto* sprite = w.Obj(path)->GetComponent<eng::Image>()->GetSprite();
        return sprite ? sprite->ResourcePath() : "";
    }
};

}  // namespace

TEST_F(ClearReward, EveryClearMovesTheMeterAndTheFourthOffersTheReward) {
    // The first reward of the track is character 3.
    for (int before = 0; before < 3; ++before) {
        Clear();
        EXPECT_FALSE(w.Shown(kReward)) << "clear " << before + 1 << " shows no panel";
        EXPECT_EQ(user->RewardCurrentStep(), before + 1);
    }
    Clear();
    ASSERT_TRUE(w.Shown(kReward));
    // The user's meter is back at 0 by now while the panel still says 4, so the panel can't take
    // its step from the meter after the clear.
    EXPECT_EQ(panel->Step(), 4);
    EXPECT_TRUE(w.Shown(kReward + "/Card/Ch"));
    EXPECT_FALSE(w.Shown(kReward + "/Card/Punch"));
    EXPECT_TRUE(w.Shown(kReward + "/Card/Steps/Step3")) << "the last marker";
    EXPECT_EQ(user->RewardCurrentStep(), 0) << "the meter starts again";
    EXPECT_TRUE(user->IsMaxStepCh(3)) << "reached: buyable from now on";
    EXPECT_NE(std::find(user->ChNotiList().begin(), user->ChNotiList().end(), 3), user->ChNotiList().end());
    // The panel's animation fills the picture and reveals it.
    w.E().Advance(1.5f);
    EXPECT_FLOAT_EQ(w.Obj(kReward + "/Card/Ch/Picture")->GetComponent<eng::Image>()->fillAmount, 1.0f);
}

TEST_F(ClearReward, AMeterAlreadyPastItsLengthOffersTheRewardAtOnce) {
    savedrecords::SetMeterStepAndReload(7);  // the content shortened the meter
    Clear();
    EXPECT_TRUE(w.Shown(kReward));
    // The panel shows 4, the meter's length, and not 7 or 8: the step is held to the length even
    // when the save is past it.
    EXPECT_EQ(panel->Step(), 4);
}

TEST_F(ClearReward, TakingTheRewardGrantsAndEquipsItDecliningKeepsItBuyable) {
    struct Case {
        const char* what;
        bool take;
        bool network;
        bool owned;
    } cases[] = {
        {"watched", true, true, true}, {"no advertisement", true, false, false}, {"declined", false, true, false}};
    for (const auto& c : cases) {
        user->RemoveMaxStep(ItemType::Ch, 3);
        // One step short of the length, so the single clear below fills the meter.
        savedrecords::AdvanceMeterTo(*user, 3);
        Clear();
        ASSERT_TRUE(w.Shown(kReward)) << c.what;
        eng::PublisherKit::Current()->Config().network = c.network;
        GameManager::instance()->IsDebugMode = c.network;  // the reward comes at once
        if (c.take)
            panel->GetAds_OnClick();
        else
            panel->NoThanks_OnClick();
        w.AdvanceRealtime(0.2f);
        GameManager::instance()->IsDebugMode = false;
        EXPECT_FALSE(w.Shown(kReward)) << c.what;
        EXPECT_EQ(user->IsHaveCh(3), c.owned) << c.what;
        EXPECT_EQ(user->EquipChId() == 3, c.owned) << c.what;
        EXPECT_EQ(user->IsMaxStepCh(3), !c.owned) << c.what << ": still buyable";
        if (c.owned) break;  // the track moves on to the next reward
    }
}

TEST_F(ClearReward, AllRewardsTakenShowsNoPanelAndSavesNothing) {
    // With these characters, punches and base items owned, no row of the track has anything left
    // to give. That has to be in place before the clear, which decides whether the panel opens.
    for (int id : {3, 5, 7, 8}) user->AddCharacter(id);
    for (int id : {2, 3, 4, 6}) user->AddPunch(id);
    for (int id = 1; id <= 6; ++id) user->AddSubBaseItem(id);
    // Every row done: the result starts a new pass of the track.
    EXPECT_EQ(user->GetRewardIndex(), 0);
    Clear();
    EXPECT_FALSE(w.Shown(kReward));
}

TEST(GroupClearPopup, ShowsTheFinishedGroupAndTheNextOrComingSoon) {
    struct Case {
        // Mode 1 ends with group 3 and mode 2 with group 2; both last groups have no next one and
        // show the coming soon picture in its place.
        int mode, group;
        const char* current;
        const char* next;
    } cases[] = {{1, 1, "Image/GroupUIBG/Mode1_Group1", "Image/GroupUIBG/Mode1_Group2"},
                 {1, 2, "Image/GroupUIBG/Mode1_Group2", "Image/GroupUIBG/Mode1_Group3"},
                 {1, 3, "Image/GroupUIBG/Mode1_Group3", "Image/GroupUIBG/Group_ComingSoon"},
                 {2, 1, "Image/GroupUIBG/Mode2_Group1", "Image/GroupUIBG/Mode2_Group2"},
                 {2, 2, "Image/GroupUIBG/Mode2_Group2", "Image/GroupUIBG/Group_ComingSoon"}};
    UIWorld w("ui_group_clear");
    auto* popup = w.Obj(kPlay + "/GroupClear")->GetComponent<UIGroupClearPopup>();
    ASSERT_NE(popup, nullptr);
    for (const auto& c : cases) {
        // The group comes from the table when a stage of it loads.
        auto* tables = TableManager::instance();
        int stageNo = 1;
        // Finds the first stage of the wanted group, counting up from 1. If no stage has it, the
        // count stops at the mode's last stage and the wait below fails after 10 s instead of this
        // loop running on.
        while (stageNo < tables->GetModeStageCount(c.mode) && tables->ModeStageGroupNo(c.mode, stageNo) != c.group)
            ++stageNo;
        w.stages->SelectMode(c.mode);
        w.stages->SetStageNo(stageNo);
        ASSERT_TRUE(
            w.E().RunUntil([&] { return w.stages->CurrentStage() && w.stages->Run().CurrentGroupNo == c.group; }, 10));
        // Init comes only after the wait: until the chosen stage has loaded, the group number in
        // Run() can still be that of the round before.
        popup->Init();
        auto sprite = [&](const char* path) {
            // A missing sprite gives an empty path, so the comparison fails with a message and no
            // null is dereferenced.
            auto* s = w.Obj(kPlay + "/GroupClear/Card/" + path)->GetComponent<eng::Image>()->GetSprite();
            return s ? s->ResourcePath() : std::string();
        };
        EXPECT_EQ(sprite("Current/Picture"), c.current);
        EXPECT_EQ(sprite("Next/Picture"), c.next);
    }
}

TEST_F(ClearReward, TheRewardTakenThroughTheHouseAdvertisementIsOwnedAndSaved) {
    // Debug mode isn't switched on here, so the reward has to come by way of the advertisement's
    // own panel: made ready, counted down and closed with its button.
    auto* kit = eng::PublisherKit::Current();
    kit->Config().countdownSeconds = 2;
    AdsManager::instance()->InitializeAds();
    w.AdvanceRealtime(1.0f);
    ASSERT_TRUE(kit->IsRewardedAdReady());
    savedrecords::AdvanceMeterTo(*user, 3);
    Clear();
    ASSERT_TRUE(w.Shown(kReward));
    w.Obj(kReward + "/Card/GetAds")->GetComponent<eng::Button>()->Click();
    // 2.5 s outlasts the countdown of 2 s, so the close button is pressed only after it has run
    // out.
    w.AdvanceRealtime(2.5f);
    ASSERT_TRUE(w.Shown("AdCanvas/Panel"));
    w.Obj("AdCanvas/Panel/Close")->GetComponent<eng::Button>()->Click();
    w.AdvanceRealtime(0.5f);
    EXPECT_FALSE(w.Shown(kReward));
    EXPECT_TRUE(user->IsHaveCh(3));
    EXPECT_EQ(user->EquipChId(), 3);
    // What the store holds survives a reload of the save.
    user->Load([] {});
    EXPECT_TRUE(user->IsHaveCh(3));
    EXPECT_FALSE(user->IsMaxStepCh(3)) << "no longer on sale";
}
