#pragma once
#include <glm/ext/vector_int2.hpp>
#include <glm/vec2.hpp>
#include <memory>
#include <span>
#include <string>

#include "engine/content/Fields.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace eng {

std::span<const char* const> EnumNameList(TextAnchor);

/// A label: text in a font (DejaVu Sans with a CJK fallback unless content
/// names another), sized in canvas units, aligned in its rectangle,
/// wrapped to its width, with an optional outline.
class Text : public Graphic {
    RH_COMPONENT(Text)
public:
    std::string text;                                 ///< the words shown
    Asset<Font> font;                                 ///< the font (the default font when unset)
    int fontSize = 48;                                ///< canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;  ///< where the lines sit in the rectangle
    bool wrap = true;                                 ///< long lines break to fit the width
    float lineSpacing = 1;                            ///< the line height, as a multiple of the font's
    bool bold = false;                                ///< drawn bold
    Color outlineColor = Color(0, 0, 0, 1);           ///< the outline's colour, where outlineWidth is above 0
    float outlineWidth = 0;                           ///< canvas units; 0 draws none
    bool bestFit = false;                             ///< shrink (down to minSize) until it fits
    int minSize = 10;  ///< with bestFit, the smallest size the text shrinks to when it does not fit

    Text() { raycastTarget = false; }
    void Describe(Fields& f) override;
    void DrawUI(DrawContext& ctx, float alpha) override;

    void SetText(std::string t) { text = std::move(t); }
    /// Width and height the text needs, in canvas units, at the last scale drawn.
    glm::vec2 PreferredSize();
    /// The font it draws with: its own, else the game's default.
    Font* UsedFont();
    /// The ink of its last drawing (empty before the first).
    Rect DrawnArea() const override { return drawnInk_; }

private:
    void MeasureInk(const Bitmap& img);
    struct Key {
        std::string text;
        int sizePx, outlinePx, wrapPx;
        Color32 color, outline;
        TextAnchor alignment;
        float lineSpacing;
        bool bold;
        bool operator==(const Key&) const = default;
    };
    std::unique_ptr<Key> key_;
    /// The inked part of the rendered picture, in its pixels from the top-left.
    glm::ivec2 inkLo_{0, 0}, inkHi_{0, 0};
    Rect drawnInk_;
    std::shared_ptr<Texture> texture_;
    float lastScale_ = 1;
};

}  // namespace eng
