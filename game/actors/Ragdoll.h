#pragma once
#include <vector>

#include "engine/core/Object.h"

namespace eng {
class Animation;
class Component;
class Rigidbody2D;
class SceneObject;
}  // namespace eng

/// A character's ragdoll: the 2D bodies under its model, held still (out of
/// the simulation, colliders off, kinematic) while it lives and its clips pose
/// them, and let go when it dies.
class Ragdoll {
public:
    /// Every body under model except the character's own.
    void Collect(eng::SceneObject* model, const eng::Rigidbody2D* own);
    void Freeze();
    /// The parts simulate; the character's own body, its collider and its animator stop.
    void Release(eng::Component* character, eng::Animation* animator);
    const std::vector<eng::Ref<eng::Rigidbody2D>>& Bodies() const { return bodies; }

private:
    std::vector<eng::Ref<eng::Rigidbody2D>> bodies;
};
