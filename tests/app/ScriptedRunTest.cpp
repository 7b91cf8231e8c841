#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/runtime/Engine.h"
#include "engine/runtime/Window.h"
#include "game/base/SingletonRegistry.h"
#include "game/data/TableManager.h"
#include "game/data/UserDataManager.h"
#include "game/top/GameBoot.h"
#include "tests/support/TestEngine.h"

namespace {
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

// What `rubberhook --headless --data-dir D --script S` does, in process.
TEST(ScriptedRun, ADragTowardTheEnemyClearsStageOneAndIsRemembered) {
    const auto data = test::TempDir("scripted");
    const auto script = data / "clear.script";
    std::ofstream(script) << "# once play has opened, drag from the stick toward the enemy\n"
                             "5.5 drag 0.5 0.75 0.85 0.76 0.4\n"
                             "11 quit\n";
    eng::WindowOptions options;
    options.script = script;
    SingletonRegistry::ResetAll();
    {
        eng::EngineConfig cfg;
        cfg.contentDir = RH_CONTENT_DIR;
        cfg.dataDir = data;
        eng::Engine engine(cfg);
        BootGame(engine);
        EXPECT_EQ(eng::RunOffscreen(engine, options), 0);
        EXPECT_EQ(UserDataManager::instance()->GetStageRate(1, 1), 3) << "three stars: two launches left";
    }
    SingletonRegistry::ResetAll();
    const std::string events = ReadAll(data / "analytics.jsonl");
    EXPECT_NE(events.find(R"("event":"StageStart","params":{"StageNo":"1_1"})"), std::string::npos) << events;
    EXPECT_NE(events.find(R"("event":"StageClear","params":{"StageNo":"1_1"})"), std::string::npos) << events;

    // The next run reads the stars back from the settings store.
    {
        eng::EngineConfig cfg;
        cfg.contentDir = RH_CONTENT_DIR;
        cfg.dataDir = data;
        eng::Engine engine(cfg);
        TableManager::instance()->LoadGameTable([] {});
        auto* user = UserDataManager::instance();
        user->Load([] {});
        EXPECT_EQ(user->GetStageRate(1, 1), 3);
    }
    SingletonRegistry::ResetAll();
}
