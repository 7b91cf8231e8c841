/*
 * Checks how TableManager turns CSV tables into lookups and how it stops when a table is bad. A
 * test hands rows to a DataWorld, which by default has loaded the tables by the time it is built,
 * and then compares the manager's answers. The failure tests pass false as the last argument, so
 * they can set a callback or remove a file first, and then call LoadTables themselves. LogCapture
 * has to exist before the calls whose lines are counted.
 */
#include <gtest/gtest.h>

#include "engine/log/LogCapture.h"
#include "game/data/TableManager.h"
#include "tests/game/data/DataTestSupport.h"

using datatest::DataWorld;

namespace {

// Mode 2's row sits between rows of mode 1, so a lookup cannot rely on the rows of one mode being
// adjacent. TypeB differs from Index in each row, for example 14 for stage 4, so an answer taken
// from the wrong column shows up.
const char* kStages =
    "Mode,Group,Index,TypeA,TypeB,Bg\n"
    "1,1,1,1,11,Street\n"
    "1,1,2,2,12,Street2\n"
    "1,2,3,3,13,Harbor\n"
    "2,1,1,1,21,Ice\n"
    "1,2,4,4,14,Harbor\n"
    "1,3,5,5,15,Castle\n";

}  // namespace

TEST(TableManager, StageLookupsFollowTheRowsOfEachMode) {
    DataWorld world("TableStageLookups", {{"Table_Stage", kStages}});
    ASSERT_TRUE(world.tablesLoaded);
    const TableManager& t = *world.tableManager;

    EXPECT_EQ(t.ModeNums, (std::vector<int>{1, 2}));
    EXPECT_EQ(t.GetModeStageCount(1), 5);
    EXPECT_EQ(t.GetModeStageCount(2), 1);
    // A stage is worth three stars, so the five stages of mode 1 give 15.
    EXPECT_EQ(t.GetModeRateAllCount(1), 15);
    // The answer is the TypeB cell: stage 4 of mode 1 is the row 1,2,4,4,14.
    EXPECT_EQ(t.ModeStageNo(1, 4), 14);
    EXPECT_EQ(t.ModeStageGroupNo(1, 3), 2);
    EXPECT_EQ(t.GetModeGroups(1), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(t.GetModeGroupStageIndexs(1, 2), (std::vector<int>{3, 4}));
    EXPECT_EQ(t.GetModeGroupLastStageNo(1, 2), 4);
    EXPECT_EQ(t.GetGroupBg(1, 1), "Street");  // the first row of the group

    // A mode or group without rows.
    EXPECT_EQ(t.ModeStageNo(9, 1), 1);
    // The fallback differs by kind of answer: stage and group numbers fall back to 1, counts to 0,
    // and lists and names to empty. A caller cannot tell a fallback 1 from a real one by the value
    // alone.
    EXPECT_EQ(t.ModeStageGroupNo(9, 1), 1);
    EXPECT_EQ(t.GetModeStageCount(9), 0);
    EXPECT_EQ(t.GetModeRateAllCount(9), 0);
    EXPECT_TRUE(t.GetModeGroups(9).empty());
    EXPECT_TRUE(t.GetModeGroupStageIndexs(1, 7).empty());
    EXPECT_EQ(t.GetModeGroupLastStageNo(1, 7), 0);
    EXPECT_EQ(t.GetGroupBg(1, 7), "");

    // A stage the mode does not have answers like a missing mode, and says so.
    eng::LogCapture log;
    EXPECT_EQ(t.ModeStageNo(1, 6), 1);
    EXPECT_EQ(t.ModeStageGroupNo(1, 0), 1);
    // One line is for stage 6, past the five stages, and one for stage 0, since stages start at 1.
    // The capture starts after the mode 9 lookups, so they cannot add to the count.
    EXPECT_EQ(log.Count("mode 1 has no stage"), 2);
}

TEST(TableManager, TwentyStagesGiveSixtyStars) {
    std::string stages = "Mode,Group,Index,TypeA,TypeB,Bg\n";
    // Integer division puts ten stages in each group: stage 10 gives 9 / 10 + 1 = 1 and stage 11
    // gives 10 / 10 + 1 = 2. That is why the last stage of group 1 must be 10.
    for (int i = 1; i <= 20; ++i) stages += fmt::format("2,{},{},{},{},G\n", (i - 1) / 10 + 1, i, i, i);
    DataWorld world("TableTwentyStages", {{"Table_Stage", stages}});
    EXPECT_EQ(world.tableManager->GetModeRateAllCount(2), 60);
    EXPECT_EQ(world.tableManager->GetModeGroupLastStageNo(2, 1), 10);
}

TEST(TableManager, ABlankLineEndsTheStageTable) {
    DataWorld world("TableBlankLine", {{"Table_Stage",
                                        "Mode,Group,Index,TypeA,TypeB,Bg\n"
                                        "1,1,1,1,1,A\n"
                                        "1,1,2,2,2,A\n"
                                        "\n"
                                        "1,1,3,3,3,A\n"}});
    // A blank line is a normal end, not an error: the load succeeds, and the row for stage 3 below
    // it is not read.
    EXPECT_TRUE(world.tablesLoaded);
    EXPECT_EQ(world.tableManager->GetModeStageCount(1), 2);
}

// Repeated ids are allowed in the character and reward tables, and the later row replaces the
// earlier one. The base item table differs: there a repeated type and index pair fails the load,
// as the failure cases further down show.
TEST(TableManager, ItemLookupsKeepTheLastMatchingRow) {
    DataWorld world("TableItemLookups", {{"Table_Ch",
                                          "Id,Name,Image,GetType,PriceType,Price\n"
                                          "1,Player_01,P1,1,0,0\n"
                                          "2,Player_02,P2,3,1,750\n"
                                          "2,Player_02b,P2b,3,2,0\n"},
                                         {"Table_Punch",
                                          "Id,Name,PunchName,Image,GetType,PriceType,Price\n"
                                          "4,Rocket_01,RocketHeld,RocketPic,2,2,0\n"},
                                         {"Table_Reward", "Index,ItemType,Id,GetStep\n1,2,2,4\n1,3,4,4\n"},
                                         {"Table_BaseItem",
                                          "BaseItemType,Index,Name,Image,PriceType,Price\n"
                                          "1,1,Main_Sofa,Sofa,1,500\n"
                                          "2,1,Sub_Plant,Plant,1,200\n"},
                                         {"Table_Visitor", "Id,Name,Image,RewardGold\n3,Visitor_03,V3,200\n"}});
    ASSERT_TRUE(world.tablesLoaded);
    const TableManager& t = *world.tableManager;

    ASSERT_NE(t.GetChInfo(2), nullptr);
    EXPECT_EQ(t.GetChInfo(2)->name, "Player_02b");
    EXPECT_EQ(t.GetChInfo(2)->priceType, PriceType::Ads);
    // An id without a row gives null, so callers have to check the pointer before using it.
    EXPECT_EQ(t.GetChInfo(5), nullptr);

    const TablePunchInfo* rocket = t.GetPunchInfo(4);
    ASSERT_NE(rocket, nullptr);
    EXPECT_EQ(rocket->name, "Rocket_01");
    EXPECT_EQ(rocket->punchName, "RocketHeld");
    EXPECT_EQ(rocket->image, "RocketPic");

    ASSERT_NE(t.GetRewardInfo(1), nullptr);
    // Both reward rows have index 1; the second has item type 3, which is Punch, and wins over the
    // first with type 2.
    EXPECT_EQ(t.GetRewardInfo(1)->itemType, ItemType::Punch);
    EXPECT_EQ(t.GetRewardInfo(0), nullptr);

    // Base items are found by type and index together: index 1 exists under both Main and Sub, and
    // each must lead to its own row.
    ASSERT_NE(t.GetBaseItemInfo(BaseItemType::Sub, 1), nullptr);
    EXPECT_EQ(t.GetBaseItemInfo(BaseItemType::Sub, 1)->name, "Sub_Plant");
    EXPECT_EQ(t.GetBaseItemInfo(BaseItemType::Main, 1)->price, 500);
    EXPECT_EQ(t.GetBaseItemInfo(BaseItemType::Main, 2), nullptr);
    // A type with no rows at all also answers null, just like a missing index within a known type.
    EXPECT_EQ(t.GetBaseItemInfo(BaseItemType::Punch, 1), nullptr);

    ASSERT_NE(t.GetVisitorInfo(3), nullptr);
    EXPECT_EQ(t.GetVisitorInfo(3)->rewardGold, 200);
}

// Tables without rows are valid. Loaded must already be true once the constructor returns, so
// callers can use the manager without waiting for a later frame.
TEST(TableManager, HeaderOnlyTablesStillFinishBeforeLoadGameTableReturns) {
    DataWorld world("TableHeaderOnly");
    EXPECT_TRUE(world.tablesLoaded);
    EXPECT_TRUE(world.tableManager->Loaded());
    EXPECT_FALSE(world.tableManager->LoadFailed());
    EXPECT_TRUE(world.tableManager->ModeNums.empty());
}

TEST(TableManager, ATableThatFailsPartWayStopsStartUpWithOneLineNamingTheCell) {
    struct Case {
        const char* table;
        const char* text;
        const char* logged;  ///< what the line must say
        size_t rowsKept;
    };
    const Case cases[] = {
        {"Table_Stage", "Mode,Group,Index,TypeA,TypeB\n1,1,1,1,1\n",
         "Table/Table_Stage.csv line 2, column \"Bg\": the header has no such column", 0},
        {"Table_Stage", "Mode,Group ,Index,TypeA,TypeB,Bg\n1,1,1,1,1,A\n", "column \"Group\"", 0},
        {"Table_Ch", "Id,Name,Image,GetType,PriceType,Price\n1,A,A,1,0,0\n2,B,B,x,0,0\n",
         "Table/Table_Ch.csv line 3, column \"GetType\": \"x\" is not an integer", 1},
        {"Table_Ch", "Id,Name,Image,GetType,PriceType,Price\n1,A,A,1,0,1.5\n", "column \"Price\": \"1.5\"", 0},
        {"Table_Visitor", "Id,Name,Image,RewardGold\n1,V,V,\n", "column \"RewardGold\": the cell is empty", 0},
        {"Table_Reward", "Index,ItemType,Id,GetStep\n1,2,3,4\n2,2\n",
         "Table/Table_Reward.csv line 3, column \"Id\": the row is shorter than the header", 1},
        {"Table_BaseItem", "BaseItemType,Index,Name,Image,PriceType,Price\n1,1,A,A,1,5\n1,2,B,B,1,5\n1,1,C,C,1,5\n",
         "Table/Table_BaseItem.csv line 4, column \"Index\": item 1 of type 1 is listed twice", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        eng::LogCapture log;
        // Loading is held back so that LoadFailedAction is in place before anything can fail.
        DataWorld world("TableFails", {{c.table, c.text}}, false);
        std::string reported;
        int failedCalls = 0;
        world.tableManager->LoadFailedAction = [&](const std::string& e) {
            reported = e;
            ++failedCalls;
        };
        world.LoadTables();

        EXPECT_FALSE(world.tablesLoaded);
        EXPECT_FALSE(world.tableManager->Loaded());
        EXPECT_TRUE(world.tableManager->LoadFailed());
        EXPECT_EQ(failedCalls, 1);
        EXPECT_NE(world.tableManager->LoadError().find(c.logged), std::string::npos) << world.tableManager->LoadError();
        EXPECT_EQ(reported, world.tableManager->LoadError());
        // The failure is logged once, with the same text that LoadError returns and the callback
        // receives.
        EXPECT_EQ(log.Count(c.logged), 1);
        const std::string table = c.table;
        const TableManager& t = *world.tableManager;
        // Picks the container that belongs to the broken table. The at(Main) lookup throws if Main
        // has no entry, so a base item case needs at least one Main row that loads before the
        // failure.
        const size_t kept = table == "Table_Ch"         ? t.ChInfoList().size()
                            : table == "Table_Visitor"  ? t.VisitorInfoList().size()
                            : table == "Table_Reward"   ? t.RewardInfoList().size()
                            : table == "Table_BaseItem" ? t.BaseItemInfoList().at(BaseItemType::Main).size()
                                                        : static_cast<size_t>(t.GetModeStageCount(1));
        EXPECT_EQ(kept, c.rowsKept);
    }
}

TEST(TableManager, AMissingTableStopsStartUp) {
    DataWorld world("TableMissing", {}, false);
    // The file has to go after the world has set up its folder and before LoadTables reads it.
    std::filesystem::remove(eng::Resources::Current()->Root() / "Table/Table_Punch.csv");
    eng::LogCapture log;
    world.LoadTables();
    EXPECT_FALSE(world.tablesLoaded);
    EXPECT_TRUE(world.tableManager->LoadFailed());
    // The message names the resource without its .csv ending, unlike the cell errors, which give
    // the full file name.
    EXPECT_EQ(world.tableManager->LoadError(), "no file Table/Table_Punch");
    EXPECT_EQ(log.Count("no file Table/Table_Punch"), 1);
}
