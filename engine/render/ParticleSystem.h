#pragma once
#include <glm/vec3.hpp>
#include <span>
#include <vector>

#include "engine/base/AnimationCurve.h"
#include "engine/base/Color.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace eng {

enum class ParticleShape { Circle, Square };
RH_ENUM_NAMES(ParticleShape, "Circle", "Square")
enum class EmitterShape { Point, Circle, Cone };
RH_ENUM_NAMES(EmitterShape, "Point", "Circle", "Cone")

/// A burst of particles at a time after the start of the cycle.
struct ParticleBurst {
    float time = 0;  ///< seconds into the cycle at which the burst comes
    int count = 10;  ///< particles the burst makes at once
    void Describe(Fields& f) {
        f("time", time);
        f("count", count);
    }
};

/// Short-lived dots or pictures for blasts, splashes, trails and confetti:
/// emitted at a rate and in bursts, moved by their speed and gravity, sized
/// and coloured over their life. Particles live in world space.
class ParticleSystem : public Renderer {
    RH_COMPONENT(ParticleSystem)
public:
    float duration = 1;                             ///< seconds of one cycle
    bool looping = true;                            ///< the cycle starts again when it ends
    bool playOnAwake = true;                        ///< it plays when the object starts
    float startLifetime = 1, startLifetimeMax = 0;  ///< max 0: no spread
    float startSpeed = 2;                  ///< a new particle's speed (up to startSpeedMax when that is above it)
    float startSpeedMax = 0;               ///< the top of the random start speed; 0: no spread
    float startSize = 0.2f;                ///< a new particle's size (up to startSizeMax when that is above it)
    float startSizeMax = 0;                ///< the top of the random start size; 0: no spread
    Color startColor = Color::White();     ///< a new particle's colour
    Color startColorAlt = Color::Clear();  ///< alpha 0: every particle takes startColor
    float gravityModifier = 0;             ///< how strongly gravity pulls the particles (0: not at all)
    float drag = 0;                        ///< share of speed lost per second
    float rateOverTime = 10;               ///< particles made per second while it emits
    bool emissionEnabled = true;           ///< it makes new particles (those alive live on either way)
    std::vector<ParticleBurst> bursts;     ///< particles made at once at set times of each cycle
    /// Where particles start and which way they go: a point, a circle or a cone
    EmitterShape emitterShape = EmitterShape::Cone;
    float shapeRadius = 0;  ///< the circle's or cone's radius particles start within
    float shapeAngle = 25;  ///< cone half angle, degrees about the object's up axis
    /// What each particle is drawn as without a sprite: a circle or a square
    ParticleShape particleShape = ParticleShape::Circle;
    Asset<Sprite> sprite;                ///< the picture each particle is drawn with
    bool colorOverLifetime = false;      ///< a particle's colour moves from startColor to endColor over its life
    Color endColor = Color(1, 1, 1, 0);  ///< a particle's colour at the end of its life, with colorOverLifetime
    AnimationCurve sizeOverLifetime;     ///< multiplier over life 0..1; empty keeps the size
    int maxParticles = 1000;             ///< the most alive at once; no more are made past it
    int randomSeed = 0;                  ///< 0: a seed of its own per system

    void Describe(Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void Draw(DrawContext& ctx) override;

    void Play();
    void Stop(bool clear = false);
    void Clear();
    void Emit(int count);
    void Simulate(float dt);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emissionEnabled; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// Where a live particle is, in world units (tools and tests).
    glm::vec3 particlePosition(int i) const { return particles_.at(static_cast<size_t>(i)).position; }
    float time() const { return time_; }

    /// Systems made after this get the same seeds again (new engine, tests).
    static void ResetSeeds();
    /// Every system's stream starts again from its seed at its next play.
    static void RestartStreams();

private:
    struct Particle {
        glm::vec3 position, velocity;
        float age, lifetime, size;
        Color color;
    };
    float Range(float lo, float hi);
    std::vector<Particle> particles_;
    Random rng_;
    unsigned seedIndex_ = 0;  ///< its place among the systems made since the last reset
    unsigned seedEpoch_ = 0;  ///< the restart its stream was last seeded at
    void Reseed();
    bool playing_ = false;
    float time_ = 0, emitDebt_ = 0;
    size_t nextBurst_ = 0;
    std::vector<glm::vec2> scratch_;
    std::vector<Color32> colors_;
};

}  // namespace eng
