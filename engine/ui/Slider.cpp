/*
 * Keeps a number within limits and shows it through the anchors of a fill and a handle. Touches
 * become a share of the width and go through SetValue, which notifies bindings and then listeners;
 * Awake and silent restores use SetValueWithoutNotify.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroupUtil.h"

namespace eng {

void Slider::Describe(Fields& f) {
    f("minValue", minValue);
    f("maxValue", maxValue);
    f("value", initialValue_);
    f("wholeNumbers", wholeNumbers);
    f("interactable", interactable);
    f("fillRect", fillRect);
    f("handleRect", handleRect);
    f("onValueChanged", onValueChanged);
}

void Slider::Awake() {
    SetValueWithoutNotify(initialValue_);
}

float Slider::normalizedValue() const {
    // An empty or reversed range reads as 0 instead of dividing by zero.
    return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0.0f;
}

void Slider::SetValueWithoutNotify(float v) {
    // std::clamp needs its low bound first, hence the min and max for reversed limits.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    value_ = v;
    // Keeps the described "value" field in step with the current one.
    initialValue_ = v;
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    const float old = value_;
    SetValueWithoutNotify(v);
    // Compared after clamping and rounding: in whole steps, going from 3 to 3.4 notifies nobody.
    if (value_ == old) return;
    const std::string from = "Slider " + Owner()->Name();
    // Looping over a copy lets a handler change the list while it runs.
    const auto bindings = onValueChanged;
    for (auto b : bindings) {
        b.argument = static_cast<int>(std::lround(value_));
        b.Invoke(from);
    }
    const auto listeners = listeners_;
    for (const auto& l : listeners) l(value_);
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    if (auto* fr = fillRect.get()) {
        fr->anchorMin = {0, 0};
        fr->anchorMax = {n, 1};
        fr->sizeDelta = {0, 0};
        fr->anchoredPosition = {0, 0};
    }
    if (auto* hr = handleRect.get()) {
        hr->anchorMin = {n, 0};
        hr->anchorMax = {n, 1};
        hr->anchoredPosition = {0, 0};
    }
}

void Slider::LateUpdate() {
    // Picks up limits changed directly, without a SetValue call.
    UpdateVisuals();
}

void Slider::FromPointer(glm::vec2 screen) {
    if (!interactable || !GroupsAllowInteraction(Owner())) return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const glm::vec3 local = GetTransform()->InverseTransformPoint({screen.x, screen.y, 0});
    const Rect r = rt->rect();
    const float t = r.width > 0 ? std::clamp((local.x - r.x) / r.width, 0.0f, 1.0f) : 0.0f;
    // Limits 10 and 20 with a touch three quarters along give 17.5.
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    FromPointer(e.position);
}
void Slider::OnDrag(const PointerEventData& e) {
    FromPointer(e.position);
}

}  // namespace eng
