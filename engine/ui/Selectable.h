#pragma once
#include "engine/base/Color.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

/// Something the player can press: it tints its target graphic by state
/// (normal, pressed, disabled, selected) and reports clicks.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  ///< empty: the graphic on this object
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Color selectedColor = Color::White();
    bool selected = false;

    void Describe(Fields& f) override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }
    void SetSelected(bool s) { selected = s; }

protected:
    Graphic* Target() const;
    bool pressed_ = false;
};

}  // namespace eng
