/*
 * Builds the shared inputs of the benchmarks: a headless Qt application, global settings pointed
 * at a private temporary folder, and cutting tasks made from generated orders. Each task function
 * first configures the settings, then builds a fresh board and saw in the process-wide lists, then
 * seeds the global generator, then builds the task from an order. The orders come from a local
 * linear congruential step, not from the global generator, so the same seed always gives the same
 * parts.
 */
#include "BenchSupport.h"

#include "base/uRandom.h"
#include "model/uCutItem.h"
#include "model/uCutTool.h"
#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"
#include "model/uStorageSheet.h"
#include "settings/uGlobalSettings.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>

namespace kestrix::bench {

namespace {

// The last of the 30 types fills the order up to 200 pieces when the first 29 hold fewer. For
// example, 180 pieces before it give it 20. If the first 29 already reach 200 or more, it gets 1,
// and the total passes 200.
IListOfElementsPtr workshopOrder(std::uint32_t aSeed)
{
    IListOfElementsPtr order = New<TListOfElements>();
    order->SetName(QStringLiteral("Bench order"));
    std::uint32_t state = aSeed;
    const auto next = [&state](std::uint32_t aRange) {
        // Unsigned arithmetic wraps modulo 2^32. The low 8 bits are shifted away before the range
        // is applied.
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % aRange;
    };
    int pieces = 0;
    for (int type = 0; type < 30; ++type) {
        // Widths are 150 to 1199 mm and heights 60 to 759 mm, whole millimetres only.
        const int width = int(150 + next(1050)) * kMm;
        const int height = int(60 + next(700)) * kMm;
        const int count = type < 29 ? int(2 + next(11)) : std::max(1, 200 - pieces);
        pieces += count;
        order->Add(New<TCutElement>(QStringLiteral("Part %1").arg(type), width, height, count, type % 3 == 0));
    }
    return order;
}

IListOfElementsPtr distinctOrder(int aLines)
{
    IListOfElementsPtr order = New<TListOfElements>();
    order->SetName(QStringLiteral("Distinct parts"));
    std::uint32_t state = 1;
    const auto next = [&state](std::uint32_t aRange) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % aRange;
    };
    for (int line = 0; line < aLines; ++line) {
        // The range is applied in micrometres, so sizes are not whole millimetres. Widths run from
        // 100 mm to just under 1300 mm.
        const int width = 100 * kMm + int(next(1200 * kMm));
        const int height = 60 * kMm + int(next(700 * kMm));
        order->Add(New<TCutElement>(QStringLiteral("Part %1").arg(line), width, height, 1, line % 2 == 0));
    }
    return order;
}

IListOfElementsPtr oneSizeOrder(int aLines)
{
    IListOfElementsPtr order = New<TListOfElements>();
    order->SetName(QStringLiteral("One size"));
    for (int line = 0; line < aLines; ++line)
        order->Add(New<TCutElement>(QStringLiteral("Peg %1").arg(line), 100 * kMm, 50 * kMm, 1, false));
    return order;
}

IStorageSheetPtr workshopSheet(bool aSheetGrain)
{
    // Every call adds a new sheet and a new tool to the global lists, so each task adds to the
    // lists left by earlier ones.
    IPtr<TStorageSheet> sheet = New<TStorageSheet>(true, true);
    sheet->GetMaterial()->SetWidth(2800 * kMm);
    sheet->GetMaterial()->SetHeight(2070 * kMm);
    sheet->GetSettings()->SetSheetStructur(aSheetGrain);
    sheet->GetSettings()->SetSheetPreCutValues(TPreCutValues{10 * kMm, 10 * kMm, 10 * kMm, 10 * kMm});
    ICutToolPtr tool = New<TCutTool>();
    tool->SetCurfWidth(4 * kMm);
    tool->SetPacketCutting(true);
    tool->SetMultiSchemeCutting(true);
    GlobalCutTools()->AddCutTool(tool, true);
    sheet->SetCutTool(tool);
    GlobalStorageSheets()->Add(sheet);
    return sheet;
}

} // namespace

void EnsureGuiApplication()
{
    // QGuiApplication keeps references to argc and argv, so they must outlive it; they are static
    // for that reason.
    static int argc = 1;
    static char name[] = "kestrix-bench";
    static char *argv[] = {name, nullptr};
    if (QGuiApplication::instance())
        return;
    // A platform the caller has already chosen is kept. Otherwise offscreen is used so that no
    // display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
}

void UseBenchSettings()
{
    // The folder lives until the process exits. The settings root stays valid for every benchmark
    // in the run.
    static QTemporaryDir folder;
    // Initialising this static runs ConfigureGlobalSettings once, however many times the function
    // is called.
    static const bool configured = [] {
        TGlobalSettingsConfig config;
        // The trailing slash is needed because IniFile is built by appending a bare file name.
        config.ProgramFolder = folder.path() + QLatin1Char('/');
        config.IniFile = config.ProgramFolder + QLatin1String("kestrix-bench.ini");
        ConfigureGlobalSettings(config);
        return true;
    }();
    (void)configured;
}

ICutTaskPtr WorkshopTask(std::uint32_t aOrderSeed, std::int32_t aGeneratorSeed, bool aSheetGrain)
{
    UseBenchSettings();
    const IStorageSheetPtr sheet = workshopSheet(aSheetGrain);
    // The seed is set just before BuildCutTask, so the generator's state during the build does not
    // depend on what earlier benchmarks drew.
    RandomGenerator().SetRandSeed(aGeneratorSeed);
    return BuildCutTask(workshopOrder(aOrderSeed), sheet, false, opaDoNothing, 0);
}

ICutTaskPtr DistinctPartsTask(int aLines, std::int32_t aGeneratorSeed, bool aSheetGrain)
{
    UseBenchSettings();
    const IStorageSheetPtr sheet = workshopSheet(aSheetGrain);
    RandomGenerator().SetRandSeed(aGeneratorSeed);
    return BuildCutTask(distinctOrder(aLines), sheet, false, opaDoNothing, 0);
}

ICutTaskPtr OneSizePartsTask(int aLines, std::int32_t aGeneratorSeed)
{
    UseBenchSettings();
    // No grain is set on the sheet.
    const IStorageSheetPtr sheet = workshopSheet(false);
    RandomGenerator().SetRandSeed(aGeneratorSeed);
    return BuildCutTask(oneSizeOrder(aLines), sheet, false, opaDoNothing, 0);
}

} // namespace kestrix::bench
