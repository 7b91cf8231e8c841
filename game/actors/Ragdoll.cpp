#include "game/actors/Ragdoll.h"

#include "engine/anim/Animation.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/SceneObject.h"

void Ragdoll::Collect(eng::SceneObject* model, const eng::Rigidbody2D* own) {
    bodies.clear();
    if (!model) return;
    for (auto* r : model->GetComponentsInChildren<eng::Rigidbody2D>(true))
        if (r != own) bodies.emplace_back(r);
}

void Ragdoll::Freeze() {
    for (auto& r : bodies) {
        if (!r) continue;
        r->SetSimulated(false);
        if (auto* c = r->GetComponent<eng::Collider2D>()) c->SetEnabled(false);
        r->SetKinematic(true);
    }
}

void Ragdoll::Release(eng::Component* character, eng::Animation* animator) {
    if (animator) animator->SetEnabled(false);
    if (auto* own = character->GetComponent<eng::Rigidbody2D>()) own->SetSimulated(false);
    if (auto* c = character->GetComponent<eng::Collider2D>()) c->SetEnabled(false);
    for (auto& r : bodies) {
        if (!r) continue;
        r->SetSimulated(true);
        if (auto* c = r->GetComponent<eng::Collider2D>()) c->SetEnabled(true);
        r->SetKinematic(false);
    }
}
