#include "engine/ui/Button.h"

#include "engine/content/Fields.h"
#include "engine/scene/SceneObject.h"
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
    const Color c = !IsInteractable() ? disabledColor
                    : pressed_        ? pressedColor
                    : selected        ? selectedColor
                                      : normalColor;
    g->SetTint(c);
}

void Selectable::OnDisable() {
    pressed_ = false;
    if (Graphic* g = Target()) g->SetTint(normalColor);
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) pressed_ = true;
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
}

void Button::Describe(Fields& f) {
    Selectable::Describe(f);
    f("onClick", onClick);
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable() || !IsActiveAndEnabled()) return;
    Click();
}

void Button::Click() {
    const std::string from = "Button " + Owner()->Name();
    // Copies: a handler may disable or destroy this button.
    const auto bindings = onClick;
    const auto listeners = listeners_;
    for (const auto& b : bindings) b.Invoke(from);
    for (const auto& l : listeners) l();
}

}  // namespace eng
