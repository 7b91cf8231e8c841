/*
 * Holds a fist in the player's hand, launches a flying weapon in its place, and handles the
 * player's death. MountPunch fills the hand, LaunchJoystick creates the flight and keeps it in
 * missileMove, and MissileMovement calls SetIdle when the flight is home. DestroyFlight ends a
 * flight early instead, for a reset, a fall or a death. Liquid kills through Die and collisions
 * through OnCollisionEnter2D; isDie is shared by both, so the stage is failed once. OnEnable must
 * come first, as it finds the body, head and clip player and records the arm's resting pose.
 */
#include "game/actors/Player.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animation.h"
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
#include "game/actors/MissileMovement.h"
#include "game/actors/Punch.h"
#include "game/actors/StageAbove.h"
#include "game/data/TableManager.h"
#include "game/data/UserDataManager.h"
#include "game/effects/EffectManager.h"
#include "game/resources/ResourceManager.h"
#include "game/sounds/SoundManager.h"

using eng::Log;

namespace {
// Scene references set by content may be empty; switching an empty one does nothing.
void SetActive(const eng::Ref<eng::SceneObject>& o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

void Player::Describe(eng::Fields& f) {
    f("rotateArm", rotateArm);
    f("rotateHead", rotateHead);
    f("launchPos", launchPos);
    f("body", body);
    f("leftWrist", leftWrist);
    f("launchHead", launchHead);
    f("charObj", charObj);
    f("headObj", headObj);
    f("ch3D", ch3D);
    f("rotateX", rotateX);
    f("rotateY", rotateY);
    f("rotateZ", rotateZ);
}

MissileMovement* Player::MissileMove() const {
    return missileMove.get();
}

int Player::FaceSlot() const {
    return headMesh && headMesh->MaterialCount() >= 2 ? 1 : 0;
}

std::shared_ptr<eng::Texture> Player::FacialTexture() const {
    auto* m = headMesh ? headMesh->SharedMaterial(1) : nullptr;
    return m ? m->mainTexture : nullptr;
}

void Player::OnEnable() {
    rig = GetComponent<eng::Rigidbody2D>();
    headMesh = headObj ? headObj->GetComponent<eng::MeshRenderer>() : nullptr;
    animator = Owner()->GetComponentInChildren<eng::Animation>(true);
    if (headMesh)
        if (auto* m = headMesh->SharedMaterial(FaceSlot())) baseFacial = m->mainTexture;
    // Off until AniClear or AniFail switches it on, so no clip moves the model while the player
    // aims.
    if (animator) animator->SetEnabled(false);
    // The resting angles in degrees, read before a launch turns the arm; SetIdle returns to them.
    if (rotateArm) armRot = rotateArm->GetTransform()->EulerAngles();
    ragdoll.Collect(charObj.get(), rig.get());
    ragdoll.Freeze();
    isDrillPunch = false;
    StartRoutine(StartWindow());
}

eng::Routine Player::StartWindow() {
    co_await eng::WaitSeconds(START_WINDOW);
    // Collisions and the fall check in LateUpdate wait for this; liquid and a direct Die do not.
    init = true;
}

void Player::MountPunch(const std::string& name) {
    // Destroyed at once, so the old fist and the new one are never in the hand together.
    if (auto* old = punch.get()) Owner()->GetScene()->DestroyImmediate(old);
    punch = nullptr;
    trPunch = Owner()->GetScene()->FindWithTag("TrPunch");
    // Without an object tagged TrPunch there is nowhere to hold a fist, and the hand stays empty.
    if (!trPunch) return;
    auto* res = eng::Resources::Current();
    auto t = res ? res->Load<eng::Template>("Prefab/Punch/" + name) : nullptr;
    // Only a name from the table falls back to the first fist. The first fist has nothing further
    // to fall back to, and a missing drill leaves the hand empty rather than showing an ordinary
    // fist.
    if (!t && res && name != DEFAULT_PUNCH && name != DRILL_PUNCH) {
        Log::Error("Player: Prefab/Punch/{} is missing; holding {} instead", name, DEFAULT_PUNCH);
        t = res->Load<eng::Template>(std::string("Prefab/Punch/") + DEFAULT_PUNCH);
    }
    eng::SceneObject* o = t ? eng::Instantiate(*t, trPunch.get()) : nullptr;
    if (!o) return;
    auto* tr = o->GetTransform();
    // Overrides whatever pose the template was saved with, so each fist sits exactly on the mount.
    // The quaternion is w first, meaning no rotation.
    tr->SetLocalPosition({0, 0, 0});
    tr->SetLocalRotation({1, 0, 0, 0});
    tr->SetLocalScale({1, 1, 1});
    punch = o;
}

void Player::SetPunch() {
    std::string name = DEFAULT_PUNCH;
    if (const auto* info = TableManager::instance()->GetPunchInfo(UserDataManager::instance()->EquipPunchId()))
        name = info->punchName;
    MountPunch(name);
}

void Player::SetDrill() {
    MountPunch(DRILL_PUNCH);
    // Kept until the next successful fist launch, which hands it to the flying Punch and clears
    // it. When that flight comes home, MissileMovement calls SetPunch to put the ordinary fist
    // back.
    isDrillPunch = true;
}

// Angles run counter-clockwise: with rotateZ, z = 0 leaves the weapon pointing up and z = 90
// points it left. With no axis set the aim is ignored and the result is no rotation.
glm::quat Player::AimRotation(float z) const {
    const float r = glm::radians(z);
    if (rotateX) return glm::angleAxis(r, glm::vec3(1, 0, 0));
    if (rotateY) return glm::angleAxis(r, glm::vec3(0, 1, 0));
    if (rotateZ) return glm::angleAxis(r, glm::vec3(0, 0, 1));
    return {1, 0, 0, 0};
}

glm::vec3 Player::LaunchOrigin() const {
    if (GameAbove::Get()->LaunchHead() && rotateHead) return rotateHead->GetTransform()->Position();
    return leftWrist ? leftWrist->GetTransform()->Position() : GetTransform()->Position();
}

bool Player::LaunchJoystick(float z) {
    // SetIdle does not clear missileMove after an ordinary return, so the next launch relies on
    // the reference reading empty once its object has been destroyed.
    if (StageAbove::Get()->HasStageResult() || missileMove) return false;
    SetFacial(FacialType::Launch);
    const glm::quat q = AimRotation(z);
    eng::SceneObject* parent = StageAbove::Get()->StageRoot();
    auto* res = eng::Resources::Current();

    if (GameAbove::Get()->LaunchHead()) {
        if (!launchHead || !rotateHead) return false;
        SetActive(headObj, false);
        eng::SceneObject* o = eng::Instantiate(*launchHead.get(), parent);
        if (!o) return false;
        const glm::vec3 at = rotateHead->GetTransform()->Position();
        o->GetTransform()->SetPosition(at);
        o->GetTransform()->SetRotation(q);
        missileMove = o->GetComponent<MissileMovement>();
        if (!missileMove) return false;
        missileMove->SetMaterial();
        missileMove->SetFacial(FacialTexture());
        missileMove->SetPosZ(at.z - 0.25f);
        missileMove->AddLinePoint(at);
        return true;
    }

    // Hidden before the weapon is created; each failure below has to show it again, or the player
    // would be left without a fist.
    SetActive(launchPos, false);
    if (rotateArm) {
        if (ch3D)
            rotateArm->GetTransform()->SetRotation(q);
        else
            rotateArm->GetTransform()->SetLocalRotation(q);
    }
    std::string name = DEFAULT_PUNCH;
    // The flying weapon is found by the row's name, while SetPunch finds the held one by
    // punchName, so a new row needs a template under each.
    if (const auto* info = TableManager::instance()->GetPunchInfo(UserDataManager::instance()->EquipPunchId()))
        name = info->name;
    auto t = res ? res->Load<eng::Template>("Prefab/Weapon/" + name) : nullptr;
    if (!t && res && name != DEFAULT_PUNCH) {
        // A row without its weapon still lets the player play, with the first fist.
        Log::Error("Player: Prefab/Weapon/{} is missing; launching {} instead", name, DEFAULT_PUNCH);
        name = DEFAULT_PUNCH;
        t = res->Load<eng::Template>(std::string("Prefab/Weapon/") + DEFAULT_PUNCH);
    }
    eng::SceneObject* o = t ? eng::Instantiate(*t, parent) : nullptr;
    if (!o) {
        SetActive(launchPos, true);
        return false;
    }
    // Read after the arm has turned, so the flight starts from the aimed pose. StartClearOfWorld
    // may then move the start, given the line from arm to wrist.
    glm::vec3 wrist = leftWrist ? leftWrist->GetTransform()->Position() : GetTransform()->Position();
    if (rotateArm && leftWrist) wrist = Punch::StartClearOfWorld(rotateArm->GetTransform()->Position(), wrist);
    o->GetTransform()->SetPosition(wrist);
    o->GetTransform()->SetRotation(q);
    missileMove = o->GetComponent<MissileMovement>();
    if (!missileMove) {
        Log::Error("Player: Prefab/Weapon/{} has no MissileMovement", name);
        // Without MissileMovement nothing here would fly the object or bring it home, so it is
        // removed at once and the held fist shown again.
        o->GetScene()->DestroyImmediate(o);
        SetActive(launchPos, true);
        return false;
    }
    missileMove->SetMaterial();
    // Sets the depth that AddLinePoint gives its points, so it has to come first: a wrist at z 0
    // draws the arm at -0.25.
    missileMove->SetPosZ(wrist.z - 0.25f);
    // The first point is also the last one reached on the way back, so the flight ends at the
    // wrist it left.
    missileMove->AddLinePoint(wrist);
    if (isDrillPunch) {
        if (auto* p = o->GetComponent<Punch>()) p->SetDrillPunch();
        isDrillPunch = false;
    }
    return true;
}

void Player::SetIdle() {
    if (rotateArm) {
        auto* t = rotateArm->GetTransform();
        // Only the aimed axis is restored, the other two becoming zero: a rest of (0, 0, 30) with
        // rotateZ gives 30 degrees about z. With no axis set the arm is left as it is.
        if (rotateX)
            t->SetRotation(glm::angleAxis(glm::radians(armRot.x), glm::vec3(1, 0, 0)));
        else if (rotateY)
            t->SetRotation(glm::angleAxis(glm::radians(armRot.y), glm::vec3(0, 1, 0)));
        else if (rotateZ)
            t->SetRotation(glm::angleAxis(glm::radians(armRot.z), glm::vec3(0, 0, 1)));
    }
    SetActive(launchPos, true);
    if (GameAbove::Get()->LaunchHead()) SetActive(headObj, true);
}

void Player::DestroyFlight() {
    // The flight is removed on the spot, without the homecoming in MissileMovement, so SetIdle is
    // not called; ResetPunch shows the held fist itself.
    if (auto* m = missileMove.get()) Owner()->GetScene()->DestroyImmediate(m->Owner());
    missileMove = nullptr;
}

void Player::ResetPunch() {
    SetActive(launchPos, true);
    DestroyFlight();
}

void Player::SetFacial(FacialType facialType) {
    // Scare and the values after it are ignored, so the current face stays.
    if (!headMesh || static_cast<int>(facialType) >= static_cast<int>(FacialType::Scare)) return;
    auto tex = ResourceManager::instance()->GetFacial(facialType, true, baseFacial);
    if (auto* m = headMesh->GetMaterial(FaceSlot())) m->mainTexture = tex;
}

void Player::AniClear() {
    if (!animator) return;
    // OnEnable switched the clip player off, so it has to be switched on before a clip can play.
    animator->SetEnabled(true);
    animator->Play("Clear");
}

void Player::AniFail() {
    if (!animator) return;
    animator->SetEnabled(true);
    animator->Play("Fail");
}

void Player::LateUpdate() {
    // Watches for the player being knocked off its place. The first time its body moves faster
    // than DEADLY_SPEED after the start window, the flight is called off; isDrop keeps this from
    // repeating every frame of the fall.
    if (!init || isDrop || !rig || rig->Speed() <= DEADLY_SPEED) return;
    isDrop = true;
    if (auto* m = missileMove.get())
        if (auto* p = m->GetComponent<Punch>()) p->Return();
    ResetPunch();
}

eng::Routine Player::StartFail() {
    co_await StageAbove::Get()->StageFail(true, StageFailCause::PlayerKnockedOut);
}

void Player::Die(const glm::vec3& pos) {
    if (isDie) return;
    isDie = true;
    SoundManager::instance()->Play(SoundType::DieEnemy);
    SetFacial(FacialType::Die);
    // Bodies are gathered again just before the release, so the ragdoll is built from the model as
    // it is now.
    ragdoll.Collect(charObj.get(), rig.get());
    ragdoll.Release(this, animator.get());
    DestroyFlight();
    if (body) Ragdoll::Bleed(body->GetTransform(), pos, true, true);
    StartRoutine(StartFail());
}

void Player::OnTriggerEnter2D(eng::Collider2D* other) {
    if (!other || !other->CompareTag("Metaball_liquid")) return;
    // Once the stage has its result, liquid that arrives late changes nothing.
    if (StageAbove::Get()->HasStageResult() || isDie) return;
    Die({0, 0, 0});
}

void Player::OnCollisionEnter2D(const eng::Collision2D& c) {
    if (!init || isDie || StageAbove::Get()->HasStageResult() || !c.gameObject) return;
    const bool blast = c.gameObject->CompareTag("Explosion");
    // Leaves before the speed tests too, so the push of a blast that spares the launcher is not
    // counted as a deadly hit.
    if (const auto* e = blast ? c.gameObject->GetComponent<Explosion>() : nullptr; e && e->SparesLauncher()) return;
    // A missile or a blast kills at any speed; other contacts need more than 1 unit per second,
    // from the player's body or the impact. A body at 0.4 hit at a relative 1.5 dies; exactly 1
    // does not kill.
    const bool deadly = c.gameObject->CompareTag("Missile") || blast || (rig && rig->Speed() > DEADLY_SPEED) ||
                        glm::length(c.relativeVelocity) > DEADLY_SPEED;
    if (!deadly) return;
    isDie = true;
    SoundManager::instance()->Play(SoundType::DieEnemy);
    SetFacial(FacialType::Die);
    ragdoll.Release(this, animator.get());
    const glm::vec3 p = c.contacts.empty() ? GetTransform()->Position() : glm::vec3(c.contacts.front().point, 0);
    if (body) Ragdoll::Bleed(body->GetTransform(), p, false, false);
    // After Release, so the throw acts on the freed bodies. Only a blast throws; other deadly hits
    // leave the ragdoll to the motion it has.
    if (blast) ragdoll.ThrowByBlast(c.gameObject, p);
    DestroyFlight();
    StartRoutine(StartFail());
}
