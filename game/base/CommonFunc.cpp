/*
 * Turns the direction between two points into an angle about z, ignoring their depth.
 */
#include "game/base/CommonFunc.h"

#include <cmath>
#include <glm/trigonometric.hpp>

float CommonFunc::CalculateAngle(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 d = to - from;
    float deg = glm::degrees(std::atan2(-d.x, d.y));
    if (deg < 0) deg += 360.0f;
    // Adding 360 to a tiny negative angle can round to 360 itself, which must become 0 to stay in
    // range.
    return deg >= 360.0f ? 0.0f : deg;
}
