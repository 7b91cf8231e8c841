/*
 * Cuts the configured stamp into the scene's destructible sprites at the object's current
 * position, when the bound handler or other code asks, or from Start when the flag is set.
 */
#include "engine/terrain/ExplosionStamp.h"

#include "engine/content/Fields.h"
#include "engine/scene/Transform.h"
#include "engine/terrain/DestructibleSprite.h"

namespace eng {

void ExplosionStamp::Describe(Fields& f) {
    f("stamp", stamp);
    f("stampOnStart", stampOnStart);
    f.Handler("StampNow", [this](int) { StampNow(); });
}

void ExplosionStamp::Start() {
    if (stampOnStart) StampNow();
}

int ExplosionStamp::StampNow() {
    return DestructibleSprite::StampAll(glm::vec2(GetTransform()->Position()), stamp);
}

}  // namespace eng
