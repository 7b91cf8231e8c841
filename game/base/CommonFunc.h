#pragma once
#include <glm/vec3.hpp>

/// Geometry shared by the actors and screens.
class CommonFunc {
public:
    /// Degrees in [0, 360) that turn straight up onto (to - from) about z,
    /// counter-clockwise: up 0, left 90, down 180, right 270.
    static float CalculateAngle(const glm::vec3& from, const glm::vec3& to);
};
