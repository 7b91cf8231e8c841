/*
 * Turns a rocket solid shortly after launch and makes its first solid contact the explosion. Both
 * endings test isCollision: once the blast has happened, MoveComplete does nothing, and the rocket
 * is left to MissileMovement, which flies it back and destroys it.
 */
#include "game/actors/Missile.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/terrain/DestructibleSpawner.h"
#include "engine/terrain/ExplosionStamp.h"
#include "game/actors/GameAbove.h"
#include "game/actors/MissileMovement.h"
#include "game/actors/StageAbove.h"
#include "game/effects/CameraShake.h"
#include "game/effects/Effect.h"
#include "game/effects/EffectManager.h"

void Missile::OnEnable() {
    isCollision = false;
    if (auto* c = GetComponent<eng::Collider2D>()) c->SetTrigger(true);
    StartRoutine(PassWindow());
}

eng::Routine Missile::PassWindow() {
    co_await eng::WaitSeconds(PASS_TIME);
    // Until this runs the collider is a trigger, so OnCollisionEnter2D cannot explode the rocket
    // on whatever it was launched beside.
    if (auto* c = GetComponent<eng::Collider2D>()) c->SetTrigger(false);
}

void Missile::OnCollisionEnter2D(const eng::Collision2D&) {
    if (isCollision) return;
    isCollision = true;
    Effect* effect = EffectManager::instance()->CreateEffect(GetTransform(), EffectType::MissileExplosion,
                                                             GetTransform()->Position(), false, false);
    // With no effect, or one without a stamp, the return, the shake and the stage check still run.
    if (auto* stamp = effect ? effect->GetComponent<eng::ExplosionStamp>() : nullptr) stamp->StampNow();
    if (auto* m = GetComponent<MissileMovement>()) m->StartReturn();
    if (auto* shake = GameAbove::Get()->GetCameraShake()) shake->Shake(false);
    StageAbove::Get()->CheckMissile();
}

void Missile::MoveComplete() {
    if (isCollision) return;
    eng::Log::Info("Missile MoveComplete !!! ");
    if (auto* spawner = GetComponent<eng::DestructibleSpawner>()) spawner->Spawn();
    Owner()->GetScene()->Destroy(Owner());
}
