#pragma once
#include <glm/vec3.hpp>

namespace eng {
class Rigidbody2D;
}

/// Pushes a body away from a point (or along the fist's flight) with a force
/// that wears off with distance.
class ExplosionForce {
public:
    static void AddExplosionForce2(eng::Rigidbody2D* body, float explosionForce, const glm::vec3& explosionPosition,
                                   float explosionRadius, float upliftModifier, bool explosion);
};
