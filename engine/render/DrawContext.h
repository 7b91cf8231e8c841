#pragma once
#include <glm/mat4x4.hpp>
#include <vector>

#include "engine/render/Geometry.h"
#include "engine/render/RenderDevice.h"

namespace eng {

class Camera;
class Texture;

/// What a renderer draws with in one pass: the device and the matrix that
/// takes world points to device pixels (the camera's, or the canvas's).
class DrawContext {
public:
    DrawContext(RenderDevice& device, const glm::mat4& worldToPixels, const Camera* camera = nullptr)
        : device_(device), worldToPixels_(worldToPixels), camera_(camera) {}

    RenderDevice& Device() { return device_; }
    const glm::mat4& WorldToPixels() const { return worldToPixels_; }
    const Camera* GetCamera() const { return camera_; }
    glm::vec2 ToPixels(const glm::mat4& model, glm::vec2 local) const;
    glm::vec2 WorldToPixel(const glm::vec3& world) const;
    /// Pixels per world unit along x at this pass's scale.
    float PixelsPerUnit() const;

    /// Triangles in an object's local plane.
    void Fill(const geom::Points& tris, const glm::mat4& model, const Color& color);
    /// Triangles already in device pixels, with a colour per vertex.
    void FillPixels(const geom::Points& tris, const std::vector<Color32>& colors);
    void FillPixels(const geom::Points& tris, Color32 color);
    /// A textured quad: local corners bottom-left, bottom-right, top-right,
    /// top-left, and the texture's uv (0..1, v down) at the same corners.
    void Quad(const glm::mat4& model, const glm::vec2 corners[4], const glm::vec2 uv[4], const Texture* texture,
              const Color& color);
    /// A soft one-pixel edge outside a closed outline (local plane), so flat
    /// shapes do not look jagged; the software backend has no multisampling.
    void Feather(const geom::Points& outline, const glm::mat4& model, const Color& color, float grow = 0);
    /// Textured triangles with uvs, local plane.
    void Textured(const geom::Points& tris, const std::vector<glm::vec2>& uvs, const glm::mat4& model,
                  const Texture* texture, const Color& color);

private:
    RenderDevice& device_;
    glm::mat4 worldToPixels_;
    const Camera* camera_;
    std::vector<Vertex2D> scratch_;
};

}  // namespace eng
