/*
 * Builds curves from keyframes and samples them as cubic Hermite segments. The constructor sorts
 * the keys and AddKey inserts in place, so keys_ stays ordered by time; Evaluate needs that order
 * for its binary search, and WrapTime for taking the range from the first and last key. Evaluate
 * wraps the time first, then clamps, then blends the two keys around it.
 */
#include "engine/base/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace eng {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

AnimationCurve AnimationCurve::FromPoints(const std::vector<std::pair<float, float>>& p) {
    std::vector<Keyframe> keys;
    for (size_t i = 0; i < p.size(); ++i) {
        auto slope = [&](size_t a, size_t b) {
            const float dt = p[b].first - p[a].first;
            return dt != 0 ? (p[b].second - p[a].second) / dt : 0.0f;
        };
        float in = i > 0 ? slope(i - 1, i) : 0, out = i + 1 < p.size() ? slope(i, i + 1) : 0;
        // For points (0,0), (1,2), (3,2) the middle key gets (2 - 0) / (3 - 0), about 0.67, on
        // both sides; the end keys use the slope of their one segment.
        if (i > 0 && i + 1 < p.size()) in = out = slope(i - 1, i + 1);  // smooth interior keys
        if (i == 0) in = out;
        if (i + 1 == p.size()) out = in;
        keys.push_back({p[i].first, p[i].second, in, out});
    }
    return AnimationCurve(std::move(keys));
}

void AnimationCurve::AddKey(Keyframe k) {
    auto it =
        std::upper_bound(keys_.begin(), keys_.end(), k.time, [](float t, const Keyframe& key) { return t < key.time; });
    keys_.insert(it, k);
}

float AnimationCurve::WrapTime(float t) const {
    if (keys_.size() < 2) return t;
    const float t0 = keys_.front().time, t1 = keys_.back().time, len = t1 - t0;
    if (len <= 0) return t;
    const CurveWrap mode = t < t0 ? preWrapMode : t > t1 ? postWrapMode : CurveWrap::Clamp;
    if (mode == CurveWrap::Clamp) return t;
    // A ping-pong period is there and back. With keys from 0 to 2, time 3 gives u = 3, folded to 4
    // - 3 = 1. When looping, time -0.5 leaves fmod at -0.5, and adding 2 gives 1.5.
    float u = std::fmod(t - t0, mode == CurveWrap::PingPong ? 2 * len : len);
    if (u < 0) u += mode == CurveWrap::PingPong ? 2 * len : len;
    if (mode == CurveWrap::PingPong && u > len) u = 2 * len - u;
    return t0 + u;
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0;
    t = WrapTime(t);
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // A t strictly between the first and last key times makes hi neither the first key nor the
    // end, so hi - 1 is a key too.
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), t,
                               [](float time, const Keyframe& key) { return time < key.time; });
    const Keyframe& b = *hi;
    const Keyframe& a = *(hi - 1);
    const float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;  // stepped key
    const float s = (t - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    // Tangents are slopes per unit of time, so dt scales them to the segment. At s = 0.5 the
    // values weigh 0.5 each and the tangents 0.125 and -0.125.
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace eng
