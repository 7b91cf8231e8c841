#include "engine/render/Sprite.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/JsonValue.h"
#include "engine/log/Log.h"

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
    // A picture the shared load refused is not decoded (and refused in the log) a second time.
    if (!rel.empty() && *rel.begin() != "..")
        tex = from.Load<Texture>(rel.generic_string(), true);
    else
        tex = Texture::LoadFile(file, from);
    if (!tex) return nullptr;
    float ppu = 100;
    glm::vec2 pivot(0.5f);
    if (file.extension() == ".json") {
        // A vector drawing may say how big it stands in the world.
        // Parsed from memory: reading the stream a character at a time costs twice as much.
        std::ifstream in(file, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        auto j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_object()) {
            const std::string name = file.filename().string();
            ppu = JsonValue<float>(j, "pixelsPerUnit", ppu, name);
            if (!(ppu > 0 && ppu < 1e6f)) {
                Log::Error("{}: \"pixelsPerUnit\": expected a number above 0, got {}", name, ppu);
                ppu = 100;
            }
            if (auto it = j.find("pivot"); it != j.end()) {
                const bool two = it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number();
                if (two && std::isfinite((*it)[0].get<float>()) && std::isfinite((*it)[1].get<float>()))
                    pivot = {(*it)[0].get<float>(), (*it)[1].get<float>()};
                else
                    Log::Error("{}: \"pivot\": expected [x, y], got {}", name, it->dump());
            }
        }
    }
    return std::make_shared<Sprite>(std::move(tex), ppu, pivot);
}

}  // namespace eng
