#include "game/actors/Shield.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/SceneObject.h"
#include "game/actors/Punch.h"

void Shield::OnTriggerEnter2D(eng::Collider2D* other) {
    if (!other || !other->CompareTag("Punch")) return;
    if (auto* p = other->Owner()->GetComponent<Punch>()) p->OnTriggerShield();
}

void Shield::OnCollisionEnter2D(const eng::Collision2D& c) {
    // A solid fist reaches the shield as a collision rather than a trigger.
    if (!c.gameObject || !c.gameObject->CompareTag("Punch")) return;
    if (auto* p = c.gameObject->GetComponent<Punch>()) p->OnTriggerShield();
}
