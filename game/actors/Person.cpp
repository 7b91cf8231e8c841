/*
 * Runs a bystander from its call for help to one of its ends: cheering, carried home, or dead with
 * the stage failed. OnEnable finds the face, clips and ragdoll bodies that the other methods use,
 * so it has to run first. Death comes either from a collision judged in OnCollisionEnter2D or from
 * a direct call to Die; both set isDie before anything else, so only the first one bleeds and
 * fails the stage. The hand's rescue goes through Grabbed, then Saved.
 */
#include "game/actors/Person.h"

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
#include "game/actors/Punch.h"
#include "game/actors/StageAbove.h"
#include "game/effects/EffectManager.h"
#include "game/resources/ResourceManager.h"
#include "game/sounds/SoundManager.h"

using eng::Log;

void Person::Describe(eng::Fields& f) {
    f("charObj", charObj);
    f("tr_effectBlood", tr_effectBlood);
    f("dieCheckVelocity", dieCheckVelocity);
    f("helpText", helpText);
    f("savedBadge", savedBadge);
    f("savedOffset", savedOffset);
}

void Person::ShowHelp(bool on) {
    if (helpText) helpText->SetActive(on);
}

void Person::Play(const char* clip) {
    // The clip player may come after this component on the object and not be switched on yet.
    if (animator && animator->Enabled()) animator->Play(clip);
}

void Person::OnEnable() {
    skinnedMesh = Owner()->GetComponentInChildren<eng::MeshRenderer>(true);
    // Remember the face slot's own picture, so that the base face puts back the face, not the skin.
    if (auto* mesh = skinnedMesh.get())
        if (auto* m = mesh->SharedMaterial(mesh->MaterialCount() >= 2 ? 1 : 0)) baseFacial = m->mainTexture;
    // Found before Play, which does nothing without it.
    animator = Owner()->GetComponentInChildren<eng::Animation>(true);
    Play("Help");
    ShowHelp(true);
    CollectRigs();
    ragdoll.Freeze();
    StartRoutine(StartWindow());
}

eng::Routine Person::StartWindow() {
    co_await eng::WaitSeconds(START_WINDOW);
    // Only collisions wait for this; a direct call to Die kills during the window too.
    init = true;
}

void Person::CollectRigs() {
    ragdoll.Collect(charObj.get(), GetComponent<eng::Rigidbody2D>());
}

void Person::SetFacial(FacialType facialType) {
    // Scare and the values after it are ignored, and the face stays as it was.
    if (!skinnedMesh || static_cast<int>(facialType) >= static_cast<int>(FacialType::Scare)) return;
    auto tex = ResourceManager::instance()->GetFacial(facialType, false, baseFacial);
    // The face is the second material when the head has two.
    const int slot = skinnedMesh->MaterialCount() >= 2 ? 1 : 0;
    if (auto* m = skinnedMesh->GetMaterial(slot)) m->mainTexture = tex;
}

void Person::AniClear() {
    ShowHelp(false);
    Play("Clear");
    SetFacial(FacialType::Smile);
    clearPlayed = true;
}

void Person::RagdollOn() {
    CollectRigs();
    ragdoll.Release(this, animator.get());
}

eng::Routine Person::Fail() {
    co_await StageAbove::Get()->StageFail(true, StageFailCause::BystanderHurt);
}

void Person::StartFail() {
    StartRoutine(Fail());
}

void Person::OnCollisionEnter2D(const eng::Collision2D& c) {
    if (!init || !c.gameObject || isDie || grabbed) return;
    eng::SceneObject* other = c.gameObject;
    bool deadly = false;
    const Punch* fist = other->CompareTag("Punch") ? other->GetComponent<Punch>() : nullptr;
    // Only a hand whose IsCollision is still false is spared here. A punch of another weapon, or a
    // hand past that point, goes on to the speed test below.
    if (fist && fist->GetWeaponType() == WeaponType::Hand && !fist->IsCollision()) {
        deadly = false;  // the hand takes the person gently
    } else if (other->CompareTag("Missile")) {
        deadly = false;  // the rocket's blast kills, not the rocket
    } else if (other->CompareTag("Explosion") || other->CompareTag("Kill")) {
        deadly = true;
    } else {
        auto* own = GetComponent<eng::Rigidbody2D>();
        // Either speed is enough. With the default limit of 0.1, a bystander at rest touched at a
        // relative 0.3 dies, while one resting at 0.05 against something equally slow lives.
        deadly = (own && own->Speed() > dieCheckVelocity) || glm::length(c.relativeVelocity) > dieCheckVelocity;
    }
    if (!deadly) return;

    isDie = true;
    ShowHelp(false);
    SetFacial(FacialType::Die);
    SoundManager::instance()->Play(SoundType::DieEnemy);
    Log::Info("Person Die : {}", other->Tag());
    RagdollOn();
    // The contact point is 2D and is given z 0; without a contact the bystander's own position is
    // used, depth included.
    const glm::vec3 p = c.contacts.empty() ? GetTransform()->Position() : glm::vec3(c.contacts.front().point, 0);
    Ragdoll::Bleed(tr_effectBlood.get(), p, false, false);
    // Comes after RagdollOn, so the blast acts on bodies that have already been released.
    if (other->CompareTag("Explosion")) ragdoll.ThrowByBlast(other, p);
    StartFail();
}

void Person::Grabbed() {
    grabbed = true;
    ShowHelp(false);
    // With the collider off the fist can carry the bystander past walls and enemies without a
    // contact; the grabbed flag also makes OnCollisionEnter2D return early.
    if (auto* c = GetComponent<eng::Collider2D>()) c->SetEnabled(false);
    SetFacial(FacialType::Smile);
}

void Person::Saved(const glm::vec3& playerAt) {
    if (isDie || saved) return;
    saved = true;
    // Out of the fist and back in the stage; it stands where it is put and touches nothing.
    eng::SceneObject* fist = Owner()->Parent();
    // The bystander becomes a sibling of the fist, since the fist is destroyed right after this
    // call. If the fist has no parent, the bystander is left without one too.
    eng::SceneObject* stage = fist ? fist->Parent() : nullptr;
    GetTransform()->SetParent(stage ? stage->GetTransform() : nullptr, true);
    // World position: with the default offset and the player at (2, 0, 0), it stands at (1.1, 0,
    // 0).
    GetTransform()->SetPosition(playerAt + savedOffset);
    // w comes first, so this is no rotation: it stands upright however the fist was turned.
    GetTransform()->SetRotation(glm::quat(1, 0, 0, 0));
    // Taken out of the simulation, so it neither falls nor is pushed from where it was put.
    if (auto* body = GetComponent<eng::Rigidbody2D>()) body->SetSimulated(false);
    Play("Clear");
    SetFacial(FacialType::Smile);
    if (auto* badge = savedBadge.get()) badge->SetActive(true);
}

// Skips the start window and the speed test of OnCollisionEnter2D: the caller has already decided
// that the bystander dies.
void Person::Die(const glm::vec3& pos) {
    if (isDie) return;
    isDie = true;
    ShowHelp(false);
    SoundManager::instance()->Play(SoundType::DieEnemy);
    SetFacial(FacialType::Die);
    RagdollOn();
    Ragdoll::Bleed(tr_effectBlood.get(), pos, true, true);
    StartFail();
}
