#include "engine/terrain/LiquidEmitter.h"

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
    if (burst > 0) Emit(burst);
}

void LiquidEmitter::FixedUpdate() {
    Expire();
    if (!emitting || rate <= 0) return;
    owed_ += rate * Time::FixedDeltaTime();
    const int n = static_cast<int>(owed_);
    owed_ -= static_cast<float>(n);
    if (n > 0) Emit(n);
}

void LiquidEmitter::Expire() {
    const double now = Time::TimeSinceStart();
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
    Scene* scene = Owner()->GetScene();
    const Transform* t = GetTransform();
    auto unit = [this] { return rng_.Range(-1.0f, 1.0f); };
    for (int i = 0; i < n; ++i) {
        const glm::vec3 along = t->TransformPoint(glm::vec3(unit() * width * 0.5f, 0, 0));
        const float turn = glm::radians(unit() * spread);
        const glm::vec3 down = t->TransformDirection(glm::vec3(std::sin(turn), -std::cos(turn), 0));
        // At the scene root: a moving emitter must not drag its liquid along.
        SceneObject* p = scene->CreateObject(tag);
        p->SetTag(tag);
        p->SetLayer(Owner()->Layer());
        p->GetTransform()->SetPosition(glm::vec3(along.x, along.y, 0));
        auto* rb = p->AddComponent<Rigidbody2D>();
        rb->SetMass(mass);
        rb->SetDrag(drag);
        rb->SetGravityScale(gravityScale);
        rb->SetFreezeRotation(true);
        rb->SetVelocity(glm::vec2(down.x, down.y) * speed);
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
        particles_.emplace_back(p);
        born_.push_back(Time::TimeSinceStart());
    }
    Expire();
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
