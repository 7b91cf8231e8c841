/*
 * Moves an object's default clip by hand. Play picks the direction and holds the clip's own speed
 * at 0, Update steps currentTime by the frame time, and Apply poses the object at that time.
 * currentTime is kept between calls, so turning round half-way goes on from the pose already
 * reached.
 */
#include "game/actors/SwitchTargetAnim.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/time/Time.h"

std::string DefaultClipName(eng::Animation* a) {
    if (!a) return {};
    if (a->clip) return a->clip->name;
    if (!a->clips.empty() && a->clips.front()) return a->clips.front()->name;
    return {};
}

void SwitchTargetAnim::Awake() {
    animation = GetComponent<eng::Animation>();
    aniName = DefaultClipName(animation.get());
    if (auto* st = animation && !aniName.empty() ? animation->GetState(aniName) : nullptr) {
        // The clip's own starting time is taken over, so the first Play continues from there.
        animLength = st->length();
        currentTime = st->time;
    }
}

void SwitchTargetAnim::Play(bool forward) {
    if (!animation || aniName.empty()) return;
    playForward = forward;
    if (auto* st = animation->GetState(aniName)) {
        animLength = st->length();
        animation->Play(aniName);
        st->speed = 0;  // moved by hand
        st->time = currentTime;
    }
    play = true;
}

void SwitchTargetAnim::Apply() {
    if (auto* st = animation ? animation->GetState(aniName) : nullptr) {
        st->speed = 0;
        st->time = currentTime;
        animation->Sample();
    }
}

void SwitchTargetAnim::Update() {
    if (!play) return;
    const float dt = eng::Time::DeltaTime();
    // With a length of 2, a step of 0.1 from 1.95 is held at 2 and ends the motion; Apply still
    // runs, so the end pose is shown.
    if (playForward) {
        currentTime += dt;
        if (currentTime >= animLength) {
            currentTime = animLength;
            play = false;
        }
    } else {
        currentTime -= dt;
        if (currentTime <= 0) {
            currentTime = 0;
            play = false;
        }
    }
    Apply();
}
