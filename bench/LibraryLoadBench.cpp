// Opening the sheet library at start-up: 200 sheets with 2,000 orders, written once per run by the
// library store into a temporary folder. The program reads every sheet's own files at start-up (and
// keeps a copy of each beside it); a sheet's orders and off-cuts are read on its first use.

#include "BenchSupport.h"
#include "model/uCutItem.h"
#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"
#include "model/uStorageSheet.h"
#include "settings/uGlobalSettings.h"
#include "storage/uSaveSetManager.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace kestrix;

namespace {

constexpr int kSheets = 200;
constexpr int kOrdersPerSheet = 10;
constexpr int kPartsPerOrder = 24;
constexpr int kOffCutsPerSheet = 6;

std::uint32_t nextRandom(std::uint32_t &aState, std::uint32_t aRange)
{
    aState = aState * 1664525u + 1013904223u;
    return (aState >> 8) % aRange;
}

IListOfElementsPtr order(int aSheet, int aOrder, std::uint32_t &aState)
{
    IListOfElementsPtr set = New<TListOfElements>();
    set->SetName(QStringLiteral("Order %1-%2").arg(aSheet).arg(aOrder));
    for (int part = 0; part < kPartsPerOrder; ++part) {
        const int length = int(150 + nextRandom(aState, 1100)) * bench::kMm;
        const int width = int(60 + nextRandom(aState, 700)) * bench::kMm;
        set->Add(New<TCutElement>(QStringLiteral("Cabinet part %1").arg(part), length, width,
                                  int(1 + nextRandom(aState, 8)), part % 3 == 0));
    }
    return set;
}

IStorageSheetPtr sheet(int aIndex, std::uint32_t &aState)
{
    const IStorageSheetPtr result = NewStorageSheet();
    const ICutMaterialPtr material = result->GetMaterial();
    material->SetName(QStringLiteral("Board %1 %2 mm").arg(aIndex).arg(16 + aIndex % 10));
    material->SetWidth((2440 + int(nextRandom(aState, 400))) * bench::kMm);
    material->SetHeight((1220 + int(nextRandom(aState, 900))) * bench::kMm);
    material->SetCount(int(nextRandom(aState, 40)));
    result->GetSettings()->SetSheetPreCutValues(
        TPreCutValues{10 * bench::kMm, 10 * bench::kMm, 8 * bench::kMm, 8 * bench::kMm});
    result->GetSettings()->SetUseWasteStorage(true);
    result->GetCutTool()->SetCurfWidth(4 * bench::kMm);
    for (int offCut = 0; offCut < kOffCutsPerSheet; ++offCut)
        result->AddWaste(New<TCutWaste>(QStringLiteral("Rest %1").arg(offCut),
                                        int(300 + nextRandom(aState, 1500)) * bench::kMm,
                                        int(200 + nextRandom(aState, 800)) * bench::kMm, 1, true));
    for (int index = 0; index < kOrdersPerSheet; ++index)
        result->ElementSets()->Add(order(aIndex, index, aState));
    return result;
}

// The library, written once per run through the program's own store.
class TBenchLibrary
{
public:
    TBenchLibrary()
    {
        bench::UseBenchSettings();
        const IDirectoriesPtr directories = GetGlobalSettings()->GetDirectories();
        fOldSheets = directories->GetSheetsFolder();
        fOldLibrary = directories->GetElementSetsFolder();
        fOldLoaders = GlobalListLoaders();
        Use();
        QDir().mkpath(Root() + QStringLiteral("Baza"));
        std::uint32_t state = 20240611;
        for (int index = 0; index < kSheets && fError.isEmpty(); ++index)
            if (!SaveStorageSheet(QString(), sheet(index, state)))
                fError = QStringLiteral("cannot write sheet %1").arg(index);
        Release();
    }

    QString Root() const { return fFolder.path() + QLatin1Char('/'); }
    const QString &Error() const { return fError; }

    // The library folders point here and the lists load as the program's do.
    void Use(const TLibraryLoadOptions &aOptions = {}) const
    {
        const IDirectoriesPtr directories = GetGlobalSettings()->GetDirectories();
        directories->SetSheetsFolder(Root());
        directories->SetElementSetsFolder(Root() + QStringLiteral("Baza/"));
        ReleaseGlobalLists();
        InstallLibraryLoaders(aOptions);
    }

    // The settings and the lists as the other benchmarks found them.
    void Release() const
    {
        ReleaseGlobalLists();
        SetGlobalListLoaders(fOldLoaders);
        const IDirectoriesPtr directories = GetGlobalSettings()->GetDirectories();
        directories->SetSheetsFolder(fOldSheets);
        directories->SetElementSetsFolder(fOldLibrary);
    }

private:
    QTemporaryDir fFolder;
    QString fError;
    QString fOldSheets;
    QString fOldLibrary;
    TGlobalListLoaders fOldLoaders;
};

const TBenchLibrary &library()
{
    static const TBenchLibrary written;
    return written;
}

// The lists the program opens at start-up, in its order.
int openLibrary()
{
    GlobalCutTools();
    GlobalLibrarySets();
    return GlobalStorageSheets()->Count();
}

} // namespace

// Arg: 1 keeps the copies of the sheet files as the program does, 0 reads only (the command-line tool).
static void BM_LibraryStartUpLoad(benchmark::State &state)
{
    const TBenchLibrary &written = library();
    if (!written.Error().isEmpty()) {
        state.SkipWithError(written.Error().toStdString().c_str());
        return;
    }
    TLibraryLoadOptions options;
    options.KeepBackups = state.range(0) != 0;
    written.Use(options);
    int sheets = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ReleaseGlobalLists();
        state.ResumeTiming();
        sheets = openLibrary();
    }
    written.Release();
    if (sheets != kSheets)
        state.SkipWithError("the library did not load whole");
    state.counters["sheets"] = sheets;
}
BENCHMARK(BM_LibraryStartUpLoad)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Every sheet's orders and off-cuts, read on first use after the start-up load.
static void BM_LibraryLoadAllOrders(benchmark::State &state)
{
    const TBenchLibrary &written = library();
    if (!written.Error().isEmpty()) {
        state.SkipWithError(written.Error().toStdString().c_str());
        return;
    }
    written.Use();
    std::int64_t orders = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ReleaseGlobalLists();
        const IListOfStorageSheetsPtr sheets = GlobalStorageSheets();
        state.ResumeTiming();
        orders = 0;
        for (int index = 0; index < sheets->Count(); ++index) {
            const IStorageSheetPtr sheet = sheets->GetSheet(index);
            orders += sheet->ElementSets()->Count();
            sheet->ProductionWastes();
        }
    }
    written.Release();
    if (orders != kSheets * kOrdersPerSheet)
        state.SkipWithError("the orders did not load whole");
    state.counters["orders"] = double(orders);
}
BENCHMARK(BM_LibraryLoadAllOrders)->Unit(benchmark::kMillisecond);
