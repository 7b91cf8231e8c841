/*
 * Lays children out in a row or a column with one body of code, where vertical_ decides which
 * component of a vec2 is the main axis. Arrange first settles a size for each child, then shares
 * out or aligns the spare length, and last places the children with a running cursor.
 * PreferredSize sums child sizes measured against the rectangle Arrange last stored.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/content/Fields.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void HorizontalOrVerticalLayoutGroup::Describe(Fields& f) {
    LayoutGroup::Describe(f);
    f("spacing", spacing);
    f("childControlWidth", childControlWidth);
    f("childControlHeight", childControlHeight);
    f("childForceExpandWidth", childForceExpandWidth);
    f("childForceExpandHeight", childForceExpandHeight);
}

glm::vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() {
    const auto kids = LaidOutChildren();
    float main = 0, cross = 0;
    for (auto* k : kids) {
        const glm::vec2 s = ChildSize(k, lastRect_);
        main += vertical_ ? s.y : s.x;
        cross = std::max(cross, vertical_ ? s.x : s.y);
    }
    // The empty check matters because size() is unsigned, and 0 - 1 would wrap to a huge number of
    // gaps.
    if (!kids.empty()) main += spacing * static_cast<float>(kids.size() - 1);
    const float padX = padding.x + padding.y, padY = padding.z + padding.w;
    return vertical_ ? glm::vec2(cross + padX, main + padY) : glm::vec2(main + padX, cross + padY);
}

void HorizontalOrVerticalLayoutGroup::Arrange(const Rect& rect) {
    const auto kids = LaidOutChildren();
    if (kids.empty()) return;
    const glm::vec2 avail(rect.width - padding.x - padding.y, rect.height - padding.z - padding.w);
    const int mainAxis = vertical_ ? 1 : 0, crossAxis = 1 - mainAxis;
    const bool controlMain = vertical_ ? childControlHeight : childControlWidth;
    const bool controlCross = vertical_ ? childControlWidth : childControlHeight;
    const bool expandMain = vertical_ ? childForceExpandHeight : childForceExpandWidth;
    const bool expandCross = vertical_ ? childForceExpandWidth : childForceExpandHeight;
    std::vector<glm::vec2> sizes;
    float total = 0;
    lastRect_ = rect;
    for (auto* k : kids) {
        glm::vec2 s = ChildSize(k, rect);
        // A controlled size starts from the element's preference, never
        // from last frame's result (which would grow every frame).
        const auto* le = k->GetComponent<LayoutElement>();
        const glm::vec2 pref = le ? glm::vec2(le->preferredWidth, le->preferredHeight) : glm::vec2(-1);
        // A child with no LayoutElement, or with a negative preference, starts at 0 and gets its
        // length only from the expansion below.
        if (controlMain) s[mainAxis] = std::max(0.0f, pref[mainAxis]);
        // Across the axis an expanded child takes the whole available size; otherwise its
        // preference applies, and a negative one counts as unset and leaves the size from
        // ChildSize.
        if (controlCross)
            s[crossAxis] = expandCross ? avail[crossAxis] : pref[crossAxis] >= 0 ? pref[crossAxis] : s[crossAxis];
        sizes.push_back(s);
        total += s[mainAxis];
    }
    total += spacing * static_cast<float>(kids.size() - 1);
    // Never negative, so children that are too long together overflow the group and are not
    // shrunk.
    float extra = std::max(0.0f, avail[mainAxis] - total);
    float slotExtra = 0;
    if (expandMain) {
        // With 400 available, three children of 100 and a spacing of 20, the total is 340 and each
        // slot gains 60 / 3 = 20. Controlled children grow to 120; others stay 100 inside a slot
        // of 120.
        slotExtra = extra / static_cast<float>(kids.size());
        if (controlMain)
            for (auto& s : sizes) s[mainAxis] += slotExtra;
        // The slots have used up the spare length, so the cursor below must start at 0.
        extra = 0;
    }
    float cursor = extra * AlignShare(childAlignment, vertical_);
    for (size_t i = 0; i < kids.size(); ++i) {
        glm::vec2 inset(padding.x, padding.z);
        const glm::vec2 s = sizes[i];
        // Controlled sizes already include slotExtra, and adding it again would count it twice.
        const float slot = s[mainAxis] + (expandMain && !controlMain ? slotExtra : 0);
        // Aligns the child inside its slot; the shift is 0 when the slot is no longer than the
        // child.
        inset[mainAxis] += cursor + (slot - s[mainAxis]) * AlignShare(childAlignment, vertical_);
        inset[crossAxis] += (avail[crossAxis] - s[crossAxis]) * AlignShare(childAlignment, !vertical_);
        Place(kids[i], inset, s);
        cursor += slot + spacing;
    }
}

}  // namespace eng
