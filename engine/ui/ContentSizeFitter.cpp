#include "engine/ui/ContentSizeFitter.h"

#include "engine/content/Fields.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {

void ContentSizeFitter::Describe(Fields& f) {
    f("horizontalFit", horizontalFit);
    f("verticalFit", verticalFit);
}

void ContentSizeFitter::Fit() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    glm::vec2 pref(-1);
    if (auto* g = GetComponent<LayoutGroup>())
        pref = g->PreferredSize();
    else if (auto* t = GetComponent<Text>())
        pref = t->PreferredSize();
    if (pref.x < 0) return;
    // Size beyond the anchors' span: with stretched anchors the fit is exact
    // only when the parent is as big as last frame, which is the usual case.
    if (horizontalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(0, pref.x);
    if (verticalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(1, pref.y);
}

}  // namespace eng
