#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Bitmap.h"
#include "engine/render/Font.h"

namespace {
// Columns of the rendered box left empty of ink on each side.
std::pair<int, int> InkMargins(const eng::Bitmap& img) {
    int lo = img.Width(), hi = -1;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            if (img.At(x, y).a > 60) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
    return {lo, img.Width() - 1 - hi};
}
}  // namespace

// A centred title sits in the middle of the box it is drawn in: the box is as
// wide as the ink, whatever the weight (an emboldened face once measured wider
// than it drew, and titles stood off to the left).
TEST(Font, TextIsAsWideAsItsInkInBothWeights) {
    auto font = eng::Font::Default();
    for (bool bold : {false, true})
        for (const char* text : {"STAGE CLEAR!", "FAILED", "RUBBERHOOK", "Out of punches!"}) {
            eng::TextStyle st;
            st.sizePx = 40;
            st.bold = bold;
            st.alignment = eng::TextAnchor::MiddleCenter;
            const eng::Bitmap img = font->Render(text, st);
            ASSERT_FALSE(img.Empty()) << text;
            const auto [left, right] = InkMargins(img);
            EXPECT_LE(std::abs(left - right), 6) << text << (bold ? " bold" : "") << ": " << left << " | " << right;
        }
}
