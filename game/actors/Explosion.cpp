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

BlastValues BlastValues::Of(const eng::SceneObject* blast) {
    BlastValues v;
    if (const auto* e = blast ? blast->GetComponent<Explosion>() : nullptr) {
        v.punchExplosion = e->PunchExplosion();
        v.radius = e->ExplosionRadius();
        v.uplift = e->UpliftModifier();
        v.force = e->AddForce();
    }
    return v;
}
