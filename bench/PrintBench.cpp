// The scheme printout of a 100-scheme solution: preparing it as a print job does, and writing every page
// into one PDF (painting each page at the PDF's 1200 dpi, then the atomic write), one and four schemes
// to a page.

#include "BenchSupport.h"
#include "engine/Engine.h"
#include "reports/uCutSchemeReport.h"
#include "reports/uReportOutput.h"
#include "settings/uGlobalSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace kestrix;

namespace {

void ensureGuiApplication()
{
    static int argc = 1;
    static char name[] = "kestrix-bench";
    static char *argv[] = {name, nullptr};
    // The application is created only once, and only if none exists. The static argc and argv
    // outlive it, as QGuiApplication requires.
    if (!QGuiApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication app(argc, argv);
    }
}

constexpr int kSchemes = 100;

// The workshop order's schemes, repeated until the solution holds kSchemes of them.
ISolutionCursorPtr hundredSchemes()
{
    bench::UseBenchSettings();
    // The order is generated from seed 7 and the generator is seeded with 99; the sheet has no
    // grain.
    TEngine engine(bench::WorkshopTask(7, 99, false));
    if (engine.GetStatus() != 0)
        return {};
    const ICutSolutionPtr built = engine.BuildResult(0, true);
    // An empty result yields a null cursor, and both benchmarks then skip with an error.
    if (!built || built->GetSchemeCount() == 0)
        return {};
    const IPtr<TCutSolution> solution = New<TCutSolution>(ProgramVersionNumber());
    solution->SetCutTask(built->GetCutTask());
    solution->SetMaxMaterial(built->GetMaxMaterial());
    // The built schemes are cycled to reach 100. For example, with 8 built schemes, entry 99 is
    // built scheme 3, since 99 % 8 = 3.
    for (int i = 0; i < kSchemes; ++i)
        solution->AddScheme(built->GetScheme(i % built->GetSchemeCount()));
    const IPtr<TSolutionCursor> cursor = New<TSolutionCursor>();
    cursor->SetCutSolution(ICutSolutionPtr(solution.get()));
    return ISolutionCursorPtr(cursor.get());
}

TReportContext context(const ISolutionCursorPtr &aCursor, int aPerPage)
{
    TReportContext context;
    context.Cursor = aCursor;
    // This is the benchmark argument, the number of schemes per page: 1 or 4.
    context.PrintSettings.SchemeOnSheet = aPerPage;
    context.PrintDrawingSettings = GetGlobalSettings()->GetSolutionPrintSettings()->GetPrintDrawingSettings();
    // A4 landscape with 5 mm margins on every side.
    context.PageLayout =
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    return context;
}

} // namespace

static void BM_PrepareSchemePrintout(benchmark::State &state)
{
    ensureGuiApplication();
    // Each benchmark function has its own static cursor, so the optimisation runs once for each of
    // the two benchmarks.
    static const ISolutionCursorPtr cursor = hundredSchemes();
    if (!cursor) {
        state.SkipWithError("the bench task was not optimised");
        return;
    }
    // The context is built outside the timed loop. Only Prepare is measured.
    const TReportContext c = context(cursor, int(state.range(0)));
    for (auto _ : state) {
        // A new report on every iteration means each Prepare starts from scratch.
        TCutSchemeReport report;
        report.Prepare(c);
        benchmark::DoNotOptimize(report.PageCount());
    }
    state.counters["schemes"] = kSchemes;
}
BENCHMARK(BM_PrepareSchemePrintout)->ArgName("per_page")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

static void BM_SchemePrintoutToPdf(benchmark::State &state)
{
    ensureGuiApplication();
    static const ISolutionCursorPtr cursor = hundredSchemes();
    if (!cursor) {
        state.SkipWithError("the bench task was not optimised");
        return;
    }
    const auto report = std::make_shared<TCutSchemeReport>();
    // The report is prepared once, so only the PDF write is timed.
    report->Prepare(context(cursor, int(state.range(0))));
    // The folder and the PDF are removed when the function returns.
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("schemes.pdf"));
    for (auto _ : state) {
        QString error;
        // Every iteration overwrites the same file.
        if (!WriteReportsPdf({report}, path, QStringLiteral("bench"), error)) {
            // The first failed write ends the run and reports its error text.
            state.SkipWithError(error.toUtf8().constData());
            return;
        }
    }
    state.counters["pages"] = report->PageCount();
    // The size is that of the file written by the last iteration.
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_SchemePrintoutToPdf)->ArgName("per_page")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
