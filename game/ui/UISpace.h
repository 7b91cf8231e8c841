#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace eng {
class Camera;
class Canvas;
}  // namespace eng

/// Scene points as points of the UI. The canvases' world space is screen
/// pixels from the bottom-left corner; offsets are in canvas units.
namespace UISpace {
/// Where a scene point shows on the UI, moved by an offset in canvas units.
glm::vec3 WorldToUIWorldSpace(const eng::Camera* camera, const eng::Canvas* canvas, const glm::vec3& world,
                              float offsetX = 0, float offsetY = 0);
}  // namespace UISpace
