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

/// A headless engine over the real content (or a given folder), a fresh data
/// folder, a clock the test moves, every singleton forgotten and the game's
/// component types registered.
class TestEngine {
public:
    explicit TestEngine(const std::string& name, std::filesystem::path contentDir = {});
    ~TestEngine();

    eng::Engine& operator*() { return *engine; }
    eng::Engine* operator->() { return engine.get(); }

    /// Real seconds the injected clock reports; frames do not move it.
    double realNow = 0;
    std::filesystem::path dataDir;
    std::unique_ptr<eng::Engine> engine;
};

}  // namespace test
