// The cut sequence in the printed solution: with its switch on, every scheme page is followed by a table
// of the cuts of the schemes on that page; the tables read back from a real PDF.

#include "PrintTestSupport.h"

#include "reports/uCutSequenceReport.h"
#include "reports/uPrintJob.h"
#include "reports/uReportOutput.h"
#include "solution/uCutSequence.h"

#include <QDir>

using namespace kestrix;
using namespace kestrix::test;
using namespace Qt::StringLiterals;

namespace {

// Fixture for the cut sequence pages; it builds whole print jobs, so the order of scheme reports
// and cut tables can be checked.
class CutSequenceReport : public PrintFixture
{
protected:
    // Starts from the stored settings and prints every scheme of both kinds with its cut sequence.
    // Tables and labels are off, so the job holds only scheme reports and cut tables.
    TPrintSettings SchemesWithCuts(int aPerPage)
    {
        TPrintSettings settings = Settings();
        settings.PrintScheme = true;
        settings.PrintAllScheme = true;
        settings.PrintSchemeForSheets = settings.PrintSchemeForOffCuts = true;
        settings.SchemeOnSheet = aPerPage;
        settings.PrintCutSequence = true;
        settings.PrintTable = false;
        settings.PrintEtickets = false;
        return settings;
    }

    static TPrintRequest Request(const ISolutionCursorPtr &aCursor)
    {
        TPrintRequest request;
        request.Cursor = aCursor;
        return request;
    }

    // The scheme titles of the cut tables in the job, one string per report: "" for a scheme page,
    // "1,2" for a cut table of schemes 1 and 2.
    static QStringList Layout(const TPrintJob &aJob)
    {
        // Each report that is not a cut sequence must be a scheme report and adds an empty string.
        // For a cut table, the second space-separated word of each section title is kept, so
        // "Scheme 1 of 2: ..." gives "1".
        QStringList layout;
        for (const TCutReportPtr &report : aJob.Reports) {
            const auto *cuts = dynamic_cast<const TCutSequenceReport *>(report.get());
            if (!cuts) {
                EXPECT_EQ(report->Kind(), kmpScheme);
                layout << QString();
                continue;
            }
            EXPECT_EQ(report->Kind(), kmpTable);
            QStringList schemes;
            for (const TTableSection &section : cuts->Sections())
                schemes << section.Title.section(u' ', 1, 1);
            layout << schemes.join(u',');
        }
        return layout;
    }
};

} // namespace

// Solution(3, 1) has four schemes. At three to a page they take a page of three and a page of one,
// and each page is followed by a table of exactly its own schemes.
TEST_F(CutSequenceReport, EverySchemePageIsFollowedByTheCutsOfItsSchemes)
{
    const ISolutionCursorPtr cursor = Solution(3, 1);
    struct TCase
    {
        int PerPage;
        QStringList Layout;
    };
    const TCase cases[] = {
        {1, {u""_s, u"1"_s, u""_s, u"2"_s, u""_s, u"3"_s, u""_s, u"4"_s}},
        {2, {u""_s, u"1,2"_s, u""_s, u"3,4"_s}},
        {3, {u""_s, u"1,2,3"_s, u""_s, u"4"_s}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.PerPage);
        SetSettings(SchemesWithCuts(c.PerPage));
        TPrintJob job;
        ASSERT_TRUE(BuildPrintJob(Request(cursor), job));
        EXPECT_EQ(Layout(job), c.Layout);
    }

    // Off, the printout is as it always was; the current scheme alone gets its own table.
    TPrintSettings off = SchemesWithCuts(1);
    off.PrintCutSequence = false;
    SetSettings(off);
    TPrintJob plain;
    ASSERT_TRUE(BuildPrintJob(Request(cursor), plain));
    // With the switch off, the job holds a single scheme report that covers all four schemes.
    EXPECT_EQ(Layout(plain), QStringList{QString()});
    TPrintSettings current = SchemesWithCuts(1);
    current.PrintAllScheme = false;
    SetSettings(current);
    // The scheme index counts from zero, while the table titles count from one, so index 2 appears
    // as "3".
    cursor->SetCurrentCutSchemeIndex(2);
    TPrintJob one;
    ASSERT_TRUE(BuildPrintJob(Request(cursor), one));
    EXPECT_EQ(Layout(one), (QStringList{u""_s, u"3"_s}));
}

TEST_F(CutSequenceReport, TheTableListsTheSchemesCutsAndReadsBackFromThePdf)
{
    const ISolutionCursorPtr cursor = Solution(2);
    SetSettings(SchemesWithCuts(1));
    TPrintJob job;
    ASSERT_TRUE(BuildPrintJob(Request(cursor), job));
    // Two schemes at one to a page give four reports: scheme, table, scheme, table.
    ASSERT_EQ(job.Reports.size(), 4u);
    const auto *table = dynamic_cast<const TCutSequenceReport *>(job.Reports[1].get());
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->Sections().size(), 1u);
    const TTableSection &section = table->Sections().front();
    EXPECT_EQ(section.Title, u"Scheme 1 of 2: Board, 2800 x 2070 mm, 1 pcs"_s);
    // The table has one row for each cut that CutSequence gives for the first scheme with the same
    // 4 mm.
    const TCutSequence cuts = CutSequence(cursor->GetCutSolution()->GetScheme(0).get(), 4 * kMm);
    ASSERT_EQ(section.Rows.size(), cuts.size());
    const std::vector<TTableCell> &row = section.Rows.front().Cells;
    EXPECT_EQ(row.at(0).Text, u"1"_s);
    EXPECT_EQ(row.at(1).Text, u"Vertical"_s);
    EXPECT_EQ(row.at(4).Text, u"Part Part 1 1400 x 2070"_s);
    EXPECT_EQ(row.at(5).Text, u"Waste 1396 x 2070"_s);

    const QString path = fFolder.filePath(u"job.pdf"_s);
    QString error;
    ASSERT_TRUE(WriteReportsPdf(job.Reports, path, u"job"_s, error)) << error.toStdString();
    // The PDF has one page per report, and PdfText, PdfPageSizePoints and PdfPageImage count pages
    // from 1.
    ASSERT_EQ(PdfPageCount(path), 4);
    // The scheme on its landscape page, its cuts on the table printer's portrait paper after it.
    const QSize scheme = PdfPageSizePoints(path, 1);
    const QSize cutsPage = PdfPageSizePoints(path, 2);
    EXPECT_GT(scheme.width(), scheme.height());
    EXPECT_LT(cutsPage.width(), cutsPage.height());
    const QString second = PdfText(path, 2);
    for (const QString &expected : {u"Cut sequence"_s, u"Scheme 1 of 2: Board, 2800 x 2070 mm, 1 pcs"_s, u"Vertical"_s,
                                    u"Part Part 1 1400 x 2070"_s, u"Waste 1396 x 2070"_s})
        EXPECT_TRUE(second.contains(expected)) << expected.toStdString() << "\n" << second.toStdString();
    EXPECT_FALSE(PdfText(path, 1).contains(u"Cut sequence"_s));
    EXPECT_TRUE(PdfText(path, 4).contains(u"Scheme 2 of 2"_s));
    const QImage page = PdfPageImage(path, 2, 100);
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(InkPixels(page), 0);
    // When KESTRIX_GRAB_DIR is set, the rendered table page is also saved there as a PNG;
    // otherwise nothing is written.
    if (const QString folder = qEnvironmentVariable("KESTRIX_GRAB_DIR"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        page.save(QDir(folder).filePath(u"cut-sequence-page.png"_s));
    }
}
