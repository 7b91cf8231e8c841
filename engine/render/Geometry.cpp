/*
 * Builds triangle lists and closed outlines for 2D shapes. Strokes, solid or feathered, go through
 * ForEachSegment, which hands each usable segment to a callback with its normal, half widths and
 * place along the line; the callback makes quads and rounds the joints. The shape outlines are
 * points in order around the edge, the form that Triangulate, FanTriangles, OutlineRing and
 * PointInPolygon take. Nothing is kept between calls, and the stroke functions append to the
 * caller's arrays, with one alpha or along value for each vertex.
 */
#include "engine/render/Geometry.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace eng::geom {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

float Cross(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Steps around a round join or cap of this radius in pixels.
int RoundSteps(float r, int atLeast) {
    // A radius of 20 gives 16 steps. atLeast must not exceed 48, since std::clamp needs its bounds
    // in order.
    return std::clamp(static_cast<int>(r * 0.8f), std::max(6, atLeast), 48);
}

// The point is outside when it lies on different sides of the edges. Points on an edge count as
// inside, and either winding works.
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    const float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
    const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// Adds segments + 1 points, both ends included. segments is a divisor and must be at least 1.
void Arc(Points& out, glm::vec2 c, float r, float a0, float a1, int segments) {
    for (int i = 0; i <= segments; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back(c + r * glm::vec2(std::cos(a), std::sin(a)));
    }
}
// Walks the segments of a polyline: each with its ends, unit normal, half
// widths and share of the way along; joint says the line turns at its start.
template <class F>
void ForEachSegment(const Points& line, const std::vector<float>& widths, bool closed, F&& f) {
    const size_t n = line.size();
    auto half = [&](size_t i) {
        // One width serves the whole line; a list shorter than the line repeats its last entry.
        return 0.5f * (widths.size() == 1 ? widths[0] : widths[std::min(i, widths.size() - 1)]);
    };
    // A closed line has one more segment, back to the first point. Callers must keep empty lines
    // out, because n - 1 would wrap round.
    const size_t segs = closed ? n : n - 1;
    // The share goes by point index, not by length: in an open line of five points, the second
    // segment runs from 0.25 to 0.5.
    const float denom = n > 1 ? static_cast<float>(n - 1) : 1.0f;
    glm::vec2 prevDir(0);
    for (size_t i = 0; i < segs; ++i) {
        const glm::vec2 a = line[i], b = line[(i + 1) % n];
        const glm::vec2 d = b - a;
        const float len = glm::length(d);
        // Coinciding points give no direction. prevDir stays as it was, so the next joint is
        // judged against the last real segment.
        if (len < 1e-6f) continue;
        const glm::vec2 dir = d / len, nrm(-dir.y, dir.x);
        // A joint only needs filling where the line turns noticeably; an arm
        // that gains a point a frame is mostly straight runs.
        const bool joint = i > 0 && prevDir != glm::vec2(0) && glm::dot(prevDir, dir) < 0.995f;
        f(a, b, nrm, half(i), half((i + 1) % n), static_cast<float>(i) / denom, static_cast<float>(i + 1) / denom,
          joint);
        prevDir = dir;
    }
}

}  // namespace

// Shoelace sum: the square (0,0), (1,0), (1,1), (0,1) gives 1, and -1 when walked backwards. The
// sign tells Triangulate and OutlineRing the winding.
float SignedArea(const Points& p) {
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const auto& u = p[i];
        const auto& v = p[(i + 1) % n];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

Points Triangulate(const Points& polygon) {
    Points out;
    const size_t n = polygon.size();
    if (n < 3) return out;
    std::vector<size_t> idx(n);
    for (size_t i = 0; i < n; ++i) idx[i] = i;
    // Gives the indexes a positive winding, so a positive Cross means a convex corner in the loop
    // below.
    if (SignedArea(polygon) < 0) std::reverse(idx.begin(), idx.end());
    // Ear clipping; quadratic, which is fine for the outlines content draws.
    size_t guard = 0;
    while (idx.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            const size_t ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
            const glm::vec2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
            // Only a convex corner can be an ear; reflex and straight ones wait until their
            // neighbours are clipped.
            if (Cross(a, b, c) <= 0) continue;
            bool inside = false;
            // Corners already clipped are no longer in idx, so only the remaining outline can
            // block an ear.
            for (size_t j : idx) {
                if (j == ia || j == ib || j == ic) continue;
                if (InTriangle(polygon[j], a, b, c)) {
                    inside = true;
                    break;
                }
            }
            if (inside) continue;
            out.insert(out.end(), {a, b, c});
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // degenerate outline: fan the rest
    }
    // Also emits the last triangle of the normal case, where three indexes are left and the loop
    // runs once.
    for (size_t i = 1; i + 1 < idx.size(); ++i)
        out.insert(out.end(), {polygon[idx[0]], polygon[idx[i]], polygon[idx[i + 1]]});
    return out;
}

// Emits only the soft rim, one unit wide, with alpha 1 at the edge of the stroke and 0 at its
// outer side. The body of the stroke is not part of the output.
void StrokeFeather(const Points& line, const std::vector<float>& widths, bool closed, int roundSegments, Points& out,
                   std::vector<float>& alpha, std::vector<float>* along) {
    const size_t n = line.size();
    if (n < 2 || widths.empty()) return;
    auto half = [&](size_t i) {
        return 0.5f * (widths.size() == 1 ? widths[0] : widths[std::min(i, widths.size() - 1)]);
    };
    auto quad = [&](glm::vec2 a, glm::vec2 b, glm::vec2 ao, glm::vec2 bo, float ta, float tb) {
        // Two triangles, a-b-bo and a-bo-ao. The alpha and along values below follow this vertex
        // order and must change with it.
        out.insert(out.end(), {a, b, bo, a, bo, ao});
        alpha.insert(alpha.end(), {1, 1, 0, 1, 0, 0});
        if (along) along->insert(along->end(), {ta, tb, tb, ta, tb, ta});
    };
    auto ring = [&](glm::vec2 c, float r, float t) {
        if (roundSegments <= 0) return;
        const int seg = RoundSteps(r, roundSegments);
        for (int k = 0; k < seg; ++k) {
            const float a0 = 2 * kPi * static_cast<float>(k) / static_cast<float>(seg);
            const float a1 = 2 * kPi * static_cast<float>(k + 1) / static_cast<float>(seg);
            const glm::vec2 d0(std::cos(a0), std::sin(a0)), d1(std::cos(a1), std::sin(a1));
            quad(c + d0 * r, c + d1 * r, c + d0 * (r + 1), c + d1 * (r + 1), t, t);
        }
    };
    ForEachSegment(line, widths, closed,
                   [&](glm::vec2 a, glm::vec2 b, glm::vec2 nrm, float ha, float hb, float ta, float tb, bool joint) {
                       quad(a + nrm * ha, b + nrm * hb, a + nrm * (ha + 1), b + nrm * (hb + 1), ta, tb);
                       quad(a - nrm * ha, b - nrm * hb, a - nrm * (ha + 1), b - nrm * (hb + 1), ta, tb);
                       if (joint) ring(a, ha, ta);
                   });
    if (!closed) {
        ring(line.front(), half(0), 0);
        ring(line.back(), half(n - 1), 1);
    }
}

Points OutlineRing(const Points& o, float width) {
    Points out;
    const size_t n = o.size();
    if (n < 3 || width <= 0) return out;
    // With a positive winding the normals (e.y, -e.x) point outwards: the edge (1,0) of a square
    // lying towards positive y gives (0,-1). orient flips them for the other winding.
    const float orient = SignedArea(o) > 0 ? 1.0f : -1.0f, h = width * 0.5f;
    std::vector<glm::vec2> inner(n), outer(n);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 a = o[(i + n - 1) % n], b = o[i], c = o[(i + 1) % n];
        glm::vec2 e1 = b - a, e2 = c - b;
        const float l1 = glm::length(e1), l2 = glm::length(e2);
        // An edge of no length borrows the direction of its neighbour, so repeated points do not
        // produce a division by zero.
        e1 = l1 > 1e-9f ? e1 / l1 : e2 / std::max(l2, 1e-9f);
        e2 = l2 > 1e-9f ? e2 / l2 : e1;
        const glm::vec2 n1(e1.y, -e1.x), n2(e2.y, -e2.x);
        glm::vec2 m = n1 + n2;
        const float lm = glm::length(m);
        // Where the outline turns straight back the two normals cancel, so the first one is used
        // alone.
        m = lm > 1e-6f ? m / lm : n1;
        // Miter length 1/cos(half angle), capped so spikes stay short.
        const float cosHalf = std::max(glm::dot(m, n1), 0.5f);
        // At a right angle cosHalf is about 0.707 and the corner moves out by 1.41 * h. The floor
        // of 0.5 limits that to 2 * h.
        const glm::vec2 off = m * (h / cosHalf) * orient;
        outer[i] = b + off;
        inner[i] = b - off;
    }
    out.reserve(n * 6);
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        out.insert(out.end(), {inner[i], outer[i], outer[j], inner[i], outer[j], inner[j]});
    }
    return out;
}

// The triangles fill the shape exactly if it is convex. Writing i + 1 < size, not i < size - 1,
// keeps an empty list from wrapping round.
Points FanTriangles(const Points& p) {
    Points out;
    for (size_t i = 1; i + 1 < p.size(); ++i) out.insert(out.end(), {p[0], p[i], p[i + 1]});
    return out;
}

Points CircleOutline(glm::vec2 centre, float radius, int segments) {
    // A radius of 50 gives 30 segments. The first point is not repeated at the end, so users of
    // the outline must close it themselves.
    if (segments <= 0) segments = std::clamp(static_cast<int>(radius * 0.6f), 16, 64);
    Points out;
    out.reserve(static_cast<size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back(centre + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
    return out;
}

Points RoundedRectOutline(glm::vec2 c, glm::vec2 size, float r, int seg) {
    const glm::vec2 h = size * 0.5f;
    // Corners cannot be rounder than half the shorter side: for 100 by 40, a radius of 30 becomes
    // 20.
    r = std::clamp(r, 0.0f, std::min(h.x, h.y));
    if (r <= 0)
        return {c + glm::vec2(-h.x, -h.y), c + glm::vec2(h.x, -h.y), c + glm::vec2(h.x, h.y), c + glm::vec2(-h.x, h.y)};
    Points out;
    // Four quarter arcs of seg + 1 points each, so 20 points for seg 4. The straight sides arise
    // where the end of one arc joins the start of the next.
    Arc(out, c + glm::vec2(h.x - r, -h.y + r), r, -kPi / 2, 0, seg);
    Arc(out, c + glm::vec2(h.x - r, h.y - r), r, 0, kPi / 2, seg);
    Arc(out, c + glm::vec2(-h.x + r, h.y - r), r, kPi / 2, kPi, seg);
    Arc(out, c + glm::vec2(-h.x + r, -h.y + r), r, kPi, 1.5f * kPi, seg);
    return out;
}

Points CapsuleOutline(glm::vec2 c, glm::vec2 size, int seg) {
    Points out;
    if (size.x >= size.y) {
        // For 100 by 40, r is 20 and hx is 30: two half circles centred 30 to either side. When
        // both sides are equal hx is 0 and the outline is a circle.
        const float r = size.y * 0.5f, hx = std::max(0.0f, size.x * 0.5f - r);
        Arc(out, c + glm::vec2(hx, 0), r, -kPi / 2, kPi / 2, seg);
        Arc(out, c + glm::vec2(-hx, 0), r, kPi / 2, 1.5f * kPi, seg);
    } else {
        const float r = size.x * 0.5f, hy = std::max(0.0f, size.y * 0.5f - r);
        Arc(out, c + glm::vec2(0, hy), r, 0, kPi, seg);
        Arc(out, c + glm::vec2(0, -hy), r, kPi, 2 * kPi, seg);
    }
    return out;
}

// Even-odd rule: each edge crossed by a ray from q towards positive x flips the answer. The test
// on y comes first and ensures that the two ends differ, so the division is never by zero.
bool PointInPolygon(const Points& p, glm::vec2 q) {
    bool in = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        if ((p[i].y > q.y) != (p[j].y > q.y) && q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            in = !in;
    }
    return in;
}

void StrokeTriangles(const Points& line, const std::vector<float>& widths, bool closed, int roundSegments, Points& out,
                     std::vector<float>* along) {
    const size_t n = line.size();
    if (n == 0 || widths.empty()) return;
    auto halfWidth = [&](size_t i) {
        return 0.5f * (widths.size() == 1 ? widths[0] : widths[std::min(i, widths.size() - 1)]);
    };
    auto push3 = [&](glm::vec2 a, glm::vec2 b, glm::vec2 c, float ta, float tb, float tc) {
        out.insert(out.end(), {a, b, c});
        if (along) along->insert(along->end(), {ta, tb, tc});
    };
    auto push = [&](glm::vec2 a, glm::vec2 b, glm::vec2 c, float t) { push3(a, b, c, t, t, t); };
    auto disc = [&](glm::vec2 c, float r, float t) {
        if (r <= 0 || roundSegments <= 0) return;
        const int seg = RoundSteps(r, roundSegments);
        glm::vec2 prev = c + glm::vec2(r, 0);
        // A fan round the centre; the last step reaches the full turn and closes the rim.
        for (int k = 1; k <= seg; ++k) {
            const float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(seg);
            const glm::vec2 cur = c + r * glm::vec2(std::cos(a), std::sin(a));
            push(c, prev, cur, t);
            prev = cur;
        }
    };
    ForEachSegment(line, widths, closed,
                   [&](glm::vec2 a, glm::vec2 b, glm::vec2 nrm, float ha, float hb, float ta, float tb, bool joint) {
                       push3(a + nrm * ha, a - nrm * ha, b - nrm * hb, ta, ta, tb);
                       push3(a + nrm * ha, b - nrm * hb, b + nrm * hb, ta, tb, tb);
                       if (joint) disc(a, ha, ta);
                   });
    // ForEachSegment reports no joint at its first segment, so the corner where a closed line
    // meets itself is filled here.
    if (closed && n > 2) disc(line[0], halfWidth(0), 0);
    if (!closed) {
        disc(line.front(), halfWidth(0), 0);
        // A single point has already become one dot above, so a second disc would only repeat it.
        if (n > 1) disc(line.back(), halfWidth(n - 1), 1);
    }
}

}  // namespace eng::geom
