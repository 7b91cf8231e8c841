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

/// Plays an object's default clip forward or backward from its end.
void PlayClip(eng::Animation* animation, bool forward);
