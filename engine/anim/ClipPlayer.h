#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/PropertyBinding.h"
#include "engine/base/Object.h"

namespace eng {

class SceneObject;

/// A clip being played: its time, speed, weight and wrap.
class AnimationState {
public:
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float time = 0;
    float speed = 1;
    float weight = 0;
    bool enabled = false;
    WrapMode wrapMode = WrapMode::Default;

    float length() const { return clip ? clip->length : 0; }
    float normalizedTime() const { return length() > 0 ? time / length() : 0; }
    void SetNormalizedTime(float t) { time = t * length(); }
    WrapMode EffectiveWrap() const;

private:
    friend class ClipPlayer;
    float fadeTarget_ = 1, fadeRate_ = 0;
    bool fresh_ = false;
    std::vector<std::optional<PropertyBinding>> bindings_;
};

/// Plays clips on an object: play (alone), cross-fade (weights blend the
/// tracks over the fade), stop, and the events passed each step. Shared by
/// the clip player component and the state animator.
class ClipPlayer {
public:
    explicit ClipPlayer(SceneObject* owner = nullptr) : owner_(owner) {}
    void SetOwner(SceneObject* owner) { owner_ = owner; }

    AnimationState* Add(std::shared_ptr<AnimationClip> clip, const std::string& name);
    AnimationState* Find(std::string_view name);
    const std::vector<std::unique_ptr<AnimationState>>& States() const { return states_; }

    bool Play(std::string_view name);
    bool CrossFade(std::string_view name, float fadeLength);
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool AnyPlaying() const;

    /// Advances by dt seconds, samples and calls the events passed.
    void Step(float dt);
    /// Applies the current times without advancing.
    void Sample();

private:
    struct PendingEvent {
        std::string name;
        int value;
    };
    void Bind(AnimationState& s);
    void Advance(AnimationState& s, float dt, std::vector<PendingEvent>& events, std::vector<AnimationState*>& ended);
    SceneObject* owner_;
    std::vector<std::unique_ptr<AnimationState>> states_;
};

}  // namespace eng
