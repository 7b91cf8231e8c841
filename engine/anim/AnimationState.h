/*
 * Holds the playback data of one named clip. ClipPlayer, a friend, moves time and weight and keeps
 * the fade and the resolved properties here between frames.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/PropertyBinding.h"

namespace eng {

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
    // Set when play starts, so the first step also fires events exactly at the start time.
    bool fresh_ = false;
    // One entry per clip track, same index; empty where nothing was resolved.
    std::vector<std::optional<PropertyBinding>> bindings_;
};

}  // namespace eng
