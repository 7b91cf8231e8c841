#include "engine/render/Sprite.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace eng {

Sprite::Sprite(std::shared_ptr<Texture> texture, float ppu, glm::vec2 pv)
    : pixelsPerUnit(ppu > 0 ? ppu : 100), pivot(pv), texture_(std::move(texture)) {}

glm::vec2 Sprite::Size() const {
    if (!texture_) return {0, 0};
    return glm::vec2(texture_->Width(), texture_->Height()) / pixelsPerUnit;
}

std::shared_ptr<Sprite> Sprite::LoadFile(const std::filesystem::path& file, Resources& from) {
    // Share the picture with texture users of the same path.
    std::filesystem::path rel = file.lexically_relative(from.Root());
    rel.replace_extension();
    std::shared_ptr<Texture> tex;
    if (!rel.empty() && *rel.begin() != "..") tex = from.Load<Texture>(rel.generic_string(), true);
    if (!tex) tex = Texture::LoadFile(file, from);
    if (!tex) return nullptr;
    float ppu = 100;
    glm::vec2 pivot(0.5f);
    if (file.extension() == ".json") {
        // A vector drawing may say how big it stands in the world.
        std::ifstream in(file);
        auto j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_object()) {
            ppu = j.value("pixelsPerUnit", ppu);
            if (j.contains("pivot") && j["pivot"].is_array() && j["pivot"].size() == 2)
                pivot = {j["pivot"][0].get<float>(), j["pivot"][1].get<float>()};
        }
    }
    return std::make_shared<Sprite>(std::move(tex), ppu, pivot);
}

}  // namespace eng
