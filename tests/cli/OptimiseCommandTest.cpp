// Runs the built kestrix-cli optimise on parts files and on a small library written here with the
// library store's own writers.

#include "base/uRandom.h"
#include "model/uCutItem.h"
#include "model/uCutTool.h"
#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"
#include "model/uStorageSheet.h"
#include "storage/uSaveSetManager.h"
#include "support/CliRunner.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <thread>

using kestrix::test::ReadFile;
using kestrix::test::RunCli;
using kestrix::test::TRun;
using kestrix::test::WriteFile;

namespace {

// The order matters: kCriteria.mid(0, 5) takes waste to packets and leaves out current, and the
// "best" object of a report must have exactly as many keys as this list.
const QStringList kCriteria{QStringLiteral("waste"), QStringLiteral("schemes"), QStringLiteral("cut-length"),
                            QStringLiteral("cuts"),  QStringLiteral("packets"), QStringLiteral("current")};

// Several sizes, a grain part and a name with a comma and quotes.
const char *const kKitchenParts = "name,length,width,count,grain\r\n"
                                  "Door,715.5,396,4,1\r\n"
                                  "Side,720,560,2,1\r\n"
                                  "\"Shelf, top \"\"A\"\"\",564,300,6\r\n"
                                  "Back,1200,720,1,0\r\n"
                                  "Plinth,1196,100,3\r\n";

// The defaults: machine precision of whole millimetres, display in millimetres.
struct CliOptimiseFixture : kestrix::test::TCliFixture
{
    // Writes aContent into the fixture's directory and returns the path. Calling it again with the
    // same name overwrites the file, so a loop over cases reuses parts.csv. A second file in the
    // same test, such as offcuts.csv, needs its own name.
    QString writeParts(const QByteArray &aContent, const QString &aName = QStringLiteral("parts.csv")) const
    {
        const QString path = dir.filePath(aName);
        WriteFile(path, aContent);
        return path;
    }

    static TRun run(const QStringList &aArguments) { return RunCli(aArguments); }

    // Puts the subcommand first, so every option in aArguments follows "optimise", and runs it
    // through the fixture's Cli.
    TRun optimise(const QStringList &aArguments) const { return Cli(QStringList{QStringLiteral("optimise")} + aArguments); }

    // An ad-hoc run of aParts on a sheet of aSheetSize with a fixed seed, reported as JSON.
    TRun optimiseParts(const QString &aParts, const QString &aSheetSize, const QStringList &aMore = {}) const
    {
        // Only the parts file, the sheet size and --json are added here; no --seed is. A test that
        // needs a repeatable run passes --seed in aMore, which comes after these options.
        return optimise(QStringList{QStringLiteral("--parts"), aParts, QStringLiteral("--sheet-size"), aSheetSize,
                                    QStringLiteral("--json")}
                        + aMore);
    }

    // The report is one line.
    static QJsonObject json(const TRun &aRun)
    {
        // EXPECT rather than ASSERT, so a report spread over several lines is recorded as a
        // failure and parsing still goes on. A count of exactly one '\n' means one line ended by
        // its newline.
        EXPECT_EQ(aRun.Out.count('\n'), 1) << aRun.Context().toStdString();
        return Json(aRun);
    }

    static QJsonObject best(const QJsonObject &aReport, const QString &aCriterion)
    {
        // A missing key gives an undefined value, and toObject() on it gives an empty object. A
        // criterion absent from the report therefore yields an empty record, and the field checks
        // that follow fail on it without a crash.
        return aReport.value(QStringLiteral("best")).toObject().value(aCriterion).toObject();
    }

    // The report without what depends on the machine's speed.
    static QJsonObject withoutTiming(QJsonObject aReport)
    {
        // aReport is taken by value, so the caller's report keeps these keys. With the two timing
        // keys gone, two runs can be compared whole with ==.
        aReport.remove(QStringLiteral("seconds"));
        aReport.remove(QStringLiteral("passes_per_second"));
        return aReport;
    }
};

} // namespace

// ---- Runs -----------------------------------------------------------------------------------------------

TEST_F(CliOptimiseFixture, TheSameSeedAndPassesGiveTheSameReport)
{
    const QString parts = writeParts(kKitchenParts);
    // The single chain: the pass numbers below are the chain's.
    const QStringList options{QStringLiteral("--seed"),    QStringLiteral("7"),    QStringLiteral("--passes"),
                              QStringLiteral("300"),       QStringLiteral("--trim"), QStringLiteral("10"),
                              QStringLiteral("--threads"), QStringLiteral("chain")};
    // Two runs with identical options and seed. Their reports must match key for key once timing
    // is removed.
    const TRun first = optimiseParts(parts, QStringLiteral("2800x2070"), options);
    const TRun second = optimiseParts(parts, QStringLiteral("2800x2070"), options);
    ASSERT_EQ(first.ExitCode, 0) << first.Context().toStdString();
    ASSERT_EQ(second.ExitCode, 0) << second.Context().toStdString();
    // A successful run writes nothing to stderr.
    EXPECT_TRUE(first.Err.isEmpty()) << first.Context().toStdString();

    const QJsonObject report = json(first);
    EXPECT_EQ(withoutTiming(report), withoutTiming(json(second)));
    EXPECT_EQ(report.value(QStringLiteral("status")).toInt(-1), 0);
    // The default "?" makes a missing or non-string message fail. The report must hold a message
    // that is an empty string.
    EXPECT_EQ(report.value(QStringLiteral("message")).toString(QStringLiteral("?")), QString());
    // The default of false makes a missing "valid" key fail, as does a false value.
    EXPECT_TRUE(report.value(QStringLiteral("valid")).toBool(false));
    EXPECT_EQ(report.value(QStringLiteral("passes")).toInt(), 300);
    EXPECT_EQ(report.value(QStringLiteral("criterion")).toString(), QStringLiteral("waste"));
    EXPECT_TRUE(report.value(QStringLiteral("seconds")).isDouble());
    EXPECT_TRUE(report.value(QStringLiteral("passes_per_second")).isDouble());
    // The twelve keys every best record carries. The size check further down makes sure a record
    // has no keys beyond these.
    const QStringList fields{
        QStringLiteral("valid"),         QStringLiteral("num"),           QStringLiteral("schemes"),
        QStringLiteral("sheets"),        QStringLiteral("materials"),     QStringLiteral("waste_percent"),
        QStringLiteral("yield_percent"), QStringLiteral("cut_length_mm"), QStringLiteral("cuts"),
        QStringLiteral("packets"),       QStringLiteral("points"),        QStringLiteral("seed")};
    // Exactly one best record per criterion in kCriteria, six in all.
    EXPECT_EQ(report.value(QStringLiteral("best")).toObject().keys().size(), kCriteria.size());
    for (const QString &criterion : kCriteria) {
        SCOPED_TRACE(criterion.toStdString());
        const QJsonObject record = best(report, criterion);
        for (const QString &field : fields)
            EXPECT_TRUE(record.contains(field)) << field.toStdString();
        EXPECT_EQ(record.size(), fields.size());
        EXPECT_TRUE(record.value(QStringLiteral("valid")).toBool());
        EXPECT_GE(record.value(QStringLiteral("sheets")).toInt(), 1);
        EXPECT_GT(record.value(QStringLiteral("yield_percent")).toDouble(), 0.0);
    }
    // The latest pass is the 300th: 295 random passes came before it.
    EXPECT_EQ(best(report, QStringLiteral("current")).value(QStringLiteral("num")).toInt(), 294);

    // Another seed starts elsewhere.
    QStringList otherOptions = options;
    // Index 1 is the value after "--seed" (index 0), so only the seed changes, from 7 to 8, and
    // passes, trim and threads stay as they were.
    otherOptions[1] = QStringLiteral("8");
    const TRun other = optimiseParts(parts, QStringLiteral("2800x2070"), otherOptions);
    ASSERT_EQ(other.ExitCode, 0) << other.Context().toStdString();
    // Compares the seed of the latest pass's record in the two runs, which must differ.
    EXPECT_NE(best(json(other), QStringLiteral("current")).value(QStringLiteral("seed")),
              best(report, QStringLiteral("current")).value(QStringLiteral("seed")));
}

// Checks that the given --seed, read as a 32-bit value, is the seed reported for the first five
// criteria after a short single-chain run.
TEST_F(CliOptimiseFixture, TheSeedIsWhereEveryStrategyFirstStarts)
{
    const QString parts = writeParts(kKitchenParts);
    const struct
    {
        const char *Seed;
        // The seed as it comes back in the report, a signed 32-bit int. 4294967295 (2^32 - 1) is
        // reported as -1. 2147483648 (2^31) is reported as INT_MIN, written -2147483647 - 1
        // because the literal 2147483648 does not fit an int.
        int Reported;
    } cases[] = {{"42", 42}, {"-123", -123}, {"4294967295", -1}, {"2147483648", -2147483647 - 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Seed);
        // The new order stores no seeds, so the task's seeds of all criteria are the given state, and
        // in the single chain strategies 0 to 4 each start from it: the same result five times, kept
        // (with its seed) by the first pass.
        const TRun result = optimiseParts(parts, QStringLiteral("2800x2070"),
                                          {QStringLiteral("--seed"), QLatin1String(c.Seed), QStringLiteral("--passes"),
                                           QStringLiteral("5"), QStringLiteral("--threads"), QStringLiteral("chain")});
        ASSERT_EQ(result.ExitCode, 0) << result.Context().toStdString();
        const QJsonObject report = json(result);
        EXPECT_EQ(report.value(QStringLiteral("passes")).toInt(), 5);
        // current is left out: it holds the latest pass of the five, not the first.
        for (const QString &criterion : kCriteria.mid(0, 5))
            EXPECT_EQ(best(report, criterion).value(QStringLiteral("seed")).toInt(), c.Reported)
                << criterion.toStdString();
    }
}

TEST_F(CliOptimiseFixture, ASinglePartOfTheSheetsSizeFillsItExactly)
{
    // A single part exactly the size of the sheet, including the quarter millimetre in 500.25.
    const QString parts = writeParts("name,length,width,count\nPanel,1000,500.25,1\n");
    const TRun result = optimiseParts(
        parts, QStringLiteral("1000x500.25"),
        {QStringLiteral("--seed"), QStringLiteral("1"), QStringLiteral("--passes"), QStringLiteral("10")});
    ASSERT_EQ(result.ExitCode, 0) << result.Context().toStdString();
    const QJsonObject report = json(result);
    for (const QString &criterion : kCriteria) {
        SCOPED_TRACE(criterion.toStdString());
        const QJsonObject record = best(report, criterion);
        EXPECT_TRUE(record.value(QStringLiteral("valid")).toBool());
        // The part is the sheet, so the whole board is used and no cut is made. That is why the
        // checks below expect zero cuts.
        EXPECT_DOUBLE_EQ(record.value(QStringLiteral("yield_percent")).toDouble(), 100.0);
        EXPECT_DOUBLE_EQ(record.value(QStringLiteral("waste_percent")).toDouble(), 0.0);
        EXPECT_EQ(record.value(QStringLiteral("schemes")).toInt(), 1);
        EXPECT_EQ(record.value(QStringLiteral("sheets")).toInt(), 1);
        EXPECT_EQ(record.value(QStringLiteral("cuts")).toInt(), 0);
    }
}

TEST_F(CliOptimiseFixture, TheSolutionOfTheChosenCriterionHoldsEveryPiece)
{
    const QString parts = writeParts(kKitchenParts);
    for (const QString &criterion : kCriteria) {
        SCOPED_TRACE(criterion.toStdString());
        // Each criterion in turn is chosen with --criterion. The report's "solution" must then be
        // the layout of that criterion's best record.
        const TRun result = optimiseParts(parts, QStringLiteral("2800x2070"),
                                          {QStringLiteral("--seed"), QStringLiteral("5"), QStringLiteral("--passes"),
                                           QStringLiteral("50"), QStringLiteral("--criterion"), criterion});
        ASSERT_EQ(result.ExitCode, 0) << result.Context().toStdString();
        const QJsonObject report = json(result);
        const QJsonObject solution = report.value(QStringLiteral("solution")).toObject();
        const QJsonArray schemes = solution.value(QStringLiteral("schemes")).toArray();
        ASSERT_FALSE(schemes.isEmpty());
        int pieces = 0;
        int boards = 0;
        for (const QJsonValue &scheme : schemes) {
            const QJsonObject s = scheme.toObject();
            // A scheme is one layout repeated on "count" boards with "elements" pieces on each.
            // The pieces it yields are count * elements, and the boards it uses are count.
            pieces += s.value(QStringLiteral("count")).toInt() * s.value(QStringLiteral("elements")).toInt();
            boards += s.value(QStringLiteral("count")).toInt();
        }
        // The kitchen order has 4 Door, 2 Side, 6 Shelf, 1 Back and 3 Plinth, so 16 pieces in all.
        EXPECT_EQ(pieces, 4 + 2 + 6 + 1 + 3) << "every piece of the order, counted with repeats";
        const QJsonObject chosen = best(report, criterion);
        // The boards summed over the schemes must equal the chosen record's "materials", and the
        // number of distinct schemes must equal its "schemes".
        EXPECT_EQ(boards, chosen.value(QStringLiteral("materials")).toInt());
        EXPECT_EQ(schemes.size(), chosen.value(QStringLiteral("schemes")).toInt());
    }
}

TEST_F(CliOptimiseFixture, AHundredThousandPiecesAreCut)
{
    // One line with a count of 100000 of the same 100 x 50 part.
    const QString parts = writeParts("name,length,width,count\nPeg,100,50,100000\n");
    const TRun result =
        optimiseParts(parts, QStringLiteral("2800x2070"),
                      {QStringLiteral("--seed"), QStringLiteral("3"), QStringLiteral("--passes"), QStringLiteral("1")});
    ASSERT_EQ(result.ExitCode, 0) << result.Context().toStdString();
    const QJsonObject waste = best(json(result), QStringLiteral("waste"));
    // The worked bound for the check below: 100000 x 5000 mm² = 500,000,000 mm², and one board is
    // 2800 x 2070 = 5,796,000 mm². That is 86.27 boards of area, so at least 87 whole boards.
    EXPECT_TRUE(waste.value(QStringLiteral("valid")).toBool());
    // 100000 pieces of 5000 mm² need at least 87 boards of 2800 x 2070.
    EXPECT_GE(waste.value(QStringLiteral("sheets")).toInt(), 87);
}

// The run ends early enough to build its result within the budget: the time it took to build its first
// plan before the end. The result it reports is the one its best record describes.
TEST_F(CliOptimiseFixture, SecondsStopTheRunOnceTheTimeIsUp)
{
    const QString parts = writeParts(kKitchenParts);
    // A time budget of 0.3 seconds is given instead of --passes, so the number of passes depends
    // on the machine; only lower bounds are checked.
    const TRun result = optimiseParts(
        parts, QStringLiteral("2800x2070"),
        {QStringLiteral("--seconds"), QStringLiteral("0.3"), QStringLiteral("--seed"), QStringLiteral("4")});
    ASSERT_EQ(result.ExitCode, 0) << result.Context().toStdString();
    const QJsonObject report = json(result);
    EXPECT_GT(report.value(QStringLiteral("seconds")).toDouble(), 0.0);
    EXPECT_GE(report.value(QStringLiteral("passes")).toInt(), 1);
    EXPECT_GT(report.value(QStringLiteral("passes_per_second")).toDouble(), 0.0);
    const QJsonObject chosen = best(report, QStringLiteral("waste"));
    const QJsonArray schemes =
        report.value(QStringLiteral("solution")).toObject().value(QStringLiteral("schemes")).toArray();
    int boards = 0;
    for (const QJsonValue &scheme : schemes)
        boards += scheme.toObject().value(QStringLiteral("count")).toInt();
    // The same consistency check as for a counted run: the printed solution is the one the waste
    // record describes.
    EXPECT_EQ(boards, chosen.value(QStringLiteral("materials")).toInt());
    EXPECT_EQ(schemes.size(), chosen.value(QStringLiteral("schemes")).toInt());
}

// A budget spent before any plan says so, rather than that no pass found a way to cut the order: here
// reading the order and setting it up take longer than a microsecond.
TEST_F(CliOptimiseFixture, TimeThatRunsOutBeforeAnyPlanIsNamed)
{
    const QString parts = writeParts(kKitchenParts);
    // The same message is expected whether the run uses the single chain, one thread or two.
    for (const char *threads : {"chain", "1", "2"}) {
        SCOPED_TRACE(threads);
        const TRun result = optimiseParts(parts, QStringLiteral("2800x2070"),
                                          {QStringLiteral("--seconds"), QStringLiteral("0.000001"),
                                           QStringLiteral("--threads"), QLatin1String(threads)});
        // The budget running out before any plan is a failed run, exit code 2, not an argument
        // error.
        EXPECT_EQ(result.ExitCode, 2) << result.Context().toStdString();
        // The budget is echoed as the program formats it: 0.000001 appears as 1e-06.
        EXPECT_TRUE(result.Err.contains("the time ran out (--seconds 1e-06) before the optimiser started: reading "
                                        "and setting up the order took"))
            << result.Context().toStdString();
        // Keeps this case apart from the message for a run in which passes ran but none found a
        // plan.
        EXPECT_FALSE(result.Err.contains("no pass found")) << result.Context().toStdString();
        // A JSON report is still printed on stdout. The default of true in toBool makes a missing
        // "valid" key fail, and the default of -1 makes a missing "passes" key fail.
        const QJsonObject report = json(result);
        EXPECT_FALSE(report.value(QStringLiteral("valid")).toBool(true));
        EXPECT_EQ(report.value(QStringLiteral("passes")).toInt(-1), 0);
        EXPECT_TRUE(report.value(QStringLiteral("message")).toString().contains(QStringLiteral("the time ran out")));
    }
}

TEST_F(CliOptimiseFixture, TheCriterionIsReportedAsChosen)
{
    const QString parts = writeParts(kKitchenParts);
    for (const QString &criterion : kCriteria) {
        SCOPED_TRACE(criterion.toStdString());
        const TRun result =
            optimiseParts(parts, QStringLiteral("2800x2070"),
                          {QStringLiteral("--passes"), QStringLiteral("6"), QStringLiteral("--criterion"), criterion});
        ASSERT_EQ(result.ExitCode, 0) << result.Context().toStdString();
        EXPECT_EQ(json(result).value(QStringLiteral("criterion")).toString(), criterion);
    }
}

TEST_F(CliOptimiseFixture, WithoutJsonASummaryMarksTheChosenCriterion)
{
    // The file is named kitchen.csv because the summary names the order after the parts file
    // without its extension.
    const QString parts = writeParts(kKitchenParts, QStringLiteral("kitchen.csv"));
    const TRun result = optimise({QStringLiteral("--parts"), parts, QStringLiteral("--sheet-size"),
                                  QStringLiteral("2800x2070"), QStringLiteral("--passes"), QStringLiteral("20"),
                                  QStringLiteral("--criterion"), QStringLiteral("cuts")});
    ASSERT_EQ(result.ExitCode, 0) << result.Context().toStdString();
    const QString text = QString::fromUtf8(result.Out);
    // Without --json the output is a text summary rather than a JSON object.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Order \"kitchen\" on sheet"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("(2800 x 2070 mm)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("20 passes in "))) << text.toStdString();
    // The chosen criterion's line starts with its name followed by " *". The leading '\n' ties the
    // match to the start of a line. waste, the criterion when none is given, must then not carry
    // the mark.
    EXPECT_TRUE(text.contains(QStringLiteral("\ncuts *"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("\nwaste *"))) << text.toStdString();
}

// ---- Search mode and threads ----------------------------------------------------------------------------

TEST_F(CliOptimiseFixture, TheSearchAndThreadsComeFromTheOptionsElseFromTheIni)
{
    // hardware_concurrency() may return 0 when the count is unknown. Clamping to 1..64 gives the
    // thread count a run without options is expected to report; 64 is also the highest --threads
    // accepts.
    const int cores = std::clamp(int(std::thread::hardware_concurrency()), 1, 64);
    // An ini that picks the deep search on three threads. Its lines end in CRLF.
    const QByteArray deepOnThree = "[EngineSettings]\r\nSearchMode=smDeep\r\nOptimiserThreads=3\r\n";
    const struct
    {
        const char *Name;
        QByteArray Ini;
        QStringList Options;
        const char *Search;
        // The thread count in the JSON report. 0 stands for the single chain, and the deep search
        // asked for the chain reports 1.
        int Threads;
        // The exact summary line. "thread" is singular only when the count is 1, hence the cores
        // == 1 test in the default cases.
        QString Line;
    } cases[] = {
        {"defaults: classic on every core", "", {}, "classic", cores,
         QStringLiteral("Search: classic, %1 thread%2").arg(cores).arg(cores == 1 ? "" : "s")},
        {"the ini's", deepOnThree, {}, "deep", 3, QStringLiteral("Search: deep, 3 threads")},
        {"the options over the ini's",
         deepOnThree,
         {QStringLiteral("--search"), QStringLiteral("classic"), QStringLiteral("--threads"), QStringLiteral("chain")},
         "classic", 0, QStringLiteral("Search: classic, single chain")},
        {"one thread", "", {QStringLiteral("--threads=1")}, "classic", 1, QStringLiteral("Search: classic, 1 thread")},
        {"the most threads", "", {QStringLiteral("--threads"), QStringLiteral("64")}, "classic", 64,
         QStringLiteral("Search: classic, 64 threads")},
        {"the deep search has no chain",
         "",
         {QStringLiteral("--search"), QStringLiteral("deep"), QStringLiteral("--threads"), QStringLiteral("chain")},
         "deep", 1, QStringLiteral("Search: deep, 1 thread")},
        {"more threads in the ini than a run takes", "[EngineSettings]\r\nOptimiserThreads=500\r\n", {}, "classic", 64,
         QStringLiteral("Search: classic, 64 threads")},
        {"fewer than none in the ini", "[EngineSettings]\r\nOptimiserThreads=-2\r\nSearchMode=smBogus\r\n", {},
         "classic", cores, QStringLiteral("Search: classic, %1 thread%2").arg(cores).arg(cores == 1 ? "" : "s")},
    };
    const QString parts = writeParts(kKitchenParts);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // The ini is rewritten for every case. An empty QByteArray leaves it empty, which gives
        // the defaults.
        WriteFile(ini, c.Ini);
        // Seed and passes are fixed and the case's options follow them, so a case's --threads or
        // --search is the last one given.
        const QStringList run = QStringList{QStringLiteral("--seed"), QStringLiteral("2"), QStringLiteral("--passes"),
                                            QStringLiteral("12")}
                                + c.Options;
        const TRun result = optimiseParts(parts, QStringLiteral("2800x2070"), run);
        ASSERT_EQ(result.ExitCode, 0) << result.Context().toStdString();
        const QJsonObject report = json(result);
        EXPECT_EQ(report.value(QStringLiteral("search")).toString(), QLatin1String(c.Search));
        EXPECT_EQ(report.value(QStringLiteral("threads")).toInt(-1), c.Threads);

        // The same run again without --json, to check the summary line as well as the JSON keys.
        const TRun text = optimise(
            QStringList{QStringLiteral("--parts"), parts, QStringLiteral("--sheet-size"), QStringLiteral("2800x2070")}
            + run);
        ASSERT_EQ(text.ExitCode, 0) << text.Context().toStdString();
        // The output is split into lines, and one of them must equal the expected line exactly.
        EXPECT_TRUE(QString::fromUtf8(text.Out).split(u'\n').contains(c.Line)) << text.Context().toStdString();
    }
}

// A refused task says what it would have run with, as a finished one does.
TEST_F(CliOptimiseFixture, ARefusedTaskReportsItsSearchToo)
{
    // A header with no parts, which the optimiser refuses as an empty set.
    const QString parts = writeParts("name,length,width,count\n");
    const TRun result = optimiseParts(parts, QStringLiteral("2800x2070"),
                                      {QStringLiteral("--search"), QStringLiteral("deep"), QStringLiteral("--threads"),
                                       QStringLiteral("5")});
    // Even though the task is refused, the report carries the search and the thread count the run
    // was given.
    EXPECT_EQ(result.ExitCode, 2) << result.Context().toStdString();
    const QJsonObject report = json(result);
    EXPECT_EQ(report.value(QStringLiteral("search")).toString(), QStringLiteral("deep"));
    EXPECT_EQ(report.value(QStringLiteral("threads")).toInt(), 5);
}

// The single chain is the optimiser as it always ran: these are the best results the tool reported for
// this order, seed and budget before it had threads, and a change to them is a change to every seeded
// run users have kept.
TEST_F(CliOptimiseFixture, TheChainGivesTheResultsSeededRunsAlwaysGave)
{
    // Expected best records for the same run as the first test: seed 7, 300 passes, trim 10,
    // single chain. Num is the pass that found the record; Seed is the 32-bit seed of that pass,
    // which is why several are negative.
    const struct
    {
        const char *Criterion;
        int Num;
        std::int32_t Seed;
        int Cuts;
        double CutLength;
        int Packets;
    } expected[] = {
        {"waste", 124, -146192053, 26, 30196, 7},      {"schemes", 124, -146192053, 26, 30196, 7},
        {"cut-length", 44, -2033652839, 25, 28459, 6}, {"cuts", 113, 482163703, 24, 28694.5, 6},
        {"packets", 280, 1575773786, 25, 30538, 5},    {"current", 294, -2143972185, 27, 33918.5, 8},
    };
    const QString parts = writeParts(kKitchenParts);
    const TRun result = optimiseParts(parts, QStringLiteral("2800x2070"),
                                      {QStringLiteral("--seed"), QStringLiteral("7"), QStringLiteral("--passes"),
                                       QStringLiteral("300"), QStringLiteral("--trim"), QStringLiteral("10"),
                                       QStringLiteral("--threads"), QStringLiteral("chain")});
    ASSERT_EQ(result.ExitCode, 0) << result.Context().toStdString();
    const QJsonObject report = json(result);
    for (const auto &e : expected) {
        SCOPED_TRACE(e.Criterion);
        const QJsonObject record = best(report, QLatin1String(e.Criterion));
        EXPECT_EQ(record.value(QStringLiteral("num")).toInt(), e.Num);
        EXPECT_EQ(record.value(QStringLiteral("seed")).toInt(), e.Seed);
        EXPECT_EQ(record.value(QStringLiteral("cuts")).toInt(), e.Cuts);
        // EXPECT_DOUBLE_EQ, since cut lengths can end in half millimetres, as 28694.5 does.
        EXPECT_DOUBLE_EQ(record.value(QStringLiteral("cut_length_mm")).toDouble(), e.CutLength);
        EXPECT_EQ(record.value(QStringLiteral("packets")).toInt(), e.Packets);
        // Every best record for this order uses one board.
        EXPECT_EQ(record.value(QStringLiteral("materials")).toInt(), 1);
    }
}

// For a seed and a budget the threads change nothing, in either search: the report is the same on one
// thread and on four but for the time it took and the threads it names.
TEST_F(CliOptimiseFixture, OneThreadAndFourGiveTheSameRun)
{
    const QString parts = writeParts(kKitchenParts);
    // Both searches are checked, each on one thread and on four threads.
    for (const char *search : {"classic", "deep"}) {
        SCOPED_TRACE(search);
        // Index 0 holds the one-thread report and index 1 the four-thread report.
        QJsonObject reports[2];
        for (int i = 0; i < 2; ++i) {
            const TRun result = optimiseParts(
                parts, QStringLiteral("2800x2070"),
                {QStringLiteral("--seed"), QStringLiteral("11"), QStringLiteral("--passes"), QStringLiteral("60"),
                 QStringLiteral("--search"), QLatin1String(search), QStringLiteral("--threads"),
                 i == 0 ? QStringLiteral("1") : QStringLiteral("4")});
            ASSERT_EQ(result.ExitCode, 0) << result.Context().toStdString();
            reports[i] = json(result);
            EXPECT_EQ(reports[i].value(QStringLiteral("threads")).toInt(), i == 0 ? 1 : 4);
            // "threads" is removed as well as the timing keys: it is the one key that differs
            // between the two runs by design.
            for (const char *timing : {"seconds", "passes_per_second", "threads"})
                reports[i].remove(QLatin1String(timing));
        }
        EXPECT_EQ(reports[0], reports[1]);
        // Both runs did the full 60 passes, so the equality covers equal work.
        EXPECT_EQ(reports[0].value(QStringLiteral("passes")).toInt(), 60);
    }
}

// ---- Off-cuts and stock ---------------------------------------------------------------------------------

TEST_F(CliOptimiseFixture, AnOffcutOfThePartsSizeIsCutInsteadOfABoard)
{
    // A part of 500 x 300 and an off-cut of exactly 500 x 300.
    const QString parts = writeParts("name,length,width,count\nPanel,500,300,1\n");
    // The off-cut's name holds a comma inside quotes, so the off-cuts file goes through the same
    // CSV quoting as the parts file. It gets its own file name so it does not overwrite parts.csv.
    const QString offcuts =
        writeParts("name,length,width,count\n\"Left, over\",500,300,1\n", QStringLiteral("offcuts.csv"));
    const TRun result = optimiseParts(parts, QStringLiteral("2800x2070"),
                                      {QStringLiteral("--offcuts"), offcuts, QStringLiteral("--seed"),
                                       QStringLiteral("5"), QStringLiteral("--passes"), QStringLiteral("10")});
    ASSERT_EQ(result.ExitCode, 0) << result.Context().toStdString();
    const QJsonObject waste = best(json(result), QStringLiteral("waste"));
    // materials is 1 while sheets is 0: the one piece of stock used is the off-cut, counted in
    // materials but not as a full sheet. The yield is then 100 %.
    EXPECT_EQ(waste.value(QStringLiteral("materials")).toInt(), 1);
    EXPECT_EQ(waste.value(QStringLiteral("sheets")).toInt(), 0);
    EXPECT_DOUBLE_EQ(waste.value(QStringLiteral("yield_percent")).toDouble(), 100.0);
}

// ---- The optimiser's refusals ---------------------------------------------------------------------------

TEST_F(CliOptimiseFixture, ARefusedTaskPrintsItsMessageAndExitsWithTwo)
{
    // The optimiser's message for a part that cannot fit, matched word for word. It is compared
    // exactly with the report's message, so its text must stay as written here.
    const char *const tooBig = "One or more elements to cut is too big (or to small) in compare to corresponding "
                               "dimension of sheet (include values of precut and minimum cut width) or restrictions "
                               "for item dimensions.";
    // Status is the optimiser's status number for the refusal. Every case is expected to exit with
    // code 2, whatever the status.
    const struct
    {
        const char *Name;
        QByteArray Parts;
        QStringList More;
        int Status;
        const char *Message;
    } cases[] = {
        {"header only", "name,length,width,count\n", {}, 2, "It is no elements in set to cut."},
        {"empty file", "", {}, 2, "It is no elements in set to cut."},
        {"tiny part", "h\nChip,0.999,300,1\n", {}, 11, tooBig},
        {"zero length", "h\nNothing,0,300,1\n", {}, 11, tooBig},
        {"negative width", "h\nMinus,300,-5,1\n", {}, 11, tooBig},
        {"larger than the sheet", "h\nGiant,3000,300,1\n", {}, 3, tooBig},
        {"trim beyond 32 bits with the kerf",
         "h\nSmall,200,200,1\n",
         {QStringLiteral("--trim"), QStringLiteral("2147480")},
         3,
         tooBig},
        {"more than the stock",
         "h\nBig,2000,2000,3\n",
         {QStringLiteral("--stock"), QStringLiteral("2")},
         5,
         "Area of set is too big - more like sheets area."},
        {"no boards in stock",
         "h\nBig,200,200,1\n",
         {QStringLiteral("--stock"), QStringLiteral("0")},
         5,
         "Area of set is too big - more like sheets area."},
        {"saw too short",
         "h\nBig,200,200,1\n",
         {QStringLiteral("--max-cut"), QStringLiteral("2000")},
         1,
         "Maximum distance of cut is less than smaller of sheet's dimensions."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString parts = writeParts(c.Parts);
        const TRun result = optimiseParts(parts, QStringLiteral("2800x2070"), c.More);
        // Every refusal exits with 2, whatever the optimiser's status.
        EXPECT_EQ(result.ExitCode, 2) << result.Context().toStdString();
        const QJsonObject report = json(result);
        EXPECT_EQ(report.value(QStringLiteral("status")).toInt(), c.Status);
        EXPECT_EQ(report.value(QStringLiteral("message")).toString(), QString::fromUtf8(c.Message));
        // No pass runs on a refused task. The default of -1 makes a missing "passes" key fail.
        EXPECT_EQ(report.value(QStringLiteral("passes")).toInt(-1), 0);
        EXPECT_FALSE(best(report, QStringLiteral("waste")).value(QStringLiteral("valid")).toBool(true));
        // stderr starts with the program's prefix and the optimiser's message, and holds one line
        // in all. startsWith leaves room for what follows the message on that line.
        EXPECT_TRUE(result.Err.startsWith(QByteArray("kestrix-cli: ").append(c.Message)))
            << result.Context().toStdString();
        EXPECT_EQ(result.Err.count('\n'), 1) << result.Context().toStdString();
    }
}

TEST_F(CliOptimiseFixture, WithoutJsonARefusalPrintsOnlyTheMessage)
{
    const QString parts = writeParts("name,length,width,count\n");
    const TRun result =
        optimise({QStringLiteral("--parts"), parts, QStringLiteral("--sheet-size"), QStringLiteral("2800x2070")});
    // The same refusal as "header only", without --json.
    EXPECT_EQ(result.ExitCode, 2);
    // Without --json a refusal prints nothing on stdout. The status number is appended to the
    // message on stderr.
    EXPECT_TRUE(result.Out.isEmpty()) << result.Context().toStdString();
    EXPECT_EQ(result.Err, QByteArray("kestrix-cli: It is no elements in set to cut. (status 2)\n"));
}

// A task the optimiser takes but cannot finish: the run says why and exits with 2, as a refusal does,
// the report says the result is not valid, and no file is written.
TEST_F(CliOptimiseFixture, ARunWithoutAValidResultSaysWhyAndExitsWithTwo)
{
    // Two 1500 x 1500 parts cannot share a 2800 x 2070 board, since 1500 + 1500 exceeds both
    // sides. So they need two boards. Their 4,500,000 mm² still fits one board's 5,796,000 mm², so
    // the task passes the area check and fails only in the passes.
    const QString tooFew = "the stock (1 board) is too small for every part";
    const QString ripLimit = "the saw's limits (max rip 100 mm) leave parts that cannot be cut";
    const struct
    {
        const char *Name;
        QByteArray Parts;
        QStringList More;
        QString Message;
    } cases[] = {
        {"too few boards", "h\nBig,1500,1500,2\n", {QStringLiteral("--stock"), QStringLiteral("1")}, tooFew},
        {"rip narrower than every part",
         "h\nPanel,500,400,2\n",
         {QStringLiteral("--max-rip"), QStringLiteral("100")},
         ripLimit},
        {"both",
         "h\nBig,1500,1500,2\n",
         {QStringLiteral("--stock"), QStringLiteral("1"), QStringLiteral("--max-rip"), QStringLiteral("100")},
         tooFew + QStringLiteral(", or ") + ripLimit},
    };
    // A path in the test's directory that must still not exist after every case.
    const QString sol = dir.filePath(QStringLiteral("none.sol"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString parts = writeParts(c.Parts);
        const QString message = QStringLiteral("no valid result: ") + c.Message;
        // The case's options come first, then a fixed seed and 20 passes.
        const QStringList run = c.More
                                + QStringList{QStringLiteral("--seed"), QStringLiteral("1"), QStringLiteral("--passes"),
                                              QStringLiteral("20")};
        const TRun result =
            optimiseParts(parts, QStringLiteral("2800x2070"), run + QStringList{QStringLiteral("--sol"), sol});
        EXPECT_EQ(result.ExitCode, 2) << result.Context().toStdString();
        const QJsonObject report = json(result);
        // Status 0: the optimiser accepted the task, and yet the result is not valid.
        EXPECT_EQ(report.value(QStringLiteral("status")).toInt(-1), 0);
        EXPECT_FALSE(report.value(QStringLiteral("valid")).toBool(true));
        EXPECT_EQ(report.value(QStringLiteral("message")).toString(), message);
        // stderr is exactly the prefix, "no valid result: ", the reason and one newline.
        EXPECT_EQ(QString::fromUtf8(result.Err), QStringLiteral("kestrix-cli: ") + message + u'\n');
        // --sol was given, but without a valid result no solution file is written.
        EXPECT_FALSE(QFile::exists(sol));

        // The same run as text. stdout stays empty and stderr is the same line as in the JSON run.
        const TRun text = optimise(
            QStringList{QStringLiteral("--parts"), parts, QStringLiteral("--sheet-size"), QStringLiteral("2800x2070")}
            + run);
        EXPECT_EQ(text.ExitCode, 2);
        EXPECT_TRUE(text.Out.isEmpty()) << text.Context().toStdString();
        EXPECT_EQ(text.Err, result.Err);
    }
}

// ---- Bad files and arguments ----------------------------------------------------------------------------

TEST_F(CliOptimiseFixture, ABadLineNamesTheFileAndTheLine)
{
    const struct
    {
        const char *Line;
        const char *Reason;
    } cases[] = {
        {"Door,600,400", "3 fields where 4 or 5 belong"},
        {"Door,600,400,1,1,9", "6 fields where 4 or 5 belong"},
        {"Door,six hundred,400,1", "\"six hundred\" is not a length in millimetres"},
        {"Door,600,400,-2", "the count -2 is negative"},
        {"Door,600,400,2.5", "the count \"2.5\" is not a whole number"},
        {"Door,600,400,99999999999", "the count 99999999999 is too large"},
        {"Door,600,400,1,yes", "the grain \"yes\" is neither 0 nor 1"},
        {"Door,2147483.648,400,1", "the length 2147483.648 mm is out of range"},
        {"Door,600,-1e300,1", "the length -1e300 mm is out of range"},
        {"Door,600,inf,1", "\"inf\" is not a length in millimetres"},
        {"Door,\"600,5\",400,1", "\"600,5\" is not a length in millimetres"},
        {"\"Door,600,400,1", "a quote is not closed"},
        {"\"Door\" left,600,400,1", "text follows a closing quote"},
        {"Door,600,400,2000000000\nDoor,600,400,200000000", "more than 2147483647 pieces in all"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Line);
        const QString parts =
            writeParts(QByteArray("name,length,width,count\r\n\r\nSide,720,560,2\r\n") + c.Line + "\r\n");
        const TRun result = optimiseParts(parts, QStringLiteral("2800x2070"));
        // A bad line is an input error, exit 1, and the run prints no report.
        EXPECT_EQ(result.ExitCode, 1);
        EXPECT_TRUE(result.Out.isEmpty()) << result.Context().toStdString();
        const int line = QByteArray(c.Line).contains('\n') ? 5 : 4;
        // The message gives the path as passed, the line number and the reason, on one line.
        EXPECT_EQ(QString::fromUtf8(result.Err),
                  QStringLiteral("kestrix-cli: %1:%2: %3\n").arg(parts).arg(line).arg(QString::fromUtf8(c.Reason)));
    }
}

TEST_F(CliOptimiseFixture, ABadLineOfTheOffcutsNamesThatFile)
{
    const QString parts = writeParts("name,length,width,count\nDoor,600,400,1\n");
    const QString offcuts = writeParts("name,length,width,count\nScrap,500,300,1,1\n", QStringLiteral("offcuts.csv"));
    const TRun result = optimiseParts(parts, QStringLiteral("2800x2070"), {QStringLiteral("--offcuts"), offcuts});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(QString::fromUtf8(result.Err),
              QStringLiteral("kestrix-cli: %1:2: 5 fields where 4 belong\n").arg(offcuts));
}

TEST_F(CliOptimiseFixture, TheLinesOfALongFileAreCountedToTheEnd)
{
    QByteArray content = "name,length,width,count,grain\n";
    // 100000 parts of five fields each. Lengths run from 100.5 to 599.5, widths from 50 to 349,
    // and grain alternates 0 and 1.
    for (int i = 0; i < 100000; ++i)
        content += "Part " + QByteArray::number(i) + ',' + QByteArray::number(100 + i % 500) + ".5,"
                   + QByteArray::number(50 + i % 300) + ",1," + QByteArray::number(i % 2) + '\n';
    content += "Last,100,50\n";
    const QString parts = writeParts(content);
    const TRun result = optimiseParts(parts, QStringLiteral("2800x2070"));
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(QString::fromUtf8(result.Err),
              QStringLiteral("kestrix-cli: %1:100002: 3 fields where 4 or 5 belong\n").arg(parts));
}

TEST_F(CliOptimiseFixture, AMissingFileIsNamed)
{
    // A path in the test's directory that is never written.
    const QString missing = dir.filePath(QStringLiteral("missing.csv"));
    const QString parts = writeParts("name,length,width,count\nDoor,600,400,1\n");
    const TRun noParts = optimiseParts(missing, QStringLiteral("2800x2070"));
    EXPECT_EQ(noParts.ExitCode, 1);
    EXPECT_EQ(QString::fromUtf8(noParts.Err),
              QStringLiteral("kestrix-cli: cannot read the parts file \"%1\"\n").arg(missing));
    // The parts file is valid and only the off-cuts path is missing. The message names that file
    // as "the off-cuts file".
    const TRun noOffcuts = optimiseParts(parts, QStringLiteral("2800x2070"), {QStringLiteral("--offcuts"), missing});
    EXPECT_EQ(noOffcuts.ExitCode, 1);
    EXPECT_EQ(QString::fromUtf8(noOffcuts.Err),
              QStringLiteral("kestrix-cli: cannot read the off-cuts file \"%1\"\n").arg(missing));
}

TEST_F(CliOptimiseFixture, BadArgumentsExitWithOneLineOfReason)
{
    const QString parts = writeParts("name,length,width,count\nDoor,600,400,1\n");
    // A valid ad-hoc order, the base for most cases below.
    const QStringList adHoc{QStringLiteral("--parts"), parts, QStringLiteral("--sheet-size"),
                            QStringLiteral("2800x2070")};
    // A library order. No library is set up in this fixture, but the arguments are refused before
    // any library is read.
    const QStringList library{QStringLiteral("--sheet"), QStringLiteral("Oak"), QStringLiteral("--order"),
                              QStringLiteral("Kitchen")};
    const struct
    {
        // Each case's Reason is matched with contains, so a short reason such as "the option
        // --search takes" checks only the start of the message.
        QStringList Arguments;
        const char *Reason;
    } cases[] = {
        {{}, "optimise needs --sheet and --order, or --parts and --sheet-size"},
        {{QStringLiteral("--sheet"), QStringLiteral("Oak")}, "optimise needs --sheet and --order"},
        {{QStringLiteral("--parts"), parts}, "an order from --parts needs --sheet-size"},
        {adHoc + QStringList{QStringLiteral("--sheet"), QStringLiteral("Oak")},
         "the option --sheet is for a library order"},
        {library + QStringList{QStringLiteral("--kerf"), QStringLiteral("3")},
         "the option --kerf is for an order from --parts"},
        {library + QStringList{QStringLiteral("--sheet-size"), QStringLiteral("10x10")},
         "the option --sheet-size needs --parts"},
        {adHoc + QStringList{QStringLiteral("--passes"), QStringLiteral("0")},
         "the option --passes needs a whole number from 1"},
        {adHoc + QStringList{QStringLiteral("--passes"), QStringLiteral("many")},
         "the option --passes needs a whole number"},
        {adHoc + QStringList{QStringLiteral("--seconds"), QStringLiteral("0")},
         "the option --seconds needs a time above 0"},
        {adHoc
             + QStringList{QStringLiteral("--passes"), QStringLiteral("5"), QStringLiteral("--seconds"),
                           QStringLiteral("1")},
         "give either --passes or --seconds, not both"},
        {adHoc + QStringList{QStringLiteral("--seed"), QStringLiteral("4294967296")},
         "the option --seed needs a 32-bit"},
        {adHoc + QStringList{QStringLiteral("--round"), QStringLiteral("sideways")},
         "the option --round takes up|down|math"},
        {adHoc + QStringList{QStringLiteral("--criterion"), QStringLiteral("beauty")},
         "the option --criterion takes waste|"},
        {adHoc + QStringList{QStringLiteral("--strips"), QStringLiteral("d")}, "the option --strips takes none|h|v"},
        {adHoc + QStringList{QStringLiteral("--search"), QStringLiteral("fast")},
         "the option --search takes classic|deep, not \"fast\""},
        {adHoc + QStringList{QStringLiteral("--search"), QStringLiteral("Deep")}, "the option --search takes"},
        {adHoc + QStringList{QStringLiteral("--search")}, "the option --search needs a value"},
        {adHoc + QStringList{QStringLiteral("--threads"), QStringLiteral("0")},
         "the option --threads needs a whole number from 1 to 64 or chain, not \"0\""},
        {adHoc + QStringList{QStringLiteral("--threads"), QStringLiteral("65")},
         "the option --threads needs a whole number from 1 to 64"},
        {adHoc + QStringList{QStringLiteral("--threads"), QStringLiteral("-4")},
         "the option --threads needs a whole number"},
        {adHoc + QStringList{QStringLiteral("--threads"), QStringLiteral("2.5")},
         "the option --threads needs a whole number"},
        {adHoc + QStringList{QStringLiteral("--threads"), QStringLiteral("all")},
         "the option --threads needs a whole number"},
        {adHoc + QStringList{QStringLiteral("--threads=")}, "the option --threads needs a value"},
        {adHoc + QStringList{QStringLiteral("--kerf"), QStringLiteral("-1")},
         "the option --kerf needs a length of 0 mm or more"},
        {adHoc + QStringList{QStringLiteral("--stock"), QStringLiteral("-1")},
         "the option --stock needs a whole number"},
        {adHoc + QStringList{QStringLiteral("--offcut-percent"), QStringLiteral("101")}, "the option --offcut-percent"},
        {{QStringLiteral("--parts"), parts, QStringLiteral("--sheet-size"), QStringLiteral("2800")},
         "the option --sheet-size needs"},
        {{QStringLiteral("--parts"), parts, QStringLiteral("--sheet-size"), QStringLiteral("0x100")},
         "the option --sheet-size needs"},
        {adHoc + QStringList{QStringLiteral("--sol")}, "the option --sol needs a value"},
        {adHoc + QStringList{QStringLiteral("--pdf")}, "the option --pdf needs a value"},
        {adHoc + QStringList{QStringLiteral("--printer")}, "the option --printer needs a value"},
        {adHoc + QStringList{QStringLiteral("--bogus")}, "unknown option \"--bogus\" for optimise"},
        {adHoc + QStringList{QStringLiteral("extra")}, "unexpected argument \"extra\" for optimise"},
        {adHoc + QStringList{QStringLiteral("--trim")}, "the option --trim needs a value"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
        const TRun result = optimise(c.Arguments);
        // Every bad argument exits with 1, prints nothing on stdout and gives its reason on one
        // stderr line.
        EXPECT_EQ(result.ExitCode, 1);
        EXPECT_TRUE(result.Out.isEmpty()) << result.Context().toStdString();
        EXPECT_TRUE(result.Err.startsWith("kestrix-cli: ")) << result.Context().toStdString();
        EXPECT_TRUE(result.Err.contains(c.Reason)) << result.Context().toStdString();
        EXPECT_EQ(result.Err.count('\n'), 1) << result.Context().toStdString();
    }
}

// ---- The sheet options ----------------------------------------------------------------------------------

TEST_F(CliOptimiseFixture, TheSheetOptionsReachTheOptimiser)
{
    // One part of 996 x 496 on a board of 1000 x 500: it fits only as long as the pre-cuts and kerfs
    // around it leave room, and it turns only on a board without grain.
    const struct
    {
        const char *Name;
        QByteArray Parts;
        QStringList Options;
        // The optimiser's status: 0 for a run, 3 for a part that does not fit. A non-zero status
        // is expected to exit with 2.
        int Status;
    } cases[] = {
        {"no trim", "h\nP,996,496,1\n", {}, 0},
        {"a trim of 2 mm and a kerf of 4 on each side",
         "h\nP,996,496,1\n",
         {QStringLiteral("--trim"), QStringLiteral("2")},
         3},
        {"a trim of 0 without kerf",
         "h\nP,996,496,1\n",
         {QStringLiteral("--trim"), QStringLiteral("0"), QStringLiteral("--kerf"), QStringLiteral("0")},
         0},
        {"turned without grain", "h\nP,496,996,1,1\n", {}, 0},
        {"not turned with grain", "h\nP,496,996,1,1\n", {QStringLiteral("--grain")}, 3},
        {"a grainless part on a board with grain", "h\nP,496,996,1,0\n", {QStringLiteral("--grain")}, 0},
        {"a minimum cut wider than the strip",
         "h\nP,990,490,1\n",
         {QStringLiteral("--min-cut"), QStringLiteral("20")},
         3},
        {"a saw as long as the board's width",
         "h\nP,990,490,1\n",
         {QStringLiteral("--max-cut"), QStringLiteral("500")},
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString parts = writeParts(c.Parts);
        // Six passes on a 1000 x 500 board. The case's options follow --passes.
        const TRun result = optimiseParts(parts, QStringLiteral("1000x500"),
                                          QStringList{QStringLiteral("--passes"), QStringLiteral("6")} + c.Options);
        EXPECT_EQ(result.ExitCode, c.Status == 0 ? 0 : 2) << result.Context().toStdString();
        EXPECT_EQ(json(result).value(QStringLiteral("status")).toInt(), c.Status);
    }
}

// ---- Library orders -------------------------------------------------------------------------------------

namespace {

using namespace kestrix;

// A library with one sheet "Birch 610" of 610 x 400 mm without grain or pre-cuts, a 4 mm saw, and three
// orders: "Exact" (one element 601 x 400), "Odd" (one element 600.5 x 400, beyond whole millimetres) and
// "Empty".
struct CliOptimiseLibraryFixture : CliOptimiseFixture
{
    void SetUp() override
    {
        // The base fixture's SetUp runs first, then MakeLibrary, and only then is the sheet file
        // written into the library directory.
        CliOptimiseFixture::SetUp();
        MakeLibrary();
        writeLibrary();
    }

    static IListOfElementsPtr order(const QString &aName, const QList<ICutElementPtr> &aElements)
    {
        // A named element set holding aElements in the given order. An empty list gives the order
        // "Empty".
        const IListOfElementsPtr set = New<TListOfElements>();
        set->SetName(aName);
        for (const ICutElementPtr &element : aElements)
            set->Add(element);
        return set;
    }

    void writeLibrary() const
    {
        // Seeds of 0 are stored as "none".
        RandomGenerator().SetRandSeed(0);
        const IStorageSheetPtr sheet = New<TStorageSheet>(true, true);
        sheet->GetMaterial()->SetName(QStringLiteral("Birch 610"));
        // Sizes are in thousandths of a millimetre: 610000 x 400000 is the 610 x 400 mm board.
        sheet->GetMaterial()->SetWidth(610000);
        sheet->GetMaterial()->SetHeight(400000);
        sheet->GetMaterial()->SetCount(1);
        sheet->GetSettings()->SetSheetStructur(false);
        sheet->GetSettings()->SetUseSheetRegistry(false);
        sheet->GetSettings()->SetSheetPreCutValues({-1000, -1000, -1000, -1000});
        sheet->GetSettings()->SetWastePreCutValues({-1000, -1000, -1000, -1000});
        // The saw is added to the global tool list and set on the sheet before the sheet is saved
        // with it.
        const ICutToolPtr saw = CreateStandardCutTool();
        GlobalCutTools()->AddCutTool(saw, true);
        sheet->SetCutTool(saw);
        sheet->ElementSets()->Add(
            order(QStringLiteral("Exact"), {New<TCutElement>(QStringLiteral("Top"), 601000, 400000, 1, true)}));
        sheet->ElementSets()->Add(
            order(QStringLiteral("Odd"), {New<TCutElement>(QStringLiteral("Door"), 600500, 400000, 1, true)}));
        sheet->ElementSets()->Add(order(QStringLiteral("Empty"), {}));
        // Saved as "<sheet name>.MAT" in the library directory. An ASSERT in this void helper ends
        // only writeLibrary, not SetUp.
        ASSERT_TRUE(SaveStorageSheet(library + QStringLiteral("/Birch 610.MAT"), sheet));
        // Lets go of the global lists once the file is saved, so the CLI reads the sheet only from
        // disk.
        ReleaseGlobalLists();
    }

    TRun optimiseOrder(const QString &aOrder, const QStringList &aMore = {}) const
    {
        // Every library run uses seed 11, 8 passes and JSON output. aMore comes after these
        // options.
        return optimise(QStringList{QStringLiteral("--library"), library, QStringLiteral("--sheet"),
                                    QStringLiteral("Birch 610"), QStringLiteral("--order"), aOrder,
                                    QStringLiteral("--json"), QStringLiteral("--seed"), QStringLiteral("11"),
                                    QStringLiteral("--passes"), QStringLiteral("8")}
                        + aMore);
    }

    // Every file of the library with its content.
    std::map<QString, QByteArray> snapshot() const
    {
        std::map<QString, QByteArray> files;
        // Hidden files and subdirectories are included, so any file a run adds or changes shows
        // up. The map keeps the paths sorted.
        QDirIterator it(library, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files[path] = ReadFile(path);
        }
        return files;
    }
};

double yieldOf(const TRun &aRun)
{
    // -1 when nothing was printed, as in a refused run. Otherwise it is the yield of the waste
    // record, read without the one-line check of json().
    return aRun.Out.isEmpty() ? -1
                              : QJsonDocument::fromJson(aRun.Out)
                                    .object()
                                    .value(QStringLiteral("best"))
                                    .toObject()
                                    .value(QStringLiteral("waste"))
                                    .toObject()
                                    .value(QStringLiteral("yield_percent"))
                                    .toDouble();
}

} // namespace

TEST_F(CliOptimiseLibraryFixture, ALibraryOrderIsCutAndTheLibraryIsLeftAsItWas)
{
    const std::map<QString, QByteArray> before = snapshot();
    ASSERT_FALSE(before.empty());

    const TRun result = optimiseOrder(QStringLiteral("Exact"));
    ASSERT_EQ(result.ExitCode, 0) << result.Context().toStdString();
    EXPECT_TRUE(result.Err.isEmpty()) << result.Context().toStdString();
    // The single 601 x 400 element on the 610 x 400 board uses 601/610 of it, about 98.52 %.
    EXPECT_DOUBLE_EQ(yieldOf(result), 100.0 * 601 / 610);
    EXPECT_EQ(json(result).value(QStringLiteral("passes")).toInt(), 8);

    // Loading may add its back-up copies; nothing that was there changes (no seeds written back).
    const std::map<QString, QByteArray> after = snapshot();
    for (const auto &[path, content] : before) {
        SCOPED_TRACE(path.toStdString());
        // Every file present before the run must still exist with the same content.
        ASSERT_TRUE(after.count(path));
        EXPECT_EQ(after.at(path), content);
    }
    for (const auto &[path, content] : after) {
        if (!before.count(path)) {
            // A file that was not there before is accepted only if its path contains '~'.
            EXPECT_TRUE(path.contains(u'~')) << path.toStdString();
        }
    }

    // A second run of the same order gives the same report apart from timing, since no seed was
    // written back to the library.
    EXPECT_EQ(withoutTiming(json(optimiseOrder(QStringLiteral("Exact")))), withoutTiming(json(result)));
}

TEST_F(CliOptimiseLibraryFixture, AnOrderBeyondTheMachinePrecisionNeedsARoundingAction)
{
    const std::map<QString, QByteArray> before = snapshot();
    const TRun refused = optimiseOrder(QStringLiteral("Odd"));
    // A library order that needs rounding is refused as an argument error, exit 1, before the
    // optimiser runs.
    EXPECT_EQ(refused.ExitCode, 1);
    EXPECT_TRUE(refused.Out.isEmpty()) << refused.Context().toStdString();
    EXPECT_EQ(refused.Err, QByteArray("kestrix-cli: the order \"Odd\" needs rounding to the machine precision "
                                      "(element \"Door\" is 600.5 x 400 mm): give --round up, down or math\n"));

    // Whole millimetres: up and the mathematical rule make 601, down makes 600.
    const struct
    {
        const char *Round;
        double Yield;
    } cases[] = {{"math", 100.0 * 601 / 610}, {"up", 100.0 * 601 / 610}, {"down", 100.0 * 600 / 610}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Round);
        const TRun result = optimiseOrder(QStringLiteral("Odd"), {QStringLiteral("--round"), QLatin1String(c.Round)});
        ASSERT_EQ(result.ExitCode, 0) << result.Context().toStdString();
        EXPECT_EQ(json(result).value(QStringLiteral("status")).toInt(-1), 0);
        EXPECT_DOUBLE_EQ(yieldOf(result), c.Yield);
    }
    // A finer machine precision takes the half millimetre as it is.
    WriteFile(ini, "[EngineSettings]\r\nDecimalPrecsionFromMMMachine=1\r\n[Directories]\r\nVeneerList="
                       + library.toUtf8() + "/\r\n");
    const TRun fine = optimiseOrder(QStringLiteral("Odd"));
    ASSERT_EQ(fine.ExitCode, 0) << fine.Context().toStdString();
    // At that precision 600.5 mm is taken as it is, and the yield is 600.5/610.
    EXPECT_DOUBLE_EQ(yieldOf(fine), 100.0 * 600.5 / 610);

    // Neither the rounded runs nor the finer precision change any file that was in the library.
    const std::map<QString, QByteArray> after = snapshot();
    for (const auto &[path, content] : before)
        EXPECT_EQ(after.at(path), content) << path.toStdString();
}

TEST_F(CliOptimiseLibraryFixture, AnEmptyLibraryOrderIsRefusedWithStatusTwo)
{
    const TRun result = optimiseOrder(QStringLiteral("Empty"));
    // The empty order goes to the optimiser and is refused there, exit 2. Even with --json, stderr
    // carries the status after the message.
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_EQ(json(result).value(QStringLiteral("status")).toInt(), 2);
    EXPECT_EQ(result.Err, QByteArray("kestrix-cli: It is no elements in set to cut. (status 2)\n"));
}

// A missing sheet or order is an argument error, exit 1, with a one-line message and no report.
TEST_F(CliOptimiseLibraryFixture, AMissingSheetOrOrderIsNamed)
{
    const struct
    {
        QStringList Arguments;
        const char *Reason;
    } cases[] = {
        {{QStringLiteral("--sheet"), QStringLiteral("Oak"), QStringLiteral("--order"), QStringLiteral("Exact")},
         "kestrix-cli: no sheet named \"Oak\" in the library\n"},
        {{QStringLiteral("--sheet"), QStringLiteral("Birch 610"), QStringLiteral("--order"), QStringLiteral("exact")},
         "kestrix-cli: the sheet \"Birch 610\" has no order named \"exact\"\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Reason);
        // No --json, seed or passes here; the run stops at the lookup, before any of them would
        // matter.
        const TRun result = optimise(QStringList{QStringLiteral("--library"), library} + c.Arguments);
        EXPECT_EQ(result.ExitCode, 1);
        EXPECT_TRUE(result.Out.isEmpty());
        EXPECT_EQ(result.Err, QByteArray(c.Reason));
    }
}
