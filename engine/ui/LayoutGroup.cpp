#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/content/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {

namespace {
float AlignShare(TextAnchor a, bool vertical) {
    const int i = vertical ? static_cast<int>(a) / 3 : static_cast<int>(a) % 3;
    return static_cast<float>(i) * 0.5f;
}
}  // namespace

void LayoutElement::Describe(Fields& f) {
    f("ignoreLayout", ignoreLayout);
    f("preferredWidth", preferredWidth);
    f("preferredHeight", preferredHeight);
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
    rt->anchoredPosition = {inset.x + size.x * rt->pivot.x, -inset.y - size.y * (1 - rt->pivot.y)};
}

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
        if (controlMain) s[mainAxis] = std::max(0.0f, pref[mainAxis]);
        if (controlCross)
            s[crossAxis] = expandCross ? avail[crossAxis] : pref[crossAxis] >= 0 ? pref[crossAxis] : s[crossAxis];
        sizes.push_back(s);
        total += s[mainAxis];
    }
    total += spacing * static_cast<float>(kids.size() - 1);
    float extra = std::max(0.0f, avail[mainAxis] - total);
    float slotExtra = 0;
    if (expandMain) {
        slotExtra = extra / static_cast<float>(kids.size());
        if (controlMain)
            for (auto& s : sizes) s[mainAxis] += slotExtra;
        extra = 0;
    }
    float cursor = extra * AlignShare(childAlignment, vertical_);
    for (size_t i = 0; i < kids.size(); ++i) {
        glm::vec2 inset(padding.x, padding.z);
        const glm::vec2 s = sizes[i];
        const float slot = s[mainAxis] + (expandMain && !controlMain ? slotExtra : 0);
        inset[mainAxis] += cursor + (slot - s[mainAxis]) * AlignShare(childAlignment, vertical_);
        inset[crossAxis] += (avail[crossAxis] - s[crossAxis]) * AlignShare(childAlignment, !vertical_);
        Place(kids[i], inset, s);
        cursor += slot + spacing;
    }
}

void GridLayoutGroup::Describe(Fields& f) {
    LayoutGroup::Describe(f);
    f("cellSize", cellSize);
    f("spacing", spacing);
    f("constraint", constraint);
    f("constraintCount", constraintCount);
}

int GridLayoutGroup::Columns(float width, int count) const {
    const int n = std::max(1, constraintCount);
    switch (constraint) {
        case GridConstraint::FixedColumnCount:
            return n;
        case GridConstraint::FixedRowCount:
            return std::max(1, (count + n - 1) / n);
        case GridConstraint::Flexible:
        default:
            return std::max(1, static_cast<int>(
                                   std::floor((width - padding.x - padding.y + spacing.x) / (cellSize.x + spacing.x))));
    }
}

glm::vec2 GridLayoutGroup::PreferredSize() {
    const int count = static_cast<int>(LaidOutChildren().size());
    const int cols = std::min(std::max(1, count), Columns(lastWidth_ > 0 ? lastWidth_ : 1e6f, count));
    const int rows = count > 0 ? (count + cols - 1) / cols : 0;
    return {padding.x + padding.y + static_cast<float>(cols) * cellSize.x +
                static_cast<float>(std::max(0, cols - 1)) * spacing.x,
            padding.z + padding.w + static_cast<float>(rows) * cellSize.y +
                static_cast<float>(std::max(0, rows - 1)) * spacing.y};
}

void GridLayoutGroup::Arrange(const Rect& rect) {
    lastWidth_ = rect.width;
    const auto kids = LaidOutChildren();
    if (kids.empty()) return;
    const int count = static_cast<int>(kids.size());
    const int cols = std::min(count, Columns(rect.width, count));
    const int rows = (count + cols - 1) / cols;
    const glm::vec2 block(static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x,
                          static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y);
    const glm::vec2 avail(rect.width - padding.x - padding.y, rect.height - padding.z - padding.w);
    const glm::vec2 start(padding.x + (avail.x - block.x) * AlignShare(childAlignment, false),
                          padding.z + (avail.y - block.y) * AlignShare(childAlignment, true));
    for (int i = 0; i < count; ++i) {
        const int c = i % cols, r = i / cols;
        Place(kids[static_cast<size_t>(i)],
              start + glm::vec2(static_cast<float>(c) * (cellSize.x + spacing.x),
                                static_cast<float>(r) * (cellSize.y + spacing.y)),
              cellSize);
    }
}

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
