/*
 * Component front end of a ClipPlayer: it turns the clip fields into named states, once, and
 * forwards play, fade and stop calls to them. Calls that need the states build them on demand, so
 * they also work before Awake. Enabled instances sit in a static list, which the animation system
 * walks to step them.
 */
#include "engine/anim/Animation.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"

namespace eng {

namespace {
std::vector<Animation*>& AnimationRegistry() {
    static std::vector<Animation*> all;
    return all;
}
}  // namespace

const std::vector<Animation*>& Animation::All() {
    return AnimationRegistry();
}

void Animation::Describe(Fields& f) {
    f("clip", clip);
    f("clips", clips);
    f("playAutomatically", playAutomatically);
    f("wrapMode", wrapMode);
}

void Animation::EnsureStates() {
    if (statesMade_) return;
    statesMade_ = true;
    player_.SetOwner(Owner());
    // A clip listed twice under one name, such as the default one repeated in clips, ends up as a
    // single state, because Add reuses the name.
    auto add = [&](const Asset<AnimationClip>& a) {
        if (!a) return;
        auto* s = player_.Add(a.Shared(), a->name);
        // Anything but Default here wins over the clip's own wrap mode, see
        // AnimationState::EffectiveWrap.
        if (s) s->wrapMode = wrapMode;
    };
    add(clip);
    for (const auto& c : clips) add(c);
}

void Animation::Awake() {
    EnsureStates();
}

void Animation::OnEnable() {
    AnimationRegistry().push_back(this);
    if (playAutomatically) Play();
}

void Animation::OnDisable() {
    std::erase(AnimationRegistry(), this);
}
// Does nothing after OnDisable; otherwise it keeps a dead pointer out of the list.
Animation::~Animation() {
    std::erase(AnimationRegistry(), this);
}

bool Animation::Play() {
    EnsureStates();
    // Having no default clip is a normal case, so there is no warning.
    if (!clip) return false;
    return player_.Play(clip->name);
}

bool Animation::Play(std::string_view name) {
    EnsureStates();
    if (player_.Play(name)) return true;
    Log::Warning("Animation on {}: no clip named {}", Owner()->Name(), name);
    return false;
}

bool Animation::CrossFade(std::string_view name, float fadeLength) {
    EnsureStates();
    if (player_.CrossFade(name, fadeLength)) return true;
    Log::Warning("Animation on {}: no clip named {}", Owner()->Name(), name);
    return false;
}

void Animation::Stop() {
    player_.Stop();
}
void Animation::Stop(std::string_view name) {
    player_.Stop(name);
}

void Animation::AddClip(std::shared_ptr<AnimationClip> c, const std::string& name) {
    EnsureStates();
    player_.Add(std::move(c), name);
}

}  // namespace eng
