#pragma once
#include <glm/vec2.hpp>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace eng {

/// Queries and settings of the 2D physics of the current engine. Layer masks
/// are bit sets of layers (bit n: layer n); the default mask takes all.
class Physics2D {
public:
    static constexpr unsigned kAllLayers = 0xFFFFFFFFu;

    static glm::vec2 Gravity();
    static void SetGravity(glm::vec2 g);
    /// Whether queries report trigger colliders (default true).
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);

    /// The nearest collider along the ray within distance (an empty hit when none).
    static RaycastHit2D Raycast(glm::vec2 origin, glm::vec2 direction, float distance = 1e6f,
                                unsigned layerMask = kAllLayers);
    /// Every collider along the ray, nearest first.
    static std::vector<RaycastHit2D> RaycastAll(glm::vec2 origin, glm::vec2 direction, float distance = 1e6f,
                                                unsigned layerMask = kAllLayers);
    static Collider2D* OverlapPoint(glm::vec2 point, unsigned layerMask = kAllLayers);
    static Collider2D* OverlapCircle(glm::vec2 center, float radius, unsigned layerMask = kAllLayers);
    static std::vector<Collider2D*> OverlapCircleAll(glm::vec2 center, float radius, unsigned layerMask = kAllLayers);
    static std::vector<Collider2D*> OverlapBoxAll(glm::vec2 center, glm::vec2 size, float angleDegrees,
                                                  unsigned layerMask = kAllLayers);

    /// The layer collision matrix (content sets it in "Config/Physics").
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    /// The mask of layers that collide with this one.
    static unsigned GetLayerCollisionMask(int layer);
};

}  // namespace eng
