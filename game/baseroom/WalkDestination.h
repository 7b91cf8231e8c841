#pragma once
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

/// A rectangle of floor the room's characters walk to, between two opposite
/// corners given relative to the area's position (only x and z count).
class WalkDestination : public eng::Component {
    RH_COMPONENT(WalkDestination)
public:
    void Describe(eng::Fields& f) override;
    glm::vec3 GetRandomDestination() const;

    glm::vec3 edge01{0, 0, 0};  ///< one corner of the walk area, local to this object (x and z)
    glm::vec3 edge02{0, 0, 0};  ///< the opposite corner of the walk area, local to this object (x and z)
};
