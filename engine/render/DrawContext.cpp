/*
 * Turns shapes in an object's local plane, or already in pixels, into coloured 2D vertices and
 * hands them to the render device. Local points go through the model matrix and then
 * worldToPixels_, once per vertex on the CPU. Most paths build their vertices in the shared
 * scratch_ buffer, whose contents last only until the next call that fills it. Quad may replace
 * its two triangles by a straight copy of the texture.
 */
#include "engine/render/DrawContext.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/render/Texture.h"

namespace eng {

glm::vec2 DrawContext::ToPixels(const glm::mat4& model, glm::vec2 local) const {
    const glm::vec4 p = worldToPixels_ * (model * glm::vec4(local, 0, 1));
    return {p.x, p.y};
}

glm::vec2 DrawContext::WorldToPixel(const glm::vec3& world) const {
    const glm::vec4 p = worldToPixels_ * glm::vec4(world, 1);
    return {p.x, p.y};
}

float DrawContext::PixelsPerUnit() const {
    // The first column is where one world unit along x lands, so its length is the scale even when
    // the view is rotated.
    return glm::length(glm::vec3(worldToPixels_[0]));
}

void DrawContext::Fill(const geom::Points& tris, const glm::mat4& model, const Color& color) {
    Textured(tris, {}, model, nullptr, color);
}

void DrawContext::FillPixels(const geom::Points& tris, const std::vector<Color32>& colors) {
    if (tris.empty()) return;
    scratch_.resize(tris.size());
    // Vertices past the end of colors take the first colour, so a single entry can paint the whole
    // shape; colors must hold at least that one.
    for (size_t i = 0; i < tris.size(); ++i) scratch_[i] = {tris[i], colors[i < colors.size() ? i : 0], {0, 0}};
    device_.DrawTriangles(scratch_.data(), static_cast<int>(scratch_.size()));
}

void DrawContext::FillPixels(const geom::Points& tris, Color32 color) {
    if (tris.empty() || color.a == 0) return;
    scratch_.resize(tris.size());
    for (size_t i = 0; i < tris.size(); ++i) scratch_[i] = {tris[i], color, {0, 0}};
    device_.DrawTriangles(scratch_.data(), static_cast<int>(scratch_.size()));
}

void DrawContext::Quad(const glm::mat4& model, const glm::vec2 corners[4], const glm::vec2 uv[4],
                       const Texture* texture, const Color& color) {
    const Color32 c = Color32::From(color);
    if (c.a == 0) return;
    const glm::mat4 m = worldToPixels_ * model;
    Vertex2D v[4];
    for (int i = 0; i < 4; ++i) {
        const glm::vec4 p = m * glm::vec4(corners[i], 0, 1);
        v[i] = {{p.x, p.y}, c, uv[i]};
    }
    // A picture shown at its own size on whole pixels (text, mostly) is
    // copied, not sampled.
    if (texture && uv[0] == glm::vec2(0, 1) && uv[2] == glm::vec2(1, 0)) {
        const glm::vec2 lo = v[3].position, hi = v[1].position;  // top-left, bottom-right
        // The other two corners must match exactly, so a rotated or skewed quad goes on to the
        // triangles. A mirrored one has a negative size and fails the size test below.
        const bool axis =
            v[0].position.x == lo.x && v[0].position.y == hi.y && v[2].position.x == hi.x && v[2].position.y == lo.y;
        const glm::vec2 size = hi - lo;
        // A 64-pixel-wide texture drawn 64 wide at x 10.004 is copied to column 10; at x 10.5 it
        // is sampled instead.
        if (axis && std::abs(size.x - static_cast<float>(texture->Width())) < 0.01f &&
            std::abs(size.y - static_cast<float>(texture->Height())) < 0.01f &&
            std::abs(lo.x - std::round(lo.x)) < 0.01f && std::abs(lo.y - std::round(lo.y)) < 0.01f) {
            device_.Blit(*texture, static_cast<int>(std::round(lo.x)), static_cast<int>(std::round(lo.y)), c);
            return;
        }
    }
    const Vertex2D tri[6] = {v[0], v[1], v[2], v[0], v[2], v[3]};
    device_.DrawTriangles(tri, 6, texture);
}

void DrawContext::Feather(const geom::Points& outline, const glm::mat4& model, const Color& color, float grow) {
    const Color32 c = Color32::From(color);
    const size_t n = outline.size();
    if (c.a == 0 || n < 3) return;
    const glm::mat4 m = worldToPixels_ * model;
    std::vector<glm::vec2> px(n);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec4 p = m * glm::vec4(outline[i], 0, 1);
        px[i] = {p.x, p.y};
    }
    // Measured after the transform, so a model that mirrors the outline still gets normals that
    // point outward.
    const float orient = geom::SignedArea(px) > 0 ? 1.0f : -1.0f;
    // Per-vertex outward normals (mean of the two edges), in pixels.
    std::vector<glm::vec2> nrm(n);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 a = px[(i + n - 1) % n], b = px[i], d = px[(i + 1) % n];
        glm::vec2 e1 = b - a, e2 = d - b;
        const float l1 = glm::length(e1), l2 = glm::length(e2);
        // A repeated point makes an edge of no length; it adds nothing to the normal instead of
        // dividing by zero.
        e1 = l1 > 1e-6f ? e1 / l1 : glm::vec2(0);
        e2 = l2 > 1e-6f ? e2 / l2 : glm::vec2(0);
        glm::vec2 nn = glm::vec2(e1.y, -e1.x) + glm::vec2(e2.y, -e2.x);
        const float ln = glm::length(nn);
        // Where the outline doubles straight back the two edge normals cancel, and the vertex
        // stays where it is.
        nrm[i] = ln > 1e-6f ? nn / ln * orient : glm::vec2(0);
    }
    // grow is in world units: 0.02 at 100 pixels a unit moves the solid edge out by 2 pixels.
    const float g = grow * PixelsPerUnit();
    // Keeps the colour and drops only alpha, so the edge fades out without darkening.
    const Color32 clear{c.r, c.g, c.b, 0};
    scratch_.clear();
    scratch_.reserve(n * 6);
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        const glm::vec2 a = px[i] + nrm[i] * g, b = px[j] + nrm[j] * g;
        // The step is one pixel along the mean normal, so at a square's corner the outer point
        // moves about 0.7 pixels on each axis.
        const glm::vec2 ao = a + nrm[i] * 1.0f, bo = b + nrm[j] * 1.0f;
        scratch_.push_back({a, c, {0, 0}});
        scratch_.push_back({b, c, {0, 0}});
        scratch_.push_back({bo, clear, {0, 0}});
        scratch_.push_back({a, c, {0, 0}});
        scratch_.push_back({bo, clear, {0, 0}});
        scratch_.push_back({ao, clear, {0, 0}});
    }
    device_.DrawTriangles(scratch_.data(), static_cast<int>(scratch_.size()));
}

void DrawContext::Textured(const geom::Points& tris, const std::vector<glm::vec2>& uvs, const glm::mat4& model,
                           const Texture* texture, const Color& color) {
    const Color32 c = Color32::From(color);
    if (c.a == 0 || tris.empty()) return;
    const glm::mat4 m = worldToPixels_ * model;
    scratch_.resize(tris.size());
    // A uv count that does not match the triangles draws them in plain colour, rather than reading
    // past the end of uvs.
    const bool mapped = texture && uvs.size() == tris.size();
    for (size_t i = 0; i < tris.size(); ++i) {
        const glm::vec4 p = m * glm::vec4(tris[i], 0, 1);
        scratch_[i] = {{p.x, p.y}, c, mapped ? uvs[i] : glm::vec2(0)};
    }
    device_.DrawTriangles(scratch_.data(), static_cast<int>(scratch_.size()), mapped ? texture : nullptr);
}

}  // namespace eng
