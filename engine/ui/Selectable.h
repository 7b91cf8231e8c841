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
    bool interactable = true;                        ///< responds to touches; off, it shows disabledColor
    Ref<Graphic> targetGraphic;                      ///< empty: the graphic on this object
    Color normalColor = Color::White();              ///< the target graphic's tint at rest
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};      ///< the tint while a touch holds it
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};  ///< the tint while it is not interactable
    Color selectedColor = Color::White();            ///< the tint while it is selected
    bool selected = false;                           ///< shown as selected (selectedColor)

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
