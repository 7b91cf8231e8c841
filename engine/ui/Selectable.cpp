/*
 * Tints a graphic by state. Pointer events only set or clear pressed_; LateUpdate works out the
 * colour afresh, so changing a field is enough to change the look, and a tint set elsewhere gets
 * overwritten.
 */
#include "engine/ui/Selectable.h"

#include "engine/content/Fields.h"
#include "engine/ui/CanvasGroupUtil.h"

namespace eng {

void Selectable::Describe(Fields& f) {
    f("interactable", interactable);
    f("targetGraphic", targetGraphic);
    f("normalColor", normalColor);
    f("pressedColor", pressedColor);
    f("disabledColor", disabledColor);
    f("selectedColor", selectedColor);
    f("selected", selected);
}

Graphic* Selectable::Target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
    return interactable && GroupsAllowInteraction(Owner());
}

void Selectable::LateUpdate() {
    Graphic* g = Target();
    if (!g) return;
    // Order matters: disabled beats pressed, and pressed beats selected.
    const Color c = !IsInteractable() ? disabledColor
                    : pressed_        ? pressedColor
                    : selected        ? selectedColor
                                      : normalColor;
    g->SetTint(c);
}

void Selectable::OnDisable() {
    // Otherwise a press held during disabling would still count afterwards.
    pressed_ = false;
    if (Graphic* g = Target()) g->SetTint(normalColor);
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) pressed_ = true;
}

void Selectable::OnPointerUp(const PointerEventData&) {
    // No interactable check, so a control switched off mid-press still lets go.
    pressed_ = false;
}

}  // namespace eng
