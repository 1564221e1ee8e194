// Feeds arbitrary bytes to the print and label settings, read as the ini text they come from, and
// prepares the whole print job of a small fixed solution with them: the scheme printout, every table, the
// labels (with barcodes and veneer marks when the input switches them on), on the "PDF file" printer
// whose paper the input's driver records choose. Every page is written into one PDF and the first page
// of each report painted into an image, as the preview does. Any setting may be refused or clamped, but
// nothing may crash, hang or grow without bound: run with -timeout and -rss_limit_mb.

#include "FuzzScratch.h"

#include "base/uRandom.h"
#include "engine/Engine.h"
#include "model/uCutItem.h"
#include "model/uCutTool.h"
#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"
#include "model/uStorageSheet.h"
#include "reports/uListOfPrinters.h"
#include "reports/uPrintJob.h"
#include "reports/uReportOutput.h"
#include "settings/uGlobalSettings.h"
#include "settings/uIniFile.h"
#include "settings/uSettingsIO.h"
#include "storage/uUserMessage.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace kestrix;

namespace {

constexpr int kMm = 1000; // micrometres

// The machine has no printer: every kind prints on the "PDF file" printer.
class TNoPrinters : public IPrinterSystem
{
public:
    std::vector<TInstalledPrinter> Printers() const override { return {}; }
    QMarginsF Margins(const TInstalledPrinter &, const QPageLayout &) const override { return {}; }
    std::unique_ptr<QPrinter> OpenPrinter(const QString &) const override { return nullptr; }
};

struct TFuzzState
{
    std::unique_ptr<QTemporaryDir> Folder;
    std::shared_ptr<IPrinterSystem> Printers = std::make_shared<TNoPrinters>();
    ISolutionCursorPtr Cursor;
    QString Pdf;
};

TFuzzState &state()
{
    static TFuzzState instance;
    return instance;
}

[[noreturn]] void fail(const char *aWhat)
{
    qFatal("print_settings_fuzz: %s", aWhat);
    std::abort();
}

// Six kinds of part, some with grain, on one board format with a kerf: a few schemes, off-cuts and
// every kind of label.
ISolutionCursorPtr smallSolution()
{
    IPtr<TStorageSheet> sheet = New<TStorageSheet>(true, true);
    sheet->GetMaterial()->SetName(QStringLiteral("White melamine 18 mm"));
    sheet->GetMaterial()->SetWidth(2800 * kMm);
    sheet->GetMaterial()->SetHeight(2070 * kMm);
    ICutToolPtr tool = New<TCutTool>();
    tool->SetCurfWidth(4 * kMm);
    GlobalCutTools()->AddCutTool(tool, true);
    sheet->SetCutTool(tool);
    GlobalStorageSheets()->Add(sheet);

    IListOfElementsPtr order = New<TListOfElements>();
    order->SetName(QStringLiteral("Kitchen"));
    const struct
    {
        const char *Name;
        int Width;
        int Height;
        int Count;
    } parts[] = {{"Side", 720, 560, 4}, {"Shelf", 564, 300, 8},   {"Back", 1200, 720, 2},
                 {"Door", 715, 396, 6}, {"Plinth", 1800, 100, 2}, {"Top", 2400, 600, 1}};
    for (const auto &part : parts)
        order->Add(New<TCutElement>(QString::fromLatin1(part.Name), part.Width * kMm, part.Height * kMm, part.Count,
                                    part.Count % 2 == 0));
    RandomGenerator().SetRandSeed(7);
    TEngine engine(BuildCutTask(order, sheet, false, opaDoNothing, 0));
    if (engine.GetStatus() != 0)
        return {};
    const ICutSolutionPtr solution = engine.BuildResult(0, true);
    if (!solution || solution->GetSchemeCount() == 0)
        return {};
    const IPtr<TSolutionCursor> cursor = New<TSolutionCursor>();
    cursor->SetCutSolution(solution);
    return ISolutionCursorPtr(cursor.get());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *aArgc, char ***aArgv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*aArgc, *aArgv);
    TFuzzState &s = state();
    s.Folder = kestrix::fuzz::ScratchFolder(QStringLiteral("kestrix-print-fuzz"));
    kestrix::fuzz::UseDefaultSettings(s.Folder->path() + QStringLiteral("/program/"));
    GetGlobalSettings()->GetApplicationSettings()->SetLogError(false);
    SetMessageHandler([](const QString &, const QString &) {});
    s.Cursor = smallSolution();
    if (!s.Cursor)
        fail("the fixed solution cannot be optimised");
    s.Pdf = s.Folder->path() + QStringLiteral("/job.pdf");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *aData, std::size_t aSize)
{
    TFuzzState &s = state();
    TIniFile ini = TIniFile::FromText(QByteArray(reinterpret_cast<const char *>(aData), qsizetype(aSize)));
    TSettingsIO io(ini, TSettingsIO::Reading, QString(), s.Folder->path());
    // Every key the input does not hold is read as its default, so no input carries over to the next. A
    // value the reader refuses stops the program's start with a message: nothing is printed with it.
    try {
        GetGlobalSettings()->GetSolutionPrintSettings()->Exchange(io);
    } catch (const ESettingsError &) {
        return 0;
    }
    // The printer store takes its driver records from the settings when it is first used.
    TListOfMyPrinters::SetPrinterSystem(s.Printers);

    TPrintRequest request;
    request.Cursor = s.Cursor;
    request.ExportName = QStringLiteral("fuzz");
    TPrintJob job;
    if (!BuildPrintJob(request, job))
        return 0;
    QString error;
    WriteReportsPdf(job.Reports, s.Pdf, job.ExportName, error);
    for (const TCutReportPtr &report : job.Reports)
        (void)RenderReportPage(*report, 0, 24);
    return 0;
}
