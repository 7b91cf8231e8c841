/*
 * Turns SDL controller events into the input system's stick and key calls, so a pad plays through
 * the same input as the keyboard. The caller passes each event to Handle, which opens and closes
 * devices as they come and go and reports whether the event was a controller's. The stick position
 * is one pair shared by all open controllers, and unplugging one resets it together with the
 * mapped keys.
 */
#include "engine/runtime/Gamepad.h"

#include <algorithm>

#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/platform/SdlLibrary.h"

namespace eng {

namespace {
// On false the key is left unset, so callers must test the result before reading it.
bool ToKey(Uint8 button, KeyCode& key) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            key = KeyCode::Return;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            key = KeyCode::Escape;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            key = KeyCode::P;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            key = KeyCode::Left;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            key = KeyCode::Right;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            key = KeyCode::Up;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            key = KeyCode::Down;
            return true;
        default:
            return false;
    }
}
}  // namespace

Gamepad::Gamepad(InputSystem& input) : input_(input) {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning("Game controllers are not available: {}", SDL_GetError());
}

Gamepad::~Gamepad() {
    for (void* c : open_) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Zeroes the stick and releases the keys ToKey can produce; a key added there must join this list
// too, or an unplugged pad leaves it held. The KeyHeld test keeps releases from being sent for
// keys that are already up.
void Gamepad::LetGo() {
    x_ = y_ = 0;
    input_.SetStick({0, 0});
    for (KeyCode k :
         {KeyCode::Return, KeyCode::Escape, KeyCode::P, KeyCode::Left, KeyCode::Right, KeyCode::Up, KeyCode::Down})
        if (input_.KeyHeld(k)) input_.KeyUp(k);
}

bool Gamepad::Handle(const void* event) {
    const auto& e = *static_cast<const SDL_Event*>(event);
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
            if (!c) {
                Log::Warning("A game controller could not be opened: {}", SDL_GetError());
                return true;
            }
            open_.push_back(c);
            const char* name = SDL_GameControllerName(c);
            Log::Info("Game controller connected: {}", name ? name : "unnamed");
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            // An added event carries a device index but a removed one an instance id, so the match
            // goes through the joystick's id.
            auto it = std::find_if(open_.begin(), open_.end(), [&](void* c) {
                return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(static_cast<SDL_GameController*>(c))) ==
                       e.cdevice.which;
            });
            if (it != open_.end()) {
                SDL_GameControllerClose(static_cast<SDL_GameController*>(*it));
                open_.erase(it);
            }
            // Whatever it held is let go: a pulled cable must not steer on.
            LetGo();
            Log::Info("Game controller disconnected");
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // An axis runs from -32768 to 32767, so full left gives -1.00003 and is clamped to -1.
            const float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                x_ = v;
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                y_ = -v;  // SDL's y points down
            else
                return true;
            // An event brings one axis; the other keeps its last value.
            input_.SetStick({x_, y_});
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            KeyCode key;
            // Unmapped buttons still count as a controller's event.
            if (!ToKey(e.cbutton.button, key)) return true;
            if (e.type == SDL_CONTROLLERBUTTONDOWN)
                input_.KeyDown(key);
            else
                input_.KeyUp(key);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace eng
