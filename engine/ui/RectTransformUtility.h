#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace eng {

class Camera;
class RectTransform;

/// Conversions between the screen and UI rectangles. The canvases' world
/// space is screen pixels, so the camera only matters for scene points.
class RectTransformUtility {
public:
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, glm::vec2 screen, const Camera* camera,
                                                   glm::vec2& local);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, glm::vec2 screen, const Camera* camera,
                                                   glm::vec3& world);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, glm::vec2 screen,
                                             const Camera* camera = nullptr);
    /// A scene point on the screen through a camera (pixels from the bottom-left).
    static glm::vec2 WorldToScreenPoint(const Camera* camera, const glm::vec3& world);
};

}  // namespace eng
