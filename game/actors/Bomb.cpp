#include "game/actors/Bomb.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/log/Log.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/terrain/ExplosionStamp.h"
#include "game/actors/GameAbove.h"
#include "game/base/GameRandom.h"
#include "game/effects/CameraShake.h"

void Bomb::Describe(eng::Fields& f) {
    f("explosion", explosion);
}

void Bomb::Start() {
    StartRoutine(Arm());
}

eng::Routine Bomb::Arm() {
    co_await eng::WaitSeconds(ARM_TIME);
    init = true;
}

void Bomb::OnCollisionEnter2D(const eng::Collision2D& c) {
    if (!init || isExplosion || !c.gameObject) return;
    auto* own = GetComponent<eng::Rigidbody2D>();
    const bool goes = c.gameObject->CompareTag("Missile") || c.gameObject->CompareTag("Explosion") ||
                      (own && own->Speed() > KNOCK_SPEED) || glm::length(c.relativeVelocity) > KNOCK_SPEED;
    if (goes) GoOff();
}

void Bomb::OnExplosion() {
    if (!isExplosion) GoOff();
}

void Bomb::GoOff() {
    isExplosion = true;
    if (explosion) {
        // Made under the bomb so that its collider starts where the bomb is (moved there afterwards,
        // it would sweep from the origin and strike everything on the way), then left in the stage.
        if (eng::SceneObject* blast = eng::Instantiate(*explosion.get(), Owner())) {
            blast->GetTransform()->SetLocalPosition({0, 0, 0});
            blast->GetTransform()->SetParent(Owner()->Parent() ? Owner()->Parent()->GetTransform() : nullptr, true);
            const float angle = GameRandom::Value() * 360.0f;
            blast->GetTransform()->SetRotation(glm::angleAxis(glm::radians(angle), glm::vec3(0, 0, 1)));
            // The blast also cuts a crater in diggable ground.
            if (auto* stamp = blast->GetComponent<eng::ExplosionStamp>()) stamp->StampNow();
        }
    } else {
        eng::Log::Warning("Bomb {}: no blast template", Owner()->Name());
    }
    if (auto* gm = GameAbove::Get())
        if (auto* shake = gm->GetCameraShake()) shake->Shake(true);
    Owner()->GetScene()->Destroy(Owner());
}
