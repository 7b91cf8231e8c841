/*
 * Carries a launched fist from enabling to its single blow. OnEnable opens a short start window
 * with the collider as a trigger; when it ends, the collider turns solid unless a drill is held,
 * so contacts can arrive through either the trigger or the collision handler. Both lead to
 * OnExplosionPunch, while a shield calls OnTriggerShield instead. isCollision is shared by these
 * paths and lets only the first one through until the next enable. A finished blow drops the
 * carried model, starts the flight back and has the stage count the fist.
 */
#include "game/actors/Punch.h"

#include <glm/geometric.hpp>

#include "engine/content/Fields.h"
#include "engine/content/Template.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/terrain/ExplosionStamp.h"
#include "engine/terrain/RepeatStamp.h"
#include "game/actors/Bomb.h"
#include "game/actors/Drill.h"
#include "game/actors/Explosion.h"
#include "game/actors/GameAbove.h"
#include "game/actors/Missile.h"
#include "game/actors/MissileMovement.h"
#include "game/actors/Person.h"
#include "game/actors/StageAbove.h"
#include "game/actors/Weapon.h"
#include "game/effects/CameraShake.h"
#include "game/effects/Effect.h"
#include "game/effects/EffectManager.h"

void Punch::Describe(eng::Fields& f) {
    f("punch", punch);
}

eng::CircleCollider2D* Punch::Circle() const {
    return GetComponent<eng::CircleCollider2D>();
}

// A Missile component on the same object marks a rocket; both contact handlers leave at once for
// it.
bool Punch::IsRocket() const {
    return GetComponent<Missile>() != nullptr;
}

// Rearms the contact flags for a new launch. weaponType, the carried model and the drill are left
// as they are.
void Punch::OnEnable() {
    isInit = false;
    // On the rocket, the rocket's own component times its collider and reacts to contacts.
    if (IsRocket()) {
        if (punch) punch->SetActive(true);
        isCollision = false;
        return;
    }
    if (punch) punch->SetActive(true);
    if (auto* c = Circle()) c->SetTrigger(true);
    // The lookup runs once, even if it finds nothing. Later enables therefore do not switch off a
    // stamp that a drill has turned on.
    if (!stampFound) {
        stampFound = true;
        repeatStamp = GetComponent<eng::RepeatStamp>();
        if (repeatStamp) repeatStamp->SetEnabled(false);
    }
    isCollision = false;
    StartRoutine(StartWindow());
}

eng::Routine Punch::StartWindow() {
    co_await eng::WaitSeconds(GameAbove::Get()->LaunchHead() ? HEAD_START_WINDOW : START_WINDOW);
    // A drill stays a trigger the whole flight; a fist meets things solidly.
    if (auto* c = Circle()) c->SetTrigger(drill.get() != nullptr);
    // From here a trigger touch on a character counts as a blow, and the blast no longer spares
    // the launcher.
    isInit = true;
}

// Equips a drill from its prefab, without a pickup. weaponType is set before loading, so
// Drilling() holds even if the prefab is missing. isDrillPunch later keeps OnExplosionPunch from
// deactivating the drill's object itself.
void Punch::SetDrillPunch() {
    weaponType = WeaponType::Drill;
    isDrillPunch = true;
    if (repeatStamp) repeatStamp->SetEnabled(true);
    auto* res = eng::Resources::Current();
    auto t = res ? res->Load<eng::Template>("Prefab/Weapon/Drill") : nullptr;
    if (!t) eng::Log::Error("Punch: Prefab/Weapon/Drill is missing");
    if (eng::SceneObject* o = t ? Carry(*t) : nullptr) drill = o->GetComponent<Drill>();
    if (punch) punch->SetActive(false);
}

// Hangs the model on the fist and remembers it in loadWeapon, through which the blow destroys it.
// On failure loadWeapon keeps its old value.
eng::SceneObject* Punch::Carry(const eng::Template& model) {
    eng::SceneObject* o = eng::Instantiate(model, Owner());
    if (!o) return nullptr;
    o->GetTransform()->SetLocalPosition({0, 0, 0});
    o->GetTransform()->SetLocalRotation({1, 0, 0, 0});
    loadWeapon = o;
    return o;
}

// Either test is enough: weaponType still answers true when the drill model failed to load or was
// already dropped by a blow.
bool Punch::Drilling() const {
    return drill.get() != nullptr || weaponType == WeaponType::Drill;
}

void Punch::SetWeapon(Weapon* weapon) {
    if (!weapon) return;
    // The old model goes first, so the new one does not hang beside it.
    if (auto* w = loadWeapon.get()) Owner()->GetScene()->DestroyImmediate(w);
    loadWeapon = nullptr;
    drill = nullptr;
    const eng::Template* model = weapon->loadWeapon.get();
    switch (weapon->weaponType) {
        case WeaponType::Hand:
        case WeaponType::Glove:
        case WeaponType::Drill:
            break;
        default:
            return;  // nothing to carry; the pickup stays
    }
    weaponType = weapon->weaponType;
    eng::SceneObject* o = model ? Carry(*model) : nullptr;
    if (!model) eng::Log::Warning("Weapon {}: no model to carry", weapon->Owner()->Name());
    // A colliderScale of 0 or less keeps the fist's present radius.
    if (weaponType == WeaponType::Glove && weapon->colliderScale > 0)
        if (auto* c = Circle()) c->SetRadius(weapon->colliderScale);
    if (weaponType == WeaponType::Drill) {
        if (repeatStamp) repeatStamp->SetEnabled(true);
        if (o) drill = o->GetComponent<Drill>();
        // Takes effect at once; StartWindow keeps the trigger when its wait ends, as long as the
        // drill is still there.
        if (auto* c = Circle()) c->SetTrigger(true);
    }
    if (punch) punch->SetActive(false);
    // The pickup goes last because its model, type, scale and name are read above.
    Owner()->GetScene()->Destroy(weapon->Owner());
}

void Punch::DrillEffectOff() {
    if (Drilling() && drill) drill->OnEffect(false);
}

void Punch::StartFlightReturn() {
    if (auto* m = GetComponent<MissileMovement>()) m->StartReturn(weaponType);
}

// Climbs from the object through its parents, so an untagged limb under a tagged character counts
// too. Null gives false.
bool Punch::PartOfCharacter(const eng::SceneObject* o) {
    for (; o; o = o->Parent())
        if (o->CompareTag("Player") || o->CompareTag("Person")) return true;
    return false;
}

glm::vec3 Punch::StartClearOfWorld(const glm::vec3& shoulder, const glm::vec3& wrist) {
    // An arm reaching through a wall would put the fist on its far side: it starts
    // where the arm meets the wall instead, and meets it there.
    const glm::vec2 from(shoulder), to(wrist);
    const float reach = glm::length(to - from);
    // An arm this short gives no usable ray direction.
    if (reach < 1e-4f) return wrist;
    // Takes the first hit that is solid and not part of a character. With the shoulder at (0, 0),
    // the wrist at (2, 0) and a wall at x = 1.5, the fist starts at (1.5, 0) and keeps the wrist's
    // z.
    for (const auto& hit : eng::Physics2D::RaycastAll(from, to - from, reach)) {
        if (!hit.collider || hit.collider->IsTrigger() || PartOfCharacter(hit.collider->Owner())) continue;
        return {hit.point.x, hit.point.y, wrist.z};
    }
    return wrist;
}

bool Punch::MeetsWorldInStartWindow(const eng::Collider2D& other) const {
    // The window is there so the fist leaves its own character's body; ground and
    // walls beside the wrist still stop it, or it would pass into or beyond them.
    return !isInit && !Drilling() && !other.IsTrigger() && !PartOfCharacter(other.Owner());
}

// Enemies, stage walls and bombs take the blow even during the start window; characters only once
// isInit is set. Ground and its outline merely switch the drill's effect on and off.
void Punch::OnTriggerEnter2D(eng::Collider2D* other) {
    eng::SceneObject* o = other ? other->Owner() : nullptr;
    if (!o || IsRocket()) return;
    if (o->CompareTag("Enemy") || o->CompareTag("StageWall")) {
        OnExplosionPunch(o);
    } else if (o->CompareTag("Ground") && Drilling()) {
        if (drill && drill->Owner()->ActiveInHierarchy()) drill->OnEffect(true);
    } else if (o->CompareTag("GroundOutline")) {
        DrillEffectOff();
    } else if (o->CompareTag("Bomb")) {
        OnExplosionPunch(o);
        // Called outside the isCollision guard, so the bomb is set off even if the blow was
        // already spent.
        if (auto* bomb = o->GetComponent<Bomb>()) bomb->OnExplosion();
    } else if ((o->CompareTag("Player") || o->CompareTag("Person")) && isInit) {
        OnExplosionPunch(o);
    } else if (MeetsWorldInStartWindow(*other)) {
        // Solid from here on: the touch goes on as a collision, and the blow comes from it.
        if (auto* c = Circle()) c->SetTrigger(false);
    }
}

void Punch::OnCollisionEnter2D(const eng::Collision2D& c) {
    if (IsRocket()) return;
    // A hand that has already struck falls through to OnExplosionPunch, which then does nothing.
    if (weaponType == WeaponType::Hand && c.gameObject && c.gameObject->CompareTag("Person") && !isCollision) {
        // The hand takes the person along and comes back without a blow.
        isCollision = true;
        if (auto* person = c.gameObject->GetComponent<Person>()) person->Grabbed();
        c.gameObject->GetTransform()->SetParent(GetTransform(), true);
        c.gameObject->GetTransform()->SetLocalPosition({0, 0, 0});
        StartFlightReturn();
        // The flight has ended all the same: the stage counts it (no shake, no blast).
        StageAbove::Get()->CheckMissile();
        return;
    }
    OnExplosionPunch(c.gameObject);
    // A solid fist meets a bomb as a collision: it goes off in the same step as the blow.
    if (c.gameObject && c.gameObject->CompareTag("Bomb"))
        if (auto* bomb = c.gameObject->GetComponent<Bomb>()) bomb->OnExplosion();
}

// The blow itself, the same whatever was hit, since the argument is not used.
void Punch::OnExplosionPunch(eng::SceneObject*) {
    if (isCollision) return;
    isCollision = true;
    // With its collider off, the fist makes no more contacts on the way back.
    if (auto* c = Circle()) c->SetEnabled(false);
    // The drill sits on the carried model, so it has to be handled before that model is destroyed
    // below.
    if (weaponType == WeaponType::Drill && drill) {
        drill->OnEffect(false);
        if (!isDrillPunch) drill->Owner()->SetActive(false);
    }
    if (auto* w = loadWeapon.get()) Owner()->GetScene()->DestroyImmediate(w);
    loadWeapon = nullptr;
    drill = nullptr;
    if (punch) punch->SetActive(true);
    // The glove is tested first, so it keeps its own effect even when a head is launched; a drill
    // uses the head or punch effect.
    const EffectType type = weaponType == WeaponType::Glove  ? EffectType::GloveExplosion
                            : GameAbove::Get()->LaunchHead() ? EffectType::HeadExplosion
                                                             : EffectType::PunchExplosion;
    Effect* effect =
        EffectManager::instance()->CreateEffect(GetTransform(), type, GetTransform()->Position(), false, false);
    // A blow 0.05 s after launch still has isInit false, so the blast is told to spare the
    // launcher.
    if (auto* blast = effect ? effect->GetComponent<Explosion>() : nullptr) blast->SetSparesLauncher(!isInit);
    GameAbove::Get()->Vibrate();
    // The blast cuts a crater in destructible ground.
    if (auto* stamp = effect ? effect->GetComponent<eng::ExplosionStamp>() : nullptr) stamp->StampNow();
    StartFlightReturn();
    End();
}

// Shares the isCollision guard with OnExplosionPunch, so whichever is called first decides the
// outcome. Here the collider stays enabled and no crater is stamped.
void Punch::OnTriggerShield() {
    if (isCollision) return;
    isCollision = true;
    if (weaponType == WeaponType::Drill && drill) {
        drill->OnEffect(false);
        drill->Owner()->SetActive(false);
    }
    if (auto* w = loadWeapon.get()) Owner()->GetScene()->DestroyImmediate(w);
    loadWeapon = nullptr;
    drill = nullptr;
    GameAbove::Get()->Vibrate();
    if (punch) punch->SetActive(true);
    EffectManager::instance()->CreateEffect(GetTransform(), EffectType::ShieldExplosion, GetTransform()->Position(),
                                            false, false);
    StartFlightReturn();
    End();
}

// Brings the fist back without a blow: no effect is made and isCollision is untouched, but the
// stage still counts the fist.
void Punch::Return() {
    if (punch) punch->SetActive(true);
    StartFlightReturn();
    StageAbove::Get()->CheckMissile();
}

// Last step of both the blow and the shield stop. Return and the grab call CheckMissile themselves
// and leave the camera alone.
void Punch::End() {
    if (auto* shake = GameAbove::Get()->GetCameraShake()) shake->Shake(false);
    StageAbove::Get()->CheckMissile();
}
