/*
 * Binds the blast's values to their content names; sparesLauncher is left out, being set by code.
 */
#include "game/actors/Explosion.h"

#include "engine/content/Fields.h"

void Explosion::Describe(eng::Fields& f) {
    f("damage", damage);
    f("addForce", addForce);
    f("addForceStruct", addForceStruct);
    f("explosionRadius", explosionRadius);
    f("upliftModifier", upliftModifier);
    f("punchExplosion", punchExplosion);
}
