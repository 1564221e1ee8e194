#pragma once
// The printers the program prints on, and the printer with its driver record that each kind of printout
// (schemes, tables, labels) uses.
//
// The system's printers come first, in the order the system lists them; after them there is always
// the "PDF file" printer, so that preview, printing to a file and saving as PDF work on a machine
// without any printer installed. A printer is known by its index in that list and by its name; the
// kinds' choices are kept by name in the ini (settings/uSolutionPrintSettings.h) with our own driver
// record: paper as a Windows paper code, orientation, copies and colour.

#include "settings/uPrintSettingsTypes.h"
#include "settings/uSolutionPrintSettings.h"

#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class QPrinter;

namespace kestrix {

// One printer of the system, as far as printing needs to know it.
struct TInstalledPrinter
{
    QString Name;
    bool IsDefault = false;
    bool SupportsColor = true;
    QPageSize DefaultPageSize = QPageSize(QPageSize::A4);
    // The paper sizes the printer takes; empty when it does not say (then any size is tried).
    QList<QPageSize> SupportedPageSizes;
    bool SupportsCustomPageSizes = false;
    // The unprintable margins in millimetres, when the system does not tell them per paper.
    QMarginsF Margins;
};

// Whether a printer took a job that was handed to it. Made right before the job is started, asked once
// the job's device is closed (the job handed over).
class IPrintJobCheck
{
public:
    virtual ~IPrintJobCheck() = default;
    // Empty when the printer holds the job (waiting, printing or printed); otherwise why it does not: the
    // printer refused it, or stopped it at once.
    virtual QString Failure(const QString &aPrinter) const = 0;
};

// What the system says about its printers and how it opens one. The program uses Qt's (CUPS on Linux);
// tests put in their own.
class IPrinterSystem
{
public:
    virtual ~IPrinterSystem() = default;
    // Asked afresh at every call: printers come and go.
    virtual std::vector<TInstalledPrinter> Printers() const = 0;
    // The unprintable margins of aPrinter for the paper and orientation of aLayout, in millimetres.
    virtual QMarginsF Margins(const TInstalledPrinter &aPrinter, const QPageLayout &aLayout) const = 0;
    // A device that prints on aPrinter, not yet set up for a job.
    virtual std::unique_ptr<QPrinter> OpenPrinter(const QString &aPrinter) const = 0;
    // The most copies aPrinter takes in one job; a printer that does not say takes kMaxCopies.
    virtual int MaxCopies(const QString &aPrinter) const;
    // Called before a job named aTitle is started on aPrinter; null when the system cannot tell whether a
    // printer took a job (the job then counts as printed once its device closed without an error).
    virtual std::unique_ptr<IPrintJobCheck> WatchJob(const QString &aPrinter, const QString &aTitle) const;
};

// The system's printers through Qt Print Support.
std::shared_ptr<IPrinterSystem> QtPrinterSystem();

// The name of the printer that writes PDF files ("PDF file").
QString PdfPrinterName();

// ---- Paper -----------------------------------------------------------------------------------------

// The report's paper number for a Windows paper code: 1 to 26 stay; 50, 54, 56 and 59 are letter (1),
// 52 tabloid (3), 51 legal (5), 63, 67 and 68 A3 (8), 53, 55 and 60 A4 (9), 61 and 64 A5 (11), 62 and 65
// B5 (13); any other code is 0, a custom size.
int ReportPaperSize(int aWindowsPaperCode);
// The paper of a driver record: the standard size of its code, or the record's own length and width for
// a custom size (A4 when it has none).
QPageSize PageSizeOfDriver(const TPrinterDriverSettings &aDriver);
// The Windows code of aSize; a size without one is 256 (custom) with its length and width put into
// aDriver.
void SetDriverPageSize(TPrinterDriverSettings &aDriver, const QPageSize &aSize);
QPageLayout::Orientation PageOrientation(TPrinterOrientation aOrientation);

// ---- The store -------------------------------------------------------------------------------------

class TListOfMyPrinters
{
public:
    // The process's store, made on first use over Qt's printers.
    static TListOfMyPrinters &Instance();
    // Puts the store over aSystem (tests; null gives Qt's back) and forgets every choice made.
    static void SetPrinterSystem(std::shared_ptr<IPrinterSystem> aSystem);

    explicit TListOfMyPrinters(std::shared_ptr<IPrinterSystem> aSystem);

    const IPrinterSystem &System() const { return *fSystem; }
    // Reads the system's printers again; each kind keeps its printer when it is still there.
    void Refresh();

    // The installed printers: the system's, then "PDF file".
    int Count() const { return int(fInstalled.size()); }
    QStringList PrinterNames() const;
    const TInstalledPrinter &Installed(int aIndex) const;
    int PdfPrinterIndex() const { return Count() - 1; }
    // The system's default printer, or "PDF file" when the system has none.
    int DefaultPrinterIndex() const { return fDefaultIndex; }
    // The index of printer aName. Not found: -2, or with aFallBack the default printer's index, and
    // aName becomes the default printer's name.
    int PrinterIndexOfName(QString &aName, bool aFallBack) const;

    // The kind's printer becomes printer aNewIndex (an index outside the list: the default printer)
    // with the driver settings that printer starts with; orientation and copies stay the kind's.
    void ChangePrinter(TKindOfMyPrinters aKind, int aNewIndex);
    // The kind's driver record; a kind without one gets the default printer first.
    TPrinterDriverSettings GetPrinter(TKindOfMyPrinters aKind);
    // Replaces the kind's driver record (a page set-up dialog's result); the printer is the one it names,
    // or the default one when that is not installed.
    void SetPrinter(TKindOfMyPrinters aKind, const TPrinterDriverSettings &aDriver);
    // The kind's printer index; -1 when it is beyond the installed printers.
    int PrinterIndex(TKindOfMyPrinters aKind);
    bool IsPdfPrinter(TKindOfMyPrinters aKind);

    int GetCopies(TKindOfMyPrinters aKind);
    void SetCopies(TKindOfMyPrinters aKind, int aCopies);
    TPrinterOrientation GetOrientation(TKindOfMyPrinters aKind);
    void SetOrientation(TKindOfMyPrinters aKind, TPrinterOrientation aOrientation);
    int GetPaperSize(TKindOfMyPrinters aKind);
    void SetPaperSize(TKindOfMyPrinters aKind, int aWindowsPaperCode);
    // Length and width in tenths of a millimetre; false when the record gives no custom size.
    bool PaperDimensions(TKindOfMyPrinters aKind, int &aLength, int &aWidth);
    bool SupportsColor(TKindOfMyPrinters aKind);
    // The unprintable margins of the kind's printer for its paper, in millimetres.
    QMarginsF PrinterMargins(TKindOfMyPrinters aKind);
    // Paper, orientation and the unprintable margins (in millimetres) of the kind's printer.
    QPageLayout PageLayout(TKindOfMyPrinters aKind);

    // Follows the print settings: each kind's printer by name (the default printer for a name that is
    // not installed, the kind's own printer for no name; written back into aSettings), orientation and
    // copies; the printer indexes and PrintersCountNotNull are set in aSettings.
    void TakePrintSettings(TPrintSettings &aSettings);

    // Right before printing: empty when the kind's printer is still installed and takes the kind's paper;
    // otherwise the message that says why nothing is printed.
    QString CheckReadyToPrint(TKindOfMyPrinters aKind);

private:
    void readInstalled();
    TPrinterDriverSettings driverOf(int aIndex) const;
    TPrinterDriverSettings &slot(TKindOfMyPrinters aKind);
    // Stores the kind's record in the settings, so that the ini keeps it.
    void remember(TKindOfMyPrinters aKind);
    static ISolutionPrintSettingsPtr printSettings();

    std::shared_ptr<IPrinterSystem> fSystem;
    std::vector<TInstalledPrinter> fInstalled;
    int fDefaultIndex = 0;
    std::array<TPrinterDriverSettings, kKindOfMyPrintersCount> fSlots;
    std::array<bool, kKindOfMyPrintersCount> fFilled{};
    std::array<int, kKindOfMyPrintersCount> fIndexes{};
};

} // namespace kestrix
