#include "engine/render/SoftRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {

inline void Blend(Color32& d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if (a == 0) return;
    if (a == 255) {
        d = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255};
        return;
    }
    const uint32_t ia = 255 - a;
    // x / 255 for x up to 255 * 255, without dividing.
    auto div = [](uint32_t x) { return static_cast<uint8_t>((x + 128 + ((x + 128) >> 8)) >> 8); };
    d.r = div(r * a + d.r * ia);
    d.g = div(g * a + d.g * ia);
    d.b = div(b * a + d.b * ia);
    d.a = static_cast<uint8_t>(a + div(d.a * ia));
}

[[gnu::always_inline]] inline Color32 Sample(const Bitmap& t, float u, float v, bool smooth) {
    const int w = t.Width(), h = t.Height();
    if (!smooth) {
        const int x = std::clamp(static_cast<int>(u * static_cast<float>(w)), 0, w - 1);
        const int y = std::clamp(static_cast<int>(v * static_cast<float>(h)), 0, h - 1);
        return t.At(x, y);
    }
    const float fx = std::clamp(u * static_cast<float>(w) - 0.5f, 0.0f, static_cast<float>(w - 1));
    const float fy = std::clamp(v * static_cast<float>(h) - 0.5f, 0.0f, static_cast<float>(h - 1));
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    const Color32 &p00 = t.At(x0, y0), &p10 = t.At(x1, y0), &p01 = t.At(x0, y1), &p11 = t.At(x1, y1);
    // Inside a flat area of the picture the weighted mean below rounds back
    // to the texel itself (its error is far under half a step): skip it.
    if (p00 == p10 && p00 == p01 && p00 == p11) return p00.a == 0 ? Color32{0, 0, 0, 0} : p00;
    // Weight colours by alpha so transparent texels do not bleed dark edges.
    const float w00 = (1 - tx) * (1 - ty) * p00.a, w10 = tx * (1 - ty) * p10.a, w01 = (1 - tx) * ty * p01.a,
                w11 = tx * ty * p11.a;
    const float ws = w00 + w10 + w01 + w11;
    const float a = (1 - tx) * (1 - ty) * p00.a + tx * (1 - ty) * p10.a + (1 - tx) * ty * p01.a + tx * ty * p11.a;
    if (ws <= 0) return {0, 0, 0, 0};
    const float inv = 1.0f / ws;  // one division a texel, not one a channel
    auto ch = [&](uint8_t c00, uint8_t c10, uint8_t c01, uint8_t c11) {
        return static_cast<uint8_t>((c00 * w00 + c10 * w10 + c01 * w01 + c11 * w11) * inv + 0.5f);
    };
    return {ch(p00.r, p10.r, p01.r, p11.r), ch(p00.g, p10.g, p01.g, p11.g), ch(p00.b, p10.b, p01.b, p11.b),
            static_cast<uint8_t>(a + 0.5f)};
}

// Rows of one colour written 16 bytes at a time: the compiler leaves a plain
// loop of 4-byte stores as it is.
inline void FillRow(Color32* from, Color32* to, Color32 c) {
    uint32_t word;
    std::memcpy(&word, &c, sizeof word);
    const uint64_t two = (static_cast<uint64_t>(word) << 32) | word;
    auto* p = reinterpret_cast<unsigned char*>(from);
    auto* end = reinterpret_cast<unsigned char*>(to);
    for (; end - p >= 16; p += 16) {
        std::memcpy(p, &two, 8);
        std::memcpy(p + 8, &two, 8);
    }
    for (; p < end; p += 4) std::memcpy(p, &word, 4);
}

// std::ceil and std::floor are library calls on the baseline instruction
// set; below 2^23 a float's whole part fits an int, so a cast gives the same.
inline float Ceil(float t) {
    if (!(std::abs(t) < 8388608.0f)) return std::ceil(t);
    const float i = static_cast<float>(static_cast<int>(t));
    return i < t ? i + 1 : i;
}
inline float Floor(float t) {
    if (!(std::abs(t) < 8388608.0f)) return std::floor(t);
    const float i = static_cast<float>(static_cast<int>(t));
    return i > t ? i - 1 : i;
}

// A span end as an int. Along a nearly level edge it may lie far beyond any
// int (the clip bounds it anyway), where a plain cast is undefined.
inline int SpanEnd(float t) {
    constexpr float kFar = 1073741824.0f;
    if (!(t > -kFar)) return -(1 << 30);
    if (t >= kFar) return 1 << 30;
    return static_cast<int>(t);
}

// Edge functions, each positive inside; ties go by a top-left rule so
// triangles sharing an edge cover each pixel once.
struct Edge {
    float A, B, C, invA;
    bool owns;
};

inline Edge MakeEdge(glm::vec2 p, glm::vec2 q) {
    Edge e{p.y - q.y, q.x - p.x, p.x * q.y - p.y * q.x, 0, false};
    e.owns = e.A > 0 || (e.A == 0 && e.B < 0);
    e.invA = e.A != 0 ? 1.0f / e.A : 0;
    return e;
}

// The exact span of pixel centres of row py inside all three edges (an edge
// owns its boundary by the top-left rule): thin slivers cost only their
// length, and no pixel needs testing. False when the row misses.
inline bool RowSpan(const Edge (&edges)[3], float py, int& xs, int& xe) {
    for (const auto& e : edges) {
        const float k = e.B * py + e.C;
        if (e.A > 0) {
            const float t = -k * e.invA - 0.5f;
            xs = std::max(xs, e.owns ? SpanEnd(Ceil(t)) : SpanEnd(Floor(t)) + 1);
        } else if (e.A < 0) {
            const float t = -k * e.invA - 0.5f;
            xe = std::min(xe, e.owns ? SpanEnd(Floor(t)) : SpanEnd(Ceil(t)) - 1);
        } else if (k < 0 || (k == 0 && !e.owns)) {
            return false;
        }
    }
    return xs <= xe;
}

// x / 255 rounded, for x up to 255 * 255, without dividing.
inline uint32_t Div255(uint32_t x) {
    return (x + 128 + ((x + 128) >> 8)) >> 8;
}

// One pixel blended over d: the same sums as Blend, with no branch (alpha 0 and 255 come out
// of the sums exactly), so a row can be blended four pixels at a time with the same result.
inline void BlendPixel(Color32& d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    const uint32_t ia = 255 - a;
    d.r = static_cast<uint8_t>(Div255(r * a + d.r * ia));
    d.g = static_cast<uint8_t>(Div255(g * a + d.g * ia));
    d.b = static_cast<uint8_t>(Div255(b * a + d.b * ia));
    d.a = static_cast<uint8_t>(a + Div255(d.a * ia));
}

inline uint32_t Channel(float v) {
    // Pixels on the span's rim may lie a hair outside: keep values in range.
    return static_cast<uint32_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

#if defined(__SSE2__)
// Four pixels: the channels in 32-bit lanes (at most 255 * 255 + 255, so the 16-bit multiply
// and shifts of the baseline instruction set serve).
inline __m128i Div255x4(__m128i x) {
    const __m128i half = _mm_set1_epi32(128);
    const __m128i t = _mm_add_epi32(x, half);
    return _mm_srli_epi32(_mm_add_epi32(t, _mm_srli_epi32(t, 8)), 8);
}

inline void BlendPixels4(Color32* d, __m128i r, __m128i g, __m128i b, __m128i a) {
    const __m128i byte = _mm_set1_epi32(0xff);
    const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    const __m128i ia = _mm_sub_epi32(byte, a);
    const __m128i dr = _mm_and_si128(dst, byte), dg = _mm_and_si128(_mm_srli_epi32(dst, 8), byte),
                  db = _mm_and_si128(_mm_srli_epi32(dst, 16), byte), da = _mm_srli_epi32(dst, 24);
    auto mix = [&](__m128i s, __m128i dc) {
        return Div255x4(_mm_add_epi32(_mm_mullo_epi16(s, a), _mm_mullo_epi16(dc, ia)));
    };
    const __m128i outA = _mm_add_epi32(a, Div255x4(_mm_mullo_epi16(da, ia)));
    const __m128i out = _mm_or_si128(_mm_or_si128(mix(r, dr), _mm_slli_epi32(mix(g, dg), 8)),
                                     _mm_or_si128(_mm_slli_epi32(mix(b, db), 16), _mm_slli_epi32(outA, 24)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), out);
}

inline __m128i Channel4(__m128 v) {
    const __m128 c = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(255.0f));
    return _mm_cvttps_epi32(_mm_add_ps(c, _mm_set1_ps(0.5f)));
}
#endif

// One colour blended over a run of pixels.
inline void BlendRun(Color32* p, int n, Color32 c) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i r = _mm_set1_epi32(c.r), g = _mm_set1_epi32(c.g), b = _mm_set1_epi32(c.b), a = _mm_set1_epi32(c.a);
    for (; i + 4 <= n; i += 4) BlendPixels4(p + i, r, g, b, a);
#endif
    for (; i < n; ++i) BlendPixel(p[i], c.r, c.g, c.b, c.a);
}

// A value along a span: v0 at its first pixel, rising by dv a pixel. Each pixel's value is
// worked out from the start (not summed step by step), so long spans do not drift.
struct Ramp {
    float v0, dv;
    float At(float i) const { return v0 + dv * i; }
};

// One row's pixels, colours (and texture) interpolated across the triangle: the barycentric
// weights are plane equations, so along a row every value is a ramp set up once a row.
// Built once per kind of span, so the per-pixel loop carries no branch on it.
template <bool kTextured, bool kSmooth>
void ShadeSpan(Color32* row, int xs, int xe, float py, const Edge (&e)[3], float inv, const Vertex2D& a,
               const Vertex2D& b, const Vertex2D& c, const Bitmap* tex) {
    const float px = static_cast<float>(xs) + 0.5f;
    const float l0 = (e[0].A * px + e[0].B * py + e[0].C) * inv, d0 = e[0].A * inv;
    const float l1 = (e[1].A * px + e[1].B * py + e[1].C) * inv, d1 = e[1].A * inv;
    const float l2 = (e[2].A * px + e[2].B * py + e[2].C) * inv, d2 = e[2].A * inv;
    auto ramp = [&](float va, float vb, float vc) {
        return Ramp{va * l0 + vb * l1 + vc * l2, va * d0 + vb * d1 + vc * d2};
    };
    const Ramp r = ramp(a.color.r, b.color.r, c.color.r), g = ramp(a.color.g, b.color.g, c.color.g),
               bl = ramp(a.color.b, b.color.b, c.color.b), al = ramp(a.color.a, b.color.a, c.color.a);
    Color32* p = row + xs;
    const int n = xe - xs + 1;
    if constexpr (kTextured) {
        const Ramp u = ramp(a.uv.x, b.uv.x, c.uv.x), v = ramp(a.uv.y, b.uv.y, c.uv.y);
        for (int i = 0; i < n; ++i) {
            const float fi = static_cast<float>(i);
            const Color32 t = Sample(*tex, std::clamp(u.At(fi), 0.0f, 1.0f), std::clamp(v.At(fi), 0.0f, 1.0f), kSmooth);
            if (t.a == 0) continue;  // blends to nothing
            constexpr float kUnit = 1.0f / 255.0f;
            BlendPixel(p[i], Channel(r.At(fi) * t.r * kUnit), Channel(g.At(fi) * t.g * kUnit),
                       Channel(bl.At(fi) * t.b * kUnit), Channel(al.At(fi) * t.a * kUnit));
        }
    } else {
        int i = 0;
#if defined(__SSE2__)
        const __m128 step = _mm_set_ps(3, 2, 1, 0);
        auto at4 = [&](const Ramp& q, __m128 fi) {
            return _mm_add_ps(_mm_set1_ps(q.v0), _mm_mul_ps(_mm_set1_ps(q.dv), fi));
        };
        for (; i + 4 <= n; i += 4) {
            const __m128 fi = _mm_add_ps(_mm_set1_ps(static_cast<float>(i)), step);
            BlendPixels4(p + i, Channel4(at4(r, fi)), Channel4(at4(g, fi)), Channel4(at4(bl, fi)),
                         Channel4(at4(al, fi)));
        }
#endif
        for (; i < n; ++i) {
            const float fi = static_cast<float>(i);
            BlendPixel(p[i], Channel(r.At(fi)), Channel(g.At(fi)), Channel(bl.At(fi)), Channel(al.At(fi)));
        }
    }
}

}  // namespace

void SoftRaster::SetClip(const PixelRect* clip) {
    clipped_ = clip != nullptr;
    if (clip) clip_ = *clip;
}

void SoftRaster::Clear(Color32 c, const PixelRect* area) {
    int x0 = 0, y0 = 0, x1 = target_.Width(), y1 = target_.Height();
    if (area) {
        x0 = std::max(x0, area->x);
        y0 = std::max(y0, area->y);
        x1 = std::min(x1, area->x + area->w);
        y1 = std::min(y1, area->y + area->h);
    }
    for (int y = y0; y < y1; ++y) FillRow(&target_.At(x0, y), &target_.At(x0, y) + std::max(0, x1 - x0), c);
}

void SoftRaster::Blit(const Bitmap& src, int ox, int oy, Color32 tint) {
    int x0 = std::max(0, ox), y0 = std::max(0, oy);
    int x1 = std::min(target_.Width(), ox + src.Width()), y1 = std::min(target_.Height(), oy + src.Height());
    if (clipped_) {
        x0 = std::max(x0, clip_.x);
        y0 = std::max(y0, clip_.y);
        x1 = std::min(x1, clip_.x + clip_.w);
        y1 = std::min(y1, clip_.y + clip_.h);
    }
    const bool plain = tint == Color32{255, 255, 255, 255};
    for (int y = y0; y < y1; ++y) {
        const Color32* s = &src.At(0, y - oy);
        Color32* d = &target_.At(0, y);
        for (int x = x0; x < x1; ++x) {
            const Color32 p = s[x - ox];
            if (p.a == 0) continue;
            if (plain) {
                Blend(d[x], p.r, p.g, p.b, p.a);
            } else {
                Blend(d[x], p.r * tint.r / 255u, p.g * tint.g / 255u, p.b * tint.b / 255u, p.a * tint.a / 255u);
            }
        }
    }
}

void SoftRaster::Triangles(const Vertex2D* v, int count, const Bitmap* texture, bool smooth) {
    if (texture && texture->Empty()) return;
    for (int i = 0; i + 2 < count; i += 3) Triangle(v[i], v[i + 1], v[i + 2], texture, smooth);
}

void SoftRaster::Triangle(const Vertex2D& a, const Vertex2D& b0, const Vertex2D& c0, const Bitmap* tex, bool smooth) {
    const Vertex2D* pb = &b0;
    const Vertex2D* pc = &c0;
    float area = (pb->position.x - a.position.x) * (pc->position.y - a.position.y) -
                 (pb->position.y - a.position.y) * (pc->position.x - a.position.x);
    if (!(std::abs(area) > 1e-8f)) return;  // also drops NaN
    if (area < 0) {
        std::swap(pb, pc);
        area = -area;
    }
    const Vertex2D& b = *pb;
    const Vertex2D& c = *pc;
    int minX = static_cast<int>(std::floor(std::min({a.position.x, b.position.x, c.position.x})));
    int maxX = static_cast<int>(std::ceil(std::max({a.position.x, b.position.x, c.position.x})));
    int minY = static_cast<int>(std::floor(std::min({a.position.y, b.position.y, c.position.y})));
    int maxY = static_cast<int>(std::ceil(std::max({a.position.y, b.position.y, c.position.y})));
    int cx0 = 0, cy0 = 0, cx1 = target_.Width(), cy1 = target_.Height();
    if (clipped_) {
        cx0 = std::max(cx0, clip_.x);
        cy0 = std::max(cy0, clip_.y);
        cx1 = std::min(cx1, clip_.x + clip_.w);
        cy1 = std::min(cy1, clip_.y + clip_.h);
    }
    minX = std::max(minX, cx0);
    minY = std::max(minY, cy0);
    maxX = std::min(maxX, cx1 - 1);
    maxY = std::min(maxY, cy1 - 1);
    if (minX > maxX || minY > maxY) return;

    const Edge edges[3] = {MakeEdge(b.position, c.position), MakeEdge(c.position, a.position),
                           MakeEdge(a.position, b.position)};
    const float inv = 1.0f / area;
    const bool flat = !tex && a.color == b.color && b.color == c.color;
    for (int y = minY; y <= maxY; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        int xs = minX, xe = maxX;
        if (!RowSpan(edges, py, xs, xe)) continue;
        Color32* row = &target_.At(0, y);
        if (!flat) {
            if (!tex)
                ShadeSpan<false, false>(row, xs, xe, py, edges, inv, a, b, c, tex);
            else if (smooth)
                ShadeSpan<true, true>(row, xs, xe, py, edges, inv, a, b, c, tex);
            else
                ShadeSpan<true, false>(row, xs, xe, py, edges, inv, a, b, c, tex);
        } else if (a.color.a == 255) {
            FillRow(row + xs, row + xe + 1, a.color);
        } else {
            BlendRun(row + xs, xe - xs + 1, a.color);
        }
    }
}

}  // namespace eng
