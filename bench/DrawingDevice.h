#pragma once
// What the drawing benchmarks draw into: an offscreen picture of the size the
// benchmark's two arguments give, with the screen sized to match.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/platform/Screen.h"
#include "engine/render/RenderDevice.h"

inline std::unique_ptr<eng::RenderDevice> DrawingDevice(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    auto device = eng::RenderDevice::CreateOffscreen(w, h);
    eng::Screen::SetSize(w, h);
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h));
    return device;
}

// Where the device keeps its last frame, forget it: the next one is drawn whole.
// Asked for by its shape, so a benchmark also builds against a renderer that
// keeps no frames (an earlier build, for a before-and-after pair).
template <class Device>
void DrawWhole(Device& device) {
    if constexpr (requires { device.Invalidate(); }) device.Invalidate();
}
