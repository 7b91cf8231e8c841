/*
 * Picks a random floor point between two corners, added to the area's position without its
 * rotation or scale.
 */
#include "game/baseroom/WalkDestination.h"

#include "engine/content/Fields.h"
#include "engine/scene/Transform.h"
#include "game/base/GameRandom.h"

void WalkDestination::Describe(eng::Fields& f) {
    f("edge01", edge01);
    f("edge02", edge02);
}

glm::vec3 WalkDestination::GetRandomDestination() const {
    // The corners may come in either order: from 3 to -2, a random value of 0.4 gives 3 - 5 * 0.4
    // = 1.
    auto between = [](float a, float b) { return a + (b - a) * GameRandom::Value(); };
    return GetTransform()->Position() + glm::vec3(between(edge01.x, edge02.x), 0, between(edge01.z, edge02.z));
}
