/*
 * Resolves anchors, pivot and size delta into a local rectangle and a local position. ApplyLayout
 * writes the transform and remembers what it wrote, so that the next pass can fold a move made by
 * other code into anchoredPosition. The sizing methods change only the inputs and, at most, rect_;
 * the transform follows at the next ApplyLayout.
 */
#include "engine/ui/RectTransform.h"

#include "engine/content/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace eng {

void RectTransform::Describe(Fields& f) {
    f("anchorMin", anchorMin);
    f("anchorMax", anchorMax);
    f("anchoredPosition", anchoredPosition);
    f("sizeDelta", sizeDelta);
    f("pivot", pivot);
}

RectTransform* RectTransform::ParentRect() const {
    auto* p = Owner() ? Owner()->Parent() : nullptr;
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

void RectTransform::ApplyLayout(const Rect& parent) {
    Transform* t = GetTransform();
    glm::vec3 lp = t->LocalPosition();
    // placed_ guards the first pass, when written_ holds no real position yet. Later, written x 50
    // and found x 70 adds 20 to anchoredPosition.x.
    if (placed_ && (lp.x != written_.x || lp.y != written_.y)) {
        // Code moved the object: keep that, as an anchored position.
        anchoredPosition += glm::vec2(lp.x - written_.x, lp.y - written_.y);
    }
    const glm::vec2 pmin = parent.min(), psize = parent.size();
    const glm::vec2 aMin = pmin + anchorMin * psize, aMax = pmin + anchorMax * psize;
    const glm::vec2 sz = (aMax - aMin) + sizeDelta;
    const glm::vec2 pivotPos = aMin + (aMax - aMin) * pivot + anchoredPosition;
    // The pivot is the local origin: size 100x40 with pivot (0.5, 0) gives x -50, y 0.
    rect_ = {-pivot.x * sz.x, -pivot.y * sz.y, sz.x, sz.y};
    lp.x = pivotPos.x;
    lp.y = pivotPos.y;
    if (lp != t->LocalPosition()) t->SetLocalPosition(lp);
    // Must equal what the transform now holds, or the next pass would take the difference for a
    // move.
    written_ = lp;
    placed_ = true;
}

void RectTransform::SetInsetAndSizeFromParentEdge(int axis, float inset, float sz, const Rect& parent, bool fromMax) {
    (void)parent;
    const int a = axis == 0 ? 0 : 1;
    const float anchor = fromMax ? 1.0f : 0.0f;
    anchorMin[a] = anchorMax[a] = anchor;
    sizeDelta[a] = sz;
    // Inset 10, size 100, pivot 0.5: the pivot lands at 60 from the min edge, or -60 from the max
    // edge.
    anchoredPosition[a] = fromMax ? -inset - sz * (1 - pivot[a]) : inset + sz * pivot[a];
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float sz) {
    const int a = axis == 0 ? 0 : 1;
    const float parentSize = ParentRect() ? (a == 0 ? ParentRect()->rect().width : ParentRect()->rect().height) : 0;
    // The anchors' span already supplies part of the size: parent 400, anchors 0.25 to 0.75 and sz
    // 300 leave 300 - 200 = 100.
    sizeDelta[a] = sz - parentSize * (anchorMax[a] - anchorMin[a]);
    // Updated at once so that size() and rect() are right before the next layout pass.
    rect_ = {-pivot.x * (a == 0 ? sz : rect_.width), -pivot.y * (a == 1 ? sz : rect_.height), a == 0 ? sz : rect_.width,
             a == 1 ? sz : rect_.height};
}

void RectTransform::GetWorldCorners(glm::vec3 out[4]) const {
    const Transform* t = GetTransform();
    const Rect r = rect_;
    out[0] = t->TransformPoint({r.x, r.y, 0});
    out[1] = t->TransformPoint({r.x, r.y + r.height, 0});
    out[2] = t->TransformPoint({r.x + r.width, r.y + r.height, 0});
    out[3] = t->TransformPoint({r.x + r.width, r.y, 0});
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    // Canvas world space is screen pixels, so the point goes straight in.
    const glm::vec3 local = GetTransform()->InverseTransformPoint({screen.x, screen.y, 0});
    return rect_.Contains({local.x, local.y});
}

}  // namespace eng
