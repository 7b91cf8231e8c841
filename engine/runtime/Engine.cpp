/*
 * Builds the runtime's parts, steps them through each frame and takes them down in dependency
 * order. Frame carries unspent time over in fixedAccumulator_ for the fixed steps, and the run
 * helpers are loops around it. Systems are called in list order at set points between the scene
 * and routine passes.
 */
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/base/EngineSystem.h"
#include "engine/content/Resources.h"
#include "engine/log/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/runtime/EngineModules.h"
#include "engine/scene/Scene.h"
#include "engine/store/SettingsStore.h"

namespace eng {
namespace {
Engine* g_current = nullptr;
}

Engine* Engine::Current() {
    return g_current;
}

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    g_current = this;
    time_ = std::make_unique<Time>(config_.realClock);
    routines_ = std::make_unique<RoutineScheduler>(*time_);
    resources_ = std::make_unique<Resources>(config_.contentDir);
    // Without a data directory or the memory option there is no store, and Store() returns null.
    // The memory option wins if both are set.
    if (config_.storeInMemory || !config_.dataDir.empty()) {
        store_ = std::make_unique<SettingsStore>(config_.storeInMemory ? std::filesystem::path(":memory:")
                                                                       : config_.dataDir / "settings.db");
        SettingsStore::SetCurrent(store_.get());
    }
    scene_ = std::make_unique<Scene>(routines_.get());
    // Comes last so that the modules find the scene, routines, resources and any store already
    // built.
    InstallEngineModules(*this);
}

// The scene is cleared while systems and routines still exist. The store is flushed after the
// owned systems are gone, and time_ goes after the scheduler, which holds a reference to it.
Engine::~Engine() {
    if (!quitting_) ApplicationQuit();
    for (auto* s : std::vector<EngineSystem*>(systems_)) s->BeforeSceneClear();
    scene_->Clear();
    routines_->StopAll();
    scene_.reset();
    systems_.clear();
    owned_.clear();
    routines_.reset();
    resources_.reset();
    if (store_) store_->Flush();
    store_.reset();
    time_.reset();
    if (g_current == this) g_current = nullptr;
}

void Engine::AddSystem(EngineSystem* system) {
    if (system && std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
    std::erase(systems_, system);
}

void Engine::Frame(float dt) {
    Time& t = *time_;
    t.BeginFrame(dt);
    for (auto* s : systems_) s->BeginFrame();

    // With a fixed step of 0.02 and a deltaTime of 1/60, the first frame makes no step and the
    // next five make one each, which brings the remainder back to about 0.
    fixedAccumulator_ += t.deltaTime;
    // A small tolerance keeps 1/60 frames from drifting an extra step in or out.
    while (fixedAccumulator_ + 1e-7 >= t.fixedDeltaTime) {
        fixedAccumulator_ -= t.fixedDeltaTime;
        t.BeginFixedStep();
        scene_->FixedUpdate();
        for (auto* s : systems_) s->FixedStep(t.fixedDeltaTime);
        t.EndFixedSteps();
    }

    scene_->Update();
    for (auto* s : systems_) s->AfterUpdate();
    routines_->ResumeFrame();
    scene_->LateUpdate();
    for (auto* s : systems_) s->AfterLateUpdate();
    routines_->ResumeEndOfFrame();
    scene_->EndOfFrame(t.time);
    if (!config_.headless)
        for (auto* s : systems_) s->Render();
}

void Engine::RunFrames(int n, float dt) {
    for (int i = 0; i < n && !quitRequested_; ++i) Frame(dt);
}

void Engine::Advance(float seconds) {
    // Rounds to whole frames: 0.5 seconds gives 30, and 0.02 gives 1.
    RunFrames(static_cast<int>(std::lround(seconds / kHeadlessFrame)));
}

// The condition is tested before each frame and once after the last, so one that already holds
// runs no frame.
bool Engine::RunUntil(const std::function<bool()>& condition, float maxSeconds) {
    const int frames = static_cast<int>(std::lround(maxSeconds / kHeadlessFrame));
    for (int i = 0; i < frames; ++i) {
        if (condition()) return true;
        Frame(kHeadlessFrame);
    }
    return condition();
}

void Engine::ApplicationQuit() {
    if (quitting_) return;
    // Set before the scene is told, so a call made from a quit handler returns at once and
    // IsQuitting is already true.
    quitting_ = true;
    scene_->ApplicationQuit();
    if (store_) store_->Flush();
}

}  // namespace eng
