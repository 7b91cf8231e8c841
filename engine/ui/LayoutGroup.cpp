/*
 * Shared steps for layout groups: choose the children that take part, work out a size for each and
 * pin them by their top-left corner. Place overwrites the anchors and size delta that ChildSize
 * reads, so a later ChildSize starts from the placed size.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/content/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace eng {

float LayoutGroup::AlignShare(TextAnchor a, bool vertical) {
    // Relies on the anchors being numbered row by row, three to a row: 5 gives 5 / 3 = 1 (0.5
    // down) and 5 % 3 = 2 (1 across).
    const int i = vertical ? static_cast<int>(a) / 3 : static_cast<int>(a) % 3;
    return static_cast<float>(i) * 0.5f;
}

void LayoutGroup::Describe(Fields& f) {
    f("padding", padding);
    f("childAlignment", childAlignment);
}

std::vector<RectTransform*> LayoutGroup::LaidOutChildren() const {
    std::vector<RectTransform*> out;
    for (auto* c : Owner()->Children()) {
        if (!c->ActiveSelf()) continue;
        auto* rt = c->GetComponent<RectTransform>();
        if (!rt) continue;
        if (auto* le = c->GetComponent<LayoutElement>(); le && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

glm::vec2 LayoutGroup::ChildSize(RectTransform* rt, const Rect& parent) {
    // From its anchors and size delta, not last frame's result, so the
    // first layout already has the right sizes.
    glm::vec2 s = (rt->anchorMax - rt->anchorMin) * parent.size() + rt->sizeDelta;
    if (auto* le = rt->GetComponent<LayoutElement>()) {
        if (le->preferredWidth >= 0) s.x = le->preferredWidth;
        if (le->preferredHeight >= 0) s.y = le->preferredHeight;
    }
    return s;
}

void LayoutGroup::Place(RectTransform* rt, glm::vec2 inset, glm::vec2 size) {
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->sizeDelta = size;
    // Insets run down but y runs up, hence the minus: size 100x40, centred pivot, inset (10, 20)
    // gives (60, -40).
    rt->anchoredPosition = {inset.x + size.x * rt->pivot.x, -inset.y - size.y * (1 - rt->pivot.y)};
}

}  // namespace eng
