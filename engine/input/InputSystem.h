#pragma once
#include <deque>
#include <functional>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/base/EngineSystem.h"
#include "engine/input/Input.h"

namespace eng {

/// Turns raw pointer and key events (from the window or a script) into the
/// frame's touches at the start of each frame. A touch that begins and ends
/// between two frames is still seen as began, then ended a frame later.
class InputSystem : public EngineSystem {
public:
    InputSystem();
    ~InputSystem() override;
    static InputSystem* Current();

    /// Positions in pixels from the bottom-left. pinch: Ctrl was held, the
    /// second finger mirrors the first about the press point.
    void PointerDown(glm::vec2 position, bool pinch = false);
    void PointerMove(glm::vec2 position);
    void PointerUp(glm::vec2 position);
    /// One wheel step zooms like spreading two fingers by a few pixels, about
    /// the cursor; over a scroll view the UI takes it and scrolls instead.
    void Wheel(float steps, glm::vec2 at);
    /// The wheel's turn seen this frame (0 for none) and where the cursor was.
    float WheelSteps() const { return wheelSteps_; }
    glm::vec2 WheelPosition() const { return wheelAt_; }
    /// Drops this frame's wheel gesture and what is left of it (the UI scrolled instead).
    void CancelWheelGesture();
    /// A key pressed (held until KeyUp) and released.
    void KeyDown(KeyCode key, bool shift = false);
    void KeyUp(KeyCode key);
    /// Lets every held key go (the window lost focus: its key-up never comes).
    void ReleaseKeys();
    bool PointerHeld() const { return held_; }
    /// A pad's left stick, x right and y up, each -1 to 1; it holds until changed.
    void SetStick(glm::vec2 v) { stick_ = v; }
    glm::vec2 Stick() const { return stick_; }

    /// What came in, as it came (a recorder listens).
    struct Raw {
        enum class Kind { Down, Move, Up, KeyDown, KeyUp } kind;
        glm::vec2 position{0, 0};
        KeyCode key = KeyCode::Escape;
    };
    void SetListener(std::function<void(const Raw&)> listener) { listener_ = std::move(listener); }

    void BeginFrame() override;

    std::vector<Touch>& Touches() { return touches_; }
    const std::vector<Touch>& Touches() const { return touches_; }
    bool KeyDownThisFrame(KeyCode key) const;
    bool KeyHeld(KeyCode key) const;
    bool ShiftHeld() const { return shift_; }
    glm::vec2 MousePosition() const { return mouse_; }

private:
    enum class Kind { Down, Move, Up, Key, KeyRelease, FrameBreak, Wheel };
    struct Event {
        Kind kind;
        int finger = 0;
        glm::vec2 position{0, 0};
        KeyCode key = KeyCode::Escape;
        bool shift = false;
        bool gesture = false;  ///< part of a zoom gesture
        int wheel = 0;         ///< the wheel gesture it belongs to (0: none)
        float steps = 0;
    };
    void Push(Event e) { queue_.push_back(e); }
    void Tell(const Raw& r) {
        if (listener_) listener_(r);
    }
    std::function<void(const Raw&)> listener_;
    std::deque<Event> queue_;
    std::vector<Touch> touches_;
    std::vector<KeyCode> keys_, held_keys_;
    glm::vec2 mouse_{0, 0}, pinchCentre_{0, 0}, stick_{0, 0}, wheelAt_{0, 0};
    float wheelSteps_ = 0;
    int wheelCount_ = 0, wheelThisFrame_ = 0;
    bool held_ = false, pinching_ = false, shift_ = false;
};

}  // namespace eng
