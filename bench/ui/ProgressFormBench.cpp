// What the progress window costs a run: passes per second of the plain runner and of the window, shown
// on the offscreen platform, on the same order, seed and pass budget, and how often the window
// refreshes its columns and processes events meanwhile. Both runs make exactly the same passes, so the
// difference in their rates is the window's share.

#include "../BenchSupport.h"
#include "base/uRandom.h"
#include "engine/uOptimisationRunner.h"
#include "engine/uCutOrderProcessing.h"
#include "model/uGlobalLists.h"
#include "settings/uGlobalSettings.h"
#include "storage/uSaveSetManager.h"
#include "storage/uVeneerListFile.h"
#include "ui/uProgressForm.h"

#include <QDir>

#include <benchmark/benchmark.h>

using namespace kestrix;

namespace {

constexpr int kPasses = 30000;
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

// The sample library's kitchen order through the order processing of "Cut oder", in the window, as
// `kestrix-cli optimise --library examples/library --sheet "White melamine chipboard 18 mm"
// --order "Kitchen base cabinets" --round math --seed 12345 --passes 300000 --json` runs it: same order,
// same seed, same passes, so its passes per second compare with the tool's.
constexpr int kSamplePasses = 300000;

void useSampleLibrary()
{
    bench::UseBenchSettings();
    ReleaseGlobalLists();
    const QString root = QDir::cleanPath(QStringLiteral(KESTRIX_SOURCE_DIR "/examples/library")) + u'/';
    const IDirectoriesPtr directories = GetGlobalSettings()->GetDirectories();
    directories->SetSheetsFolder(root);
    directories->SetElementSetsFolder(root + QStringLiteral("Baza/"));
    directories->SetVeneerListFolder(root);
    InstallLibraryLoaders();
    InstallVeneerListLoader();
}

std::pair<IListOfElementsPtr, IStorageSheetPtr> sampleOrder()
{
    const IListOfStorageSheetsPtr sheets = GlobalStorageSheets();
    for (int i = 0; i < sheets->Count(); ++i) {
        const IStorageSheetPtr sheet = sheets->GetSheet(i);
        if (sheet->GetMaterial()->GetName() != QStringLiteral("White melamine chipboard 18 mm"))
            continue;
        const IListOfElementSetsPtr sets = sheet->ElementSets();
        for (int k = 0; k < sets->Count(); ++k)
            if (sets->GetSet(k)->GetName() == QStringLiteral("Kitchen base cabinets"))
                return {sets->GetSet(k), sheet};
    }
    return {};
}

// Every iteration reads the library again, so that each one starts from the order's stored seeds and
// repeats the tool's run exactly.
template <class TRun> void runSampleOrder(benchmark::State &aState, IOptimisationRunner &aRunner, TRun aAfter)
{
    std::int64_t passes = 0;
    for (auto _ : aState) {
        aState.PauseTiming();
        useSampleLibrary();
        const auto [order, sheet] = sampleOrder();
        if (!order) {
            aState.SkipWithError("the sample order is missing");
            return;
        }
        const int precision = GetGlobalSettings()->GetEngineSettings()->GetDecimalPlacesPrecisonMachine();
        RandomGenerator().SetRandSeed(kSeed);
        aState.ResumeTiming();
        TCutTaskOutcome outcome;
        ProcessCutTask(order, sheet, false, opaRoundMath, precision, aRunner, outcome);
        passes += kSamplePasses;
        aAfter();
    }
    aState.counters["passes_per_second"] = benchmark::Counter(double(passes), benchmark::Counter::kIsRate);
}

void BM_SampleOrderInProgressWindow(benchmark::State &aState)
{
    TProgressForm &form = ProgressForm();
    form.SetFixedSeed(kSeed);
    form.SetPassBudget(kSamplePasses);
    std::int64_t updates = 0;
    runSampleOrder(aState, form, [&] { updates += form.UpdateCount(); });
    aState.counters["updates_per_second"] = benchmark::Counter(double(updates), benchmark::Counter::kIsRate);
    form.SetPassBudget(-1);
}

// The same order, seed and passes through the same processing without a window, as kestrix-cli runs it.
void BM_SampleOrderPlainRunner(benchmark::State &aState)
{
    TEngineRunner runner(kSamplePasses, false);
    runSampleOrder(aState, runner, [] {});
}

} // namespace

BENCHMARK(BM_SampleOrderInProgressWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SampleOrderPlainRunner)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_RunPassesPlainRunner)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_RunPassesProgressWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
