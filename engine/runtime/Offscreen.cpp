#include <algorithm>

#include "engine/platform/Screen.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/ScriptedRun.h"
#include "engine/runtime/Window.h"

namespace eng {

namespace {
double g_offscreenSeconds = 0;
}

std::function<double()> OffscreenClock() {
    return [] { return g_offscreenSeconds; };
}

int RunOffscreen(Engine& engine, const WindowOptions& o) {
    ScriptedRun run(engine, o);
    if (run.Refused()) return 2;
    Screen::SetSize(o.width, o.height);
    double limit = o.seconds;
    if (limit <= 0) {
        // A script with no quit ends a second after its last step.
        if (run.Script()) limit = run.Script()->EndTime() + 1.0;
        // Nothing ever quits a run without a window, so a timed screenshot ends it once taken.
        if (!o.screenshot.empty() && o.screenshotAt >= 0)
            limit = std::max(limit, o.screenshotAt + Engine::kHeadlessFrame);
    }
    const long long frames = limit > 0 ? static_cast<long long>(limit / Engine::kHeadlessFrame + 0.5) : -1;
    for (long long i = 0; (frames < 0 || i < frames) && !engine.QuitRequested() && !run.QuitAsked(); ++i) {
        const double now = static_cast<double>(i) * Engine::kHeadlessFrame;
        run.BeforeFrame(now, o.width, o.height);
        g_offscreenSeconds += Engine::kHeadlessFrame;
        engine.Frame(Engine::kHeadlessFrame);
        run.AfterFrame(now + Engine::kHeadlessFrame);
    }
    const int code = run.Finish();
    engine.ApplicationQuit();
    return code;
}

}  // namespace eng
