#pragma once
#include <functional>
#include <vector>

#include "engine/anim/Handlers.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace eng {

/// A value between a minimum and a maximum, shown by a fill and a handle
/// and set by touching or dragging along the slider (left to right).
class Slider : public Component, public IPointerDownHandler, public IDragHandler {
    RH_COMPONENT(Slider)
public:
    float minValue = 0;             ///< the value at the left end
    float maxValue = 1;             ///< the value at the right end
    bool wholeNumbers = false;      ///< the value moves in whole steps
    bool interactable = true;       ///< drags and taps change the value
    Ref<RectTransform> fillRect;    ///< the fill, stretched up to the value
    Ref<RectTransform> handleRect;  ///< the handle, placed at the value
    /// Handlers called with the value rounded to an integer.
    std::vector<HandlerBinding> onValueChanged;  ///< the handlers called with each new value

    void Describe(Fields& f) override;
    void Awake() override;
    void LateUpdate() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

    float value() const { return value_; }
    void SetValue(float v);
    /// Sets the value without telling anyone (restoring a saved setting).
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void AddListener(std::function<void(float)> fn) { listeners_.push_back(std::move(fn)); }

private:
    void FromPointer(glm::vec2 screen);
    void UpdateVisuals();
    float value_ = 0;
    float initialValue_ = 0;  ///< the value it starts at, between minValue and maxValue
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace eng
