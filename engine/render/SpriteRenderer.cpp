/*
 * Draws a sprite as one tinted quad, laid out around its pivot in the object's local space.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/DrawContext.h"
#include "engine/scene/Transform.h"

namespace eng {

void SpriteRenderer::Describe(Fields& f) {
    Renderer::Describe(f);
    f("sprite", sprite);
    f("color", color);
    f("flipX", flipX);
    f("flipY", flipY);
    f("size", size);
}

void SpriteRenderer::Draw(DrawContext& ctx) {
    Sprite* s = GetSprite();
    if (!s || !s->GetTexture()) return;
    // One side at zero or below drops both for the sprite's own size.
    const glm::vec2 sz = (size.x > 0 && size.y > 0) ? size : s->Size();
    // Pivot 0.25 with width 4 spans -1 to 3.
    const glm::vec2 lo = -s->pivot * sz, hi = lo + sz;
    const glm::vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    float u0 = 0, u1 = 1, v0 = 1, v1 = 0;
    // Flips swap texture coordinates only, so the quad keeps its place.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    const glm::vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    Color tint = color;
    if (auto* m = SharedMaterial(0)) tint = tint * m->color;
    ctx.Quad(GetTransform()->LocalToWorld(), corners, uv, s->GetTexture(), tint);
}

}  // namespace eng
