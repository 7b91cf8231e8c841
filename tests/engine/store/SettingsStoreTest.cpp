/*
 * Checks that the settings store keeps its values through ordinary use, a killed process, damaged
 * files and a failing disk. The damage tests share one course: a first store writes records and is
 * closed, the file is changed from outside, and a second store opened on it must save what is
 * readable and move the old file aside. The disk tests make SQLite's reads or writes fail instead;
 * there the file must stay where it is, and the store refuses writes until TryRead has succeeded.
 * Captured log lines and the files left in the directory serve as evidence besides the values.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "engine/log/Log.h"
#include "engine/store/SettingsStore.h"
#include "tests/support/FaultyDisk.h"
#include "tests/support/TestEngine.h"

using eng::SettingsStore;

TEST(SettingsStore, KeepsIntegersAndTextsUnderTheirKeys) {
    const auto dir = test::TempDir("store-values");
    SettingsStore s(dir / "settings.db");
    EXPECT_FALSE(s.HasKey("Gold"));
    EXPECT_EQ(s.GetInt("Gold", 5), 5);
    s.SetInt("Gold", 120);
    s.SetString("GameData", "abc==");
    EXPECT_EQ(s.GetInt("Gold"), 120);
    EXPECT_EQ(s.GetString("GameData"), "abc==");
    // A key holds one kind: reading the other kind gives the fallback.
    EXPECT_EQ(s.GetString("Gold", "none"), "none");
    EXPECT_EQ(s.GetInt("GameData", -1), -1);
    s.SetString("Gold", "now text");
    EXPECT_EQ(s.GetInt("Gold", -1), -1);
    s.DeleteKey("Gold");
    EXPECT_FALSE(s.HasKey("Gold"));
    s.DeleteAll();
    EXPECT_FALSE(s.HasKey("GameData"));
}

TEST(SettingsStore, KeysAndValuesAreDataNeverSql) {
    const auto dir = test::TempDir("store-sql");
    SettingsStore s(dir / "settings.db");
    // Pasted into a statement as text, this key would end the string and drop the table. The
    // second key, written and read afterwards, shows that the table is still there.
    const std::string key = "x'); DROP TABLE prefs; --";
    s.SetString(key, "it's \"quoted\"\n");
    s.SetInt("after", 1);
    EXPECT_EQ(s.GetString(key), "it's \"quoted\"\n");
    EXPECT_EQ(s.GetInt("after"), 1);
}

TEST(SettingsStore, AFlushedWriteSurvivesAKill) {
    const auto dir = test::TempDir("store-kill");
    const auto file = dir / "settings.db";
    const pid_t child = fork();
    // A separate process is needed because the kill must end the writer without taking the test
    // program with it.
    ASSERT_GE(child, 0);
    if (child == 0) {
        SettingsStore s(file);
        s.SetInt("Stage", 12);
        s.SetString("GameData", "saved");
        s.Flush();
        raise(SIGKILL);  // no destructor, no clean close
        // Not reached after the kill; it stands here so that the child can in no case run on into
        // the rest of the tests.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Proves that the child was ended by a signal and did not leave through a normal exit.
    ASSERT_TRUE(WIFSIGNALED(status));
    SettingsStore again(file);
    EXPECT_EQ(again.GetInt("Stage"), 12);
    EXPECT_EQ(again.GetString("GameData"), "saved");
}

TEST(SettingsStore, AFileThatIsNoDatabaseIsMovedAsideAndAFreshStoreStarts) {
    const auto dir = test::TempDir("store-damaged");
    const auto file = dir / "settings.db";
    // The stream is a temporary and closes at the end of this statement, so the bytes are in the
    // file before the store opens it.
    std::ofstream(file) << "this is not a database, just some bytes that were left here";
    eng::LogCapture log;
    SettingsStore s(file);
    EXPECT_TRUE(s.IsOpen());
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "moved aside"), 1) << log.Joined();
    s.SetInt("Gold", 3);
    EXPECT_EQ(s.GetInt("Gold"), 3);
    int aside = 0;
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().starts_with("settings.db.damaged-")) {
            ++aside;
            std::ifstream in(e.path());
            // The extra parentheses keep this from being read as the declaration of a function.
            std::string text((std::istreambuf_iterator<char>(in)), {});
            EXPECT_NE(text.find("not a database"), std::string::npos) << "the old bytes are kept";
        }
    EXPECT_EQ(aside, 1);
}

namespace {
// Counts the files moved aside. A write-ahead log moved along with its database ends in "-wal" and
// is left out, so one damaged store counts once.
int CountAside(const std::filesystem::path& dir) {
    int aside = 0;
    for (auto& e : std::filesystem::directory_iterator(dir))
        aside += e.path().filename().string().find(".damaged-") != std::string::npos &&
                 !e.path().filename().string().ends_with("-wal");
    return aside;
}

/// The page number of the key index, read with SQLite itself.
long long IndexRootPage(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE type = 'index'", -1, &st, nullptr);
    // Pages are numbered from 1, so 0 can stand for "no index found"; the caller checks for it.
    const long long page = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return page;
}
}  // namespace

TEST(SettingsStore, ADamagedKeyIndexIsCaughtAtOpenAndEveryRecordIsKeptInAFreshStore) {
    const auto dir = test::TempDir("store-index");
    const auto file = dir / "settings.db";
    {
        SettingsStore s(file);
        s.SetString("ModeInfo_1", "1:3&2:2&");
        s.SetString("GameData", "record");
        s.SetInt("Sound", 0);
    }
    // One byte of a key inside the index page: the table still holds the key whole.
    const long long page = IndexRootPage(file);
    ASSERT_GT(page, 0);
    std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
    // Reading through buffer iterators sets no end-of-file state on the stream, so the seek and
    // the write below still work.
    std::string bytes((std::istreambuf_iterator<char>(io)), {});
    // Page numbers start at 1 and a page is taken as 4096 bytes: page 3 would begin at byte 8192.
    const size_t start = static_cast<size_t>(page - 1) * 4096;
    const size_t at = bytes.find("ModeInfo_1", start);
    // The search starts at the index page, and the upper bound rejects a hit in a later page, so
    // the byte changed is surely the index's copy of the key and not the table's.
    ASSERT_TRUE(at != std::string::npos && at < start + 4096);
    // Offset 4 is the "I", so the index now holds "ModeXnfo_1" while the table still has
    // "ModeInfo_1".
    io.seekp(static_cast<std::streamoff>(at + 4));
    io.put('X');
    io.close();

    eng::LogCapture log;
    SettingsStore s(file);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "moved aside"), 1) << log.Joined();
    EXPECT_TRUE(log.Contains("3 readable records")) << log.Joined();
    EXPECT_EQ(CountAside(dir), 1) << "the damaged file stays beside the fresh one";
    EXPECT_EQ(s.GetString("ModeInfo_1"), "1:3&2:2&");
    EXPECT_EQ(s.GetString("GameData"), "record");
    // The fallback of 1 differs from the stored 0, so a lost record would show.
    EXPECT_EQ(s.GetInt("Sound", 1), 0);
    s.SetString("ModeInfo_1", "1:3&");
    EXPECT_EQ(s.GetString("ModeInfo_1"), "1:3&") << "one row under the key, not a second";
}

TEST(SettingsStore, AChangedHeaderVersionIsDamageNotAStoreThatCanNeverBeWritten) {
    const auto dir = test::TempDir("store-header");
    const auto file = dir / "settings.db";
    {
        SettingsStore s(file);
        s.SetInt("Gold", 40);
    }
    std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
    // The write version is a single byte at offset 18 of the database header. SQLite opens a file
    // with an unknown one for reading only, which is why Writable is checked and not just the old
    // value.
    io.seekp(18);
    io.put(3);  // a write version this SQLite does not know
    io.close();
    eng::LogCapture log;
    SettingsStore s(file);
    EXPECT_TRUE(s.Writable());
    EXPECT_TRUE(s.SetInt("Stage", 2));
    EXPECT_EQ(s.GetInt("Gold"), 40) << log.Joined();
}

TEST(SettingsStore, AFullDiskIsNoDamageTheFileStaysAndWritesWorkOnceThereIsRoom) {
    const auto dir = test::TempDir("store-full");
    const auto file = dir / "settings.db";
    {
        SettingsStore s(file);
        s.SetInt("Gold", 40);
    }
    test::FaultyDisk disk;
    // Both errors are run through the same course, on the same file.
    for (const int error : {SQLITE_FULL, SQLITE_IOERR_WRITE}) {
        SCOPED_TRACE(error);
        disk.FailWrites(error);
        eng::LogCapture log;
        {
            double now = 0;  // the store's clock: the reopen throttle waits on it, not on real time
            // The clock reads now by reference, so now is declared first and outlives the store,
            // and the test moves time by adding to it.
            SettingsStore s(file, [&] { return now; });
            EXPECT_EQ(log.Count(eng::LogLevel::Error, "moved aside"), 0) << log.Joined();
            EXPECT_FALSE(s.SetInt("Stage", 2));
            EXPECT_FALSE(s.Transaction([&] { return s.SetInt("Stage", 3); }));
            // Its log cannot even be mapped: nothing of it was read, so nothing may be written either.
            EXPECT_TRUE(s.Unread());
            // The disk works again from here, but the store has not read the file yet, so the next
            // write must still be refused.
            disk.FailWrites(SQLITE_OK);
            EXPECT_FALSE(s.SetInt("Stage", 4)) << "written before it was read again";
            now += 0.5;
            EXPECT_FALSE(s.TryRead()) << "reopening waits a second between tries";
            // 0.5 + 0.6 = 1.1 seconds, past the one-second pause between tries.
            now += 0.6;
            ASSERT_TRUE(s.TryRead());
            EXPECT_EQ(s.GetInt("Gold"), 40);
            EXPECT_TRUE(s.SetInt("Stage", 4));
        }
        // The first store is closed by now; a fresh one on the same path shows that the value
        // reached the file and not only memory.
        EXPECT_EQ(CountAside(dir), 0);
        SettingsStore again(file);
        EXPECT_EQ(again.GetInt("Stage"), 4);
    }
}

TEST(SettingsStore, ARenamedColumnOrTableIsDamageItsRecordsAreKeptAndTheFileMovedAside) {
    const char* flips[] = {
        "UPDATE sqlite_master SET sql = replace(sql, 'ival', 'iwal') WHERE name = 'prefs'",
        "UPDATE sqlite_master SET sql = replace(sql, 'sval', 'svam') WHERE name = 'prefs'",
        "UPDATE sqlite_master SET sql = replace(sql, 'prefs', 'prefz'), name = 'prefz', tbl_name = 'prefz' "
        "WHERE name = 'prefs'",
    };
    for (const char* flip : flips) {
        SCOPED_TRACE(flip);
        const auto dir = test::TempDir("store-schema");
        const auto file = dir / "settings.db";
        {
            SettingsStore s(file);
            s.SetInt("Gold", 1150);
            s.SetString("Name", "hero");
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // A byte flipped in the schema text: the pages still pass the integrity check.
        sqlite3_exec(db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
        ASSERT_EQ(sqlite3_exec(db, flip, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        eng::LogCapture log;
        SettingsStore s(file);
        EXPECT_EQ(CountAside(dir), 1) << log.Joined();
        EXPECT_EQ(s.GetInt("Gold"), 1150) << log.Joined();
        EXPECT_EQ(s.GetString("Name"), "hero");
        // The store that took over the records must accept writes as well, not merely show the old
        // values.
        EXPECT_TRUE(s.SetInt("Gold", 1200));
        EXPECT_FALSE(s.Unread());
    }
}

TEST(SettingsStore, AFileThatCannotBeReadIsNeverWrittenUntilItIsReadAgain) {
    const auto dir = test::TempDir("store-unread");
    const auto file = dir / "settings.db";
    {
        SettingsStore s(file);
        s.SetInt("Gold", 1150);
    }
    auto bytes = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Taken before the faults begin, as the measure for the file after the refused writes.
    const std::string saved = bytes();
    test::FaultyDisk disk;
    disk.FailReads(SQLITE_IOERR_READ);
    eng::LogCapture log;
    double now = 0;
    SettingsStore s(file, [&] { return now; });
    EXPECT_TRUE(s.Unread()) << log.Joined();
    // The fallback comes back, not the saved 1150, since the value could not be read. A game that
    // took it for the truth would go on to save over the real one.
    EXPECT_EQ(s.GetInt("Gold", -1), -1);
    // Writing works, reading does not: a write now would put a stranger's values over the save.
    EXPECT_FALSE(s.SetInt("Gold", 100));
    EXPECT_FALSE(s.Transaction([&] { return s.SetInt("Gold", 100); }));
    // The call gives the test no result to check; the comparison of bytes below shows that nothing
    // was deleted.
    s.DeleteAll();
    EXPECT_EQ(bytes(), saved);
    EXPECT_EQ(CountAside(dir), 0);
    disk.FailReads(SQLITE_OK);
    now += 1.1;
    ASSERT_TRUE(s.TryRead());
    // The old amount is back first, and only then is a write accepted.
    EXPECT_EQ(s.GetInt("Gold"), 1150);
    EXPECT_TRUE(s.SetInt("Gold", 1200));
}
