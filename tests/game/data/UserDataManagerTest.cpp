/*
 * Checks how UserDataManager loads, mends, saves and resets a player's progress. Tests put raw
 * values into a DataWorld's settings store, call LoadUser, and compare both the manager's memory
 * and the text written back. The main records are encrypted JSON, while stars per mode are plain
 * "stage:stars&" text. Values have to be stored before LoadUser, because loading reads them,
 * repairs them and writes defaults. Later tests make SQLite refuse writes, to show that linked
 * records are stored together or not at all and that a failed save is retried.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/base/Random.h"
#include "engine/log/LogCapture.h"
#include "game/base/GameRandom.h"
#include "game/data/AES256Cipher.h"
#include "game/data/UserDataManager.h"
#include "tests/game/data/DataTestSupport.h"

using datatest::DataWorld;

namespace {

// Mode 1 has two stages and mode 2 has three. Several tests below rely on the limit of two when a
// saved stage number lies beyond the table.
const char* kTwoModes =
    "Mode,Group,Index,TypeA,TypeB,Bg\n"
    "1,1,1,1,1,A\n"
    "1,1,2,2,2,A\n"
    "2,1,1,1,1,B\n"
    "2,1,2,2,2,B\n"
    "2,1,3,3,3,B\n";

// Uses the manager's own key, so tests can plant records it can read and compare stored text
// directly.
std::string Encrypt(const std::string& json) {
    return AES256Cipher::AES_encrypt(json, UserDataManager::key);
}
std::string Decrypt(const std::string& stored) {
    // A failed decryption becomes a marker text, so a bad record shows up as a failed comparison
    // instead of an exception.
    return AES256Cipher::AES_decrypt(stored, UserDataManager::key).value_or("<unreadable>");
}

}  // namespace

// With an empty store, loading must write the four default records at once and set the
// ModeInfoData flag. The star records stay absent until a mode has something to store.
TEST(UserDataManager, FirstRunWritesTheDefaultRecords) {
    DataWorld world("UserFirstRun", {{"Table_Stage", kTwoModes}});
    auto* user = world.LoadUser();
    auto& store = world.Store();
    EXPECT_TRUE(world.userLoaded);

    const std::pair<const char*, const char*> records[] = {
        {"GameData", R"({"playStage":0,"lastClearStage":0,"gold":0,"allClear":0})"},
        {"GameItemData",
         R"({"equipChId":1,"equipPunchId":1,"chList":[],"punchList":[],"chNotiList":[],"punchNotiList":[]})"},
        {"GameBaseItemData", R"({"lastVisitorId":0,"mainObjectList":[],"subObjectList":[],"visitorList":[]})"},
        {"GameRewardData",
         R"({"index":1,"currentStep":0,"chMaxStepList":[],"punchMaxStepList":[],"chUnLockRewardList":[],)"
         R"("punchUnLockRewardList":[],"baseSubItemRewardList":[]})"},
    };
    for (const auto& [key, json] : records) {
        // The exact stored text is compared, which works because encrypting the same text with the
        // same key gives the same result. The field order of the JSON is therefore part of what is
        // checked.
        EXPECT_EQ(store.GetString(key), Encrypt(json)) << key;
        EXPECT_EQ(Decrypt(store.GetString(key)), json) << key;
    }
    EXPECT_EQ(store.GetInt("ModeInfoData"), 1);
    EXPECT_FALSE(store.HasKey("ModeInfo_1"));
    EXPECT_FALSE(store.HasKey("ModeInfo_2"));
    EXPECT_EQ(user->EquipChId(), 1);
    EXPECT_EQ(user->EquipPunchId(), 1);
    EXPECT_EQ(user->RewardCurrentStep(), 0);
    EXPECT_EQ(user->Sound(), 1);
    EXPECT_EQ(user->Vibration(), 1);
    EXPECT_EQ(user->Rate(), 0);
    EXPECT_EQ(user->GetDrillCount(), 2);
    EXPECT_EQ(user->GetLastPlayMode(), 1);
}

// Saving must be repeatable: with unchanged data, a second save may not alter the stored text.
TEST(UserDataManager, SavingTheSameRecordTwiceStoresTheSameText) {
    DataWorld world("UserSameText");
    auto* user = world.LoadUser();
    user->AddGoldDrop(345);
    user->Save();
    const std::string first = world.Store().GetString("GameData");
    user->Save();
    EXPECT_EQ(world.Store().GetString("GameData"), first);
    EXPECT_EQ(Decrypt(first), R"({"playStage":0,"lastClearStage":0,"gold":345,"allClear":0})");
}

std::string ModeOneStages(int count) {
    std::string table = "Mode,Group,Index,TypeA,TypeB,Bg\n";
    // The {0} placeholder uses the same number for Index, TypeA and TypeB, so stage 7 becomes the
    // row 1,1,7,7,7,A.
    for (int i = 1; i <= count; ++i) table += fmt::format("1,1,{0},{0},{0},A\n", i);
    return table;
}

// Without the ModeInfoData flag, loading treats GameData as an old save and turns playStage into
// stars. Here 12 lies within the 14 stages of the table, so stages 1 to 12 get three stars each
// and 13 and 14 get no entry. Mode 2 gets no record.
TEST(UserDataManager, AnOldSingleTrackSaveBecomesThreeStarsPerStageOfModeOne) {
    DataWorld world("UserMigration", {{"Table_Stage", ModeOneStages(14)}});
    world.Store().SetString("GameData", Encrypt(R"({"playStage":12,"lastClearStage":12,"gold":50,"allClear":0})"));
    auto* user = world.LoadUser();

    EXPECT_EQ(world.Store().GetString("ModeInfo_1"), "1:3&2:3&3:3&4:3&5:3&6:3&7:3&8:3&9:3&10:3&11:3&12:3&");
    // The flag marks the conversion as done. Tests that plant their own star records set it first,
    // so that the conversion does not run over them.
    EXPECT_EQ(world.Store().GetInt("ModeInfoData"), 1);
    EXPECT_EQ(user->GetStageRate(1, 12), 3);
    EXPECT_EQ(user->GetModeLastClearStageNo(1), 12);
    EXPECT_EQ(user->Gold(), 50);
    EXPECT_FALSE(world.Store().HasKey("ModeInfo_2"));
}

// Star records are read just for modes that the stage table knows, so ModeInfo_7 has no effect on
// the answers. Where a stage appears twice, the first entry counts: "3:1&3:3&" gives stage 3 one
// star.
TEST(UserDataManager, ModeStarsLoadForTheTablesModesFirstOccurrenceWinning) {
    DataWorld world("UserLoadMode", {{"Table_Stage", kTwoModes}});
    auto& store = world.Store();
    store.SetInt("ModeInfoData", 1);
    store.SetString("ModeInfo_1", "2:2&1:3&");
    store.SetString("ModeInfo_2", "3:1&3:3&");
    store.SetString("ModeInfo_7", "1:3&");  // no such mode in the table
    auto* user = world.LoadUser();

    EXPECT_EQ(user->GetStageRate(2, 3), 1);
    EXPECT_EQ(user->GetStageRate(1, 2), 2);
    EXPECT_EQ(user->GetModeLastClearStageNo(7), 0);
    EXPECT_EQ(user->GetStageRate(7, 1), 0);
    // Stages keep the order first recorded: a save writes them back in it.
    user->SaveModeInfo(1, 1, -1);
    // The last argument of SaveModeInfo is one less than the star count, so -1 stands for no
    // stars. It cannot lower a stored best, which makes the call a way to force a rewrite: stage 1
    // keeps its 3 and stage 2 stays in front.
    EXPECT_EQ(store.GetString("ModeInfo_1"), "2:2&1:3&");
    user->SaveModeInfo(2, 3, -1);
    // The rewrite leaves a single entry for stage 3, so the ignored duplicate is gone from the
    // store as well.
    EXPECT_EQ(store.GetString("ModeInfo_2"), "3:1&");
}

// One bad piece must not cost the player the rest of the record. "junk" and "2:x" are skipped, and
// the failed "2:x" does not claim stage 2, so the later "2:2" still counts.
TEST(UserDataManager, ABrokenStarPieceIsSkippedAndTheRestLoads) {
    DataWorld world("UserBrokenPiece", {{"Table_Stage", kTwoModes}});
    auto& store = world.Store();
    store.SetInt("ModeInfoData", 1);
    store.SetString("ModeInfo_1", "1:3&junk&2:x&2:2&&");
    eng::LogCapture log;
    auto* user = world.LoadUser();

    EXPECT_TRUE(world.userLoaded);
    EXPECT_EQ(user->GetStageRate(1, 1), 3);
    EXPECT_EQ(user->GetStageRate(1, 2), 2);
    user->SaveModeInfo(1, 1, -1);
    EXPECT_EQ(store.GetString("ModeInfo_1"), "1:3&2:2&") << "the two pairs, nothing of the broken pieces";
    EXPECT_EQ(log.Count("\"ModeInfo_1\" holds \"junk\""), 1);
    EXPECT_EQ(log.Count("\"ModeInfo_1\" holds \"2:x\""), 1);
    // The untouched original text is kept under a second key, since the rewritten record no longer
    // holds the broken pieces.
    EXPECT_EQ(store.GetString("ModeInfo_1.damaged"), "1:3&junk&2:x&2:2&&");
}

// A record from another version of the game must load: the unknown "future" field is skipped, and
// the absent punchNotiList becomes an empty list. Neither counts as damage, so no backup key is
// written.
TEST(UserDataManager, StoredRecordsKeepDefaultsForMissingFieldsAndIgnoreUnknownOnes) {
    DataWorld world("UserMissingField");
    world.Store().SetString("GameItemData",
                            Encrypt(R"({"equipChId":4,"future":[1,2],"equipPunchId":2,"chList":[4],"punchList":[2],)"
                                    R"("chNotiList":[4]})"));
    auto* user = world.LoadUser();
    EXPECT_EQ(user->EquipChId(), 4);
    EXPECT_EQ(user->EquipPunchId(), 2);
    EXPECT_EQ(user->ChList(), std::vector<int>{4});
    EXPECT_EQ(user->ChNotiList(), std::vector<int>{4});
    EXPECT_TRUE(user->PunchNotiList().empty());
    EXPECT_FALSE(world.Store().HasKey("GameItemData.damaged"));
}

// Covers each stage at which reading can fail: Base64, decryption with a different key, and JSON
// parsing. Parsing also fails for a wrong type, for a top-level array, and for 99999999999, which
// is above the 32-bit limit of 2147483647.
TEST(UserDataManager, ADamagedRecordIsKeptAsideAndStartsAgainFromDefaults) {
    struct Case {
        std::string stored;
        const char* why;
    };
    const Case cases[] = {
        {"this is not base64!", "is not valid Base64"},
        {AES256Cipher::AES_encrypt(R"({"gold":9})", "0123456789abcdef0123456789abcdef"), "does not decrypt"},
        {Encrypt("not json at all"), "does not parse"},
        {Encrypt(R"({"gold":"lots"})"), "does not parse"},
        {Encrypt(R"({"gold":99999999999})"), "does not parse"},
        {Encrypt(R"([1,2,3])"), "does not parse"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        DataWorld world("UserDamaged");
        auto& store = world.Store();
        store.SetString("GameData", c.stored);
        // A second, healthy record shows that damage to GameData leaves other records alone.
        store.SetString("GameItemData", Encrypt(R"({"equipChId":3})"));
        eng::LogCapture log;
        auto* user = world.LoadUser();

        EXPECT_TRUE(world.userLoaded);
        EXPECT_EQ(user->Gold(), 0);
        EXPECT_EQ(user->EquipChId(), 3);  // the other records are untouched
        // The backup has to be the stored text exactly as it was, before any decoding, while the
        // main key already holds fresh defaults.
        EXPECT_EQ(store.GetString("GameData.damaged"), c.stored);
        EXPECT_EQ(Decrypt(store.GetString("GameData")), R"({"playStage":0,"lastClearStage":0,"gold":0,"allClear":0})");
        // One error line names the record, and the reason appears once. The encryption key must
        // not appear in the log, whatever went wrong.
        EXPECT_EQ(log.Count(eng::LogLevel::Error, "\"GameData\""), 1);
        EXPECT_EQ(log.Count(c.why), 1);
        EXPECT_FALSE(log.Contains(UserDataManager::key));
    }
}

// An existing backup is never replaced. With ".damaged" taken, the next one goes to ".damaged.2",
// so the older data can still be recovered.
TEST(UserDataManager, ASecondDamagedRecordDoesNotOverwriteTheFirstBackup) {
    DataWorld world("UserDamagedTwice");
    auto& store = world.Store();
    store.SetString("GameRewardData.damaged", "older");
    store.SetString("GameRewardData", "newer!");
    auto* user = world.LoadUser();
    EXPECT_EQ(store.GetString("GameRewardData.damaged"), "older");
    EXPECT_EQ(store.GetString("GameRewardData.damaged.2"), "newer!");
    EXPECT_EQ(user->RewardCurrentStep(), 0);
    // Searching backwards from position 0 can match just at the start, so this checks that the
    // record begins with the default fields.
    EXPECT_EQ(Decrypt(store.GetString("GameRewardData")).rfind(R"({"index":1,"currentStep":0,)", 0), 0u);
}

TEST(UserDataManager, SoundVibrationAndRateAreStoredAndRead) {
    DataWorld world("UserFlags");
    auto* user = world.LoadUser();
    user->SaveSound(false);
    user->SaveVibration(false);
    user->SaveRate(1);
    EXPECT_EQ(world.Store().GetInt("Sound"), 0);
    EXPECT_EQ(world.Store().GetInt("Vibration"), 0);
    EXPECT_EQ(world.Store().GetInt("Rate"), 1);
    // Another run left them off; this one reads them at its load.
    user->SaveSound(true);
    user->SaveVibration(true);
    user->SaveRate(0);
    // Memory now says on, on and 0 while the store says the opposite. The checks after Load can
    // therefore pass only if Load really reads the store.
    world.Store().SetInt("Sound", 0);
    world.Store().SetInt("Vibration", 0);
    world.Store().SetInt("Rate", 1);
    user->Load(nullptr);
    EXPECT_EQ(user->Sound(), 0);
    EXPECT_EQ(user->Vibration(), 0);
    EXPECT_EQ(user->Rate(), 1);
}

// Each reset clears a chosen part of its record, and some fields survive on purpose of the checks
// below: lastClearStage stays 5, chNotiList keeps 3, and chUnLockRewardList keeps the 4 that came
// from AddMaxStep. The setup fills these fields first, because a reset of empty data would prove
// nothing.
TEST(UserDataManager, ResetsClearWhatTheyNameAndSaveIt) {
    DataWorld world("UserResets", {{"Table_Stage", kTwoModes}});
    world.Store().SetString("GameData", Encrypt(R"({"playStage":5,"lastClearStage":5,"gold":300,"allClear":0})"));
    world.Store().SetString("GameRewardData", Encrypt(R"({"index":1,"currentStep":2})"));
    auto* user = world.LoadUser();
    user->AddCharacter(3);
    user->AddPunch(2);
    user->EquipItem(ItemType::Ch, 3);
    user->SaveInvenNoti(ItemType::Ch, 3);
    user->AddMaxStep(ItemType::Ch, 4);
    user->AddSubBaseItem(1);
    user->AddVisitor(2);
    user->GetCurrentVisitorId();

    user->ResetStageData();
    user->ResetGoldData();
    user->ResetItemData();
    user->ResetRewardData();
    user->ResetBaseItemData();

    auto& store = world.Store();
    EXPECT_EQ(Decrypt(store.GetString("GameData")), R"({"playStage":0,"lastClearStage":5,"gold":0,"allClear":0})");
    EXPECT_EQ(Decrypt(store.GetString("GameItemData")),
              R"({"equipChId":1,"equipPunchId":1,"chList":[],"punchList":[],"chNotiList":[3],"punchNotiList":[]})");
    EXPECT_EQ(Decrypt(store.GetString("GameRewardData")),
              R"({"index":1,"currentStep":0,"chMaxStepList":[],"punchMaxStepList":[],"chUnLockRewardList":[4],)"
              R"("punchUnLockRewardList":[],"baseSubItemRewardList":[]})");
    EXPECT_EQ(Decrypt(store.GetString("GameBaseItemData")),
              R"({"lastVisitorId":0,"mainObjectList":[],"subObjectList":[],"visitorList":[]})");

    user->SaveModeInfo(1, 1, 2);
    user->ResetAllData();
    // Unlike the single resets, which write records with default values, ResetAllData removes the
    // keys themselves.
    EXPECT_FALSE(store.HasKey("GameData"));
    EXPECT_FALSE(store.HasKey("ModeInfo_1"));
    EXPECT_EQ(user->GetStageRate(1, 1), 3);  // memory keeps its state until the next start
}

// The stage number comes from a callback that reads the local variable, so changing it moves the
// game between the two saves. The first save stores 4; the second, at stage 2, must not lower it.
TEST(UserDataManager, SaveStageRaisesTheSingleTrackToTheCurrentStage) {
    DataWorld world("UserSaveStage");
    auto* user = world.LoadUser();
    int current = 4;
    world.above.currentStageNo = [&] { return current; };
    user->SaveStage();
    current = 2;
    user->SaveStage();
    EXPECT_EQ(user->PlayStage(), 4);
    EXPECT_EQ(Decrypt(world.Store().GetString("GameData")),
              R"({"playStage":4,"lastClearStage":4,"gold":0,"allClear":0})");
}

namespace {

// Sums up 100 draws: how many came out as type B, and the analytics events in the order they were
// sent.
struct PlayerConfigRun {
    int typeB = 0;
    std::vector<std::string> events;
};

/// A seed whose first whole number from 1 to 100 is r: the draw is the game's chance, fixed by its seed.
std::uint32_t SeedRolling(int r) {
    // The search has no upper bound, so r must lie between 1 and 100; any other value would loop
    // forever.
    for (std::uint32_t seed = 1;; ++seed)
        if (eng::Random(seed).Range(1, 100) == r) return seed;
}

/// Runs the draw for every r from 1 to 100 as a fresh install would see it.
PlayerConfigRun DrawAll(DataWorld& world, UserDataManager* user) {
    PlayerConfigRun run;
    world.above.analyticsEvent = [&](const std::string& name, const auto& params) {
        // Flattens an event into one string that is easy to compare, such as "StageType_B
        // StageType=1". Only the first parameter is kept.
        run.events.push_back(name + (params.empty() ? "" : " " + params[0].first + "=" + params[0].second));
    };
    for (int r = 1; r <= 100; ++r) {
        // Removing the stored type makes the next call draw again. The experiment group is left in
        // place, so its event belongs to the first round alone.
        world.Store().DeleteKey("StageType");
        // The seed must be set right before the call, so that the draw is the first number taken
        // from it and equals r.
        GameRandom::Seed(SeedRolling(r));
        user->SetPlayerConfig();
        // StageType is 1 for type B and 0 otherwise, so the sum counts the B draws.
        run.typeB += user->StageType();
        EXPECT_EQ(world.Store().GetInt("StageType"), user->StageType());
    }
    return run;
}

}  // namespace

// Because each roll from 1 to 100 is used once, the number of B draws must equal the percentage
// exactly, with no tolerance: 30 percent gives 30 of 100. The values 0 and 100 check both ends for
// an off-by-one error.
TEST(UserDataManager, NewInstallsAreDrawnIntoStageTypeBByTheRemotePercentage) {
    for (const int percent : {0, 30, 100}) {
        SCOPED_TRACE(percent);
        DataWorld world("UserStageType");
        // Doubled braces are literal braces for fmt. The percentage is written as a quoted string
        // here and as a bare number in the next test, so both forms have to be read.
        datatest::WriteFile(world.engine.dataDir / "remote_config.json",
                            fmt::format(R"({{"stageTypeBProb": "{}", "ab_experiment_group": "exp_b"}})", percent));
        auto* user = world.LoadUser();
        const PlayerConfigRun run = DrawAll(world, user);
        EXPECT_EQ(run.typeB, percent);
        // One group event plus one event for each of the 100 draws.
        ASSERT_EQ(run.events.size(), 101u);
        EXPECT_EQ(run.events[0], "exp_b");  // the group event, once, on the first call only
        EXPECT_EQ(std::count(run.events.begin(), run.events.end(), "StageType_B StageType=1"), percent);
        EXPECT_EQ(world.Store().GetString("ab_experiment_group"), "exp_b");
    }
}

// Values that are already stored win over the remote ones. A remote chance of 0 could not produce
// type B, so a result of 1 shows that no new draw took place, and no event is sent either.
TEST(UserDataManager, AnInstallKeepsItsStageTypeAndGroupWhateverTheRemoteSays) {
    DataWorld world("UserStageTypeKept");
    auto& store = world.Store();
    store.SetInt("StageType", 1);
    store.SetString("ab_experiment_group", "first");
    datatest::WriteFile(world.engine.dataDir / "remote_config.json",
                        R"({"stageTypeBProb": 0, "ab_experiment_group": "second"})");
    auto* user = world.LoadUser();
    int events = 0;
    world.above.analyticsEvent = [&](const std::string&, const auto&) { ++events; };
    std::string debugText;
    world.above.showDebugText = [&](const std::string& t) { debugText = t; };
    eng::LogCapture log;
    user->SetPlayerConfig();

    EXPECT_EQ(user->StageType(), 1);
    EXPECT_EQ(store.GetString("ab_experiment_group"), "first");
    EXPECT_EQ(events, 0);
    // The remote values are still logged as received, even though they are not applied.
    EXPECT_TRUE(log.Contains("PlayerConfig stageTypeBProb : 0"));
    EXPECT_TRUE(log.Contains("PlayerConfig ab_experiment_group : second"));
    EXPECT_TRUE(log.Contains("HasKey ab_experiment_group"));
    EXPECT_TRUE(log.Contains("HasKey StageType"));
    // The shorter text in the check above would also match a line ending in "false", so that
    // ending is ruled out separately.
    EXPECT_FALSE(log.Contains("HasKey StageType false"));
    EXPECT_NE(debugText.find("\n StageType : 1\n ab_experiment_group : first"), std::string::npos);
}

// The two config files are merged key by key. The data folder replaces ab_experiment_group, while
// stageTypeBProb and InterstitialStartLevel, which it does not mention, still come from the
// content folder.
TEST(UserDataManager, TheDataFolderOverridesTheContentsRemoteValuesOneByOne) {
    DataWorld world("UserRemoteOverride");
    datatest::WriteFile(eng::Resources::Current()->Root() / "Config/remote_config.json",
                        R"({"stageTypeBProb": 100, "ab_experiment_group": "content", "InterstitialStartLevel": 4})");
    datatest::WriteFile(world.engine.dataDir / "remote_config.json", R"({"ab_experiment_group": "tester"})");
    auto* user = world.LoadUser();
    std::string debugText;
    world.above.showDebugText = [&](const std::string& t) { debugText = t; };
    GameRandom::Seed(SeedRolling(100));  // the highest roll still draws type B at 100 percent
    user->SetPlayerConfig();
    EXPECT_EQ(user->StageType(), 1);
    EXPECT_EQ(world.Store().GetString("ab_experiment_group"), "tester");
    EXPECT_EQ(debugText.rfind("InterstitialStartLevel : 4\n", 0), 0u);
}

namespace {
/// Makes the store refuse every write of one key, as a kill or a full disk at that write would leave it.
void RefuseWritesOf(const std::filesystem::path& file, const std::string& key, bool refuse) {
    // Opens a second connection to the same database file. Triggers are stored in the database
    // itself, so they also act on writes made through the game's own connection. The prefs table
    // has to exist by then.
    sqlite3* db = nullptr;
    // A fatal assertion leaves just this helper, not the calling test, and needs a function that
    // returns void.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Inserting and updating need separate triggers, so that the write is refused whether or not
    // the key already exists. RAISE(ABORT) makes the statement fail with an error. Dropping works
    // only after an earlier call with refuse set, since a missing trigger is an error too.
    const std::string sql =
        refuse ? fmt::format(
                     "CREATE TRIGGER refuse_ins BEFORE INSERT ON prefs WHEN NEW.key = '{0}' BEGIN SELECT "
                     "RAISE(ABORT, 'refused'); END; CREATE TRIGGER refuse_upd BEFORE UPDATE ON prefs WHEN "
                     "NEW.key = '{0}' BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                     key)
               : std::string("DROP TRIGGER refuse_ins; DROP TRIGGER refuse_upd;");
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}
}  // namespace

// Stars and gold live in two records that must be written together. Refusing each of them in turn
// shows that neither can be stored without the other, whichever is written first.
TEST(UserDataManager, AStageResultIsStoredWholeBeforeItIsReportedOrNotAtAll) {
    for (const char* refused : {"ModeInfo_1", "GameData"}) {
        SCOPED_TRACE(refused);
        DataWorld world(std::string("UserStageResult") + refused, {{"Table_Stage", kTwoModes}});
        auto* user = world.LoadUser();
        const auto file = world.Store().File();
        // The refusal starts after LoadUser, because loading itself writes default records and
        // would otherwise run into it.
        RefuseWritesOf(file, refused, true);
        int reported = 0;
        eng::LogCapture log;
        // The argument 2 means three stars, one more than the number passed, which is why the
        // record later reads "1:3&". A false result means not stored yet; the callback is held
        // back until it is.
        EXPECT_FALSE(user->SaveStageResult(1, 1, 2, 100, [&] { ++reported; }));
        EXPECT_EQ(reported, 0) << "a clear is reported only once its stars are stored";
        EXPECT_TRUE(user->Unsaved());
        EXPECT_EQ(user->GetStageRate(1, 1), 3) << "play goes on from memory";
        EXPECT_EQ(user->Gold(), 100);
        {
            // A separate store on the same file shows what has really been written, not what the
            // running manager holds in memory.
            eng::SettingsStore other(file);
            EXPECT_FALSE(other.HasKey("ModeInfo_1")) << "neither the stars nor the gold, not one of them";
            EXPECT_EQ(Decrypt(other.GetString("GameData")).find("\"gold\":100"), std::string::npos);
        }

        // From here on no test code calls a save, so the pending result can reach the store only
        // through the manager's own retry. The one extra second in the limit leaves room for that
        // retry to run.
        RefuseWritesOf(file, refused, false);
        // The manager retries on its own a few seconds later.
        EXPECT_TRUE(world.engine->RunUntil([&] { return !user->Unsaved(); }, UserDataManager::RETRY_SECONDS + 1));
        // The retry runs the callback given with the original call, and runs it once.
        EXPECT_EQ(reported, 1);
        EXPECT_FALSE(user->Unsaved());
        eng::SettingsStore other(file);
        EXPECT_EQ(other.GetString("ModeInfo_1"), "1:3&");
        EXPECT_NE(Decrypt(other.GetString("GameData")).find("\"gold\":100"), std::string::npos);
        // The clear's gold is already in the balance. The first claim is accepted and uses up the
        // entry, so a second claim for the same amount is refused.
        EXPECT_TRUE(user->ClaimClearGold(100)) << "the result screen does not add it a second time";
        EXPECT_FALSE(user->ClaimClearGold(100));
    }
}

// Mode 1 has two stages, so each of these values goes past the table: one step, far, and the
// largest 32-bit int, where counting one further would overflow. Stars must stop at stage 2, and
// the log says so.
TEST(UserDataManager, AnOldTrackBeyondTheStageTableStopsAtItsLastStageInOneWrite) {
    for (const int playStage : {3, 20000, 2147483647}) {
        SCOPED_TRACE(playStage);
        DataWorld world("UserMigrationBound", {{"Table_Stage", kTwoModes}});
        world.Store().SetString(
            "GameData",
            Encrypt(fmt::format(R"({{"playStage":{},"lastClearStage":0,"gold":0,"allClear":0}})", playStage)));
        eng::LogCapture log;
        auto* user = world.LoadUser();
        EXPECT_EQ(world.Store().GetString("ModeInfo_1"), "1:3&2:3&");
        EXPECT_EQ(user->GetModeLastClearStageNo(1), 2);
        EXPECT_EQ(log.Contains("mode 1 has 2"), playStage > 2) << log.Joined();
    }
}

// Unlike damaged records, these can be read but hold impossible values, and each is mended alone:
// gold -5 becomes 0, character 999, absent from the table, becomes 1, and star counts 9 and -5
// become 3 and 0.
TEST(UserDataManager, SavedValuesOutOfRangeAreClampedOrLeftOutWithALogLine) {
    const char* chTable = "Id,Name,Image,GetType,PriceType,Price\n1,A,a,1,0,0\n2,B,b,3,1,100\n";
    DataWorld world("UserOutOfRange", {{"Table_Stage", kTwoModes}, {"Table_Ch", chTable}});
    auto& store = world.Store();
    // Marks the old save as converted; otherwise playStage 2 would lead to three stars for both
    // stages.
    store.SetInt("ModeInfoData", 1);
    store.SetString("GameData", Encrypt(R"({"playStage":2,"lastClearStage":2,"gold":-5,"allClear":0})"));
    store.SetString("GameItemData", Encrypt(R"({"equipChId":999,"equipPunchId":1})"));
    store.SetString("ModeInfo_1", "1:9&2:-5&999999:3&");
    eng::LogCapture log;
    auto* user = world.LoadUser();
    EXPECT_EQ(user->Gold(), 0);
    EXPECT_EQ(user->EquipChId(), 1);
    EXPECT_EQ(user->GetStageRate(1, 1), 3);
    EXPECT_EQ(user->GetStageRate(1, 2), 0);
    // Stage 2 has no stars left after clamping but still counts as the last cleared stage, because
    // its entry remains in the record.
    EXPECT_EQ(user->GetModeLastClearStageNo(1), 2) << "stage 999999 of a two-stage mode is left out";
    for (const char* line : {"gold -5", "character 999", "star count 9", "star count -5", "no stage 999999"})
        EXPECT_TRUE(log.Contains(line)) << line << "\n" << log.Joined();
}

// The store also holds plain integers, so a record key can have the wrong kind of value. The
// number is kept as text in the backup, 7 as "7", and encrypted records and star records are
// treated alike.
TEST(UserDataManager, ARecordStoredAsANumberIsKeptAsideAndResetLikeAnyDamagedOne) {
    DataWorld world("UserRecordAsNumber", {{"Table_Stage", kTwoModes}});
    world.Store().SetInt("GameItemData", 7);
    world.Store().SetInt("ModeInfoData", 1);
    world.Store().SetInt("ModeInfo_2", 3);
    eng::LogCapture log;
    auto* user = world.LoadUser();
    EXPECT_TRUE(log.Contains("\"GameItemData\" is a number")) << log.Joined();
    EXPECT_EQ(world.Store().GetString("GameItemData.damaged"), "7");
    EXPECT_TRUE(log.Contains("\"ModeInfo_2\" holds a number")) << log.Joined();
    EXPECT_EQ(world.Store().GetString("ModeInfo_2.damaged"), "3");
    EXPECT_EQ(user->EquipChId(), 1);
    EXPECT_NE(Decrypt(world.Store().GetString("GameItemData")), "<unreadable>") << "a fresh record replaces it";
}

// The same all-or-nothing rule as for a stage clear, here for the day list and the gold. Both
// records are refused in turn.
TEST(UserDataManager, ADailyClearPaysItsGoldAndKeepsItsRecordInOneWrite) {
    for (const char* refused : {"GameDailyData", "GameData"}) {
        SCOPED_TRACE(refused);
        DataWorld world(std::string("UserDailyResult") + refused, {{"Table_Stage", kTwoModes}});
        auto* user = world.LoadUser();
        const auto file = world.Store().File();
        RefuseWritesOf(file, refused, true);
        int reported = 0;
        eng::LogCapture log;
        EXPECT_FALSE(user->SaveDailyResult(20270102, 1, 75, [&] { ++reported; }));
        EXPECT_EQ(reported, 0) << "a daily clear is reported only once it is stored";
        EXPECT_EQ(user->Daily().Rate(20270102), 1) << "play goes on from memory";
        {
            eng::SettingsStore other(file);
            // The empty lists are the default record written by LoadUser, so the refused day left
            // no trace in the file.
            EXPECT_EQ(Decrypt(other.GetString("GameDailyData")), R"({"days":[],"rates":[]})")
                << "neither the day nor its gold";
            EXPECT_EQ(Decrypt(other.GetString("GameData")).find("\"gold\":75"), std::string::npos);
        }
        RefuseWritesOf(file, refused, false);
        EXPECT_TRUE(world.engine->RunUntil([&] { return !user->Unsaved(); }, UserDataManager::RETRY_SECONDS + 1));
        EXPECT_EQ(reported, 1);
        eng::SettingsStore other(file);
        // The daily record keeps the number as passed, so 1 is stored as 1. Stage records store
        // the star count, which is one higher.
        EXPECT_EQ(Decrypt(other.GetString("GameDailyData")), R"({"days":[20270102],"rates":[1]})");
        EXPECT_NE(Decrypt(other.GetString("GameData")).find("\"gold\":75"), std::string::npos);
    }
}

// Days are numbers in the form year, month, day. The entries include a replay of one day and two
// runs of days that cross a month's end, one of them also the end of the year.
TEST(UserDataManager, DailyStarsKeepTheBestAndTheStreakCountsDaysInARow) {
    DataWorld world("UserDailyStreak", {{"Table_Stage", kTwoModes}});
    auto* user = world.LoadUser();
    for (const auto& [day, rate] : std::vector<std::pair<int, int>>{
             {20261230, 0}, {20261231, 2}, {20270101, 1}, {20270101, 0}, {20270228, 0}, {20270301, 2}})
        EXPECT_TRUE(user->SaveDailyResult(day, rate, 50));
    EXPECT_EQ(user->Daily().Rate(20270101), 1) << "a replay with fewer stars keeps the best";
    // A day without a clear gives -1, since 0 already stands for a clear with one star.
    EXPECT_EQ(user->Daily().Rate(20270102), -1);
    // Six saves of 50 make 300; the replay of 20270101 with fewer stars pays as well.
    EXPECT_EQ(user->Gold(), 300) << "every clear pays";
    // A streak follows the calendar, not the difference of the numbers: 20261231 and 20270101 are
    // neighbours although they differ by 8870. 2027 is not a leap year, so 28 February is followed
    // directly by 1 March.
    struct Case {
        int today, streak;
    } cases[] = {
        {20270101, 3},  // cleared today, across the year's end
        {20270102, 3},  // today still open: yesterday's streak stands
        {20270103, 0},  // a day missed
        {20270301, 2},  // across the end of February
        {20270302, 2}, {20261229, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(user->Daily().Streak(c.today), c.streak) << c.today;
}

// An unreadable record is set aside and replaced by empty lists, while a readable one is mended in
// place without a backup. In the third case 20270230 is dropped with its rate, rate 7 is lowered
// to 2, the two entries for 20270105 merge into the better 2, and the days are sorted. In the
// fourth, the day without a rate is left out.
TEST(UserDataManager, ADamagedOrOutOfRangeDailyRecordIsKeptAsideOrMended) {
    struct Case {
        const char* name;
        std::string stored;
        bool damaged;
        const char* kept;
        const char* keptAndCleared;  ///< stored by the next daily clear, 2099-12-31 with one star
    } cases[] = {
        {"unreadable", "garbage", true, R"({"days":[],"rates":[]})", R"({"days":[20991231],"rates":[0]})"},
        {"not a record", Encrypt(R"({"days":"yesterday"})"), true, R"({"days":[],"rates":[]})",
         R"({"days":[20991231],"rates":[0]})"},
        {"no such day, stars out of range, out of order, twice",
         Encrypt(R"({"days":[20270105,20270230,20270101,20270105],"rates":[1,2,7,2]})"), false,
         R"({"days":[20270101,20270105],"rates":[2,2]})", R"({"days":[20270101,20270105,20991231],"rates":[2,2,0]})"},
        {"more days than stars", Encrypt(R"({"days":[20270101,20270102],"rates":[0]})"), false,
         R"({"days":[20270101],"rates":[0]})", R"({"days":[20270101,20991231],"rates":[0,0]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataWorld world(std::string("UserDailyDamaged"), {{"Table_Stage", kTwoModes}});
        world.Store().SetString("GameDailyData", c.stored);
        eng::LogCapture log;
        auto* user = world.LoadUser();
        EXPECT_EQ(world.Store().HasKey("GameDailyData.damaged"), c.damaged);
        if (c.damaged) {
            EXPECT_EQ(world.Store().GetString("GameDailyData.damaged"), c.stored);
        }
        EXPECT_FALSE(log.Lines().empty()) << "a log line says what was wrong";
        // This looks at memory before any new save, so it shows what loading alone has made of the
        // record.
        EXPECT_EQ(ToJson(user->Daily().data), c.kept);
        // A clear with the lowest rate and no gold forces a write, which must store the mended
        // lists with the new day at the end.
        EXPECT_TRUE(user->SaveDailyResult(20991231, 0, 0));
        EXPECT_EQ(Decrypt(world.Store().GetString("GameDailyData")), c.keptAndCleared) << "the mended record is stored";
    }
}
