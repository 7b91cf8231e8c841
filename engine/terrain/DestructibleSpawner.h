#pragma once
#include <glm/vec2.hpp>
#include <string>

#include "engine/scene/Component.h"

namespace eng {

class SceneObject;

/// Makes an instance of its template at its object's position (at the scene root).
class DestructibleSpawner final : public Component {
    RH_COMPONENT(DestructibleSpawner)
public:
    void Describe(Fields& f) override;
    SceneObject* Spawn();

private:
    std::string templatePath;  ///< resource path of the template
    glm::vec2 offset{0.0f};    ///< where the template is made, from this object (local units)
    bool keepRotation = true;  ///< the made object takes this object's rotation
};

}  // namespace eng
