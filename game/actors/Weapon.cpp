/*
 * Passes this weapon to the Punch component of a touching collider tagged Punch; a tagged object
 * without that component changes nothing.
 */
#include "game/actors/Weapon.h"

#include "engine/physics/Collider2D.h"
#include "engine/scene/SceneObject.h"
#include "game/actors/Punch.h"

void Weapon::Describe(eng::Fields& f) {
    f("weaponType", weaponType);
    f("loadWeapon", loadWeapon);
    f("colliderScale", colliderScale);
}

void Weapon::OnTriggerEnter2D(eng::Collider2D* other) {
    if (!other || !other->CompareTag("Punch")) return;
    if (auto* p = other->Owner()->GetComponent<Punch>()) p->SetWeapon(this);
}
