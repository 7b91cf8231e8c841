/*
 * Traces the outlines of a thresholded alpha mask by marching squares and stores them per chunk,
 * so a local cut leaves distant chunks' points alone. Update first re-traces the segments of the
 * dirty chunks, then cuts them into closed loops and open runs, then links the runs across chunks
 * to total each loop's area. The chunks share the edge-indexed tables next_, prev_ and owner_, so
 * tracing must finish for every dirty chunk before pieces are built. Reset has to come first, and
 * again when the mask's size changes.
 */
#include "engine/terrain/MaskContour.h"

#include <algorithm>

#include "engine/terrain/AlphaMask.h"

namespace eng {

void MaskContour::Reset(int width, int height, int chunkCells) {
    w_ = std::max(0, width);
    h_ = std::max(0, height);
    gw_ = w_ + 2;  // one empty sample all round closes every outline
    gh_ = h_ + 2;
    chunk_ = std::max(4, chunkCells);
    // There is one cell fewer than samples, and the division rounds up: a mask 100 wide has 102
    // samples and 101 cells, so chunks of 32 need four columns.
    nx_ = (gw_ - 1 + chunk_ - 1) / chunk_;
    ny_ = (gh_ - 1 + chunk_ - 1) / chunk_;
    segs_.assign(static_cast<size_t>(nx_ * ny_), {});
    pieces_.assign(static_cast<size_t>(nx_ * ny_), {});
    dirty_.assign(static_cast<size_t>(nx_ * ny_), 1);
    // Two ids per sample: even for the edge running right from it, odd for the edge running up.
    const size_t edges = static_cast<size_t>(gw_) * static_cast<size_t>(gh_) * 2;
    next_.assign(edges, -1);
    prev_.assign(edges, -1);
    owner_.assign(edges, -1);
    visited_.assign(edges, 0);
    runAt_.assign(edges, nullptr);
    walk_ = 0;
    anyDirty_ = true;
    openLoops_ = 0;
    traced_.clear();
}

void MaskContour::MarkDirty(int x0, int y0, int x1, int y1) {
    if (nx_ == 0) return;
    // Pixel (x, y-from-top) is sample (x + 1, h - y); it touches the cells left of and below it too.
    const int sx0 = std::clamp(x0, 0, w_ - 1) + 1 - 1, sx1 = std::clamp(x1, 0, w_ - 1) + 1;
    // Including the cell before the sample matters at seams: pixel column 31 is sample 32, used by
    // cells 31 and 32, so with chunks of 32 both column 0 and column 1 are marked.
    const int sy0 = h_ - std::clamp(y1, 0, h_ - 1) - 1, sy1 = h_ - std::clamp(y0, 0, h_ - 1);
    for (int cy = std::max(0, sy0 / chunk_); cy <= std::min(ny_ - 1, sy1 / chunk_); ++cy)
        for (int cx = std::max(0, sx0 / chunk_); cx <= std::min(nx_ - 1, sx1 / chunk_); ++cx)
            dirty_[static_cast<size_t>(cy * nx_ + cx)] = 1;
    anyDirty_ = true;
}

// Gives the midpoint between the edge's two samples, whatever their alpha values, so two chunks
// compute exactly the same point for a shared edge.
glm::vec2 MaskContour::EdgePoint(int edge) const {
    const int cell = edge >> 1;
    const float x = static_cast<float>(cell % gw_), y = static_cast<float>(cell / gw_);
    // Sample (x, y) is the centre of pixel (x - 1, y - 1) counted from the bottom-left corner.
    return (edge & 1) ? glm::vec2(x - 0.5f, y) : glm::vec2(x, y - 0.5f);
}

void MaskContour::TraceChunk(int chunk, const AlphaMask& mask, std::uint8_t threshold) {
    const int cx = chunk % nx_, cy = chunk / nx_;
    auto& out = segs_[static_cast<size_t>(chunk)];
    // Unlinks the previous trace first, so edges the outline no longer crosses lead nowhere.
    for (auto [from, to] : out) {
        next_[static_cast<size_t>(from)] = -1;
        owner_[static_cast<size_t>(from)] = -1;
        if (prev_[static_cast<size_t>(to)] == from) prev_[static_cast<size_t>(to)] = -1;
    }
    out.clear();
    // Samples in the added border count as empty. Rows flip here: sample row 1 is the mask's
    // bottom row, h_ - 1.
    auto solid = [&](int x, int y) {
        return x >= 1 && y >= 1 && x <= w_ && y <= h_ && mask.At(x - 1, h_ - y) >= threshold;
    };
    auto H = [&](int x, int y) { return (y * gw_ + x) * 2; };
    auto V = [&](int x, int y) { return (y * gw_ + x) * 2 + 1; };
    const int x0 = cx * chunk_, x1 = std::min(gw_ - 1, x0 + chunk_);
    const int y0 = cy * chunk_, y1 = std::min(gh_ - 1, y0 + chunk_);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Corner bits run counter-clockwise from the bottom left: 1, 2, 4, 8. Cells with no
            // solid corner or four of them carry no outline.
            const int c = (solid(x, y) ? 1 : 0) | (solid(x + 1, y) ? 2 : 0) | (solid(x + 1, y + 1) ? 4 : 0) |
                          (solid(x, y + 1) ? 8 : 0);
            if (c == 0 || c == 15) continue;
            const int B = H(x, y), T = H(x, y + 1), L = V(x, y), R = V(x + 1, y);
            // Oriented so the solid corners lie on the left; diagonal corners stay apart.
            switch (c) {
                // Only the bottom-left corner is solid: going from the bottom edge to the left
                // edge keeps it on the left. The other cases follow the same rule.
                case 1:
                    out.emplace_back(B, L);
                    break;
                case 2:
                    out.emplace_back(R, B);
                    break;
                case 3:
                    out.emplace_back(R, L);
                    break;
                case 4:
                    out.emplace_back(T, R);
                    break;
                case 5:
                    out.emplace_back(B, L), out.emplace_back(T, R);
                    break;
                case 6:
                    out.emplace_back(T, B);
                    break;
                case 7:
                    out.emplace_back(T, L);
                    break;
                case 8:
                    out.emplace_back(L, T);
                    break;
                case 9:
                    out.emplace_back(B, T);
                    break;
                case 10:
                    out.emplace_back(R, B), out.emplace_back(L, T);
                    break;
                case 11:
                    out.emplace_back(R, T);
                    break;
                case 12:
                    out.emplace_back(L, R);
                    break;
                case 13:
                    out.emplace_back(B, R);
                    break;
                case 14:
                    out.emplace_back(L, B);
                    break;
                default:
                    break;
            }
        }
    // At a seam one chunk's segment fills prev_ of the shared edge and the other's fills next_,
    // which lets a walk pass between chunks without a search.
    for (auto [from, to] : out) {
        next_[static_cast<size_t>(from)] = to;
        prev_[static_cast<size_t>(to)] = from;
        owner_[static_cast<size_t>(from)] = chunk;
    }
}

namespace {
// Summed over consecutive points this gives twice the signed area. A lone pixel's outline is a
// diamond of area 0.5, so its sum is 1; a hole's sum is negative.
double Cross(glm::vec2 a, glm::vec2 b) {
    return static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x;
}
}  // namespace

void MaskContour::BuildPieces(int chunk) {
    auto& out = pieces_[static_cast<size_t>(chunk)];
    out.clear();
    const auto& segs = segs_[static_cast<size_t>(chunk)];
    // A new walk number makes all old marks stale at no cost; the table is wiped only when the
    // counter wraps to 0, the value of unvisited edges.
    if (++walk_ == 0) {
        std::fill(visited_.begin(), visited_.end(), 0);
        walk_ = 1;
    }
    auto ownedHere = [&](int e) { return e >= 0 && owner_[static_cast<size_t>(e)] == chunk; };
    auto finish = [&](Piece& p) {
        const size_t n = p.points.size();
        for (size_t i = 0; i + 1 < n; ++i) p.twiceArea += Cross(p.points[i], p.points[i + 1]);
        if (p.closed && n > 0) p.twiceArea += Cross(p.points[n - 1], p.points[0]);
        p.loopTwiceArea = p.twiceArea;
        out.push_back(std::move(p));
    };
    // Runs first, each from where the outline comes in from another chunk; in the order the
    // cells were scanned, so an unchanged chunk always gives the same pieces.
    for (auto [start, unused] : segs) {
        (void)unused;
        // A run starts where the segment arriving at this edge belongs to another chunk. If it
        // belongs here, the edge is inside a run or loop and is reached from elsewhere.
        const int before = prev_[static_cast<size_t>(start)];
        if (ownedHere(before) && before >= 0) continue;
        Piece p;
        p.startEdge = start;
        int e = start;
        p.points.push_back(EdgePoint(e));
        for (size_t guard = 0; guard <= segs.size(); ++guard) {
            visited_[static_cast<size_t>(e)] = walk_;
            e = next_[static_cast<size_t>(e)];
            if (e < 0) break;
            // The point on the seam is added before stopping, so the run ends on the very point
            // where the neighbour's run starts and no gap opens between them.
            p.points.push_back(EdgePoint(e));
            if (!ownedHere(e)) break;
        }
        p.endEdge = e;
        finish(p);
    }
    // What is left goes round inside the chunk.
    for (auto [start, unused] : segs) {
        (void)unused;
        // Edges marked by the runs above are skipped, as are those of loops already walked.
        if (visited_[static_cast<size_t>(start)] == walk_) continue;
        Piece p;
        p.closed = true;
        int e = start;
        bool closed = false;
        for (size_t guard = 0; guard <= segs.size(); ++guard) {
            visited_[static_cast<size_t>(e)] = walk_;
            p.points.push_back(EdgePoint(e));
            e = next_[static_cast<size_t>(e)];
            if (e < 0 || !ownedHere(e)) break;
            if (e == start) {
                closed = true;
                break;
            }
        }
        // Only a walk that came back to its start with at least three points is kept.
        if (closed && p.points.size() >= 3) finish(p);
    }
}

void MaskContour::JoinRuns() {
    // Only the runs are followed, not their points: the cost is the number of chunk seams
    // the outlines cross.
    for (auto& list : pieces_)
        for (Piece& p : list) {
            // Open runs are redone in every chunk, not just the re-traced ones, since a cut
            // elsewhere can change the points past their ends and the area of their loop.
            if (p.closed) continue;
            p.loop = -1;
            runAt_[static_cast<size_t>(p.startEdge)] = &p;
            const int b = prev_[static_cast<size_t>(p.startEdge)];
            p.before = b >= 0 ? EdgePoint(b) : p.points.front();
            const int a = p.endEdge >= 0 ? next_[static_cast<size_t>(p.endEdge)] : -1;
            p.after = a >= 0 ? EdgePoint(a) : p.points.back();
        }
    openLoops_ = 0;
    for (auto& list : pieces_)
        for (Piece& first : list) {
            if (first.closed || first.loop >= 0) continue;
            cycle_.clear();
            double area = 0;
            // Hops from each run's end edge to the run starting there until it meets one already
            // numbered. A single run's area share depends on where the origin lies, so only the
            // sum is meaningful: shares of 30, -12 and 7 give all three runs 25.
            for (Piece* p = &first; p && p->loop < 0;
                 p = p->endEdge >= 0 ? runAt_[static_cast<size_t>(p->endEdge)] : nullptr) {
                p->loop = openLoops_;
                cycle_.push_back(p);
                area += p->twiceArea;
            }
            for (Piece* q : cycle_) q->loopTwiceArea = area;
            ++openLoops_;
        }
    // The entries point into the piece lists, which a later BuildPieces refills, so they are
    // cleared before returning.
    for (auto& list : pieces_)
        for (const Piece& p : list)
            if (!p.closed) runAt_[static_cast<size_t>(p.startEdge)] = nullptr;
}

// The returned list is a member that the next call overwrites, and it is empty when nothing was
// dirty. Chunks missing from it may still have new before, after and loop values from JoinRuns.
const std::vector<int>& MaskContour::Update(const AlphaMask& mask, std::uint8_t threshold) {
    traced_.clear();
    if (!anyDirty_) return traced_;
    for (int c = 0; c < nx_ * ny_; ++c)
        if (dirty_[static_cast<size_t>(c)]) {
            TraceChunk(c, mask, threshold);
            dirty_[static_cast<size_t>(c)] = 0;
            traced_.push_back(c);
        }
    anyDirty_ = false;
    // Pieces once every touched chunk has its segments: a run ends where the next chunk's begin.
    for (int c : traced_) BuildPieces(c);
    JoinRuns();
    return traced_;
}

}  // namespace eng
