/*
 * Copies the push values of a blast object's Explosion into a plain struct.
 */
#include "game/actors/BlastValues.h"

#include "engine/scene/SceneObject.h"

BlastValues BlastValues::Of(const eng::SceneObject* blast) {
    BlastValues v;
    // A null blast or one without an Explosion keeps the defaults: force 500, radius 10, uplift
    // 0.5.
    if (const auto* e = blast ? blast->GetComponent<Explosion>() : nullptr) {
        v.punchExplosion = e->PunchExplosion();
        v.radius = e->ExplosionRadius();
        v.uplift = e->UpliftModifier();
        v.force = e->AddForce();
    }
    return v;
}
