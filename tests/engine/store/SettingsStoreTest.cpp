#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "engine/log/Log.h"
#include "engine/store/SettingsStore.h"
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
    ASSERT_GE(child, 0);
    if (child == 0) {
        SettingsStore s(file);
        s.SetInt("Stage", 12);
        s.SetString("GameData", "saved");
        s.Flush();
        raise(SIGKILL);  // no destructor, no clean close
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    SettingsStore again(file);
    EXPECT_EQ(again.GetInt("Stage"), 12);
    EXPECT_EQ(again.GetString("GameData"), "saved");
}

TEST(SettingsStore, AFileThatIsNoDatabaseIsMovedAsideAndAFreshStoreStarts) {
    const auto dir = test::TempDir("store-damaged");
    const auto file = dir / "settings.db";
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
            std::string text((std::istreambuf_iterator<char>(in)), {});
            EXPECT_NE(text.find("not a database"), std::string::npos) << "the old bytes are kept";
        }
    EXPECT_EQ(aside, 1);
}
