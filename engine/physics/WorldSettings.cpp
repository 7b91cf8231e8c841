// The world's settings from content: gravity, solver iterations, whether
// queries see triggers, and the layer pairs that never collide.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/content/Fields.h"
#include "engine/content/RecordReader.h"
#include "engine/content/Resources.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldImpl.h"

namespace eng {
namespace {
/// The settings' reader: the only text they hold is layers, which may be written by number.
class SettingsReader final : public RecordReader {
public:
    using RecordReader::RecordReader;
    using RecordReader::operator();
    void operator()(const char* name, std::string& v) override {
        const auto* j = Take(name);
        if (!j) return;
        if (j->is_string())
            v = j->get<std::string>();
        else if (j->is_number_integer())
            v = std::to_string(j->get<int>());
        else
            Wrong(name, "a layer name or number", *j);
    }
};
}  // namespace

void PhysicsSettings::Describe(Fields& f) {
    f("gravity", gravity);
    f("velocityIterations", velocityIterations);
    f("positionIterations", positionIterations);
    f("queriesHitTriggers", queriesHitTriggers);
    f("ignoreLayerCollisions", ignoreLayerCollisions);
}

void PhysicsWorld::LoadSettings(Resources& resources) {
    constexpr const char* kFile = "Config/Physics.json";
    auto text = resources.ReadText(kFile);
    if (!text) return;
    PhysicsWorldImpl& w = *impl_;
    // What the file leaves out stays as the world has it.
    PhysicsSettings s;
    s.gravity = ToGlm(w.world.GetGravity());
    s.velocityIterations = w.velocityIterations;
    s.positionIterations = w.positionIterations;
    s.queriesHitTriggers = w.queriesHitTriggers;
    const auto j = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("{}: not a JSON object; physics keeps its defaults", kFile);
        return;
    }
    SettingsReader reader(j, kFile, "physics");
    s.Describe(reader);
    reader.ReportUnknown();
    w.world.SetGravity(ToB2(s.gravity));
    w.velocityIterations = std::clamp(s.velocityIterations, 1, 50);
    w.positionIterations = std::clamp(s.positionIterations, 1, 50);
    w.queriesHitTriggers = s.queriesHitTriggers;
    if (s.ignoreLayerCollisions.empty()) return;
    for (const auto& pair : s.ignoreLayerCollisions) {
        if (pair.size() != 2 || pair[0].empty() || pair[1].empty()) {
            Log::Error("{}: ignoreLayerCollisions: each entry is a pair of layers", kFile);
            continue;
        }
        w.pendingIgnores.emplace_back(pair[0], pair[1]);
    }
    // Layer names may be given later; what is unknown now is tried again at the first step.
    w.ResolveIgnores(true);
}

}  // namespace eng
