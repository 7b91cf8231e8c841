// Loads every stage of the stage table and searches headless for launches
// that clear it; prints a line per stage and exits non-zero if any fails.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"
#include "game/base/SingletonRegistry.h"
#include "game/data/TableManager.h"
#include "game/top/GameComponents.h"
#include "tools/StageCheck.h"

int main(int argc, char** argv) {
    std::filesystem::path content = argc > 1 && argv[1][0] ? argv[1] : RH_CONTENT_DIR;
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "rubberhook-stage-check";
    std::vector<std::pair<int, int>> stages;
    {
        eng::LogCapture quiet;
        SingletonRegistry::ResetAll();
        eng::EngineConfig cfg;
        cfg.contentDir = content;
        eng::Engine engine(cfg);
        RegisterGameComponents();
        auto* tables = TableManager::instance();
        bool loaded = false;
        tables->LoadGameTable([&] { loaded = true; });
        if (!loaded) {
            std::fprintf(stderr, "stage_check: the tables did not load: %s\n", tables->LoadError().c_str());
            return 2;
        }
        for (const auto& [mode, rows] : tables->ModeInfos())
            for (size_t i = 0; i < rows.size(); ++i) stages.emplace_back(mode, static_cast<int>(i) + 1);
        engine.ApplicationQuit();
    }
    SingletonRegistry::ResetAll();

    StageSandbox sandbox(content, data);
    int failures = 0;
    std::printf("%-8s %-8s %-8s %-9s %-9s %s\n", "stage", "cleared", "rating", "launches", "seconds", "plan / problem");
    // A second argument such as "1_9" checks only that stage.
    const std::string only = argc > 2 ? argv[2] : "";
    // A third argument plays one plan instead of searching: "300~240@50 270" (angle, ~turn@centiseconds).
    if (argc > 3 && !only.empty()) {
        const std::vector<LaunchPlan> plan = ParsePlan(argv[3]);
        const int mode = std::stoi(only), stage = std::stoi(only.substr(only.find('_') + 1));
        const StageRun r = sandbox.Play(mode, stage, plan);
        std::printf("cleared %d failed %d rating %d dead %d/%d launches %d seconds %.1f %s\n", r.cleared, r.failed,
                    r.rating, r.enemiesDead, r.enemies, r.launches, r.seconds, r.problem.c_str());
        return r.cleared ? 0 : 1;
    }
    // RH_STAGE_DIFFICULTY=1 prints, per stage, the share of a fan of straight aims that clears it
    // with one launch and the fewest launches the search needs: the difficulty curve.
    if (std::getenv("RH_STAGE_DIFFICULTY")) {
        std::printf("%-8s %-10s %s\n", "stage", "fan", "fewest launches");
        for (auto [mode, stage] : stages) {
            if (!only.empty() && only != std::to_string(mode) + "_" + std::to_string(stage)) continue;
            const StageDifficulty d = MeasureDifficulty(sandbox, mode, stage);
            std::printf("%d_%-6d %2d/%-7d %d\n", mode, stage, d.fanClears, d.fanAims, d.fewestLaunches);
            std::fflush(stdout);
        }
        return 0;
    }
    // RH_STAGE_SEARCH=1 searches every stage even where its stored plan clears it.
    const bool alwaysSearch = std::getenv("RH_STAGE_SEARCH") != nullptr;
    // RH_STAGE_HASH=1 ends each line with the run's end-state hash, to show a change kept the physics as it was.
    const bool showHash = std::getenv("RH_STAGE_HASH") != nullptr;
    for (auto [mode, stage] : stages) {
        if (!only.empty() && only != std::to_string(mode) + "_" + std::to_string(stage)) continue;
        StageSearch s;
        std::string how = "searched";
        if (const char* stored = StoredPlanOf(mode, stage); stored && !alwaysSearch) {
            s.plan = ParsePlan(stored);
            s.best = sandbox.Play(mode, stage, s.plan);
            how = "stored";
        }
        if (!s.best.cleared && s.best.problem.empty()) {
            s = SearchClear(sandbox, mode, stage);
            how = "searched";
        }
        std::string plan = FormatPlan(s.plan) + " (" + how + ")";
        if (!s.best.problem.empty()) plan = s.best.problem;
        if (showHash) plan += " hash " + std::to_string(s.best.stateHash);
        std::printf("%d_%-6d %-8s %-8d %-9d %-9.1f %s\n", mode, stage, s.best.cleared ? "yes" : "NO",
                    s.best.cleared ? s.best.rating + 1 : 0, s.best.launches, s.best.seconds, plan.c_str());
        std::fflush(stdout);
        if (!s.best.cleared) ++failures;
    }
    return failures == 0 ? 0 : 1;
}
