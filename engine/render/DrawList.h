#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/RenderDevice.h"

namespace eng {

class SoftRaster;

/// Parts of a picture that must be drawn again, kept as tiles: boxes are
/// added and come out merged into a few larger ones.
class DirtyArea {
public:
    static constexpr int kTile = 16;
    void Reset(int width, int height);
    void Add(const PixelRect& r);
    void AddAll();
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Any() const { return count_ > 0; }
    /// The share of the picture's tiles marked (0 to 1).
    double Share() const;
    /// Boxes that cover every marked tile (tile-aligned, inside the picture), few and large:
    /// runs of tiles along a row, merged with the rows below where they line up.
    std::vector<PixelRect> Boxes() const;

private:
    int width_ = 0, height_ = 0, cols_ = 0, rows_ = 0, count_ = 0;
    std::vector<uint8_t> tiles_;
};

/// One frame's drawing kept as a list of commands, so the next frame can be
/// drawn only where it differs from this one. Pictures are named by their
/// serial and version, so a changed picture makes its commands differ.
class DrawList {
public:
    void Reset(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return commands_.empty(); }

    void SetClip(const PixelRect* clip);
    void Clear(Color32 c, const PixelRect* area);
    void Triangles(const Vertex2D* v, int count, const Bitmap* pixels, uint64_t serial, uint64_t version, bool smooth);
    void Blit(const Bitmap& pixels, uint64_t serial, uint64_t version, int x, int y, Color32 tint);

    /// Every pixel comes from the list alone: it starts by clearing the whole picture.
    bool Whole() const;
    /// Whether a command draws from these pixels (they must stay as they are until it is drawn).
    bool Uses(const Bitmap* pixels) const;
    /// Draws every command in order, writing only inside box (nothing: everywhere).
    void Draw(SoftRaster& raster, const PixelRect* box) const;
    /// Marks where pictures drawn from two lists of the same size may differ.
    static void Differences(const DrawList& a, const DrawList& b, DirtyArea& out);

private:
    enum class Kind : uint8_t { Clear, Triangles, Blit };
    /// x1 and y1 exclusive.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    struct Command {
        Kind kind = Kind::Clear;
        bool smooth = false;
        bool clipped = false;  ///< the clip in effect when it was recorded
        bool hasArea = false;
        Color32 color{};   ///< a clear's colour, a blit's tint
        PixelRect clip{};  ///< as set, which is what the rasteriser measures from
        PixelRect area{};  ///< a clear's area, a blit's place and size
        uint32_t first = 0, count = 0;
        const Bitmap* pixels = nullptr;
        uint64_t serial = 0, version = 0;
        Box bounds;  ///< every pixel it may write
    };
    static bool Same(const DrawList& la, const Command& a, const DrawList& lb, const Command& b);
    Box ClipBox() const;
    std::vector<Command> commands_;
    std::vector<Vertex2D> vertices_;
    int width_ = 0, height_ = 0;
    bool clipped_ = false;
    PixelRect clip_{};
};

/// Draws a list into a picture in bands of rows on worker threads, the
/// calling thread taking one band itself. The bands are cut with the
/// scissor, so the picture is the one a single thread draws.
class DrawBands {
public:
    /// How many threads a picture of this size is drawn with: one below
    /// 1080 x 1920 or where the process may run on one core only; at most
    /// four (RH_DRAW_THREADS sets it).
    static int ThreadsFor(int width, int height);
    explicit DrawBands(int threads);
    ~DrawBands();
    DrawBands(const DrawBands&) = delete;
    DrawBands& operator=(const DrawBands&) = delete;
    int Threads() const { return static_cast<int>(workers_.size()) + 1; }
    void Draw(const DrawList& list, Bitmap& target);

private:
    void Work(int index);
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable start_, done_;
    const DrawList* list_ = nullptr;
    Bitmap* target_ = nullptr;
    uint64_t round_ = 0;
    int busy_ = 0;
    bool quit_ = false;
};

}  // namespace eng
