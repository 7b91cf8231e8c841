// The world's settings from content: gravity, solver iterations, whether
// queries see triggers, and the layer pairs that never collide.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/content/Resources.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldImpl.h"

namespace eng {

void PhysicsWorld::LoadSettings(Resources& resources) {
    auto text = resources.ReadText("Config/Physics.json");
    if (!text) return;
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("Config/Physics.json: not a JSON object; physics keeps its defaults");
        return;
    }
    if (auto g = j.find("gravity");
        g != j.end() && g->is_array() && g->size() == 2 && (*g)[0].is_number() && (*g)[1].is_number())
        impl_->world.SetGravity(b2Vec2((*g)[0].get<float>(), (*g)[1].get<float>()));
    if (auto v = j.find("velocityIterations"); v != j.end() && v->is_number_integer())
        impl_->velocityIterations = std::clamp(v->get<int>(), 1, 50);
    if (auto v = j.find("positionIterations"); v != j.end() && v->is_number_integer())
        impl_->positionIterations = std::clamp(v->get<int>(), 1, 50);
    if (auto v = j.find("queriesHitTriggers"); v != j.end() && v->is_boolean())
        impl_->queriesHitTriggers = v->get<bool>();
    if (auto m = j.find("ignoreLayerCollisions"); m != j.end() && m->is_array()) {
        for (const auto& pair : *m) {
            auto layerText = [](const nlohmann::json& v) {
                return v.is_string() ? v.get<std::string>() : v.is_number_integer() ? std::to_string(v.get<int>()) : "";
            };
            if (!pair.is_array() || pair.size() != 2 || layerText(pair[0]).empty() || layerText(pair[1]).empty()) {
                Log::Error("Config/Physics.json: ignoreLayerCollisions: each entry is a pair of layers");
                continue;
            }
            impl_->pendingIgnores.emplace_back(layerText(pair[0]), layerText(pair[1]));
        }
        // Layer names may be given later; what is unknown now is tried again at the first step.
        impl_->ResolveIgnores(true);
    }
}

}  // namespace eng
