// Loads every stage of the stage table and searches headless for launches
// that clear it; prints a line per stage and exits non-zero if any fails.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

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

/// Plays one plan on one stage under every seed; whether it cleared under all of them.
int PlayOnePlan(StageSandbox& sandbox, const std::string& only, const char* text,
                const std::vector<std::uint32_t>& seeds) {
    const std::vector<LaunchPlan> plan = ParsePlan(text);
    const int mode = std::stoi(only), stage = std::stoi(only.substr(only.find('_') + 1));
    std::vector<PlayJob> jobs;
    for (auto seed : seeds) jobs.push_back({mode, stage, plan, seed});
    const std::vector<StageRun> runs = sandbox.PlayMany(jobs);
    bool all = true;
    for (size_t i = 0; i < runs.size(); ++i) {
        const StageRun& r = runs[i];
        std::printf("seed %u cleared %d failed %d rating %d dead %d/%d launches %d seconds %.1f %s\n", seeds[i],
                    r.cleared, r.failed, r.rating, r.enemiesDead, r.enemies, r.launches, r.seconds, r.problem.c_str());
        all = all && r.cleared;
    }
    return all ? 0 : 1;
}

/// Each stage's stored plan played under every seed, all side by side: per stage, the run that
/// decides (the first that fails, else the last seed's) and the seed it failed under, if any.
struct StoredResult {
    bool played = false;
    StageRun run;
    std::uint32_t failedSeed = 0;
    bool failed = false;
};

std::vector<StoredResult> PlayStoredPlans(const StageSandbox& sandbox, const std::vector<std::pair<int, int>>& stages,
                                          const std::vector<std::uint32_t>& seeds) {
    std::vector<StoredResult> out(stages.size());
    std::vector<PlayJob> jobs;
    std::vector<size_t> owner;
    for (size_t i = 0; i < stages.size(); ++i) {
        const auto [mode, stage] = stages[i];
        const char* stored = StoredPlanOf(mode, stage);
        if (!stored) continue;
        out[i].played = true;
        for (auto seed : seeds) {
            jobs.push_back({mode, stage, ParsePlan(stored), seed});
            owner.push_back(i);
        }
    }
    const std::vector<StageRun> runs = sandbox.PlayMany(jobs);
    for (size_t j = 0; j < runs.size(); ++j) {
        StoredResult& r = out[owner[j]];
        if (r.failed) continue;
        r.run = runs[j];
        if (!runs[j].cleared) {
            r.failed = true;
            r.failedSeed = jobs[j].seed;
        }
    }
    return out;
}

/// Prints a stage's line from its stored plan's runs, searching only where there is none or it
/// fails; whether it passed.
bool CheckStage(const StageSandbox& sandbox, int mode, int stage, const StoredResult& stored) {
    // RH_STAGE_HASH=1 ends each line with the run's end-state hash, to show a change kept the physics as it was.
    const bool showHash = std::getenv("RH_STAGE_HASH") != nullptr;
    StageSearch s;
    std::string how = "searched";
    if (stored.played) {
        s.plan = ParsePlan(StoredPlanOf(mode, stage));
        s.best = stored.run;
        how = stored.failed ? "stored plan fails under seed " + std::to_string(stored.failedSeed) : "stored";
    }
    if (!s.best.cleared && s.best.problem.empty()) {
        s = SearchClear(sandbox, mode, stage);
        how = stored.failed ? how + "; searched" : "searched";
    }
    std::string plan = FormatPlan(s.plan) + " (" + how + ")";
    if (!s.best.problem.empty()) plan = s.best.problem;
    if (showHash) plan += " hash " + std::to_string(s.best.stateHash);
    // A stored plan that fails under any seed fails the check even when a search finds another.
    const bool ok = s.best.cleared && !stored.failed;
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
    // "--workers N" plays N at a time (each forked from a game booted once per seed); all cores by default.
    int workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<char*> args = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--seeds" && i + 1 < argc) {
            seeds = ParseSeeds(argv[++i]);
            if (seeds.empty()) {
                std::fprintf(stderr, "stage_check: --seeds wants numbers separated by commas\n");
                return 2;
            }
        } else if (std::string(argv[i]) == "--workers" && i + 1 < argc) {
            workers = std::atoi(argv[++i]);
            if (workers < 1) {
                std::fprintf(stderr, "stage_check: --workers wants a number above 0\n");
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
    sandbox.workers = workers;
    sandbox.seed = seeds.front();
    // A second argument picks stages: "1_9", "1_3,1_5", "1_g3" (a group), "2" (a mode).
    const std::string only = args.size() > 2 ? args[2] : "";
    if (std::getenv("RH_STAGE_DIFFICULTY")) return PrintDifficultyReport(sandbox, stages, groups, only, seeds);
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
    // RH_STAGE_SEARCH=1 searches every stage even where its stored plan clears it.
    const bool alwaysSearch = std::getenv("RH_STAGE_SEARCH") != nullptr;
    std::vector<std::pair<int, int>> selected;
    for (size_t i = 0; i < stages.size(); ++i)
        if (StageFilterPicks(only, stages[i].first, stages[i].second, groups[i])) selected.push_back(stages[i]);
    const std::vector<StoredResult> stored =
        alwaysSearch ? std::vector<StoredResult>(selected.size()) : PlayStoredPlans(sandbox, selected, seeds);
    int failures = 0;
    for (size_t i = 0; i < selected.size(); ++i)
        if (!CheckStage(sandbox, selected[i].first, selected[i].second, stored[i])) ++failures;
    return failures == 0 ? 0 : 1;
}
