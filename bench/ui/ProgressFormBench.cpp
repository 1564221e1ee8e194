// What the progress window costs a run: passes per second of the plain runner and of the window, shown
// on the offscreen platform, on the same order, seed and pass budget, and how often the window
// refreshes its columns and processes events meanwhile. Both runs make exactly the same passes, so the
// difference in their rates is the window's share.

#include "../BenchSupport.h"
#include "base/uRandom.h"
#include "engine/uOptimisationRunner.h"
#include "ui/uProgressForm.h"

#include <benchmark/benchmark.h>

using namespace kestrix;

namespace {

constexpr int kPasses = 3000;
constexpr std::uint32_t kOrderSeed = 20240611;
constexpr std::int32_t kSeed = 12345;

ICutTaskPtr benchTask()
{
    return bench::WorkshopTask(kOrderSeed, kSeed, false);
}

void BM_RunPassesPlainRunner(benchmark::State &aState)
{
    std::int64_t passes = 0;
    for (auto _ : aState) {
        aState.PauseTiming();
        TEngineRunner runner(kPasses);
        RandomGenerator().SetRandSeed(kSeed);
        runner.InitEngineAndTestTask(benchTask());
        aState.ResumeTiming();
        runner.RunEngine();
        aState.PauseTiming();
        passes += kPasses;
        runner.DisposeEngine();
        aState.ResumeTiming();
    }
    aState.counters["passes_per_second"] = benchmark::Counter(double(passes), benchmark::Counter::kIsRate);
}

void BM_RunPassesProgressWindow(benchmark::State &aState)
{
    TProgressForm &form = ProgressForm();
    form.SetFixedSeed(kSeed);
    form.SetPassBudget(kPasses);
    std::int64_t passes = 0;
    std::int64_t updates = 0;
    std::int64_t rounds = 0;
    for (auto _ : aState) {
        aState.PauseTiming();
        form.InitEngineAndTestTask(benchTask());
        aState.ResumeTiming();
        form.RunEngine();
        aState.PauseTiming();
        passes += kPasses;
        updates += form.UpdateCount();
        rounds += form.EventRounds();
        form.DisposeEngine();
        aState.ResumeTiming();
    }
    aState.counters["passes_per_second"] = benchmark::Counter(double(passes), benchmark::Counter::kIsRate);
    aState.counters["updates_per_second"] = benchmark::Counter(double(updates), benchmark::Counter::kIsRate);
    aState.counters["event_rounds_per_second"] = benchmark::Counter(double(rounds), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_RunPassesPlainRunner)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_RunPassesProgressWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
