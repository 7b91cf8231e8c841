#pragma once
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/RenderDevice.h"

namespace eng {

/// Draws triangles into a picture on the CPU: plain or textured (nearest
/// or bilinear), colours blended over what is there. The same code serves
/// the window and offscreen, so both show the same pixels.
class SoftRaster {
public:
    /// Raise whenever a change here changes a pixel: drawn pictures are kept under it.
    static constexpr int kVersion = 4;
    explicit SoftRaster(Bitmap& target) : target_(target) {}
    void SetClip(const PixelRect* clip);
    /// Limits every write to a box (nothing: no limit) without changing a pixel drawn inside
    /// it, unlike the clip: a picture drawn box by box matches the picture drawn whole.
    void SetScissor(const PixelRect* box);
    void Clear(Color32 c, const PixelRect* area);
    void Triangles(const Vertex2D* v, int count, const Bitmap* texture, bool smooth);
    void Blit(const Bitmap& src, int x, int y, Color32 tint);

private:
    void Triangle(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c, const Bitmap* tex, bool smooth);
    /// Two triangles that make an upright rectangle of one colour (and a picture laid straight
    /// on it) filled row by row, each pixel as the triangles would; false when they do not.
    bool Rectangle(const Vertex2D* v, const Bitmap* tex, bool smooth);
    /// A run of plain triangles of one colour fanned out from one corner around a convex outline
    /// filled as that outline, one span a row; how many vertices it took (0: none, not a fan).
    int Fan(const Vertex2D* v, int count);
    void ConvexRows(int y0, int y1, Color32 c);
    /// The pixels drawing may touch: the target, within the clip when one is set (x1, y1 exclusive).
    struct Box {
        int x0, y0, x1, y1;
    };
    Box Window() const;
    /// A box cut down to the scissor.
    Box Limit(Box b) const;
    void TexturedRows(int x0, int x1, int y0, int y1, float u0, float du, float v0, float dv, const Bitmap& tex,
                      bool smooth, Color32 tint);
    Bitmap& target_;
    PixelRect clip_{0, 0, 0, 0};
    bool clipped_ = false;
    PixelRect scissor_{0, 0, 0, 0};
    bool scissored_ = false;
    // Where each column of a textured rectangle samples its picture, kept between calls.
    struct Column {
        int x0, x1;
        float t;
    };
    std::vector<Column> columns_;
    std::vector<glm::vec2> outline_;  ///< a fan's outline, clockwise on the screen
};

}  // namespace eng
