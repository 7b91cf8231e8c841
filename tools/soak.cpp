// The soak: many short random plays, for running under the sanitizers. Each
// run starts the game afresh on a seed of its own, opens the next stage of
// the stage table, and mixes random launches (aimed anywhere, some steered in
// flight) with random taps anywhere on the screen, and goes on tapping after
// the result, so whatever screen a tap opens is tapped at too.
//
//   rh_soak [--runs N] [--first I] [--seed S] [content-dir]
//
// Run i plays with seed S + i. Before each run a line "run <i> seed <s> stage
// <m>_<n>" is printed and flushed, so a run that a sanitizer stops is named by
// the last line; `rh_soak --first <i> --runs 1 --seed S` replays it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/log/LogCapture.h"
#include "engine/platform/Screen.h"
#include "engine/runtime/Engine.h"
#include "game/base/SingletonRegistry.h"
#include "game/data/TableManager.h"
#include "game/top/GameComponents.h"
#include "tools/StageCheck.h"

namespace {

struct Figures {
    int opened = 0, launches = 0, taps = 0;
};

void Tap(StageSession& s, eng::Random& rng) {
    auto* input = s.GetEngine().FindSystem<eng::InputSystem>();
    if (!input) return;
    // One draw a statement: the order of a call's arguments is the compiler's choice.
    const float x = rng.Range(0.0f, static_cast<float>(eng::Screen::width()));
    const float y = rng.Range(0.0f, static_cast<float>(eng::Screen::height()));
    const glm::vec2 at(x, y);
    input->PointerDown(at);
    s.Frame();
    s.Frame();
    input->PointerUp(at);
}

void PlayOne(StageSession& s, eng::Random& rng, Figures& f) {
    auto angle = [&rng] { return rng.Range(0.0f, 360.0f); };
    auto chance = [&rng] { return rng.Value(); };
    const int actions = rng.Range(6, 35);
    for (int a = 0; a < actions; ++a) {
        const bool inStage = s.GetStage() != nullptr;
        if (inStage && chance() < 0.45f) {
            LaunchPlan plan;
            plan.angle = angle();
            if (chance() < 0.5f) {
                plan.steerAfter = rng.Range(0.0f, 0.8f);
                plan.steerAngle = angle();
            }
            if (s.Launch(plan.angle)) {
                ++f.launches;
                s.Fly(plan);
            } else {
                s.Release();
            }
        } else {
            Tap(s, rng);
            ++f.taps;
        }
        s.Wait(rng.Range(0.05f, 1.5f));
    }
}

}  // namespace

int main(int argc, char** argv) {
    long long runs = 10, first = 0;
    std::uint32_t seed = 1;
    std::filesystem::path content = RH_CONTENT_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--runs" || a == "--first" || a == "--seed") && i + 1 < argc) {
            char* end = nullptr;
            const long long v = std::strtoll(argv[++i], &end, 10);
            if (!end || *end || v < 0) {
                std::fprintf(stderr, "rh_soak: %s wants a whole number, 0 or more\n", a.c_str());
                return 2;
            }
            if (a == "--runs")
                runs = v;
            else if (a == "--first")
                first = v;
            else
                seed = static_cast<std::uint32_t>(v);
        } else if (a.starts_with("--")) {
            std::fprintf(stderr, "usage: rh_soak [--runs N] [--first I] [--seed S] [content-dir]\n");
            return 2;
        } else {
            content = a;
        }
    }
    const auto stages = TableStages(content);
    if (stages.empty()) {
        std::fprintf(stderr, "rh_soak: the stage table did not load from %s\n", content.string().c_str());
        return 2;
    }
    const auto data =
        std::filesystem::temp_directory_path() / ("rh-soak-" + std::to_string(seed) + "-" + std::to_string(first));
    Figures f;
    const bool showLog = std::getenv("RH_SOAK_LOG") != nullptr;
    for (long long i = first; i < first + runs; ++i) {
        const std::uint32_t runSeed = seed + static_cast<std::uint32_t>(i);
        eng::Random rng(runSeed);
        // Stage after stage, so as many runs as the table has stages play every one.
        const auto [mode, stage] = stages[static_cast<size_t>(i) % stages.size()];
        std::printf("run %lld seed %u stage %d_%d\n", i, runSeed, mode, stage);
        std::fflush(stdout);
        eng::LogCapture quiet(showLog);
        StageSession session(content, data, runSeed);
        if (!session.Open(mode, stage)) {
            std::printf("  not opened: %s\n", session.problem.c_str());
            continue;
        }
        ++f.opened;
        Figures run;
        PlayOne(session, rng, run);
        std::printf("  played: launches %d taps %d\n", run.launches, run.taps);
        f.launches += run.launches;
        f.taps += run.taps;
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    std::printf("runs %lld opened %d launches %d taps %d\n", runs, f.opened, f.launches, f.taps);
    return 0;
}
