#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputScript.h"

namespace eng {

class Engine;
class InputRecorder;
class InputSystem;
class RenderSystem;
struct WindowOptions;

/// What a windowed and an offscreen run share around each frame: the input
/// script, the screenshots it and the command line ask for, and the exit code.
class ScriptedRun {
public:
    ScriptedRun(Engine& engine, const WindowOptions& options);
    ~ScriptedRun();

    /// The script was given but could not be read (the run should not start).
    bool Refused() const { return refused_; }
    const std::optional<InputScript>& Script() const { return script_; }

    /// Feeds the script's input due by game time `now` on a screen of that size.
    void BeforeFrame(double now, int width, int height);
    /// Writes the screenshots the script asked for, and the timed one once
    /// game time `t` reaches it.
    void AfterFrame(double t);
    bool QuitAsked() const { return quit_; }
    /// The last-frame screenshot when no timed one was taken; the exit code.
    int Finish();

private:
    void Shoot(const std::filesystem::path& file);

    const WindowOptions& options_;
    std::optional<InputScript> script_;
    RenderSystem* render_ = nullptr;
    InputSystem* input_ = nullptr;
    std::unique_ptr<InputRecorder> recorder_;
    std::vector<std::string> shots_;
    bool refused_ = false, quit_ = false, shotTaken_ = false;
    int code_ = 0;
};

}  // namespace eng
