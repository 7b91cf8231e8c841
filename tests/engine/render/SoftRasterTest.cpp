#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/SoftRaster.h"

namespace {
// Every pixel of the picture different, transparent and opaque ones among them.
eng::Bitmap Background(int w, int h) {
    eng::Bitmap bmp(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bmp.At(x, y) = {static_cast<uint8_t>(x * 37 + y), static_cast<uint8_t>(x * 11 + y * 29),
                            static_cast<uint8_t>(255 - x * 7), static_cast<uint8_t>((x * 53 + y * 17) % 256)};
    return bmp;
}

uint8_t Over(uint8_t s, uint8_t d, int a) {
    return static_cast<uint8_t>(std::lround((s * a + d * (255 - a)) / 255.0));
}
}  // namespace

// A colour laid over a picture comes out as the rounded blend at every pixel, whichever
// of a row's pixels are blended together.
TEST(SoftRaster, ATranslucentColourBlendsOverEveryPixelAsTheRoundedMean) {
    const int w = 23, h = 5;  // rows not a multiple of four pixels
    for (int alpha : {0, 1, 77, 128, 254, 255}) {
        eng::Bitmap bmp = Background(w, h);
        const eng::Bitmap before = bmp;
        const eng::Color32 c{200, 10, 120, static_cast<uint8_t>(alpha)};
        const eng::Vertex2D quad[6] = {{{0, 0}, c, {}}, {{float(w), 0}, c, {}},        {{float(w), float(h)}, c, {}},
                                       {{0, 0}, c, {}}, {{float(w), float(h)}, c, {}}, {{0, float(h)}, c, {}}};
        eng::SoftRaster(bmp).Triangles(quad, 6, nullptr, false);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const eng::Color32 d = before.At(x, y), got = bmp.At(x, y);
                const eng::Color32 want{Over(c.r, d.r, alpha), Over(c.g, d.g, alpha), Over(c.b, d.b, alpha),
                                        static_cast<uint8_t>(alpha + std::lround(d.a * (255 - alpha) / 255.0))};
                ASSERT_EQ(got, want) << "alpha " << alpha << " at " << x << "," << y;
            }
    }
}

// A shaded span gives each pixel the colour its own position calls for, wherever the span
// starts: a ramp drawn from 0 to 255 across the picture gives each pixel its centre's value.
TEST(SoftRaster, AShadedRowRisesEvenlyFromEitherEdge) {
    const int w = 256;
    eng::Bitmap bmp(w, 1, {0, 0, 0, 255});
    const eng::Color32 lo{0, 0, 0, 255}, hi{255, 255, 255, 255};
    const float right = static_cast<float>(w);
    const eng::Vertex2D quad[6] = {{{0, 0}, lo, {}}, {{right, 0}, hi, {}}, {{right, 1}, hi, {}},
                                   {{0, 0}, lo, {}}, {{right, 1}, hi, {}}, {{0, 1}, lo, {}}};
    eng::SoftRaster(bmp).Triangles(quad, 6, nullptr, false);
    for (int x = 0; x < w; ++x) EXPECT_NEAR(bmp.At(x, 0).r, (x + 0.5) * 255.0 / w, 0.51) << x;
}
