#pragma once
#include <memory>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/content/Fields.h"
#include "engine/scene/Component.h"

namespace eng {

/// The clip player: named clips played, cross-faded, stopped and sampled;
/// the default clip plays when the object is shown (playAutomatically).
class Animation : public Component {
    RH_COMPONENT(Animation)
public:
    Asset<AnimationClip> clip;                ///< the default clip
    std::vector<Asset<AnimationClip>> clips;  ///< every clip it can play, by name
    bool playAutomatically = true;            ///< the default clip plays when the object starts
    /// What every clip does at its end, unless its own wrap mode says (once, loop, ping-pong, hold the last frame)
    WrapMode wrapMode = WrapMode::Default;

    void Describe(Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~Animation() override;

    bool Play();
    bool Play(std::string_view name);
    bool CrossFade(std::string_view name, float fadeLength = 0.3f);
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name) const { return player_.IsPlaying(name); }
    bool isPlaying() const { return player_.AnyPlaying(); }
    AnimationState* operator[](std::string_view name) { return player_.Find(name); }
    AnimationState* GetState(std::string_view name) { return player_.Find(name); }
    void AddClip(std::shared_ptr<AnimationClip> c, const std::string& name);
    int GetClipCount() const { return static_cast<int>(player_.States().size()); }
    void Sample() { player_.Sample(); }
    /// Called by the animation system once a frame.
    void Step(float dt) { player_.Step(dt); }

    static const std::vector<Animation*>& All();

private:
    void EnsureStates();
    ClipPlayer player_;
    bool statesMade_ = false;
};

}  // namespace eng
