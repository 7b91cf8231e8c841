// The scripted-input reader, and playing what it accepted into the input system.
#include <string>
#include <vector>

#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (fuzz::QuietLog(), true);
    (void)quiet;
    std::string error;
    auto script = eng::InputScript::Parse(fuzz::Text(data, size), &error);
    if (!script) {
        if (error.empty()) __builtin_trap();  // a refusal must say which line
        return 0;
    }
    eng::InputSystem input;
    std::vector<std::string> shots;
    bool quit = false;
    // Play it in frames of game time, past its end: nothing it accepted may
    // leave a press held for good. Presses queue one at a time, so each may
    // need two more frames after the last command.
    const double end = script->EndTime();
    if (!(end >= 0)) __builtin_trap();
    if (end > 1e6) return 0;  // valid, but too long to play here
    const double step = end > 600 ? end / 4096 : 1.0 / 30;
    double t = 0;
    for (; t <= end + 1 && !quit; t += step) script->Update(t, input, 540, 960, shots, quit);
    for (size_t extra = 0; extra < 2 * script->Commands().size() + 2 && !quit; ++extra, t += step)
        script->Update(t, input, 540, 960, shots, quit);
    if (!quit && !script->Finished()) __builtin_trap();
    return 0;
}
