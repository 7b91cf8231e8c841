#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/terrain/AlphaMask.h"
#include "engine/terrain/MaskContour.h"

// Re-tracing only what a hole touched must give the very pieces a trace of the whole mask
// gives: the same points from the same start in every chunk, joined into the same loops.
// Holes split outlines, join them, cut islands loose and land on chunk seams.
TEST(MaskContour, AnUpdateAfterEachHoleGivesThePiecesOfAWholeTrace) {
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
        kept.Update(mask, 128);
        ASSERT_LT(kept.ChunksTraced(), kept.ChunkCount() / 2) << "after hole " << hole;
        eng::MaskContour whole;
        whole.Reset(w, h, chunk);
        whole.Update(mask, 128);
        ASSERT_EQ(kept.OpenLoopCount(), whole.OpenLoopCount()) << "after hole " << hole;
        for (int c = 0; c < whole.ChunkCount(); ++c) {
            const auto& got = kept.Pieces(c);
            const auto& want = whole.Pieces(c);
            ASSERT_EQ(got.size(), want.size()) << "chunk " << c << " after hole " << hole;
            for (size_t i = 0; i < got.size(); ++i) {
                ASSERT_EQ(got[i].points, want[i].points) << "chunk " << c << " piece " << i << " after hole " << hole;
                ASSERT_EQ(got[i].closed, want[i].closed);
                ASSERT_EQ(got[i].before, want[i].before);
                ASSERT_EQ(got[i].after, want[i].after);
                ASSERT_EQ(got[i].loopTwiceArea, want[i].loopTwiceArea);
            }
        }
    }
}

// The pieces of a loop cut at the seams still make the loop: runs meet end to start, the
// points past their ends are the next and last runs' own, and their areas add up to the
// area of the whole outline (solid, anticlockwise) and of a hole (clockwise).
TEST(MaskContour, RunsOfAnOutlineCutAtTheSeamsJoinIntoIt) {
    const int w = 40, h = 30;
    eng::AlphaMask mask(w, h, 255);
    for (int py = 10; py < 20; ++py)
        for (int px = 12; px < 28; ++px) mask.Set(px, py, 0);  // a hole across seams
    eng::MaskContour contour;
    contour.Reset(w, h, 8);
    contour.Update(mask, 128);
    EXPECT_EQ(contour.OpenLoopCount(), 2);
    std::vector<double> areas;
    int runs = 0;
    for (int c = 0; c < contour.ChunkCount(); ++c)
        for (const auto& p : contour.Pieces(c)) {
            ASSERT_FALSE(p.closed);
            ++runs;
            if (std::find(areas.begin(), areas.end(), p.loopTwiceArea) == areas.end()) areas.push_back(p.loopTwiceArea);
            // The next run starts where this one ends, and its second point is this one's "after".
            bool found = false;
            for (int d = 0; d < contour.ChunkCount() && !found; ++d)
                for (const auto& q : contour.Pieces(d))
                    if (q.startEdge == p.endEdge) {
                        found = true;
                        EXPECT_EQ(q.points.front(), p.points.back());
                        EXPECT_EQ(q.points[1], p.after);
                        EXPECT_EQ(q.before, p.points[p.points.size() - 2]);
                    }
            EXPECT_TRUE(found);
        }
    EXPECT_GT(runs, 8);
    ASSERT_EQ(areas.size(), 2u);
    std::sort(areas.begin(), areas.end());
    // Outlines run along the pixels' sides, their corners cut by half a pixel.
    EXPECT_NEAR(areas[1] / 2, w * h, 1);
    EXPECT_NEAR(areas[0] / 2, -16 * 10, 1);  // the hole, clockwise
}
