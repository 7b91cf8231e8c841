#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/PropertyBinding.h"
#include "engine/base/Object.h"

namespace eng {

class SceneObject;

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
