#pragma once
#include <vector>

namespace eng {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

/// What a curve does before its first key and after its last.
enum class CurveWrap { Clamp, Loop, PingPong };

/// A curve of keyframes with Hermite tangents; clamps outside its keys
/// unless told to repeat.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Linear(float t0 = 0, float v0 = 0, float t1 = 1, float v1 = 1);
    static AnimationCurve EaseInOut(float t0 = 0, float v0 = 0, float t1 = 1, float v1 = 1);
    static AnimationCurve Constant(float t0, float t1, float value);
    /// Keys given as time and value only: tangents follow the neighbours
    /// (two keys make a straight line).
    static AnimationCurve FromPoints(const std::vector<std::pair<float, float>>& points);

    float Evaluate(float time) const;
    const std::vector<Keyframe>& Keys() const { return keys_; }
    void AddKey(Keyframe k);
    bool Empty() const { return keys_.empty(); }
    float Duration() const { return keys_.empty() ? 0 : keys_.back().time - keys_.front().time; }

    CurveWrap preWrapMode = CurveWrap::Clamp;
    CurveWrap postWrapMode = CurveWrap::Clamp;
    /// The curve's own time for a time outside its keys, by the wrap modes.
    float WrapTime(float time) const;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace eng
