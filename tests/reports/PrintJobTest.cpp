// Print jobs: the solution's reports in order as the settings choose them, forms registered later,
// the page count made known, one job at a time, and the pages going to printers and into PDF files.

#include "PrintTestSupport.h"

#include "base/uResourceStrings.h"
#include "reports/uPrintJob.h"
#include "reports/uReportOutput.h"
#include "support/TestSupport.h"

#include <QFile>

using namespace kestrix;
using namespace kestrix::test;

namespace {

// A table report of a fixed number of pages that writes "n/total" once it knows the total.
class TPagedReport : public TCutReport, public ICutReportPageCount
{
public:
    // The kind defaults to the table printer and the title is always "table".
    TPagedReport(int aPages, TKindOfMyPrinters aKind = kmpTable) : TCutReport(aKind, u"table"_qs), fPages(aPages) {}

    int PageCount() const override { return fPages; }
    void SetTotalPageCount(int aTotal) override { fTotal = aTotal; }
    // Draws the footer text large and centred in the printable area, so every page carries ink
    // that the PDF checks can find.
    void PaintPage(int aIndex, const TPageCanvas &aCanvas) const override
    {
        aCanvas.Painter->setFont(QFont(u"Arial"_qs, 40));
        aCanvas.Painter->drawText(aCanvas.Printable, Qt::AlignCenter, Footer(aIndex));
    }
    // aIndex counts from 0. With a total of 3, page 0 gives "1/3"; with no total known it gives
    // just "1".
    QString Footer(int aIndex) const
    {
        return fTotal > 0 ? QStringLiteral("%1/%2").arg(aIndex + 1).arg(fTotal) : QString::number(aIndex + 1);
    }

    // Counts calls to prepare; the tests use it to tell one preparation pass from two.
    int Prepared = 0;
    // Set through SetTotalPageCount; 0 means no total has been given yet.
    int fTotal = 0;

protected:
    void prepare(const TReportContext &) override { ++Prepared; }

private:
    int fPages;
};

// Fixture for the job tests. Reports swapped into the maker registry are recorded so that they can
// be put back afterwards.
class PrintJob : public PrintFixture
{
protected:
    // Puts back every maker a test replaced before the base teardown runs, so a test's fake
    // reports cannot reach later tests.
    void TearDown() override
    {
        for (const auto &[id, maker] : fReplaced)
            RegisterReportMaker(id, maker);
        PrintFixture::TearDown();
    }

    // Registers a maker that always returns this one shared report, so the test can inspect the
    // exact object the job holds. The maker that was registered before is saved for TearDown.
    std::shared_ptr<TPagedReport> Install(TReportId aId, int aPages)
    {
        auto report = std::make_shared<TPagedReport>(aPages, ReportKind(aId));
        fReplaced.emplace_back(aId, RegisterReportMaker(aId, [report] { return report; }));
        return report;
    }

    // The export name "Kitchen" is what the PDF chooser is offered as "Kitchen.pdf".
    TPrintRequest Request(const ISolutionCursorPtr &aCursor)
    {
        TPrintRequest request;
        request.Cursor = aCursor;
        request.ExportName = u"Kitchen"_qs;
        return request;
    }

    // Switches off the scheme, table and eticket groups and leaves every other setting at its
    // default.
    static TPrintSettings Nothing()
    {
        TPrintSettings settings;
        settings.PrintScheme = false;
        settings.PrintTable = false;
        settings.PrintEtickets = false;
        return settings;
    }

    std::vector<std::pair<TReportId, TReportMaker>> fReplaced;
};

std::vector<TReportId> ids(const std::vector<TJobEntry> &aEntries)
{
    std::vector<TReportId> result;
    for (const TJobEntry &entry : aEntries)
        result.push_back(entry.Id);
    return result;
}

} // namespace

// With every switch on, the entries follow the fixed order below. The three element reports share
// the title "list of elements".
TEST_F(PrintJob, SolutionJobHoldsItsReportsInOrderAsTheSwitchesSay)
{
    using enum TReportId;
    TPrintSettings all;
    all.PrintTable = all.PrintElementsInList = all.PrintElementsOnSheets = all.PrintElementsOnOffCuts = true;
    all.PrintEtickets = true;
    const std::vector<TJobEntry> entries = SolutionJobEntries(all);
    EXPECT_EQ(ids(entries),
              (std::vector<TReportId>{Schemes, SolutionValues, SchemeList, ElementsInList, ElementsOnSheets,
                                      ElementsOnOffCuts, ElementsOnScheme, WasteList, Etickets}));
    const QStringList titles = {
        u"schemes"_qs,          u"Solution: Report of values"_qs, u"list of schemes"_qs, u"list of elements"_qs,
        u"list of elements"_qs, u"list of elements"_qs,           u"element list"_qs,    u"waste list"_qs,
        u"eticket list"_qs};
    for (std::size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i].Title, titles[qsizetype(i)]);

    // Turning off the table group removes every table report, including the off-cut list, and
    // leaves only the schemes and the etickets.
    TPrintSettings noTables = all;
    noTables.PrintTable = false;
    EXPECT_EQ(ids(SolutionJobEntries(noTables)), (std::vector<TReportId>{Schemes, Etickets}))
        << "without the table group no table prints, the off-cut list neither";
    // Single table reports can be turned off one by one while the group is on; the remaining four
    // keep their relative order.
    TPrintSettings someTables = all;
    someTables.PrintScheme = someTables.PrintEtickets = false;
    someTables.PrintSolutionValues = someTables.PrintElementsOnSheets = someTables.PrintWaste = false;
    EXPECT_EQ(ids(SolutionJobEntries(someTables)),
              (std::vector<TReportId>{SchemeList, ElementsInList, ElementsOnOffCuts, ElementsOnScheme}));
    EXPECT_TRUE(SolutionJobEntries(Nothing()).empty());
}

// Each failed attempt adds one message: nothing switched on, a cursor without a solution, or a
// scheme filter that lets no scheme through. No page reaches a printer in any of them.
TEST_F(PrintJob, NothingChosenOrNoSolutionSaysSoAndPrintsNothing)
{
    const ISolutionCursorPtr cursor = Solution(2);
    SetSettings(Nothing());
    TPrintJob job;
    EXPECT_FALSE(BuildPrintJob(Request(cursor), job));
    ASSERT_EQ(fMessages.size(), 1u);
    EXPECT_EQ(fMessages[0].Caption, u"Kestrix"_qs);
    EXPECT_EQ(fMessages[0].Text, u"Its nothing to print! Please check the print settings."_qs);

    SetSettings(TPrintSettings());
    EXPECT_FALSE(kestrix::PrintJob(Request(ISolutionCursorPtr(New<TSolutionCursor>().get()))));
    EXPECT_EQ(fMessages.size(), 2u) << "a cursor without a solution";

    TPrintSettings noSchemes;
    // Both scheme filters off means no scheme qualifies, although PrintScheme is still on.
    noSchemes.PrintSchemeForSheets = noSchemes.PrintSchemeForOffCuts = false;
    SetSettings(noSchemes);
    EXPECT_FALSE(BuildPrintJob(Request(cursor), job)) << "switched on, but no scheme passes the filter";
    EXPECT_EQ(fMessages.size(), 3u);
    EXPECT_TRUE(fSystem->Printed.empty());
}

// Seven schemes at four per sheet make 2 pages. Add 1 page of values and 3 pages of elements, and
// the job has 6 pages. The element list with 0 pages is left out of the job.
TEST_F(PrintJob, RegisteredFormsJoinTheJobAndLearnTheirPageCount)
{
    TPrintSettings settings;
    settings.SchemeOnSheet = 4;
    settings.PrintTable = true;
    settings.PrintSchemeValues = settings.PrintWaste = false;
    SetSettings(settings);
    const std::shared_ptr<TPagedReport> values = Install(TReportId::SolutionValues, 1);
    const std::shared_ptr<TPagedReport> elements = Install(TReportId::ElementsOnScheme, 3);
    Install(TReportId::ElementsInList, 0);

    TPrintJob job;
    ASSERT_TRUE(BuildPrintJob(Request(Solution(7)), job));
    ASSERT_EQ(job.Reports.size(), 3u) << "the schemes, the values and the elements; the empty list is left out";
    EXPECT_EQ(job.Reports[1], values);
    EXPECT_EQ(job.Reports[2], elements);
    EXPECT_EQ(job.PageCount(), 6);
    // A report of more than one page is prepared a second time once the total is known, so its
    // footer can read "1/3".
    EXPECT_EQ(values->Prepared, 1) << "one page: no second pass";
    EXPECT_EQ(elements->Prepared, 2);
    EXPECT_EQ(elements->Footer(0), u"1/3"_qs);
    EXPECT_EQ(elements->Title(), u"element list"_qs);
    EXPECT_EQ(job.Reports[0]->Kind(), kmpScheme);

    // Locate maps a job page to a pair of report index and page within that report. Page 6, one
    // past the last, and -1 both give -1, -1.
    const std::pair<int, int> places[] = {{0, 0}, {0, 1}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {-1, -1}};
    for (int page = 0; page < 7; ++page)
        EXPECT_EQ(job.Locate(page), places[page]) << "page " << page;
    EXPECT_EQ(job.Locate(-1), std::make_pair(-1, -1));
}

// A null maker still gives MakeReport a report with 0 pages and the right printer kind. A job
// built only from such reports has no pages and fails to build.
TEST_F(PrintJob, UnregisteredFormsMakeNoPage)
{
    for (const TReportId id : {TReportId::SolutionValues, TReportId::SchemeList, TReportId::ElementsInList,
                               TReportId::ElementsOnSheets, TReportId::ElementsOnOffCuts, TReportId::ElementsOnScheme,
                               TReportId::WasteList, TReportId::Etickets, TReportId::SheetList})
        fReplaced.emplace_back(id, RegisterReportMaker(id, nullptr));
    TPrintSettings settings;
    settings.PrintScheme = false;
    settings.PrintTable = true;
    settings.PrintEtickets = true;
    SetSettings(settings);
    TPrintJob job;
    EXPECT_FALSE(BuildPrintJob(Request(Solution(1)), job));
    EXPECT_EQ(MakeReport(TReportId::SheetList)->PageCount(), 0);
    EXPECT_EQ(MakeReport(TReportId::Etickets)->Kind(), kmpEtickiets);
}

// While one guard is held, a new print job returns false at once, with no page printed and no
// message. A second guard reports that it did not enter.
TEST_F(PrintJob, ASecondJobWhileOneRunsDoesNothing)
{
    SetSettings(TPrintSettings());
    const TPrintJobGuard running;
    ASSERT_TRUE(running.Entered());
    EXPECT_FALSE(kestrix::PrintJob(Request(Solution(1))));
    EXPECT_TRUE(fSystem->Printed.empty());
    EXPECT_TRUE(fMessages.empty());
    const TPrintJobGuard second;
    EXPECT_FALSE(second.Entered());
}

// Two schemes per sheet for three schemes make 2 pages. Each report is sent as its own job to its
// kind's printer, with that kind's copies, colour mode and orientation.
TEST_F(PrintJob, EachReportPrintsOnItsPrinterWithItsCopiesAndColour)
{
    TPrintSettings settings;
    settings.SchemeOnSheet = 2;
    settings.SchemeCountOfCopies = 2;
    settings.SchemePrintersName = u"Office"_qs;
    settings.PrintTable = true;
    settings.PrintSchemeValues = settings.PrintElementsOnScheme = settings.PrintWaste = false;
    settings.TablePrintersName = u"Mono"_qs;
    SetSettings(settings);
    Install(TReportId::SolutionValues, 3);

    ASSERT_TRUE(kestrix::PrintJob(Request(Solution(3))));
    ASSERT_EQ(fSystem->Printed.size(), 2u);
    const TPrintedJob &schemes = fSystem->Printed[0];
    EXPECT_EQ(schemes.Printer, u"Office"_qs);
    EXPECT_EQ(schemes.DocName, u"schemes"_qs);
    EXPECT_EQ(schemes.Copies, 2);
    EXPECT_EQ(schemes.ColorMode, QPrinter::Color);
    EXPECT_EQ(schemes.Layout.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(PdfPageCount(schemes.File), 2);
    const TPrintedJob &values = fSystem->Printed[1];
    EXPECT_EQ(values.Printer, u"Mono"_qs);
    EXPECT_EQ(values.ColorMode, QPrinter::GrayScale);
    EXPECT_EQ(PdfPageCount(values.File), 3);
    EXPECT_TRUE(fMessages.empty());
}

// Asked copies are held between 1 and the printer's limit. When the printer gives no limit, 9999
// is used, so 1000000000 becomes 9999 and -3 becomes 1.
TEST_F(PrintJob, CopiesStayWithinWhatThePrinterTakes)
{
    // CUPS refuses a whole job that asks for more copies than the queue takes.
    struct
    {
        int Asked;
        int PrinterTakes; // 0: the printer does not say
        int Printed;
    } const cases[] = {
        {1000000000, 0, 9999}, {1000000000, 50, 50}, {12, 50, 12}, {-3, 0, 1}, {2147483647, 9999, 9999},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Asked);
        TPrintSettings settings;
        settings.SchemeCountOfCopies = c.Asked;
        settings.SchemePrintersName = u"Office"_qs;
        SetSettings(settings);
        fSystem->MostCopies = c.PrinterTakes;
        fSystem->Printed.clear();
        ASSERT_TRUE(kestrix::PrintJob(Request(Solution(1))));
        ASSERT_EQ(fSystem->Printed.size(), 1u);
        EXPECT_EQ(fSystem->Printed[0].Copies, c.Printed);
    }
}

// The fake system fails with this text. The schemes go first, so one job reaches the system, and
// the values report on Mono is never sent.
TEST_F(PrintJob, AJobThePrinterRefusesIsReportedAndTheRestIsNotPrinted)
{
    TPrintSettings settings;
    settings.SchemePrintersName = u"Office"_qs;
    settings.PrintTable = true;
    settings.PrintSchemeValues = settings.PrintElementsOnScheme = settings.PrintWaste = false;
    settings.TablePrintersName = u"Mono"_qs;
    SetSettings(settings);
    Install(TReportId::SolutionValues, 1);
    const QString refusal = u"The printer \"Office\" refused the print job (client-error-not-possible)."_qs;
    fSystem->JobFailure = refusal;

    EXPECT_FALSE(kestrix::PrintJob(Request(Solution(1))));
    ASSERT_EQ(fMessages.size(), 1u);
    EXPECT_EQ(fMessages[0].Text, refusal) << "said through the message routine";
    EXPECT_EQ(fSystem->Printed.size(), 1u) << "the job stops at the refused printer";

    TPrintJob job;
    ASSERT_TRUE(BuildPrintJob(Request(Solution(1)), job));
    QString error;
    // With an error string passed in, the refusal is handed back through it instead.
    EXPECT_FALSE(PrintReports(job.Reports, TPageRange(), job.ExportName, &error));
    EXPECT_EQ(error, refusal) << "or handed to the caller that asks for it";
}

// Ranges of a three-page report. {2, 2} prints that one page, while {0, 0}, {1, 3} and the
// reversed {3, 1} all give the whole 3 pages. {4, 4} lies beyond the last page and fails without
// printing.
TEST_F(PrintJob, ARangeOfOnePagePrintsThatPageAlone)
{
    const auto report = std::make_shared<TPagedReport>(3);
    report->SetTotalPageCount(3);
    const std::vector<TCutReportPtr> reports{report};
    struct
    {
        TPageRange Range;
        int Pages;
    } const cases[] = {{{2, 2}, 1}, {{0, 0}, 3}, {{1, 3}, 3}, {{3, 1}, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Range.First << "-" << c.Range.Last);
        fSystem->Printed.clear();
        ASSERT_TRUE(PrintReports(reports, c.Range, QString()));
        ASSERT_EQ(fSystem->Printed.size(), 1u);
        EXPECT_EQ(PdfPageCount(fSystem->Printed[0].File), c.Pages);
    }
    fSystem->Printed.clear();
    QString error;
    EXPECT_FALSE(PrintReports(reports, {4, 4}, QString(), &error)) << "a page the report does not have";
    EXPECT_TRUE(fSystem->Printed.empty());
}

TEST_F(PrintJob, AVanishedPrinterOrAMissingPaperStopsTheJobBeforeAnyPage)
{
    TPrintSettings settings;
    settings.PrintTable = true;
    settings.PrintSchemeValues = settings.PrintElementsOnScheme = settings.PrintWaste = false;
    settings.TablePrintersName = u"Mono"_qs;
    SetSettings(settings);
    Install(TReportId::SolutionValues, 1);
    TPrintJob job;
    ASSERT_TRUE(BuildPrintJob(Request(Solution(1)), job));

    // Every report's printer is checked before any page is sent. Losing Mono therefore also stops
    // the schemes on Office, and the message appears under the caption "Printing".
    fSystem->Installed.pop_back(); // Mono is unplugged while the preview shows the job
    EXPECT_FALSE(PrintReports(job.Reports, {}, job.ExportName));
    EXPECT_TRUE(fSystem->Printed.empty()) << "not even the schemes, whose printer is still there";
    ASSERT_EQ(fMessages.size(), 1u);
    EXPECT_EQ(fMessages[0].Caption, u"Printing"_qs);
    EXPECT_TRUE(fMessages[0].Text.contains(u"\"Mono\""_qs));

    // With the printers restored, A3 on the table kind fails the same pre-check, and the reason is
    // returned through the error string.
    fSystem->Installed = TFakePrinterSystem::Workshop();
    TListOfMyPrinters::Instance().SetPaperSize(kmpTable, 8);
    QString error;
    EXPECT_FALSE(PrintReports(job.Reports, {}, job.ExportName, &error));
    EXPECT_TRUE(error.contains(u"no paper of the size A3"_qs)) << error.toStdString();
    EXPECT_TRUE(fSystem->Printed.empty());
}

// The chooser is asked once, with the export name plus ".pdf". An answer without the extension is
// written as that name with ".pdf" added. One scheme per sheet for three schemes gives a 3-page
// file.
TEST_F(PrintJob, ThePdfPrinterAsksForOneFileForItsReports)
{
    TPrintSettings settings;
    settings.SchemePrintersName = u"PDF file"_qs;
    settings.SchemeOnSheet = 1;
    SetSettings(settings);
    QStringList proposed;
    QString answer = fFolder.filePath(u"job"_qs);
    const TPdfFileChooser old = SetPdfFileChooser([&](const QString &aName) {
        proposed << aName;
        return answer;
    });
    ASSERT_TRUE(kestrix::PrintJob(Request(Solution(3, 0, 0))));
    EXPECT_EQ(proposed, QStringList{u"Kitchen.pdf"_qs});
    EXPECT_EQ(PdfPageCount(answer + u".pdf"_qs), 3);

    // An empty answer counts as cancelled: the job returns false and shows no message.
    answer.clear();
    EXPECT_FALSE(kestrix::PrintJob(Request(Solution(3)))) << "cancelled";
    EXPECT_TRUE(fMessages.empty());
    SetPdfFileChooser(old);
}

// ".pdf" is added unless the name already ends in it, in any letter case. A dot in a folder name
// or a bare trailing dot does not count as an extension.
TEST_F(PrintJob, PdfNameGetsItsExtension)
{
    const std::pair<const char *, const char *> cases[] = {
        {"job", "job.pdf"},         {"job.pdf", "job.pdf"},     {"job.PDF", "job.PDF"},
        {"job.txt", "job.txt.pdf"}, {"a.b/job", "a.b/job.pdf"}, {"job.", "job..pdf"},
    };
    for (const auto &[name, expected] : cases)
        EXPECT_EQ(PdfFileName(QString::fromUtf8(name)), QString::fromUtf8(expected)) << name;
}

// One file holds all 4 pages: 2 scheme pages on landscape A4 (842 by 595 points) and 2 table pages
// on portrait A4. Progress is reported once per page as a percentage: 25, 50, 75, 100.
TEST_F(PrintJob, OnePdfHoldsEveryPageOnItsOwnPaper)
{
    TPrintSettings settings;
    settings.SchemeOnSheet = 2;
    settings.PrintTable = true;
    settings.PrintSchemeValues = settings.PrintElementsOnScheme = settings.PrintWaste = false;
    SetSettings(settings);
    Install(TReportId::SolutionValues, 2);
    TPrintJob job;
    ASSERT_TRUE(BuildPrintJob(Request(Solution(3)), job));
    const QString path = fFolder.filePath(u"job.pdf"_qs);
    std::vector<int> progress;
    QString error;
    ASSERT_TRUE(WriteReportsPdf(job.Reports, path, job.ExportName, error, [&](int p) { progress.push_back(p); }))
        << error.toStdString();
    EXPECT_EQ(PdfPageCount(path), 4);
    EXPECT_EQ(PdfPageSizePoints(path, 1), QSize(842, 595)) << "schemes on landscape A4";
    EXPECT_EQ(PdfPageSizePoints(path, 3), QSize(595, 842)) << "the table on portrait A4";
    EXPECT_EQ(progress, (std::vector<int>{25, 50, 75, 100}));
    const QImage first = PdfPageImage(path, 1, 30);
    ASSERT_FALSE(first.isNull());
    EXPECT_GT(InkPixels(first), 500);
}

// A path under an ordinary file cannot be created. The error names the whole path, and no file is
// left in the folder besides the blocker.
TEST_F(PrintJob, AnUnwritablePdfNamesTheFileAndLeavesNothingBehind)
{
    const auto report = std::make_shared<TPagedReport>(2);
    const QString blocker = fFolder.filePath(u"not-a-folder"_qs);
    WriteFile(blocker, "x");
    const QString path = blocker + u"/job.pdf"_qs;
    QString error;
    EXPECT_FALSE(WriteReportsPdf({report}, path, QString(), error));
    EXPECT_EQ(error, u"The PDF file \""_qs + path + u"\" cannot be written. Nothing was saved."_qs);
    EXPECT_EQ(QDir(fFolder.path()).entryList(QDir::Files), QStringList{u"not-a-folder"_qs});

    const QString existing = fFolder.filePath(u"old.pdf"_qs);
    WriteFile(existing, "old contents");
    {
        // Writing stops at 2000 bytes while the limit lives. After the failed write the old file
        // keeps its contents, and the folder still holds only its two files.
        const TFileSizeLimit limit(2000);
        EXPECT_FALSE(WriteReportsPdf({report}, existing, QString(), error)) << "the disk fills half-way";
    }

    EXPECT_EQ(ReadFile(existing), QByteArray("old contents"));
    EXPECT_EQ(QDir(fFolder.path()).entryList(QDir::Files).size(), 2);
}
