#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "engine/base/Object.h"

namespace eng {
class Animation;
class Component;
class Rigidbody2D;
class SceneObject;
class Transform;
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
    /// Throws the parts with a blast's values from a point (or along the fist's
    /// flight for a fist's blast), with a haptic pulse.
    void ThrowByBlast(const eng::SceneObject* blast, const glm::vec3& point) const;

    /// The blood of a death attached to a body part: a burst at the point and a
    /// drip at the part; drowned adds the splash, left in the scene.
    static void Bleed(eng::Transform* part, const glm::vec3& point, bool pointIsLocal, bool drowned);

private:
    std::vector<eng::Ref<eng::Rigidbody2D>> bodies;
};
