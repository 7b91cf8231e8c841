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
    visited_.assign(next_.size(), 0);
    walk_ = 0;
    anyDirty_ = true;
    loops_.clear();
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
    for (auto [from, to] : out) next_[static_cast<size_t>(from)] = to;
}

const std::vector<MaskContour::Loop>& MaskContour::Update(const AlphaMask& mask, std::uint8_t threshold) {
    if (!anyDirty_) return loops_;
    traced_ = 0;
    for (int cy = 0; cy < ny_; ++cy)
        for (int cx = 0; cx < nx_; ++cx)
            if (dirty_[static_cast<size_t>(cy * nx_ + cx)]) {
                TraceChunk(cx, cy, mask, threshold);
                dirty_[static_cast<size_t>(cy * nx_ + cx)] = 0;
                ++traced_;
            }
    anyDirty_ = false;

    size_t total = 0;
    for (auto& s : segs_) total += s.size();
    if (++walk_ == 0) {
        std::fill(visited_.begin(), visited_.end(), 0);
        walk_ = 1;
    }
    // Chunks in a fixed order: a loop always starts at the same edge while it is unchanged.
    loops_.clear();
    for (auto& chunk : segs_)
        for (auto [start, unused] : chunk) {
            (void)unused;
            if (visited_[static_cast<size_t>(start)] == walk_) continue;
            Loop loop;
            std::uint64_t h = 1469598103934665603ull;
            int e = start;
            bool closed = false;
            for (size_t guard = 0; guard <= total; ++guard) {
                visited_[static_cast<size_t>(e)] = walk_;
                loop.points.push_back(EdgePoint(e));
                h = (h ^ static_cast<std::uint64_t>(e)) * 1099511628211ull;
                e = next_[static_cast<size_t>(e)];
                if (e < 0) break;
                if (e == start) {
                    closed = true;
                    break;
                }
            }
            if (!closed || loop.points.size() < 3) continue;
            loop.hash = h;
            loops_.push_back(std::move(loop));
        }
    return loops_;
}

}  // namespace eng
