// The element list window with a big order: filling its rows, sorting them again, and painting the rows
// that show. A program of its own, because the window needs a QApplication (the other benchmarks make a
// QGuiApplication).

#include "../BenchSupport.h"
#include "model/uCutItem.h"
#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"
#include "model/uStorageSheet.h"
#include "model/uVeneer.h"
#include "ui/uItemListForm.h"

#include <QApplication>
#include <QImage>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <cstdint>

using namespace kestrix;

namespace {

constexpr int kElements = 5000;

IStorageSheetPtr benchSheet()
{
    const IPtr<TStorageSheet> sheet = New<TStorageSheet>(true, true);
    sheet->GetMaterial()->SetName(QStringLiteral("White melamine chipboard 18 mm"));
    sheet->GetMaterial()->SetWidth(2800 * bench::kMm);
    sheet->GetMaterial()->SetHeight(2070 * bench::kMm);
    sheet->GetSettings()->SetSheetStructur(true);
    return sheet;
}

// 5,000 elements of many sizes (some with tenths of a millimetre), most with edge bands, a few too
// long for the board.
IListOfElementsPtr bigOrder()
{
    // Every call adds three new bands with fresh random ids to the global veneer list. The 5,000
    // elements then come from a 32-bit linear congruential generator seeded with 2024, so the
    // sizes are the same on every run.
    const IListOfVeneerPtr veneers = GlobalVeneerList();
    QUuid bands[3];
    const char *names[3] = {"Oak ABS 2 mm", "White PVC 0.8 mm", "Walnut ABS 1 mm"};
    for (int i = 0; i < 3; ++i) {
        const IPtr<TVeneer> veneer = New<TVeneer>(QUuid::createUuid(), QString::fromLatin1(names[i]), 500, 0, i + 1);
        veneers->AddVeneer(veneer, false);
        bands[i] = veneer->GetID();
    }
    const IListOfElementsPtr order = New<TListOfElements>();
    std::uint32_t state = 2024;
    for (int i = 0; i < kElements; ++i) {
        // Worked through for i = 0: the unsigned product wraps modulo 2^32, and state becomes
        // 87,935,527. The width is 60 + 335 = 395 mm and the count 1 + 7 = 8. The length would be
        // 398 mm plus 500, but 0 is a multiple of 97, so it is set to 2900 mm, which is longer
        // than the 2800 mm board.
        state = state * 1664525u + 1013904223u;
        // The 500 is added after scaling by bench::kMm, so it is in the model's unit, not in
        // millimetres.
        int length = int(100 + (state >> 8) % 2600) * bench::kMm + (i % 7 == 0 ? 500 : 0);
        if (i % 97 == 0)
            length = 2900 * bench::kMm;
        const int width = int(60 + (state >> 18) % 1200) * bench::kMm;
        const ICutElementPtr element =
            New<TCutElement>(QStringLiteral("Part %1").arg(i), length, width, int(1 + state % 12), i % 3 == 0);
        // Three elements in four get top and bottom bands, and every fifth gets a left band of the
        // next kind; i = 0 gets only the left band.
        if (i % 4 != 0) {
            element->GetElementVeneer()->SetTopVeneerGUID(bands[i % 3]);
            element->GetElementVeneer()->SetBottomVeneerGUID(bands[i % 3]);
        }
        if (i % 5 == 0)
            element->GetElementVeneer()->SetLeftVeneerGUID(bands[(i + 1) % 3]);
        order->Add(element);
    }
    return order;
}

// Members are destroyed in reverse order, so the window goes before the order and sheet it shows.
// The constructor hands over the sheet before the items and runs pending events, so the window is
// shown and filled before any timing starts.
struct TBenchWindow
{
    TBenchWindow() : Window(sitSheetedElements)
    {
        bench::UseBenchSettings();
        Sheet = benchSheet();
        Order = bigOrder();
        Window.resize(1200, 800);
        Window.show();
        Window.SetStorageSheet(Sheet);
        Window.SetCutItems(Order);
        QApplication::processEvents();
    }
    IStorageSheetPtr Sheet;
    IListOfElementsPtr Order;
    TItemListForm Window;
};

void BM_ItemListFill5000(benchmark::State &aState)
{
    TBenchWindow bench;
    for (auto _ : aState) {
        bench.Window.SetCutItems(bench.Order);
        benchmark::DoNotOptimize(bench.Window.RowCount());
    }
    aState.counters["rows"] = bench.Window.RowCount();
}

void BM_ItemListResort5000(benchmark::State &aState)
{
    TBenchWindow bench;
    bool byWidth = false;
    for (auto _ : aState) {
        byWidth = !byWidth;
        // Switching between width and name on each iteration means that no iteration sorts rows
        // already in the asked order; the second argument is false with width and true with name.
        bench.Window.Sort(byWidth ? ciskWidth : ciskName, !byWidth);
        benchmark::DoNotOptimize(bench.Window.RowCount());
    }
}

void BM_ItemListPaintVisibleRows(benchmark::State &aState)
{
    TBenchWindow bench;
    QWidget *viewport = bench.Window.ListView()->viewport();
    // The image is allocated once at the viewport's size, so the loop times only the rendering of
    // the rows in view.
    QImage image(viewport->size(), QImage::Format_RGB32);
    for (auto _ : aState) {
        viewport->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

BENCHMARK(BM_ItemListFill5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemListResort5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemListPaintVisibleRows)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The offscreen platform is chosen unless the environment names one, and it must be set before
    // QApplication is made. QApplication removes its own arguments from argc and argv before the
    // benchmark library reads the rest, and any argument left unknown ends the program with 1.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
