#include <gtest/gtest.h>

#include <random>

#include "engine/terrain/AlphaMask.h"
#include "engine/terrain/MaskContour.h"

// Re-tracing only what a hole touched must give the very loops a trace of the whole mask
// gives: the same points from the same start, the same hashes, in the same order. Holes
// split outlines, join them, cut islands loose and land on chunk seams.
TEST(MaskContour, AnUpdateAfterEachHoleGivesTheLoopsOfAWholeTrace) {
    const int w = 150, h = 70, chunk = 16;
    eng::AlphaMask mask(w, h, 255);
    eng::MaskContour kept;
    kept.Reset(w, h, chunk);
    kept.Update(mask, 128);
    std::minstd_rand rng(11);
    std::uniform_int_distribution<int> x(0, w - 1), y(0, h - 1), r(2, 9);
    for (int hole = 0; hole < 60; ++hole) {
        const int cx = x(rng), cy = y(rng), rad = r(rng);
        for (int py = std::max(0, cy - rad); py <= std::min(h - 1, cy + rad); ++py)
            for (int px = std::max(0, cx - rad); px <= std::min(w - 1, cx + rad); ++px)
                if ((px - cx) * (px - cx) + (py - cy) * (py - cy) <= rad * rad) mask.Set(px, py, 0);
        kept.MarkDirty(cx - rad, cy - rad, cx + rad, cy + rad);
        const auto& got = kept.Update(mask, 128);
        eng::MaskContour whole;
        whole.Reset(w, h, chunk);
        const auto& want = whole.Update(mask, 128);
        ASSERT_EQ(got.size(), want.size()) << "after hole " << hole;
        for (size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i].hash, want[i].hash) << "loop " << i << " after hole " << hole;
            ASSERT_EQ(got[i].points, want[i].points) << "loop " << i << " after hole " << hole;
        }
    }
}
