#pragma once
#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace eng {

class Fields;

/// The world's settings as content gives them in "Config/Physics.json".
struct PhysicsSettings {
    glm::vec2 gravity{0.0f, -9.81f};
    int velocityIterations = 8;  ///< kept within 1 to 50
    int positionIterations = 3;  ///< kept within 1 to 50
    bool queriesHitTriggers = true;
    /// Pairs of layers, by name or number ("3"), whose colliders never meet.
    std::vector<std::vector<std::string>> ignoreLayerCollisions;

    void Describe(Fields& f);
};

}  // namespace eng
