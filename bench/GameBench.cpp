// A game frame of stage 1 with the fist in flight, with and without drawing
// on the software backend, its drawing alone at two window sizes, and the
// time from NextStage to the stage placed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "BootedGame.h"
#include "DrawingDevice.h"
#include "engine/log/Log.h"
#include "engine/log/LogCapture.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "game/actors/Player.h"
#include "game/base/GameRandom.h"
#include "game/base/SingletonRegistry.h"
#include "game/stage/Stage.h"
#include "game/stage/StageManager.h"
#include "game/top/GameBoot.h"
#include "game/top/GameManager.h"

namespace {

struct Game : BootedGame {
    StageManager* stages = nullptr;

    Game() : BootedGame("rubberhook-bench") { stages = StageManager::instance(); }
    void PlaceStage(int n) {
        stages->SetStageNo(n);
        engine->RunUntil([this] { return stages->CurrentStage() && stages->Run().StagePlay; }, 10);
    }
    /// Keeps a fist in the air: a new launch (straight up) whenever the last one is home,
    /// on the stage placed afresh (outside the timing) once its launches or its play are over.
    void KeepFlying(benchmark::State* state = nullptr) {
        const auto& run = stages->Run();
        if (run.MissileCount <= 0 || run.LaunchMissileCount <= 0 || run.StageResult) {
            if (state) state->PauseTiming();
            PlaceStage(1);
            if (state) state->ResumeTiming();
        }
        Player* p = GameManager::instance()->GetPlayer();
        if (!p || p->MissileMove()) return;
        GameManager::instance()->Launcher(0);
    }
};

void BM_Stage1FrameLogicAndPhysics(benchmark::State& state) {
    Game g;
    g.PlaceStage(1);
    for (auto _ : state) {
        g.KeepFlying(&state);
        g.engine->Frame(eng::Engine::kHeadlessFrame);
    }
}
BENCHMARK(BM_Stage1FrameLogicAndPhysics)->Unit(benchmark::kMicrosecond);

void BM_Stage1FrameWithSoftwareRendering(benchmark::State& state) {
    Game g;
    g.PlaceStage(1);
    auto* render = g.engine->FindSystem<eng::RenderSystem>();
    for (auto _ : state) {
        g.KeepFlying(&state);
        g.engine->Frame(eng::Engine::kHeadlessFrame);
        benchmark::DoNotOptimize(render->RenderOffscreen(540, 960));
    }
}
BENCHMARK(BM_Stage1FrameWithSoftwareRendering)->Unit(benchmark::kMicrosecond);

// Drawing alone, one thread: the stage-1 frame with the fist in flight at
// the window's default size and at twice that, on the CPU rasteriser, drawn
// whole every time (what a frame costs where all of it changed).
void BM_Stage1Draw(benchmark::State& state) {
    Game g;
    g.PlaceStage(1);
    for (int i = 0; i < 20; ++i) {
        g.KeepFlying();
        g.engine->Frame(eng::Engine::kHeadlessFrame);
    }
    auto* render = g.engine->FindSystem<eng::RenderSystem>();
    // What a window's frame costs: the scene drawn into its picture, no copy out.
    auto device = DrawingDevice(state);
    for (auto _ : state) {
        DrawWhole(*device);
        render->DrawScene(*device);
    }
}
BENCHMARK(BM_Stage1Draw)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// Drawing a frame as the stage plays: the game moved on a frame outside the
// timing (the fist flying, a new launch when it is home), then drawn into the
// same picture as the frame before.
void BM_Stage1DrawPlaying(benchmark::State& state) {
    Game g;
    g.PlaceStage(1);
    auto* render = g.engine->FindSystem<eng::RenderSystem>();
    auto device = DrawingDevice(state);
    for (int i = 0; i < 20; ++i) {
        g.KeepFlying();
        g.engine->Frame(eng::Engine::kHeadlessFrame);
        render->DrawScene(*device);
    }
    for (auto _ : state) {
        state.PauseTiming();
        g.KeepFlying();
        g.engine->Frame(eng::Engine::kHeadlessFrame);
        state.ResumeTiming();
        render->DrawScene(*device);
    }
}
BENCHMARK(BM_Stage1DrawPlaying)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// The floor of a kept frame: the same scene drawn again, nothing moved (the
// renderers walked, their triangles made and compared, no pixel drawn).
void BM_Stage1DrawUnchanged(benchmark::State& state) {
    Game g;
    g.PlaceStage(1);
    auto* render = g.engine->FindSystem<eng::RenderSystem>();
    auto device = DrawingDevice(state);
    for (int i = 0; i < 20; ++i) {
        g.KeepFlying();
        g.engine->Frame(eng::Engine::kHeadlessFrame);
    }
    for (auto _ : state) render->DrawScene(*device);
}
BENCHMARK(BM_Stage1DrawUnchanged)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

void BM_NextStageUntilPlaced(benchmark::State& state) {
    // The CPU cost of the whole swap; "game_s" is the game time it spans (the
    // overlay's closing clip and the loading waits are part of it).
    Game g;
    g.PlaceStage(1);
    double gameSeconds = 0;
    for (auto _ : state) {
        const double start = eng::Time::TimeSinceStart();
        g.stages->StartStage(1, g.stages->Run().CurrentStageNo % 8 + 1);  // the first eight, round
        g.engine->RunUntil([&] { return g.stages->CurrentStage() == nullptr; }, 5);
        g.engine->RunUntil([&] { return g.stages->CurrentStage() != nullptr; }, 5);
        gameSeconds += eng::Time::TimeSinceStart() - start;
    }
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_NextStageUntilPlaced)->Unit(benchmark::kMillisecond)->Iterations(16);

}  // namespace

BENCHMARK_MAIN();
