/*
 * Checks the arithmetic behind the stage difficulty tool on small hand-made inputs: rank
 * correlation, the nudged copies of a plan, and the stage filter. No engine is started.
 */
#include <gtest/gtest.h>

#include "tools/StageDifficulty.h"

TEST(StageDifficulty, RankCorrelationReadsTheCurveWithTiesAtTheirMeanRank) {
    const std::vector<double> place = {1, 2, 3, 4, 5};
    struct Case {
        const char* what;
        std::vector<double> ease;
        double rho;
    } cases[] = {
        {"falls all the way", {9, 7, 5, 2, 0}, -1.0},
        {"rises all the way", {0, 1, 2, 3, 4}, 1.0},
        {"flat gives no curve", {3, 3, 3, 3, 3}, 0.0},
        // Ranks 5, 3.5, 3.5, 1.5, 1.5 against 1..5: the two-launch stages tie at the bottom.
        {"ties", {8, 4, 4, -1, -1}, -0.9486832980505138},
    };
    // For the ties, the rank deviations multiply to a sum of -9 and their squares sum to 10 and 9,
    // so rho is -9 / sqrt(90) = -0.94868.
    for (const auto& c : cases) EXPECT_NEAR(RankCorrelation(place, c.ease), c.rho, 1e-9) << c.what;
}

TEST(StageDifficulty, NudgesMoveOneValueEachAndStayInRange) {
    // An aim straight up moved left wraps past 0; a turn that early cannot move earlier than the launch.
    const std::vector<PlanNudge> nudges = ToleranceNudges({{0, 0.05f, 240}, {270}});
    // Three values two ways make 6 for the first launch, and one value two ways makes 2 for the
    // second.
    ASSERT_EQ(nudges.size(), 8u) << "aim, turn and turn time both ways for the steered launch; aim for the other";
    for (const auto& n : nudges) {
        int moved = 0;
        for (size_t i = 0; i < n.plan.size(); ++i) {
            const LaunchPlan& l = n.plan[i];
            EXPECT_GE(l.angle, 0.0f) << n.what;
            EXPECT_LT(l.angle, 360.0f) << n.what;
            EXPECT_GE(l.steerAfter, i == 0 ? 0.0f : -1.0f) << n.what;
            // Counts the values that differ from the input plan; each nudge must change exactly
            // one.
            moved += l.angle != (i == 0 ? 0.0f : 270.0f);
            if (i == 0) moved += (l.steerAngle != 240.0f) + (l.steerAfter != 0.05f);
        }
        EXPECT_EQ(moved, 1) << n.what;
    }
    // 0 - 5 = -5 wraps to 355.
    EXPECT_FLOAT_EQ(nudges[0].plan[0].angle, 355.0f) << nudges[0].what;
}

// Near misses matter most here: 1_9 must not pick stage 19, 1_g3 means group 3 and not stage 3,
// and 12 is not mode 1 with stage 2.
TEST(StageDifficulty, FilterPicksStagesGroupsAndModes) {
    struct Case {
        const char* filter;
        int mode, stage, group;
        bool picked;
    } cases[] = {
        {"", 2, 7, 1, true},         {"1_9", 1, 9, 1, true},   {"1_9", 1, 19, 2, false},    {"1_3,1_5", 1, 5, 1, true},
        {"1_3,1_5", 2, 5, 1, false}, {"1_g3", 1, 24, 3, true}, {"1_g3", 2, 24, 3, false},   {"1_g3", 1, 3, 1, false},
        {"2", 2, 14, 2, true},       {"2", 1, 2, 1, false},    {"1_g3,2_1", 2, 1, 1, true}, {"12", 1, 2, 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StageFilterPicks(c.filter, c.mode, c.stage, c.group), c.picked)
            << c.filter << " " << c.mode << "_" << c.stage;
}
