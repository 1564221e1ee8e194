/*
 * Turns a solution into a print job and sends it to a PDF file, a printer or both. A named printer
 * is set up first, by pointing all three report printers at it in the print settings held in
 * memory. The job is then built once, and its reports go to the PDF before the printer.
 */
#include "cli/PrintOutputs.h"

#include "reports/uListOfPrinters.h"
#include "reports/uPrintJob.h"
#include "reports/uReportOutput.h"
#include "settings/uGlobalSettings.h"
#include "storage/uUserMessage.h"

#include <QDir>

namespace kestrix::cli {

namespace {

// Every kind of printout goes to printer aName for this run; the ini is never written.
bool choosePrinter(const QString &aName, QString &aError)
{
    TListOfMyPrinters &printers = TListOfMyPrinters::Instance();
    QString name = aName;
    if (printers.PrinterIndexOfName(name, false) < 0) {
        aError = QStringLiteral("there is no printer \"%1\"").arg(aName);
        return false;
    }
    // The PDF printer is refused here, and the message points to --pdf instead.
    if (name == PdfPrinterName()) {
        aError = QStringLiteral("the printer \"%1\" writes files: use --pdf FILE").arg(aName);
        return false;
    }
    const ISolutionPrintSettingsPtr settings = GetGlobalSettings()->GetSolutionPrintSettings();
    TPrintSettings print = settings->GetPrintSettings();
    // Schemes, tables and labels all go to the one printer for this run.
    print.SchemePrintersName = print.TablePrintersName = print.EticketsPrintersName = aName;
    settings->SetPrintSettings(print);
    return true;
}

// The job as the program builds it; what it would show in a message box becomes aError.
bool buildJob(const ICutSolutionPtr &aSolution, TPrintJob &aJob, QString &aError)
{
    const IPtr<TSolutionCursor> cursor = New<TSolutionCursor>();
    cursor->SetCutSolution(aSolution);
    TPrintRequest request;
    request.Cursor = ISolutionCursorPtr(cursor.get());
    if (const ICutTaskPtr task = aSolution->GetCutTask())
        request.ExportName = task->GetName();
    // While the job is built, any message it would show is caught into aError, the last one
    // winning. The old handler is restored afterwards, so later messages go where they did before.
    const TMessageHandler old = SetMessageHandler([&](const QString &, const QString &aText) { aError = aText; });
    const bool built = BuildPrintJob(request, aJob);
    SetMessageHandler(old);
    return built;
}

} // namespace

bool WritePrintOutputs(const ICutSolutionPtr &aSolution, const TPrintOutputs &aOutputs, QString &aError)
{
    // With neither a PDF nor a printer named, nothing is built.
    if (!aOutputs.Wanted())
        return true;
    if (!aOutputs.Printer.isEmpty() && !choosePrinter(aOutputs.Printer, aError))
        return false;
    TPrintJob job;
    if (!buildJob(aSolution, job, aError))
        return false;
    // A PDF failure returns before anything is sent to the printer.
    if (!aOutputs.PdfFile.isEmpty() && !WriteReportsPdf(job.Reports, aOutputs.PdfFile, job.ExportName, aError))
        return false;
    if (!aOutputs.Printer.isEmpty() && !PrintReports(job.Reports, TPageRange(), job.ExportName, &aError))
        return false;
    return true;
}

} // namespace kestrix::cli
