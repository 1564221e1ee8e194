#pragma once
// What the printing tests share: a printer system of our own whose printers write PDF files that the
// tests read back, the message routine answered, the print settings restored after every test, and
// hand-made solutions of any number of schemes.

#include "support/SolutionTreeBuilder.h"

#include "reports/uListOfPrinters.h"
#include "solution/uSolutionObserver.h"
#include "storage/uUserMessage.h"

#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace kestrix::test {

// One job a printer of the fake system took: how the device was set up when the job ended.
struct TPrintedJob
{
    QString Printer;
    QString DocName;
    int Copies = 0;
    QPrinter::ColorMode ColorMode = QPrinter::Color;
    QPageLayout Layout;
    QString File; // the PDF the job went into
};

// Printers that print into PDF files of a folder; the list can change between calls, as printers come
// and go.
class TFakePrinterSystem : public IPrinterSystem
{
public:
    explicit TFakePrinterSystem(QString aFolder);

    std::vector<TInstalledPrinter> Installed;
    QMarginsF PrinterMargins{6.35, 6.35, 6.35, 12.7};
    mutable std::vector<TPrintedJob> Printed;

    std::vector<TInstalledPrinter> Printers() const override { return Installed; }
    QMarginsF Margins(const TInstalledPrinter &, const QPageLayout &) const override { return PrinterMargins; }
    std::unique_ptr<QPrinter> OpenPrinter(const QString &aPrinter) const override;

    // The most copies every printer takes (0: the system does not say), and what every printer says
    // of a job once it is handed over (empty: it took the job).
    int MostCopies = 0;
    QString JobFailure;
    int MaxCopies(const QString &aPrinter) const override;
    std::unique_ptr<IPrintJobCheck> WatchJob(const QString &aPrinter, const QString &aTitle) const override;

    // A colour laser "Office" (the default, A4, A3 and Letter) and a black-and-white "Mono" (A4 only).
    static std::vector<TInstalledPrinter> Workshop();

private:
    QString fFolder;
    mutable int fNext = 0;
};

// The page count of a PDF as pdfinfo reads it; -1 when it cannot be read.
int PdfPageCount(const QString &aPath);
// pdfinfo's "Page size" of page aPage (from 1) in points, rounded; empty when it cannot be read.
QSize PdfPageSizePoints(const QString &aPath, int aPage);
// The text of page aPage (from 1; 0: every page) as pdftotext reads it, pages separated by form feeds.
QString PdfText(const QString &aPath, int aPage = 0);
// Page aPage (from 1) rendered by pdftoppm at aDpi; null when it cannot be.
QImage PdfPageImage(const QString &aPath, int aPage, int aDpi);

// Pixels that are not white, and pixels with a clear colour (not a shade of grey).
int InkPixels(const QImage &aImage);
int ColouredPixels(const QImage &aImage);

class PrintFixture : public SolutionFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The print settings of the settings root, changed for this test only.
    TPrintSettings Settings() const;
    void SetSettings(const TPrintSettings &aSettings);

    // A solution of aSheets schemes on full sheets (2800 x 2070 mm) followed by aOffCuts on off-cuts
    // (1200 x 800 mm), each a coloured element beside a waste; its cursor stands on scheme aCurrent.
    ISolutionCursorPtr Solution(int aSheets, int aOffCuts = 0, int aCurrent = 0);

    std::shared_ptr<TFakePrinterSystem> fSystem;
    QTemporaryDir fFolder;
    struct TMessage
    {
        QString Caption;
        QString Text;
    };
    std::vector<TMessage> fMessages;

private:
    TMessageHandler fOldHandler;
    TPrintSettings fSavedSettings;
    std::array<TPrinterDriverSettings, kKindOfMyPrintersCount> fSavedDrivers;
    std::vector<ICutSolutionPtr> fSolutions;
};

} // namespace kestrix::test
