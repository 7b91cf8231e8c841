/*
 * Holds process-wide settings in plain file-local variables. A setter mostly just stores its value
 * for other code to poll; only the screen saver choice also goes straight to SDL.
 */
#include "engine/platform/Application.h"

#include "engine/platform/SdlLibrary.h"

namespace eng {
namespace {
int g_targetFps = 0;
bool g_neverSleep = false;
bool g_focused = true;
int g_focusLosses = 0;
}  // namespace

const char* Application::Version() {
    return RH_VERSION;
}

void Application::SetTargetFrameRate(int fps) {
    g_targetFps = fps < 0 ? 0 : fps;
}
int Application::TargetFrameRate() {
    return g_targetFps;
}

void Application::SetScreenNeverSleep(bool never) {
    g_neverSleep = never;
    // Opened() has to come first, because SDL_WasInit itself would load SDL. Before video starts
    // the wish is only stored.
    if (sdl::Opened() && SDL_WasInit(SDL_INIT_VIDEO)) {
        if (never)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
}
bool Application::ScreenNeverSleeps() {
    return g_neverSleep;
}

void Application::SetFocused(bool focused) {
    // Only the change from focused to unfocused counts: true, false, false adds one.
    if (g_focused && !focused) ++g_focusLosses;
    g_focused = focused;
}
bool Application::Focused() {
    return g_focused;
}
int Application::FocusLosses() {
    return g_focusLosses;
}

}  // namespace eng
