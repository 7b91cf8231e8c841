#pragma once
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "game/core/Enums.h"

namespace eng {
class Animation;
}

/// A button or lever: when struck it acts on its targets by its type
/// (animate, move, destroy, set off bombs, release joints, change bodies).
class Switch : public eng::Component {
    RH_COMPONENT(Switch)
public:
    void Describe(eng::Fields& f) override;

    void SwitchOn();
    /// The fixture-group event of destructible ground: a split or a cut.
    void OnFixtureGroup();

    SwitchType GetSwitchType() const { return m_switchType; }
    bool IsOn() const { return isOn; }
    void SetIsOn(bool on) { isOn = on; }
    bool IsCut() const { return isCut; }

protected:
    void OnTriggerEnter2D(eng::Collider2D* other) override;
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;

private:
    eng::Routine SwitchOffLater();
    eng::Routine Rearm();
    eng::Routine CutAfterFrame();
    void PlayOwn(bool forward);
    void AnimateTargets(bool forward, bool useTargetAnim);
    bool ActCommon();  ///< the types that act the same however fired; false for the others

    SwitchType m_switchType = SwitchType::None;
    std::vector<eng::Ref<eng::SceneObject>> m_targets;
    float switchOffWaitTime = 3;
    bool isAniReverse = false;
    float aniReverseWaitTime = 0;
    eng::Ref<Switch> switchOff;
    bool isUseSwitchOn = false;
    bool isOn = false;
    bool isCut = false;
};

/// An animated target moved by hand under a switch: forward or back from
/// where it stands, turning round half-way when told.
class SwitchTargetAnim : public eng::Component {
    RH_COMPONENT(SwitchTargetAnim)
public:
    void Play(bool forward);
    void Stop() { play = false; }
    bool Playing() const { return play; }
    bool PlayingForward() const { return playForward; }
    float CurrentTime() const { return currentTime; }
    float Length() const { return animLength; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Apply();
    eng::Ref<eng::Animation> animation;
    std::string aniName;
    float animLength = 0;
    float currentTime = 0;
    bool play = false;
    bool playForward = true;
};

/// A loose structure: thrown by blasts, or, when it reacts to the fist, set
/// turning by a punch through its hinge motor.
class Struct : public eng::Component {
    RH_COMPONENT(Struct)
public:
    void Describe(eng::Fields& f) override;

protected:
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;

private:
    bool isCollisionPunch = false;
};

/// Plays an object's default clip forward or backward from its end.
void PlayClip(eng::Animation* animation, bool forward);
