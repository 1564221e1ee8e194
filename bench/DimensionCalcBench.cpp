/*
 * Times how the dimension calculator turns lengths into text and parses that text back, over 4096
 * fixed sample lengths. Each benchmark sets the unit and decimal places in the global settings
 * before it starts. Afterwards it restores millimetres with no decimals, so later benchmarks start
 * from the same state. The parse benchmark formats its texts outside the timed loop and reports an
 * error if any of them fail to parse.
 */
#include "BenchSupport.h"
#include "model/uDimensionCalc.h"
#include "settings/uGlobalSettings.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace kestrix;

namespace {

// This changes process-wide settings, which persist into any benchmark that runs later.
void UseSettings(TDimensionUnit aUnit, int aPrecision)
{
    bench::UseBenchSettings();
    auto app = GetGlobalSettings()->GetApplicationSettings();
    app->SetDimensionUnit(aUnit);
    app->SetDecimalPlacesPrecsionSheetsEle(aPrecision);
}

// Element and sheet sizes as lists hold them: whole millimetres mostly, some tenths and odd micrometres.
std::vector<std::int32_t> SampleLengths(std::size_t aCount)
{
    std::vector<std::int32_t> lengths;
    lengths.reserve(aCount);
    // The fixed seed gives every run the same lists.
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < aCount; ++i) {
        state = state * 134775813u + 1u;
        const auto millimetres = std::int32_t(state % 2800u);
        // Only every fourth length gets 0 to 999 micrometres, taken from the upper bits. For
        // example, 1234 mm with 560 µm is stored as 1234560.
        const std::int32_t micrometres = i % 4 == 0 ? std::int32_t((state >> 16) % 1000u) : 0;
        lengths.push_back(millimetres * 1000 + micrometres);
    }
    return lengths;
}

constexpr std::size_t kListSize = 4096;

} // namespace

// Every list row formats its lengths through the calculator; a long list is thousands of calls.
static void BM_LengthText(benchmark::State &state)
{
    // A nonzero first argument selects centimetres. The registered cases are mm with 0 decimals,
    // mm with 2, and cm with 1.
    UseSettings(state.range(0) ? duCm : duMm, int(state.range(1)));
    const IDimensionCalcPtr calc = GetDimensionCalc();
    const std::vector<std::int32_t> lengths = SampleLengths(kListSize);
    for (auto _ : state) {
        for (std::int32_t length : lengths)
            benchmark::DoNotOptimize(calc->LengthText(length));
    }
    // Each iteration formats all 4096 lengths, so the items counted are iterations × 4096.
    state.SetItemsProcessed(state.iterations() * std::int64_t(lengths.size()));
    UseSettings(duMm, 0);
}
BENCHMARK(BM_LengthText)->ArgNames({"cm", "precision"})->Args({0, 0})->Args({0, 2})->Args({1, 1});

// Reading a list back from typed or exported texts parses every length.
static void BM_ParseLength(benchmark::State &state)
{
    UseSettings(duMm, int(state.range(0)));
    const IDimensionCalcPtr calc = GetDimensionCalc();
    std::vector<QString> texts;
    texts.reserve(kListSize);
    // The texts are formatted with the same precision the parse loop runs under, and outside the
    // timed loop.
    for (std::int32_t length : SampleLengths(kListSize))
        texts.push_back(calc->LengthText(length));
    std::int64_t parsed = 0;
    for (auto _ : state) {
        for (const QString &text : texts) {
            std::int32_t value = 0;
            parsed += calc->ParseLength(text, 3, value) ? 1 : 0;
            benchmark::DoNotOptimize(value);
        }
    }
    // Every text is expected to parse back on every iteration. A single failure marks the whole
    // run as an error.
    if (parsed != std::int64_t(state.iterations()) * std::int64_t(texts.size()))
        state.SkipWithError("a formatted length did not parse back");
    state.SetItemsProcessed(state.iterations() * std::int64_t(texts.size()));
    UseSettings(duMm, 0);
}
BENCHMARK(BM_ParseLength)->ArgName("precision")->Arg(0)->Arg(2);
