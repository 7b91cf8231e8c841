/*
 * Checks that a change touching several saved records is stored whole or not at all, while play
 * goes on from memory and the manager tries again later. Faults come at two levels: SQLite
 * triggers refuse the writes of one key, and FaultyDisk makes reads or writes of the file fail.
 * The helpers open or read the file on their own, so what they compare is the disk's content and
 * not the manager's memory. SaveWorld starts from fixed tables and 1,000 gold, which lets the gold
 * left be checked against the prices of what is owned.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "engine/log/LogCapture.h"
#include "engine/store/SettingsStore.h"
#include "game/data/AES256Cipher.h"
#include "game/data/UserDataManager.h"
#include "tests/game/data/DataTestSupport.h"
#include "tests/game/data/SavedRecords.h"
#include "tests/support/FaultyDisk.h"

using datatest::DataWorld;

namespace {

// The prices are repeated in SpentOn and in the purchase cases, so they have to change together.
// Reward row 1 is character 3, which the case that fills the meter expects to receive.
const std::map<std::string, std::string> kTables = {
    {"Table_Stage",
     "Mode,Group,Index,TypeA,TypeB,Bg\n"
     "1,1,1,1,1,A\n1,1,2,2,2,A\n1,1,3,3,3,A\n1,1,4,4,4,A\n1,1,5,5,5,A\n1,1,6,6,6,A\n1,1,7,7,7,A\n"},
    {"Table_Ch", "Id,Name,Image,GetType,PriceType,Price\n1,A,a,1,0,0\n2,B,b,2,1,300\n3,C,c,3,1,500\n"},
    {"Table_Punch", "Id,Name,PunchName,Image,GetType,PriceType,Price\n1,P,p,p,1,0,0\n2,Q,q,q,3,1,400\n"},
    {"Table_BaseItem", "BaseItemType,Index,Name,Image,PriceType,Price\n1,1,M,m,1,200\n2,1,S,s,1,150\n"},
    {"Table_Visitor", "Id,Name,Image,RewardGold\n1,V1,v1,80\n2,V2,v2,90\n"},
    {"Table_Reward", "Index,ItemType,Id,GetStep\n1,2,3,4\n2,3,2,4\n"},
};

// This is the length that SaveWorld reports for the meter. One case advances to kMeter - 1, or 3,
// so that a single clear fills it.
constexpr int kMeter = 4;

/// Every row of the store, as text: what a kill or a refused write must leave as it was.
std::string Rows(const std::filesystem::path& file) {
    // A read-only connection cannot alter the file it inspects. Sorting by key makes two snapshots
    // equal whenever their rows are.
    sqlite3* db = nullptr;
    std::string all;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // If the statement cannot be prepared, st stays null, the loop is skipped and the text
        // comes back empty.
        sqlite3_prepare_v2(db, "SELECT key, ival, sval FROM prefs ORDER BY key", -1, &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < 3; ++c) {
                // A NULL column comes back as a null pointer and is written as "-", which keeps it
                // apart from an empty string. A row without an ival reads key|-|text.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                all += text ? text : "-";
                all += c < 2 ? "|" : "\n";
            }
        }
        sqlite3_finalize(st);
    }
    // SQLite can hand out a handle even when opening fails, so closing happens outside the success
    // branch.
    sqlite3_close(db);
    return all;
}

// Compares more strictly than Rows: the raw file also shows changes that leave the rows equal.
std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Sql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // ASSERT leaves only this helper, so the calling test goes on after a failed open, with the
    // failure recorded.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    // The message was allocated by SQLite and must go back through sqlite3_free, which accepts
    // null.
    sqlite3_free(err);
    sqlite3_close(db);
}

/// Makes the store refuse any write of one key, as a disk that fills half-way through would.
void RefuseWritesOf(const std::filesystem::path& file, const std::string& key) {
    // Two triggers are needed because a key may be inserted or updated. They live in the database
    // file, so they also bind the store's own connection. RAISE(ABORT) undoes just the failing
    // statement, which leaves it to the store to roll back the rest of the transaction. The key is
    // pasted between quotes and so must not contain one.
    Sql(file, fmt::format("CREATE TRIGGER refuse_ins BEFORE INSERT ON prefs WHEN NEW.key = '{0}' BEGIN SELECT "
                          "RAISE(ABORT, 'refused'); END; CREATE TRIGGER refuse_upd BEFORE UPDATE ON prefs WHEN "
                          "NEW.key = '{0}' BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                          key));
}
void AllowWrites(const std::filesystem::path& file) {
    // The names must match those in RefuseWritesOf; dropping a trigger that is not there fails the
    // expectation in Sql.
    Sql(file, "DROP TRIGGER refuse_ins; DROP TRIGGER refuse_upd;");
}

// The meter length is set before LoadUser, so it is known when the saved step is read. The 1,000
// gold is the base of the sums in the tests.
struct SaveWorld : DataWorld {
    explicit SaveWorld(const std::string& name) : DataWorld(name, kTables) {
        above.rewardMeterLength = [] { return kMeter; };
        user = LoadUser();
        user->AddGoldDrop(1000);
    }
    UserDataManager* user = nullptr;
};

/// Gold spent must be the prices of what is owned: the invariant a half-stored purchase breaks.
int SpentOn(const UserDataManager& u) {
    // Ids without a listed price, such as character 1, count as 0.
    int spent = 0;
    for (int id : u.ChList()) spent += id == 2 ? 300 : id == 3 ? 500 : 0;
    for (int id : u.PunchList()) spent += id == 2 ? 400 : 0;
    for (int id : u.MainBaseItemList()) spent += id == 1 ? 200 : 0;
    for (int id : u.SubBaseItemList()) spent += id == 1 ? 150 : 0;
    return spent;
}

}  // namespace

TEST(SaveTransactions, AChangeRefusedByAnyOfItsRecordsLeavesEveryRecordAsItWas) {
    // `done` is asked twice: after the refused write, when it can only be true from memory, and
    // after a reload, when it speaks for the store. A null `setup` means that the case starts from
    // the plain SaveWorld.
    struct Case {
        const char* what;
        std::vector<const char*> refused;  // each record the change writes
        std::function<void(UserDataManager&)> setup;
        std::function<void(UserDataManager&)> change;
        std::function<bool(const UserDataManager&)> done;  // how it shows once stored
        int earned = 0;                                    // gold it pays (or the price of what it gives)
    } cases[] = {
        {"buying a character",
         {"GameData", "GameItemData", "GameRewardData"},
         [](UserDataManager& u) { u.AddMaxStep(ItemType::Ch, 2); },
         [](UserDataManager& u) { u.Purchase(Goods::Ch, 2, 300); },
         [](const UserDataManager& u) { return u.IsHaveCh(2) && u.EquipChId() == 2 && !u.IsMaxStepCh(2); }},
        {"buying a punch",
         {"GameData", "GameItemData"},
         nullptr,
         [](UserDataManager& u) { u.Purchase(Goods::Punch, 2, 400); },
         [](const UserDataManager& u) { return u.IsHavePunch(2) && u.EquipPunchId() == 2; }},
        {"buying a main object",
         {"GameData", "GameBaseItemData"},
         nullptr,
         [](UserDataManager& u) { u.Purchase(Goods::BaseMain, 1, 200); },
         [](const UserDataManager& u) { return u.MainBaseItemList() == std::vector<int>{1}; }},
        {"buying a sub object",
         {"GameData", "GameBaseItemData"},
         nullptr,
         [](UserDataManager& u) { u.Purchase(Goods::BaseSub, 1, 150); },
         [](const UserDataManager& u) { return u.SubBaseItemList() == std::vector<int>{1}; }},
        {"a visitor's welcome",
         {"GameData", "GameBaseItemData"},
         nullptr,
         [](UserDataManager& u) { u.WelcomeVisitor(2, 90); },
         [](const UserDataManager& u) { return u.VisitorList() == std::vector<int>{2}; },
         90},
        {"the multiplied clear bonus",
         {"GameData"},
         nullptr,
         [](UserDataManager& u) { u.CreditGold(240); },
         [](const UserDataManager&) { return true; },
         240},
        {"a clear that moves the meter",
         {"GameData", "ModeInfo_1", "GameRewardData"},
         nullptr,
         [](UserDataManager& u) { u.SaveStageResult(1, 1, 2, 50); },
         [](const UserDataManager& u) { return u.GetStageRate(1, 1) == 3 && u.RewardCurrentStep() == 1; },
         50},
        {"a clear that fills the meter",
         {"GameData", "ModeInfo_1", "GameRewardData", "GameItemData"},
         [](UserDataManager& u) { savedrecords::AdvanceMeterTo(u, kMeter - 1); },
         [](UserDataManager& u) { u.SaveStageResult(1, 2, 0, 30); },
         [](const UserDataManager& u) {
             // Filling the meter makes character 3 of reward row 1 buyable, puts up its notice and
             // returns the step to 0.
             return u.IsMaxStepCh(3) && u.RewardCurrentStep() == 0 && u.ChNotiList() == std::vector<int>{3};
         },
         30},
        {"a reward taken from the meter",
         {"GameItemData", "GameRewardData"},
         [](UserDataManager& u) { u.AddMaxStep(ItemType::Ch, 3); },
         [](UserDataManager& u) { u.GrantItem(ItemType::Ch, 3, true); },
         [](const UserDataManager& u) { return u.IsHaveCh(3) && u.EquipChId() == 3 && !u.IsMaxStepCh(3); },
         500},  // given, not bought: worth its price
    };
    for (const auto& c : cases) {
        // Every listed record takes its turn at being refused, so the failure falls on different
        // writes of the same change.
        for (const char* refused : c.refused) {
            SCOPED_TRACE(std::string(c.what) + ", " + refused + " refused");
            // &c - cases is the index of the case. With the record's name it gives each pass a
            // world name of its own.
            SaveWorld w(std::string("SaveRefused") + std::to_string(&c - cases) + refused);
            const auto file = w.Store().File();
            // What the case sets up first is stored; only the change itself is refused.
            if (c.setup) c.setup(*w.user);
            RefuseWritesOf(file, refused);
            // Taken after the setup and the triggers, so that a difference can only come from the
            // change itself.
            const std::string before = Rows(file);
            eng::LogCapture log;
            c.change(*w.user);
            // The other records would have been accepted on their own. With GameItemData refused,
            // for instance, the gold in GameData must keep its old value too.
            EXPECT_EQ(Rows(file), before) << "not one record of it went in";
            EXPECT_TRUE(c.done(*w.user)) << "play goes on from memory";
            EXPECT_TRUE(w.user->Unsaved());
            // Lifting the refusal stores nothing by itself; the engine then has to run up to the
            // retry, with a second to spare.
            AllowWrites(file);
            // The manager retries on its own a few seconds later.
            EXPECT_TRUE(w.engine->RunUntil([&] { return !w.user->Unsaved(); }, UserDataManager::RETRY_SECONDS + 1));
            EXPECT_NE(Rows(file), before);
            // The next run reads it back whole.
            auto* u = w.user;
            // Loading replaces what is in memory, so the checks below can no longer pass on
            // unsaved state.
            u->Load(nullptr);
            EXPECT_TRUE(c.done(*u)) << log.Joined();
            // Buying character 2 leaves 1000 + 0 - 300 = 700. For the granted character 3, SpentOn
            // counts 500 that was never paid, and `earned` cancels it: 1000 + 500 - 500 = 1000.
            EXPECT_EQ(u->Gold(), 1000 + c.earned - SpentOn(*u));
        }
    }
}

TEST(SaveTransactions, APurchaseNeedsTheGoldAndIsMadeOnce) {
    SaveWorld w("SavePurchaseOnce");
    EXPECT_TRUE(w.user->Purchase(Goods::Ch, 3, 500));
    EXPECT_FALSE(w.user->Purchase(Goods::Ch, 3, 500)) << "owned already";
    // The price passed in is the one that counts: 600 is refused with 500 left, although the table
    // lists 300.
    EXPECT_FALSE(w.user->Purchase(Goods::Ch, 2, 600)) << "500 gold left";
    EXPECT_EQ(w.user->Gold(), 500);
    EXPECT_FALSE(w.user->WelcomeVisitor(1, 80) && w.user->WelcomeVisitor(1, 80)) << "a visitor pays once";
    // The expectation above would also hold if the first welcome failed; 500 + 80 shows that
    // exactly one was paid.
    EXPECT_EQ(w.user->Gold(), 580);
}

TEST(SaveTransactions, AStoreThatCannotBeReadAtStartIsNeverWrittenAndIsMergedOnceReadable) {
    // A writeError of SQLITE_OK means that writes are left working.
    struct Case {
        const char* what;
        bool failReads;
        int writeError;
    } cases[] = {{"reads fail, writes would work", true, SQLITE_OK},
                 {"a full disk", false, SQLITE_FULL},
                 {"an I/O error on writes", false, SQLITE_IOERR_WRITE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::path file;
        {
            // The real save: 1,150 gold, five stages cleared, a character bought.
            SaveWorld w(std::string("SaveBlindBefore") + std::to_string(&c - cases));
            // 1000 + 5 * 50 - 300 + 200 = 1150 gold, the balance the merge must build on.
            for (int stage = 1; stage <= 5; ++stage) w.user->SaveStageResult(1, stage, 2, 50);
            w.user->Purchase(Goods::Ch, 2, 300);
            w.user->AddGoldDrop(200);
            ASSERT_EQ(w.user->Gold(), 1150);
            // The copy goes beside the world's data folder and not into it, since that world ends
            // with this block.
            file = w.Store().File().parent_path().parent_path() / "blind-save.db";
            // Pending writes have to be in the file before it is copied.
            w.Store().Flush();
            std::filesystem::copy_file(w.Store().File(), file, std::filesystem::copy_options::overwrite_existing);
        }
        SaveWorld w(std::string("SaveBlindAfter") + std::to_string(&c - cases));
        const std::string saved = Bytes(file);
        auto* user = UserDataManager::instance();
        eng::LogCapture log;
        test::FaultyDisk disk;
        // The faults must be set before the store below opens the file, as its first read is what
        // has to go wrong.
        if (c.failReads) disk.FailReads(SQLITE_IOERR_READ);
        disk.FailWrites(c.writeError);
        {
            // Declared before the store, whose clock refers to it, so that it outlives the store.
            double now = 0;
            eng::SettingsStore store(file, [&] { return now; });
            // The world's own store is remembered and put back before `store` goes out of scope;
            // otherwise the current store would be a destroyed object.
            eng::SettingsStore* own = eng::SettingsStore::Current();
            eng::SettingsStore::SetCurrent(&store);
            user->Load(nullptr);
            EXPECT_TRUE(store.Unread()) << log.Joined();
            EXPECT_TRUE(user->Unsaved()) << "the player is told";
            EXPECT_EQ(user->Gold(), 0) << "a first run in memory";
            // This run earns and spends; writing works again, yet the unread file takes nothing.
            disk.FailWrites(SQLITE_OK);
            // The 70 gold earned here covers the 60 spent next, since the run in memory began at
            // 0.
            user->SaveStageResult(1, 6, 1, 70);
            user->Purchase(Goods::BaseSub, 1, 0 + 60);
            user->SaveUnLockMode(2);
            // Engine time passes the manager's retry, but the store's clock `now` stands still, so
            // the store's own retry does not come due even where the disk works again.
            w.engine->Advance(UserDataManager::RETRY_SECONDS + 0.5f);
            EXPECT_TRUE(user->Unsaved()) << "a retry while the file cannot be read writes nothing";
            EXPECT_EQ(Bytes(file), saved) << "the save is kept byte for byte";

            disk.FailReads(SQLITE_OK);
            now += 1.1;  // the store retries once a second
            // Two clocks are involved: `now` lets the store read the file again, and the running
            // engine lets the manager save.
            ASSERT_TRUE(w.engine->RunUntil([&] { return !user->Unsaved(); }, 5.0f)) << log.Joined();
            EXPECT_FALSE(store.Unread());
            EXPECT_FALSE(user->Unsaved()) << log.Joined();
            eng::SettingsStore::SetCurrent(own);
        }
        // Read back: the old save with this run's changes over it, never this run's defaults.
        eng::SettingsStore again(file);
        eng::SettingsStore* own = eng::SettingsStore::Current();
        eng::SettingsStore::SetCurrent(&again);
        user->Load(nullptr);
        EXPECT_FALSE(again.Unread());
        // The merge applies this run's difference to the saved gold, giving 1160; writing the
        // balance held in memory would have left 10.
        EXPECT_EQ(user->Gold(), 1150 + 70 - 60);
        EXPECT_EQ(user->GetModeLastClearStageNo(1), 6);
        // Five old stages with three stars each and two stars for stage 6 make 17.
        EXPECT_EQ(user->GetModeAllRate(1), 5 * 3 + 2);
        EXPECT_TRUE(user->IsHaveCh(2));
        EXPECT_EQ(user->SubBaseItemList(), std::vector<int>{1});
        EXPECT_EQ(user->GetUnLockMode(2), 1);
        eng::SettingsStore::SetCurrent(own);
    }
}

TEST(SaveTransactions, PerModeStarsWithoutTheirMarkAreNoOldSave) {
    // A plain DataWorld is used because the records must be in the store before the user is first
    // loaded.
    DataWorld w("SaveNoModeMark", kTables);
    auto& store = w.Store();
    store.SetString("GameData",
                    AES256Cipher::AES_encrypt(R"({"playStage":7,"lastClearStage":7,"gold":10,"allClear":0})",
                                              UserDataManager::key));
    store.SetString("ModeInfo_1", "1:1&2:2&3:1&");
    eng::LogCapture log;
    auto* user = w.LoadUser();
    EXPECT_EQ(user->GetStageRate(1, 1), 1) << "not raised to three stars by the old-track path";
    // The answer is 3, from the per-mode record, and not the 7 in GameData.
    EXPECT_EQ(user->GetModeLastClearStageNo(1), 3);
    EXPECT_EQ(store.GetString("ModeInfo_1"), "1:1&2:2&3:1&");
    // Loading adds the missing mark itself and leaves the stars as they were.
    EXPECT_EQ(store.GetInt("ModeInfoData"), 1);
    EXPECT_TRUE(log.Contains("\"ModeInfoData\" is missing")) << log.Joined();
}

TEST(SaveTransactions, TheMeterStepIsKeptWithinTheMeter) {
    // The largest int, where adding one would overflow, a negative step, and one just past the
    // meter's four.
    for (const int stored : {2147483647, -3, 9}) {
        SCOPED_TRACE(stored);
        SaveWorld w("SaveMeterRange" + std::to_string(stored));
        // Written after the world has loaded, so it takes the Load below to bring it in. The
        // doubled braces are literal ones for fmt.
        w.Store().SetString(
            "GameRewardData",
            AES256Cipher::AES_encrypt(fmt::format(R"({{"index":1,"currentStep":{}}})", stored), UserDataManager::key));
        eng::LogCapture log;
        w.user->Load(nullptr);
        EXPECT_GE(w.user->RewardCurrentStep(), 0);
        EXPECT_LE(w.user->RewardCurrentStep(), kMeter);
        EXPECT_TRUE(log.Contains("reward meter step")) << log.Joined();
        const RewardMeterAdvance meter = w.user->AdvanceRewardMeter();
        // Too large a step is held at the end of the meter, so one advance reaches it; -3 is
        // raised to at least 0, and one advance is not enough.
        EXPECT_EQ(meter.reached, stored > 0) << "a meter at or past its end fills with the next clear";
    }
}
