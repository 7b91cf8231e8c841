/*
 * Projects a scene point onto the UI's pixel space and shifts it by a scaled offset.
 */
#include "game/ui/UISpace.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

glm::vec3 UISpace::WorldToUIWorldSpace(const eng::Camera* camera, const eng::Canvas* canvas, const glm::vec3& world,
                                       float offsetX, float offsetY) {
    // Without a camera the point is taken as being in screen pixels already.
    const glm::vec3 screen = camera ? camera->WorldToScreenPoint(world) : world;
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // At a scale factor of 2, an offset of 10 units moves the point 20 pixels.
    return {screen.x + offsetX * scale, screen.y + offsetY * scale, 0};
}
