/*
 * Lays a line out in pixels each time it is drawn and fills it in two passes. Draw maps the points
 * to pixels, thins them, gives each kept point a width, then fills the body and after it the
 * feathered edge. Both passes read the same pixels_ and widths_, and the member lists keep their
 * memory from one draw to the next.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/render/DrawContext.h"
#include "engine/render/Geometry.h"
#include "engine/scene/Transform.h"

namespace eng {

void LineRenderer::Describe(Fields& f) {
    Renderer::Describe(f);
    f("positions", positions);
    f("useWorldSpace", useWorldSpace);
    f("loop", loop);
    f("startWidth", startWidth);
    f("endWidth", endWidth);
    f("startColor", startColor);
    f("endColor", endColor);
    f("numCornerVertices", numCornerVertices);
    f("numCapVertices", numCapVertices);
}

void LineRenderer::SetPosition(int i, const glm::vec3& p) {
    if (i >= 0 && static_cast<size_t>(i) < positions.size()) positions[static_cast<size_t>(i)] = p;
}

glm::vec3 LineRenderer::GetPosition(int i) const {
    if (i >= 0 && static_cast<size_t>(i) < positions.size()) return positions[static_cast<size_t>(i)];
    return {0, 0, 0};
}

void LineRenderer::Draw(DrawContext& ctx) {
    if (positions.empty()) return;
    const glm::mat4 model = useWorldSpace ? glm::mat4(1) : GetTransform()->LocalToWorld();
    const glm::mat4 m = ctx.WorldToPixels() * model;
    pixels_.clear();
    pixels_.reserve(positions.size());
    // Points closer than a fraction of a pixel add nothing but triangles.
    for (const auto& p : positions) {
        // Only x and y are used and w is not divided out, so the matrix has to be affine.
        const glm::vec4 q = m * glm::vec4(p, 1);
        const glm::vec2 px(q.x, q.y);
        // The distance is taken from the last kept point, so slow drift still counts: at x 0, 0.1,
        // 0.2 and 0.3 the last is kept.
        if (!pixels_.empty() && glm::abs(px - pixels_.back()).x < 0.25f && glm::abs(px - pixels_.back()).y < 0.25f)
            continue;
        pixels_.push_back(px);
    }
    // A lone point gets a neighbour just beside it, so the stroke has a segment to build on.
    if (pixels_.size() == 1) pixels_.push_back(pixels_[0] + glm::vec2(0.01f, 0));
    const float ppu = ctx.PixelsPerUnit() * (useWorldSpace ? 1.0f : GetTransform()->LossyScale().x);
    widths_.resize(pixels_.size());
    const float denom = static_cast<float>(std::max<size_t>(1, pixels_.size() - 1));
    for (size_t i = 0; i < pixels_.size(); ++i) {
        // Width runs by index among the kept points, not by length: of three points the middle one
        // gets the mean width.
        const float t = static_cast<float>(i) / denom;
        widths_[i] = std::max(1.0f, (startWidth + (endWidth - startWidth) * t) * ppu);
    }
    tris_.clear();
    along_.clear();
    // The larger count serves joins and caps alike: 6 and 6 give 4 + 12 = 16.
    const int round =
        std::max(numCornerVertices, numCapVertices) > 0 ? 4 + 2 * std::max(numCornerVertices, numCapVertices) : 0;
    geom::StrokeTriangles(pixels_, widths_, loop, round, tris_, &along_);
    Color tint(1, 1, 1, 1);
    if (auto* mat = SharedMaterial(0)) tint = mat->color;
    const Color32 a = Color32::From(startColor * tint), b = Color32::From(endColor * tint);
    colors_.resize(tris_.size());
    if (a == b) {
        std::fill(colors_.begin(), colors_.end(), a);
    } else {
        const Color ca = startColor * tint, cb = endColor * tint;
        for (size_t i = 0; i < tris_.size(); ++i) colors_[i] = Color32::From(Color::Lerp(ca, cb, along_[i]));
    }
    ctx.FillPixels(tris_, colors_);
    // A soft pixel along the edges keeps a thick arm from looking jagged.
    tris_.clear();
    along_.clear();
    feather_.clear();
    geom::StrokeFeather(pixels_, widths_, loop, round, tris_, feather_, &along_);
    colors_.resize(tris_.size());
    const Color ca = startColor * tint, cb = endColor * tint;
    for (size_t i = 0; i < tris_.size(); ++i) {
        // The fade is applied to the unrounded colour, and along_ and feather_ match tris_ vertex
        // for vertex.
        Color c = a == b ? ca : Color::Lerp(ca, cb, along_[i]);
        c.a *= feather_[i];
        colors_[i] = Color32::From(c);
    }
    ctx.FillPixels(tris_, colors_);
}

}  // namespace eng
