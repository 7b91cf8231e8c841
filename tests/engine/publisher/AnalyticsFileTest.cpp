/*
 * Checks how the publisher kit treats its files when they are missing, damaged or replaced by a
 * folder or a pipe. Each test prepares a temporary folder, builds a kit on it and looks at the
 * log, the kit's answers or the bytes on disk. Consent is tested across several kits on one
 * folder, so an answer has to travel through the file and not through memory.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log/LogCapture.h"
#include "engine/publisher/PublisherKit.h"
#include "tests/support/TestEngine.h"

TEST(AnalyticsFile, EventsThatCannotBeWrittenAreSaidOnceAndWritingResumesWhenItCan) {
    const auto dir = test::TempDir("analytics-file");
    const auto file = dir / "analytics.jsonl";
    std::filesystem::create_directories(file);  // a folder where the file should be: nothing can be written
    eng::PublisherKit kit({}, dir);
    eng::LogCapture log;
    kit.LogEvent("StageStart");
    kit.LogEvent("StageClear");
    // Two events failed but one message is expected, so the failure is reported when it begins and
    // not for each event.
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "analytics cannot be written"), 1) << log.Joined();

    // The folder is empty, so remove can delete it and free the name for a real file.
    std::filesystem::remove(file);
    kit.LogEvent("StageFail");
    // The kit is still alive here, so the event must have reached the file by the time LogEvent
    // returned, without waiting for the destructor.
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\"StageFail\""), std::string::npos);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "analytics cannot be written"), 1);
}

TEST(AnalyticsFile, APipeWhereTheFileBelongsIsRefusedAtOnceNotWaitedOn) {
    const auto dir = test::TempDir("analytics-pipe");
    const auto file = dir / "analytics.jsonl";
    // Opening a pipe for writing normally blocks until a reader opens the other end, so the kit
    // has to notice the file type without such an open.
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    eng::PublisherKit kit({}, dir);
    eng::LogCapture log;
    kit.LogEvent("StageStart");  // would block for good on a pipe nobody reads
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "is a pipe"), 1) << log.Joined();
}

namespace {
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

TEST(ConsentFile, OnlyAKnownAnswerReadBackCountsAnythingElseIsNotAskedYet) {
    struct Case {
        const char* what;
        std::string text;  // empty with folder: a folder where the file belongs
        bool folder;
        const char* status;
    } cases[] = {
        {"denied", R"({"consentStatus":"Denied"})", false, "Denied"},
        {"granted", R"({"consentStatus":"Granted"})", false, "Granted"},
        {"cut short by a kill", "", false, eng::PublisherKit::CONSENT_NOT_ASKED},
        {"half written", R"({"consentSta)", false, eng::PublisherKit::CONSENT_NOT_ASKED},
        {"an unknown answer", R"({"consentStatus":"Maybe"})", false, eng::PublisherKit::CONSENT_NOT_ASKED},
        {"not text", R"({"consentStatus":1})", false, eng::PublisherKit::CONSENT_NOT_ASKED},
        {"a folder", "", true, eng::PublisherKit::CONSENT_NOT_ASKED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto dir = test::TempDir("consent-read");
        if (c.folder)
            std::filesystem::create_directories(dir / "consent.json");
        else
            std::ofstream(dir / "consent.json", std::ios::binary) << c.text;
        eng::LogCapture log;
        // Built only after consent.json is in place, so the status comes from what this case put
        // there. Anything unreadable falls back to not asked, never to a granted or denied answer.
        eng::PublisherKit kit({}, dir);
        EXPECT_EQ(kit.ConsentStatus(), c.status) << log.Joined();
    }
}

TEST(ConsentFile, AnAnswerReplacesTheFileWholeAndIsReadBack) {
    const auto dir = test::TempDir("consent-write");
    {
        // The inner scope ends this kit before the file is read, and the next kit starts with
        // nothing but the disk.
        eng::PublisherKit kit({}, dir);
        kit.AnswerConsent(false);
    }
    // Compares the exact bytes, including the closing newline.
    EXPECT_EQ(ReadAll(dir / "consent.json"), "{\"consentStatus\":\"Denied\"}\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "consent.json.tmp"));
    {
        // A temporary left by a kill mid-write changes nothing of the answer.
        std::ofstream(dir / "consent.json.tmp") << "{\"consentSt";
        // Sees a good answer next to a half-written temporary. It must read the first, and its own
        // later write must succeed although the temporary's name is already taken.
        eng::PublisherKit kit({}, dir);
        EXPECT_EQ(kit.ConsentStatus(), "Denied");
        kit.AnswerConsent(true);
    }
    eng::PublisherKit kit({}, dir);
    EXPECT_EQ(kit.ConsentStatus(), "Granted");
}

TEST(PublisherConfig, AFolderOrAPipeWhereTheSettingsFileBelongsIsSaidAndSkipped) {
    for (const bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "a pipe" : "a folder");
        const auto dir = test::TempDir("ads-config-odd");
        const auto file = dir / "ads.json";
        if (pipe)
            ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
        else
            std::filesystem::create_directories(file);
        // Capturing starts before the kit is built, because the settings file is read in the
        // constructor.
        eng::LogCapture log;
        eng::PublisherKit kit({}, dir);  // neither aborts nor waits
        EXPECT_EQ(log.Count(eng::LogLevel::Error, pipe ? "is a pipe" : "is a folder"), 1) << log.Joined();
        EXPECT_EQ(kit.Config().network, eng::AdsConfig{}.network) << "the other settings stand";
    }
}
