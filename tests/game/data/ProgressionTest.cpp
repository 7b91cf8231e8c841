/*
 * Drives UserDataManager through the progress a player makes (stage stars, mode unlocks, gold,
 * items, rewards, visitors, drills) and checks it through the getters and, in several tests, in
 * the settings store. Each test builds a ProgressWorld, which hands over its tables first and then
 * loads the user, so later calls work on loaded records. Plain values such as ModeInfo_1 are
 * compared as stored, while JSON records are decrypted with the manager's key first. The callbacks
 * in `above` are replaced by a test before the call that is meant to use them.
 */
#include <gtest/gtest.h>

#include "engine/log/LogCapture.h"
#include "game/data/AES256Cipher.h"
#include "game/data/UserDataManager.h"
#include "tests/game/data/DataTestSupport.h"
#include "tests/game/data/SavedRecords.h"

using datatest::DataWorld;

namespace {

// Mode 1 has groups of stages 1 to 3 and 4 to 5, and mode 2 has one group of two. The group test
// relies on stage 3 ending its group and stage 4 not ending its own.
const char* kStages =
    "Mode,Group,Index,TypeA,TypeB,Bg\n"
    "1,1,1,1,1,A\n1,1,2,2,2,A\n1,1,3,3,3,A\n1,2,4,4,4,B\n1,2,5,5,5,B\n"
    "2,1,1,1,1,C\n2,1,2,2,2,C\n";

struct ProgressWorld : DataWorld {
    // The tables go to the base class before the body runs, so they are in place when LoadUser is
    // called.
    explicit ProgressWorld(const std::string& name, const std::map<std::string, std::string>& tables = {})
        : DataWorld(name, WithStages(tables)) {
        user = LoadUser();
    }
    // emplace leaves a Table_Stage that the test passed itself untouched, so kStages only fills
    // the gap.
    static std::map<std::string, std::string> WithStages(std::map<std::string, std::string> tables) {
        tables.emplace("Table_Stage", kStages);
        return tables;
    }
    UserDataManager* user = nullptr;
};

}  // namespace

TEST(Progression, StarsNeverFallAndTheModeKeyIsRewrittenEveryTime) {
    ProgressWorld w("ProgressStars");
    w.user->SaveModeInfo(1, 5, 2);
    // The key is spoiled behind the manager's back. The next save earns fewer stars and changes
    // nothing in memory, so the right text returns only if the key is rewritten even then.
    w.Store().SetString("ModeInfo_1", "stale");
    w.user->SaveModeInfo(1, 5, 0);
    EXPECT_EQ(w.user->GetStageRate(1, 5), 3);
    EXPECT_EQ(w.Store().GetString("ModeInfo_1"), "5:3&");

    w.user->SaveModeInfo(1, 2, 0);
    w.user->SaveModeInfo(1, 2, 1);
    EXPECT_EQ(w.user->GetStageRate(1, 2), 2);
    // Each entry is stage:stars&. Raising stage 2 from one star to two replaces its entry instead
    // of adding a second one.
    EXPECT_EQ(w.Store().GetString("ModeInfo_1"), "5:3&2:2&");
    // Stage 5 gives 3 and stage 2 gives 2; the unrecorded stages add nothing.
    EXPECT_EQ(w.user->GetModeAllRate(1), 5);
    EXPECT_EQ(w.user->GetStageRate(1, 4), 0);
}

TEST(Progression, RatingsAreClampedToZeroToThreeStars) {
    ProgressWorld w("ProgressClamp");
    // Stars are the rating plus one, held within 0 to 3: -4 becomes -3 and then 0, while 5 becomes
    // 6 and then 3. Each pair takes a fresh stage, because stars kept from an earlier pair would
    // hide a lower result.
    const std::pair<int, int> cases[] = {{-4, 0}, {-1, 0}, {0, 1}, {1, 2}, {2, 3}, {5, 3}};
    int stage = 1;
    for (const auto& [rating, stars] : cases) {
        w.user->SaveModeInfo(2, stage, rating);
        EXPECT_EQ(w.user->GetStageRate(2, stage), stars) << rating;
        ++stage;
    }
}

TEST(Progression, SkippedStagesCountAsRecordedAndTheLastClearIsTheHighest) {
    ProgressWorld w("ProgressSkipped");
    // A rating of -1 earns no star but still leaves a record, which is what moves the last clear
    // to 7.
    w.user->SaveModeInfo(2, 7, -1);
    EXPECT_EQ(w.user->GetStageRate(2, 7), 0);
    EXPECT_EQ(w.user->GetModeLastClearStageNo(2), 7);

    for (int stage : {1, 2, 9}) w.user->SaveModeInfo(1, stage, 2);
    // The highest recorded number counts, not how many there are: three records give 9. A mode
    // without records gives 0.
    EXPECT_EQ(w.user->GetModeLastClearStageNo(1), 9);
    EXPECT_EQ(w.user->GetModeLastClearStageNo(3), 0);
}

TEST(Progression, AGroupIsClearedByRecordingItsLastStage) {
    ProgressWorld w("ProgressGroup");
    EXPECT_FALSE(w.user->ClearCurrentGroup(1, 1, 3));
    w.user->SaveModeInfo(1, 3, 0);
    EXPECT_TRUE(w.user->ClearCurrentGroup(1, 1, 3));
    w.user->SaveModeInfo(1, 4, 0);
    // Stage 4 is recorded, but group 2 ends with stage 5, so the group is not cleared yet.
    EXPECT_FALSE(w.user->ClearCurrentGroup(1, 2, 4));

    // The group's own mark is separate from its stages: recording stage 3 did not set it, and it
    // stays 0 until SaveModeGroupClear is called.
    EXPECT_EQ(w.user->GetModeGroupClear(1, 1), 0);
    w.user->SaveModeGroupClear(1, 1);
    EXPECT_EQ(w.user->GetModeGroupClear(1, 1), 1);
    EXPECT_EQ(w.Store().GetInt("ModeGroupClear_1_1"), 1);
}

TEST(Progression, CheckNextModeUnLockComparesTheLastClearWithTheUnlockStages) {
    struct Case {
        int unlock, free, last, expected;
    };
    // The result is 0 before the unlock stage, 1 exactly on it, 2 between it and the free stage,
    // and 3 from the free stage on. The exact match is decided first: with unlock 10 and free 5, a
    // last clear of 10 gives 1 and 11 gives 3.
    const Case cases[] = {
        {10, 20, 0, 0},  {10, 20, 9, 0},  {10, 20, 10, 1}, {10, 20, 15, 2},
        {10, 20, 20, 3}, {10, 20, 25, 3}, {10, 5, 10, 1},  {10, 5, 11, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.unlock << "/" << c.free << " last " << c.last);
        ProgressWorld w("ProgressUnlock");
        // Mode 2 uses the second entry of each list; the leading 1 only fills the place of mode 1.
        w.above.modeUnLockClearStageNo = [&] { return std::vector<int>{1, c.unlock}; };
        w.above.modeFreeUnLockClearStageNo = [&] { return std::vector<int>{1, c.free}; };
        // A last clear of 0 is made by recording nothing at all.
        if (c.last > 0) w.user->SaveModeInfo(2, c.last, 2);
        EXPECT_EQ(w.user->CheckNextModeUnLock(2), c.expected);
    }
}

TEST(Progression, CheckNextModeUnLockWithoutUnlockStagesKeepsTheModeLocked) {
    ProgressWorld w("ProgressUnlockMissing");
    // One-entry lists hold nothing for mode 2, so the answer falls back to 0 with one log line,
    // although stage 4 lies past the 3 given for mode 1.
    w.above.modeUnLockClearStageNo = [] { return std::vector<int>{3}; };
    w.above.modeFreeUnLockClearStageNo = [] { return std::vector<int>{5}; };
    w.user->SaveModeInfo(2, 4, 2);
    eng::LogCapture log;
    EXPECT_EQ(w.user->CheckNextModeUnLock(2), 0);
    EXPECT_EQ(log.Count("no unlock stages are set for mode 2"), 1);
}

TEST(Progression, ModeOneIsAlwaysOpenAndOtherModesOpenWhenSaved) {
    ProgressWorld w("ProgressUnlockFlags");
    EXPECT_EQ(w.user->GetUnLockMode(1), 1);
    EXPECT_EQ(w.user->GetUnLockMode(2), 0);
    w.user->SaveUnLockMode(2);
    EXPECT_EQ(w.user->GetUnLockMode(2), 1);
    EXPECT_EQ(w.Store().GetInt("UnLockMode_2"), 1);

    EXPECT_EQ(w.user->GetLastPlayMode(), 1);
    w.user->SaveLastPlayMode(2);
    EXPECT_EQ(w.user->GetLastPlayMode(), 2);
}

TEST(Progression, GoldIsAddedAndSpentAndTheCounterRefreshed) {
    ProgressWorld w("ProgressGold");
    int refreshed = 0;
    w.above.refreshGold = [&] { ++refreshed; };
    w.user->AddGoldDrop(150);
    w.user->UseGold(40);
    EXPECT_EQ(w.user->Gold(), 110);
    // One refresh for the gold added and one for the gold spent.
    EXPECT_EQ(refreshed, 2);
    EXPECT_EQ(AES256Cipher::AES_decrypt(w.Store().GetString("GameData"), UserDataManager::key),
              R"({"playStage":0,"lastClearStage":0,"gold":110,"allClear":0})");
}

TEST(Progression, ItemsAreOwnedOnceEquippedAndMarkedNew) {
    ProgressWorld w("ProgressItems");
    auto* u = w.user;
    u->AddCharacter(3);
    u->AddCharacter(3);
    u->AddPunch(2);
    EXPECT_EQ(u->ChList(), std::vector<int>{3});
    EXPECT_TRUE(u->IsHaveCh(3));
    EXPECT_FALSE(u->IsHaveCh(1));
    EXPECT_TRUE(u->IsHavePunch(2));

    u->EquipItem(ItemType::Ch, 3);
    u->EquipItem(ItemType::Punch, 2);
    // A base-room item cannot be equipped here, so this call must leave both equipped ids alone.
    u->EquipItem(ItemType::BaseSub, 9);
    EXPECT_EQ(u->EquipChId(), 3);
    EXPECT_EQ(u->EquipPunchId(), 2);

    for (int id : {3, 5, 3}) u->SaveInvenNoti(ItemType::Ch, id);
    u->SaveInvenNoti(ItemType::Punch, 2);
    // Base-room items have no notice list; the stored JSON below shows that nothing was added for
    // them.
    u->SaveInvenNoti(ItemType::BaseSub, 4);
    EXPECT_EQ(u->ChNotiList(), (std::vector<int>{3, 5}));
    u->RemoveInvenNoti(ItemType::Ch, 5);
    EXPECT_EQ(u->ChNotiList(), std::vector<int>{3});
    // Id 0 empties the whole list of that kind, and the punch list keeps its entry.
    u->RemoveInvenNoti(ItemType::Ch, 0);
    EXPECT_TRUE(u->ChNotiList().empty());
    EXPECT_EQ(u->PunchNotiList(), std::vector<int>{2});

    EXPECT_EQ(AES256Cipher::AES_decrypt(w.Store().GetString("GameItemData"), UserDataManager::key),
              R"({"equipChId":3,"equipPunchId":2,"chList":[3],"punchList":[2],"chNotiList":[],"punchNotiList":[2]})");
}

TEST(Progression, TheRewardTrackOffersEachUnownedItemOncePerPass) {
    // The track offers character 3, then punch 2, then base-room item 4.
    ProgressWorld w("ProgressReward", {{"Table_Reward",
                                        "Index,ItemType,Id,GetStep\n"
                                        "1,2,3,4\n"
                                        "2,3,2,4\n"
                                        "3,4,4,4\n"}});
    auto* u = w.user;
    u->AddCharacter(3);
    EXPECT_EQ(u->GetRewardIndex(), 2);
    // This marks the punch as buyable and also as offered in this pass, so the track moves on to
    // row 3.
    u->AddMaxStep(ItemType::Punch, 2);
    EXPECT_TRUE(u->IsMaxStepPunch(2));
    EXPECT_TRUE(u->IsUnLockRewardPunch(2));
    EXPECT_EQ(u->GetRewardIndex(), 3);
    u->AddMaxStep(ItemType::BaseSub, 4);
    EXPECT_TRUE(u->IsRewardBaseSubItem(4));
    // 0 means that no row is left to offer.
    EXPECT_EQ(u->GetRewardIndex(), 0);

    // A new pass forgets which rows were offered but keeps what is buyable and what is owned.
    u->ClearUnLockRewardIndex();
    EXPECT_EQ(u->GetRewardIndex(), 2);  // the punch is still not owned
    EXPECT_TRUE(u->IsMaxStepPunch(2));  // and stays buyable

    u->AddMaxStep(ItemType::Punch, 2);
    u->AddPunch(2);
    u->RemoveMaxStep(ItemType::Punch, 2);
    EXPECT_FALSE(u->IsMaxStepPunch(2));
    EXPECT_FALSE(u->IsUnLockRewardPunch(2));
    // With both marks gone, row 2 is now passed over because the punch is owned.
    EXPECT_EQ(u->GetRewardIndex(), 3);
    u->AddSubBaseItem(4);
    EXPECT_EQ(u->GetRewardIndex(), 0);
}

TEST(Progression, TheRewardMeterStepReturnsToZero) {
    ProgressWorld w("ProgressMeter");
    savedrecords::SetMeterStepAndReload(3);
    ASSERT_EQ(w.user->RewardCurrentStep(), 3);
    w.user->RemoveRewardStep();
    EXPECT_EQ(w.user->RewardCurrentStep(), 0);
    // Loading again shows that the zero reached the store and not just memory.
    w.user->Load(nullptr);
    EXPECT_EQ(w.user->RewardCurrentStep(), 0);
}

TEST(Progression, VisitorsCycleThroughThoseNotYetInvited) {
    ProgressWorld w("ProgressVisitors", {{"Table_Visitor",
                                          "Id,Name,Image,RewardGold\n"
                                          "1,V1,V1,10\n2,V2,V2,20\n3,V3,V3,30\n"}});
    auto* u = w.user;
    EXPECT_TRUE(u->IsRemainVisitor());
    // With visitor 2 already invited, the cycle steps over it: 1, 3, 1, 3.
    u->AddVisitor(2);
    EXPECT_EQ(u->GetCurrentVisitorId(), 1) << "the first after none shown";
    EXPECT_EQ(u->GetCurrentVisitorId(), 3);
    EXPECT_EQ(u->GetCurrentVisitorId(), 1);
    EXPECT_EQ(u->GetCurrentVisitorId(), 3);

    u->AddVisitor(1);
    u->AddVisitor(3);
    EXPECT_FALSE(u->IsRemainVisitor());
    // -1 means nobody is left to show, and asking must not overwrite the saved last visitor.
    EXPECT_EQ(u->GetCurrentVisitorId(), -1);
    EXPECT_NE(savedrecords::Json("GameBaseItemData").find(R"("lastVisitorId":3,)"), std::string::npos)
        << "the last one shown stays";
}

TEST(Progression, DrillUsesCountDownToZero) {
    ProgressWorld w("ProgressDrill");
    EXPECT_EQ(w.user->GetDrillCount(), 2);
    w.user->UseDrillCount(2);
    EXPECT_EQ(w.user->GetDrillCount(), 1);
    w.user->UseDrillCount(0);
    EXPECT_EQ(w.user->GetDrillCount(), 0);
    w.user->SaveDrillCount(3);
    EXPECT_EQ(w.user->GetDrillCount(), 3);
}

TEST(Progression, BaseRoomItemsAreAddedOnce) {
    ProgressWorld w("ProgressBaseRoom");
    for (int id : {2, 2, 1}) w.user->AddMainBaseItem(id);
    w.user->AddSubBaseItem(5);
    // The list keeps the order of first adding, so 2, 2, 1 gives 2, 1 and is not sorted.
    EXPECT_EQ(w.user->MainBaseItemList(), (std::vector<int>{2, 1}));
    EXPECT_EQ(w.user->SubBaseItemList(), std::vector<int>{5});
}
