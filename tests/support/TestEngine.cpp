#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/Object.h"
#include "game/base/GameRandom.h"
#include "game/base/SingletonRegistry.h"
#include "game/top/GameComponents.h"

namespace test {

std::filesystem::path TempDir(const std::string& name) {
    // One folder per test: ctest runs tests side by side in separate processes.
    std::filesystem::path dir = RH_TEST_TMP;
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        dir /= std::string(info->test_suite_name()) + "." + info->name();
    dir /= name;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    return dir;
}

void KeepConsentAnswer(const std::filesystem::path& dataDir, const std::string& status) {
    std::ofstream(dataDir / "consent.json") << R"({"consentStatus":")" << status << "\"}\n";
}

std::filesystem::path PlayerDataDir(const std::string& name) {
    auto dir = TempDir(name);
    KeepConsentAnswer(dir);
    return dir;
}

TestEngine::TestEngine(const std::string& name, std::filesystem::path contentDir, bool firstLaunch) {
    SingletonRegistry::ResetAll();
    dataDir = firstLaunch ? TempDir(name) : PlayerDataDir(name);
    eng::EngineConfig cfg;
    cfg.contentDir = contentDir.empty() ? std::filesystem::path(RH_CONTENT_DIR) : contentDir;
    cfg.dataDir = dataDir;
    cfg.headless = true;
    cfg.realClock = [this] { return realNow; };
    engine = std::make_unique<eng::Engine>(cfg);
    // The game's chance (idle times, walk targets, faces) rolls the same in every run, so a
    // test that passes passes every time.
    GameRandom::Seed(12345);
    // Content names game components; each ctest process starts with an empty registry.
    RegisterGameComponents();
}

TestEngine::~TestEngine() {
    engine.reset();
    SingletonRegistry::ResetAll();
}

}  // namespace test
