#pragma once
#include <glm/vec2.hpp>
#include <span>

#include "engine/base/EnumNames.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class Canvas;

enum class AxisOptions { Both, Horizontal, Vertical };
RH_ENUM_NAMES(AxisOptions, "Both", "Horizontal", "Vertical")

/// An on-screen stick with a fixed base: the offset of the touch from the
/// base's centre over the base's radius (in screen pixels, so through the
/// canvas scale) gives a vector of length 0 to 1, after the dead zone and
/// the axis options; the handle follows it. Games derive from it to change
/// what a press, a drag or a release does.
class Joystick : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
    RH_COMPONENT(Joystick)
public:
    float handleRange = 1;  ///< handle travel, share of the base's radius
    float deadZone = 0;     ///< input shorter than this reads as zero
    /// Which axes the input keeps: both, or only the horizontal or the vertical one
    AxisOptions axisOptions = AxisOptions::Both;
    Ref<RectTransform> background;  ///< the stick's base, whose radius scales the input
    Ref<RectTransform> handle;      ///< the knob that follows the input within the base

    void Describe(Fields& f) override;
    void Awake() override;

    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    glm::vec2 Direction() const { return input_; }
    /// Holds the reading at v with no touch (scripts, tests, the stage checker).
    void Hold(glm::vec2 v) { input_ = v; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

    /// A screen point as an anchored position of the base in its parent.
    glm::vec2 ScreenPointToAnchoredPosition(glm::vec2 screen) const;
    Canvas* GetCanvas() const;

protected:
    /// The standard reading for a touch at this screen point.
    void ReadInput(glm::vec2 screen);
    /// The same reading measured from another screen point than the base's centre.
    void ReadInputFrom(glm::vec2 origin, glm::vec2 screen);
    /// The base's centre in screen pixels.
    glm::vec2 CentreOnScreen() const;
    void ResetInput();
    glm::vec2 input_{0, 0};
};

}  // namespace eng
