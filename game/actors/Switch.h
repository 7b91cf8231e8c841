#pragma once
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "game/base/Enums.h"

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

    /// What a hit does to the targets: play their clips, move, destroy, explode, free or motor their joints, or
    /// change their bodies
    SwitchType m_switchType = SwitchType::None;
    std::vector<eng::Ref<eng::SceneObject>> m_targets;  ///< the objects the switch acts on
    float switchOffWaitTime = 3;  ///< seconds an animated switch stays on before it and its targets play back
    /// An animated switch touched by a trigger plays backwards and stays on; hit, it re-arms after
    /// aniReverseWaitTime
    bool isAniReverse = false;
    float aniReverseWaitTime = 0;  ///< seconds a reversed switch waits after a hit before it can be hit again
    /// A switch this one turns off (so it can be used again) when a trigger turns this one on
    eng::Ref<Switch> switchOff;
    /// Only SwitchOn() turns it on (a struck struct, for instance): touches and hits do nothing
    bool isUseSwitchOn = false;
    bool isOn = false;
    bool isCut = false;
};

/// Plays an object's default clip forward or backward from its end.
void PlayClip(eng::Animation* animation, bool forward);
