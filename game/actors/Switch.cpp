/*
 * Turns a touch, a direct SwitchOn call or a fixture-group event into an action on the target
 * objects, chosen by m_switchType. The two contact handlers and SwitchOn share the isOn latch and
 * return while it is set. Each of them handles Ani itself, as direction and timing differ, and
 * leaves most other types to ActCommon. Here the latch is cleared only by the Ani routines or by
 * another switch that names this one in switchOff, so other types normally act once.
 */
#include "game/actors/Switch.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Tween.h"
#include "engine/content/Fields.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/terrain/FixtureGroup.h"
#include "engine/time/Time.h"
#include "game/actors/Bomb.h"
#include "game/actors/Explosion.h"
#include "game/actors/ExplosionForce.h"
#include "game/actors/SwitchTargetAnim.h"

namespace {
eng::Animation* AnimOf(eng::SceneObject* o) {
    return o ? o->GetComponent<eng::Animation>() : nullptr;
}
}  // namespace

// Plays the default clip from its start, or from its end at speed -1 when going backward. A
// missing clip name means nothing is played.
void PlayClip(eng::Animation* a, bool forward) {
    const std::string name = DefaultClipName(a);
    if (name.empty()) return;
    if (auto* st = a->GetState(name)) {
        st->SetNormalizedTime(forward ? 0.0f : 1.0f);
        st->speed = forward ? 1.0f : -1.0f;
    }
    a->CrossFade(name);
    // A fresh cross-fade may restart the state: keep the direction asked for.
    if (auto* st = a->GetState(name)) {
        st->speed = forward ? 1.0f : -1.0f;
        // A reversed state at time 0 is already at its finish, so it is moved back to the end.
        if (!forward && st->time <= 0) st->SetNormalizedTime(1.0f);
    }
}

void Switch::Describe(eng::Fields& f) {
    f("m_switchType", m_switchType);
    f("m_targets", m_targets);
    f("switchOffWaitTime", switchOffWaitTime);
    f("isAniReverse", isAniReverse);
    f("aniReverseWaitTime", aniReverseWaitTime);
    f("switchOff", switchOff);
    f("isUseSwitchOn", isUseSwitchOn);
    f.Handler("OnFixtureGroup", [this](int) { OnFixtureGroup(); });
}

void Switch::PlayOwn(bool forward) {
    PlayClip(AnimOf(Owner()), forward);
}

// With useTargetAnim, a target's SwitchTargetAnim takes the call; targets without one play their
// default clip instead.
void Switch::AnimateTargets(bool forward, bool useTargetAnim) {
    for (auto& t : m_targets) {
        if (!t) continue;
        if (auto* ta = useTargetAnim ? t->GetComponent<SwitchTargetAnim>() : nullptr)
            ta->Play(forward);
        else
            PlayClip(AnimOf(t.get()), forward);
    }
}

// Holds the actions that need no timing and returns whether the type was one of them. Ani,
// HingeUseMotor and the fixture-group types end in the default branch, where nothing happens.
// Targets that are null or lack the needed component are passed over.
bool Switch::ActCommon() {
    switch (m_switchType) {
        case SwitchType::Move:
            for (auto& t : m_targets)
                if (t) eng::Tween::PlayOn(t.get());
            return true;
        case SwitchType::Destory:
            for (auto& t : m_targets)
                if (t) Owner()->GetScene()->Destroy(t.get());
            return true;
        case SwitchType::Bomb:
            for (auto& t : m_targets)
                if (auto* b = t ? t->GetComponent<Bomb>() : nullptr) b->OnExplosion();
            return true;
        case SwitchType::JointDisconnect:
            for (auto& t : m_targets)
                if (auto* j = t ? t->GetComponent<eng::HingeJoint2D>() : nullptr) j->SetEnabled(false);
            return true;
        case SwitchType::RigBodyTypeDynamic:
        case SwitchType::RigBodyTypeKinematic:
            for (auto& t : m_targets)
                if (auto* r = t ? t->GetComponent<eng::Rigidbody2D>() : nullptr)
                    r->SetBodyType(m_switchType == SwitchType::RigBodyTypeDynamic ? eng::RigidbodyType2D::Dynamic
                                                                                  : eng::RigidbodyType2D::Kinematic);
            return true;
        default:
            return false;
    }
}

// Accepts enemies and ragdolls as well as missiles and fists, unlike the collision handler.
// isUseSwitchOn shuts out both kinds of contact and leaves SwitchOn working.
void Switch::OnTriggerEnter2D(eng::Collider2D* other) {
    if (isUseSwitchOn || isOn || !other) return;
    if (!other->CompareTag("Missile") && !other->CompareTag("Punch") && !other->CompareTag("Enemy") &&
        !other->CompareTag("Ragdoll"))
        return;
    isOn = true;
    PlayOwn(!isAniReverse);
    if (m_switchType == SwitchType::Ani) {
        // Lets the paired switch fire again. If its SwitchOffLater is still waiting, it finds isOn
        // false and ends without playing anything.
        if (switchOff) switchOff->isOn = false;
        AnimateTargets(!isAniReverse, true);
        // A reversed switch starts no timer, so it stays on until another switch releases it.
        if (!isAniReverse) StartRoutine(SwitchOffLater());
        return;
    }
    ActCommon();
}

void Switch::OnCollisionEnter2D(const eng::Collision2D& c) {
    if (isUseSwitchOn || isOn || !c.gameObject) return;
    if (!c.gameObject->CompareTag("Missile") && !c.gameObject->CompareTag("Punch")) return;
    isOn = true;
    PlayOwn(true);
    if (m_switchType == SwitchType::Ani) {
        AnimateTargets(true, false);
        // The clips run forward in both cases. Rearm only clears the latch after its wait, while
        // SwitchOffLater also plays everything backward.
        StartRoutine(isAniReverse ? Rearm() : SwitchOffLater());
        return;
    }
    ActCommon();
}

// Does not look at isUseSwitchOn, so it works for either setting. This is the only entry where
// HingeUseMotor has an effect.
void Switch::SwitchOn() {
    if (isOn) return;
    isOn = true;
    switch (m_switchType) {
        case SwitchType::Ani:
            PlayOwn(true);
            AnimateTargets(true, false);
            StartRoutine(SwitchOffLater());
            break;
        case SwitchType::HingeUseMotor:
            for (auto& t : m_targets)
                if (auto* j = t ? t->GetComponent<eng::HingeJoint2D>() : nullptr) j->SetUseMotor(true);
            break;
        case SwitchType::RigBodyTypeDynamic:
        case SwitchType::RigBodyTypeKinematic:
            break;  // only a contact changes bodies
        default:
            ActCommon();
            break;
    }
}

eng::Routine Switch::SwitchOffLater() {
    co_await eng::WaitSeconds(switchOffWaitTime);
    // The latch may have been cleared during the wait by another switch, which then decides the
    // animation.
    if (!isOn) co_return;
    isOn = false;
    PlayOwn(false);
    AnimateTargets(false, true);
}

eng::Routine Switch::Rearm() {
    co_await eng::WaitSeconds(aniReverseWaitTime);
    isOn = false;
}

// HingeDisconnect puts its cut off to the end of the frame; JointDisconnectSplit cuts at once, and
// only on targets that have a FixtureGroup. Neither looks at isOn.
void Switch::OnFixtureGroup() {
    if (m_switchType == SwitchType::HingeDisconnect) {
        isCut = true;
        StartRoutine(CutAfterFrame());
    } else if (m_switchType == SwitchType::JointDisconnectSplit) {
        for (auto& t : m_targets)
            if (t && t->GetComponent<eng::FixtureGroup>())
                if (auto* j = t->GetComponent<eng::HingeJoint2D>()) j->SetEnabled(false);
    }
}

eng::Routine Switch::CutAfterFrame() {
    co_await eng::WaitEndOfFrame{};
    // With the type set to None, later fixture-group events find nothing to do.
    m_switchType = SwitchType::None;
    isCut = false;
    // Goes through the whole scene rather than m_targets: each object tagged Ground that has a
    // Switch is affected.
    for (auto* o : Owner()->GetScene()->FindObjectsWithTag("Ground")) {
        if (!o->GetComponent<Switch>()) continue;
        auto joints = o->GetComponents<eng::HingeJoint2D>();
        // An object without a FixtureGroup loses its first hinge. One with a group loses its
        // second, so with a single hinge it stays attached.
        if (!o->GetComponent<eng::FixtureGroup>()) {
            if (!joints.empty()) joints.front()->SetEnabled(false);
        } else if (joints.size() > 1) {
            joints[1]->SetEnabled(false);
        }
    }
}
