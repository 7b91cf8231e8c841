#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <utility>
#include <vector>

namespace eng {

class AlphaMask;

/// Outlines of the solid pixels of a mask by marching squares, kept per chunk
/// of cells so a change re-traces only the chunks it touched. Loops are in
/// pixel units from the mask's bottom-left corner, solid on their left:
/// outlines counter-clockwise, holes clockwise.
class MaskContour {
public:
    struct Loop {
        std::vector<glm::vec2> points;
        std::uint64_t hash = 0;  ///< the same outline gives the same hash
    };

    void Reset(int width, int height, int chunkCells);
    /// Pixels (x, y from the top row) in [x0, x1] × [y0, y1] have changed.
    void MarkDirty(int x0, int y0, int x1, int y1);
    bool Dirty() const { return anyDirty_; }
    /// Re-traces dirty chunks and joins every chunk's pieces into loops.
    const std::vector<Loop>& Update(const AlphaMask& mask, std::uint8_t threshold);
    int ChunksTraced() const { return traced_; }

private:
    void TraceChunk(int cx, int cy, const AlphaMask& mask, std::uint8_t threshold);
    glm::vec2 EdgePoint(int edge) const;

    int w_ = 0, h_ = 0, gw_ = 0, gh_ = 0, chunk_ = 32, nx_ = 0, ny_ = 0;
    std::vector<std::vector<std::pair<int, int>>> segs_;  ///< per chunk: from edge, to edge
    std::vector<char> dirty_;
    std::vector<int> next_;               ///< by edge: the edge the outline goes on to, or -1
    std::vector<std::uint32_t> visited_;  ///< by edge: the update that walked it
    std::uint32_t walk_ = 0;
    bool anyDirty_ = true;
    int traced_ = 0;
    std::vector<Loop> loops_;
};

}  // namespace eng
