/*
 * Checks animation curves against values worked out by hand, first between and at the ends of
 * their keys, then outside them with wrap modes set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/AnimationCurve.h"

using eng::AnimationCurve;

// A key written with four numbers is time, value, tangent in, tangent out. With slopes of 4 at
// both ends, t = 0.25 gives 4 * 0.140625 + 0.15625 - 4 * 0.046875 = 0.53125. An infinite tangent
// holds the earlier key's value until the next key.
TEST(AnimationCurve, EvaluatesToKnownValues) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        AnimationCurve curve;
        float t, expected;
    } cases[] = {
        {"linear middle", AnimationCurve::Linear(0, 0, 1, 1), 0.5f, 0.5f},
        {"linear scaled", AnimationCurve::Linear(0, 2, 2, 6), 1.5f, 5.0f},
        {"ease quarter", AnimationCurve::EaseInOut(), 0.25f, 0.15625f},  // 3t^2 - 2t^3
        {"ease middle", AnimationCurve::EaseInOut(), 0.5f, 0.5f},
        {"clamped before", AnimationCurve::Linear(0, 0, 1, 1), -3.0f, 0.0f},
        {"clamped after", AnimationCurve::Linear(0, 0, 1, 1), 4.0f, 1.0f},
        {"constant", AnimationCurve::Constant(0, 1, 7), 0.3f, 7.0f},
        {"tangents", AnimationCurve({{0, 0, 0, 2}, {1, 1, 2, 0}}), 0.5f, 0.5f},
        {"overshooting tangents", AnimationCurve({{0, 0, 0, 4}, {1, 1, 4, 0}}), 0.25f, 0.53125f},
        {"stepped key", AnimationCurve({{0, 1, 0, inf}, {1, 3, inf, 0}}), 0.9f, 1.0f},
        {"through points", AnimationCurve::FromPoints({{0, 0}, {1, 2}, {2, 0}}), 1.0f, 2.0f},
        {"empty", AnimationCurve(), 0.5f, 0.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-5f) << c.name;
}

TEST(AnimationCurve, RepeatsOutsideItsKeysWhenTold) {
    AnimationCurve loop = AnimationCurve::Linear(0, 0, 1, 1);
    loop.postWrapMode = eng::CurveWrap::Loop;
    loop.preWrapMode = eng::CurveWrap::PingPong;
    struct Case {
        float t, expected;
    } cases[] = {{1.25f, 0.25f}, {3.5f, 0.5f}, {-0.25f, 0.25f}, {-1.25f, 0.75f}, {0.5f, 0.5f}};
    for (const auto& c : cases) EXPECT_NEAR(loop.Evaluate(c.t), c.expected, 1e-5f) << c.t;
}
