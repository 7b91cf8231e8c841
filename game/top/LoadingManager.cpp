/*
 * Start-up runs as a chain of callbacks: Start asks for the tables, their success leads to
 * LoadManager, and each manager's load step reports back through LoadComplete, where a shared
 * counter decides when the game may begin.
 */
#include "game/top/LoadingManager.h"

#include "game/baseroom/BaseRoomManager.h"
#include "game/data/TableManager.h"
#include "game/data/UserDataManager.h"
#include "game/effects/EffectManager.h"
#include "game/resources/ResourceManager.h"
#include "game/stage/StageManager.h"
#include "game/top/GameManager.h"
#include "game/ui/UIManager.h"

namespace {
// The manager is looked up when the step runs, not when the list is built, so filling the list
// touches no manager.
template <class M>
LoadingManager::LoadStep StepOf() {
    return [](std::function<void()> done) {
        if (auto* m = M::instance()) m->Load(std::move(done));
    };
}
}  // namespace

void LoadingManager::Start() {
    eng::Log::Info("LoadingManager: loading tables");
    auto* tables = TableManager::instance();
    // A table read only in part must not pass for a complete one: start-up stops here.
    tables->LoadFailedAction = [](const std::string& error) { UIManager::instance()->ShowStartupError(error); };
    tables->LoadGameTable([this] { LoadManager(); });
}

void LoadingManager::LoadManager() {
    eng::Log::Info("LoadingManager: tables loaded; loading managers");
    loadList.clear();
    loadList.push_back(StepOf<UserDataManager>());
    loadList.push_back(StepOf<GameManager>());
    loadList.push_back(StepOf<UIManager>());
    loadList.push_back(StepOf<StageManager>());
    loadList.push_back(StepOf<EffectManager>());
    loadList.push_back(StepOf<ResourceManager>());
    loadList.push_back(StepOf<BaseRoomManager>());
    // Counted before the first step runs: every step may report inside its own call.
    loadCount = static_cast<int>(loadList.size());
    for (auto& step : loadList) step([this] { LoadComplete(); });
}

// Each step must report exactly once. Seven steps set the counter to 7 and the seventh report
// brings it to 0; a step reporting twice would start the game one manager too early.
void LoadingManager::LoadComplete() {
    if (--loadCount == 0) {
        eng::Log::Info("LoadingManager: managers loaded");
        GameManager::instance()->InitGame();
    }
}
