#pragma once
// The game booted headless on a fresh save, its first stage held back, for a
// benchmark to set up what it measures.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "engine/log/LogCapture.h"
#include "engine/runtime/Engine.h"
#include "game/base/GameRandom.h"
#include "game/base/SingletonRegistry.h"
#include "game/top/GameBoot.h"
#include "game/top/GameManager.h"

struct BootedGame {
    eng::LogCapture quiet;
    std::unique_ptr<eng::Engine> engine;
    /// This run's own save folder: benchmarks run side by side must not share one.
    std::filesystem::path data;

    explicit BootedGame(const std::string& dataName) {
        static int booted = 0;
        data = std::filesystem::temp_directory_path() /
               (dataName + "-" + std::to_string(::getpid()) + "-" + std::to_string(++booted));
        std::filesystem::remove_all(data);
        // A returning player: the consent was answered, no first-launch screen covers the game.
        std::filesystem::create_directories(data);
        std::ofstream(data / "consent.json") << R"({"consentStatus":"Granted"})"
                                             << "\n";
        SingletonRegistry::ResetAll();
        GameRandom::Seed(7);
        eng::EngineConfig cfg;
        cfg.contentDir = RH_CONTENT_DIR;
        cfg.dataDir = data;
        engine = std::make_unique<eng::Engine>(cfg);
        BootGame(*engine);
        engine->RunUntil([] { return GameManager::instance()->initGameCalled; }, 5);
        GameManager::instance()->StopAllRoutines();
    }
    ~BootedGame() {
        engine.reset();
        SingletonRegistry::ResetAll();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    BootedGame(const BootedGame&) = delete;
    BootedGame& operator=(const BootedGame&) = delete;
};
