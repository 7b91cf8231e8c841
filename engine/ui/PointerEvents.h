#pragma once
#include <glm/vec2.hpp>

namespace eng {

class SceneObject;

/// A touch as the UI sees it. Positions are screen pixels from the bottom-left.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0, 0};
    glm::vec2 pressPosition{0, 0};
    glm::vec2 delta{0, 0};
    SceneObject* pointerPress = nullptr;  ///< the object that took the press
    bool dragging = false;
    float scrollDelta = 0;  ///< wheel steps, positive away from the player
};

// Components take part in pointer routing by deriving from these.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData& e) = 0;
    virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace eng
