#pragma once
#include <string>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/content/Fields.h"
#include "engine/scene/Component.h"

namespace eng {

/// A named state of an animator: its clip, whether it loops, its speed.
struct AnimatorStateDef {
    std::string name;           ///< the state's name, which Play and the game's code use
    Asset<AnimationClip> clip;  ///< the clip the state plays
    bool loop = true;           ///< the state's clip loops
    float speed = 1;            ///< the state's playback speed
    void Describe(Fields& f) {
        f("name", name);
        f("clip", clip);
        f("loop", loop);
        f("speed", speed);
    }
};

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;
    float length = 0;
    bool IsName(std::string_view n) const { return name == n; }
};

/// A state animator: named states played by name (cut or blended); it
/// starts in its default state each time it is enabled.
class Animator : public Component {
    RH_COMPONENT(Animator)
public:
    std::vector<AnimatorStateDef> states;  ///< the states it can play, each a named clip
    std::string defaultState;              ///< the state it starts in (the first when empty)
    float playbackSpeed = 1;               ///< the playback speed of every state, times each state's own

    void Describe(Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~Animator() override;

    /// normalizedTime below 0: a state already playing goes on where it is.
    void Play(std::string_view state, float normalizedTime = -1);
    void CrossFade(std::string_view state, float seconds);
    bool HasState(std::string_view state) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    const std::string& CurrentState() const { return current_; }
    void Step(float dt) { player_.Step(dt * playbackSpeed); }

    static const std::vector<Animator*>& All();

private:
    void EnsureStates();
    ClipPlayer player_;
    std::string current_;
    bool made_ = false;
};

}  // namespace eng
