/*
 * Loads the tables from the game's content folder and checks the rules that their rows must keep:
 * encoding, numbering, unique keys, and rewards that name existing items. The fixture loads them
 * through TableManager before each test, and the tests only read them. A failure here points at
 * the table data, so the traces and messages name the row, item or file wherever they can.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "game/data/TableManager.h"
#include "tests/support/TestEngine.h"

namespace {

struct ShippedTables : ::testing::Test {
    void SetUp() override {
        tables = TableManager::instance();
        // The callback has to run before LoadGameTable returns, because `loaded` is tested right
        // after it. A failed ASSERT in SetUp also keeps the test body from running on empty
        // tables.
        tables->LoadGameTable([this] { loaded = true; });
        ASSERT_TRUE(loaded) << tables->LoadError();
    }
    test::TestEngine engine{"ShippedTables"};
    TableManager* tables = nullptr;
    bool loaded = false;
};

// Stops at the first repeated key, and an empty list passes. Keys are held as int, so `key` must
// return something that fits one.
template <class List, class Key>
bool Unique(const List& list, Key key) {
    std::set<int> seen;
    for (const auto& row : list)
        if (!seen.insert(key(row)).second) return false;
    return true;
}

}  // namespace

TEST_F(ShippedTables, AreUtf8WithAByteOrderMark) {
    for (const char* name : {"Stage", "Reward", "Ch", "Punch", "BaseItem", "Visitor"}) {
        std::ifstream in(std::filesystem::path(RH_CONTENT_DIR) / "Table" / (std::string("Table_") + name + ".csv"),
                         std::ios::binary);
        char bom[3] = {};
        // A file shorter than three bytes leaves zeros in the buffer, and the comparison then
        // fails as it should.
        in.read(bom, 3);
        EXPECT_EQ(std::string(bom, 3), "\xEF\xBB\xBF") << name;
    }
}

TEST_F(ShippedTables, StagesAreInOrderWithGroupsNumberedFromOne) {
    // ASSERT, because front() must not be called on an empty list.
    ASSERT_FALSE(tables->ModeNums.empty());
    EXPECT_EQ(tables->ModeNums.front(), 1);
    for (const int mode : tables->ModeNums) {
        SCOPED_TRACE(mode);
        const auto& rows = tables->ModeInfos().at(mode);
        int expectedGroup = 1;
        for (size_t k = 0; k < rows.size(); ++k) {
            // Rows count from 0 and stage numbers from 1, so row 0 must hold stage 1.
            EXPECT_EQ(rows[k].index, static_cast<int>(k) + 1);
            EXPECT_EQ(rows[k].mode, mode);
            // Groups run 1, 2, 3 ... in row order, each in one block.
            if (rows[k].group != expectedGroup) {
                EXPECT_EQ(rows[k].group, expectedGroup + 1) << "row " << k + 1;
                // Takes the group actually found, so one gap is reported once: groups 1, 1, 3, 3
                // fail at the first 3 and not again at the second.
                expectedGroup = rows[k].group;
            }
            EXPECT_FALSE(rows[k].bg.empty());
            EXPECT_EQ(rows[k].bg, tables->GetGroupBg(mode, rows[k].group)) << "one picture per group";
            EXPECT_GT(rows[k].stageNoB, 0);
        }
        // Within a mode no two stages may share a stageNoB; two modes may.
        EXPECT_TRUE(Unique(rows, [](const TableStageInfo& r) { return r.stageNoB; }));
    }
}

TEST_F(ShippedTables, HoldTheGamesItemsWithUniqueKeys) {
    const auto& chs = tables->ChInfoList();
    const auto& punches = tables->PunchInfoList();
    const auto& items = tables->BaseItemInfoList();
    // The sizes are lower bounds, so adding rows does not break the test while losing some does.
    EXPECT_GE(chs.size(), 8u);
    EXPECT_GE(punches.size(), 6u);
    // Both kinds must be present before at() is called below, since it throws on a missing key.
    ASSERT_TRUE(items.count(BaseItemType::Main) && items.count(BaseItemType::Sub));
    EXPECT_GE(items.at(BaseItemType::Main).size(), 6u);
    EXPECT_GE(items.at(BaseItemType::Sub).size(), 8u);
    EXPECT_GE(tables->VisitorInfoList().size(), 6u);
    EXPECT_GE(tables->RewardInfoList().size(), 12u);

    EXPECT_TRUE(Unique(chs, [](const TableChInfo& r) { return r.id; }));
    EXPECT_TRUE(Unique(punches, [](const TablePunchInfo& r) { return r.id; }));
    EXPECT_TRUE(Unique(tables->VisitorInfoList(), [](const TableVisitorInfo& r) { return r.id; }));
    EXPECT_TRUE(Unique(tables->RewardInfoList(), [](const TableRewardInfo& r) { return r.index; }));

    // The starting character and punch.
    ASSERT_NE(tables->GetChInfo(1), nullptr);
    EXPECT_EQ(tables->GetChInfo(1)->name, "Player_01");
    EXPECT_EQ(tables->GetChInfo(1)->getType, 1);
    ASSERT_NE(tables->GetPunchInfo(1), nullptr);
    EXPECT_EQ(tables->GetPunchInfo(1)->name, "Punch_01");
    EXPECT_EQ(tables->GetPunchInfo(1)->punchName, "Punch_01");
    EXPECT_EQ(tables->GetPunchInfo(1)->getType, 1);

    // Base-room places are numbered 1 .. n, matching the room's place arrays.
    for (const auto& [type, byIndex] : items) {
        // The count starts again for each kind, and a gap shows up at once: places 1, 2, 4 fail
        // where 4 meets the expected 3.
        int expected = 1;
        for (const auto& [index, info] : byIndex) {
            EXPECT_EQ(index, expected++);
            EXPECT_EQ(info.priceType, PriceType::Gold);
            EXPECT_GT(info.price, 0);
        }
    }
}

TEST_F(ShippedTables, EveryRewardNamesAnItemAndEveryRewardOnlyItemIsOnTheTrack) {
    // Filled by the loop over the rewards and read by the two item loops after it, so the rewards
    // have to be walked first.
    std::set<int> chOnTrack, punchOnTrack;
    for (const auto& r : tables->RewardInfoList()) {
        SCOPED_TRACE(r.index);
        // GetRewardIndex returns 0 when nothing is left to offer, so no row may use that number.
        EXPECT_NE(r.index, 0);
        switch (r.itemType) {
            case ItemType::Ch:
                EXPECT_NE(tables->GetChInfo(r.id), nullptr);
                chOnTrack.insert(r.id);
                break;
            case ItemType::Punch:
                EXPECT_NE(tables->GetPunchInfo(r.id), nullptr);
                punchOnTrack.insert(r.id);
                break;
            case ItemType::BaseSub:
                EXPECT_NE(tables->GetBaseItemInfo(BaseItemType::Sub, r.id), nullptr);
                break;
            default:
                // Only characters, punches and sub base items may be rewards; another kind fails
                // with its name.
                ADD_FAILURE() << "reward of kind " << ToString(r.itemType);
        }
    }
    for (const auto& c : tables->ChInfoList()) {
        EXPECT_TRUE(c.getType >= 1 && c.getType <= 3) << c.name;
        // An item with getType 2 comes from the reward track alone, so it must have been collected
        // above.
        if (c.getType == 2) {
            EXPECT_TRUE(chOnTrack.count(c.id)) << c.name << " can never be reached";
        }
        // Items with getType 1 may have a price of 0; the others need a real price when sold for
        // gold.
        if (c.getType != 1 && c.priceType == PriceType::Gold) {
            EXPECT_GT(c.price, 0) << c.name;
        }
    }
    for (const auto& p : tables->PunchInfoList()) {
        EXPECT_TRUE(p.getType >= 1 && p.getType <= 3) << p.name;
        // The same two rules as for characters, checked against the punches on the track.
        if (p.getType == 2) {
            EXPECT_TRUE(punchOnTrack.count(p.id)) << p.name << " can never be reached";
        }
        if (p.getType != 1 && p.priceType == PriceType::Gold) {
            EXPECT_GT(p.price, 0) << p.name;
        }
    }
}
