// Printing a big order: the table of 2,000 elements with their veneers, and 1,000 labels with barcodes
// and veneer marks; each prepared (laid out into pages) and written into a PDF, which is what the
// preview's save and the "PDF file" printer do.

#include "BenchSupport.h"
#include "model/uCutItem.h"
#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"
#include "model/uVeneer.h"
#include "reports/uEticketsReport.h"
#include "reports/uReportOutput.h"
#include "reports/uTableReports.h"
#include "settings/uGlobalSettings.h"
#include "solution/uSolutionObserver.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace kestrix;

namespace {

constexpr int kElements = 2000;
constexpr int kSchemes = 50;
constexpr int kPiecesPerScheme = 20;

// Each call builds a fresh A4 portrait context with margins given left, top, right and bottom in
// millimetres, so the bottom margin is twice the others; callers then set the source on their own
// copy.
TReportContext a4Context()
{
    TReportContext context;
    context.PageLayout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(6.35, 6.35, 6.35, 12.7),
                                     QPageLayout::Millimeter);
    return context;
}

// Only the top and bottom edges are set. Both get the second veneer of the global list when the
// list holds more than one, and a null id otherwise, so the result depends on what
// GlobalVeneerList holds when the order is built.
IElementVeneerPtr banded()
{
    const IListOfVeneerPtr veneers = GlobalVeneerList();
    const QUuid veneer = veneers->Count() > 1 ? veneers->GetVeneerIdx(1)->GetID() : QUuid();
    const IPtr<TElementVeneer> edges = New<TElementVeneer>();
    edges->SetTopVeneerGUID(veneer);
    edges->SetBottomVeneerGUID(veneer);
    return IElementVeneerPtr(edges.get());
}

IListOfElementsPtr bigOrder()
{
    const IListOfElementsPtr order = New<TListOfElements>();
    order->SetName(QStringLiteral("Hotel rooms"));
    // Element i is (200 + i % 900) by (100 + i % 500) mm, with count 1 + i % 4; it is flagged when
    // i is a multiple of 3 and banded when i is even. For example, i = 901 gives 201 by 501 mm,
    // count 2, not flagged and without bands.
    for (int i = 0; i < kElements; ++i)
        order->Add(New<TCutElement>(QStringLiteral("Part %1").arg(i + 1), (200 + i % 900) * bench::kMm,
                                    (100 + i % 500) * bench::kMm, 1 + i % 4, i % 3 == 0,
                                    i % 2 == 0 ? banded() : IElementVeneerPtr()));
    return order;
}

// 50 schemes of 20 banded pieces each: 1,000 element labels, 50 scheme labels.
ISolutionCursorPtr manyPieces()
{
    const IPtr<TCutSolution> solution = New<TCutSolution>(ProgramVersionNumber());
    solution->SetCutTask(bench::WorkshopTask(1, 1, false));
    for (int s = 0; s < kSchemes; ++s) {
        const IPtr<TCutScheme> scheme = New<TCutScheme>(0, opaDoNothing);
        scheme->SetMaterial(New<TCutMaterial>(QStringLiteral("Board"), 2800 * bench::kMm, 2070 * bench::kMm, 1, true));
        TSchemeValues values;
        values.Count = 1;
        scheme->SetSchemeValues(values);
        TCutScheme *raw = scheme.get();
        std::vector<TNodeSlot> leaves;
        for (int p = 0; p < kPiecesPerScheme; ++p)
            leaves.push_back(std::make_unique<TCutSchemeElementNode>(
                raw,
                New<TCutElement>(QStringLiteral("Door %1").arg(p + 1), 600 * bench::kMm, 100 * bench::kMm, 1, false,
                                 banded()),
                false));
        // Folds the 20 leaves into a right-leaning chain: the tree starts as the last leaf, and
        // each earlier leaf becomes the left child of a new cut whose right child is the tree so
        // far. The result is cut(leaf 0, cut(leaf 1, … cut(leaf 18, leaf 19))), with 19 cuts.
        TNodeSlot tree = std::move(leaves.back());
        for (std::size_t i = leaves.size() - 1; i-- > 0;) {
            auto cut = std::make_unique<TCutSchemeCutNode>(raw);
            cut->SetDistance(100 * bench::kMm);
            cut->SetLeftNode(std::move(leaves[i]));
            cut->SetRightNode(std::move(tree));
            tree = std::move(cut);
        }
        raw->SetRootNode(std::move(tree));
        solution->AddScheme(ICutSchemePtr(raw));
    }
    const IPtr<TSolutionCursor> cursor = New<TSolutionCursor>();
    cursor->SetCutSolution(ICutSolutionPtr(solution.get()));
    return ISolutionCursorPtr(cursor.get());
}

// Edits a copy of the label settings and writes it back, so the other label options keep their
// values; both label benchmarks call it before the first Prepare.
void useLabelSettings()
{
    const ISolutionPrintSettingsPtr print = GetGlobalSettings()->GetSolutionPrintSettings();
    TEticketsSettings labels = print->GetEticketsSettings();
    labels.PrintBarCode = true;
    labels.ShowVeneers = true;
    print->SetEticketsSettings(labels);
}

std::shared_ptr<TCutReport> preparedTable()
{
    // Built only on the first call, which falls inside the first timed iteration; every later call
    // reuses it, so only making and preparing the report is timed.
    static const IListOfElementsPtr order = bigOrder();
    auto report = std::make_shared<TListOfElementsTableReport>(TListOfElementsTableReport::TSource::List);
    TReportContext context = a4Context();
    context.SourceKind = TPrintSourceKind::ElementList;
    context.List = order;
    report->Prepare(context);
    return report;
}

std::shared_ptr<TCutReport> preparedLabels()
{
    // Like the order above, the cursor over the 50 schemes is built once and shared by both label
    // benchmarks.
    static const ISolutionCursorPtr cursor = manyPieces();
    auto report = std::make_shared<TEticketsReport>();
    TReportContext context = a4Context();
    context.Cursor = cursor;
    report->Prepare(context);
    return report;
}

void writePdf(benchmark::State &aState, const std::shared_ptr<TCutReport> &aReport)
{
    // The report is prepared before the loop, so only writing is timed. Every iteration overwrites
    // the same file in a folder that is removed when the function returns, and a failed write
    // skips the run with the message that WriteReportsPdf filled in.
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.pdf"));
    QString error;
    for (auto _ : aState)
        if (!WriteReportsPdf({aReport}, path, QStringLiteral("bench"), error))
            aState.SkipWithError(error.toUtf8().constData());
    aState.counters["pages"] = aReport->PageCount();
}

} // namespace

static void BM_PrepareElementTable(benchmark::State &state)
{
    bench::UseBenchSettings();
    bench::EnsureGuiApplication();
    int pages = 0;
    for (auto _ : state)
        pages = preparedTable()->PageCount();
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PrepareElementTable)->Unit(benchmark::kMillisecond);

static void BM_WriteElementTablePdf(benchmark::State &state)
{
    bench::UseBenchSettings();
    bench::EnsureGuiApplication();
    writePdf(state, preparedTable());
}
BENCHMARK(BM_WriteElementTablePdf)->Unit(benchmark::kMillisecond);

static void BM_PrepareLabels(benchmark::State &state)
{
    bench::UseBenchSettings();
    bench::EnsureGuiApplication();
    useLabelSettings();
    int pages = 0;
    for (auto _ : state)
        pages = preparedLabels()->PageCount();
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PrepareLabels)->Unit(benchmark::kMillisecond);

static void BM_WriteLabelsPdf(benchmark::State &state)
{
    bench::UseBenchSettings();
    bench::EnsureGuiApplication();
    useLabelSettings();
    writePdf(state, preparedLabels());
}
BENCHMARK(BM_WriteLabelsPdf)->Unit(benchmark::kMillisecond);
