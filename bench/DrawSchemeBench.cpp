// Drawing one busy scheme (about 300 pieces on a 2800 x 2070 mm board) into a 2000 pixel image, with
// names, dimensions, index numbers, pre-cut annotations and the description band: what the scheme
// window does on every resize and the bitmap export for every scheme.

#include "BenchSupport.h"
#include "base/uRandom.h"
#include "drawing/uSchemaDraw.h"
#include "engine/Engine.h"
#include "model/uCutItem.h"
#include "model/uCutTool.h"
#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"
#include "model/uStorageSheet.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>

using namespace kestrix;

namespace {

// The six part types add up to 300 pieces, and none of them is marked for grain. Unlike
// workshopSheet, this task turns on neither packet nor multi-scheme cutting.
ICutTaskPtr smallPartsTask()
{
    bench::UseBenchSettings();
    IPtr<TStorageSheet> sheet = New<TStorageSheet>(true, true);
    sheet->GetMaterial()->SetWidth(2800 * bench::kMm);
    sheet->GetMaterial()->SetHeight(2070 * bench::kMm);
    sheet->GetSettings()->SetSheetPreCutValues(
        TPreCutValues{10 * bench::kMm, 10 * bench::kMm, 10 * bench::kMm, 10 * bench::kMm});
    ICutToolPtr tool = New<TCutTool>();
    tool->SetCurfWidth(4 * bench::kMm);
    GlobalCutTools()->AddCutTool(tool, true);
    sheet->SetCutTool(tool);
    GlobalStorageSheets()->Add(sheet);

    IListOfElementsPtr order = New<TListOfElements>();
    order->SetName(QStringLiteral("Small parts"));
    struct TType
    {
        const char *Name;
        int Width, Height, Count;
    };
    const TType types[] = {
        {"Drawer bottom", 180, 140, 40}, {"Spacer", 120, 90, 60}, {"Bracket", 150, 110, 50},
        {"Shelf clip", 90, 70, 60},      {"Lid", 200, 160, 30},   {"Cleat", 160, 60, 60},
    };
    for (const TType &type : types)
        order->Add(New<TCutElement>(QString::fromLatin1(type.Name), type.Width * bench::kMm, type.Height * bench::kMm,
                                    type.Count, false));
    // The seed is set before the build so that the same schemes come out on every run.
    RandomGenerator().SetRandSeed(4321);
    return BuildCutTask(order, sheet, false, opaDoNothing, 0);
}

struct TBenchScheme
{
    ICutSolutionPtr Solution;
    // The default of -1 means no scheme was found. BM_DrawScheme checks it and skips the run.
    int Index = -1;
    int Pieces = 0;
};

TBenchScheme busiestScheme()
{
    TEngine engine(smallPartsTask());
    TBenchScheme result;
    // If the engine refuses the task, the result keeps Index -1.
    if (engine.GetStatus() != 0)
        return result;
    result.Solution = engine.BuildResult(5, true);
    // A null solution stops the loop at once. Otherwise the first scheme with the strictly largest
    // piece count wins, so a later tie does not replace it.
    for (int i = 0; result.Solution && i < result.Solution->GetSchemeCount(); ++i) {
        const int pieces = result.Solution->GetScheme(i)->GetElementCount();
        if (pieces > result.Pieces) {
            result.Pieces = pieces;
            result.Index = i;
        }
    }
    return result;
}

} // namespace

static void BM_DrawScheme(benchmark::State &state)
{
    bench::EnsureGuiApplication();
    // The optimisation runs once per process, not once per benchmark run.
    static const TBenchScheme scheme = busiestScheme();
    if (scheme.Index < 0) {
        state.SkipWithError("the bench task was not optimised");
        return;
    }
    const IPtr<TPrintDrawingSchemeSettings> settings = New<TPrintDrawingSchemeSettings>();
    settings->SetShowElementIndex(true);
    // The image is allocated once. Filling it white on each iteration gives every draw a blank
    // start.
    QImage image(2000, 1500, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        // Each iteration gets a new canvas, so the timing includes setting one up.
        const IPtr<TImageCutCanvas> canvas = New<TImageCutCanvas>(image);
        TDrawSchemeParams params = SchemeParamsOf(*scheme.Solution, scheme.Index);
        params.Canvas = ICutCanvasPtr(canvas.get());
        // The drawing area starts 10 pixels in from the image's top-left corner.
        params.Rect = {10, 10, 1990, 1490};
        params.Settings = IDrawingSchemeSettingsPtr(settings.get());
        // A new hover table is made for every draw.
        params.HoverTable = CreateCutSchemeDrawHoverTable();
        DrawScheme(params);
        // Reading the pixels keeps the compiler from discarding the drawing.
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["pieces"] = scheme.Pieces;
}
BENCHMARK(BM_DrawScheme)->Unit(benchmark::kMillisecond);
