/*
 * Checks the daily stage from its calendar to its stored proof. Dates are parsed, counted and
 * turned into text and numbers and back; the generator turns a date and a candidate number into
 * template text; the engine then builds that text into scene objects. The last test writes a proof
 * to a folder, reads it back, and overwrites the same file with damaged versions that have to be
 * refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/content/Template.h"
#include "engine/log/LogCapture.h"
#include "game/daily/DailyDate.h"
#include "game/daily/DailyGenerator.h"
#include "game/daily/DailyProof.h"
#include "tests/support/TestEngine.h"

namespace {
// Mixes each byte in by xor and then multiplies, letting the 64-bit value wrap. Reading as
// unsigned char keeps bytes from 0x80 up from being sign-extended into the high bits. The fixed
// number in the generator test depends on both constants here, so changing either one changes that
// number too.
std::uint64_t Fnv(const std::string& s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}
}  // namespace

TEST(DailyDate, ParsesOnlyRealDaysAndCountsDaysAcrossYears) {
    // 2028 is a leap year; 2100 is not, because a century year must divide by 400, as 2000 does.
    // The remaining refusals cover month 13, April 31, a missing zero or dash, trailing text, a
    // sign in the year, and a day before 1970-01-01, which is day 0.
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {{"2027-01-01", true},  {"2028-02-29", true},  {"2027-02-29", false}, {"2100-02-29", false},
                 {"2000-02-29", true},  {"2027-13-01", false}, {"2027-1-01", false},  {"2027-01-01x", false},
                 {"1969-12-31", false}, {"20270101", false},   {"2027-04-31", false}, {"+027-01-01", false}};
    for (const auto& c : cases) EXPECT_EQ(DailyDate::Parse(c.text).has_value(), c.ok) << c.text;
    EXPECT_EQ(DailyDate::Parse("1970-01-01")->Days(), 0);
    DailyDate day(2027, 1, 1);
    // The 1098 steps run from 2027-01-01 to 2030-01-03, so they cross three year ends and the leap
    // day 2028-02-29.
    for (int i = 0; i < 3 * 366; ++i) {
        const DailyDate next = day.Plus(1);
        ASSERT_EQ(next.Days(), day.Days() + 1);
        ASSERT_EQ(DailyDate::Parse(next.ToString()), next) << next.ToString();
        ASSERT_EQ(DailyDate::FromNumber(next.ToNumber()), next);
        day = next;
    }
    EXPECT_EQ(DailyDate(2027, 12, 31).Plus(1).ToString(), "2028-01-01");
    EXPECT_TRUE(DailyDate::FromNumber(DailyDate::Today().ToNumber()).has_value());
}

TEST(DailyGenerator, ADayGivesTheSameStageEveryTimeAndEveryDayItsOwn) {
    std::set<std::string> layouts;
    for (int i = 0; i < 60; ++i) {
        // Sixty dates one week apart, the last 413 days after the first, on 2028-02-18.
        const DailyDate date = DailyDate(2027, 1, 1).Plus(i * 7);
        const DailyStage a = DailyGenerator::Generate(date, 0);
        const DailyStage b = DailyGenerator::Generate(date, 0);
        ASSERT_EQ(a.templateText, b.templateText) << date.ToString();
        EXPECT_NE(a.templateText, DailyGenerator::Generate(date, 1).templateText) << "the next candidate differs";
        EXPECT_GE(a.enemies, 1);
        EXPECT_LE(a.enemies, 4);
        const auto j = nlohmann::json::parse(a.templateText);
        // Only the children are compared between days, so a difference elsewhere in the template
        // cannot hide a repeated layout. The insert reports false when the same text is already in
        // the set.
        std::string body = j.at("children").dump();
        EXPECT_TRUE(layouts.insert(body).second) << date.ToString() << " repeats a layout";
        EXPECT_NE(body.find("Prefab/Character/Player_01"), std::string::npos);
    }
    // The bytes of one day, fixed: a change here changes every day's stage, so it raises
    // DailyGenerator::VERSION (proofs kept by players are then made again).
    EXPECT_EQ(Fnv(DailyGenerator::Generate(DailyDate(2027, 1, 1), 0).templateText), 17410066577435106249ull);
}

TEST(DailyGenerator, TheStageBuildsWithTheGamesPieces) {
    test::TestEngine engine("DailyBuilds");
    for (int k = 0; k < 8; ++k) {
        const DailyStage s = DailyGenerator::Generate(DailyDate(2027, 3, 14), k);
        auto t = eng::Template::FromText(s.templateText);
        ASSERT_TRUE(t);
        // A new capture for each candidate keeps the errors of one from being counted against the
        // next.
        eng::LogCapture log;
        eng::SceneObject* placed = eng::Instantiate(*t);
        ASSERT_TRUE(placed) << k;
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 0) << "every piece it names exists; candidate " << k;
    }
}

TEST(DailyProof, ReadsBackWhatItWroteAndProvesAgainWhatItCannotTrust) {
    const auto folder = test::TempDir("DailyProofCache");
    DailyProof p;
    p.date = DailyDate(2027, 1, 2);
    p.version = DailyGenerator::VERSION;
    p.candidate = 3;
    p.tried = 4;
    p.launches = 2;
    p.straightClears = 1;
    p.plan = "270 300~210@30";
    ASSERT_TRUE(p.Write(folder));
    const auto back = DailyProof::Read(folder, p.date);
    ASSERT_TRUE(back);
    // Comparing the JSON of both proofs covers every field that is written, without naming each
    // one.
    EXPECT_EQ(back->ToJson(), p.ToJson());
    EXPECT_FALSE(DailyProof::Read(folder, DailyDate(2027, 1, 3))) << "another day has none";

    auto json = nlohmann::json::parse(p.ToJson());
    // Apart from the cut-off text, each case copies the valid JSON and changes one field, so a
    // refusal can only come from that field. The text is a std::string because it is built while
    // the test runs.
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"half a file", p.ToJson().substr(0, 40)},
        {"launches out of range",
         [&] {
             auto j = json;
             j["launches"] = 9;
             return j.dump();
         }()},
        {"candidate out of range",
         [&] {
             auto j = json;
             j["candidate"] = -1;
             return j.dump();
         }()},
        {"another generator",
         [&] {
             auto j = json;
             j["version"] = DailyGenerator::VERSION + 1;
             return j.dump();
         }()},
        {"another day's",
         [&] {
             auto j = json;
             // The file keeps the name for January 2 while its content says January 5, so the date
             // inside has to be checked against the one asked for.
             j["date"] = "2027-01-05";
             return j.dump();
         }()},
        {"a wrong type",
         [&] {
             auto j = json;
             j["plan"] = 5;
             return j.dump();
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before Read opens it. Truncating removes the previous case's text.
        std::ofstream(DailyProof::FileOf(folder, p.date), std::ios::trunc) << c.text;
        eng::LogCapture log;
        EXPECT_FALSE(DailyProof::Read(folder, p.date));
    }
}
