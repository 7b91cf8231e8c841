#pragma once
#include "engine/scene/Component.h"

/// The values a blast object carries; bodies it strikes read them.
class Explosion : public eng::Component {
    RH_COMPONENT(Explosion)
public:
    void Describe(eng::Fields& f) override;

    float Damage() const { return damage; }
    float AddForce() const { return addForce; }
    float AddForceStruct() const { return addForceStruct; }
    float ExplosionRadius() const { return explosionRadius; }
    float UpliftModifier() const { return upliftModifier; }
    bool PunchExplosion() const { return punchExplosion; }
    /// Set by the fist for each blow: a blow still inside its start window spares the character who
    /// launched it, as the window does, for the fist may meet the world right beside its body.
    bool SparesLauncher() const { return sparesLauncher; }
    void SetSparesLauncher(bool spares) { sparesLauncher = spares; }

    /// The values a struck body uses when the blast object has no Explosion.
    static constexpr float DEFAULT_FORCE = 500, DEFAULT_RADIUS = 10, DEFAULT_UPLIFT = 0.5f;

private:
    float damage = 1;                      ///< health an enemy with health loses when the blast reaches it
    float addForce = DEFAULT_FORCE;        ///< the push the blast gives characters' bodies, falling off with distance
    float addForceStruct = DEFAULT_FORCE;  ///< the push the blast gives pieces of scenery (structs)
    /// The distance at which the push falls to nothing (beyond it, it pulls inwards)
    float explosionRadius = DEFAULT_RADIUS;
    /// The extra upward push: the force × (1 − this ÷ radius); 0 for none
    float upliftModifier = DEFAULT_UPLIFT;
    bool punchExplosion = false;  ///< thrown along the fist's flight, not away from the blast
    bool sparesLauncher = false;
};
