/*
 * Keeps the list of printers the program can print on and, for each kind of printout, the chosen
 * printer and its driver record. Printers come from an IPrinterSystem, Qt's by default.
 * readInstalled always adds the PDF printer last, so the list is never empty and the PDF printer's
 * index is Count() - 1. Each kind's record is loaded from the ini the first time slot() is asked
 * for it. Every setter writes the record back through remember(). Indexes are kept in step with
 * the records: Refresh and TakePrintSettings re-resolve them by name after the list changes.
 */
#include "reports/uListOfPrinters.h"

#include "base/uResourceStrings.h"
#include "reports/uCupsJobs.h"
#include "reports/uPrintLimits.h"
#include "settings/uGlobalSettings.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

namespace kestrix {

namespace {

// A PDF is mostly printed later on a printer that cannot print to the edge of the paper: pages written
// for the file keep this much clear all round.
constexpr double kPdfMarginMm = 5.0;

// The Windows code of a custom paper size.
constexpr int kCustomPaperCode = 256;

// Qt Print Support backend; every call asks Qt again instead of caching.
class TQtPrinterSystem : public IPrinterSystem
{
public:
    std::vector<TInstalledPrinter> Printers() const override
    {
        std::vector<TInstalledPrinter> printers;
        for (const QPrinterInfo &info : QPrinterInfo::availablePrinters()) {
            TInstalledPrinter printer;
            printer.Name = info.printerName();
            printer.IsDefault = info.isDefault();
            printer.SupportsColor = info.supportedColorModes().contains(QPrinter::Color);
            const QPageSize paper = info.defaultPageSize();
            // A printer that reports no valid default paper is treated as A4, so DefaultPageSize
            // is always usable by SetDriverPageSize.
            printer.DefaultPageSize = paper.isValid() ? paper : QPageSize(QPageSize::A4);
            printer.SupportedPageSizes = info.supportedPageSizes();
            printer.SupportsCustomPageSizes = info.supportsCustomPageSizes();
            printers.push_back(printer);
        }
        return printers;
    }

    QMarginsF Margins(const TInstalledPrinter &aPrinter, const QPageLayout &aLayout) const override
    {
        // A real device is opened so the driver reports its minimum margins for this exact paper
        // and orientation; the units are switched to millimetres before reading them.
        QPrinter printer(QPrinterInfo::printerInfo(aPrinter.Name), QPrinter::HighResolution);
        printer.setPageSize(aLayout.pageSize());
        printer.setPageOrientation(aLayout.orientation());
        QPageLayout layout = printer.pageLayout();
        layout.setUnits(QPageLayout::Millimeter);
        return layout.minimumMargins();
    }

    std::unique_ptr<QPrinter> OpenPrinter(const QString &aPrinter) const override
    {
        return std::make_unique<QPrinter>(QPrinterInfo::printerInfo(aPrinter), QPrinter::HighResolution);
    }

    // Qt hands a job to CUPS and drops CUPS's answer, so a refused job would look printed: CUPS is asked.
    int MaxCopies(const QString &aPrinter) const override
    {
        const int most = CupsMaxCopies(aPrinter);
        // A non-positive answer from CUPS means it gave no limit, so the program-wide kMaxCopies
        // applies.
        return most > 0 ? most : kMaxCopies;
    }

    std::unique_ptr<IPrintJobCheck> WatchJob(const QString &aPrinter, const QString &aTitle) const override
    {
        return std::make_unique<TCupsJobCheck>(aPrinter, aTitle);
    }
};

// Qt's equivalence test is tried first; the millimetre tolerance only catches near misses, e.g.
// widths of 215.9 and 216.0 mm differ by 0.1 and count as the same.
bool samePaper(const QPageSize &aFirst, const QPageSize &aSecond)
{
    if (aFirst.isEquivalentTo(aSecond))
        return true;
    // Sizes that the system rounds to whole points count as the same paper when within half a millimetre.
    const QSizeF a = aFirst.size(QPageSize::Millimeter);
    const QSizeF b = aSecond.size(QPageSize::Millimeter);
    return std::abs(a.width() - b.width()) <= 0.5 && std::abs(a.height() - b.height()) <= 0.5;
}

// Function-local statics: each is created on first call and lives for the process;
// SetPrinterSystem writes into this one.
std::shared_ptr<IPrinterSystem> &installedSystem()
{
    static std::shared_ptr<IPrinterSystem> system;
    return system;
}

std::unique_ptr<TListOfMyPrinters> &theStore()
{
    static std::unique_ptr<TListOfMyPrinters> store;
    return store;
}

} // namespace

// Default for systems that cannot ask the printer.
int IPrinterSystem::MaxCopies(const QString &) const
{
    return kMaxCopies;
}

std::unique_ptr<IPrintJobCheck> IPrinterSystem::WatchJob(const QString &, const QString &) const
{
    // Null tells the printing code it cannot watch the job.
    return nullptr;
}

std::shared_ptr<IPrinterSystem> QtPrinterSystem()
{
    return std::make_shared<TQtPrinterSystem>();
}

QString PdfPrinterName()
{
    return ResString(TResString::PdfFilePrinter);
}

// ---- Paper -----------------------------------------------------------------------------------------

int ReportPaperSize(int aWindowsPaperCode)
{
    // Codes 1 to 26 are already report paper numbers and pass through unchanged; only the listed
    // codes above 26 are folded onto them.
    if (aWindowsPaperCode >= 1 && aWindowsPaperCode <= 26)
        return aWindowsPaperCode;
    switch (aWindowsPaperCode) {
    case 50:
    case 54:
    case 56:
    case 59: return 1;
    case 52: return 3;
    case 51: return 5;
    case 63:
    case 67:
    case 68: return 8;
    case 53:
    case 55:
    case 60: return 9;
    case 61:
    case 64: return 11;
    case 62:
    case 65: return 13;
    default: return 0;
    }
}

QPageSize PageSizeOfDriver(const TPrinterDriverSettings &aDriver)
{
    const int paper = ReportPaperSize(aDriver.PaperSize);
    if (paper > 0) {
        // The report paper number is looked up as a Qt Windows paper id; a number Qt does not know
        // yields Custom and falls through to the record's own dimensions.
        const QPageSize::PageSizeId id = QPageSize::id(paper);
        if (id != QPageSize::Custom)
            return QPageSize(id);
    }
    // Dimensions are in tenths of a millimetre, so a width of 2100 gives 210 mm; if either is not
    // positive after SanePaperTenths, A4 is used.
    const int length = SanePaperTenths(aDriver.PaperLength);
    const int width = SanePaperTenths(aDriver.PaperWidth);
    if (length > 0 && width > 0)
        return QPageSize(QSizeF(width / 10.0, length / 10.0), QPageSize::Millimeter);
    return QPageSize(QPageSize::A4);
}

void SetDriverPageSize(TPrinterDriverSettings &aDriver, const QPageSize &aSize)
{
    const int code = aSize.windowsId();
    // A standard code is kept only when Qt knows it and ReportPaperSize maps it. The custom
    // dimensions are then cleared, so PaperDimensions reports no custom size for this record.
    if (code > 0 && ReportPaperSize(code) > 0 && aSize.id() != QPageSize::Custom) {
        aDriver.PaperSize = code;
        aDriver.PaperLength = 0;
        aDriver.PaperWidth = 0;
        return;
    }
    const QSizeF size = aSize.size(QPageSize::Millimeter);
    aDriver.PaperSize = kCustomPaperCode;
    // Millimetres become rounded tenths, e.g. 210.44 mm is stored as 2104.
    aDriver.PaperWidth = qRound(size.width() * 10.0);
    aDriver.PaperLength = qRound(size.height() * 10.0);
}

QPageLayout::Orientation PageOrientation(TPrinterOrientation aOrientation)
{
    return aOrientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// ---- The store -------------------------------------------------------------------------------------

TListOfMyPrinters &TListOfMyPrinters::Instance()
{
    // The store is built lazily over the system set by SetPrinterSystem, or over Qt's when none
    // was set.
    std::unique_ptr<TListOfMyPrinters> &store = theStore();
    if (!store) {
        std::shared_ptr<IPrinterSystem> system = installedSystem();
        store = std::make_unique<TListOfMyPrinters>(system ? system : QtPrinterSystem());
    }
    return *store;
}

void TListOfMyPrinters::SetPrinterSystem(std::shared_ptr<IPrinterSystem> aSystem)
{
    installedSystem() = std::move(aSystem);
    // Dropping the store discards every kind's loaded record and index; the next Instance()
    // rebuilds them from the ini over the new system.
    theStore().reset();
}

TListOfMyPrinters::TListOfMyPrinters(std::shared_ptr<IPrinterSystem> aSystem) : fSystem(std::move(aSystem))
{
    // Indexes start at -1 until slot() fills each kind on first use.
    fIndexes.fill(-1);
    readInstalled();
}

void TListOfMyPrinters::readInstalled()
{
    fInstalled = fSystem->Printers();
    // A system printer that happens to carry our file printer's name would be chosen instead of it.
    std::erase_if(fInstalled, [](const TInstalledPrinter &p) { return p.Name == PdfPrinterName(); });
    TInstalledPrinter pdf;
    pdf.Name = PdfPrinterName();
    pdf.SupportsColor = true;
    pdf.SupportsCustomPageSizes = true;
    pdf.Margins = QMarginsF(kPdfMarginMm, kPdfMarginMm, kPdfMarginMm, kPdfMarginMm);
    // Appending last keeps PdfPrinterIndex() == Count() - 1 true after every read.
    fInstalled.push_back(pdf);
    const auto isDefault = [](const TInstalledPrinter &p) { return p.IsDefault; };
    const auto found = std::find_if(fInstalled.begin(), fInstalled.end(), isDefault);
    // The PDF entry never has IsDefault set, so the search finds only a system printer; with none
    // the PDF printer is the default.
    fDefaultIndex = found == fInstalled.end() ? PdfPrinterIndex() : int(found - fInstalled.begin());
}

void TListOfMyPrinters::Refresh()
{
    readInstalled();
    // Kinds not yet loaded are skipped; their first slot() call resolves them against the new
    // list.
    for (int kind = 0; kind < kKindOfMyPrintersCount; ++kind) {
        if (!fFilled.at(std::size_t(kind)))
            continue;
        // A copy is looked up because PrinterIndexOfName takes the name by non-const reference.
        QString name = fSlots.at(std::size_t(kind)).PrinterName;
        const int index = PrinterIndexOfName(name, false);
        if (index >= 0)
            fIndexes.at(std::size_t(kind)) = index;
        else
            ChangePrinter(TKindOfMyPrinters(kind), -1);
    }
}

QStringList TListOfMyPrinters::PrinterNames() const
{
    QStringList names;
    for (const TInstalledPrinter &printer : fInstalled)
        names << printer.Name;
    return names;
}

const TInstalledPrinter &TListOfMyPrinters::Installed(int aIndex) const
{
    // Out-of-range indexes are clamped rather than thrown on: -1 from PrinterIndex gives the first
    // printer, and an index past the end gives the PDF printer.
    return fInstalled.at(std::size_t(std::clamp(aIndex, 0, Count() - 1)));
}

int TListOfMyPrinters::PrinterIndexOfName(QString &aName, bool aFallBack) const
{
    // Exact name match; the first entry with the name wins.
    for (int i = 0; i < Count(); ++i)
        if (fInstalled[std::size_t(i)].Name == aName)
            return i;
    // -2 keeps "name not installed" apart from the -1 PrinterIndex returns.
    if (!aFallBack)
        return -2;
    aName = fInstalled[std::size_t(fDefaultIndex)].Name;
    return fDefaultIndex;
}

TPrinterDriverSettings TListOfMyPrinters::driverOf(int aIndex) const
{
    // A fresh record for a printer: its name, colour ability and default paper; orientation and
    // copies stay at the record's defaults for callers to overwrite.
    const TInstalledPrinter &printer = Installed(aIndex);
    TPrinterDriverSettings driver;
    driver.PrinterName = printer.Name;
    driver.Color = printer.SupportsColor;
    SetDriverPageSize(driver, printer.DefaultPageSize);
    return driver;
}

TPrinterDriverSettings &TListOfMyPrinters::slot(TKindOfMyPrinters aKind)
{
    const std::size_t kind = std::size_t(aKind);
    if (fFilled.at(kind))
        return fSlots.at(kind);
    // The first use: the record the ini keeps, when its printer is still installed.
    const ISolutionPrintSettingsPtr settings = printSettings();
    const TPrinterDriverSettings stored = settings ? settings->GetPrinterDriver(aKind) : TPrinterDriverSettings();
    QString name = stored.PrinterName;
    const int index = PrinterIndexOfName(name, false);
    // Marked filled before the branch, so later calls return the same record without asking the
    // ini again.
    fFilled.at(kind) = true;
    if (index >= 0) {
        fSlots.at(kind) = stored;
        fIndexes.at(kind) = index;
    } else {
        // The stored printer is gone: the default printer's fresh record is used, but the stored
        // orientation and copies are kept.
        fSlots.at(kind) = driverOf(fDefaultIndex);
        fSlots.at(kind).Orientation = stored.Orientation;
        fSlots.at(kind).Copies = stored.Copies;
        fIndexes.at(kind) = fDefaultIndex;
    }
    return fSlots.at(kind);
}

ISolutionPrintSettingsPtr TListOfMyPrinters::printSettings()
{
    const IGlobalSettingsPtr global = GetGlobalSettings();
    return global ? global->GetSolutionPrintSettings() : ISolutionPrintSettingsPtr();
}

void TListOfMyPrinters::remember(TKindOfMyPrinters aKind)
{
    // Without global settings nothing is stored and the change lives only in this store.
    if (const ISolutionPrintSettingsPtr settings = printSettings())
        settings->SetPrinterDriver(aKind, fSlots.at(std::size_t(aKind)));
}

void TListOfMyPrinters::ChangePrinter(TKindOfMyPrinters aKind, int aNewIndex)
{
    // Any index outside [0, Count()) falls back to the default printer.
    const int index = aNewIndex < 0 || aNewIndex >= Count() ? fDefaultIndex : aNewIndex;
    // slot() runs first so the kind is loaded, and its orientation and copies are read before the
    // record is replaced.
    TPrinterDriverSettings &record = slot(aKind);
    TPrinterDriverSettings driver = driverOf(index);
    driver.Orientation = record.Orientation;
    driver.Copies = record.Copies;
    record = driver;
    fIndexes.at(std::size_t(aKind)) = index;
    remember(aKind);
}

TPrinterDriverSettings TListOfMyPrinters::GetPrinter(TKindOfMyPrinters aKind)
{
    return slot(aKind);
}

void TListOfMyPrinters::SetPrinter(TKindOfMyPrinters aKind, const TPrinterDriverSettings &aDriver)
{
    QString name = aDriver.PrinterName;
    const int index = PrinterIndexOfName(name, false);
    // An aDriver naming an uninstalled printer is dropped entirely; the kind gets the default
    // printer's fresh record instead.
    if (index < 0) {
        ChangePrinter(aKind, -1);
        return;
    }
    slot(aKind) = aDriver;
    fIndexes.at(std::size_t(aKind)) = index;
    remember(aKind);
}

int TListOfMyPrinters::PrinterIndex(TKindOfMyPrinters aKind)
{
    // Called only to make sure the kind is loaded and its index set.
    slot(aKind);
    const int index = fIndexes.at(std::size_t(aKind));
    return index < Count() ? index : -1;
}

bool TListOfMyPrinters::IsPdfPrinter(TKindOfMyPrinters aKind)
{
    return PrinterIndex(aKind) == PdfPrinterIndex();
}

int TListOfMyPrinters::GetCopies(TKindOfMyPrinters aKind)
{
    return SaneCopies(slot(aKind).Copies);
}

void TListOfMyPrinters::SetCopies(TKindOfMyPrinters aKind, int aCopies)
{
    slot(aKind).Copies = SaneCopies(aCopies);
    remember(aKind);
}

TPrinterOrientation TListOfMyPrinters::GetOrientation(TKindOfMyPrinters aKind)
{
    // Any stored value other than landscape reads as portrait.
    return slot(aKind).Orientation == poLandscape ? poLandscape : poPortrait;
}

void TListOfMyPrinters::SetOrientation(TKindOfMyPrinters aKind, TPrinterOrientation aOrientation)
{
    slot(aKind).Orientation = aOrientation;
    remember(aKind);
}

int TListOfMyPrinters::GetPaperSize(TKindOfMyPrinters aKind)
{
    return slot(aKind).PaperSize;
}

void TListOfMyPrinters::SetPaperSize(TKindOfMyPrinters aKind, int aWindowsPaperCode)
{
    // Only the code is replaced; any custom length and width in the record stay as they were.
    slot(aKind).PaperSize = aWindowsPaperCode;
    remember(aKind);
}

bool TListOfMyPrinters::PaperDimensions(TKindOfMyPrinters aKind, int &aLength, int &aWidth)
{
    const TPrinterDriverSettings &record = slot(aKind);
    // Both dimensions must be positive; a standard paper set by SetDriverPageSize has them cleared
    // to 0.
    if (record.PaperLength <= 0 || record.PaperWidth <= 0)
        return false;
    aLength = record.PaperLength;
    aWidth = record.PaperWidth;
    return true;
}

bool TListOfMyPrinters::SupportsColor(TKindOfMyPrinters aKind)
{
    const bool chosen = slot(aKind).Color;
    // Colour needs both the record's choice and a printer able to print it.
    return chosen && Installed(PrinterIndex(aKind)).SupportsColor;
}

QMarginsF TListOfMyPrinters::PrinterMargins(TKindOfMyPrinters aKind)
{
    const TInstalledPrinter &printer = Installed(PrinterIndex(aKind));
    // The PDF printer has fixed margins (kPdfMarginMm on each side) whatever the paper.
    if (IsPdfPrinter(aKind))
        return printer.Margins;
    const QPageLayout layout(PageSizeOfDriver(slot(aKind)), PageOrientation(GetOrientation(aKind)), QMarginsF());
    return fSystem->Margins(printer, layout);
}

QPageLayout TListOfMyPrinters::PageLayout(TKindOfMyPrinters aKind)
{
    const QPageSize paper = PageSizeOfDriver(slot(aKind));
    const QPageLayout::Orientation orientation = PageOrientation(GetOrientation(aKind));
    QPageLayout layout(paper, orientation, QMarginsF(), QPageLayout::Millimeter);
    // Margins a printer reports beyond half the paper would leave nothing to print on.
    const QSizeF size = layout.fullRect(QPageLayout::Millimeter).size();
    QMarginsF margins = PrinterMargins(aKind);
    // Margins are tested against the full paper in the chosen orientation, e.g. A4 portrait is 210
    // mm wide, so left and right of 110 mm each (220) are dropped and zero margins are used.
    if (margins.left() + margins.right() >= size.width() || margins.top() + margins.bottom() >= size.height())
        margins = QMarginsF();
    // Minimum margins are cleared so the printer's margins can be set as the layout's margins
    // without being checked against a minimum.
    layout.setMinimumMargins(QMarginsF());
    layout.setMargins(margins);
    return layout;
}

void TListOfMyPrinters::TakePrintSettings(TPrintSettings &aSettings)
{
    // Pointers let the loop write the resolved name and index back into aSettings; orientation and
    // copies are only read.
    struct TKindFields
    {
        TKindOfMyPrinters Kind;
        QString *Name;
        int *Index;
        TPrinterOrientation Orientation;
        int Copies;
    };
    const TKindFields kinds[] = {
        {kmpScheme, &aSettings.SchemePrintersName, &aSettings.SchemePrintersIndex, aSettings.SchemePrintOrientation,
         aSettings.SchemeCountOfCopies},
        {kmpTable, &aSettings.TablePrintersName, &aSettings.TablePrintersIndex, aSettings.TablePrintOrientation,
         aSettings.TableCountOfCopies},
        {kmpEtickiets, &aSettings.EticketsPrintersName, &aSettings.EticketsPrintersIndex,
         aSettings.EticketsPrintOrientation, 1},
    };
    for (const TKindFields &k : kinds) {
        // No name (settings read without a printer installed, or never chosen): the kind keeps its own.
        if (k.Name->isEmpty())
            *k.Name = slot(k.Kind).PrinterName;
        // With fallback set this never returns a negative index; an uninstalled name is replaced
        // by the default printer's name in aSettings.
        const int index = PrinterIndexOfName(*k.Name, true);
        // ChangePrinter runs only when the printer differs, so a kind staying on its printer keeps
        // its paper and colour choices.
        if (index != PrinterIndex(k.Kind))
            ChangePrinter(k.Kind, index);
        *k.Index = index;
        TPrinterDriverSettings &record = slot(k.Kind);
        record.Orientation = k.Orientation;
        record.Copies = SaneCopies(k.Copies);
        remember(k.Kind);
    }
    // The PDF entry keeps Count() at one or more, so this is always true.
    aSettings.PrintersCountNotNull = Count() > 0;
}

QString TListOfMyPrinters::CheckReadyToPrint(TKindOfMyPrinters aKind)
{
    // Writing a PDF needs no device, so it is always ready.
    if (IsPdfPrinter(aKind))
        return {};
    const TPrinterDriverSettings &record = slot(aKind);
    // The system is asked again rather than using fInstalled, so a printer unplugged since the
    // last Refresh is caught.
    const std::vector<TInstalledPrinter> now = fSystem->Printers();
    const auto found =
        std::find_if(now.begin(), now.end(), [&](const TInstalledPrinter &p) { return p.Name == record.PrinterName; });
    if (found == now.end())
        return ResString(TResString::PrinterNotAvailable).arg(record.PrinterName);
    const QPageSize paper = PageSizeOfDriver(record);
    // A printer that lists no sizes is assumed to take any paper.
    if (found->SupportedPageSizes.isEmpty())
        return {};
    for (const QPageSize &size : found->SupportedPageSizes)
        if (samePaper(size, paper))
            return {};
    // A paper with no standard id passes only on a printer that accepts custom sizes.
    if (paper.id() == QPageSize::Custom && found->SupportsCustomPageSizes)
        return {};
    return ResString(TResString::PaperNotAvailable).arg(record.PrinterName, paper.name());
}

} // namespace kestrix
