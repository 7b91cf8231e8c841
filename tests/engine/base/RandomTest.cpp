#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>

#include "engine/base/Random.h"
#include "game/base/GameRandom.h"

// Fixed sequences: any change to the generator or to how a range is drawn
// changes what every seed, recording and stored plan plays, so it must show here.
TEST(Random, BitsMatchThePublishedGenerator) {
    // The generator's own reference output for seed 42, stream 54.
    eng::Random r(42, 54);
    for (std::uint32_t want : {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu})
        EXPECT_EQ(r.Next(), want);
}

TEST(Random, RangesDrawAFixedSequenceFromASeed) {
    eng::Random dice(12345);
    for (int want : {4, 1, 5, 5, 5, 4, 4, 1}) EXPECT_EQ(dice.Range(1, 6), want);

    eng::Random unit(12345);
    for (float want : {0x1.0c616ap-1f, 0x1.6ac2ap-4f, 0x1.75bc5ap-1f, 0x1.a5eb5ap-1f}) EXPECT_EQ(unit.Value(), want);

    eng::Random wide(7);
    for (int want : {-193320408, 1027551716, 7951867, -758607116}) EXPECT_EQ(wide.Range(-1000000000, 2000000000), want);

    eng::Random span(7);
    for (float want : {0x1.6d199cp+1f, -0x1.811f9cp-1f, 0x1.e49d88p+0f, -0x1.43b0ep-2f})
        EXPECT_EQ(span.Range(-2.5f, 4.0f), want);
}

TEST(Random, ReseedingRestartsTheStreamAndSeedsDiffer) {
    eng::Random a(99), b(100);
    const std::uint32_t first = a.Next();
    EXPECT_NE(first, b.Next());
    a.Next();
    a.Seed(99);
    EXPECT_EQ(a.Next(), first);
}

TEST(Random, IntegerRangesStayInsideAndReachBothEnds) {
    struct Case {
        int lo, hi;
    };
    for (Case c : {Case{0, 0}, Case{-3, 3}, Case{1, 100}, Case{INT_MIN, INT_MIN + 1}, Case{INT_MAX - 2, INT_MAX}}) {
        eng::Random r(5);
        bool sawLo = false, sawHi = false;
        for (int i = 0; i < 2000; ++i) {
            const int v = r.Range(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LE(v, c.hi);
            sawLo |= v == c.lo;
            sawHi |= v == c.hi;
        }
        EXPECT_TRUE(sawLo && sawHi) << c.lo << ".." << c.hi;
    }
    eng::Random r(5);
    EXPECT_EQ(r.Range(4, 2), 4);                              // an empty range gives its low end
    for (int i = 0; i < 100; ++i) r.Range(INT_MIN, INT_MAX);  // the whole span neither overflows nor hangs
}

TEST(Random, IntegerRangesAreEven) {
    // A span that does not divide 2^32 is where a modulo draw would lean.
    eng::Random r(2024);
    std::array<int, 7> counts{};
    const int n = 70000;
    for (int i = 0; i < n; ++i) ++counts[static_cast<size_t>(r.Range(0, 6))];
    for (int c : counts) EXPECT_NEAR(c, n / 7, n / 7 / 20);
}

TEST(Random, RealRangesStayHalfOpen) {
    eng::Random r(3);
    float lowest = 1, highest = 0;
    for (int i = 0; i < 20000; ++i) {
        const float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        const float w = r.Range(-1.0f, 1.0f);
        ASSERT_GE(w, -1.0f);
        ASSERT_LT(w, 1.0f);
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
    EXPECT_EQ(r.Range(2.0f, 1.0f), 2.0f);
    // Next to a large low end the span rounds; the result must still stay below hi.
    for (int i = 0; i < 1000; ++i) ASSERT_LT(r.Range(16777216.0f, 16777218.0f), 16777218.0f);
}

TEST(GameRandom, ASeedPlaysTheGeneratorsStream) {
    GameRandom::Seed(12345);
    eng::Random same(12345);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(GameRandom::Range(1, 6), same.Range(1, 6));
    EXPECT_EQ(GameRandom::Value(), same.Value());
    EXPECT_EQ(GameRandom::Range(-2.0f, 2.0f), same.Range(-2.0f, 2.0f));
}
