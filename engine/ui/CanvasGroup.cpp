/*
 * Passes the canvas group's opacity and input switches to Fields by name.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/content/Fields.h"

namespace eng {

void CanvasGroup::Describe(Fields& f) {
    f("alpha", alpha);
    f("interactable", interactable);
    f("blocksRaycasts", blocksRaycasts);
}

}  // namespace eng
