/*
 * Shows a string as one textured quad. DrawUI works out how many pixels a canvas unit covers, has
 * the font render the text into a bitmap at that size, and keeps the resulting texture until a
 * value in the key changes. MeasureInk runs only on a fresh bitmap, and its pixel bounds become
 * the drawn area on each later draw. PreferredSize depends on the scale the last draw stored,
 * which is 1 before that.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/render/DrawContext.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void Text::Describe(Fields& f) {
    Graphic::Describe(f);
    f("text", text);
    f("font", font);
    f("fontSize", fontSize);
    f("alignment", alignment);
    f("wrap", wrap);
    f("lineSpacing", lineSpacing);
    f("bold", bold);
    f("outlineColor", outlineColor);
    f("outlineWidth", outlineWidth);
    f("bestFit", bestFit);
    f("minSize", minSize);
}

// Only when the picture changes: the layout check reads it, drawing does not.
void Text::MeasureInk(const Bitmap& img) {
    glm::ivec2 lo(img.Width(), img.Height()), hi(0, 0);
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            if (img.At(x, y).a > 32) {
                lo = glm::min(lo, glm::ivec2(x, y));
                hi = glm::max(hi, glm::ivec2(x + 1, y + 1));
            }
    // With no ink, lo is still the far corner and hi is zero, so this min gives an empty box.
    // Since hi is exclusive, ink in columns 3 to 9 gives 3 and 10, a width of 7.
    inkLo_ = glm::min(lo, hi);
    inkHi_ = hi;
}

Font* Text::UsedFont() {
    return font ? font.get() : Font::Default().get();
}

glm::vec2 Text::PreferredSize() {
    TextStyle st;
    // Measured in whole pixels, then divided back: size 48 at scale 0.5 is measured at 24 px, and
    // a width of 100 px returns as 200 units.
    st.sizePx = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * lastScale_)));
    st.lineSpacing = lineSpacing;
    st.outlinePx = static_cast<int>(std::lround(outlineWidth * lastScale_));
    auto [w, h] = UsedFont()->Measure(text, st);
    return glm::vec2(static_cast<float>(w), static_cast<float>(h)) / lastScale_;
}

void Text::DrawUI(DrawContext& ctx, float alpha) {
    auto* rt = rectTransform();
    if (!rt || text.empty()) return;
    const glm::mat4& model = GetTransform()->LocalToWorld();
    // Pixels per canvas unit here, so glyphs are drawn at their real size.
    const float ppu = std::max(1e-3f, glm::length(glm::vec3((ctx.WorldToPixels() * model)[0])));
    lastScale_ = ppu;
    const Rect r = rt->rect();
    const Color c = color * Tint();
    TextStyle st;
    // Opacity stays out of the picture and is applied to the quad instead, so a fade does not
    // render the text again.
    st.color = Color32::From(Color(c.r, c.g, c.b, 1));
    st.outlineColor = Color32::From(Color(outlineColor.r, outlineColor.g, outlineColor.b, 1));
    st.outlinePx = static_cast<int>(std::lround(outlineWidth * ppu));
    st.alignment = alignment;
    st.lineSpacing = lineSpacing;
    st.bold = bold;
    // Zero stands for no wrapping, hence the floor of 1. The outline takes room on both sides: 200
    // units at 1.5 pixels each with a 3 px outline leave 294.
    st.wrapWidthPx = wrap ? std::max(1, static_cast<int>(r.width * ppu) - 2 * st.outlinePx) : 0;
    st.sizePx = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * ppu)));
    Font* fnt = UsedFont();
    if (bestFit) {
        const int minPx = std::max(1, static_cast<int>(std::lround(static_cast<float>(minSize) * ppu)));
        // Shrinks by a tenth, rounded down, as in 48, 43, 38, 34, and stops at minPx even if the
        // text is still too big. Wrapped text is tested by height alone.
        while (st.sizePx > minPx) {
            auto [w, h] = fnt->Measure(text, st);
            if (static_cast<float>(h) <= r.height * ppu && (wrap || static_cast<float>(w) <= r.width * ppu)) break;
            st.sizePx = std::max(minPx, st.sizePx * 9 / 10);
        }
    }
    Key key{text, st.sizePx, st.outlinePx, st.wrapWidthPx, st.color, st.outlineColor, alignment, lineSpacing, bold};
    if (!key_ || !(*key_ == key)) {
        key_ = std::make_unique<Key>(key);
        Bitmap img = fnt->Render(text, st);
        MeasureInk(img);
        if (img.Empty()) {
            texture_.reset();
        } else if (texture_) {
            texture_->Replace(std::move(img));
        } else {
            texture_ = std::make_shared<Texture>(std::move(img));
            texture_->smooth = false;
        }
    }
    if (!texture_) {
        drawnInk_ = {};
        return;
    }
    const glm::vec2 size = glm::vec2(texture_->Width(), texture_->Height()) / ppu;
    // The anchors form a grid of three columns by three rows from the top: value 5 gives column 2,
    // row 1, so right and middle.
    const int h = static_cast<int>(alignment) % 3, v = static_cast<int>(alignment) / 3;
    glm::vec2 lo;
    lo.x = h == 0 ? r.x : h == 1 ? r.x + (r.width - size.x) * 0.5f : r.x + r.width - size.x;
    lo.y = v == 0 ? r.y + r.height - size.y : v == 1 ? r.y + (r.height - size.y) * 0.5f : r.y;
    // Snap to whole pixels so glyphs stay sharp.
    const glm::vec2 px = ctx.ToPixels(model, lo);
    // Pixel y runs down and canvas y up, hence the negative divisor: rounding 20.75 up to 21 at 2
    // pixels per unit moves the text down by 0.125.
    lo += (glm::round(px) - px) / glm::vec2(ppu, -ppu);
    const glm::vec2 corners[4] = {lo, lo + glm::vec2(size.x, 0), lo + size, lo + glm::vec2(0, size.y)};
    const glm::vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    // The ink is counted from the picture's top, so its bottom edge, inkHi_.y, gives the
    // rectangle's lower y.
    drawnInk_ = {lo.x + static_cast<float>(inkLo_.x) / ppu, lo.y + size.y - static_cast<float>(inkHi_.y) / ppu,
                 static_cast<float>(inkHi_.x - inkLo_.x) / ppu, static_cast<float>(inkHi_.y - inkLo_.y) / ppu};
    ctx.Quad(model, corners, uv, texture_.get(), Color(1, 1, 1, c.a * alpha));
}

}  // namespace eng
