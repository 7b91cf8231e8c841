/*
 * Runs an enemy from activation to death. OnEnable finds the mesh, face material and animation,
 * sets the shield and health, freezes the ragdoll and starts a window in which collisions are
 * ignored. While it lives, SetMotion changes clip and face together. Death comes through
 * OnCollisionEnter2D or through Die; both set isDie first, so it happens once, then release the
 * ragdoll, give the health bar back and ask the stage to check whether it is cleared.
 */
#include "game/actors/Enemy.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animation.h"
#include "engine/content/Fields.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/actors/Explosion.h"
#include "game/actors/ExplosionForce.h"
#include "game/actors/GameAbove.h"
#include "game/actors/HealthBarsAbove.h"
#include "game/actors/MissileMovement.h"
#include "game/actors/Player.h"
#include "game/actors/StageAbove.h"
#include "game/base/GameRandom.h"
#include "game/effects/EffectManager.h"
#include "game/resources/ResourceManager.h"
#include "game/sounds/SoundManager.h"

using eng::Log;

namespace {
void SetActive(const eng::Ref<eng::SceneObject>& o, bool on) {
    if (o) o->SetActive(on);
}
int RandomDance() {
    return GameRandom::Range(1, 4);
}
}  // namespace

void Enemy::Describe(eng::Fields& f) {
    f("charObj", charObj);
    f("maxHP", maxHP);
    f("tr_effectBlood", tr_effectBlood);
    f("dieCheckVelocity", dieCheckVelocity);
    f("isShield", isShield);
    f("shieldDirection", shieldDirection);
    f("shieldR", shieldR);
    f("shieldL", shieldL);
    f("shieldR_Collider", shieldR_Collider);
    f("shieldL_Collider", shieldL_Collider);
    f("scareFacial", scareFacial);
    f("scareFacialEyes", scareFacialEyes);
}

void Enemy::HideExtras() {
    SetActive(shieldR, false);
    SetActive(shieldL, false);
    SetActive(shieldR_Collider, false);
    SetActive(shieldL_Collider, false);
    SetActive(scareFacial, false);
}

void Enemy::Play(const char* clip) {
    if (animator && animator->IsActiveAndEnabled()) animator->Play(clip);
}

// HideExtras comes first because the shield branches below switch one side's picture and collider
// on again.
void Enemy::OnEnable() {
    HideExtras();
    skinnedMesh = Owner()->GetComponentInChildren<eng::MeshRenderer>(true);
    facialSlot = -1;
    if (auto* mesh = skinnedMesh.get())
        for (int i = 0; i < mesh->MaterialCount(); ++i)
            if (auto* m = mesh->SharedMaterial(i); m && m->ResourcePath().find("facial") != std::string::npos) {
                facialSlot = i;
                // The shared texture is kept as the base that SetFacial hands to GetFacial for
                // every later expression.
                baseFacial = m->mainTexture;
                break;
            }
    hp = maxHP;
    animator = Owner()->GetComponentInChildren<eng::Animation>(true);
    if (isShield && shieldDirection == ShieldDirection::Left) {
        SetActive(shieldL, true);
        SetActive(shieldL_Collider, true);
        Play("ShieldL");
    } else if (isShield && shieldDirection == ShieldDirection::Right) {
        SetActive(shieldR, true);
        SetActive(shieldR_Collider, true);
        Play("ShieldR");
    } else if (!isShield) {
        // Only an enemy without a shield gets a motion here. A shield carrier stays at None, which
        // makes SetMotion return early, so its shield pose is not replaced.
        motionType = MotionType::Idle;
        Play("Idle");
    }
    CollectRigs();
    for (auto& r : ragdoll.Bodies()) r->Owner()->SetTag("Ragdoll");  // mechanisms react to the parts
    ragdoll.Freeze();
    StartRoutine(StartWindow());
}

eng::Routine Enemy::StartWindow() {
    co_await eng::WaitSeconds(START_WINDOW);
    init = true;
    // Shield carriers keep their pose; the others go from idling to a dance once collisions count.
    if (!isShield) SetDance();
}

void Enemy::CollectRigs() {
    ragdoll.Collect(charObj.get(), GetComponent<eng::Rigidbody2D>());
}

void Enemy::SetDance() {
    motionType = MotionType::Dance;
    Play(("Dance" + std::to_string(RandomDance())).c_str());
}

void Enemy::SetMotion(MotionType motion) {
    // Asking for the current motion again changes nothing, so a repeated call does not restart the
    // clip or pick another dance.
    if (motion == motionType || motionType == MotionType::None) return;
    motionType = motion;
    switch (motion) {
        case MotionType::Dance:
            SetFacial(FacialType::Smile);
            SetDance();
            break;
        case MotionType::Scare:
            SetFacial(FacialType::Scare);
            Play("Scare");
            break;
        case MotionType::Idle:
            SetFacial(FacialType::Smile);
            Play("Idle");
            break;
        default:
            break;
    }
}

void Enemy::SetScareFacialRotate() {
    if (isDie || motionType != MotionType::Scare) return;
    auto* p = GameAbove::Get()->GetPlayer();
    auto* flight = p ? p->MissileMove() : nullptr;
    if (!flight) return;
    const glm::vec3 target = flight->GetTransform()->Position();
    for (auto& eye : scareFacialEyes) {
        if (!eye) continue;
        const glm::vec3 d = target - eye->GetTransform()->Position();
        // The eye turns about z by the negated angle to the fist: for d = (1, 1) atan2 gives 45
        // degrees and the eye is set to -45.
        eye->GetTransform()->SetLocalRotation(glm::angleAxis(-std::atan2(d.y, d.x), glm::vec3(0, 0, 1)));
    }
}

void Enemy::SetFacial(FacialType facialType) {
    // A model without a material whose path contains "facial" keeps its look, and the scared face
    // object is then not switched either.
    if (!skinnedMesh || facialSlot < 0) return;
    SetActive(scareFacial, facialType == FacialType::Scare);
    auto tex = ResourceManager::instance()->GetFacial(facialType, false, baseFacial);
    if (auto* m = skinnedMesh->GetMaterial(facialSlot)) m->mainTexture = tex;
}

void Enemy::SetHp() {
    if (maxHP > 0) ShowHpBar();
}

void Enemy::ShowHpBar() {
    // The ratio is health left over full health, 0.5 for 1 of 2; maxHP 0 gives 0 instead of a
    // division by zero.
    item_Hp = HealthBarsAbove::Get()->ShowHealthBar(Owner(), maxHP > 0 ? hp / maxHP : 0.0f);
    hpBarShown = item_Hp != nullptr;
}

void Enemy::ReturnHpBar() {
    // The bar is held by a reference that may have become empty; then there is nothing to give
    // back and only the fields are reset.
    if (auto* bar = item_Hp.get()) HealthBarsAbove::Get()->ReturnHealthBar(Owner()->GetInstanceID(), bar);
    item_Hp = nullptr;
    hpBarShown = false;
}

void Enemy::RagdollOn() {
    // The bodies are collected again just before the release, so it works on those the model has
    // at that moment.
    CollectRigs();
    ragdoll.Release(this, animator.get());
}

void Enemy::OnCollisionEnter2D(const eng::Collision2D& c) {
    if (!init || !c.gameObject) return;
    bool deadly = false;
    eng::SceneObject* other = c.gameObject;
    if (other->CompareTag("Missile")) {
        deadly = false;  // the rocket's blast kills, not the rocket
    } else if (other->CompareTag("Explosion")) {
        if (auto* e = other->GetComponent<Explosion>(); e && maxHP > 0) {
            // With maxHP 2 and damage 1, the first blast leaves 1 and a half-full bar, and the
            // second leaves 0 and kills.
            hp -= e->Damage();
            ShowHpBar();
            deadly = hp <= 0;
        } else {
            // Without health one blast is enough. An enemy with health takes no harm from an
            // "Explosion" object that has no Explosion component to tell the damage.
            deadly = maxHP <= 0;
        }
    } else if (other->CompareTag("Kill")) {
        deadly = true;
    } else {
        auto* own = GetComponent<eng::Rigidbody2D>();
        // Either speed is enough: its own, as in a fall, or the relative one, as when something
        // strikes it at rest.
        deadly = (own && own->Speed() > dieCheckVelocity) || glm::length(c.relativeVelocity) > dieCheckVelocity;
    }
    if (!deadly || isDie) return;

    isDie = true;
    SetFacial(FacialType::Die);
    SoundManager::instance()->Play(SoundType::DieEnemy);
    Log::Info("Enemy Die : {}", other->Tag());
    HideExtras();
    RagdollOn();
    // A collision may come without contact points; the enemy's own position then stands in for the
    // place of the hit.
    const glm::vec3 p = c.contacts.empty() ? GetTransform()->Position() : glm::vec3(c.contacts.front().point, 0);
    Ragdoll::Bleed(tr_effectBlood.get(), p, false, false);
    // The throw comes after RagdollOn, since the blast is to move bodies that are already
    // released.
    if (other->CompareTag("Explosion")) ragdoll.ThrowByBlast(other, p);
    if (hpBarShown) ReturnHpBar();
    StageAbove::Get()->CheckClear();
}

void Enemy::OnTriggerEnter2D(eng::Collider2D* other) {
    if (other && other->CompareTag("Metaball_liquid") && !isDie) Die({0, 0, 0});
}

// Kills at once, whatever health is left and even inside the start window, as it checks neither hp
// nor init.
void Enemy::Die(const glm::vec3& pos) {
    if (isDie) return;
    isDie = true;
    SoundManager::instance()->Play(SoundType::DieEnemy);
    SetFacial(FacialType::Die);
    RagdollOn();
    Ragdoll::Bleed(tr_effectBlood.get(), pos, true, true);
    if (hpBarShown) ReturnHpBar();
    StageAbove::Get()->CheckClear();
}
