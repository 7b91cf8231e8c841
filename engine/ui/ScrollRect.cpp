/*
 * Scrolls a content rectangle by shifting its anchoredPosition. Drag, wheel and glide each apply
 * their shift and then call Clamp, which compares content and viewport in world space and cancels
 * the speed on an axis it corrects. Dragging builds up velocity, and LateUpdate spends it once
 * dragging_ is cleared. World distances are divided by Scale() before they reach anchoredPosition,
 * which is in canvas units.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Fields.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace eng {

namespace {
struct Span {
    glm::vec2 lo, hi;
};
Span WorldSpan(RectTransform* rt) {
    glm::vec3 c[4];
    rt->GetWorldCorners(c);
    Span s{glm::vec2(c[0]), glm::vec2(c[0])};
    // Taking the extremes of all four corners gives a bounding box even when the rectangle is
    // turned.
    for (auto& p : c) {
        s.lo = glm::min(s.lo, glm::vec2(p));
        s.hi = glm::max(s.hi, glm::vec2(p));
    }
    return s;
}
}  // namespace

void ScrollRect::Describe(Fields& f) {
    f("content", content);
    f("viewport", viewport);
    f("horizontal", horizontal);
    f("vertical", vertical);
    f("inertia", inertia);
    f("decelerationRate", decelerationRate);
    f("scrollSensitivity", scrollSensitivity);
}

float ScrollRect::Scale() const {
    auto* c = content.get();
    const float s = c ? c->GetTransform()->LossyScale().x : 1.0f;
    // Callers divide by this, so a zero or negative scale falls back to 1.
    return s > 1e-6f ? s : 1.0f;
}

void ScrollRect::OnPointerDown(const PointerEventData&) {
    // A touch stops a running glide at once, before any drag begins.
    velocity = {0, 0};
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {
    dragging_ = true;
    velocity = {0, 0};
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    auto* c = content.get();
    if (!c) return;
    glm::vec2 d = e.delta / Scale();
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    c->anchoredPosition += d;
    // The floor of one millisecond keeps the division below finite on a zero-length frame.
    const float dt = std::max(Time::UnscaledDeltaTime(), 1e-3f);
    // Averages with the earlier speed to smooth out jitter: from rest, two drags at 1000 units a
    // second give 500, then 750.
    velocity = glm::mix(velocity, d / dt, 0.5f);
    Clamp();
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    // Velocity is left as it is, for LateUpdate to glide on.
    dragging_ = false;
}

void ScrollRect::OnScroll(const PointerEventData& e) {
    auto* c = content.get();
    if (!c || dragging_) return;
    // Turning the wheel away shows what lies above (or to the left): the content moves down (or right).
    glm::vec2 d{0, 0};
    // Vertical wins when both axes are on; the wheel goes sideways only in a list that doesn't
    // scroll vertically.
    if (vertical)
        d.y = -e.scrollDelta * scrollSensitivity;
    else if (horizontal)
        d.x = e.scrollDelta * scrollSensitivity;
    c->anchoredPosition += d;
    velocity = {0, 0};
    Clamp();
}

void ScrollRect::LateUpdate() {
    auto* c = content.get();
    if (!c) return;
    if (!dragging_ && inertia && glm::length(velocity) > 1) {
        const float dt = Time::UnscaledDeltaTime();
        c->anchoredPosition += velocity * dt;
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a speed
        // of 1000 is 135 after a second, in however many steps.
        velocity *= std::pow(decelerationRate, dt);
    } else if (!dragging_) {
        velocity = {0, 0};
    }
    Clamp();
}

void ScrollRect::Clamp() {
    auto* c = content.get();
    RectTransform* v = viewport.get() ? viewport.get() : GetComponent<RectTransform>();
    if (!c || !v) return;
    // Example: viewport 0 to 100, content -150 to 90. The content is taller but its top is 10
    // short, so off.y is 10.
    const Span cs = WorldSpan(c), vs = WorldSpan(v);
    glm::vec2 off(0);
    // Short content rests at the top-left; long content may not leave a gap.
    if (cs.hi.y - cs.lo.y <= vs.hi.y - vs.lo.y)
        off.y = vs.hi.y - cs.hi.y;
    else if (cs.hi.y < vs.hi.y)
        off.y = vs.hi.y - cs.hi.y;
    else if (cs.lo.y > vs.lo.y)
        off.y = vs.lo.y - cs.lo.y;
    if (cs.hi.x - cs.lo.x <= vs.hi.x - vs.lo.x)
        off.x = vs.lo.x - cs.lo.x;
    else if (cs.lo.x > vs.lo.x)
        off.x = vs.lo.x - cs.lo.x;
    else if (cs.hi.x < vs.hi.x)
        off.x = vs.hi.x - cs.hi.x;
    // An axis that doesn't scroll keeps its place, even if the content is out of line there.
    if (!vertical) off.y = 0;
    if (!horizontal) off.x = 0;
    if (off != glm::vec2(0)) {
        c->anchoredPosition += off / Scale();
        if (off.y != 0) velocity.y = 0;
        if (off.x != 0) velocity.x = 0;
    }
}

glm::vec2 ScrollRect::normalizedPosition() const {
    auto* c = content.get();
    RectTransform* v = viewport.get() ? viewport.get() : GetComponent<RectTransform>();
    if (!c || !v) return {0, 1};
    const Span cs = WorldSpan(c), vs = WorldSpan(v);
    const float rangeY = (cs.hi.y - cs.lo.y) - (vs.hi.y - vs.lo.y);
    const float rangeX = (cs.hi.x - cs.lo.x) - (vs.hi.x - vs.lo.x);
    // Content 300 tall in a viewport of 100 has a range of 200; with its top 50 above the
    // viewport's, y is 1 - 50 / 200 = 0.75. Content that fits has no range to divide by and reads
    // as the top.
    const float y = rangeY > 0 ? 1 - (cs.hi.y - vs.hi.y) / rangeY : 1;
    const float x = rangeX > 0 ? (vs.lo.x - cs.lo.x) / rangeX : 0;
    return {std::clamp(x, 0.0f, 1.0f), std::clamp(y, 0.0f, 1.0f)};
}

void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
    auto* c = content.get();
    RectTransform* v = viewport.get() ? viewport.get() : GetComponent<RectTransform>();
    if (!c || !v) return;
    const glm::vec2 now = normalizedPosition();
    const Span cs = WorldSpan(c), vs = WorldSpan(v);
    const float rangeY = std::max(0.0f, (cs.hi.y - cs.lo.y) - (vs.hi.y - vs.lo.y));
    const float rangeX = std::max(0.0f, (cs.hi.x - cs.lo.x) - (vs.hi.x - vs.lo.x));
    glm::vec2 d((now.x - p.x) * rangeX, (p.y - now.y) * rangeY);
    // Moving the content down shows more of its top: y grows as p.y falls.
    d.y = (now.y - p.y) * rangeY;
    // p isn't limited here; LateUpdate runs Clamp afterwards.
    c->anchoredPosition += d / Scale();
    velocity = {0, 0};
}

}  // namespace eng
