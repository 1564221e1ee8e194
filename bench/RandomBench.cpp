#include "base/uRandom.h"

#include <benchmark/benchmark.h>

using namespace kestrix;

// A pass draws Random(n) for every orientation, block shape and entry choice, millions of times per
// run; the draw has to stay a handful of instructions.
static void BM_Random(benchmark::State &state)
{
    TRandomGenerator &generator = RandomGenerator();
    generator.SetRandSeed(12345);
    const auto range = std::int32_t(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(generator.Random(range));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Random)->Arg(2)->Arg(14)->Arg(1000);
