/*
 * Sends prepared reports to printers, a PDF file or a preview image. PrintReports checks every
 * report's printer first and splits the reports between real printers and the PDF printer. It asks
 * for the file name through a replaceable chooser, then prints each paper report and writes one
 * PDF. pagesOf turns a TPageRange into a slice of one report's pages, and pageTotal sums these
 * slices so an empty job is caught before any output starts. All pages are painted through
 * PaintReportPage on a margin-free device.
 */
#include "reports/uReportOutput.h"

#include "base/uResourceStrings.h"
#include "reports/uListOfPrinters.h"
#include "settings/uSafeFile.h"
#include "storage/uUserMessage.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace kestrix {

namespace {

// The most pixels a rendered page has: 48 megapixels, A4 at about 1,000 dots per inch.
constexpr double kMaxPagePixels = 48e6;

// The pages of aReport that aRange asks for, from 0: the first and how many.
std::pair<int, int> pagesOf(const TCutReport &aReport, const TPageRange &aRange)
{
    const int count = aReport.PageCount();
    // Only First == Last >= 1 picks one page. Both {0,0} and {2,5} give {0, count}.
    if (aRange.First < 1 || aRange.First != aRange.Last)
        return {0, count};
    // A single page the report does not have prints nothing rather than something else.
    if (aRange.First > count)
        return {0, 0};
    // Page numbers from 1 become indexes from 0: {3,3} gives {2, 1}.
    return {aRange.First - 1, 1};
}

// Counts the pages that would be output. A single page number beyond every report gives 0.
int pageTotal(const std::vector<TCutReportPtr> &aReports, const TPageRange &aRange)
{
    int total = 0;
    for (const TCutReportPtr &report : aReports)
        total += pagesOf(*report, aRange).second;
    return total;
}

// The report's paper without margins: the device is the whole sheet, the page keeps its own margins.
QPageLayout wholePaper(const TCutReport &aReport)
{
    // Both the minimum and the actual margins are zeroed, so the device spans the full sheet.
    QPageLayout layout = aReport.PageLayout();
    layout.setMinimumMargins(QMarginsF());
    layout.setMargins(QMarginsF());
    return layout;
}

bool writePdf(const std::vector<TCutReportPtr> &aReports, const TPageRange &aRange, const QString &aPath,
              const QString &aTitle, QString &aError, const TProgress &aProgress)
{
    const QString shown = QDir::toNativeSeparators(aPath);
    const int total = pageTotal(aReports, aRange);
    // Checked before anything is written, so an empty selection neither creates nor replaces the
    // file.
    if (total == 0) {
        aError = ResString(TResString::NothingToPrint);
        return false;
    }
    // The document is made in memory and handed to the atomic writer, which sees a disk that fills up
    // half-way (a buffered file may report success for a file cut short).
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer and painter live in an inner scope, and the painter is ended there, before
        // the buffer's bytes are taken.
        QPdfWriter writer(&buffer);
        writer.setCreator(ResString(TResString::ApplicationTitle));
        writer.setTitle(aTitle);
        QPainter painter;
        int written = 0;
        for (const TCutReportPtr &report : aReports) {
            const auto [first, count] = pagesOf(*report, aRange);
            for (int page = first; page < first + count; ++page) {
                // Set before begin or newPage so that the page being opened gets this report's
                // paper. Reports in one PDF may differ in paper.
                writer.setPageLayout(wholePaper(*report));
                // The first page opens the painter on the writer, and later pages call newPage. If
                // either fails, the write stops with the file named in the message.
                if (written == 0 ? !painter.begin(&writer) : !writer.newPage()) {
                    aError = ResString(TResString::PdfWriteError).arg(shown);
                    return false;
                }
                PaintReportPage(*report, page, painter);
                ++written;
                if (aProgress)
                    aProgress(written * 100 / total);
            }
        }
        painter.end();
    }
    // Only a complete document reaches the disk.
    if (!WriteFileAtomically(aPath, buffer.data())) {
        aError = ResString(TResString::PdfWriteError).arg(shown);
        return false;
    }
    return true;
}

bool printOnPrinter(const TCutReport &aReport, const TPageRange &aRange, QString &aError)
{
    TListOfMyPrinters &printers = TListOfMyPrinters::Instance();
    const TKindOfMyPrinters kind = aReport.Kind();
    // The driver record supplies the printer name used to open the printer, to look up its copy
    // limit and to word failures.
    const TPrinterDriverSettings driver = printers.GetPrinter(kind);
    const auto [first, count] = pagesOf(aReport, aRange);
    // A range beyond this report is not an error: nothing is sent and the job goes on.
    if (count == 0)
        return true;
    const IPrinterSystem &system = printers.System();
    const std::unique_ptr<QPrinter> printer = system.OpenPrinter(driver.PrinterName);
    // Full-page mode with the report's own size and orientation matches the margin-free layout the
    // pages are painted for.
    printer->setFullPage(true);
    printer->setPageSize(aReport.PageLayout().pageSize());
    printer->setPageOrientation(aReport.PageLayout().orientation());
    // More copies than the printer takes would have the whole job refused.
    printer->setCopyCount(std::clamp(printers.GetCopies(kind), 1, std::max(1, system.MaxCopies(driver.PrinterName))));
    // Colour is used only when the report is not black and white and its printer kind supports
    // colour; otherwise grey scale.
    const bool color = !aReport.BlackAndWhite() && printers.SupportsColor(kind);
    printer->setColorMode(color ? QPrinter::Color : QPrinter::GrayScale);
    printer->setDocName(aReport.Title());
    printer->setCreator(ResString(TResString::ApplicationTitle));
    // The watch is made before painting and keyed by printer and the document name just set, so
    // the job this painter creates can be checked once the device closes.
    const std::unique_ptr<IPrintJobCheck> check = system.WatchJob(driver.PrinterName, printer->docName());
    QPainter painter;
    if (!painter.begin(printer.get())) {
        aError = ResString(TResString::PrinterFailed).arg(driver.PrinterName);
        return false;
    }
    for (int page = first; page < first + count; ++page) {
        // begin() already opened the first page, so only later pages need newPage.
        if (page > first)
            printer->newPage();
        PaintReportPage(aReport, page, painter);
    }
    // A failed end or a printer in the error state both count as failure.
    if (!painter.end() || printer->printerState() == QPrinter::Error) {
        aError = ResString(TResString::PrinterFailed).arg(driver.PrinterName);
        return false;
    }
    // The device is closed: the job is with the printer, or was refused.
    aError = check ? check->Failure(driver.PrinterName) : QString();
    return aError.isEmpty();
}

TPdfFileChooser &pdfFileChooser()
{
    // The only chooser, empty until SetPdfFileChooser installs one.
    static TPdfFileChooser chooser;
    return chooser;
}

bool fail(const QString &aText, QString *aError)
{
    // With an error slot the caller gets the text and nothing is shown; otherwise the user sees
    // it. Either way the caller can return the false directly.
    if (aError)
        *aError = aText;
    else
        ShowUserMessage(ResString(TResString::PrintErrorCaption), aText);
    return false;
}

} // namespace

void PaintReportPage(const TCutReport &aReport, int aPage, QPainter &aPainter)
{
    // An index outside the report paints nothing, so callers may pass any page.
    if (aPage < 0 || aPage >= aReport.PageCount())
        return;
    // save and restore keep one page's pen, transform and clipping from reaching the next page
    // painted with the same painter.
    aPainter.save();
    aReport.PaintPage(aPage, PageCanvasOf(aPainter, aReport.PageLayout()));
    aPainter.restore();
}

QImage RenderReportPage(const TCutReport &aReport, int aPage, int aDpi)
{
    // A dpi of 0 or less is taken as 1.
    int dpi = std::max(1, aDpi);
    // A page of the largest paper at a zoomed-in preview's resolution would take gigabytes: the page is
    // painted coarser instead.
    const QSizeF inches = wholePaper(aReport).fullRect(QPageLayout::Inch).size();
    const double pixels = inches.width() * inches.height() * dpi * dpi;
    if (pixels > kMaxPagePixels)
        dpi = std::max(1, int(dpi * std::sqrt(kMaxPagePixels / pixels)));
    // At least 1x1 pixel, so a degenerate paper still gives a valid image.
    const QSize size = wholePaper(aReport).fullRectPixels(dpi).size().expandedTo(QSize(1, 1));
    QImage image(size, QImage::Format_RGB32);
    // The image records the dpi actually used: 173 dpi gives 6811 dots per metre.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    // The page is filled with white first because PaintReportPage leaves white unpainted.
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintReportPage(aReport, aPage, painter);
    return image;
}

QString PdfFileName(const QString &aName)
{
    // The test ignores case, so "Plan.PDF" is kept and "plan.txt" becomes "plan.txt.pdf".
    if (QFileInfo(aName).suffix().compare(u"pdf", Qt::CaseInsensitive) == 0)
        return aName;
    return aName + QStringLiteral(".pdf");
}

bool WriteReportsPdf(const std::vector<TCutReportPtr> &aReports, const QString &aPath, const QString &aTitle,
                     QString &aError, const TProgress &aProgress)
{
    // A default TPageRange asks for every page of every report.
    return writePdf(aReports, TPageRange(), aPath, aTitle, aError, aProgress);
}

TPdfFileChooser SetPdfFileChooser(TPdfFileChooser aChooser)
{
    // Returns the previous chooser so the caller can put it back.
    return std::exchange(pdfFileChooser(), std::move(aChooser));
}

bool PrintReports(const std::vector<TCutReportPtr> &aReports, const TPageRange &aRange, const QString &aExportName,
                  QString *aError)
{
    TListOfMyPrinters &printers = TListOfMyPrinters::Instance();
    std::vector<TCutReportPtr> onPaper;
    std::vector<TCutReportPtr> toFile;
    for (const TCutReportPtr &report : aReports) {
        // Null reports are skipped instead of stopping the job.
        if (!report)
            continue;
        const QString problem = printers.CheckReadyToPrint(report->Kind());
        // The first printer that is not ready stops everything before any page is sent.
        if (!problem.isEmpty())
            return fail(problem, aError);
        (printers.IsPdfPrinter(report->Kind()) ? toFile : onPaper).push_back(report);
    }
    // The range is applied before deciding there is nothing to print. For example, page 9 of
    // reports that have 3 pages each gives 0.
    if (pageTotal(onPaper, aRange) + pageTotal(toFile, aRange) == 0)
        return fail(ResString(TResString::NothingToPrint), aError);

    QString pdfPath;
    if (pageTotal(toFile, aRange) > 0) {
        const TPdfFileChooser &chooser = pdfFileChooser();
        const QString proposed = aExportName.isEmpty() ? ResString(TResString::PrintTaskName) : aExportName;
        // Without a chooser the path is empty and the job ends as if the user had cancelled.
        pdfPath = chooser ? chooser(PdfFileName(proposed)) : QString();
        // Returns false with no message, since a cancel is not an error.
        if (pdfPath.isEmpty())
            return false; // the user cancelled
        // The answer is normalised again in case the dialog returned a name without ".pdf".
        pdfPath = PdfFileName(pdfPath);
    }
    QString error;
    // Paper reports print one after another. A failure stops the job at that report, and the
    // reports before it have already been sent.
    for (const TCutReportPtr &report : onPaper)
        if (!printOnPrinter(*report, aRange, error))
            return fail(error, aError);
    // The PDF is written last, titled with the export name and without progress reports.
    if (!pdfPath.isEmpty() && !writePdf(toFile, aRange, pdfPath, aExportName, error, {}))
        return fail(error, aError);
    return true;
}

} // namespace kestrix
