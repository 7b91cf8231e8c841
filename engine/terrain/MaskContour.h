#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <utility>
#include <vector>

namespace eng {

class AlphaMask;

/// Outlines of the solid pixels of a mask by marching squares, kept per chunk
/// of cells: each chunk holds the pieces of outline inside it, so a change
/// re-traces and rebuilds only the chunks it touched, whatever the length of
/// the outlines around it. Points are in pixel units from the mask's
/// bottom-left corner, solid on their left: outlines counter-clockwise, holes
/// clockwise.
class MaskContour {
public:
    /// A stretch of outline inside one chunk: a whole loop, or an open run from
    /// where the outline enters the chunk to where it leaves. Open runs of
    /// neighbouring chunks meet end to start on the same point.
    struct Piece {
        std::vector<glm::vec2> points;  ///< a closed piece does not repeat its first point
        bool closed = false;
        int startEdge = -1, endEdge = -1;     ///< open: the cell edges it enters and leaves by
        glm::vec2 before{0.0f}, after{0.0f};  ///< open: the outline's points just outside, either end
        double twiceArea = 0;                 ///< its share of its loop's signed area, times two
        double loopTwiceArea = 0;             ///< the signed area of the whole loop it is part of, times two
        int loop = -1;                        ///< open: which of the open loops it belongs to
    };

    void Reset(int width, int height, int chunkCells);
    /// Pixels (x, y from the top row) in [x0, x1] × [y0, y1] have changed.
    void MarkDirty(int x0, int y0, int x1, int y1);
    bool Dirty() const { return anyDirty_; }
    /// Re-traces the dirty chunks, then joins the open runs of every chunk into
    /// loops (run by run, not point by point). Returns the chunks re-traced.
    const std::vector<int>& Update(const AlphaMask& mask, std::uint8_t threshold);
    int ChunkCount() const { return nx_ * ny_; }
    const std::vector<Piece>& Pieces(int chunk) const { return pieces_[static_cast<size_t>(chunk)]; }
    /// Loops made of open runs, as of the last update.
    int OpenLoopCount() const { return openLoops_; }
    int ChunksTraced() const { return static_cast<int>(traced_.size()); }

private:
    void TraceChunk(int chunk, const AlphaMask& mask, std::uint8_t threshold);
    void BuildPieces(int chunk);
    void JoinRuns();
    glm::vec2 EdgePoint(int edge) const;

    int w_ = 0, h_ = 0, gw_ = 0, gh_ = 0, chunk_ = 32, nx_ = 0, ny_ = 0;
    std::vector<std::vector<std::pair<int, int>>> segs_;  ///< per chunk: from edge, to edge
    std::vector<std::vector<Piece>> pieces_;              ///< per chunk
    std::vector<char> dirty_;
    std::vector<int> next_;               ///< by edge: the edge the outline goes on to, or -1
    std::vector<int> prev_;               ///< by edge: the edge the outline came from, or -1
    std::vector<int> owner_;              ///< by edge: the chunk of the segment leaving it, or -1
    std::vector<std::uint32_t> visited_;  ///< by edge: the walk that passed it
    std::vector<Piece*> runAt_;           ///< by edge: the open run starting there, while joining
    std::vector<Piece*> cycle_;
    std::uint32_t walk_ = 0;
    bool anyDirty_ = true;
    int openLoops_ = 0;
    std::vector<int> traced_;
};

}  // namespace eng
