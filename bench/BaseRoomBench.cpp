// A frame of the fully furnished base room with every visitor walking, with
// and without drawing on the software backend, and the first entry (the room
// made and everything owned placed).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "BootedGame.h"
#include "DrawingDevice.h"
#include "engine/log/LogCapture.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "game/base/GameRandom.h"
#include "game/base/SingletonRegistry.h"
#include "game/baseroom/BaseRoomManager.h"
#include "game/data/UserDataManager.h"
#include "game/top/GameBoot.h"
#include "game/top/GameManager.h"

namespace {

struct Room : BootedGame {
    BaseRoomManager* manager = nullptr;

    Room() : BootedGame("rubberhook-bench-room") {
        manager = BaseRoomManager::instance();
        auto* user = UserDataManager::instance();
        for (int s = 1; s <= manager->UnlockLv(); ++s) user->SaveModeInfo(1, s, 2);
        for (int i = 1; i <= 6; ++i) user->AddMainBaseItem(i);
        for (int i = 1; i <= 8; ++i) user->AddSubBaseItem(i);
        for (int i = 1; i <= 6; ++i) user->AddVisitor(i);
    }
};

void BM_FurnishedRoomFrameLogicAndPhysics(benchmark::State& state) {
    Room r;
    r.manager->Enter(0);
    r.engine->Advance(1);
    for (auto _ : state) r.engine->Frame(eng::Engine::kHeadlessFrame);
}
BENCHMARK(BM_FurnishedRoomFrameLogicAndPhysics)->Unit(benchmark::kMicrosecond);

void BM_FurnishedRoomFrameWithSoftwareRendering(benchmark::State& state) {
    Room r;
    r.manager->Enter(0);
    r.engine->Advance(1);
    auto* render = r.engine->FindSystem<eng::RenderSystem>();
    for (auto _ : state) {
        r.engine->Frame(eng::Engine::kHeadlessFrame);
        benchmark::DoNotOptimize(render->RenderOffscreen(540, 960));
    }
}
BENCHMARK(BM_FurnishedRoomFrameWithSoftwareRendering)->Unit(benchmark::kMillisecond);

// Drawing alone, one thread, at the size of a full-HD portrait window, drawn
// whole every time.
void BM_FurnishedRoomDraw(benchmark::State& state) {
    Room r;
    r.manager->Enter(0);
    r.engine->Advance(1);
    auto* render = r.engine->FindSystem<eng::RenderSystem>();
    auto device = DrawingDevice(state);
    r.engine->Frame(eng::Engine::kHeadlessFrame);  // the UI laid out for this size
    for (auto _ : state) {
        DrawWhole(*device);
        render->DrawScene(*device);
    }
}
BENCHMARK(BM_FurnishedRoomDraw)->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// Drawing a frame as the visitors walk: the room moved on a frame outside the
// timing, then drawn into the same picture as the frame before.
void BM_FurnishedRoomDrawPlaying(benchmark::State& state) {
    Room r;
    r.manager->Enter(0);
    r.engine->Advance(1);
    auto* render = r.engine->FindSystem<eng::RenderSystem>();
    auto device = DrawingDevice(state);
    r.engine->Frame(eng::Engine::kHeadlessFrame);
    render->DrawScene(*device);
    for (auto _ : state) {
        state.PauseTiming();
        r.engine->Frame(eng::Engine::kHeadlessFrame);
        state.ResumeTiming();
        render->DrawScene(*device);
    }
}
BENCHMARK(BM_FurnishedRoomDrawPlaying)->Args({1080, 1920})->Unit(benchmark::kMillisecond);

void BM_FirstEntryOfTheFurnishedRoom(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto r = std::make_unique<Room>();
        state.ResumeTiming();
        r->manager->Enter(0);
        state.PauseTiming();
        r.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstEntryOfTheFurnishedRoom)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
