/*
 * Reads animation clips from JSON into tracks of curves and a list of events sorted by time.
 * LoadFile reads the file's text and hands it to FromText, which builds each track's curve through
 * CurveFrom and adds events through AddEvent. Bad tracks are dropped one by one with a warning,
 * while text that is not a JSON object gives null.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/content/JsonValue.h"
#include "engine/log/Log.h"

namespace eng {

namespace {

AnimationCurve CurveFrom(const nlohmann::json& keys, const std::string& interp) {
    std::vector<Keyframe> ks;
    for (const auto& k : keys) {
        if (!k.is_array() || k.size() < 2) continue;
        Keyframe kf{k[0].get<float>(), k[1].get<float>(), 0, 0};
        if (k.size() >= 4) {
            kf.inTangent = k[2].get<float>();
            kf.outTangent = k[3].get<float>();
        }
        ks.push_back(kf);
        // NaN marks a key that came without tangents, to be filled in below once the keys are in
        // order.
        if (k.size() < 4) ks.back().inTangent = ks.back().outTangent = std::numeric_limits<float>::quiet_NaN();
    }
    // The slopes below need neighbours in time order, and FromText takes the last key's time as
    // the track's end.
    std::sort(ks.begin(), ks.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    if (interp == "smooth") {
        std::vector<std::pair<float, float>> pts;
        bool explicitTangents = false;
        for (auto& k : ks) {
            pts.push_back({k.time, k.value});
            explicitTangents |= !std::isnan(k.inTangent);
        }
        // Only a track with no tangents at all is smoothed as a whole. If some keys bring their
        // own, those are kept and the rest get the straight slopes below.
        if (!explicitTangents) return AnimationCurve::FromPoints(pts);
    }
    for (size_t i = 0; i < ks.size(); ++i) {
        if (!std::isnan(ks[i].inTangent)) continue;
        auto slope = [&](size_t a, size_t b) {
            const float dt = ks[b].time - ks[a].time;
            // Two keys at the same time would divide by zero, so their slope counts as 0.
            return dt > 0 ? (ks[b].value - ks[a].value) / dt : 0.0f;
        };
        if (interp == "constant") {
            ks[i].inTangent = ks[i].outTangent = std::numeric_limits<float>::infinity();
        } else {
            // Straight segments: keys [0, -1920] and [0.5, 0] have slope 1920 / 0.5 = 3840, which
            // becomes the first key's out tangent and the second's in tangent. The outer ends get
            // 0.
            ks[i].inTangent = i > 0 ? slope(i - 1, i) : 0;
            ks[i].outTangent = i + 1 < ks.size() ? slope(i, i + 1) : 0;
        }
    }
    return AnimationCurve(std::move(ks));
}
}  // namespace

void AnimationClip::AddEvent(AnimationEvent e) {
    events.push_back(std::move(e));
    // A stable sort, so events at the same time keep the order they were added in, which is also
    // the order they fire in.
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

std::shared_ptr<AnimationClip> AnimationClip::FromText(std::string_view text, std::string name) {
    // With exceptions off, malformed text yields a discarded value, which fails the object test
    // below.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        Log::Error("Clip {} is not a JSON object", name);
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = JsonValue<std::string>(j, "name", name, name);
    const std::string wrap = JsonValue<std::string>(j, "wrapMode", "Once", clip->name);
    // An unknown name leaves the clip at Once.
    if (auto w = EnumFromName<WrapMode>(wrap)) clip->wrapMode = *w;
    float maxTime = 0;
    if (j.contains("tracks") && j["tracks"].is_array()) {
        for (const auto& t : j["tracks"]) {
            if (!t.is_object()) {
                Log::Warning("Clip {}: a track that is not an object is skipped", clip->name);
                continue;
            }
            // Reading a key or setting of the wrong type throws; catching it per track costs only
            // that track.
            try {
                AnimationTrack tr;
                tr.path = JsonValue<std::string>(t, "path", "", clip->name);
                tr.property = JsonValue<std::string>(t, "property", "", clip->name);
                tr.curve = CurveFrom(t.value("keys", nlohmann::json::array()), t.value("interpolation", "linear"));
                if (tr.property.empty() || tr.curve.Empty()) {
                    Log::Warning("Clip {}: a track without property or keys is skipped", clip->name);
                    continue;
                }
                maxTime = std::max(maxTime, tr.curve.Keys().back().time);
                clip->tracks.push_back(std::move(tr));
            } catch (const nlohmann::json::exception& e) {
                Log::Warning("Clip {}: malformed track: {}", clip->name, e.what());
            }
        }
    }
    if (j.contains("events") && j["events"].is_array()) {
        for (const auto& e : j["events"]) {
            if (!e.is_object()) continue;
            AnimationEvent ev;
            ev.time = JsonValue<float>(e, "time", 0.0f, clip->name);
            ev.functionName = JsonValue<std::string>(e, "function", "", clip->name);
            ev.intParameter = JsonValue<int>(e, "int", 0, clip->name);
            // Skipped before maxTime is raised, so a nameless event cannot lengthen the clip.
            if (ev.functionName.empty()) continue;
            maxTime = std::max(maxTime, ev.time);
            clip->AddEvent(ev);
        }
    }
    // Without a length of its own, the clip ends at its last key or event: keys up to 0.5 and an
    // event at 0.7 give 0.7.
    clip->length = JsonValue<float>(j, "length", maxTime, clip->name);
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::LoadFile(const std::filesystem::path& file, Resources&) {
    std::ifstream in(file);
    if (!in) return nullptr;
    std::stringstream ss;
    ss << in.rdbuf();
    return FromText(ss.str(), file.stem().string());
}

}  // namespace eng
