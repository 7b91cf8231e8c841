/*
 * Exposes the settings by which a child overrides its treatment in a layout group.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/content/Fields.h"

namespace eng {

void LayoutElement::Describe(Fields& f) {
    f("ignoreLayout", ignoreLayout);
    f("preferredWidth", preferredWidth);
    f("preferredHeight", preferredHeight);
}

}  // namespace eng
