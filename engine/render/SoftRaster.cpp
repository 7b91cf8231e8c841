#include "engine/render/SoftRaster.h"

#include <algorithm>
#include <bit>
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

// The mean of four neighbouring texels, tx and ty of the way from the first to the second in
// each direction.
[[gnu::always_inline]] inline Color32 Bilinear(const Color32& p00, const Color32& p10, const Color32& p01,
                                               const Color32& p11, float tx, float ty) {
    if ((p00.a | p10.a | p01.a | p11.a) == 0) return {0, 0, 0, 0};  // clear all round
    // Inside a flat area of the picture the weighted mean below rounds back
    // to the texel itself (its error is far under half a step): skip it.
    if (p00 == p10 && p00 == p01 && p00 == p11) return p00;
    // Weight colours by alpha so transparent texels do not bleed dark edges.
    const float w00 = (1 - tx) * (1 - ty) * p00.a, w10 = tx * (1 - ty) * p10.a, w01 = (1 - tx) * ty * p01.a,
                w11 = tx * ty * p11.a;
    const float ws = w00 + w10 + w01 + w11;
    if (ws <= 0) return {0, 0, 0, 0};
    const float inv = 1.0f / ws;  // one division a texel, not one a channel
#if defined(__SSE2__)
    // The four channels side by side (the alpha lane is replaced by the weights' sum).
    auto lanes = [](const Color32& c) {
        std::uint32_t w;
        std::memcpy(&w, &c, sizeof w);
        const __m128i z = _mm_setzero_si128();
        return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(w)), z), z));
    };
    __m128 sum = _mm_mul_ps(lanes(p00), _mm_set1_ps(w00));
    sum = _mm_add_ps(sum, _mm_mul_ps(lanes(p10), _mm_set1_ps(w10)));
    sum = _mm_add_ps(sum, _mm_mul_ps(lanes(p01), _mm_set1_ps(w01)));
    sum = _mm_add_ps(sum, _mm_mul_ps(lanes(p11), _mm_set1_ps(w11)));
    const __m128i ch = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(sum, _mm_set1_ps(inv)), _mm_set1_ps(0.5f)));
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(ch, ch), _mm_setzero_si128());
    const auto word = static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes));
    auto out = std::bit_cast<Color32>(word);
    out.a = static_cast<uint8_t>(ws + 0.5f);  // the weights sum to the mean alpha
    return out;
#else
    auto ch = [&](uint8_t c00, uint8_t c10, uint8_t c01, uint8_t c11) {
        return static_cast<uint8_t>((c00 * w00 + c10 * w10 + c01 * w01 + c11 * w11) * inv + 0.5f);
    };
    // The weights sum to the mean alpha.
    return {ch(p00.r, p10.r, p01.r, p11.r), ch(p00.g, p10.g, p01.g, p11.g), ch(p00.b, p10.b, p01.b, p11.b),
            static_cast<uint8_t>(ws + 0.5f)};
#endif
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
    return Bilinear(t.At(x0, y0), t.At(x1, y0), t.At(x0, y1), t.At(x1, y1), fx - static_cast<float>(x0),
                    fy - static_cast<float>(y0));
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

// Span ends as ints, without a branch: along a nearly level edge the crossing may lie far
// beyond any int (the clip bounds it anyway), where a plain cast is undefined; NaN goes far left.
inline float Near(float t) {
    constexpr float kFar = 1073741824.0f;
    t = t > -kFar ? t : -kFar;
    return t < kFar ? t : kFar;
}
inline int CeilEnd(float t) {
    t = Near(t);
    const int i = static_cast<int>(t);
    return i + static_cast<int>(static_cast<float>(i) < t);
}
inline int FloorEnd(float t) {
    t = Near(t);
    const int i = static_cast<int>(t);
    return i - static_cast<int>(static_cast<float>(i) > t);
}

// A triangle's edges as the x where each crosses a row's centre line, less half a pixel (so
// pixel x's centre is inside a left edge when x >= t). Ties go by a top-left rule so triangles
// sharing an edge cover each pixel once: both work the crossing out from the same endpoint
// (the upper one), so they get the same float.
struct SpanEdge {
    float xb, y0, slope;  ///< t = xb + (py - y0) * slope
    bool owns;
    float At(float py) const { return xb + (py - y0) * slope; }
};

// The rows and the edges that bound their spans. A level edge only bounds the rows.
struct Spans {
    SpanEdge left[3], right[3];
    int nl = 0, nr = 0;
    int y0, y1;
};

inline void AddEdge(Spans& s, glm::vec2 p, glm::vec2 q) {
    const float A = p.y - q.y, B = q.x - p.x;
    const bool owns = A > 0 || (A == 0 && B < 0);
    if (A == 0) {
        // Inside below a rightward edge (strictly: it does not own its line), above a leftward one.
        const int at = FloorEnd(p.y - 0.5f);
        if (B > 0)
            s.y0 = std::max(s.y0, at + 1);
        else
            s.y1 = std::min(s.y1, at);
        return;
    }
    const glm::vec2 e0 = p.y < q.y ? p : q, e1 = p.y < q.y ? q : p;
    const SpanEdge e{e0.x - 0.5f, e0.y, (e1.x - e0.x) / (e1.y - e0.y), owns};
    if (A > 0)
        s.left[s.nl++] = e;
    else
        s.right[s.nr++] = e;
}

// The exact span of pixel centres of row py inside all edges: thin slivers cost only their
// length, and no pixel needs testing. False when the row misses.
inline bool RowSpan(const Spans& s, float py, int& xs, int& xe) {
    for (int i = 0; i < s.nl; ++i) {
        const float t = s.left[i].At(py);
        xs = std::max(xs, s.left[i].owns ? CeilEnd(t) : FloorEnd(t) + 1);
    }
    for (int i = 0; i < s.nr; ++i) {
        const float t = s.right[i].At(py);
        xe = std::min(xe, s.right[i].owns ? FloorEnd(t) : CeilEnd(t) - 1);
    }
    return xs <= xe;
}

// A value across the triangle as a plane: its value at the first corner and its rise a pixel
// across and down. Worked out from that corner, so big coordinates do not cost precision.
struct Plane {
    float v, dx, dy;
};

struct Planes {
    float ex0, ey0, ex1, ey1, inv;  ///< b - a and c - a across, over twice the area
    Plane Of(float va, float vb, float vc) const {
        const float db = vb - va, dc = vc - va;
        return {va, (db * ey1 - dc * ey0) * inv, (dc * ex0 - db * ex1) * inv};
    }
};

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

constexpr float kUnit = 1.0f / 255.0f;

// A texel blended over d, and a texel tinted by the quad's colour first: the sums of BlendPixel
// and Channel, the four channels side by side (the same results to the bit).
inline void BlendTexel(Color32& d, Color32 t) {
    if (t.a == 255) {
        d = t;
        return;
    }
#if defined(__SSE2__)
    const __m128i z = _mm_setzero_si128();
    auto widen = [&](Color32 c) {
        return _mm_unpacklo_epi16(
            _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(std::bit_cast<std::uint32_t>(c))), z), z);
    };
    const __m128i a = _mm_set1_epi32(t.a), ia = _mm_sub_epi32(_mm_set1_epi32(255), a);
    // The alpha lane mixes 255 with d's alpha: a + d.a * (255 - a) / 255, as BlendPixel has it.
    const __m128i src =
        _mm_or_si128(_mm_and_si128(widen(t), _mm_set_epi32(0, -1, -1, -1)), _mm_set_epi32(255, 0, 0, 0));
    const __m128i mixed = Div255x4(_mm_add_epi32(_mm_mullo_epi16(src, a), _mm_mullo_epi16(widen(d), ia)));
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(mixed, mixed), z);
    d = std::bit_cast<Color32>(static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes)));
#else
    BlendPixel(d, t.r, t.g, t.b, t.a);
#endif
}

inline void BlendTintedTexel(Color32& d, Color32 t, Color32 tint) {
#if defined(__SSE2__)
    const __m128i z = _mm_setzero_si128();
    auto widen = [&](Color32 c) {
        return _mm_unpacklo_epi16(
            _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(std::bit_cast<std::uint32_t>(c))), z), z);
    };
    const __m128i product = _mm_mullo_epi16(widen(t), widen(tint));  // each under 2^16
    const __m128i c = Channel4(_mm_mul_ps(_mm_cvtepi32_ps(product), _mm_set1_ps(kUnit)));
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(c, c), z);
    BlendTexel(d, std::bit_cast<Color32>(static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes))));
#else
    BlendPixel(d, Channel(tint.r * t.r * kUnit), Channel(tint.g * t.g * kUnit), Channel(tint.b * t.b * kUnit),
               Channel(tint.a * t.a * kUnit));
#endif
}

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

inline Ramp RampAt(const Plane& p, float x, float y) {
    return {p.v + p.dx * x + p.dy * y, p.dx};
}

// Everything a shaded triangle's rows need, set up once a triangle.
struct Shading {
    Plane r, g, b, a, u, v;
    const Bitmap* tex;
    Color32 tint;  ///< the one colour of a textured triangle whose corners agree
};

// One row's pixels, colours (and texture) interpolated across the triangle. Built once per
// kind of span, so the per-pixel loop carries no branch on it.
// The span's values are worked out from its first pixel xs whatever part of it is drawn (from
// pixel skip on), so a picture drawn box by box matches one drawn whole.
template <bool kTextured, bool kSmooth, bool kOneColour>
void ShadeSpan(Color32* row, int xs, int xe, int skip, float px, float py, const Shading& sh) {
    Color32* p = row + xs;
    const int n = xe - xs + 1;
    if constexpr (kTextured) {
        const Ramp u = RampAt(sh.u, px, py), v = RampAt(sh.v, px, py);
        if constexpr (kOneColour) {
            const Color32 k = sh.tint;
            const bool white = k == Color32{255, 255, 255, 255};
            for (int i = skip; i < n; ++i) {
                const float fi = static_cast<float>(i);
                const Color32 t =
                    Sample(*sh.tex, std::clamp(u.At(fi), 0.0f, 1.0f), std::clamp(v.At(fi), 0.0f, 1.0f), kSmooth);
                if (t.a == 0) continue;  // blends to nothing
                if (white)
                    BlendTexel(p[i], t);
                else
                    BlendTintedTexel(p[i], t, k);
            }
        } else {
            const Ramp r = RampAt(sh.r, px, py), g = RampAt(sh.g, px, py), bl = RampAt(sh.b, px, py),
                       al = RampAt(sh.a, px, py);
            for (int i = skip; i < n; ++i) {
                const float fi = static_cast<float>(i);
                const Color32 t =
                    Sample(*sh.tex, std::clamp(u.At(fi), 0.0f, 1.0f), std::clamp(v.At(fi), 0.0f, 1.0f), kSmooth);
                if (t.a == 0) continue;
                BlendPixel(p[i], Channel(r.At(fi) * t.r * kUnit), Channel(g.At(fi) * t.g * kUnit),
                           Channel(bl.At(fi) * t.b * kUnit), Channel(al.At(fi) * t.a * kUnit));
            }
        }
    } else {
        const Ramp r = RampAt(sh.r, px, py), g = RampAt(sh.g, px, py), bl = RampAt(sh.b, px, py),
                   al = RampAt(sh.a, px, py);
        int i = skip;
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

void SoftRaster::SetScissor(const PixelRect* box) {
    scissored_ = box != nullptr;
    if (box) scissor_ = *box;
}

SoftRaster::Box SoftRaster::Limit(Box b) const {
    return scissored_ ? Within(b, scissor_) : b;
}

void SoftRaster::Clear(Color32 c, const PixelRect* area) {
    Box b = Limit({0, 0, target_.Width(), target_.Height()});
    if (area) b = Within(b, *area);
    const auto [x0, y0, x1, y1] = b;
    for (int y = y0; y < y1; ++y) FillRow(&target_.At(x0, y), &target_.At(x0, y) + std::max(0, x1 - x0), c);
}

void SoftRaster::Blit(const Bitmap& src, int ox, int oy, Color32 tint) {
    const auto [x0, y0, x1, y1] = Within(Limit(Window()), PixelRect{ox, oy, src.Width(), src.Height()});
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
    for (int i = 0; i + 2 < count;) {
        // Most of a screen is panels and pictures: upright rectangles as two triangles.
        if (i + 5 < count && Rectangle(v + i, texture, smooth)) {
            i += 6;
            continue;
        }
        // Round shapes come as fans of slivers, each as tall as the shape: one span a row instead.
        if (!texture && i + 5 < count)
            if (const int used = Fan(v + i, count - i)) {
                i += used;
                continue;
            }
        Triangle(v[i], v[i + 1], v[i + 2], texture, smooth);
        i += 3;
    }
}

namespace {
bool Same(const Vertex2D& a, const Vertex2D& b) {
    return a.position == b.position && a.color == b.color && a.uv == b.uv;
}
// Corners worked out through a camera's or a canvas's matrix come out a hair apart: a picture
// that is upright to a 256th of a pixel is drawn as upright.
bool Close(float a, float b) {
    return std::abs(a - b) <= 1.0f / 256.0f;
}
}  // namespace

SoftRaster::Box SoftRaster::Window() const {
    const Box w{0, 0, target_.Width(), target_.Height()};
    return clipped_ ? Within(w, clip_) : w;
}

bool SoftRaster::Rectangle(const Vertex2D* v, const Bitmap* tex, bool smooth) {
    // Corners p, q, r, s around, as the triangles (p, q, r) and (p, r, s).
    if (!Same(v[3], v[0]) || !Same(v[4], v[2])) return false;
    const Vertex2D &p = v[0], &q = v[1], &r = v[2], &s = v[5];
    if (!(p.color == q.color && p.color == r.color && p.color == s.color)) return false;
    // Which of p's sides runs up and down: to q, or to s.
    const glm::vec2 pp = p.position, qp = q.position, rp = r.position, sp = s.position;
    const bool upright = Close(pp.x, qp.x) && Close(qp.y, rp.y) && Close(rp.x, sp.x) && Close(sp.y, pp.y);
    const bool level = Close(pp.y, qp.y) && Close(qp.x, rp.x) && Close(rp.y, sp.y) && Close(sp.x, pp.x);
    if (!upright && !level) return false;
    if (tex) {
        // The picture must lie straight: u changing along x only, v along y only. r is across from p.
        const Vertex2D& alongX = level ? q : s;
        const Vertex2D& alongY = level ? s : q;
        if (p.uv.y != alongX.uv.y || r.uv.y != alongY.uv.y || p.uv.x != alongY.uv.x || r.uv.x != alongX.uv.x)
            return false;
    }
    const float xl = std::min(p.position.x, r.position.x), xr = std::max(p.position.x, r.position.x);
    const float yt = std::min(p.position.y, r.position.y), yb = std::max(p.position.y, r.position.y);
    if (!(xl < xr && yt < yb)) return false;  // nothing to fill, or NaN: the triangles decide
    // The triangles' rule at their rim: a pixel whose centre lies on the left or lower side is in,
    // on the right or upper side is out.
    int x0 = CeilEnd(xl - 0.5f), x1 = CeilEnd(xr - 0.5f) - 1;
    int y0 = FloorEnd(yt - 0.5f) + 1, y1 = FloorEnd(yb - 0.5f);
    const auto [cx0, cy0, cx1, cy1] = Window();
    x0 = std::max(x0, cx0);
    y0 = std::max(y0, cy0);
    x1 = std::min(x1, cx1 - 1);
    y1 = std::min(y1, cy1 - 1);
    if (x0 > x1 || y0 > y1) return true;
    const Color32 c = p.color;
    if (!tex) {
        const Box d = Limit({x0, y0, x1 + 1, y1 + 1});
        if (d.x0 >= d.x1) return true;
        for (int y = d.y0; y < d.y1; ++y) {
            Color32* row = &target_.At(0, y);
            if (c.a == 255)
                FillRow(row + d.x0, row + d.x1, c);
            else
                BlendRun(row + d.x0, d.x1 - d.x0, c);
        }
        return true;
    }
    // u and v at the first pixel's centre and their rise a pixel, from the corners on each side.
    const float uL = p.position.x < r.position.x ? p.uv.x : r.uv.x, uR = p.position.x < r.position.x ? r.uv.x : p.uv.x;
    const float vT = p.position.y < r.position.y ? p.uv.y : r.uv.y, vB = p.position.y < r.position.y ? r.uv.y : p.uv.y;
    const float du = (uR - uL) / (xr - xl), dv = (vB - vT) / (yb - yt);
    TexturedRows(x0, x1, y0, y1, uL + (static_cast<float>(x0) + 0.5f - xl) * du, du,
                 vT + (static_cast<float>(y0) + 0.5f - yt) * dv, dv, *tex, smooth, c);
    return true;
}

int SoftRaster::Fan(const Vertex2D* v, int count) {
    const Vertex2D& a = v[0];
    if (!(a.color == v[1].color && a.color == v[2].color)) return 0;
    int m = 1;  // triangles (a, v[3k+1], v[3k+2]), each starting where the last ended
    while (3 * (m + 1) <= count && Same(v[3 * m], a) && Same(v[3 * m + 1], v[3 * m - 1]) &&
           v[3 * m + 2].color == a.color)
        ++m;
    if (m < 2) return 0;
    outline_.clear();
    outline_.push_back(a.position);
    outline_.push_back(v[1].position);
    for (int k = 0; k < m; ++k) outline_.push_back(v[3 * k + 2].position);
    const auto n = static_cast<int>(outline_.size());
    auto cross = [](glm::vec2 o, glm::vec2 p, glm::vec2 q) {
        return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
    };
    // Convex: every triangle and every corner turns the same way, and the outline goes down
    // once and up once (a fan wound round twice does not).
    const float first = cross(a.position, outline_[1], outline_[2]);
    if (!(std::abs(first) > 1e-8f)) return 0;
    const bool clockwise = first > 0;
    for (int k = 0; k < m; ++k) {
        const float t = cross(a.position, outline_[static_cast<size_t>(k + 1)], outline_[static_cast<size_t>(k + 2)]);
        if (!(std::abs(t) > 1e-8f) || (t > 0) != clockwise) return 0;
    }
    int turns = 0;
    float lastDy = 0;
    for (int k = 0; k < n; ++k) {
        const glm::vec2 p = outline_[static_cast<size_t>(k)], q = outline_[static_cast<size_t>((k + 1) % n)],
                        r = outline_[static_cast<size_t>((k + 2) % n)];
        const float t = cross(p, q, r);
        if (clockwise ? t < 0 : t > 0) return 0;
        const float dy = q.y - p.y;
        if (dy != 0) {
            if (lastDy != 0 && (dy > 0) != (lastDy > 0)) ++turns;
            lastDy = dy;
        }
    }
    // The wrap from the last edge with a rise back to the first.
    for (int k = 0; k < n; ++k) {
        const float dy = outline_[static_cast<size_t>((k + 1) % n)].y - outline_[static_cast<size_t>(k)].y;
        if (dy != 0) {
            if ((dy > 0) != (lastDy > 0)) ++turns;
            break;
        }
    }
    if (turns != 2) return 0;
    if (!clockwise) std::reverse(outline_.begin(), outline_.end());
    float ymin = outline_[0].y, ymax = ymin;
    for (const glm::vec2 p : outline_) {
        if (!(std::isfinite(p.x) && std::isfinite(p.y))) return 0;
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    // Rows whose centre lies below the top and not below the bottom, as the triangles' rule has it.
    int y0 = FloorEnd(ymin - 0.5f) + 1, y1 = FloorEnd(ymax - 0.5f);
    y0 = std::max(y0, clipped_ ? std::max(0, clip_.y) : 0);
    y1 = std::min(y1, (clipped_ ? std::min(target_.Height(), clip_.y + clip_.h) : target_.Height()) - 1);
    if (y0 <= y1) ConvexRows(y0, y1, a.color);
    return 3 * m;
}

void SoftRaster::ConvexRows(int y0, int y1, Color32 c) {
    const auto n = static_cast<int>(outline_.size());
    const glm::vec2* pts = outline_.data();
    int top = 0, bottom = 0;
    for (int k = 1; k < n; ++k) {
        if (pts[k].y < pts[top].y) top = k;
        if (pts[k].y > pts[bottom].y) bottom = k;
    }
    const auto [cx0, cy0, cx1, cy1] = Limit(Window());
    y0 = std::max(y0, cy0);
    y1 = std::min(y1, cy1 - 1);
    // Clockwise on the screen: forward from the top runs down the right side, backward down the left.
    int l = top, r = top;
    auto next = [n](int k) { return (k + 1) % n; };
    auto prev = [n](int k) { return (k + n - 1) % n; };
    // The crossing of an edge as its own triangle works it out: from its upper end.
    auto edge = [&](int upper, int lower) {
        const glm::vec2 e0 = pts[upper], e1 = pts[lower];
        return SpanEdge{e0.x - 0.5f, e0.y, (e1.x - e0.x) / (e1.y - e0.y), true};
    };
    SpanEdge left{}, right{};
    int leftAt = -1, rightAt = -1;  // which edges those are
    for (int y = y0; y <= y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        while (l != bottom && pts[prev(l)].y < py) l = prev(l);
        while (r != bottom && pts[next(r)].y < py) r = next(r);
        if (l == bottom || r == bottom) break;
        if (l != leftAt) {
            left = edge(l, prev(l));
            leftAt = l;
        }
        if (r != rightAt) {
            right = edge(r, next(r));
            rightAt = r;
        }
        // A left edge owns its line, a right edge does not.
        const int xs = std::max(cx0, CeilEnd(left.At(py)));
        const int xe = std::min(cx1 - 1, CeilEnd(right.At(py)) - 1);
        if (xs > xe) continue;
        Color32* row = &target_.At(0, y);
        if (c.a == 255)
            FillRow(row + xs, row + xe + 1, c);
        else
            BlendRun(row + xs, xe - xs + 1, c);
    }
}

namespace {
// One row of a picture laid straight: each column's texels and weight come from the table,
// the row's from ty. Built once per kind, so the per-pixel loop carries no branch on it.
template <bool kSmooth, bool kWhite, typename Column>
void PictureRow(Color32* out, int n, const Column* cols, const Color32* top, const Color32* bottom, float ty,
                Color32 tint) {
    for (int i = 0; i < n; ++i) {
        const Column& col = cols[i];
        Color32 t;
        if constexpr (kSmooth) {
            const Color32 &p00 = top[col.x0], &p10 = top[col.x1], &p01 = bottom[col.x0], &p11 = bottom[col.x1];
            t = Bilinear(p00, p10, p01, p11, col.t, ty);
        } else {
            t = top[col.x0];
        }
        if (t.a == 0) continue;  // blends to nothing
        if constexpr (kWhite)
            BlendTexel(out[i], t);
        else
            BlendTintedTexel(out[i], t, tint);
    }
}
}  // namespace

void SoftRaster::TexturedRows(int x0, int x1, int y0, int y1, float u0, float du, float v0, float dv, const Bitmap& tex,
                              bool smooth, Color32 tint) {
    const int w = tex.Width(), h = tex.Height();
    // Values come from the rectangle's first pixel whatever part of it is drawn.
    const Box d = Limit({x0, y0, x1 + 1, y1 + 1});
    if (d.x0 >= d.x1 || d.y0 >= d.y1) return;
    const int skip = d.x0 - x0, n = d.x1 - d.x0;
    // Each column's texels and weight, worked out once for every row.
    columns_.resize(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) {
        const int i = j + skip;
        const float u = std::clamp(u0 + du * static_cast<float>(i), 0.0f, 1.0f);
        Column& col = columns_[static_cast<size_t>(j)];
        if (smooth) {
            const float fx = std::clamp(u * static_cast<float>(w) - 0.5f, 0.0f, static_cast<float>(w - 1));
            col.x0 = static_cast<int>(fx);
            col.x1 = std::min(col.x0 + 1, w - 1);
            col.t = fx - static_cast<float>(col.x0);
        } else {
            col.x0 = col.x1 = std::clamp(static_cast<int>(u * static_cast<float>(w)), 0, w - 1);
            col.t = 0;
        }
    }
    const bool white = tint == Color32{255, 255, 255, 255};
    const Column* cols = columns_.data();
    for (int y = d.y0; y < d.y1; ++y) {
        const float v = std::clamp(v0 + dv * static_cast<float>(y - y0), 0.0f, 1.0f);
        int ty0 = 0, ty1 = 0;
        float ty = 0;
        if (smooth) {
            const float fy = std::clamp(v * static_cast<float>(h) - 0.5f, 0.0f, static_cast<float>(h - 1));
            ty0 = static_cast<int>(fy);
            ty1 = std::min(ty0 + 1, h - 1);
            ty = fy - static_cast<float>(ty0);
        } else {
            ty0 = ty1 = std::clamp(static_cast<int>(v * static_cast<float>(h)), 0, h - 1);
        }
        const Color32* top = &tex.At(0, ty0);
        const Color32* bottom = &tex.At(0, ty1);
        Color32* out = &target_.At(d.x0, y);
        if (smooth)
            white ? PictureRow<true, true>(out, n, cols, top, bottom, ty, tint)
                  : PictureRow<true, false>(out, n, cols, top, bottom, ty, tint);
        else
            white ? PictureRow<false, true>(out, n, cols, top, bottom, ty, tint)
                  : PictureRow<false, false>(out, n, cols, top, bottom, ty, tint);
    }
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
    const auto [cx0, cy0, cx1, cy1] = Window();
    minX = std::max(minX, cx0);
    minY = std::max(minY, cy0);
    maxX = std::min(maxX, cx1 - 1);
    maxY = std::min(maxY, cy1 - 1);
    if (minX > maxX || minY > maxY) return;
    // Nothing to write: skip the setup (the span's start stays measured from the window).
    if (const Box d = Limit({minX, minY, maxX + 1, maxY + 1}); d.x0 >= d.x1 || d.y0 >= d.y1) return;

    Spans spans;
    spans.y0 = minY;
    spans.y1 = maxY;
    AddEdge(spans, b.position, c.position);
    AddEdge(spans, c.position, a.position);
    AddEdge(spans, a.position, b.position);
    const bool oneColour = a.color == b.color && b.color == c.color;
    const bool flat = !tex && oneColour;
    Shading sh{};
    if (!flat) {
        const Planes pl{b.position.x - a.position.x, b.position.y - a.position.y, c.position.x - a.position.x,
                        c.position.y - a.position.y, 1.0f / area};
        sh.r = pl.Of(a.color.r, b.color.r, c.color.r);
        sh.g = pl.Of(a.color.g, b.color.g, c.color.g);
        sh.b = pl.Of(a.color.b, b.color.b, c.color.b);
        sh.a = pl.Of(a.color.a, b.color.a, c.color.a);
        sh.u = pl.Of(a.uv.x, b.uv.x, c.uv.x);
        sh.v = pl.Of(a.uv.y, b.uv.y, c.uv.y);
        sh.tex = tex;
        sh.tint = a.color;
    }
    // Which loop a row takes, chosen once.
    using Shade = void (*)(Color32*, int, int, int, float, float, const Shading&);
    Shade shade = nullptr;
    if (!tex)
        shade = ShadeSpan<false, false, false>;
    else if (smooth)
        shade = oneColour ? ShadeSpan<true, true, true> : ShadeSpan<true, true, false>;
    else
        shade = oneColour ? ShadeSpan<true, false, true> : ShadeSpan<true, false, false>;
    const Box d = Limit({minX, std::max(minY, spans.y0), maxX + 1, std::min(maxY, spans.y1) + 1});
    for (int y = d.y0; y < d.y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        int xs = minX, xe = maxX;
        if (!RowSpan(spans, py, xs, xe)) continue;
        // Shading is worked out from the span's own start; only the drawn part is limited.
        const int ds = std::max(xs, d.x0);
        xe = std::min(xe, d.x1 - 1);
        if (ds > xe) continue;
        Color32* row = &target_.At(0, y);
        if (!flat)
            shade(row, xs, xe, ds - xs, static_cast<float>(xs) + 0.5f - a.position.x, py - a.position.y, sh);
        else if (a.color.a == 255)
            FillRow(row + ds, row + xe + 1, a.color);
        else
            BlendRun(row + ds, xe - ds + 1, a.color);
    }
}

}  // namespace eng
