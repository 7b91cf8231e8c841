#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/log/Log.h"
#include "engine/log/LogCapture.h"
#include "engine/runtime/Engine.h"

namespace test {

/// A fresh folder under the build tree, emptied for each use.
std::filesystem::path TempDir(const std::string& name);
/// Keeps a consent answer in a data folder, as a player who answered on an
/// earlier run: the kit then starts without its first-launch consent screen.
void KeepConsentAnswer(const std::filesystem::path& dataDir, const std::string& status = "Granted");
/// A fresh data folder of a player who has answered the consent screen.
std::filesystem::path PlayerDataDir(const std::string& name);

/// A headless engine over the real content (or a given folder), a fresh data
/// folder (with the consent answered, unless firstLaunch), a clock the test
/// moves, every singleton forgotten and the game's component types registered.
class TestEngine {
public:
    explicit TestEngine(const std::string& name, std::filesystem::path contentDir = {}, bool firstLaunch = false);
    ~TestEngine();

    eng::Engine& operator*() { return *engine; }
    eng::Engine* operator->() { return engine.get(); }

    /// Real seconds the injected clock reports; frames do not move it.
    double realNow = 0;
    std::filesystem::path dataDir;
    std::unique_ptr<eng::Engine> engine;
};

}  // namespace test
