// Loads every stage of the stage table and searches headless for launches
// that clear it; prints a line per stage and exits non-zero if any fails.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/log/Log.h"
#include "engine/log/LogCapture.h"
#include "engine/runtime/Engine.h"
#include "game/base/SingletonRegistry.h"
#include "game/data/TableManager.h"
#include "game/top/GameComponents.h"
#include "tools/StageCheck.h"
#include "tools/StageDifficulty.h"
#include "tools/StagePlans.h"

namespace {
std::vector<std::uint32_t> ParseSeeds(const std::string& text) {
    std::vector<std::uint32_t> seeds;
    std::istringstream in(text);
    for (std::string word; std::getline(in, word, ',');) {
        try {
            seeds.push_back(static_cast<std::uint32_t>(std::stoul(word)));
        } catch (const std::exception&) {
            return {};
        }
    }
    return seeds;
}

bool Selected(const std::string& only, int mode, int stage) {
    return only.empty() || only == std::to_string(mode) + "_" + std::to_string(stage);
}

/// Plays one plan on one stage under every seed; whether it cleared under all of them.
int PlayOnePlan(StageSandbox& sandbox, const std::string& only, const char* text,
                const std::vector<std::uint32_t>& seeds) {
    const std::vector<LaunchPlan> plan = ParsePlan(text);
    const int mode = std::stoi(only), stage = std::stoi(only.substr(only.find('_') + 1));
    bool all = true;
    for (auto seed : seeds) {
        sandbox.seed = seed;
        const StageRun r = sandbox.Play(mode, stage, plan);
        std::printf("seed %u cleared %d failed %d rating %d dead %d/%d launches %d seconds %.1f %s\n", seed, r.cleared,
                    r.failed, r.rating, r.enemiesDead, r.enemies, r.launches, r.seconds, r.problem.c_str());
        all = all && r.cleared;
    }
    return all ? 0 : 1;
}

/// Replays a stage's stored plan under every seed, searching only where there is none or it fails;
/// prints the stage's line and whether it passed.
bool CheckStage(StageSandbox& sandbox, int mode, int stage, const std::vector<std::uint32_t>& seeds) {
    // RH_STAGE_SEARCH=1 searches every stage even where its stored plan clears it.
    const bool alwaysSearch = std::getenv("RH_STAGE_SEARCH") != nullptr;
    // RH_STAGE_HASH=1 ends each line with the run's end-state hash, to show a change kept the physics as it was.
    const bool showHash = std::getenv("RH_STAGE_HASH") != nullptr;
    StageSearch s;
    std::string how = "searched";
    bool storedFailed = false;
    if (const char* stored = StoredPlanOf(mode, stage); stored && !alwaysSearch) {
        s.plan = ParsePlan(stored);
        how = "stored";
        for (auto seed : seeds) {
            sandbox.seed = seed;
            s.best = sandbox.Play(mode, stage, s.plan);
            if (!s.best.cleared) {
                how = "stored plan fails under seed " + std::to_string(seed);
                storedFailed = true;
                break;
            }
        }
        sandbox.seed = seeds.front();
    }
    if (!s.best.cleared && s.best.problem.empty()) {
        s = SearchClear(sandbox, mode, stage);
        how = storedFailed ? how + "; searched" : "searched";
    }
    std::string plan = FormatPlan(s.plan) + " (" + how + ")";
    if (!s.best.problem.empty()) plan = s.best.problem;
    if (showHash) plan += " hash " + std::to_string(s.best.stateHash);
    // A stored plan that fails under any seed fails the check even when a search finds another.
    const bool ok = s.best.cleared && !storedFailed;
    std::printf("%d_%-6d %-8s %-8d %-9d %-9.1f %s\n", mode, stage, ok ? "yes" : "NO",
                s.best.cleared ? s.best.rating + 1 : 0, s.best.launches, s.best.seconds, plan.c_str());
    std::fflush(stdout);
    return ok;
}
}  // namespace

int main(int argc, char** argv) {
    // "--seeds 1,2,3" replays every stored plan under each seed; a plan that clears
    // under one roll of the dice and fails under another is a fault in the stage.
    std::vector<std::uint32_t> seeds(std::begin(kPlanSeeds), std::end(kPlanSeeds));
    std::vector<char*> args = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--seeds" && i + 1 < argc) {
            seeds = ParseSeeds(argv[++i]);
            if (seeds.empty()) {
                std::fprintf(stderr, "stage_check: --seeds wants numbers separated by commas\n");
                return 2;
            }
        } else {
            args.push_back(argv[i]);
        }
    }
    const std::filesystem::path content = args.size() > 1 && args[1][0] ? args[1] : RH_CONTENT_DIR;
    std::string error;
    std::vector<int> groups;
    const std::vector<std::pair<int, int>> stages = TableStages(content, &error, &groups);
    if (stages.empty()) {
        std::fprintf(stderr, "stage_check: the tables did not load: %s\n", error.c_str());
        return 2;
    }

    StageSandbox sandbox(content, std::filesystem::temp_directory_path() / "rubberhook-stage-check");
    // A second argument such as "1_9" checks only that stage.
    const std::string only = args.size() > 2 ? args[2] : "";
    // RH_STAGE_JOBS=N measures the difficulty report over N worker processes.
    if (std::getenv("RH_STAGE_DIFFICULTY")) {
        const char* jobs = std::getenv("RH_STAGE_JOBS");
        return PrintDifficultyReport(sandbox, stages, groups, only, seeds, jobs ? std::atoi(jobs) : 1);
    }
    // RH_STAGE_WINDOW=1 with a stage (and optionally a plan) scans the stored plan's tolerance window.
    if (std::getenv("RH_STAGE_WINDOW") && !only.empty()) {
        const int mode = std::stoi(only), stage = std::stoi(only.substr(only.find('_') + 1));
        const char* stored = StoredPlanOf(mode, stage);
        return PrintPlanWindow(sandbox, mode, stage,
                               ParsePlan(args.size() > 3 ? args[3]
                                         : stored        ? stored
                                                         : ""),
                               seeds);
    }
    std::printf("%-8s %-8s %-8s %-9s %-9s %s\n", "stage", "cleared", "rating", "launches", "seconds", "plan / problem");
    // A third argument plays one plan instead of searching: "300~240@50 270" (angle, ~turn@centiseconds).
    if (args.size() > 3 && !only.empty()) return PlayOnePlan(sandbox, only, args[3], seeds);
    int failures = 0;
    for (auto [mode, stage] : stages)
        if (Selected(only, mode, stage) && !CheckStage(sandbox, mode, stage, seeds)) ++failures;
    return failures == 0 ? 0 : 1;
}
