/*
 * Turns a click into handler calls: content bindings first, then code listeners, each in list
 * order. Click makes no interactable or enabled check of its own, so calling it directly fires the
 * handlers of a disabled button too.
 */
#include "engine/ui/Button.h"

#include <string>

#include "engine/content/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Selectable.h"

namespace eng {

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
