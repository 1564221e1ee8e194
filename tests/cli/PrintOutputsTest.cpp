// The print job from the command line: --pdf writes it into one PDF, --printer sends it to a printer;
// an unknown printer, a file that cannot be written or nothing to print stop with a one-line reason.

#include "support/CliRunner.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

using kestrix::test::TRun;
using kestrix::test::WriteFile;

namespace {

// Four CRLF lines of parts, fourteen pieces in all; the first test asserts that a seeded run of
// them on 1400x800 sheets needs more than one scheme.
const char *const kParts = "name,length,width,count\r\n"
                           "Side,720,560,4\r\n"
                           "Shelf,564,300,8\r\n"
                           "Back,1200,720,2\r\n";

// Reads the page count from pdfinfo's "Pages:" line and gives -1 when the tool cannot start, takes
// over a minute, fails or prints no such line, so a missing tool fails the page comparisons
// instead of passing them.
int pdfPages(const QString &aPath)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {aPath});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return -1;
    // MultilineOption lets ^ match at the start of every line of pdfinfo's report, not only its
    // first.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(process.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Renders page one with pdftoppm at 30 dpi into aFolder/page.png (-singlefile keeps a page number
// out of the name) and counts the pixels that are not pure white; a blank page gives 0 and a
// failed render -1.
int inkOfFirstPage(const QString &aPath, const QString &aFolder)
{
    const QString prefix = QDir(aFolder).filePath(QStringLiteral("page"));
    QProcess process;
    process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("30"),
                                               QStringLiteral("-singlefile"), aPath, prefix});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return -1;
    // Converting to RGB32 makes pixel() return 0xAARRGGBB whatever the source format, so masking
    // off the alpha byte compares colour alone with white.
    const QImage image = QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return ink;
}

struct CliPrintFixture : kestrix::test::TCliFixture
{
    QString parts = dir.filePath(QStringLiteral("parts.csv"));

    void SetUp() override
    {
        TCliFixture::SetUp();
        WriteFile(parts, kParts);
    }

    // Every run uses the same sheet size, seed and passes and asks for --json on standard output,
    // which schemesOf reads; aOutputs are appended last.
    TRun optimise(const QStringList &aOutputs) const
    {
        return Cli(QStringList{QStringLiteral("optimise"), QStringLiteral("--parts"), parts,
                               QStringLiteral("--sheet-size"), QStringLiteral("1400x800"), QStringLiteral("--seed"),
                               QStringLiteral("3"), QStringLiteral("--passes"), QStringLiteral("20"),
                               QStringLiteral("--json")}
                   + aOutputs);
    }

    static int schemesOf(const TRun &aRun)
    {
        // A missing "solution" or "schemes" key yields an empty object or array here, so the count
        // is 0 instead of a crash.
        return int(Json(aRun).value(u"solution").toObject().value(u"schemes").toArray().size());
    }
};

} // namespace

TEST_F(CliPrintFixture, OptimiseAndRenderWriteTheSolutionsPrintJobIntoOnePdf)
{
    const QString pdf = dir.filePath(QStringLiteral("run.pdf"));
    const QString sol = dir.filePath(QStringLiteral("run.sol"));
    const TRun run = optimise({QStringLiteral("--sol"), sol, QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(run.ExitCode, 0) << run.Context().toStdString();
    const int schemes = schemesOf(run);
    ASSERT_GT(schemes, 1);
    // With no ini written yet, the defaults apply: one scheme per page and every scheme printed.
    EXPECT_EQ(pdfPages(pdf), schemes) << "one scheme to a page, every scheme: the settings' defaults";
    EXPECT_GT(inkOfFirstPage(pdf, dir.path()), 1000);

    // The ini is written only after the optimise run, so just the render sees four schemes to a
    // sheet; pages round up, e.g. 7 schemes give (7 + 3) / 4 = 2 pages.
    WriteFile(ini, "[PrintSettings]\r\nSchemeOnSheet=4\r\n");
    const QString again = dir.filePath(QStringLiteral("again.pdf"));
    const TRun render = Cli({QStringLiteral("render"), sol, QStringLiteral("--pdf"), again});
    ASSERT_EQ(render.ExitCode, 0) << render.Context().toStdString();
    EXPECT_EQ(pdfPages(again), (schemes + 3) / 4);
}

TEST_F(CliPrintFixture, AFileThatCannotBeWrittenIsNamedAndNothingIsLeft)
{
    // A plain file used as a folder in the path makes the PDF impossible to create; the run must
    // name that whole path on one line and leave nothing behind.
    const QString blocker = dir.filePath(QStringLiteral("file"));
    WriteFile(blocker, "x");
    const QString pdf = blocker + QStringLiteral("/run.pdf");
    const TRun run = optimise({QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(run.ExitCode, 1) << run.Context().toStdString();
    EXPECT_EQ(run.Err.count('\n'), 1) << run.Context().toStdString();
    EXPECT_TRUE(run.Err.contains(pdf.toUtf8())) << run.Context().toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(CliPrintFixture, UnknownPrintersAndAnEmptyJobAreRefusedWithAReason)
{
    // One solution is made first; each case then writes its own ini before rendering, so one
    // case's settings never carry into the next.
    const QString sol = dir.filePath(QStringLiteral("run.sol"));
    ASSERT_EQ(optimise({QStringLiteral("--sol"), sol}).ExitCode, 0);
    struct
    {
        QStringList Arguments;
        QByteArray Ini;
        QByteArray Reason;
    } const cases[] = {
        {{QStringLiteral("--printer"), QStringLiteral("No such printer")},
         "",
         "there is no printer \"No such printer\""},
        {{QStringLiteral("--printer"), QStringLiteral("PDF file")}, "", "use --pdf FILE"},
        {{QStringLiteral("--pdf"), dir.filePath(QStringLiteral("none.pdf"))},
         "[PrintSettings]\r\nPrintScheme=0\r\n",
         "Its nothing to print! Please check the print settings."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Reason.toStdString());
        WriteFile(ini, c.Ini);
        const TRun run = Cli(QStringList{QStringLiteral("render"), sol} + c.Arguments);
        EXPECT_EQ(run.ExitCode, 1) << run.Context().toStdString();
        EXPECT_EQ(run.Err.count('\n'), 1) << run.Context().toStdString();
        EXPECT_TRUE(run.Err.contains(c.Reason)) << run.Context().toStdString();
    }
    // The refused empty job must not have created its PDF.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.pdf"))));
}

TEST_F(CliPrintFixture, LabelSettingsBeyondAnyPaperStillPrintTheLabels)
{
    // A font of two billion points was measured size by size, and a label sheet of a thousand kilometres
    // laid out, for minutes and gigabytes.
    const QString sol = dir.filePath(QStringLiteral("run.sol"));
    ASSERT_EQ(optimise({QStringLiteral("--sol"), sol}).ExitCode, 0);
    // The font limit is the largest int and the label paper 1e9 each way; the render must still
    // finish and put every label on one page with some ink on it.
    WriteFile(ini, "[PrintSettings]\r\nPrintScheme=0\r\nPrintEtickets=1\r\n"
                   "[EtickietsSettings]\r\nEtiMaxFontSize=2147483647\r\nReplacePapierDimensions=1\r\n"
                   "PapierLength=1e9\r\nPapierWidth=1e9\r\n");
    const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
    const TRun run = Cli({QStringLiteral("render"), sol, QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(run.ExitCode, 0) << run.Context().toStdString();
    EXPECT_EQ(pdfPages(pdf), 1) << "every label on one sheet of 2 x 2 m";
    EXPECT_GT(inkOfFirstPage(pdf, dir.path()), 0);
}

namespace {

// Looks only in the system tool folders, giving an empty string when the tool is not there.
QString systemTool(const QString &aName)
{
    return QStandardPaths::findExecutable(
        aName, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"), QStringLiteral("/sbin")});
}

// Runs a tool with a one-minute limit; true only for a normal exit with code 0, and aOutput is
// filled only then.
bool runTool(const QString &aName, const QStringList &aArguments, QString *aOutput = nullptr)
{
    const QString program = systemTool(aName);
    if (program.isEmpty())
        return false;
    QProcess process;
    process.start(program, aArguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    if (aOutput)
        *aOutput = QString::fromUtf8(process.readAllStandardOutput());
    return true;
}

// A CUPS queue of the test's own on the cups-pdf back end (as tools/test-printer.sh makes "KestrixPDF"),
// stopped so that a job it takes waits and prints nothing; removed with its jobs at the end.
struct TStoppedQueue
{
    // The process id in the name keeps test processes that run at once from sharing a queue.
    QString Name = QStringLiteral("KestrixRefusing%1").arg(QCoreApplication::applicationPid());
    bool Made = false;

    TStoppedQueue()
    {
        // lpadmin -E adds the queue enabled and accepting, then cupsdisable stops it; Made is true
        // only when both steps succeed, and only then does the destructor remove the queue.
        Made = runTool(QStringLiteral("lpadmin"),
                       {QStringLiteral("-p"), Name, QStringLiteral("-v"), QStringLiteral("cups-pdf:/"),
                        QStringLiteral("-P"), QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"),
                        QStringLiteral("-E")})
               && runTool(QStringLiteral("cupsdisable"), {Name});
    }
    ~TStoppedQueue()
    {
        if (Made)
            runTool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), Name});
    }

    // lpstat -o prints one line per waiting job, so an empty queue gives 0 and a failed lpstat -1.
    int Jobs() const
    {
        QString output;
        if (!runTool(QStringLiteral("lpstat"), {QStringLiteral("-o"), Name}, &output))
            return -1;
        return int(output.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
    }
};

} // namespace

TEST_F(CliPrintFixture, AJobThePrinterRefusesExitsOneWithTheReason)
{
    const QString sol = dir.filePath(QStringLiteral("run.sol"));
    ASSERT_EQ(optimise({QStringLiteral("--sol"), sol}).ExitCode, 0);
    const TStoppedQueue queue;
    // Without a queue the test is skipped, except when CI is "true", where it fails so a machine
    // without the printer setup cannot pass unnoticed.
    if (!queue.Made) {
        const char *reason = "no CUPS queue can be added here: run tools/test-printer.sh as root";
        if (qEnvironmentVariable("CI") == QStringLiteral("true"))
            FAIL() << reason;
        GTEST_SKIP() << reason;
    }

    // CUPS refuses a job of more copies than 9,999 as a whole: the job goes with as many as it takes.
    WriteFile(ini, "[PrintSettings]\r\nSchemeCountOfCopies=1000000000\r\n");
    // The render must succeed and leave exactly one job waiting in the stopped queue.
    const TRun copies = Cli({QStringLiteral("render"), sol, QStringLiteral("--printer"), queue.Name});
    EXPECT_EQ(copies.ExitCode, 0) << copies.Context().toStdString();
    EXPECT_EQ(queue.Jobs(), 1) << "the job waits in the stopped queue";

    // A queue that takes no jobs.
    ASSERT_TRUE(runTool(QStringLiteral("cupsreject"), {queue.Name}));
    // An empty ini brings back the default settings, so only the refusal can fail this run.
    WriteFile(ini, "");
    const TRun refused = Cli({QStringLiteral("render"), sol, QStringLiteral("--printer"), queue.Name});
    EXPECT_EQ(refused.ExitCode, 1) << refused.Context().toStdString();
    EXPECT_EQ(refused.Err.count('\n'), 1) << refused.Context().toStdString();
    const QByteArray reason = QByteArray("The printer \"") + queue.Name.toUtf8() + "\" refused the print job";
    EXPECT_TRUE(refused.Err.contains(reason)) << refused.Context().toStdString();
    // The count still at 1 shows that the refused job never reached the queue.
    EXPECT_EQ(queue.Jobs(), 1) << "nothing was added";
}
