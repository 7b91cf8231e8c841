/*
 * Switches the emission of the particle systems under the effect object, on for BURST_TIME and
 * then off again.
 */
#include "game/actors/Drill.h"

#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"

void Drill::Describe(eng::Fields& f) {
    f("effect", effect);
}

void Drill::OnEnable() {
    // OnEnable can run again; collecting once keeps duplicates out of the list.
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
    // A call during a running burst starts no second routine, so the first one's end still stops
    // the spray.
    if (enable && !isOff) StartRoutine(Burst());
}

eng::Routine Drill::Burst() {
    isOff = true;
    co_await eng::WaitSeconds(BURST_TIME);
    Emit(false);
    isOff = false;
}
