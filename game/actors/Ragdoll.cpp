/*
 * Moves a character's body parts between being posed and being simulated. Collect has to run
 * first, because the other member functions walk the list it fills and do nothing to an empty one.
 * Freeze and Release set the same three switches on each part in opposite directions, and entries
 * that have become null are skipped.
 */
#include "game/actors/Ragdoll.h"

#include "engine/anim/Animation.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/SceneObject.h"
#include "game/actors/BlastValues.h"
#include "game/actors/Explosion.h"
#include "game/actors/ExplosionForce.h"
#include "game/actors/GameAbove.h"
#include "game/effects/EffectManager.h"

// Starts from an empty list, so a second call replaces the first and a null model leaves no parts.
void Ragdoll::Collect(eng::SceneObject* model, const eng::Rigidbody2D* own) {
    bodies.clear();
    if (!model) return;
    for (auto* r : model->GetComponentsInChildren<eng::Rigidbody2D>(true))
        if (r != own) bodies.emplace_back(r);
}

void Ragdoll::Freeze() {
    for (auto& r : bodies) {
        if (!r) continue;
        r->SetSimulated(false);
        if (auto* c = r->GetComponent<eng::Collider2D>()) c->SetEnabled(false);
        r->SetKinematic(true);
    }
}

void Ragdoll::Release(eng::Component* character, eng::Animation* animator) {
    if (animator) animator->SetEnabled(false);
    // The character's own body and collider must go, or they would keep moving and colliding among
    // the released parts.
    if (auto* own = character->GetComponent<eng::Rigidbody2D>()) own->SetSimulated(false);
    if (auto* c = character->GetComponent<eng::Collider2D>()) c->SetEnabled(false);
    for (auto& r : bodies) {
        if (!r) continue;
        r->SetSimulated(true);
        if (auto* c = r->GetComponent<eng::Collider2D>()) c->SetEnabled(true);
        r->SetKinematic(false);
    }
}

// Frozen parts are kinematic and unsimulated, so Release has to come first for the throw to move
// them.
void Ragdoll::ThrowByBlast(const eng::SceneObject* blast, const glm::vec3& point) const {
    const BlastValues v = BlastValues::Of(blast);
    GameAbove::Get()->Vibrate();
    for (auto& r : bodies)
        if (r) ExplosionForce::AddExplosionForce2(r.get(), v.force, point, v.radius, v.uplift, !v.punchExplosion);
}

void Ragdoll::Bleed(eng::Transform* part, const glm::vec3& point, bool pointIsLocal, bool drowned) {
    if (!part) return;
    auto* effects = EffectManager::instance();
    effects->CreateEffect(part, EffectType::BloodExplosion, point, pointIsLocal, true);
    // The drip sits at the part's own origin, wherever the burst was.
    effects->CreateEffect(part, EffectType::BloodDrip, {0, 0, 0}, true, true);
    if (drowned) effects->CreateEffect(part, EffectType::DieWater, point, true, false);
}
