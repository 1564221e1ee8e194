// Whole optimiser passes on a workshop-sized order: 200 pieces of 30 part types on 2800 x 2070 mm
// boards, kerf 4 mm, packet cutting on. A run repeats passes for as long as the user lets it, so passes
// per second is what the user gets out of a minute of optimising.

#include "BenchSupport.h"
#include "base/uRandom.h"
#include "engine/Engine.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <utility>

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

// Numbered passes on 1, 2 and 4 threads, classic (1000 passes) and deep search (50 passes): what more
// cores give. Each thread has a pass object of its own; the engine merges the passes in their order.
static void BM_EngineRunThreads(benchmark::State &state)
{
    static std::unique_ptr<TEngine> engine;
    if (!engine)
        engine = std::make_unique<TEngine>(bench::WorkshopTask(20240611, 12345, false));
    const bool deep = state.range(0) != 0;
    const int passes = deep ? 50 : 1000;
    engine->SetSearchMode(deep ? smDeep : smClassic);
    engine->SetThreads(int(state.range(1)));
    for (auto _ : state) {
        TPassCounter counter(passes);
        engine->SetPassBudget(-1);
        engine->Run(&counter);
    }
    state.SetLabel(deep ? "deep" : "classic");
    state.counters["passes/s"] =
        benchmark::Counter(double(state.iterations()) * passes, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EngineRunThreads)
    ->ArgsProduct({{0, 1}, {1, 2, 4}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// ---- Orders of many distinct part lines -------------------------------------------------------------
//
// One piece of each size: a pass tries every entry on every free rectangle, and building the entries
// tried every entry for every piece. The index of entries by size serves both: Build looks only at the
// entries of a piece's size, and ChooseEntry passes over the entries larger in area than the rectangle
// (the front of the list), making only the draws their tests would make.

namespace {

TEngine &distinctEngine(int aLines, bool aSheetGrain)
{
    static std::map<std::pair<int, bool>, std::unique_ptr<TEngine>> engines;
    std::unique_ptr<TEngine> &engine = engines[{aLines, aSheetGrain}];
    if (!engine)
        engine = std::make_unique<TEngine>(bench::DistinctPartsTask(aLines, 4711, aSheetGrain));
    return *engine;
}

// Entries built by trying each piece against the whole list, as before the index.
void plainBuild(const TRectangleCollection &aPieces, TRectanglePool &aPool, TEntryCollection &aList,
                std::vector<std::unique_ptr<TEntry>> &aOwned)
{
    aList.DeleteAll();
    std::size_t used = 0;
    for (const TRectangle *piece : aPieces) {
        TEntry *entry = nullptr;
        for (TEntry *candidate : aList)
            if (candidate->Matches(*piece)) {
                entry = candidate;
                break;
            }
        if (!entry) {
            if (used == aOwned.size())
                aOwned.push_back(std::make_unique<TEntry>(aPieces.Params()));
            entry = aOwned[used++].get();
            entry->Init(*piece);
            aList.Insert(entry);
        }
        entry->Join(*piece, aPool);
    }
}

} // namespace

// Arguments: part lines, index (1) or every entry tried (0).
static void BM_EntriesBuild(benchmark::State &state)
{
    const TEngine &engine = distinctEngine(int(state.range(0)), false);
    const bool indexed = state.range(1) != 0;
    TRectanglePool pool;
    TEntryCollection entries(engine.Params());
    std::vector<std::unique_ptr<TEntry>> owned;
    for (auto _ : state) {
        pool.Reset();
        if (indexed)
            entries.Build(engine.Flats(), pool);
        else
            plainBuild(engine.Flats(), pool, entries, owned);
        benchmark::DoNotOptimize(entries.Count());
    }
    state.counters["entries"] = double(entries.Count());
}
BENCHMARK(BM_EntriesBuild)
    ->ArgsProduct({{1000, 5000, 20000}, {0, 1}})
    ->ArgNames({"lines", "index"})
    ->Unit(benchmark::kMillisecond);

// Arguments: part lines, index on (1) or off (0), sheet grain (1: only the parts without grain may
// turn). Whole random passes, as the run repeats strategy 5; Build uses its index either way.
static void BM_DistinctPartsPass(benchmark::State &state)
{
    TEngine &engine = distinctEngine(int(state.range(0)), state.range(2) != 0);
    if (engine.GetStatus() != 0) {
        state.SkipWithError("the bench task was refused");
        return;
    }
    engine.SetReplaySeeds(false);
    TSolverPass pass(engine);
    pass.SetEntryIndex(state.range(1) != 0);
    RandomGenerator().SetRandSeed(99);
    std::int64_t schemes = 0;
    for (auto _ : state) {
        const TPassResult &result = pass.Run(5);
        schemes += std::int64_t(result.Schemes.size());
        benchmark::DoNotOptimize(result.YieldPct);
    }
    state.counters["schemes/pass"] = double(schemes) / double(state.iterations());
}
BENCHMARK(BM_DistinctPartsPass)
    ->ArgsProduct({{1000, 5000, 20000}, {0, 1}, {0, 1}})
    ->ArgNames({"lines", "index", "grain"})
    ->Unit(benchmark::kMillisecond);

// Arguments: part lines. Lines of one piece each, all of one size: every piece joins one entry, whose
// records a pass builds before its first board (before, each went in front of the others, moving them
// all), then the pass. The engine is made once, as a run makes it.
static void BM_OneSizePartsPass(benchmark::State &state)
{
    static std::map<int, std::unique_ptr<TEngine>> engines;
    std::unique_ptr<TEngine> &engine = engines[int(state.range(0))];
    if (!engine)
        engine = std::make_unique<TEngine>(bench::OneSizePartsTask(int(state.range(0)), 4711));
    if (engine->GetStatus() != 0) {
        state.SkipWithError("the bench task was refused");
        return;
    }
    engine->SetReplaySeeds(false);
    TSolverPass pass(*engine);
    RandomGenerator().SetRandSeed(99);
    for (auto _ : state) {
        const TPassResult &result = pass.Run(5);
        benchmark::DoNotOptimize(result.YieldPct);
    }
}
BENCHMARK(BM_OneSizePartsPass)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
