// One soak run: a stage opened headless and played with launches in random
// directions, some steered on the way, then a few taps at random places on
// the screens that follow. Under the sanitizers any fault ends the run with a
// report; scripts/soak.sh runs many.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <random>

#include "engine/input/InputSystem.h"
#include "engine/runtime/Engine.h"
#include "game/data/TableManager.h"
#include "game/stage/Stage.h"
#include "tools/StageCheck.h"

int main(int argc, char** argv) {
    CLI::App app{"Plays one stage with random launches and taps"};
    std::string dataDir, contentDir = RH_CONTENT_DIR;
    int mode = 1, stage = 1, taps = 12;
    std::uint32_t seed = 1;
    app.add_option("--data-dir", dataDir, "A scratch folder for the save")->required();
    app.add_option("--content-dir", contentDir, "The game's content");
    app.add_option("--mode", mode, "Mode of the stage");
    app.add_option("--stage", stage, "Stage of the mode");
    app.add_option("--seed", seed, "Seed of the launches, the taps and the game's chance");
    app.add_option("--taps", taps, "Random taps after the stage");
    CLI11_PARSE(app, argc, argv);

    StageSession s(contentDir, dataDir, seed);
    if (!s.Open(mode, stage)) {
        std::fprintf(stderr, "soak_run: %s\n", s.problem.c_str());
        return 1;
    }
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> angle(0, 360), when(0.05f, 0.6f), unit(0, 1);
    Stage* st = s.GetStage();
    s.Wait(0.5f);
    for (int i = 0; i < 4 && st && !st->IsResult(); ++i) {
        LaunchPlan launch{angle(rng), unit(rng) < 0.5f ? when(rng) : -1, angle(rng)};
        if (!s.Launch(launch.angle)) break;
        s.Fly(launch);
        s.Until([&] { return st->IsResult(); }, 0.5f);
    }
    s.Wait(2.0f);
    auto* input = s.GetEngine().FindSystem<eng::InputSystem>();
    for (int i = 0; i < taps && input; ++i) {
        const glm::vec2 at(unit(rng) * 540, unit(rng) * 960);
        input->PointerDown(at);
        s.Wait(0.05f);
        input->PointerUp(at);
        s.Wait(unit(rng) * 1.5f);
    }
    std::printf("mode %d stage %d seed %u done\n", mode, stage, seed);
    return 0;
}
