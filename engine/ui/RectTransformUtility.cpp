/*
 * Converts between screen points and UI rectangles. Canvas world space is screen pixels, so the
 * rectangle queries leave their camera unread; a null rectangle gives false and leaves the output
 * untouched.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace eng {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, glm::vec2 screen,
                                                              const Camera*, glm::vec2& local) {
    if (!rect) return false;
    const glm::vec3 p = rect->GetTransform()->InverseTransformPoint({screen.x, screen.y, 0});
    local = {p.x, p.y};
    return true;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, glm::vec2 screen,
                                                              const Camera*, glm::vec3& world) {
    if (!rect) return false;
    // Depth is that of the rectangle's own position, the same for every point even if the
    // rectangle is tilted.
    world = {screen.x, screen.y, rect->GetTransform()->Position().z};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, glm::vec2 screen, const Camera*) {
    return rect && rect->ContainsScreenPoint(screen);
}

glm::vec2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const glm::vec3& world) {
    // Without a camera the point counts as canvas space, already in pixels, so z is simply
    // dropped.
    if (!camera) return {world.x, world.y};
    const glm::vec3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

}  // namespace eng
