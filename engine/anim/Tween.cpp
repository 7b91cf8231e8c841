/*
 * Moves a property between two values over time. Play resolves it into one binding per number,
 * fixes the start and end and resets the clock; Update advances the clock and passes a 0..1 share
 * to Sample, which writes the values. Index i means the same number in bindings_, start_ and end_.
 */
#include "engine/anim/Tween.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"

namespace eng {

namespace {

// Expands a name into single numbers: "color" gives four, "sizeDelta" two, "localScale" three.
// There are never more than the four a vec4 holds.
std::vector<std::string> Components(const std::string& property) {
    if (property.find('.') != std::string::npos || property == "alpha" || property == "fillAmount" ||
        property == "active" || property.starts_with("field:"))
        return {property};
    if (property == "color") return {"color.r", "color.g", "color.b", "color.a"};
    if (property == "anchoredPosition" || property == "sizeDelta") return {property + ".x", property + ".y"};
    return {property + ".x", property + ".y", property + ".z"};
}
}  // namespace

void Tween::Describe(Fields& f) {
    f("id", id);
    f("property", property);
    f("target", target);
    f("from", from);
    f("to", to);
    f("fromCurrent", fromCurrent);
    f("relative", relative);
    f("duration", duration);
    f("delay", delay);
    f("curve", curve);
    f("loop", loop);
    f("playOnEnable", playOnEnable);
    f("ignoreTimeScale", ignoreTimeScale);
    f("onComplete", onComplete);
}

void Tween::Bind() {
    bindings_.clear();
    SceneObject* obj = target.get() ? target.get() : Owner();
    for (const auto& p : Components(property)) {
        auto b = PropertyBinding::Resolve(obj, p);
        if (!b) {
            Log::Warning("Tween on {}: {} has no property {}", Owner()->Name(), obj->Name(), p);
            // All or nothing: one unresolved number empties the list, and Play then returns
            // without starting.
            bindings_.clear();
            return;
        }
        bindings_.push_back(*b);
    }
}

void Tween::OnEnable() {
    if (playOnEnable) Play();
}

void Tween::Play() {
    Bind();
    if (bindings_.empty()) return;
    start_ = from;
    if (fromCurrent)
        for (size_t i = 0; i < bindings_.size(); ++i) start_[static_cast<int>(i)] = bindings_[i].Get();
    // With a start of 5 and a relative to of 3, the end is 8.
    end_ = relative ? start_ + to : to;
    elapsed_ = 0;
    playing_ = true;
    // Without a delay the start value shows at once instead of at the next Update.
    if (delay <= 0) Sample(0);
}

void Tween::Stop() {
    playing_ = false;
}

void Tween::Sample(float t) {
    if (bindings_.empty()) Bind();
    // The default ease is slow at both ends: t = 0.25 gives about 0.16, and 0.5 gives 0.5.
    const float k = curve.Empty() ? t * t * (3 - 2 * t) : curve.Evaluate(t);
    for (size_t i = 0; i < bindings_.size(); ++i) {
        const int c = static_cast<int>(i);
        bindings_[i].Set(start_[c] + (end_[c] - start_[c]) * k);
    }
}

void Tween::Update() {
    if (!playing_) return;
    elapsed_ += ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    const float t = elapsed_ - delay;
    if (t < 0) return;
    // Keeps the divisions below finite when duration is 0.
    const float d = std::max(duration, 1e-4f);
    if (loop == TweenLoop::Once) {
        Sample(std::min(1.0f, t / d));
        if (t >= d) {
            playing_ = false;
            const std::string from = "Tween on " + Owner()->Name();
            // playing_ is already false here, so a handler may call Play again and the restart
            // holds. The copy keeps the loop valid if a handler edits onComplete.
            const auto bindings = onComplete;
            for (const auto& b : bindings) b.Invoke(from);
            if (onFinished) onFinished();
        }
        return;
    }
    // Ping-pong folds the second half back: with d = 2 and t = 3, u is 1.5 and becomes 0.5.
    float u = std::fmod(t, loop == TweenLoop::PingPong ? 2 * d : d) / d;
    if (u > 1) u = 2 - u;
    Sample(u);
}

int Tween::PlayOn(SceneObject* object, std::string_view id) {
    if (!object) return 0;
    int n = 0;
    for (auto* t : object->GetComponents<Tween>())
        if (id.empty() || t->id == id) {
            t->Play();
            ++n;
        }
    return n;
}

}  // namespace eng
