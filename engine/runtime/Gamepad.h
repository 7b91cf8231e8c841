#pragma once
#include <vector>

namespace eng {

class InputSystem;

/// Game controllers, plugged in before or during play: the left stick is the
/// launch stick, A is Return (launch, confirm), B is Escape (back), Start is
/// P (pause) and the pad's cross is the arrow keys (moving the highlight).
class Gamepad {
public:
    explicit Gamepad(InputSystem& input);
    ~Gamepad();
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    /// Takes an SDL_Event (kept opaque so SDL stays out of headers); true
    /// when it was a controller's.
    bool Handle(const void* sdlEvent);
    int Connected() const { return static_cast<int>(open_.size()); }

private:
    void LetGo();
    InputSystem& input_;
    std::vector<void*> open_;  ///< SDL_GameController*
    float x_ = 0, y_ = 0;
};

}  // namespace eng
