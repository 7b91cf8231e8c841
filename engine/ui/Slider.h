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
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    Ref<RectTransform> fillRect, handleRect;
    /// Handlers called with the value rounded to an integer.
    std::vector<HandlerBinding> onValueChanged;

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
    float initialValue_ = 0;
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace eng
