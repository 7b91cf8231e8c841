#pragma once
#include "game/actors/Explosion.h"

namespace eng {
class SceneObject;
}

/// The blast values a body struck by an "Explosion" object uses.
struct BlastValues {
    bool punchExplosion = false;
    float radius = Explosion::DEFAULT_RADIUS;
    float uplift = Explosion::DEFAULT_UPLIFT;
    float force = Explosion::DEFAULT_FORCE;
    static BlastValues Of(const eng::SceneObject* blast);
};
