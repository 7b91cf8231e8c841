#pragma once
#include <glm/vec2.hpp>
#include <span>
#include <string_view>
#include <vector>

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen. Positions are pixels from the bottom-left.
struct Touch {
    int fingerId = 0;
    glm::vec2 position{0, 0};
    glm::vec2 deltaPosition{0, 0};
    glm::vec2 pressPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
    bool overUI = false;  ///< the UI took this touch when it began
    /// A finger of a zoom gesture (the wheel, a Ctrl drag): it pinches the
    /// game's view and never presses, drags or scrolls anything of the UI.
    bool gesture = false;
};

/// The keys the game reads. Names follow SDL's key names ("Right", "Space").
enum class KeyCode { Escape, Space, Return, Left, Right, Up, Down, W, A, S, D, P, M, Tab, F11 };

/// The SDL name of a key ("Return", "F11").
const char* KeyName(KeyCode key);
/// A key from its SDL name, any case; false when the game reads no such key.
bool KeyFromName(std::string_view name, KeyCode& key);

/// The touches and keys of this frame. The mouse is touch 0; a second touch
/// comes from the wheel or a drag with Ctrl held (pinching): those gestures
/// zoom only. Touches the UI took are not counted for the game.
class Input {
public:
    static int touchCount();
    static Touch GetTouch(int index);
    /// Every touch, the UI's included.
    static std::span<const Touch> AllTouches();
    /// The key went down this frame.
    static bool GetKeyDown(KeyCode key);
    /// The key is held this frame.
    static bool GetKey(KeyCode key);
    /// Shift was held with the last key that went down (Shift+Tab goes back).
    static bool ShiftHeld();
    /// A pad's left stick (x right, y up, -1 to 1); zero with no pad.
    static glm::vec2 Stick();
    /// Escape, or the device's back button.
    static bool BackPressed() { return GetKeyDown(KeyCode::Escape); }
    static glm::vec2 mousePosition();
};

}  // namespace eng
