/*
 * Checks that CalculateAngle measures from straight up and grows counterclockwise, so left gives
 * 90, down 180 and right 270, and that shifting both points together changes nothing.
 */
#include <gtest/gtest.h>

#include "game/base/CommonFunc.h"

TEST(CommonFunc, CalculateAngleTurnsUpOntoTheDirection) {
    struct Case {
        glm::vec3 to;
        float degrees;
    } cases[] = {
        {{0, 1, 0}, 0}, {{-1, 0, 0}, 90}, {{0, -1, 0}, 180}, {{1, 0, 0}, 270}, {{-1, 1, 0}, 45}, {{1, 1, 0}, 315},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CommonFunc::CalculateAngle({0, 0, 0}, c.to), c.degrees, 1e-4) << c.to.x << "," << c.to.y;
    EXPECT_NEAR(CommonFunc::CalculateAngle({2, 2, 0}, {3, 2, 0}), 270, 1e-4) << "only the difference counts";
}
