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
    nx_ = (gw_ - 1 + chunk_ - 1) / chunk_;
    ny_ = (gh_ - 1 + chunk_ - 1) / chunk_;
    segs_.assign(static_cast<size_t>(nx_ * ny_), {});
    dirty_.assign(static_cast<size_t>(nx_ * ny_), 1);
    next_.assign(static_cast<size_t>(gw_) * static_cast<size_t>(gh_) * 2, -1);
    edgeChunk_.assign(next_.size(), 0);
    edgePlace_.assign(next_.size(), 0);
    visited_.assign(next_.size(), 0);
    walk_ = 0;
    anyDirty_ = true;
    loops_.clear();
    places_.clear();
}

void MaskContour::MarkDirty(int x0, int y0, int x1, int y1) {
    if (nx_ == 0) return;
    // Pixel (x, y-from-top) is sample (x + 1, h - y); it touches the cells left of and below it too.
    const int sx0 = std::clamp(x0, 0, w_ - 1) + 1 - 1, sx1 = std::clamp(x1, 0, w_ - 1) + 1;
    const int sy0 = h_ - std::clamp(y1, 0, h_ - 1) - 1, sy1 = h_ - std::clamp(y0, 0, h_ - 1);
    for (int cy = std::max(0, sy0 / chunk_); cy <= std::min(ny_ - 1, sy1 / chunk_); ++cy)
        for (int cx = std::max(0, sx0 / chunk_); cx <= std::min(nx_ - 1, sx1 / chunk_); ++cx)
            dirty_[static_cast<size_t>(cy * nx_ + cx)] = 1;
    anyDirty_ = true;
}

glm::vec2 MaskContour::EdgePoint(int edge) const {
    const int cell = edge >> 1;
    const float x = static_cast<float>(cell % gw_), y = static_cast<float>(cell / gw_);
    // Sample (x, y) is the centre of pixel (x - 1, y - 1) counted from the bottom-left corner.
    return (edge & 1) ? glm::vec2(x - 0.5f, y) : glm::vec2(x, y - 0.5f);
}

void MaskContour::TraceChunk(int cx, int cy, const AlphaMask& mask, std::uint8_t threshold) {
    auto& out = segs_[static_cast<size_t>(cy * nx_ + cx)];
    for (auto [from, to] : out) next_[static_cast<size_t>(from)] = -1;
    out.clear();
    auto solid = [&](int x, int y) {
        return x >= 1 && y >= 1 && x <= w_ && y <= h_ && mask.At(x - 1, h_ - y) >= threshold;
    };
    auto H = [&](int x, int y) { return (y * gw_ + x) * 2; };
    auto V = [&](int x, int y) { return (y * gw_ + x) * 2 + 1; };
    const int x0 = cx * chunk_, x1 = std::min(gw_ - 1, x0 + chunk_);
    const int y0 = cy * chunk_, y1 = std::min(gh_ - 1, y0 + chunk_);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const int c = (solid(x, y) ? 1 : 0) | (solid(x + 1, y) ? 2 : 0) | (solid(x + 1, y + 1) ? 4 : 0) |
                          (solid(x, y + 1) ? 8 : 0);
            if (c == 0 || c == 15) continue;
            const int B = H(x, y), T = H(x, y + 1), L = V(x, y), R = V(x + 1, y);
            // Oriented so the solid corners lie on the left; diagonal corners stay apart.
            switch (c) {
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
    const int chunk = cy * nx_ + cx;
    for (size_t i = 0; i < out.size(); ++i) {
        const auto from = static_cast<size_t>(out[i].first);
        next_[from] = out[i].second;
        edgeChunk_[from] = chunk;
        edgePlace_[from] = static_cast<int>(i);
    }
}

const std::vector<MaskContour::Loop>& MaskContour::Update(const AlphaMask& mask, std::uint8_t threshold) {
    if (!anyDirty_) return loops_;
    traced_ = 0;
    std::vector<int> retraced;
    for (int cy = 0; cy < ny_; ++cy)
        for (int cx = 0; cx < nx_; ++cx)
            if (dirty_[static_cast<size_t>(cy * nx_ + cx)]) {
                TraceChunk(cx, cy, mask, threshold);
                dirty_[static_cast<size_t>(cy * nx_ + cx)] = 0;
                retraced.push_back(cy * nx_ + cx);
                ++traced_;
            }
    anyDirty_ = false;

    // A loop that crosses no re-traced chunk is as it was: keep it. Every other loop has a
    // segment in a re-traced chunk, so walking from those finds them all, and only them.
    std::vector<char> isRetraced(segs_.size(), 0);
    for (int c : retraced) isRetraced[static_cast<size_t>(c)] = 1;
    std::vector<Loop> loops;
    std::vector<LoopPlace> places;
    for (size_t i = 0; i < loops_.size(); ++i) {
        const auto& chunks = places_[i].chunks;
        if (std::any_of(chunks.begin(), chunks.end(), [&](int c) { return isRetraced[static_cast<size_t>(c)]; }))
            continue;
        loops.push_back(std::move(loops_[i]));
        places.push_back(std::move(places_[i]));
    }

    size_t total = 0;
    for (auto& seg : segs_) total += seg.size();
    if (++walk_ == 0) {
        std::fill(visited_.begin(), visited_.end(), 0);
        walk_ = 1;
    }
    std::vector<int> edges;
    for (int chunk : retraced)
        for (auto [first, unused] : segs_[static_cast<size_t>(chunk)]) {
            (void)unused;
            if (visited_[static_cast<size_t>(first)] == walk_) continue;
            edges.clear();
            int e = first;
            bool closed = false;
            for (size_t guard = 0; guard <= total; ++guard) {
                visited_[static_cast<size_t>(e)] = walk_;
                edges.push_back(e);
                e = next_[static_cast<size_t>(e)];
                if (e < 0) break;
                if (e == first) {
                    closed = true;
                    break;
                }
            }
            if (!closed || edges.size() < 3) continue;
            // A loop starts at its segment listed first (chunks in order), wherever the walk
            // began: while it is unchanged it keeps its start, its points and its hash.
            size_t at = 0;
            for (size_t i = 1; i < edges.size(); ++i)
                if (OrderOf(edges[i]) < OrderOf(edges[at])) at = i;
            std::rotate(edges.begin(), edges.begin() + static_cast<std::ptrdiff_t>(at), edges.end());
            Loop loop;
            LoopPlace place;
            place.start = OrderOf(edges.front());
            loop.points.reserve(edges.size());
            std::uint64_t h = 1469598103934665603ull;
            for (int edge : edges) {
                loop.points.push_back(EdgePoint(edge));
                h = (h ^ static_cast<std::uint64_t>(edge)) * 1099511628211ull;
                place.chunks.push_back(edgeChunk_[static_cast<size_t>(edge)]);
            }
            std::sort(place.chunks.begin(), place.chunks.end());
            place.chunks.erase(std::unique(place.chunks.begin(), place.chunks.end()), place.chunks.end());
            loop.hash = h;
            loops.push_back(std::move(loop));
            places.push_back(std::move(place));
        }

    // Loops in the order of their starts, as a walk over every chunk in order would give them.
    std::vector<size_t> order(loops.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return places[a].start < places[b].start; });
    loops_.clear();
    places_.clear();
    loops_.reserve(order.size());
    places_.reserve(order.size());
    for (size_t i : order) {
        loops_.push_back(std::move(loops[i]));
        places_.push_back(std::move(places[i]));
    }
    return loops_;
}

}  // namespace eng
