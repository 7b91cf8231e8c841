/*
 * Turns the mask of the DestructibleSprite on the same object into two triangle lists, one for the
 * inner ground and one for its edge pixels. Draw calls Rebuild first, which returns early while
 * the mask's version is unchanged, then fills both lists in their own colours. The points are in
 * local space, so moving the object needs no rebuild.
 */
#include "game/actors/DiggableGround.h"

#include "engine/content/Fields.h"
#include "engine/render/DrawContext.h"
#include "engine/scene/Transform.h"
#include "engine/terrain/DestructibleSprite.h"

void DiggableGround::Describe(eng::Fields& f) {
    eng::Renderer::Describe(f);
    f("color", color);
    f("outlineColor", outlineColor);
}

namespace {
// Appends the rectangle as two triangles, six points, that share the diagonal from (x0, y0) to
// (x1, y1).
void AddRun(eng::geom::Points& out, float x0, float x1, float y0, float y1) {
    out.insert(out.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}});
}
}  // namespace

void DiggableGround::Rebuild() {
    auto* sprite = GetComponent<eng::DestructibleSprite>();
    if (!sprite || sprite->MaskVersion() == builtVersion_) return;
    // Stored before the size checks below, so an empty mask leaves both lists empty and is not
    // looked at again until its version changes.
    builtVersion_ = sprite->MaskVersion();
    fill_.clear();
    edge_.clear();
    const eng::AlphaMask& mask = sprite->Mask();
    const int w = mask.Width(), h = mask.Height();
    const float m = sprite->MaskPixelsPerUnit();
    if (w <= 0 || h <= 0 || m <= 0) return;
    const glm::vec2 o = sprite->LocalOrigin();
    auto solid = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && mask.At(x, y) >= 128; };
    // A pixel is edge when a side neighbour inside the mask is empty (the mask's border is not an edge).
    auto edge = [&](int x, int y) {
        auto open = [&](int nx, int ny) { return nx >= 0 && ny >= 0 && nx < w && ny < h && !solid(nx, ny); };
        return open(x - 1, y) || open(x + 1, y) || open(x, y - 1) || open(x, y + 1);
    };
    // One pair of triangles per run of like pixels in a row.
    for (int y = 0; y < h; ++y) {
        // Row 0 is the top of the mask while y grows upwards: with h = 4, m = 2 and o.y = 0, row 0
        // spans 1.5 to 2 and row 3 spans 0 to 0.5.
        const float y1 = o.y + static_cast<float>(h - y) / m, y0 = y1 - 1.0f / m;
        int x = 0;
        while (x < w) {
            if (!solid(x, y)) {
                ++x;
                continue;
            }
            const bool e = edge(x, y);
            int end = x + 1;
            while (end < w && solid(end, y) && edge(end, y) == e) ++end;
            AddRun(e ? edge_ : fill_, o.x + static_cast<float>(x) / m, o.x + static_cast<float>(end) / m, y0, y1);
            x = end;
        }
    }
}

void DiggableGround::Draw(eng::DrawContext& ctx) {
    Rebuild();
    const glm::mat4& model = GetTransform()->LocalToWorld();
    if (!fill_.empty()) ctx.Fill(fill_, model, color);
    if (!edge_.empty()) ctx.Fill(edge_, model, outlineColor);
}
