#pragma once
#include <glm/vec2.hpp>
#include <memory>

#include "engine/render/Texture.h"

namespace eng {

/// A picture placed in the world: its texture, how many pixels make one
/// world unit and the pivot (0..1 from the bottom-left) it turns about.
class Sprite : public Resource {
public:
    Sprite(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100, glm::vec2 pivot = {0.5f, 0.5f});
    static std::vector<std::string> Extensions() { return Texture::Extensions(); }
    static std::shared_ptr<Sprite> LoadFile(const std::filesystem::path& file, Resources& from);

    Texture* GetTexture() const { return texture_.get(); }
    const std::shared_ptr<Texture>& SharedTexture() const { return texture_; }
    /// Size in world units.
    glm::vec2 Size() const;
    float pixelsPerUnit;
    glm::vec2 pivot;

private:
    std::shared_ptr<Texture> texture_;
};

}  // namespace eng
