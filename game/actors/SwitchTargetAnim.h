#pragma once
#include <string>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace eng {
class Animation;
}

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

/// The clip an object plays by default: its own, else the first of its list.
std::string DefaultClipName(eng::Animation* animation);
