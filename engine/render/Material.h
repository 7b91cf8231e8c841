#pragma once
#include <memory>

#include "engine/base/Color.h"
#include "engine/render/Texture.h"

namespace eng {

/// How a renderer colours what it draws: a tint and a main texture (a face,
/// the arm's colour). Loaded from JSON { "color": "#RRGGBB", "mainTexture": "Bitmap/..." }.
class Material : public Resource {
public:
    static std::vector<std::string> Extensions() { return {".json"}; }
    static std::shared_ptr<Material> LoadFile(const std::filesystem::path& file, Resources& from);

    Color color = Color::White();
    std::shared_ptr<Texture> mainTexture;

    std::shared_ptr<Material> Clone() const;
};

}  // namespace eng
