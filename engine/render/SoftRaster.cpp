#include "engine/render/SoftRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
    auto ch = [&](uint8_t c00, uint8_t c10, uint8_t c01, uint8_t c11) {
        return static_cast<uint8_t>((c00 * w00 + c10 * w10 + c01 * w01 + c11 * w11) / ws + 0.5f);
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
            xs = std::max(xs, e.owns ? static_cast<int>(Ceil(t)) : static_cast<int>(Floor(t)) + 1);
        } else if (e.A < 0) {
            const float t = -k * e.invA - 0.5f;
            xe = std::min(xe, e.owns ? static_cast<int>(Floor(t)) : static_cast<int>(Ceil(t)) - 1);
        } else if (k < 0 || (k == 0 && !e.owns)) {
            return false;
        }
    }
    return xs <= xe;
}

// One row's pixels, colours (and texture) interpolated by barycentric weights.
// Built once per kind of span, so the per-pixel loop carries no branch on it.
template <bool kTextured, bool kSmooth>
void ShadeSpan(Color32* row, int xs, int xe, float py, const Edge (&e)[3], float inv, const Vertex2D& a,
               const Vertex2D& b, const Vertex2D& c, const Bitmap* tex) {
    for (int x = xs; x <= xe; ++x) {
        const float px = static_cast<float>(x) + 0.5f;
        const float w0 = e[0].A * px + e[0].B * py + e[0].C;
        const float w1 = e[1].A * px + e[1].B * py + e[1].C;
        const float w2 = e[2].A * px + e[2].B * py + e[2].C;
        const float l0 = w0 * inv, l1 = w1 * inv, l2 = w2 * inv;
        float r = a.color.r * l0 + b.color.r * l1 + c.color.r * l2;
        float g = a.color.g * l0 + b.color.g * l1 + c.color.g * l2;
        float bl = a.color.b * l0 + b.color.b * l1 + c.color.b * l2;
        float al = a.color.a * l0 + b.color.a * l1 + c.color.a * l2;
        if constexpr (kTextured) {
            const float u = std::clamp(a.uv.x * l0 + b.uv.x * l1 + c.uv.x * l2, 0.0f, 1.0f);
            const float v = std::clamp(a.uv.y * l0 + b.uv.y * l1 + c.uv.y * l2, 0.0f, 1.0f);
            const Color32 t = Sample(*tex, u, v, kSmooth);
            if (t.a == 0) continue;  // blends to nothing
            r = r * t.r / 255.0f;
            g = g * t.g / 255.0f;
            bl = bl * t.b / 255.0f;
            al = al * t.a / 255.0f;
        }
        // Pixels on the span's rim may lie a hair outside: keep values in range.
        auto ch = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
        Blend(row[x], ch(r), ch(g), ch(bl), ch(al));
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
            for (int x = xs; x <= xe; ++x) Blend(row[x], a.color.r, a.color.g, a.color.b, a.color.a);
        }
    }
}

}  // namespace eng
