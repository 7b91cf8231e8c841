#include "engine/render/DrawContext.h"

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

float DrawContext::PixelsPerUnit() const { return glm::length(glm::vec3(worldToPixels_[0])); }

void DrawContext::Fill(const geom::Points& tris, const glm::mat4& model, const Color& color) {
    const Color32 c = Color32::From(color);
    if (c.a == 0 || tris.empty()) return;
    const glm::mat4 m = worldToPixels_ * model;
    scratch_.resize(tris.size());
    for (size_t i = 0; i < tris.size(); ++i) {
        const glm::vec4 p = m * glm::vec4(tris[i], 0, 1);
        scratch_[i] = {{p.x, p.y}, c, {0, 0}};
    }
    device_.DrawTriangles(scratch_.data(), static_cast<int>(scratch_.size()));
}

void DrawContext::FillPixels(const geom::Points& tris, const std::vector<Color32>& colors) {
    if (tris.empty()) return;
    scratch_.resize(tris.size());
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
    const Vertex2D tri[6] = {v[0], v[1], v[2], v[0], v[2], v[3]};
    device_.DrawTriangles(tri, 6, texture);
}

void DrawContext::Textured(const geom::Points& tris, const std::vector<glm::vec2>& uvs, const glm::mat4& model,
                           const Texture* texture, const Color& color) {
    const Color32 c = Color32::From(color);
    if (c.a == 0 || tris.empty()) return;
    const glm::mat4 m = worldToPixels_ * model;
    scratch_.resize(tris.size());
    for (size_t i = 0; i < tris.size(); ++i) {
        const glm::vec4 p = m * glm::vec4(tris[i], 0, 1);
        scratch_[i] = {{p.x, p.y}, c, uvs[i]};
    }
    device_.DrawTriangles(scratch_.data(), static_cast<int>(scratch_.size()), texture);
}

}  // namespace eng
