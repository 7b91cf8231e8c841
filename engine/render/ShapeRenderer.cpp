/*
 * Turns a shape's settings into an outline and triangles in local units and draws them through a
 * DrawContext. Draw picks a step count from the size on screen and calls Rebuild, which works the
 * geometry out again only when something it depends on has changed. Fill, further material slots
 * and outline are then laid down in that order, so the outline ends on top.
 */
#include "engine/render/ShapeRenderer.h"

#include <algorithm>
#include <array>
#include <glm/geometric.hpp>

#include "engine/render/DrawContext.h"
#include "engine/scene/Transform.h"

namespace eng {

namespace {}
void ShapeRenderer::Describe(Fields& f) {
    Renderer::Describe(f);
    f("shape", shape);
    f("size", size);
    f("offset", offset);
    f("cornerRadius", cornerRadius);
    f("points", points);
    f("color", color);
    f("fill", fill);
    f("outlineColor", outlineColor);
    f("outlineWidth", outlineWidth);
}

void ShapeRenderer::Rebuild(int steps) {
    const Key key{shape, size, offset, cornerRadius, outlineWidth, points.size(), steps};
    // The key holds only the number of points, so the points themselves are compared too, or a
    // moved corner would go unnoticed. Colours are left out because they are applied at draw time.
    if (built_ && *built_ == key && builtPoints_ == points) return;
    built_ = key;
    builtPoints_ = points;
    switch (shape) {
        case ShapeType::Circle:
            outline_ = geom::CircleOutline(offset, size.x * 0.5f, steps);
            break;
        case ShapeType::Rect:
            outline_ = geom::RoundedRectOutline(offset, size, 0);
            break;
        case ShapeType::RoundedRect:
            outline_ = geom::RoundedRectOutline(offset, size, cornerRadius, std::max(2, steps / 6));
            break;
        case ShapeType::Capsule:
            outline_ = geom::CapsuleOutline(offset, size, std::max(4, steps / 3));
            break;
        case ShapeType::Polygon:
            outline_.clear();
            for (auto p : points) outline_.push_back(p + offset);
            break;
    }
    // A polygon may be concave, where a fan could spill outside it; the other shapes are convex,
    // so a fan is enough.
    fillTris_ = shape == ShapeType::Polygon ? geom::Triangulate(outline_) : geom::FanTriangles(outline_);
    strokeTris_.clear();
    if (outlineWidth > 0) strokeTris_ = geom::OutlineRing(outline_, outlineWidth);
}

const geom::Points& ShapeRenderer::Outline() {
    // Keeps the step count of the last build, so asking between frames does not throw away the
    // geometry Draw made.
    Rebuild(built_ ? built_->steps : 48);
    return outline_;
}

void ShapeRenderer::Draw(DrawContext& ctx) {
    const glm::mat4& model = GetTransform()->LocalToWorld();
    // Round parts get as many steps as their size on screen needs, in
    // steps of 8 so a zoom does not rebuild the outline every frame.
    const float radiusPx = 0.5f * std::max(size.x, size.y) * ctx.PixelsPerUnit() * GetTransform()->LossyScale().x;
    // A radius of 52 pixels gives 41, which rounds up to 48 steps; every whole value from 41 to 48
    // lands there.
    Rebuild(std::clamp((static_cast<int>(radiusPx * 0.8f) + 7) / 8 * 8, 16, 64));
    Color tint = color;
    if (auto* m = SharedMaterial(0)) tint = tint * m->color;
    if (fill) {
        const Material* base = SharedMaterial(0);
        if (base && base->mainTexture) {
            std::vector<glm::vec2> uvs;
            uvs.reserve(fillTris_.size());
            const glm::vec2 lo = offset - size * 0.5f;
            for (auto p : fillTris_) {
                // The floor under size keeps a shape with no width or height from dividing by
                // zero.
                const glm::vec2 t = (p - lo) / glm::max(size, glm::vec2(1e-5f));
                // Local y runs up while v runs down the picture, so the bottom of the bounds gets
                // v = 1.
                uvs.push_back({t.x, 1 - t.y});
            }
            ctx.Textured(fillTris_, uvs, model, base->mainTexture.get(), tint);
        } else {
            ctx.Fill(fillTris_, model, tint);
        }
    }
    // Further slots lay their picture over the shape's bounds (faces).
    for (int slot = 1; slot < MaterialCount(); ++slot) {
        const Material* m = SharedMaterial(slot);
        if (!m || !m->mainTexture) continue;
        const glm::vec2 h = size * 0.5f;
        const glm::vec2 corners[4] = {offset + glm::vec2(-h.x, -h.y), offset + glm::vec2(h.x, -h.y),
                                      offset + glm::vec2(h.x, h.y), offset + glm::vec2(-h.x, h.y)};
        const glm::vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        // The shape's alpha fades the picture along with it, but the shape's colour does not tint
        // it.
        ctx.Quad(model, corners, uv, m->mainTexture.get(), m->color * Color(1, 1, 1, color.a));
    }
    if (!strokeTris_.empty()) {
        ctx.Fill(strokeTris_, model, outlineColor);
        ctx.Feather(outline_, model, outlineColor, outlineWidth * 0.5f);
    } else if (fill && !(SharedMaterial(0) && SharedMaterial(0)->mainTexture)) {
        ctx.Feather(outline_, model, tint);
    }
}

}  // namespace eng
