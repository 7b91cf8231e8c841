#pragma once
#include "engine/base/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace eng {

/// A picture in the world, tinted, centred on its sprite's pivot.
class SpriteRenderer : public Renderer {
    RH_COMPONENT(SpriteRenderer)
public:
    Asset<Sprite> sprite;          ///< the picture drawn
    Color color = Color::White();  ///< the picture's tint
    bool flipX = false;            ///< drawn mirrored left to right
    bool flipY = false;            ///< drawn mirrored top to bottom
    glm::vec2 size{0, 0};          ///< world units; zero uses the sprite's own size

    void Describe(Fields& f) override;
    void Draw(DrawContext& ctx) override;

    /// A sprite set by code (a picture made at run time, a destructible mask).
    void SetSprite(std::shared_ptr<Sprite> s) { override_ = std::move(s); }
    Sprite* GetSprite() const { return override_ ? override_.get() : sprite.get(); }

private:
    std::shared_ptr<Sprite> override_;
};

}  // namespace eng
