#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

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

// A picture's texel blends the same way, tinted by the quad's colour first, whether the quad
// is filled as a rectangle or as its two triangles.
TEST(SoftRaster, APictureBlendsOverEveryPixelAsTheRoundedMean) {
    const int w = 23, h = 5;
    const eng::Color32 tints[] = {{255, 255, 255, 255}, {200, 90, 255, 130}};
    for (int alpha = 0; alpha < 256; alpha += 3)
        for (const eng::Color32 tint : tints)
            for (bool asTriangles : {false, true}) {
                const eng::Bitmap tex(1, 1, {230, 40, 170, static_cast<uint8_t>(alpha)});
                eng::Bitmap bmp = Background(w, h);
                const eng::Bitmap before = bmp;
                const float fw = static_cast<float>(w), fh = static_cast<float>(h);
                const eng::Vertex2D quad[6] = {{{0, 0}, tint, {0, 0}},   {{fw, 0}, tint, {1, 0}},
                                               {{fw, fh}, tint, {1, 1}}, {{0, 0}, tint, {0, 0}},
                                               {{fw, fh}, tint, {1, 1}}, {{0, fh}, tint, {0, 1}}};
                eng::SoftRaster raster(bmp);
                if (asTriangles) {
                    raster.Triangles(quad, 3, &tex, true);
                    raster.Triangles(quad + 3, 3, &tex, true);
                } else {
                    raster.Triangles(quad, 6, &tex, true);
                }
                auto mul = [](int a, int b) { return static_cast<int>(std::lround(a * b / 255.0)); };
                const eng::Color32 t = tex.At(0, 0);
                const int r = mul(t.r, tint.r), g = mul(t.g, tint.g), b = mul(t.b, tint.b), a = mul(t.a, tint.a);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        const eng::Color32 d = before.At(x, y), got = bmp.At(x, y);
                        const eng::Color32 want{Over(static_cast<uint8_t>(r), d.r, a),
                                                Over(static_cast<uint8_t>(g), d.g, a),
                                                Over(static_cast<uint8_t>(b), d.b, a),
                                                static_cast<uint8_t>(a + std::lround(d.a * (255 - a) / 255.0))};
                        ASSERT_EQ(got, want) << "alpha " << alpha << " tint alpha " << int(tint.a) << " triangles "
                                             << asTriangles << " at " << x << "," << y;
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

namespace {
struct Box {
    float x0, y0, x1, y1;
    float skew = 0;  ///< one corner this far off along x, as a matrix's rounding leaves it
};

// The corners of a rectangle as two triangles, wound either way and started at any corner.
std::array<eng::Vertex2D, 6> QuadOf(const Box& b, int start, bool reverse, eng::Color32 c, bool textured) {
    std::array<eng::Vertex2D, 4> corners = {{{{b.x0, b.y0}, c, {0.1f, 0.2f}},
                                             {{b.x1 + b.skew, b.y0}, c, {0.9f, 0.2f}},
                                             {{b.x1, b.y1}, c, {0.9f, 0.8f}},
                                             {{b.x0, b.y1}, c, {0.1f, 0.8f}}}};
    if (!textured)
        for (auto& v : corners) v.uv = {};
    if (reverse) std::swap(corners[1], corners[3]);
    std::array<eng::Vertex2D, 4> k;
    for (int i = 0; i < 4; ++i) k[static_cast<size_t>(i)] = corners[static_cast<size_t>((i + start) % 4)];
    return {k[0], k[1], k[2], k[0], k[2], k[3]};
}

eng::Bitmap Picture() {
    eng::Bitmap p(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            p.At(x, y) = {static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 60), 90,
                          static_cast<uint8_t>((x + y) % 3 == 0 ? 0 : 120 + x * 19)};
    return p;
}
}  // namespace

// Upright rectangles are filled row by row: each covers exactly the pixels its two triangles
// would, edges on pixel centres, a corner a hair off and the clip included, and a picture on it
// samples the same.
TEST(SoftRaster, AnUprightRectangleCoversWhatItsTwoTrianglesWould) {
    const Box boxes[] = {{2, 1, 9, 6},         {1.5f, 0.5f, 8.5f, 5.5f},        {0.25f, 1.75f, 6.75f, 4.25f},
                         {-3, -2, 5.5f, 3.5f}, {4.5f, 3, 4.9f, 3.4f},           {0.6f, 0.6f, 13.4f, 9.4f},
                         {5.5f, 2.5f, 20, 20}, {0.6f, 1.3f, 7.2f, 5.8f, 2e-4f}, {1.3f, 0.6f, 7.7f, 6.2f, -2e-4f}};
    const eng::PixelRect clip{1, 2, 9, 5};
    const eng::Bitmap tex = Picture();
    for (const Box& b : boxes)
        for (int start = 0; start < 4; ++start)
            for (bool reverse : {false, true})
                for (int kind = 0; kind < 4; ++kind) {
                    // opaque, translucent, a picture sampled smoothly, a picture sampled nearest
                    const eng::Color32 c = kind == 1 ? eng::Color32{30, 200, 90, 140} : eng::Color32{250, 120, 40, 255};
                    const eng::Bitmap* t = kind >= 2 ? &tex : nullptr;
                    const bool smooth = kind == 2;
                    for (bool clipped : {false, true}) {
                        eng::Bitmap fast = Background(12, 8), slow = fast;
                        const auto quad = QuadOf(b, start, reverse, c, t != nullptr);
                        eng::SoftRaster f(fast), s(slow);
                        f.SetClip(clipped ? &clip : nullptr);
                        s.SetClip(clipped ? &clip : nullptr);
                        f.Triangles(quad.data(), 6, t, smooth);
                        s.Triangles(quad.data(), 3, t, smooth);
                        s.Triangles(quad.data() + 3, 3, t, smooth);
                        for (int y = 0; y < 8; ++y)
                            for (int x = 0; x < 12; ++x) {
                                const eng::Color32 a = fast.At(x, y), e = slow.At(x, y);
                                // Sampling points may differ by a rounding step.
                                const int tolerance = t ? 1 : 0;
                                ASSERT_TRUE(std::abs(a.r - e.r) <= tolerance && std::abs(a.g - e.g) <= tolerance &&
                                            std::abs(a.b - e.b) <= tolerance && std::abs(a.a - e.a) <= tolerance)
                                    << "box " << b.x0 << "," << b.y0 << " " << b.x1 << "," << b.y1 << " start " << start
                                    << " reverse " << reverse << " kind " << kind << " clipped " << clipped << " at "
                                    << x << "," << y;
                            }
                    }
                }
}

namespace {
std::vector<glm::vec2> Circle(glm::vec2 c, float r, int n, float turn = 0) {
    std::vector<glm::vec2> out;
    for (int i = 0; i < n; ++i) {
        const float a = turn + 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        out.push_back(c + r * glm::vec2(std::cos(a), std::sin(a)));
    }
    return out;
}
}  // namespace

// A round shape comes as a fan of triangles from one corner of its outline; drawn as one
// outline it covers the same pixels, once each, and an outline that is not convex (or winds
// round twice) is left to the triangles.
TEST(SoftRaster, AFanCoversWhatItsTrianglesWould) {
    std::vector<std::vector<glm::vec2>> outlines = {
        Circle({20, 15}, 12, 48),
        Circle({20.5f, 14.5f}, 9.5f, 7, 0.3f),
        Circle({3, 4}, 14, 24, 1.1f),
        Circle({30, 24}, 6.25f, 16),
        {{4, 3}, {30, 9}, {26, 27}, {2, 20}},
        {{5.5f, 2.5f}, {30.5f, 2.5f}, {30.5f, 26.5f}, {5.5f, 26.5f}},
        {{20, 2}, {36, 20}, {20, 6}, {4, 20}},  // an arrow head: not convex
    };
    std::vector<glm::vec2> twice = Circle({20, 15}, 10, 12);
    twice.insert(twice.end(), twice.begin(), twice.end());
    outlines.push_back(twice);
    const eng::PixelRect clip{6, 5, 20, 14};
    for (size_t o = 0; o < outlines.size(); ++o)
        for (bool reverse : {false, true})
            for (bool clipped : {false, true})
                for (const eng::Color32 c : {eng::Color32{240, 80, 30, 255}, eng::Color32{20, 90, 240, 100}}) {
                    auto outline = outlines[o];
                    if (reverse) std::reverse(outline.begin(), outline.end());
                    std::vector<eng::Vertex2D> fan;
                    for (size_t i = 1; i + 1 < outline.size(); ++i)
                        for (glm::vec2 p : {outline[0], outline[i], outline[i + 1]}) fan.push_back({p, c, {}});
                    eng::Bitmap fast = Background(40, 30), slow = fast;
                    eng::SoftRaster f(fast), s(slow);
                    f.SetClip(clipped ? &clip : nullptr);
                    s.SetClip(clipped ? &clip : nullptr);
                    f.Triangles(fan.data(), static_cast<int>(fan.size()), nullptr, false);
                    for (size_t i = 0; i < fan.size(); i += 3) s.Triangles(fan.data() + i, 3, nullptr, false);
                    int off = 0;
                    for (int y = 0; y < 30; ++y)
                        for (int x = 0; x < 40; ++x) off += fast.At(x, y) == slow.At(x, y) ? 0 : 1;
                    EXPECT_EQ(off, 0) << "outline " << o << " reverse " << reverse << " clipped " << clipped
                                      << " alpha " << int(c.a);
                }
}
