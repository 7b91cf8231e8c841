/*
 * Plays, blends and samples named clips on one owner object. Play and CrossFade only set up the
 * states' time, weight and fade. Step then moves them on, gathers the events passed, lets Sample
 * write the mixed values to the object, switches off what has finished and calls the event
 * handlers last. All methods share the list of states, which holds one state per name.
 */
#include "engine/anim/ClipPlayer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/anim/Handlers.h"
#include "engine/scene/SceneObject.h"

namespace eng {

AnimationState* ClipPlayer::Add(std::shared_ptr<AnimationClip> clip, const std::string& name) {
    if (!clip) return nullptr;
    // A known name keeps its state, with time and weight, and only swaps the clip. The bindings go
    // because they match the old clip's tracks by index.
    if (auto* s = Find(name)) {
        s->clip = std::move(clip);
        s->bindings_.clear();
        return s;
    }
    auto s = std::make_unique<AnimationState>();
    s->name = name;
    s->clip = std::move(clip);
    states_.push_back(std::move(s));
    return states_.back().get();
}

AnimationState* ClipPlayer::Find(std::string_view name) {
    for (auto& s : states_)
        if (s->name == name) return s.get();
    return nullptr;
}

bool ClipPlayer::Play(std::string_view name) {
    AnimationState* target = Find(name);
    if (!target) return false;
    for (auto& s : states_)
        if (s.get() != target) {
            s->enabled = false;
            s->weight = 0;
        }
    target->enabled = true;
    target->time = 0;
    target->weight = 1;
    target->fadeTarget_ = 1;
    target->fadeRate_ = 0;
    target->fresh_ = true;
    return true;
}

// Weights move by 1 / fadeLength per second: with 0.3, a step of 0.1 takes the target from 0 to
// 0.33 and the old clip from 1 to 0.67. A state that starts at part weight arrives sooner.
bool ClipPlayer::CrossFade(std::string_view name, float fadeLength) {
    AnimationState* target = Find(name);
    if (!target) return false;
    if (fadeLength <= 0) return Play(name);
    const float rate = 1.0f / fadeLength;
    for (auto& s : states_) {
        if (s.get() == target || !s->enabled) continue;
        s->fadeTarget_ = 0;
        s->fadeRate_ = rate;
    }
    // A target still running, perhaps fading out, keeps its time and weight and just turns back
    // towards 1.
    if (!target->enabled) {
        target->enabled = true;
        target->time = 0;
        target->weight = 0;
        target->fresh_ = true;
    }
    target->fadeTarget_ = 1;
    target->fadeRate_ = rate;
    return true;
}

// The object keeps the values last written to it; nothing is put back.
void ClipPlayer::Stop() {
    for (auto& s : states_) {
        s->enabled = false;
        s->time = 0;
        s->weight = 0;
    }
}

void ClipPlayer::Stop(std::string_view name) {
    if (auto* s = Find(name)) {
        s->enabled = false;
        s->time = 0;
        s->weight = 0;
    }
}

// True also for a state that is fading out or holding its last frame.
bool ClipPlayer::IsPlaying(std::string_view name) const {
    for (auto& s : states_)
        if (s->name == name) return s->enabled;
    return false;
}

bool ClipPlayer::AnyPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled; });
}

// Ties each track to its object and property. When all are valid nothing is looked up; otherwise
// only the missing or dead ones are, at every sample, so a child that appears later is picked up.
void ClipPlayer::Bind(AnimationState& s) {
    if (!s.clip || !owner_) return;
    if (s.bindings_.size() == s.clip->tracks.size()) {
        bool ok = true;
        for (auto& b : s.bindings_) ok &= b && b->Valid();
        if (ok) return;
    }
    s.bindings_.resize(s.clip->tracks.size());
    for (size_t i = 0; i < s.clip->tracks.size(); ++i) {
        auto& b = s.bindings_[i];
        if (b && b->Valid()) continue;
        const auto& tr = s.clip->tracks[i];
        SceneObject* target = tr.path.empty() ? owner_ : owner_->Find(tr.path);
        b = PropertyBinding::Resolve(target, tr.property);
    }
}

void ClipPlayer::Advance(AnimationState& s, float dt, std::vector<PendingEvent>& events,
                         std::vector<AnimationState*>& ended) {
    const float len = s.length();
    const WrapMode wrap = s.EffectiveWrap();
    const float from = s.time;
    const bool fresh = s.fresh_;
    s.fresh_ = false;
    float to = from + dt * s.speed;
    // Covers times after a up to and including b, so an event on the border of two steps fires
    // once: 0.4 to 0.5 takes the one at 0.5, the next step does not. A fresh start includes a
    // itself.
    auto collect = [&](float a, float b, bool inclusiveStart) {
        if (!s.clip) return;
        for (const auto& e : s.clip->events)
            if ((inclusiveStart ? e.time >= a : e.time > a) && e.time <= b)
                events.push_back({e.functionName, e.intParameter});
    };
    // A clip without length is a single pose at time 0; with Once it ends in this same step.
    if (len <= 0) {
        collect(-1, 0, true);
        if (wrap == WrapMode::Once) ended.push_back(&s);
        s.time = 0;
        return;
    }
    if (wrap == WrapMode::Loop || wrap == WrapMode::PingPong) {
        // Events of every pass the step crossed.
        float a = from;
        bool first = fresh;
        const float span = wrap == WrapMode::PingPong ? 2 * len : len;
        // At most 16 passes are unwound in a step, which bounds the work when dt dwarfs the clip.
        // The time left over stays in s.time, and Sample folds it back into range.
        int guard = 0;
        while (to > span && guard++ < 16) {
            collect(wrap == WrapMode::PingPong ? std::fmod(a, len) : a, len, first);
            // After a wrap, events at time 0 count too. Looping with length 1, a step from 0.9 to
            // 1.2 collects 0.9 to 1, then 0 to 0.2, and leaves the time at 0.2.
            first = true;
            a = 0;
            to -= span;
        }
        collect(a, std::min(to, len), first);
        s.time = to;
        return;
    }
    if (to >= len) {
        collect(from, len, fresh);
        // Holding the time at the end lets Sample write the final pose. ClampForever stays here,
        // and later steps collect nothing more.
        s.time = len;
        if (wrap == WrapMode::Once) ended.push_back(&s);
        return;
    }
    collect(from, to, fresh);
    s.time = to;
}

void ClipPlayer::Step(float dt) {
    std::vector<PendingEvent> events;
    std::vector<AnimationState*> ended;
    for (auto& s : states_) {
        if (!s->enabled) continue;
        if (s->fadeRate_ > 0) {
            const float d = s->fadeRate_ * dt;
            s->weight = s->weight < s->fadeTarget_ ? std::min(s->fadeTarget_, s->weight + d)
                                                   : std::max(s->fadeTarget_, s->weight - d);
            if (s->weight == s->fadeTarget_) s->fadeRate_ = 0;
        }
        Advance(*s, dt, events, ended);
    }
    // Must come before the finished states are switched off, or their last frame would never be
    // written.
    Sample();
    for (auto* s : ended) {
        s->enabled = false;
        s->time = 0;
    }
    // A faded-out state is dropped only once its weight has reached 0.
    for (auto& s : states_)
        if (s->enabled && s->fadeTarget_ == 0 && s->weight <= 0) {
            s->enabled = false;
            s->time = 0;
        }
    if (events.empty() || !owner_) return;
    // Handlers may play other clips or destroy the object.
    Ref<SceneObject> keep(owner_);
    // Handlers run after all loops over the states, since they may change them; the loop stops as
    // soon as the owner is gone.
    for (const auto& e : events) {
        if (!keep) break;
        InvokeHandler(keep.get(), e.name, e.value, true);
    }
}

void ClipPlayer::Sample() {
    struct Acc {
        const PropertyBinding* binding;
        float weight = 0, value = 0, topWeight = -1, topValue = 0;
        bool discrete = false;
    };
    // Keyed by object and property, so clips that drive the same number are mixed: weight 0.25 at
    // 8 and 0.75 at 4 give 5.
    std::map<std::pair<SceneObject*, std::string>, Acc> acc;
    int active = 0;
    for (auto& s : states_) {
        if (!s->enabled || !s->clip) continue;
        ++active;
        Bind(*s);
        float t = s->time;
        const float len = s->length();
        if (len > 0) {
            if (s->EffectiveWrap() == WrapMode::Loop) t = std::fmod(t, len);
            if (s->EffectiveWrap() == WrapMode::PingPong) {
                t = std::fmod(t, 2 * len);
                // The way back of a ping-pong: with length 1, time 1.3 reads the curve at 0.7.
                if (t > len) t = 2 * len - t;
            }
            t = std::clamp(t, 0.0f, len);
        }
        for (size_t i = 0; i < s->clip->tracks.size(); ++i) {
            const auto& b = s->bindings_[i];
            if (!b || !b->Valid()) continue;
            const auto& tr = s->clip->tracks[i];
            const float v = tr.curve.Evaluate(t);
            auto& a = acc[{b->Target(), tr.property}];
            a.binding = &*b;
            // On and off cannot be averaged, so the heaviest clip decides; on a tie the earlier
            // state wins.
            a.discrete = tr.property == "active";
            a.weight += s->weight;
            a.value += s->weight * v;
            if (s->weight > a.topWeight) {
                a.topWeight = s->weight;
                a.topValue = v;
            }
        }
    }
    if (active == 0) return;
    for (auto& [key, a] : acc) {
        if (a.discrete) {
            // The tolerance above treats a sum of fade weights just under 1 as full, so rounding
            // does not let the old value seep in. Below it, an object value of 10 and a clip at 2
            // with weight 0.25 give 10 * 0.75 + 0.5 = 8.
            a.binding->Set(a.topValue);
        } else if (a.weight >= 1 - 1e-5f) {
            a.binding->Set(a.value / a.weight);
        } else if (a.weight > 0) {
            // A partial weight blends with the value the object has.
            a.binding->Set(a.binding->Get() * (1 - a.weight) + a.value);
        }
    }
}

}  // namespace eng
