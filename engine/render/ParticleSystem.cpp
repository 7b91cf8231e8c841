/*
 * Makes, moves and draws the particles of an emitter. Awake takes a seed index and sorts the
 * bursts, and OnEnable may start a cycle through Play. Update hands the frame time to Simulate,
 * which moves the live particles, drops the expired ones and then calls Emit for new ones. Draw
 * turns what is left into pixels. Two counters shared by all systems steer the random streams, so
 * the order in which systems awake matters.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

#include "engine/render/DrawContext.h"
#include "engine/render/Geometry.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace eng {

namespace {
unsigned g_nextSeed = 1;
unsigned g_streamEpoch = 0;
constexpr float kGravity = -9.81f;
}  // namespace

void ParticleSystem::ResetSeeds() {
    g_nextSeed = 1;
}

void ParticleSystem::RestartStreams() {
    ++g_streamEpoch;
    // Systems made from here on count from a fixed point of their own, apart from those kept.
    g_nextSeed = 100001;
}

void ParticleSystem::Describe(Fields& f) {
    Renderer::Describe(f);
    f("duration", duration);
    f("looping", looping);
    f("playOnAwake", playOnAwake);
    f("startLifetime", startLifetime);
    f("startLifetimeMax", startLifetimeMax);
    f("startSpeed", startSpeed);
    f("startSpeedMax", startSpeedMax);
    f("startSize", startSize);
    f("startSizeMax", startSizeMax);
    f("startColor", startColor);
    f("startColorAlt", startColorAlt);
    f("gravityModifier", gravityModifier);
    f("drag", drag);
    f("rateOverTime", rateOverTime);
    f("emissionEnabled", emissionEnabled);
    f("bursts", bursts);
    f("emitterShape", emitterShape);
    f("shapeRadius", shapeRadius);
    f("shapeAngle", shapeAngle);
    f("particleShape", particleShape);
    f("sprite", sprite);
    f("colorOverLifetime", colorOverLifetime);
    f("endColor", endColor);
    f("sizeOverLifetime", sizeOverLifetime);
    f("maxParticles", maxParticles);
    f("randomSeed", randomSeed);
}

// Every system's stream starts over when the streams are restarted (a stage
// begins), so what a stage draws does not depend on what ran before it in the
// process: a pooled effect kept from an earlier stage draws what a fresh one would.
void ParticleSystem::Reseed() {
    seedEpoch_ = g_streamEpoch;
    // A nonzero randomSeed wins; otherwise the index makes the seed, so index 3 gives 3 * 7919 =
    // 23757.
    rng_.Seed(randomSeed != 0 ? static_cast<unsigned>(randomSeed) : seedIndex_ * 7919u);
}

void ParticleSystem::Awake() {
    seedIndex_ = g_nextSeed++;
    Reseed();
    // Simulate walks the bursts with one index and stops at the first not yet due, so the list
    // must stay in time order.
    std::sort(bursts.begin(), bursts.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    // A pooled effect shown again plays again from the start.
    if (playOnAwake) {
        particles_.clear();
        // Play resets the clock only for a stopped system, so the flag has to drop first.
        playing_ = false;
        Play();
    }
}

float ParticleSystem::Range(float lo, float hi) {
    return rng_.Range(lo, hi);
}

void ParticleSystem::Play() {
    if (!playing_) {
        // Without a restart in between, a replay carries on with the random stream where it stood.
        if (seedEpoch_ != g_streamEpoch) Reseed();
        time_ = 0;
        emitDebt_ = 0;
        nextBurst_ = 0;
    }
    playing_ = true;
}

void ParticleSystem::Stop(bool clear) {
    // Particles left alive still age and move, as Simulate handles them before it looks at this
    // flag.
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    const Transform* t = GetTransform();
    const glm::vec3 origin = t->Position();
    const glm::quat rot = t->Rotation();
    constexpr float kPi = std::numbers::pi_v<float>;
    // Particles past maxParticles are dropped, not put off. For a given seed the number and order
    // of the Range calls below fix the result, so an added draw shifts the later ones.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p{};
        glm::vec3 dir(0, 1, 0), offset(0);
        switch (emitterShape) {
            case EmitterShape::Point: {
                const float a = Range(0, 2 * kPi);
                dir = {std::cos(a), std::sin(a), 0};
                break;
            }
            case EmitterShape::Circle: {
                // The square root spreads the starts evenly over the area: a draw of 0.25 lands at
                // half the radius, which encloses a quarter of the disc.
                const float a = Range(0, 2 * kPi), r = shapeRadius * std::sqrt(Range(0, 1));
                dir = {std::cos(a), std::sin(a), 0};
                offset = dir * r;
                break;
            }
            case EmitterShape::Cone: {
                const float half = shapeAngle * kPi / 180.0f;
                const float a = Range(-half, half);
                dir = {-std::sin(a), std::cos(a), 0};
                offset = glm::vec3(Range(-shapeRadius, shapeRadius), 0, 0);
                break;
            }
        }
        p.position = origin + rot * offset;
        p.velocity = rot * dir * Range(startSpeed, std::max(startSpeed, startSpeedMax));
        // A maximum below the start value leaves no spread. The floor of 0.01 keeps Draw from
        // dividing by a zero lifetime.
        p.lifetime = std::max(0.01f, Range(startLifetime, std::max(startLifetime, startLifetimeMax)));
        p.size = Range(startSize, std::max(startSize, startSizeMax));
        p.color = startColorAlt.a > 0 ? Color::Lerp(startColor, startColorAlt, Range(0, 1)) : startColor;
        p.age = 0;
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y += kGravity * gravityModifier * dt;
        // The floor stops a long step from reversing the motion: drag 5 over 0.3 s would give a
        // factor of -0.5.
        if (drag > 0) p.velocity *= std::max(0.0f, 1 - drag * dt);
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    const float prev = time_;
    time_ += dt;
    for (; nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_; ++nextBurst_)
        if (bursts[nextBurst_].time >= prev || prev == 0) Emit(bursts[nextBurst_].count);
    if (emissionEnabled && rateOverTime > 0) {
        emitDebt_ += rateOverTime * dt;
        // The fraction is carried over: rate 10 at steps of 0.016 s adds 0.16 each, so the seventh
        // reaches 1.12, emits one and keeps 0.12.
        const int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
    }
    if (time_ >= duration) {
        if (looping) {
            // The overrun is kept so the clock does not drift: 1.02 in a cycle of 1 goes on at
            // 0.02. The floor avoids a zero divisor.
            time_ = std::fmod(time_, std::max(duration, 1e-3f));
            nextBurst_ = 0;
            for (; nextBurst_ < bursts.size() && bursts[nextBurst_].time < time_; ++nextBurst_) {
            }
        } else {
            playing_ = false;
        }
    }
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

void ParticleSystem::Draw(DrawContext& ctx) {
    if (particles_.empty()) return;
    Color tint(1, 1, 1, 1);
    if (auto* m = SharedMaterial(0)) tint = m->color;
    const float ppu = ctx.PixelsPerUnit();
    Sprite* spr = sprite.get();
    scratch_.clear();
    colors_.clear();
    for (const auto& p : particles_) {
        const float life = p.age / p.lifetime;
        float size = p.size;
        if (!sizeOverLifetime.Empty()) size *= sizeOverLifetime.Evaluate(life);
        const Color c = (colorOverLifetime ? Color::Lerp(p.color, endColor, life) : p.color) * tint;
        const glm::vec2 centre = ctx.WorldToPixel(p.position);
        // The size is a full width: 0.2 at 100 pixels per unit gives a radius of 10. Tiny
        // particles still span a pixel.
        const float r = std::max(0.5f, size * ppu * 0.5f);
        if (spr && spr->GetTexture()) {
            const glm::vec2 corners[4] = {{-r, r}, {r, r}, {r, -r}, {-r, -r}};
            const glm::vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            glm::mat4 m(1);
            m[3] = glm::vec4(centre, 0, 1);
            // The centre is already in pixels, so the quad goes through a context with an identity
            // matrix.
            DrawContext pixels(ctx.Device(), glm::mat4(1));
            pixels.Quad(m, corners, uv, spr->GetTexture(), c);
            continue;
        }
        const Color32 k = Color32::From(c);
        if (particleShape == ParticleShape::Square) {
            const glm::vec2 a = centre - r, b = centre + r;
            scratch_.insert(scratch_.end(), {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, a.y}, {b.x, b.y}, {a.x, b.y}});
            colors_.insert(colors_.end(), 6, k);
        } else {
            // A radius of 10 gives 15 segments; small discs keep 6 and large ones stop at 24.
            const int seg = std::clamp(static_cast<int>(r * 1.5f), 6, 24);
            const Color32 soft{k.r, k.g, k.b, 0};
            glm::vec2 prevDir(1, 0);
            for (int s = 1; s <= seg; ++s) {
                const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(s) / static_cast<float>(seg);
                const glm::vec2 dir(std::cos(a), std::sin(a));
                const glm::vec2 p0 = centre + r * prevDir, p1 = centre + r * dir;
                // The disc, and a pixel-wide soft rim around it.
                scratch_.insert(scratch_.end(), {centre, p0, p1, p0, p1, p1 + dir, p0, p1 + dir, p0 + prevDir});
                // These match the nine points above one for one: soft falls on the three pushed a
                // pixel outwards, so the rim fades in alpha but keeps its colour.
                colors_.insert(colors_.end(), {k, k, k, k, k, soft, k, soft, soft});
                prevDir = dir;
            }
        }
    }
    ctx.FillPixels(scratch_, colors_);
}

}  // namespace eng
