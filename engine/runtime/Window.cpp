/*
 * Runs the engine in a desktop window in real time. RunWindow picks a place for the window, opens
 * it, gives the render system a device for it and hands over to RunFrames, which pumps events,
 * runs a frame between the scripted run's two steps and waits for the next. Mouse, keys and
 * controllers end up as calls on the input system, with mouse positions turned into the picture's
 * pixels first. The window's place goes to the settings store on lost focus and on closing, and
 * ChooseWindowPlace weighs it at the next start.
 */
#include "engine/runtime/Window.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>

#include "engine/content/Resources.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlLibrary.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Gamepad.h"
#include "engine/runtime/ScriptedRun.h"
#include "engine/store/SettingsStore.h"
#include "engine/time/Time.h"

namespace eng {

namespace {

// Window points to the picture's pixels: output pixels differ from points on
// high-density screens, and a letterboxed picture sits between bars.
glm::vec2 ToScreen(SDL_Window* window, const RenderDevice& device, int x, int y) {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetWindowSizeInPixels(window, &ow, &oh);
    // The ratio of pixels to points; the max keeps a zero window size from dividing by zero.
    const float sx = static_cast<float>(ow) / static_cast<float>(std::max(1, ww));
    const float sy = static_cast<float>(oh) / static_cast<float>(std::max(1, wh));
    const PixelRect v = device.Viewport();
    const float px = static_cast<float>(x) * sx - static_cast<float>(v.x);
    const float py = static_cast<float>(y) * sy - static_cast<float>(v.y);
    // SDL counts y down from the top, the game up from the bottom. With two pixels to a point, a
    // viewport at (0, 100) and a picture 1720 high, point (10, 60) is pixel (20, 120), then (20,
    // 20) in the picture, and comes out as (20, 1700).
    return glm::vec2(px, static_cast<float>(device.Height()) - py);
}

// Remembered and Remember pick these by index, so the order must stay as it is.
constexpr const char* kPlaceKeys[] = {"window.x", "window.y", "window.width", "window.height", "window.fullscreen"};

std::optional<WindowPlace> Remembered() {
    auto* store = SettingsStore::Current();
    // The width stands for the whole windowed place: without it nothing counts as remembered.
    if (!store || !store->HasKey("window.width")) return std::nullopt;
    WindowPlace p;
    p.x = static_cast<int>(store->GetInt(kPlaceKeys[0]));
    p.y = static_cast<int>(store->GetInt(kPlaceKeys[1]));
    p.width = static_cast<int>(store->GetInt(kPlaceKeys[2], 540));
    p.height = static_cast<int>(store->GetInt(kPlaceKeys[3], 960));
    p.fullscreen = store->GetInt(kPlaceKeys[4]) != 0;
    // A size stored without a position is still usable; the window is then centered.
    p.placed = store->HasKey("window.x");
    return p;
}

void Remember(SDL_Window* window) {
    auto* store = SettingsStore::Current();
    if (!store) return;
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    store->Transaction([&] {
        bool ok = store->SetInt(kPlaceKeys[4], full ? 1 : 0);
        // A fullscreen window's size is the screen's: keep the windowed place for coming back.
        if (!full) {
            // The chain stops at the first write that fails, and the result tells the transaction
            // about it.
            ok = ok && store->SetInt(kPlaceKeys[0], x) && store->SetInt(kPlaceKeys[1], y) &&
                 store->SetInt(kPlaceKeys[2], w) && store->SetInt(kPlaceKeys[3], h);
        }
        return ok;
    });
}

// Leaves key unset when it returns false. Both Return keys share one code, as do Escape and the
// back key.
bool ToKey(SDL_Keycode sym, KeyCode& key) {
    switch (sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            key = KeyCode::Escape;
            return true;
        case SDLK_SPACE:
            key = KeyCode::Space;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            key = KeyCode::Return;
            return true;
        case SDLK_LEFT:
            key = KeyCode::Left;
            return true;
        case SDLK_RIGHT:
            key = KeyCode::Right;
            return true;
        case SDLK_UP:
            key = KeyCode::Up;
            return true;
        case SDLK_DOWN:
            key = KeyCode::Down;
            return true;
        case SDLK_w:
            key = KeyCode::W;
            return true;
        case SDLK_a:
            key = KeyCode::A;
            return true;
        case SDLK_s:
            key = KeyCode::S;
            return true;
        case SDLK_d:
            key = KeyCode::D;
            return true;
        case SDLK_p:
            key = KeyCode::P;
            return true;
        case SDLK_m:
            key = KeyCode::M;
            return true;
        case SDLK_TAB:
            key = KeyCode::Tab;
            return true;
        case SDLK_F11:
            key = KeyCode::F11;
            return true;
        default:
            return false;
    }
}

void ToggleFullscreen(SDL_Window* window) {
    // The desktop flag contains the plain fullscreen bit, so this test is true for either kind of
    // fullscreen.
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Warning("Fullscreen could not be switched: {}", SDL_GetError());
    else
        Log::Info("Window {}", full ? "back from fullscreen" : "fullscreen");
}

// Window events become touches and keys; false once the window is closed.
bool PumpEvents(SDL_Window* window, RenderDevice& device, InputSystem* input, Gamepad* pad) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Controller events end here; the rest go on to the switch.
        if (pad && pad->Handle(&e)) continue;
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && input)
                    input->PointerDown(ToScreen(window, device, e.button.x, e.button.y),
                                       (SDL_GetModState() & KMOD_CTRL) != 0);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && input)
                    input->PointerUp(ToScreen(window, device, e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (input) input->PointerMove(ToScreen(window, device, e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEWHEEL:
                if (input) {
                    int mx = 0, my = 0;
                    // The wheel acts on what is under the pointer, so its present position is
                    // converted like a click's.
                    SDL_GetMouseState(&mx, &my);
                    input->Wheel(e.wheel.preciseY, ToScreen(window, device, mx, my));
                }
                break;
            case SDL_KEYDOWN: {
                // The system's auto-repeat is dropped, so a held key gives a single KeyDown.
                if (e.key.repeat) break;
                const SDL_Keycode sym = e.key.keysym.sym;
                // Alt+Return is F11 to the game: fullscreen, never a press of the focused button.
                if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)) {
                    if (input) {
                        // Pressed and released at once: the real key-up arrives as Return, so
                        // nothing else would let F11 go. RunFrames still sees the press through
                        // KeyDownThisFrame.
                        input->KeyDown(KeyCode::F11);
                        input->KeyUp(KeyCode::F11);
                    }
                    break;
                }
                KeyCode key;
                if (input && ToKey(sym, key)) input->KeyDown(key, (e.key.keysym.mod & KMOD_SHIFT) != 0);
                break;
            }
            case SDL_KEYUP: {
                KeyCode key;
                if (input && ToKey(e.key.keysym.sym, key)) input->KeyUp(key);
                break;
            }
            case SDL_WINDOWEVENT:
                // The size is taken from the device, not from the event, which counts in window
                // points.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Screen::SetSize(device.Width(), device.Height());
                // Uncovered: the window system may not have kept what we sent it.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED) device.Invalidate();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    Application::SetFocused(false);
                    // Kept now too: a game left in the background may be ended without a close.
                    Remember(window);
                    // Its key-ups go to another window: nothing may stay held.
                    if (input) input->ReleaseKeys();
                    // A press in progress ends where the pointer was last seen, since its
                    // button-up may not arrive here either.
                    if (input && input->PointerHeld()) input->PointerUp(input->MousePosition());
                }
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::SetFocused(true);
                break;
            default:
                break;
        }
    }
    return open;
}

// Runs frames in real time until the window closes, the game quits, the
// script says quit or the time limit passes; returns the exit code.
int RunFrames(Engine& engine, const WindowOptions& o, ScriptedRun& run, SDL_Window* window, RenderDevice& device) {
    auto* input = engine.FindSystem<InputSystem>();
    // A pad needs an input system to feed; without one PumpEvents gets null and skips it.
    std::unique_ptr<Gamepad> pad = input ? std::make_unique<Gamepad>(*input) : nullptr;
    Uint64 last = SDL_GetPerformanceCounter();
    const Uint64 opened = last;
    long long frames = 0;
    double work = 0;  ///< seconds spent on frames, not waiting for the next
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    bool running = true;
    while (running && !engine.QuitRequested()) {
        // Taken before the events are pumped, so handling them counts as work. The step dt instead
        // runs from one pump's end to the next and so includes the wait.
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        // A closed window still gets the rest of this pass: the loop ends at its next test.
        if (!PumpEvents(window, device, input, pad.get())) running = false;
        const Uint64 now = SDL_GetPerformanceCounter();
        // A stall (a dragged window, a debugger) must not become one huge step.
        const float dt = std::clamp(static_cast<float>(static_cast<double>(now - last) / freq), 1e-4f, 0.1f);
        last = now;
        // Must come after the pump and before the frame, so that the recorder stamps the input
        // this frame is about to use.
        run.BeforeFrame(Time::TimeSinceStart(), device.Width(), device.Height());
        engine.Frame(dt);
        // Fullscreen belongs to the window; the key comes through input so scripts can press it.
        if (input && input->KeyDownThisFrame(KeyCode::F11)) ToggleFullscreen(window);
        ++frames;
        const double t = Time::TimeSinceStart();
        run.AfterFrame(t);
        // A limit of zero or less means no time limit.
        if (run.QuitAsked() || (o.seconds > 0 && t >= o.seconds)) running = false;
        const int fps = Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : 60;
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / freq;
        work += spent;
        const double budget = 1.0 / fps;
        // At 60 frames a second the budget is 16.67 ms; after 4.2 ms of work the wait is 12 ms, as
        // the cast drops the fraction. A frame over budget does not wait.
        if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }
    // Has to run while the device is still the render system's target, because it may take the
    // last-frame screenshot.
    const int code = run.Finish();
    const double wall = static_cast<double>(SDL_GetPerformanceCounter() - opened) / freq;
    // The work a frame shows the headroom under the frame cap.
    Log::Info("Window closed after {} frames in {:.1f} s ({:.0f} frames a second, {:.2f} ms of work a frame)", frames,
              wall, wall > 0 ? static_cast<double>(frames) / wall : 0.0,
              frames > 0 ? work * 1000.0 / static_cast<double>(frames) : 0.0);
    return code;
}

}  // namespace

// Decides in three steps: a size given in the options wins, then a remembered place that still
// fits, then a size worked out from the usable area (ux, uy, uw, uh). It touches neither SDL nor
// the store, so the result depends on the arguments alone.
WindowPlace ChooseWindowPlace(const WindowOptions& o, const WindowPlace* remembered, int ux, int uy, int uw, int uh) {
    WindowPlace p;
    p.fullscreen = o.fullscreen;
    // A given size also sets aside what was remembered, fullscreen included.
    if (o.sizeGiven) {
        p.width = o.width;
        p.height = o.height;
        return p;
    }
    if (remembered && remembered->width >= 64 && remembered->height >= 64) {
        p = *remembered;
        // Set before the fit is tested, so remembered fullscreen survives even when the size and
        // position are chosen anew.
        p.fullscreen = o.fullscreen || remembered->fullscreen;
        // A window remembered on a screen that is gone, or bigger than this one, is fitted again.
        const bool fits = p.width <= uw && p.height <= uh;
        // The window's middle must lie within the usable width, and its top between 40 above the
        // area and 40 short of its bottom. On an area from 0 to 1920, a 540 wide window at x -200
        // has its middle at 70 and stays; at -300 the middle is -30 and it is placed again.
        const bool onScreen = !p.placed || (p.x + p.width / 2 >= ux && p.x + p.width / 2 < ux + uw && p.y >= uy - 40 &&
                                            p.y + 40 < uy + uh);
        if (fits && onScreen) return p;
    }
    p.placed = false;
    // No usable area is known, so the options' size is taken as it is.
    if (uw <= 0 || uh <= 0) {
        p.width = o.width;
        p.height = o.height;
        return p;
    }
    // An area 1040 high gives a height of 884 and, at 9:16, a width of 497.
    p.height = std::max(64, static_cast<int>(std::lround(uh * 0.85)));
    p.width = std::max(64, static_cast<int>(std::lround(p.height * 9.0 / 16.0)));
    // Too narrow for that: the width becomes the area's and the height follows from it, so 400
    // wide gives 711 high.
    if (p.width > uw) {
        p.width = uw;
        p.height = static_cast<int>(std::lround(uw * 16.0 / 9.0));
    }
    return p;
}

// Reads text such as 540x960, with either case of x. Both numbers must fill their side completely
// and lie from 64 to 8192, so spaces, a missing number or a trailing character are refused. On
// false, width and height are unchanged.
bool ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    auto r1 = std::from_chars(text.data(), text.data() + x, w);
    auto r2 = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
    // The end pointers catch what from_chars itself accepts: it stops at the first non-digit
    // without an error, so 960px would otherwise pass as 960.
    if (r1.ec != std::errc() || r1.ptr != text.data() + x || r2.ec != std::errc() ||
        r2.ptr != text.data() + text.size() || w < 64 || h < 64 || w > 8192 || h > 8192)
        return false;
    width = w;
    height = h;
    return true;
}

namespace {
// The icon is optional: without resources, a path or a loadable texture the window simply keeps
// its default one.
void SetIcon(SDL_Window* window, const std::string& path) {
    auto* res = Resources::Current();
    auto tex = res && !path.empty() ? res->Load<Texture>(path) : nullptr;
    if (!tex) return;
    const Bitmap& px = tex->Pixels();
    // The surface borrows the texture's pixels without copying them, so tex must outlive it. The
    // pitch of four bytes a pixel expects rows with no padding.
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(static_cast<const void*>(px.Data())), px.Width(),
                                           px.Height(), 32, px.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    // SDL keeps its own copy of the icon, so the surface can go at once; the pixels remain the
    // texture's.
    SDL_FreeSurface(icon);
}
}  // namespace

// Returns 2 when the run could not start, otherwise the code from RunFrames. The script is loaded
// before SDL is started, so a refused one opens no window.
int RunWindow(Engine& engine, const WindowOptions& o) {
    ScriptedRun run(engine, o);
    if (run.Refused()) return 2;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("No display for the window: {}", SDL_GetError());
        return 2;
    }
    SDL_Rect usable{0, 0, 0, 0};
    // On failure the area is all zeros, which ChooseWindowPlace takes as unknown.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
    const auto remembered = Remembered();
    const WindowPlace place =
        ChooseWindowPlace(o, remembered ? &*remembered : nullptr, usable.x, usable.y, usable.w, usable.h);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (place.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int x = place.placed ? place.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = place.placed ? place.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    SDL_Window* window = SDL_CreateWindow(o.title.c_str(), x, y, place.width, place.height, flags);
    if (!window) {
        Log::Error("The window could not be opened: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 2;
    }
    SetIcon(window, o.icon);
    // Stays 2 when no device can be made for the window.
    int code = 2;
    if (auto device = RenderDevice::CreateForWindow(window, true)) {
        auto* rs = engine.FindSystem<RenderSystem>();
        // The render system gets a plain pointer while this block owns the device, so the target
        // is cleared again before the block ends.
        if (rs) rs->SetTarget(device.get());
        Screen::SetSize(device->Width(), device->Height());
        Log::Info("Window open, {}x{} pixels", device->Width(), device->Height());
        code = RunFrames(engine, o, run, window, *device);
        // Reads position and size from the window, so it must come before the window is destroyed.
        Remember(window);
        engine.ApplicationQuit();
        if (rs) rs->SetTarget(nullptr);
    }
    // The device went out of scope with the block above, so it is gone before the window it draws
    // to.
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return code;
}

}  // namespace eng
