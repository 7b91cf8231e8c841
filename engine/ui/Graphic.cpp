/*
 * Supplies what UI elements share: a final colour, and a default hit test and drawn area that both
 * come from the object's RectTransform. Without a RectTransform nothing is hit and the area is a
 * default Rect.
 */
#include "engine/ui/Graphic.h"

#include "engine/content/Fields.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void Graphic::Describe(Fields& f) {
    f("color", color);
    f("raycastTarget", raycastTarget);
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Color Graphic::FinalColor(float alpha) const {
    Color c = color * tint_;
    c.a *= alpha;
    return c;
}

bool Graphic::Raycast(glm::vec2 screen) const {
    auto* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(screen);
}

Rect Graphic::DrawnArea() const {
    auto* rt = rectTransform();
    return rt ? rt->rect() : Rect{};
}

}  // namespace eng
