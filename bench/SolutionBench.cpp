// Building the solution of a chosen criterion on a workshop-sized order (200 pieces of 30 part types
// on 2800 x 2070 mm boards, trims of 10 mm, kerf 4 mm, packet cutting on): the pass run again with its
// cuts recorded, laid out, normalised and counted. The user waits for it on every preview.

#include "BenchSupport.h"
#include "engine/Engine.h"
#include "solution/uCutSolution.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace kestrix;

namespace {

std::unique_ptr<TEngine> solutionBenchEngine()
{
    // The sheet keeps the default sheet's grain.
    return std::make_unique<TEngine>(bench::WorkshopTask(4242, 2468, true));
}

} // namespace

static void BM_BuildResult(benchmark::State &state)
{
    static const std::unique_ptr<TEngine> engine = solutionBenchEngine();
    if (engine->GetStatus() != 0) {
        state.SkipWithError("the bench task was refused");
        return;
    }
    const bool normalise = state.range(0) != 0;
    std::int64_t schemes = 0;
    for (auto _ : state) {
        const ICutSolutionPtr solution = engine->BuildResult(5, normalise);
        if (!solution) {
            state.SkipWithError("the pass of the bench task failed");
            return;
        }
        schemes += solution->GetSchemeCount();
    }
    state.counters["schemes"] = double(schemes) / double(state.iterations());
}
BENCHMARK(BM_BuildResult)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
