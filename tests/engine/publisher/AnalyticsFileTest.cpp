#include <gtest/gtest.h>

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
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "analytics cannot be written"), 1) << log.Joined();

    std::filesystem::remove(file);
    kit.LogEvent("StageFail");
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\"StageFail\""), std::string::npos);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "analytics cannot be written"), 1);
}
