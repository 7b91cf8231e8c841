#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/EngineSystem.h"
#include "engine/time/Time.h"

namespace eng {

class EngineSystem;
class Resources;
class RoutineScheduler;
class Scene;
class SettingsStore;

struct EngineConfig {
    std::filesystem::path contentDir;
    std::filesystem::path dataDir;  ///< settings store and analytics; empty: nothing is saved
    /// The store lives in memory only, read and written as a file would be and kept nowhere (headless plays
    /// forked from one start, which must not share a database file).
    bool storeInMemory = false;
    bool headless = true;
    Time::Clock realClock;  ///< injectable for tests; default steady clock
};

/// The runtime: time, routines, scene, resources, settings, and the frame in
/// the fixed order: input, fixed steps (fixed update, physics, contacts),
/// update, routines, late update, end-of-frame routines and destruction, render.
class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    const EngineConfig& Config() const { return config_; }
    Time& GetTime() { return *time_; }
    RoutineScheduler& Routines() { return *routines_; }
    Scene& GetScene() { return *scene_; }
    Resources& GetResources() { return *resources_; }
    SettingsStore* Store() { return store_.get(); }

    /// Systems run in the order added; the engine does not own them.
    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);
    /// A system the engine owns (the runtime modules install theirs this way).
    template <class S>
    S* AddOwnedSystem(std::unique_ptr<S> system) {
        S* raw = system.get();
        owned_.push_back(std::move(system));
        AddSystem(raw);
        return raw;
    }
    template <class S>
    S* FindSystem() const {
        for (auto* s : systems_)
            if (auto* t = dynamic_cast<S*>(s)) return t;
        return nullptr;
    }

    /// One frame of dt real seconds (headless: 1/60).
    void Frame(float dt);
    void RunFrames(int n, float dt = kHeadlessFrame);
    void Advance(float seconds);
    /// Runs frames until the condition holds or the time limit passes; true if it held.
    bool RunUntil(const std::function<bool()>& condition, float maxSeconds);

    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    /// The quit notice to every component (singletons stop creating instances).
    void ApplicationQuit();
    bool IsQuitting() const { return quitting_; }

    static constexpr float kHeadlessFrame = 1.0f / 60.0f;

private:
    EngineConfig config_;
    std::unique_ptr<Time> time_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<Scene> scene_;
    std::vector<EngineSystem*> systems_;
    std::vector<std::unique_ptr<EngineSystem>> owned_;
    double fixedAccumulator_ = 0;
    bool quitRequested_ = false;
    bool quitting_ = false;
};

}  // namespace eng
