#pragma once
#include <glm/vec2.hpp>
#include <memory>

#include "engine/base/Color.h"
#include "engine/render/Bitmap.h"

namespace eng {

class Texture;

struct Vertex2D {
    glm::vec2 position;  ///< device pixels, y down
    Color32 color;
    glm::vec2 uv;
};

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

/// A box given by its edges (x0, y0 in, x1, y1 out) cut down to what of it lies in r.
template <class Box>
Box Within(Box b, const PixelRect& r) {
    b.x0 = b.x0 > r.x ? b.x0 : r.x;
    b.y0 = b.y0 > r.y ? b.y0 : r.y;
    b.x1 = b.x1 < r.x + r.w ? b.x1 : r.x + r.w;
    b.y1 = b.y1 < r.y + r.h ? b.y1 : r.y + r.h;
    return b;
}

/// The drawing backend: triangles, plain or textured, blended over what is
/// there. Offscreen (screenshots, headless) the CPU rasteriser draws them
/// into a picture; a window draws them through an accelerated SDL renderer
/// where the machine has one, else with the same rasteriser.
class RenderDevice {
public:
    ~RenderDevice();
    struct Impl;
    static std::unique_ptr<RenderDevice> CreateOffscreen(int width, int height);
    /// sdlWindow is an SDL_Window*; kept opaque so SDL stays out of headers.
    static std::unique_ptr<RenderDevice> CreateForWindow(void* sdlWindow, bool vsync);
    /// Offscreen, but drawn the way an accelerated window draws (SDL geometry,
    /// uploaded textures), through SDL's software renderer: shows what a
    /// graphics card would draw on a machine without one.
    static std::unique_ptr<RenderDevice> CreateGeometryOffscreen(int width, int height);

    int Width() const;
    int Height() const;
    bool Offscreen() const;
    /// Drawn through an SDL renderer, not the CPU rasteriser: its pixels may
    /// differ from a screenshot's by a little.
    bool DrawsGeometry() const;
    /// On a window: where the picture lies in the window's output pixels. A
    /// window wider or narrower than a portrait phone shows it whole between
    /// bars instead of stretching or cropping it.
    PixelRect Viewport() const;
    /// Narrowest and widest picture allowed on a window (width over height).
    static constexpr float kMinAspect = 9.0f / 18.0f, kMaxAspect = 9.0f / 16.0f;
    /// Offscreen only: a new surface of that size.
    void Resize(int width, int height);

    void Clear(const Color& c, const PixelRect* area = nullptr);
    void SetClip(const PixelRect* area);
    void DrawTriangles(const Vertex2D* vertices, int count, const Texture* texture = nullptr);
    /// A picture at its own size, its top-left corner at a pixel, tinted.
    void Blit(const Texture& texture, int x, int y, Color32 tint);
    void Present();
    Bitmap ReadPixels();
    /// The end of a frame: on the CPU, the frame is drawn (where it differs
    /// from the last); on a renderer, uploads not drawn for a while are let go.
    void EndFrame();
    /// The window's picture may have been lost (uncovered, redrawn by the
    /// window system): the next frame is drawn and sent whole.
    void Invalidate();
    /// A picture is about to change or go: frames that draw from it are drawn now.
    static void PicturesChanging(const Bitmap& pixels);

private:
    RenderDevice();
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
