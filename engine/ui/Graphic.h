#pragma once
#include <glm/vec2.hpp>

#include "engine/base/Color.h"
#include "engine/platform/Rect.h"
#include "engine/scene/Component.h"

namespace eng {

class DrawContext;
class RectTransform;

/// A visible UI element: it has a colour, draws in its rectangle and, as a
/// raycast target, takes the touches that land on it.
class Graphic : public Component {
public:
    Color color = Color::White();  ///< the element's tint (its picture or text is multiplied by it)
    bool raycastTarget = true;     ///< takes the touches that land on it, so elements under it get none

    void Describe(Fields& f) override;
    virtual void DrawUI(DrawContext& ctx, float alpha) = 0;

    RectTransform* rectTransform() const;
    /// A selectable's state colour, multiplied into the graphic's own.
    void SetTint(const Color& c) { tint_ = c; }
    const Color& Tint() const { return tint_; }
    Color FinalColor(float alpha) const;
    /// Whether a screen point hits it (its rectangle by default).
    virtual bool Raycast(glm::vec2 screen) const;
    /// What it covers when drawn, in its own canvas units: its rectangle by
    /// default; a text, the ink of its last drawing.
    virtual Rect DrawnArea() const;

private:
    Color tint_ = Color::White();
};

}  // namespace eng
