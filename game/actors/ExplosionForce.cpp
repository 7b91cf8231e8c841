/*
 * Adds a push to a body, directed away from a point or along the fist's flight, plus a separate
 * upward push.
 */
#include "game/actors/ExplosionForce.h"

#include <glm/geometric.hpp>

#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Transform.h"
#include "game/actors/GameAbove.h"
#include "game/actors/MissileMovement.h"
#include "game/actors/Player.h"

void ExplosionForce::AddExplosionForce2(eng::Rigidbody2D* body, float explosionForce,
                                        const glm::vec3& explosionPosition, float explosionRadius, float upliftModifier,
                                        bool explosion) {
    if (!body) return;
    glm::vec3 d{0};
    if (explosion) {
        d = body->GetTransform()->Position() - explosionPosition;
    } else if (auto* p = GameAbove::Get()->GetPlayer(); p && p->MissileMove()) {
        // Without a player or a flight, d stays zero and only the uplift below can act.
        d = p->MissileMove()->Dir();
    }
    const float distance = glm::length(d);
    // A body exactly at the centre has no direction; zero avoids dividing by zero.
    const glm::vec3 u = distance > 0 ? d / distance : glm::vec3(0);
    // Not clamped: beyond the radius the factor turns negative and pulls inwards.
    const glm::vec3 f = u * explosionForce * (1 - distance / explosionRadius);
    body->AddForce({f.x, f.y});
    // Does not depend on distance: force 500, uplift 0.5 and radius 10 give 500 × 0.95 = 475
    // upwards.
    if (upliftModifier != 0) body->AddForce({0, explosionForce * (1 - upliftModifier / explosionRadius)});
}
