/*
 * Counts each pulse, then tries to rumble the first game controller, falling back to a log line.
 */
#include "engine/platform/Haptics.h"

#include "engine/log/Log.h"
#include "engine/platform/SdlLibrary.h"

namespace eng {
namespace {
int g_pulses = 0;

SDL_GameController* FirstController() {
    // Asking SDL_WasInit first would load SDL just for a pulse.
    if (!sdl::Opened() || !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        // Reuses an open handle, since opening again would raise SDL's reference count.
        if (auto* open = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i))) return open;
        return SDL_GameControllerOpen(i);  // kept open for later pulses
    }
    return nullptr;
}
}  // namespace

void Haptics::MediumPulse() {
    ++g_pulses;
    if (auto* pad = FirstController()) {
        constexpr Uint16 kMedium = 0x8000;
        constexpr Uint32 kMilliseconds = 40;
        // Zero means the rumble started.
        if (SDL_GameControllerRumble(pad, kMedium, kMedium, kMilliseconds) == 0) return;
    }
    Log::Info("Haptics: medium pulse");
}

int Haptics::PulseCount() {
    return g_pulses;
}
void Haptics::ResetCount() {
    g_pulses = 0;
}

}  // namespace eng
