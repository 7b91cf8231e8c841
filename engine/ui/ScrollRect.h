#pragma once
#include <glm/vec2.hpp>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace eng {

/// A scrolled list: dragging moves its content inside the viewport (its
/// own rectangle unless set), clamped to the content's edges, with inertia.
/// Put a RectMask2D on the viewport to clip the items. The mouse wheel
/// scrolls it too (a list that only runs sideways takes the wheel sideways).
class ScrollRect : public Component, public IPointerDownHandler, public IDragHandler, public IScrollHandler {
    RH_COMPONENT(ScrollRect)
public:
    Ref<RectTransform> content;       ///< the rectangle that scrolls
    Ref<RectTransform> viewport;      ///< the window it scrolls in (this object's rectangle when unset)
    bool horizontal = false;          ///< drags and the wheel move it sideways
    bool vertical = true;             ///< drags and the wheel move it up and down
    bool inertia = true;              ///< it glides on after a drag, slowing by decelerationRate
    float decelerationRate = 0.135f;  ///< share of speed left after a second
    float scrollSensitivity = 120;    ///< canvas units the content moves for one wheel step

    void Describe(Fields& f) override;
    void LateUpdate() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void OnScroll(const PointerEventData& e) override;

    /// 0..1; vertical 1 is the top, horizontal 0 the left.
    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 p);
    glm::vec2 velocity{0, 0};

private:
    void Clamp();
    float Scale() const;
    bool dragging_ = false;
    glm::vec2 lastDrag_{0, 0};
};

}  // namespace eng
