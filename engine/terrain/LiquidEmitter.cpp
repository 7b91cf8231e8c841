/*
 * Spawns liquid as small circle bodies, poured at a steady rate or packed as a block, and tracks
 * them until they go. FixedUpdate turns elapsed time into whole particles for Emit, while Start
 * may call EmitBody; both create bodies through Spawn and then trim the list with Expire. The
 * vectors particles_ and born_ run in parallel in spawn order, so the front is the oldest and an
 * index must mean the same particle in both.
 */
#include "engine/terrain/LiquidEmitter.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/content/Fields.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace eng {

void LiquidEmitter::Describe(Fields& f) {
    f("emitting", emitting);
    f("rate", rate);
    f("burst", burst);
    f("maxParticles", maxParticles);
    f("lifetime", lifetime);
    f("radius", radius);
    f("triggerRadius", triggerRadius);
    f("speed", speed);
    f("spread", spread);
    f("width", width);
    f("depth", depth);
    f("mass", mass);
    f("friction", friction);
    f("bounciness", bounciness);
    f("drag", drag);
    f("gravityScale", gravityScale);
    f("tag", tag);
    f("seed", seed);
    f.Handler("Emit", [this](int n) { Emit(n); });
}

void LiquidEmitter::Start() {
    rng_.Seed(static_cast<unsigned>(seed));
    if (burst > 0) EmitBody(burst);
}

void LiquidEmitter::FixedUpdate() {
    // Runs before the emitting test, so lifetimes still end while the emitter is switched off.
    Expire();
    if (!emitting || rate <= 0) return;
    // The fraction carries over between steps: at a rate of 30 and a step of 0.02 s, 0.6 is owed,
    // then 1.2, which emits one and keeps 0.2.
    owed_ += rate * Time::FixedDeltaTime();
    const int n = static_cast<int>(owed_);
    owed_ -= static_cast<float>(n);
    if (n > 0) Emit(n);
}

void LiquidEmitter::Expire() {
    const double now = Time::TimeSinceStart();
    // The size is read again on each pass, so trimming stops as soon as the list fits: 303 live
    // particles under a cap of 300 lose the first three. The index stays put after an erase,
    // because the next entry has moved into its place.
    for (size_t i = 0; i < particles_.size();) {
        const bool gone = !particles_[i];
        const bool old = lifetime > 0 && now - born_[i] >= lifetime;
        const bool surplus = static_cast<int>(particles_.size()) > maxParticles;
        if (gone || old || surplus) {
            if (!gone) Owner()->GetScene()->DestroyImmediate(particles_[i].get());
            particles_.erase(particles_.begin() + static_cast<long>(i));
            born_.erase(born_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

void LiquidEmitter::Emit(int n) {
    const Transform* t = GetTransform();
    for (int i = 0; i < n; ++i) {
        const float x = rng_.Range(-1.0f, 1.0f) * width * 0.5f;
        // The turn is measured from straight down: 0 gives (0, -1) before the object's own
        // rotation is applied.
        const float turn = glm::radians(rng_.Range(-1.0f, 1.0f) * spread);
        const glm::vec3 down = t->TransformDirection(glm::vec3(std::sin(turn), -std::cos(turn), 0));
        Spawn({x, 0}, glm::vec2(down.x, down.y) * speed);
    }
    Expire();
}

void LiquidEmitter::EmitBody(int n) {
    if (n <= 0) return;
    // Hexagonal rows, touching, narrower rows shifted by a radius; the rows fill
    // from the bottom so a partial row lies on the surface.
    const float gap = 2 * std::max(radius, 0.001f);
    // The small addend keeps rounding from losing a column when the width is an exact multiple of
    // the gap. A width of 0.2 with a gap of 0.16 gives one column.
    const int wide = std::max(1, static_cast<int>(width / gap + 1e-3f));
    const int narrow = std::max(1, wide - 1);
    int rows = 0;
    // Counts rows by taking wide and narrow ones in turn: 8 particles with 3 and 2 to a row need 3
    // + 2 + 3, so three rows.
    for (int left = n; left > 0; ++rows) left -= rows % 2 == 0 ? wide : narrow;
    // Centres two radii apart and shifted sideways by one radius sit √3 radii apart in height,
    // which is this share of the gap.
    float rowGap = gap * 0.8660254f;
    // A depth from the content spreads the rows over it, but never packs them
    // so tight that Box2D throws them apart.
    if (depth > 0 && rows > 1) rowGap = std::max(radius, (depth - gap) / static_cast<float>(rows - 1));
    const Transform* t = GetTransform();
    const glm::vec3 down3 = t->TransformDirection(glm::vec3(0, -1, 0));
    const glm::vec2 velocity = glm::vec2(down3.x, down3.y) * speed;
    const float jitter = radius * 0.15f;  // unstacks the columns so the body slumps like liquid
    int made = 0;
    for (int row = 0; row < rows && made < n; ++row) {
        const int full = row % 2 == 0 ? wide : narrow;
        const int count = std::min(full, n - made);
        // Row 0 is the lowest, and the top row's centre lies one radius below the line, so the
        // circles hang under it before jitter.
        const float y = -(radius + static_cast<float>(rows - 1 - row) * rowGap);
        for (int i = 0; i < count; ++i) {
            // Centring each row by its own count makes the shift: three particles sit at -gap, 0
            // and gap, two at half a gap either side.
            const float x = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * gap;
            Spawn({x + rng_.Range(-jitter, jitter), y + rng_.Range(-jitter, jitter)}, velocity);
        }
        made += count;
    }
    Expire();
}

void LiquidEmitter::Spawn(glm::vec2 local, glm::vec2 velocity) {
    const glm::vec3 at = GetTransform()->TransformPoint(glm::vec3(local, 0));
    // At the scene root: a moving emitter must not drag its liquid along.
    SceneObject* p = Owner()->GetScene()->CreateObject(tag);
    p->SetTag(tag);
    p->SetLayer(Owner()->Layer());
    p->GetTransform()->SetPosition(glm::vec3(at.x, at.y, 0));
    auto* rb = p->AddComponent<Rigidbody2D>();
    rb->SetMass(mass);
    rb->SetDrag(drag);
    rb->SetGravityScale(gravityScale);
    rb->SetFreezeRotation(true);
    rb->SetVelocity(velocity);
    auto* c = p->AddComponent<CircleCollider2D>();
    c->SetRadius(radius);
    c->SetFriction(friction);
    c->SetBounciness(bounciness);
    if (triggerRadius > 0) {
        auto* sense = p->AddComponent<CircleCollider2D>();
        sense->SetRadius(triggerRadius);
        sense->SetTrigger(true);
        sense->SetDensity(0);
    }
    // Must stay paired with the push to born_, since Expire reads and erases both by the same
    // index.
    particles_.emplace_back(p);
    born_.push_back(Time::TimeSinceStart());
}

int LiquidEmitter::ParticleCount() const {
    int n = 0;
    for (auto& p : particles_) n += static_cast<bool>(p);
    return n;
}

void LiquidEmitter::OnDestroy() {
    // The liquid belongs to the stage the emitter belonged to.
    for (auto& p : particles_)
        if (p) Owner()->GetScene()->Destroy(p.get());
    particles_.clear();
    born_.clear();
}

}  // namespace eng
