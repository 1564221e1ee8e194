// Whole optimiser passes on a workshop-sized order: 200 pieces of 30 part types on 2800 x 2070 mm
// boards, kerf 4 mm, packet cutting on. A run repeats passes for as long as the user lets it, so passes
// per second is what the user gets out of a minute of optimising.

#include "BenchSupport.h"
#include "base/uRandom.h"
#include "engine/Engine.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace kestrix;

namespace {

struct TBenchEngine
{
    TBenchEngine() : Engine(std::make_unique<TEngine>(bench::WorkshopTask(20240611, 12345, false))) {}

    std::unique_ptr<TEngine> Engine;
};

TBenchEngine &benchEngine()
{
    static TBenchEngine instance;
    return instance;
}

// Stops a run after a given number of passes.
class TPassCounter : public IEngineCallback
{
public:
    explicit TPassCounter(int aPasses) : fLeft(aPasses) {}
    bool Continue(bool) override { return --fLeft > 0; }
    void Pump() override {}

private:
    int fLeft;
};

} // namespace

// One random pass after another, as the run repeats strategy 5.
static void BM_EnginePass(benchmark::State &state)
{
    TEngine &engine = *benchEngine().Engine;
    if (engine.GetStatus() != 0) {
        state.SkipWithError("the bench task was refused");
        return;
    }
    engine.SetReplaySeeds(false);
    RandomGenerator().SetRandSeed(777);
    std::int64_t schemes = 0;
    for (auto _ : state) {
        const TPassResult &result = engine.RunSinglePass(5);
        schemes += std::int64_t(result.Schemes.size());
        benchmark::DoNotOptimize(result.YieldPct);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["passes/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["schemes/pass"] = double(schemes) / double(state.iterations());
}
BENCHMARK(BM_EnginePass)->Unit(benchmark::kMicrosecond);

// The run loop itself: passes, best-result selection and seed storage.
static void BM_EngineRun(benchmark::State &state)
{
    TEngine &engine = *benchEngine().Engine;
    const int passes = int(state.range(0));
    for (auto _ : state) {
        TPassCounter counter(passes);
        engine.SetPassBudget(-1);
        engine.Run(&counter);
    }
    state.SetItemsProcessed(state.iterations() * passes);
    state.counters["passes/s"] =
        benchmark::Counter(double(state.iterations()) * passes, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EngineRun)->Arg(1000)->Unit(benchmark::kMillisecond);
