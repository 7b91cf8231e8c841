/*
 * Calls DrillEffectOff on a Punch that enters the trigger, provided its collider is tagged "Punch"
 * and its weapon is the drill.
 */
#include "game/actors/GroundOutline.h"

#include "engine/physics/Collider2D.h"
#include "engine/scene/SceneObject.h"
#include "game/actors/Punch.h"

void GroundOutline::OnTriggerEnter2D(eng::Collider2D* other) {
    if (!other || !other->CompareTag("Punch")) return;
    if (auto* p = other->Owner()->GetComponent<Punch>(); p && p->GetWeaponType() == WeaponType::Drill)
        p->DrillEffectOff();
}
