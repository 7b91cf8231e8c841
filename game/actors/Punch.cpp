#include "game/actors/Punch.h"

#include "engine/content/Fields.h"
#include "engine/content/Template.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/terrain/ExplosionStamp.h"
#include "game/actors/MissileMovement.h"
#include "game/core/CameraShake.h"
#include "game/core/Effect.h"
#include "game/core/EffectManager.h"
#include "game/core/GameManager.h"
#include "game/stage/Stage.h"
#include "game/stage/StageManager.h"

void Punch::Describe(eng::Fields& f) { f("punch", punch); }

eng::CircleCollider2D* Punch::Circle() const { return GetComponent<eng::CircleCollider2D>(); }

void Punch::OnEnable() {
    isInit = false;
    if (punch) punch->SetActive(true);
    if (auto* c = Circle()) c->SetTrigger(true);
    isCollision = false;
    StartRoutine(StartWindow());
}

eng::Routine Punch::StartWindow() {
    co_await eng::WaitSeconds(GameManager::instance()->LaunchHead() ? HEAD_START_WINDOW : START_WINDOW);
    // A drill stays a trigger the whole flight; a fist meets things solidly.
    if (auto* c = Circle()) c->SetTrigger(weaponType == WeaponType::Drill);
    isInit = true;
}

void Punch::SetDrillPunch() {
    weaponType = WeaponType::Drill;
    isDrillPunch = true;
    auto* res = eng::Resources::Current();
    auto t = res ? res->Load<eng::Template>("Prefab/Weapon/Drill") : nullptr;
    if (eng::SceneObject* o = t ? eng::Instantiate(*t, Owner()) : nullptr) {
        o->GetTransform()->SetLocalPosition({0, 0, 0});
        loadWeapon = o;
    }
    if (punch) punch->SetActive(false);
}

void Punch::StartFlightReturn() {
    if (auto* m = GetComponent<MissileMovement>()) m->StartReturn(weaponType);
}

void Punch::OnTriggerEnter2D(eng::Collider2D* other) {
    eng::SceneObject* o = other ? other->Owner() : nullptr;
    if (!o) return;
    if (o->CompareTag("Enemy") || o->CompareTag("StageWall")) {
        OnExplosionPunch(o);
    } else if ((o->CompareTag("Player") || o->CompareTag("Person")) && isInit) {
        OnExplosionPunch(o);
    }
}

void Punch::OnCollisionEnter2D(const eng::Collision2D& c) { OnExplosionPunch(c.gameObject); }

void Punch::OnExplosionPunch(eng::SceneObject*) {
    if (isCollision) return;
    isCollision = true;
    if (auto* c = Circle()) c->SetEnabled(false);
    if (auto* w = loadWeapon.get()) Owner()->GetScene()->DestroyImmediate(w);
    loadWeapon = nullptr;
    if (punch) punch->SetActive(true);
    const EffectType type = weaponType == WeaponType::Glove ? EffectType::GloveExplosion
                            : GameManager::instance()->LaunchHead() ? EffectType::HeadExplosion
                                                                    : EffectType::PunchExplosion;
    Effect* effect = EffectManager::instance()->CreateEffect(GetTransform(), type, GetTransform()->Position(), false, false);
    GameManager::instance()->Vibrate();
    // The blast cuts a crater in destructible ground.
    if (auto* stamp = effect ? effect->GetComponent<eng::ExplosionStamp>() : nullptr) stamp->StampNow();
    StartFlightReturn();
    End();
}

void Punch::OnTriggerShield() {
    if (isCollision) return;
    isCollision = true;
    if (auto* w = loadWeapon.get()) Owner()->GetScene()->DestroyImmediate(w);
    loadWeapon = nullptr;
    GameManager::instance()->Vibrate();
    if (punch) punch->SetActive(true);
    EffectManager::instance()->CreateEffect(GetTransform(), EffectType::ShieldExplosion, GetTransform()->Position(),
                                            false, false);
    StartFlightReturn();
    End();
}

void Punch::Return() {
    if (punch) punch->SetActive(true);
    StartFlightReturn();
    if (auto* stage = StageManager::instance()->CurrentStage()) stage->CheckMissile();
}

void Punch::End() {
    if (auto* shake = GameManager::instance()->GetCameraShake()) shake->Shake(false);
    if (auto* stage = StageManager::instance()->CurrentStage()) stage->CheckMissile();
}

void Shield::OnTriggerEnter2D(eng::Collider2D* other) {
    if (!other || !other->CompareTag("Punch")) return;
    if (auto* p = other->Owner()->GetComponent<Punch>()) p->OnTriggerShield();
}

void Shield::OnCollisionEnter2D(const eng::Collision2D& c) {
    // A solid fist reaches the shield as a collision rather than a trigger.
    if (!c.gameObject || !c.gameObject->CompareTag("Punch")) return;
    if (auto* p = c.gameObject->GetComponent<Punch>()) p->OnTriggerShield();
}
