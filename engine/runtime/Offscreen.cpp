#include <algorithm>
#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/render/RenderDevice.h"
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
    // The picture a window of that size shows: one wider or narrower than a portrait phone
    // has it whole between bars, so a screenshot never shows a layout no player sees.
    int width = std::max(1, o.width), height = std::max(1, o.height);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    if (aspect > RenderDevice::kMaxAspect)
        width = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * RenderDevice::kMaxAspect)));
    if (aspect < RenderDevice::kMinAspect)
        height = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) / RenderDevice::kMinAspect)));
    Screen::SetSize(width, height);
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
        run.BeforeFrame(now, width, height);
        g_offscreenSeconds += Engine::kHeadlessFrame;
        engine.Frame(Engine::kHeadlessFrame);
        run.AfterFrame(now + Engine::kHeadlessFrame);
    }
    const int code = run.Finish();
    engine.ApplicationQuit();
    return code;
}

}  // namespace eng
