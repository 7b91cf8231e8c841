/*
 * Turns a touch's screen position into a stick vector and moves the handle to match. Press and
 * drag both go through ReadInput, which measures from the base's centre and hands over to
 * ReadInputFrom; that stores input_ and places the handle, and a release zeroes both. Nothing is
 * polled per frame, so input_ keeps its last reading until another event or Hold changes it.
 */
#include "engine/ui/Joystick.h"

#include <array>
#include <glm/geometric.hpp>

#include "engine/content/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"

namespace eng {

void Joystick::Describe(Fields& f) {
    f("handleRange", handleRange);
    f("deadZone", deadZone);
    f("axisOptions", axisOptions);
    f("background", background);
    f("handle", handle);
}

void Joystick::Awake() {
    if (auto* h = handle.get()) {
        // With the anchors meeting in the middle, anchoredPosition is an offset from the parent's
        // centre, as ReadInputFrom needs.
        h->anchorMin = h->anchorMax = h->pivot = {0.5f, 0.5f};
        h->anchoredPosition = {0, 0};
    }
}

Canvas* Joystick::GetCanvas() const {
    Canvas* found = nullptr;
    // Overwrites found on the way up, so the outermost canvas wins, not the nearest.
    for (SceneObject* o = Owner(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

glm::vec2 Joystick::CentreOnScreen() const {
    auto* bg = background.get();
    if (!bg) return {0, 0};
    return glm::vec2(bg->GetTransform()->TransformPoint({bg->rect().center(), 0}));
}

void Joystick::ReadInput(glm::vec2 screen) {
    if (background) ReadInputFrom(CentreOnScreen(), screen);
}

void Joystick::ReadInputFrom(glm::vec2 origin, glm::vec2 screen) {
    auto* bg = background.get();
    if (!bg) return;
    const Canvas* canvas = GetCanvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    const glm::vec2 radius = bg->rect().size() * 0.5f;
    // A base 200 wide at scale 2 with a touch 100 pixels right gives 100 / (100 * 2) = 0.5.
    glm::vec2 in = (screen - origin) / (radius * scale);
    if (axisOptions == AxisOptions::Horizontal) in.y = 0;
    if (axisOptions == AxisOptions::Vertical) in.x = 0;
    // Measured after the axis filter, so movement on a dropped axis can't beat the dead zone.
    const float len = glm::length(in);
    if (len > deadZone) {
        if (len > 1) in /= len;
    } else {
        in = {0, 0};
    }
    input_ = in;
    if (auto* h = handle.get()) h->anchoredPosition = input_ * radius * handleRange;
}

void Joystick::ResetInput() {
    input_ = {0, 0};
    if (auto* h = handle.get()) h->anchoredPosition = {0, 0};
}

void Joystick::OnPointerDown(const PointerEventData& e) {
    ReadInput(e.position);
}
void Joystick::OnDrag(const PointerEventData& e) {
    ReadInput(e.position);
}
void Joystick::OnPointerUp(const PointerEventData&) {
    ResetInput();
}

glm::vec2 Joystick::ScreenPointToAnchoredPosition(glm::vec2 screen) const {
    auto* bg = background.get();
    if (!bg) return screen;
    auto* parent = bg->ParentRect();
    if (!parent) return screen;
    const glm::vec3 local = parent->GetTransform()->InverseTransformPoint({screen.x, screen.y, 0});
    // Local point relative to the anchor point of the base in its parent.
    const Rect pr = parent->rect();
    // The same anchor point from which ApplyLayout offsets the pivot.
    const glm::vec2 anchor = pr.min() + (bg->anchorMin + (bg->anchorMax - bg->anchorMin) * bg->pivot) * pr.size();
    return glm::vec2(local) - anchor;
}

}  // namespace eng
