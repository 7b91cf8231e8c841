#include "game/actors/Weapon.h"

#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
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

void Drill::Describe(eng::Fields& f) {
    f("effect", effect);
}

void Drill::OnEnable() {
    if (collected) return;
    collected = true;
    if (!effect) return;
    for (auto* ps : effect->GetComponentsInChildren<eng::ParticleSystem>(true)) {
        ps->emissionEnabled = false;
        particles.emplace_back(ps);
    }
}

void Drill::Emit(bool on) {
    for (auto& ps : particles)
        if (ps) ps->emissionEnabled = on;
}

bool Drill::IsSpraying() const {
    for (auto& ps : particles)
        if (ps && ps->emissionEnabled) return true;
    return false;
}

void Drill::OnEffect(bool enable) {
    Emit(enable);
    if (enable && !isOff) StartRoutine(Burst());
}

eng::Routine Drill::Burst() {
    isOff = true;
    co_await eng::WaitSeconds(BURST_TIME);
    Emit(false);
    isOff = false;
}

void GroundOutline::OnTriggerEnter2D(eng::Collider2D* other) {
    if (!other || !other->CompareTag("Punch")) return;
    if (auto* p = other->Owner()->GetComponent<Punch>(); p && p->GetWeaponType() == WeaponType::Drill)
        p->DrillEffectOff();
}
