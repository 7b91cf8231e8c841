#include "game/actors/Water.h"

#include "engine/physics/Collider2D.h"
#include "engine/scene/SceneObject.h"
#include "game/actors/Enemy.h"
#include "game/actors/Person.h"
#include "game/actors/Player.h"

void Water::OnTriggerEnter2D(eng::Collider2D* other) {
    eng::SceneObject* o = other ? other->Owner() : nullptr;
    if (!o || o->CompareTag("Metaball_liquid")) return;
    if (!o->CompareTag("Enemy") && !o->CompareTag("Player") && !o->CompareTag("Person")) return;
    // The splash point: a ray from the water along its depth axis meets nothing in a flat world,
    // so the effects start at the body itself.
    const glm::vec3 pos{0, 0, 0};
    if (auto* e = o->GetComponent<Enemy>()) e->Die(pos);
    if (auto* p = o->GetComponent<Player>()) p->Die(pos);
    if (auto* p = o->GetComponent<Person>()) p->Die(pos);
}
