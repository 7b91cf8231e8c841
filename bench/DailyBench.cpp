// Generating and proving one day's stage, as the lobby's child process does: each day of a
// week, candidates tried in order until one is offered.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "tools/DailyProver.h"

namespace {

void BM_ProveDay(benchmark::State& state) {
    const auto scratch = std::filesystem::temp_directory_path() / ("rh-bench-daily-" + std::to_string(::getpid()));
    DailyProver prover(RH_CONTENT_DIR, scratch);
    const DailyDate day = DailyDate::Parse("2027-01-01")->Plus(state.range(0));
    int tried = 0;
    for (auto _ : state) {
        const DailyDay d = prover.Prove(day);
        if (!d.proven) state.SkipWithError("no stage proven");
        tried = d.proof.tried;
    }
    state.counters["candidates"] = tried;
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
}
BENCHMARK(BM_ProveDay)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
