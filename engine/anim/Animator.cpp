/*
 * Plays one named state at a time on top of a ClipPlayer, by cut or by blend, and remembers its
 * name in current_. The states are built once from their definitions, on first need, and the start
 * state is played from its beginning on every enable. Enabled instances are listed for the
 * animation system to step.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"

namespace eng {

namespace {
std::vector<Animator*>& AnimatorRegistry() {
    static std::vector<Animator*> all;
    return all;
}
}  // namespace

const std::vector<Animator*>& Animator::All() {
    return AnimatorRegistry();
}

void Animator::Describe(Fields& f) {
    f("states", states);
    f("defaultState", defaultState);
    f("speed", speed);
}

void Animator::EnsureStates() {
    if (made_) return;
    made_ = true;
    player_.SetOwner(Owner());
    for (auto& d : states) {
        if (!d.clip) continue;
        if (auto* s = player_.Add(d.clip.Shared(), d.name)) {
            // A state that does not loop holds its last frame and stays enabled, so it still
            // counts as playing.
            s->wrapMode = d.loop ? WrapMode::Loop : WrapMode::ClampForever;
            s->speed = d.speed;
        }
    }
}

void Animator::Awake() {
    EnsureStates();
}

void Animator::OnEnable() {
    AnimatorRegistry().push_back(this);
    EnsureStates();
    const std::string start = defaultState.empty() && !states.empty() ? states.front().name : defaultState;
    if (!start.empty()) Play(start, 0);
}

void Animator::OnDisable() {
    std::erase(AnimatorRegistry(), this);
}
Animator::~Animator() {
    std::erase(AnimatorRegistry(), this);
}

// Looks at the definitions, so a state without a clip is found here although Play cannot start it.
bool Animator::HasState(std::string_view state) const {
    return std::any_of(states.begin(), states.end(), [&](const auto& d) { return d.name == state; });
}

void Animator::Play(std::string_view state, float normalizedTime) {
    EnsureStates();
    if (normalizedTime < 0 && current_ == state && player_.IsPlaying(state)) return;
    if (!player_.Play(state)) {
        Log::Warning("Animator on {}: no state {}", Owner()->Name(), state);
        return;
    }
    // ClipPlayer::Play has reset the time to 0; this moves it, so 0.5 in a 2-second clip starts at
    // 1. The default of -1 becomes 0.
    if (auto* s = player_.Find(state)) s->SetNormalizedTime(std::max(0.0f, normalizedTime));
    current_ = std::string(state);
    // Shows the new pose at once instead of at the next step.
    player_.Sample();
}

void Animator::CrossFade(std::string_view state, float seconds) {
    EnsureStates();
    // Asking again for the current state neither restarts it nor its fade.
    if (current_ == state) return;
    if (!player_.CrossFade(state, seconds)) {
        Log::Warning("Animator on {}: no state {}", Owner()->Name(), state);
        return;
    }
    current_ = std::string(state);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    AnimatorStateInfo info;
    info.name = current_;
    for (const auto& s : player_.States())
        if (s->name == current_) {
            info.normalizedTime = s->normalizedTime();
            info.length = s->length();
        }
    return info;
}

}  // namespace eng
