// The printer store: the system's printers and the "PDF file" printer, each kind's printer and driver
// record, the paper codes, and the checks right before printing.

#include "PrintTestSupport.h"

#include "settings/uGlobalSettings.h"

using namespace kestrix;
using namespace kestrix::test;

namespace {

// Fixture for the printer store tests. Its tests expect the fake printer system to start with
// "Office" and "Mono" installed, in that order, and "Office" to be the default.
class ListOfPrinters : public PrintFixture
{
protected:
    // The store is a single shared instance, so each call within a test sees the changes made by
    // the earlier calls.
    TListOfMyPrinters &Store() { return TListOfMyPrinters::Instance(); }
    // Reads the driver record the global print settings keep for a kind, so a test can check that
    // a change made through the store reaches the ini.
    TPrinterDriverSettings StoredDriver(TKindOfMyPrinters aKind)
    {
        return GetGlobalSettings()->GetSolutionPrintSettings()->GetPrinterDriver(aKind);
    }
};

} // namespace

// The "PDF file" printer always comes after the installed printers, here at index 2 behind Office
// and Mono, and takes index 0 and the default when nothing is installed.
TEST_F(ListOfPrinters, PdfPrinterFollowsTheSystemsPrintersAndIsTheDefaultWithoutThem)
{
    EXPECT_EQ(Store().PrinterNames(), (QStringList{u"Office"_qs, u"Mono"_qs, u"PDF file"_qs}));
    EXPECT_EQ(Store().DefaultPrinterIndex(), 0);
    EXPECT_EQ(Store().PdfPrinterIndex(), 2);

    // Emptying the fake system's list changes nothing by itself; the store only sees the change
    // after Refresh rebuilds its list.
    fSystem->Installed.clear();
    Store().Refresh();
    EXPECT_EQ(Store().PrinterNames(), QStringList{u"PDF file"_qs});
    EXPECT_EQ(Store().DefaultPrinterIndex(), 0);
    EXPECT_TRUE(Store().IsPdfPrinter(kmpScheme)) << "preview and PDF work without any printer";
}

// Each row gives a name, whether to fall back, the index expected and the name expected
// afterwards. Names must match exactly, so "mono" is not found. A missing name gives -2 without
// fallback; with fallback it gives the default's index 0, and an empty name does the same.
TEST_F(ListOfPrinters, NameLookUpGivesMinusTwoOrFallsBackToTheDefault)
{
    struct
    {
        const char *Name;
        bool FallBack;
        int Index;
        const char *NameAfter;
    } const cases[] = {
        {"Mono", false, 1, "Mono"},  {"PDF file", false, 2, "PDF file"},
        {"Gone", false, -2, "Gone"}, {"Gone", true, 0, "Office"},
        {"", true, 0, "Office"},     {"mono", false, -2, "mono"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        QString name = QString::fromUtf8(c.Name);
        EXPECT_EQ(Store().PrinterIndexOfName(name, c.FallBack), c.Index);
        // The name is passed by reference and is rewritten only when the lookup falls back, here
        // to "Office".
        EXPECT_EQ(name, QString::fromUtf8(c.NameAfter));
    }
}

TEST_F(ListOfPrinters, ChangingThePrinterTakesItsPaperAndColourAndKeepsOrientationAndCopies)
{
    // A third installed printer whose own paper is Letter; after Refresh it sits at index 2 and
    // the PDF printer moves to 3.
    TInstalledPrinter letter;
    letter.Name = u"Letter"_qs;
    letter.DefaultPageSize = QPageSize(QPageSize::Letter);
    fSystem->Installed.push_back(letter);
    Store().Refresh();
    Store().SetOrientation(kmpTable, poLandscape);
    Store().SetCopies(kmpTable, 3);

    // Switching to the Letter printer takes that printer's own paper, code 1. Orientation and
    // copies set before the switch stay as they were.
    Store().ChangePrinter(kmpTable, 2);
    EXPECT_EQ(Store().PrinterIndex(kmpTable), 2);
    EXPECT_EQ(Store().GetPaperSize(kmpTable), 1) << "Letter is Windows paper 1";
    EXPECT_EQ(Store().GetOrientation(kmpTable), poLandscape);
    EXPECT_EQ(Store().GetCopies(kmpTable), 3);
    EXPECT_EQ(StoredDriver(kmpTable).PrinterName, u"Letter"_qs) << "the ini keeps the choice";

    Store().ChangePrinter(kmpTable, 1);
    // Mono is expected to report no colour support once the table kind prints on it.
    EXPECT_FALSE(Store().SupportsColor(kmpTable));
    // An index past the end (99) or below zero (-5) selects the default printer instead of
    // failing.
    Store().ChangePrinter(kmpTable, 99);
    EXPECT_EQ(Store().PrinterIndex(kmpTable), Store().DefaultPrinterIndex()) << "outside the list: the default";
    Store().ChangePrinter(kmpTable, -5);
    EXPECT_EQ(Store().PrinterIndex(kmpTable), Store().DefaultPrinterIndex());
}

// Setting the printer system again makes each kind reread its record from the ini. A record whose
// printer is installed is taken whole. A record whose printer is gone keeps its copies but moves
// to the default printer and that printer's paper.
TEST_F(ListOfPrinters, AKindStartsWithTheRecordTheIniKeptWhileItsPrinterIsInstalled)
{
    TPrinterDriverSettings stored;
    stored.PrinterName = u"Office"_qs;
    stored.PaperSize = 8;
    stored.Orientation = poPortrait;
    stored.Copies = 2;
    stored.Color = false;
    GetGlobalSettings()->GetSolutionPrintSettings()->SetPrinterDriver(kmpScheme, stored);
    // Passing the same system again is what makes the store reread the record just stored.
    TListOfMyPrinters::SetPrinterSystem(fSystem);
    EXPECT_EQ(Store().GetPrinter(kmpScheme), stored);
    // Colour here follows the record's own black and white choice, although Office itself can
    // print in colour.
    EXPECT_FALSE(Store().SupportsColor(kmpScheme)) << "the record's own choice of black and white";

    stored.PrinterName = u"Sold last year"_qs;
    GetGlobalSettings()->GetSolutionPrintSettings()->SetPrinterDriver(kmpScheme, stored);
    TListOfMyPrinters::SetPrinterSystem(fSystem);
    const TPrinterDriverSettings now = Store().GetPrinter(kmpScheme);
    EXPECT_EQ(now.PrinterName, u"Office"_qs);
    EXPECT_EQ(now.PaperSize, 9) << "the default printer's own paper";
    EXPECT_EQ(now.Copies, 2);
}

// Each pair is a driver paper code and the report paper size it maps to. Several codes fold onto
// one size, for example 50, 54, 56 and 59 onto 1 and 53, 55 and 60 onto 9. Codes not in the table,
// including 0, 256 and -1, give 0.
TEST_F(ListOfPrinters, PaperCodesMapToTheReportsPaperSizes)
{
    const std::pair<int, int> cases[] = {
        {1, 1},   {9, 9},  {26, 26}, {50, 1}, {54, 1}, {56, 1},  {59, 1},  {52, 3},  {51, 5},
        {63, 8},  {67, 8}, {68, 8},  {53, 9}, {55, 9}, {60, 9},  {61, 11}, {64, 11}, {62, 13},
        {65, 13}, {0, 0},  {27, 0},  {57, 0}, {66, 0}, {256, 0}, {-1, 0},
    };
    for (const auto &[code, paper] : cases)
        EXPECT_EQ(ReportPaperSize(code), paper) << "code " << code;
}

// Standard codes become their named page, and 60 is also read as A4. Code 256 uses the record's
// own length and width in tenths of a millimetre: length 1500 and width 1000 give a 100 by 150 mm
// page. A 256 record with no size falls back to A4.
TEST_F(ListOfPrinters, DriverPaperBecomesAPageSizeAndBack)
{
    struct
    {
        int Code, Length, Width;
        QPageSize Expected;
    } const cases[] = {
        {9, 0, 0, QPageSize(QPageSize::A4)},
        {60, 0, 0, QPageSize(QPageSize::A4)},
        {8, 0, 0, QPageSize(QPageSize::A3)},
        {1, 0, 0, QPageSize(QPageSize::Letter)},
        {256, 1500, 1000, QPageSize(QSizeF(100, 150), QPageSize::Millimeter)},
        {256, 0, 0, QPageSize(QPageSize::A4)},
        // A hand-edited size beyond any paper is held to 2 m, one below any paper to 10 mm.
        {256, 1000000000, 1000000000, QPageSize(QSizeF(2000, 2000), QPageSize::Millimeter)},
        {256, 30000, 3, QPageSize(QSizeF(10, 2000), QPageSize::Millimeter)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Code);
        TPrinterDriverSettings driver;
        driver.PaperSize = c.Code;
        driver.PaperLength = c.Length;
        driver.PaperWidth = c.Width;
        EXPECT_TRUE(PageSizeOfDriver(driver).isEquivalentTo(c.Expected))
            << PageSizeOfDriver(driver).name().toStdString();
    }
    TPrinterDriverSettings custom;
    // Going back, a size with no standard code is stored as 256 with length 1200 and width 800,
    // the 120 and 80 mm in tenths.
    SetDriverPageSize(custom, QPageSize(QSizeF(80, 120), QPageSize::Millimeter));
    EXPECT_EQ(custom.PaperSize, 256);
    EXPECT_EQ(custom.PaperLength, 1200);
    EXPECT_EQ(custom.PaperWidth, 800);
    // A standard size stores its code, 11 for A5, and clears the custom length to 0.
    SetDriverPageSize(custom, QPageSize(QPageSize::A5));
    EXPECT_EQ(custom.PaperSize, 11);
    EXPECT_EQ(custom.PaperLength, 0);
}

// The page layout combines the kind's paper (the A4 default, so 297 by 210 mm in landscape), its
// orientation and the margins the fake system reports for the printer.
TEST_F(ListOfPrinters, PageLayoutHasThePaperTheOrientationAndThePrintersMargins)
{
    Store().SetOrientation(kmpScheme, poLandscape);
    const QPageLayout layout = Store().PageLayout(kmpScheme);
    EXPECT_EQ(layout.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(layout.fullRect(QPageLayout::Millimeter).size().toSize(), QSize(297, 210));
    EXPECT_EQ(layout.margins(), fSystem->PrinterMargins);
    EXPECT_EQ(Store().PrinterMargins(kmpScheme), fSystem->PrinterMargins);

    // Left and right margins of 200 mm each add up to more than A4's 210 mm width in portrait, so
    // the layout uses no margins at all.
    fSystem->PrinterMargins = QMarginsF(200, 0, 200, 0);
    EXPECT_EQ(Store().PageLayout(kmpScheme).margins(), QMarginsF()) << "margins wider than the paper are ignored";
}

// TakePrintSettings applies each kind's printer name, orientation and copies. It also writes back
// into the settings: the printer's index, the default's name in place of a missing printer, and
// the PrintersCountNotNull flag.
TEST_F(ListOfPrinters, PrintSettingsChooseThePrinterOrientationAndCopies)
{
    TPrintSettings settings;
    settings.SchemePrintersName = u"Mono"_qs;
    settings.SchemePrintOrientation = poPortrait;
    settings.SchemeCountOfCopies = 4;
    settings.TablePrintersName = u"Unplugged"_qs;
    settings.EticketsPrintersName = u"PDF file"_qs;
    Store().TakePrintSettings(settings);
    EXPECT_EQ(Store().PrinterIndex(kmpScheme), 1);
    EXPECT_EQ(settings.SchemePrintersIndex, 1);
    EXPECT_EQ(Store().GetOrientation(kmpScheme), poPortrait);
    EXPECT_EQ(Store().GetCopies(kmpScheme), 4);
    EXPECT_EQ(settings.TablePrintersName, u"Office"_qs) << "a printer that is gone gives way to the default";
    EXPECT_TRUE(Store().IsPdfPrinter(kmpEtickiets));
    EXPECT_TRUE(settings.PrintersCountNotNull);

    // A3 is set first so the second call can show that an empty printer name leaves both the
    // printer and its paper untouched.
    Store().SetPaperSize(kmpScheme, 8);
    TPrintSettings unnamed; // as read from an ini while no printer was known
    Store().TakePrintSettings(unnamed);
    EXPECT_EQ(unnamed.SchemePrintersName, u"Mono"_qs) << "no name keeps the kind's printer";
    EXPECT_EQ(Store().GetPaperSize(kmpScheme), 8) << "and its paper";
}

// CheckReadyToPrint gives an empty string when the kind can print, and otherwise a message naming
// the printer. Paper code 8 is A3, which the tests expect Mono not to offer.
TEST_F(ListOfPrinters, BeforePrintingAVanishedPrinterOrAMissingPaperIsNamed)
{
    Store().ChangePrinter(kmpTable, 1);
    EXPECT_EQ(Store().CheckReadyToPrint(kmpTable), QString());

    Store().SetPaperSize(kmpTable, 8);
    EXPECT_EQ(Store().CheckReadyToPrint(kmpTable),
              u"The printer \"Mono\" has no paper of the size A3. Nothing was printed; choose another paper in the "
              "printer settings."_qs);

    // Mono is the last installed printer. It is removed without Refresh, so the check must ask the
    // printer system itself rather than the cached list.
    fSystem->Installed.pop_back();
    EXPECT_EQ(Store().CheckReadyToPrint(kmpTable),
              u"The printer \"Mono\" is not available any more. Nothing was printed."_qs);

    // The PDF printer accepts any paper, so the same A3 setting passes the check there.
    Store().ChangePrinter(kmpTable, Store().PdfPrinterIndex());
    Store().SetPaperSize(kmpTable, 8);
    EXPECT_EQ(Store().CheckReadyToPrint(kmpTable), QString()) << "a file takes any paper";
}
