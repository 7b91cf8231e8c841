#pragma once
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/scene/Component.h"

namespace eng {

class SceneObject;

/// Pours liquid: small circle bodies, each with a slightly larger trigger so
/// characters notice them, all tagged "Metaball_liquid" (the tag is content).
class LiquidEmitter final : public Component {
    RH_COMPONENT(LiquidEmitter)
public:
    void Describe(Fields& f) override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void SetEmitting(bool on) { emitting = on; }
    bool Emitting() const { return emitting; }
    /// Makes n particles now, poured from the emitter's line.
    void Emit(int n);
    /// Makes n particles now as a body of liquid: packed rows that fill the
    /// emitter's area downwards from its line, so a tank starts full instead
    /// of dropping one flat sheet.
    void EmitBody(int n);
    int ParticleCount() const;
    const std::vector<Ref<SceneObject>>& Particles() const { return particles_; }

private:
    void Expire();
    void Spawn(glm::vec2 local, glm::vec2 velocity);

    bool emitting = true;
    float rate = 30;         ///< particles per second
    int burst = 0;           ///< particles at start
    int maxParticles = 300;  ///< the oldest go when there are more
    float lifetime = 0;      ///< seconds; 0: they stay
    float radius = 0.08f;
    float triggerRadius = 0.1f;  ///< 0: no trigger
    float speed = 2;             ///< units per second along the object's down axis
    float spread = 10;           ///< degrees either side
    float width = 0.2f;          ///< units across which they start
    float depth = 0;             ///< units below the line the burst fills; 0: as deep as it needs packed
    float mass = 0.02f;
    float friction = 0;
    float bounciness = 0.1f;
    float drag = 0.1f;
    float gravityScale = 1;
    std::string tag = "Metaball_liquid";
    int seed = 1;

    std::vector<Ref<SceneObject>> particles_;
    std::vector<double> born_;
    float owed_ = 0;
    Random rng_;
};

}  // namespace eng
