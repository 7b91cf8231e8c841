#pragma once
#include <memory>
#include <span>

#include "engine/base/EnumNames.h"
#include "engine/content/Fields.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace eng {

enum class ImageType { Simple, Filled };
RH_ENUM_NAMES(ImageType, "Simple", "Filled")
enum class FillMethod { Horizontal, Vertical, Radial360 };
RH_ENUM_NAMES(FillMethod, "Horizontal", "Vertical", "Radial360")

/// A picture or a flat coloured panel (rounded when cornerRadius is set),
/// optionally filled only in part: horizontally, vertically or radially.
class Image : public Graphic {
    RH_COMPONENT(Image)
public:
    Asset<Sprite> sprite;                ///< the picture; none draws a plain (or rounded) panel in the colour
    ImageType type = ImageType::Simple;  ///< simple (the whole picture) or filled (a share of it, by fillAmount)
    FillMethod fillMethod = FillMethod::Horizontal;  ///< how a filled image fills: horizontal, vertical or round
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    /// Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1;                 ///< the share a filled image shows, 0 to 1
    bool fillClockwise = true;            ///< a round fill goes clockwise
    bool preserveAspect = false;          ///< the picture keeps its own proportions inside the rectangle
    float cornerRadius = 0;               ///< canvas units, panels without a sprite
    Color outlineColor = Color::Black();  ///< the outline's colour (panels without a sprite)
    float outlineWidth = 0;               ///< canvas units, panels without a sprite; 0 draws none

    void Describe(Fields& f) override;
    void DrawUI(DrawContext& ctx, float alpha) override;
    /// Its rectangle, or the part a kept aspect fills.
    Rect DrawnArea() const override;

    Sprite* GetSprite() const { return override_ ? override_.get() : sprite.get(); }
    void SetSprite(std::shared_ptr<Sprite> s) { override_ = std::move(s); }

private:
    std::shared_ptr<Sprite> override_;
};

}  // namespace eng
