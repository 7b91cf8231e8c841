/*
 * Loads a material from JSON or copies one; a file that is no JSON object gives null, while an
 * unreadable colour or texture only logs a warning.
 */
#include "engine/render/Material.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"

namespace eng {

std::shared_ptr<Material> Material::LoadFile(const std::filesystem::path& file, Resources& from) {
    std::ifstream in(file);
    // With exceptions off, a missing or broken file gives a discarded value, which fails the
    // is_object test.
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) {
        Log::Error("Material {} is not a JSON object", file.string());
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    if (j.contains("color") && j["color"].is_string()) {
        if (auto c = Color::FromHex(j["color"].get<std::string>()))
            m->color = *c;
        else
            Log::Warning("Material {}: field color is not a colour", file.string());
    }
    if (j.contains("mainTexture") && j["mainTexture"].is_string()) {
        m->mainTexture = from.Load<Texture>(j["mainTexture"].get<std::string>());
        if (!m->mainTexture) Log::Warning("Material {}: field mainTexture names no picture", file.string());
    }
    return m;
}

std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>();
    m->color = color;
    // The texture is shared and the colour copied, so a clone can be tinted alone.
    m->mainTexture = mainTexture;
    return m;
}

}  // namespace eng
