#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/platform/Rect.h"
#include "engine/scene/Component.h"

namespace eng {

/// A UI element's rectangle, placed against its parent's rectangle by
/// anchors (0..1 of the parent), a pivot (0..1 of itself), an anchored
/// position (pivot from the anchor point) and a size delta (size beyond the
/// anchors' span). The layout pass writes the object's local position from
/// it; a local position set by code moves the anchored position instead.
class RectTransform : public Component {
    RH_COMPONENT(RectTransform)
public:
    glm::vec2 anchorMin{0.5f, 0.5f};   ///< the lower-left anchor, as a share of the parent's rectangle
    glm::vec2 anchorMax{0.5f, 0.5f};   ///< the upper-right anchor, as a share of the parent's rectangle
    glm::vec2 anchoredPosition{0, 0};  ///< the pivot's place from the anchors (canvas units)
    /// The size beyond the anchors' span (the whole size when both anchors meet)
    glm::vec2 sizeDelta{100, 100};
    glm::vec2 pivot{0.5f, 0.5f};  ///< the point it is placed and turned about, as a share of its own rectangle

    void Describe(Fields& f) override;

    /// The rectangle in its own local units, relative to the pivot.
    Rect rect() const { return rect_; }
    glm::vec2 size() const { return {rect_.width, rect_.height}; }
    /// Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(glm::vec3 out[4]) const;
    void SetSizeWithCurrentAnchors(int axis, float size);
    RectTransform* ParentRect() const;

    /// Places this element in a parent rectangle (the layout pass).
    void ApplyLayout(const Rect& parentRect);
    /// Layout groups size and place children through this.
    void SetInsetAndSizeFromParentEdge(int axis, float inset, float size, const Rect& parentRect, bool fromMax);

    bool ContainsScreenPoint(glm::vec2 screen) const;
    /// A canvas sets its own rectangle from the screen.
    void SetRootRect(const Rect& r) {
        rect_ = r;
        sizeDelta = r.size();
    }

private:
    Rect rect_{-50, -50, 100, 100};
    glm::vec3 written_{0, 0, 0};
    bool placed_ = false;
};

}  // namespace eng
