/*
 * Geometry helpers that prepare outlines for collision shapes: hulls, cleaning, simplification and
 * cutting into convex pieces. Most of them rest on the sign of Cross, so winding matters, and the
 * convexity and triangle tests expect counter-clockwise input. Decompose ties them together: it
 * cleans the outline, fixes its winding, clips it into triangles and merges those back into larger
 * convex pieces. The functions share no state and return new vectors.
 */
#include "engine/physics/PolygonTools.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace eng {
namespace {
// Twice the signed area of triangle o, a, b: positive when the path turns left. (0,0), (1,0),
// (0,1) gives 1, and swapping the last two gives -1.
float Cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Convex here means no right turn at any corner, so a clockwise polygon fails. The small tolerance
// lets nearly straight corners pass despite rounding.
bool IsConvex(const std::vector<glm::vec2>& p) {
    const size_t n = p.size();
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i)
        if (Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) < -1e-7f) return false;
    return true;
}

// Needs a, b, c counter-clockwise. Points on an edge or corner count as inside.
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

float PointSegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Clamping keeps the nearest point on the segment rather than on its endless line. A segment
    // of zero length falls back to the distance to `a`.
    const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// Marks in `keep` the points between `first` and `last` that stray more than `tol` from the
// straight line joining them: the farthest is kept, then both halves are treated alike. The caller
// must mark the two ends itself.
void DouglasPeucker(const std::vector<glm::vec2>& pts, size_t first, size_t last, float tol, std::vector<char>& keep) {
    if (last <= first + 1) return;
    float best = -1;
    size_t index = first;
    for (size_t i = first + 1; i < last; ++i) {
        const float d = PointSegmentDistance(pts[i], pts[first], pts[last]);
        if (d > best) {
            best = d;
            index = i;
        }
    }
    if (best > tol) {
        keep[index] = 1;
        DouglasPeucker(pts, first, index, tol, keep);
        DouglasPeucker(pts, index, last, tol, keep);
    }
}
}  // namespace

// Shoelace sum: positive for counter-clockwise, negative for clockwise. The unit square from (0,0)
// through (1,0) sums to 2 and returns 1.
float PolygonTools::SignedArea(const std::vector<glm::vec2>& p) {
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const glm::vec2 u = p[i], v = p[(i + 1) % n];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// Builds the hull as a lower chain from left to right and an upper chain back, which needs the
// points sorted by x, then y. Points closer than `weld` count as one. The result is
// counter-clockwise, or empty when the points are too few or enclose almost no area.
std::vector<glm::vec2> PolygonTools::ConvexHull(std::vector<glm::vec2> pts, float weld) {
    std::sort(pts.begin(), pts.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<glm::vec2> unique;
    for (auto p : pts) {
        bool dup = false;
        for (auto q : unique)
            if (glm::length(p - q) < weld) {
                dup = true;
                break;
            }
        if (!dup) unique.push_back(p);
    }
    if (unique.size() < 3) return {};
    std::vector<glm::vec2> h(unique.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < unique.size(); ++i) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], unique[i]) <= 1e-9f) --k;
        h[k++] = unique[i];
    }
    // `t` protects the finished lower chain: the upper pass may pop only points it added itself.
    // It starts at the second to last point because the last already ends the lower chain.
    for (size_t i = unique.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && Cross(h[k - 2], h[k - 1], unique[i]) <= 1e-9f) --k;
        h[k++] = unique[i];
    }
    // The upper chain ends on the starting point again, so that repeat is dropped.
    h.resize(k - 1);
    if (h.size() < 3 || std::abs(SignedArea(h)) < weld * weld) return {};
    return h;
}

std::vector<glm::vec2> PolygonTools::Clean(const std::vector<glm::vec2>& pts, float minEdge, bool closed) {
    std::vector<glm::vec2> out;
    for (auto p : pts)
        if (out.empty() || glm::length(p - out.back()) >= minEdge) out.push_back(p);
    // The last point also meets the first in a loop, so an outline that repeats its start at the
    // end loses the repeat here.
    if (closed)
        while (out.size() > 1 && glm::length(out.front() - out.back()) < minEdge) out.pop_back();
    if (!closed || out.size() < 3) return out;
    // Points on a straight line between their neighbours add nothing.
    bool changed = true;
    while (changed && out.size() > 3) {
        changed = false;
        for (size_t i = 0; i < out.size() && out.size() > 3; ++i) {
            const size_t n = out.size();
            const glm::vec2 a = out[(i + n - 1) % n], b = out[i], c = out[(i + 1) % n];
            // The positive dot product means the path goes straight on: (0,0), (1,0), (2,0) drops
            // the middle point. A spike that doubles back is also flat by area but is kept.
            if (std::abs(Cross(a, b, c)) < 1e-7f && glm::dot(b - a, c - b) > 0) {
                out.erase(out.begin() + static_cast<long>(i));
                changed = true;
            }
        }
    }
    return out;
}

std::vector<glm::vec2> PolygonTools::SimplifyChain(const std::vector<glm::vec2>& chain, float tolerance) {
    if (chain.size() < 3 || tolerance <= 0) return chain;
    std::vector<char> keep(chain.size(), 0);
    keep.front() = keep.back() = 1;
    DouglasPeucker(chain, 0, chain.size() - 1, tolerance, keep);
    std::vector<glm::vec2> out;
    for (size_t i = 0; i < chain.size(); ++i)
        if (keep[i]) out.push_back(chain[i]);
    return out;
}

std::vector<glm::vec2> PolygonTools::SimplifyLoop(const std::vector<glm::vec2>& loop, float tolerance) {
    const size_t n = loop.size();
    if (n < 4 || tolerance <= 0) return loop;
    // Split at the point farthest from the first so both halves are open chains.
    size_t far = 0;
    float best = -1;
    for (size_t i = 1; i < n; ++i) {
        const float d = glm::length(loop[i] - loop[0]);
        if (d > best) {
            best = d;
            far = i;
        }
    }
    std::vector<glm::vec2> pts(loop);
    // Repeating the first point lets the second half run back to the start as an ordinary chain.
    // The final loop leaves this copy out.
    pts.push_back(loop[0]);
    std::vector<char> keep(pts.size(), 0);
    keep[0] = keep[far] = keep[pts.size() - 1] = 1;
    DouglasPeucker(pts, 0, far, tolerance, keep);
    DouglasPeucker(pts, far, pts.size() - 1, tolerance, keep);
    std::vector<glm::vec2> out;
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        if (keep[i]) out.push_back(pts[i]);
    return out;
}

// Cuts a simple outline of either winding into convex counter-clockwise pieces of at most
// `maxVertices` points. A convex outline within that limit comes back as one piece; one over it is
// cut up like a concave outline.
std::vector<std::vector<glm::vec2>> PolygonTools::Decompose(const std::vector<glm::vec2>& outline, int maxVertices) {
    std::vector<glm::vec2> poly = Clean(outline, 0.0025f, true);
    if (poly.size() < 3) return {};
    if (SignedArea(poly) < 0) std::reverse(poly.begin(), poly.end());
    if (IsConvex(poly) && static_cast<int>(poly.size()) <= maxVertices) return {poly};

    // Ear clipping into triangles.
    std::vector<std::vector<glm::vec2>> pieces;
    std::vector<size_t> idx(poly.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    size_t guard = 0;
    while (idx.size() > 3 && guard++ < poly.size() * poly.size()) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            const size_t n = idx.size();
            const glm::vec2 a = poly[idx[(i + n - 1) % n]], b = poly[idx[i]], c = poly[idx[(i + 1) % n]];
            // A reflex or flat corner cannot be an ear.
            if (Cross(a, b, c) <= 1e-9f) continue;
            bool inside = false;
            for (size_t j = 0; j < n && !inside; ++j) {
                // The ear's own corners lie on the triangle and would count as inside.
                if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
                inside = InTriangle(poly[idx[j]], a, b, c);
            }
            if (inside) continue;
            pieces.push_back({a, b, c});
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not a simple polygon: keep what was cut
    }
    if (idx.size() == 3) pieces.push_back({poly[idx[0]], poly[idx[1]], poly[idx[2]]});

    // Merge neighbouring pieces while the union stays convex and small enough.
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < pieces.size() && !merged; ++i)
            for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                auto& A = pieces[i];
                auto& B = pieces[j];
                // A shared edge: A[a]->A[a+1] equals B[b+1]->B[b].
                for (size_t a = 0; a < A.size() && !merged; ++a)
                    for (size_t b = 0; b < B.size() && !merged; ++b) {
                        // Both pieces wind the same way, so a shared edge runs in opposite
                        // directions in them. Exact comparison works because the pieces copy their
                        // corners from the same `poly` points.
                        if (A[a] != B[(b + 1) % B.size()] || A[(a + 1) % A.size()] != B[b]) continue;
                        std::vector<glm::vec2> u;
                        // Walks A up to the shared edge, goes round B's other points, then
                        // finishes A. The size is A plus B minus 2: two triangles make a quad.
                        for (size_t k = 0; k <= a; ++k) u.push_back(A[k]);
                        for (size_t k = 2; k < B.size(); ++k) u.push_back(B[(b + k) % B.size()]);
                        for (size_t k = a + 1; k < A.size(); ++k) u.push_back(A[k]);
                        if (static_cast<int>(u.size()) > maxVertices || !IsConvex(u)) continue;
                        A = std::move(u);
                        // `j` is greater than `i`, so erasing it leaves A in place, but B is no
                        // longer valid. Setting `merged` ends all four loops and the search starts
                        // afresh.
                        pieces.erase(pieces.begin() + static_cast<long>(j));
                        merged = true;
                    }
            }
    }
    std::vector<std::vector<glm::vec2>> out;
    // Slivers with almost no area are dropped, since they make poor collision polygons.
    for (auto& p : pieces)
        if (std::abs(SignedArea(p)) > 1e-6f) out.push_back(std::move(p));
    return out;
}

}  // namespace eng
