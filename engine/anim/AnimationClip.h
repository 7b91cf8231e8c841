#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/base/AnimationCurve.h"
#include "engine/base/EnumNames.h"
#include "engine/content/Resources.h"

namespace eng {

enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };
RH_ENUM_NAMES(WrapMode, "Default", "Once", "Loop", "PingPong", "ClampForever")

/// An event at a time of a clip: calls the handler of that name, with the
/// integer, on the components of the animated object.
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    int intParameter = 0;
};

/// One animated number: the object by path below the animated one ("" is
/// itself), the property as PropertyBinding names it, and its curve.
struct AnimationTrack {
    std::string path;
    std::string property;
    AnimationCurve curve;
};

/// Keyframed tracks and events, loaded from JSON:
///   { "name": "UI_Loading_01", "wrapMode": "Once", "length": 0.5,
///     "tracks": [ { "path": "Panel", "property": "anchoredPosition.y",
///                   "interpolation": "linear" | "smooth" | "constant",
///                   "keys": [[0, -1920], [0.5, 0]] } ],
///     "events": [ { "time": 0.5, "function": "EndEvent", "int": 1 } ] }
/// Keys are [time, value] or [time, value, inTangent, outTangent].
class AnimationClip : public Resource {
public:
    static std::vector<std::string> Extensions() { return {".json"}; }
    static std::shared_ptr<AnimationClip> LoadFile(const std::filesystem::path& file, Resources& from);
    static std::shared_ptr<AnimationClip> FromText(std::string_view json, std::string name = "<clip>");

    std::string name;
    WrapMode wrapMode = WrapMode::Once;
    float length = 0;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  ///< by time

    void AddEvent(AnimationEvent e);
};

}  // namespace eng
