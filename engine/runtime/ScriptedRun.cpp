/*
 * Wraps each frame of a run with scripted input before it and screenshots after it, and gathers
 * the exit code. The constructor loads the script and starts the recorder, BeforeFrame and
 * AfterFrame then bracket each engine frame, and Finish comes last. A failed screenshot or
 * recording turns the exit code to 1 without stopping the run.
 */
#include "engine/runtime/ScriptedRun.h"

#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/InputRecorder.h"
#include "engine/runtime/Window.h"

namespace eng {

ScriptedRun::ScriptedRun(Engine& engine, const WindowOptions& options)
    : options_(options), render_(engine.FindSystem<RenderSystem>()), input_(engine.FindSystem<InputSystem>()) {
    if (!options.record.empty() && input_)
        recorder_ = std::make_unique<InputRecorder>(*input_, options.record, options.seed);
    if (options.script.empty()) return;
    std::string error;
    script_ = InputScript::Load(options.script, &error);
    if (!script_) {
        Log::Error("Script {} refused, {}", options.script.string(), error);
        refused_ = true;
    }
}

// Defined here, where InputRecorder is a complete type, as the unique_ptr needs to delete it.
ScriptedRun::~ScriptedRun() = default;

void ScriptedRun::BeforeFrame(double now, int width, int height) {
    // Shots wait in this list until the frame has run, then AfterFrame writes them.
    shots_.clear();
    if (script_ && input_) script_->Update(now, *input_, width, height, shots_, quit_);
    // What the window or the script gave since the last frame is seen by this one.
    if (recorder_) recorder_->Frame(now, width, height);
}

void ScriptedRun::Shoot(const std::filesystem::path& file) {
    if (!render_ || !render_->SaveScreenshot(file)) code_ = 1;
}

void ScriptedRun::AfterFrame(double t) {
    for (const auto& s : shots_) Shoot(s);
    if (!options_.screenshot.empty() && options_.screenshotAt >= 0 && !shotTaken_ && t >= options_.screenshotAt) {
        shotTaken_ = true;
        Shoot(options_.screenshot);
    }
}

int ScriptedRun::Finish() {
    if (recorder_ && !recorder_->Save()) code_ = 1;
    // Also covers a timed shot whose moment was not reached.
    if (!options_.screenshot.empty() && !shotTaken_) Shoot(options_.screenshot);
    return code_;
}

}  // namespace eng
