// The files kestrix-cli writes from a run (--sol, --xml, --png) and reads back (show, render).

#include "support/CliRunner.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

using kestrix::test::ReadFile;
using kestrix::test::RunCli;
using kestrix::test::TRun;
using kestrix::test::WriteFile;

namespace {

// CRLF line endings; the first name holds the XML specials < > & " so the XML output must escape
// them and the cut sequence must give them back unchanged. The counts 2 + 6 + 1 + 3 make the
// twelve parts expected in the cut sequence test.
const char *const kParts = "name,length,width,count,grain\r\n"
                           "Side <left> & \"right\",720,560,2,1\r\n"
                           "Shelf,564,300,6\r\n"
                           "Back,1200,720,1\r\n"
                           "Plinth,1196,100,3\r\n";

struct CliSolutionFilesFixture : kestrix::test::TCliFixture
{
    // A path in the test's own folder; SetUp writes kParts there before any test runs.
    QString parts = dir.filePath(QStringLiteral("parts.csv"));

    void SetUp() override
    {
        // The base fixture's settings file is replaced, so every run logs errors and copies
        // damaged files into badFiles(), which the damaged-file test then lists.
        TCliFixture::SetUp();
        // Errors are logged, and damaged files copied aside into a folder of the test's own.
        WriteFile(ini, "[ApplicationSettings]\r\nLogError=1\r\n[Directories]\r\nLogBadFileFolder=" + badFiles().toUtf8()
                           + "\r\n");
        WriteFile(parts, kParts);
    }

    // Only a path; nothing here creates the folder, and the tests only read its listing.
    QString badFiles() const { return dir.filePath(QStringLiteral("bad")); }

    // A seeded ad-hoc run on a small sheet (several schemes), with aOutputs, reported as JSON.
    TRun optimise(const QStringList &aOutputs) const
    {
        // A fixed seed and pass count, with a 1400x800 sheet small enough that the parts need more
        // than one scheme. The waste test repeats these arguments without --json and expects the
        // same figure, so the two lists must stay in step.
        return Cli(QStringList{QStringLiteral("optimise"), QStringLiteral("--parts"), parts,
                               QStringLiteral("--sheet-size"), QStringLiteral("1400x800"), QStringLiteral("--trim"),
                               QStringLiteral("10"), QStringLiteral("--seed"), QStringLiteral("3"),
                               QStringLiteral("--passes"), QStringLiteral("50"), QStringLiteral("--json")}
                   + aOutputs);
    }
};

// The same statistics, but percentages as the file keeps them: four significant digits.
void expectSameStatistics(const QJsonValue &aRead, const QJsonValue &aWritten, const QString &aKey = QString())
{
    // The trace shows the key, or key[index] inside arrays, so a failure names the value that
    // differs.
    SCOPED_TRACE(aKey.toStdString());
    // The types are compared first, so the branches below can convert both values the same way.
    ASSERT_EQ(aRead.type(), aWritten.type());
    if (aWritten.isObject()) {
        const QJsonObject read = aRead.toObject();
        const QJsonObject written = aWritten.toObject();
        // QJsonObject::keys() is sorted, so this checks that both objects hold the same key set
        // before comparing values.
        ASSERT_EQ(read.keys(), written.keys());
        for (const QString &key : written.keys())
            expectSameStatistics(read.value(key), written.value(key), key);
    } else if (aWritten.isArray()) {
        const QJsonArray read = aRead.toArray();
        const QJsonArray written = aWritten.toArray();
        ASSERT_EQ(read.size(), written.size());
        for (qsizetype i = 0; i < written.size(); ++i)
            expectSameStatistics(read[i], written[i], aKey + u'[' + QString::number(i) + u']');
    } else if (aKey.endsWith(u"_percent")) {
        // The tolerance is 0.005 plus 5e-4 of the value: a written 12.3456 kept as 12.35 differs
        // by 0.0044, within 0.005 + 0.0062.
        EXPECT_NEAR(aRead.toDouble(), aWritten.toDouble(), 0.005 + std::abs(aWritten.toDouble()) * 5e-4);
    } else {
        // Every other value, including counts and strings, must match exactly.
        EXPECT_EQ(aRead, aWritten);
    }
}

} // namespace

TEST_F(CliSolutionFilesFixture, ASolutionFileReadsBackWithTheSameStatistics)
{
    const QString sol = dir.filePath(QStringLiteral("run.sol"));
    const QString xml = dir.filePath(QStringLiteral("run.xml"));
    // Both outputs come from the same run, so the XML and the solution file describe the same
    // solution.
    const TRun run = optimise({QStringLiteral("--sol"), sol, QStringLiteral("--xml"), xml});
    ASSERT_EQ(run.ExitCode, 0) << run.Context().toStdString();
    // The "solution" object of the run's JSON report is what reading the file back must reproduce.
    const QJsonObject written = Json(run).value(QStringLiteral("solution")).toObject();
    ASSERT_FALSE(written.isEmpty());

    // The plain document is readable XML naming the part; the solution file is not.
    const QByteArray plain = ReadFile(xml);
    // The declaration is checked byte for byte, including its CRLF line break.
    EXPECT_TRUE(plain.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"));
    EXPECT_TRUE(plain.contains("Side &lt;left&gt; &amp; &quot;right&quot;"));
    const QByteArray cipher = ReadFile(sol);
    // The solution file must not contain "BODY" in clear and must not be empty.
    EXPECT_FALSE(cipher.contains("BODY"));
    EXPECT_FALSE(cipher.isEmpty());

    // Reading the file back in JSON must give the run's own statistics, with percentages compared
    // within the rounding the file keeps.
    const TRun show = Cli({QStringLiteral("show"), sol, QStringLiteral("--json")});
    ASSERT_EQ(show.ExitCode, 0) << show.Context().toStdString();
    expectSameStatistics(Json(show).value(QStringLiteral("solution")).toObject(), written);

    const TRun text = Cli({QStringLiteral("show"), sol});
    ASSERT_EQ(text.ExitCode, 0) << text.Context().toStdString();
    EXPECT_TRUE(text.Out.contains("Scheme")) << text.Context().toStdString();
}

// The optimiser's waste leaves out the unused rest of the last board (it stays in stock); the
// solution's waste is everything that is not a part. The texts say which is which, and the numbers
// are the reports' own.
TEST_F(CliSolutionFilesFixture, TheTwoWasteFiguresSayWhatTheyCount)
{
    // runWaste comes from best.waste.waste_percent and solutionWaste from solution.waste_percent
    // in the same report.
    const QString sol = dir.filePath(QStringLiteral("run.sol"));
    const TRun json = optimise({QStringLiteral("--sol"), sol});
    ASSERT_EQ(json.ExitCode, 0) << json.Context().toStdString();
    const QJsonObject report = Json(json);
    const double runWaste =
        report.value(u"best").toObject().value(u"waste").toObject().value(u"waste_percent").toDouble();
    const double solutionWaste = report.value(u"solution").toObject().value(u"waste_percent").toDouble();
    // The test needs the two figures at least one point apart; otherwise it stops here, because it
    // could not tell which figure each text shows.
    ASSERT_LT(runWaste + 1.0, solutionWaste) << "the last board must have a rest for this test";

    // The same arguments as optimise() without --json, so the seeded run gives the same best
    // result as a terminal summary.
    const QStringList run{QStringLiteral("optimise"), QStringLiteral("--parts"), parts,
                          QStringLiteral("--sheet-size"), QStringLiteral("1400x800"), QStringLiteral("--trim"),
                          QStringLiteral("10"), QStringLiteral("--seed"), QStringLiteral("3"),
                          QStringLiteral("--passes"), QStringLiteral("50")};
    const QString summary = QString::fromUtf8(Cli(run).Out);
    EXPECT_TRUE(summary.contains(QStringLiteral("Waste % excl. leftover"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("\nleftover: the unused rest of the last board")))
        << summary.toStdString();
    // Exactly one summary line may start with "waste *"; that row must show runWaste.
    const QStringList rows = summary.split(u'\n').filter(QRegularExpression(QStringLiteral("^waste \\*")));
    ASSERT_EQ(rows.size(), 1) << summary.toStdString();
    // Two decimals between two spaces each: a runWaste of 7.1 must appear as "  7.10  ".
    EXPECT_TRUE(rows[0].contains(QStringLiteral("  %1  ").arg(runWaste, 0, 'f', 2))) << summary.toStdString();

    const QString shown = QString::fromUtf8(Cli({QStringLiteral("show"), sol}).Out);
    // Reading the file back prints the solution's figure, not the run's, with the same two-decimal
    // formatting.
    EXPECT_TRUE(shown.contains(QStringLiteral("waste %1 % (all but the parts, leftover included)")
                                   .arg(solutionWaste, 0, 'f', 2)))
        << shown.toStdString();
}

// The cut sequence of a real solution file: as many cuts as the statistics count and as long in total,
// every part of the order freed once with its size, and each freed piece as wide (a vertical cut) or as
// high (a horizontal one) as the cut's distance from the edge of the piece it is cut from.
TEST_F(CliSolutionFilesFixture, TheCutSequenceOfASolutionFileAddsUpToItsSchemes)
{
    const QString sol = dir.filePath(QStringLiteral("run.sol"));
    const TRun run = optimise({QStringLiteral("--sol"), sol});
    ASSERT_EQ(run.ExitCode, 0) << run.Context().toStdString();
    // One statistics entry per scheme, in the same order as the schemes that show lists.
    const QJsonArray stats = Json(run).value(u"solution").toObject().value(u"schemes").toArray();

    const TRun shown = Cli({QStringLiteral("show"), sol, QStringLiteral("--cuts"), QStringLiteral("--json")});
    ASSERT_EQ(shown.ExitCode, 0) << shown.Context().toStdString();
    const QJsonArray schemes = Json(shown).value(u"schemes").toArray();
    // More than one scheme is required, so matching each scheme to its statistics by position is
    // actually exercised.
    ASSERT_EQ(schemes.size(), stats.size());
    ASSERT_GT(schemes.size(), 1);
    // A multiset, because names repeat (six shelves) and each copy must be counted.
    std::multiset<std::string> parts;
    for (qsizetype i = 0; i < schemes.size(); ++i) {
        SCOPED_TRACE(i);
        const QJsonObject scheme = schemes[i].toObject();
        const QJsonObject stat = stats[i].toObject();
        // Schemes are numbered from 1, and so are the cuts within each scheme (checked below).
        EXPECT_EQ(scheme.value(u"index").toInt(), i + 1);
        const QJsonArray cuts = scheme.value(u"cuts").toArray();
        EXPECT_EQ(cuts.size(), stat.value(u"cuts").toInt());
        double length = 0;
        int elements = 0;
        for (qsizetype c = 0; c < cuts.size(); ++c) {
            const QJsonObject cut = cuts[c].toObject();
            SCOPED_TRACE(c);
            EXPECT_EQ(cut.value(u"n").toInt(), c + 1);
            length += cut.value(u"length_mm").toDouble();
            const QJsonObject frees = cut.value(u"frees").toObject();
            const bool vertical = cut.value(u"direction").toString() == u"vertical";
            EXPECT_TRUE(vertical || cut.value(u"direction").toString() == u"horizontal");
            // Only cuts with a non-negative position are checked: a vertical cut at 564 must free
            // a piece 564 wide, a horizontal one a piece that high.
            if (cut.value(u"position_mm").toDouble() >= 0) {
                EXPECT_DOUBLE_EQ(frees.value(vertical ? u"width_mm" : u"height_mm").toDouble(),
                                 cut.value(u"position_mm").toDouble());
            }
            // Both the freed piece and the remainder can be a finished part; pieces of any other
            // kind are skipped.
            for (const QJsonObject &piece : {frees, cut.value(u"remainder").toObject()}) {
                if (piece.value(u"kind").toString() != u"part")
                    continue;
                ++elements;
                // The order's sizes, whichever way the part lies.
                const double a = piece.value(u"width_mm").toDouble();
                const double b = piece.value(u"height_mm").toDouble();
                // Larger side first, so a shelf lying as 300 x 564 still counts as "Shelf
                // 564x300"; int() truncates any fraction.
                parts.insert(piece.value(u"name").toString().toStdString() + " "
                             + std::to_string(int(std::max(a, b))) + "x" + std::to_string(int(std::min(a, b))));
            }
        }
        // The cut lengths of a scheme must add up to the scheme's statistic within 1e-6 mm.
        EXPECT_NEAR(length, stat.value(u"cut_length_mm").toDouble(), 1e-6);
        EXPECT_EQ(elements, stat.value(u"elements").toInt());
    }
    // Every part of kParts exactly once across all schemes: 2 sides, 6 shelves, 1 back and 3
    // plinths.
    const std::multiset<std::string> order{"Side <left> & \"right\" 720x560", "Side <left> & \"right\" 720x560",
                                           "Shelf 564x300", "Shelf 564x300", "Shelf 564x300", "Shelf 564x300",
                                           "Shelf 564x300", "Shelf 564x300", "Back 1200x720", "Plinth 1196x100",
                                           "Plinth 1196x100", "Plinth 1196x100"};
    EXPECT_EQ(parts, order);

    // The terminal gets a table per scheme; the statistics stay as they were without --cuts.
    const QString text = QString::fromUtf8(Cli({QStringLiteral("show"), sol, QStringLiteral("--cuts")}).Out);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Scheme 1: "))) << text.toStdString();
    // Either orientation of the back is accepted, since the optimiser may turn it.
    EXPECT_TRUE(text.contains(QStringLiteral("part Back 1200 x 720")) || text.contains(QStringLiteral("part Back 720 x 1200")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(" trim "))) << text.toStdString();
    // Without --cuts the text must not contain "Frees".
    EXPECT_FALSE(QString::fromUtf8(Cli({QStringLiteral("show"), sol}).Out).contains(QStringLiteral("Frees")));
}

TEST_F(CliSolutionFilesFixture, OneImagePerSchemeFromARunAndFromASolutionFile)
{
    const QString sol = dir.filePath(QStringLiteral("run.sol"));
    const QString images = dir.filePath(QStringLiteral("images"));
    const TRun run = optimise({QStringLiteral("--sol"), sol, QStringLiteral("--png"), images});
    ASSERT_EQ(run.ExitCode, 0) << run.Context().toStdString();
    // The number of schemes from the run's JSON report sets how many images are expected.
    const int schemes = int(Json(run).value(QStringLiteral("solution")).toObject().value(QStringLiteral("schemes")).toArray().size());
    ASSERT_GT(schemes, 1);

    // Sorted by name, so the first entry is the first scheme; names are numbered with two digits
    // from 01.
    const QStringList written = QDir(images).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    ASSERT_EQ(written.size(), schemes);
    EXPECT_EQ(written.first(), QStringLiteral("scheme-01.png"));
    const QImage first(QDir(images).filePath(written.first()));
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.width(), 2000); // the sheet is wider than tall

    const QString again = dir.filePath(QStringLiteral("again"));
    // Rendering again from the solution file must give images equal, pixel for pixel, to those the
    // run wrote, under the same names.
    const TRun render = Cli({QStringLiteral("render"), sol, QStringLiteral("--png"), again});
    ASSERT_EQ(render.ExitCode, 0) << render.Context().toStdString();
    for (const QString &name : written) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(QImage(QDir(again).filePath(name)), QImage(QDir(images).filePath(name)));
    }
}

// A disk that fills up while an image is written: the run fails naming the image, and no cut-off image
// is left where a whole one was expected. Cut in the middle, and cut in the last bytes (which a buffered
// writer holds back until the file is closed).
TEST_F(CliSolutionFilesFixture, AnImageTheDiskCannotHoldFailsTheRunAndLeavesNoCutOffFile)
{
    const QString sol = dir.filePath(QStringLiteral("run.sol"));
    const QString whole = dir.filePath(QStringLiteral("whole"));
    ASSERT_EQ(optimise({QStringLiteral("--sol"), sol, QStringLiteral("--png"), whole}).ExitCode, 0);
    const qint64 size = QFileInfo(QDir(whole).filePath(QStringLiteral("scheme-01.png"))).size();
    // A first image over 1000 bytes makes half of it and all but its last five bytes two distinct,
    // meaningful cut-off points.
    ASSERT_GT(size, 1000);

    // size / 2 cuts the image in the middle; size - 5 cuts only its last five bytes.
    for (const qint64 limit : {size / 2, size - 5}) {
        SCOPED_TRACE(limit);
        // A separate folder per limit, so a file left by one limit cannot be taken for the
        // other's.
        const QString images = dir.filePath(QStringLiteral("images-%1").arg(limit));
        const TRun result = Cli({QStringLiteral("render"), sol, QStringLiteral("--png"), images}, {{}, limit});
        // The run must fail with exit code 1 and name the first image's full path on stderr.
        EXPECT_EQ(result.ExitCode, 1) << result.Context().toStdString();
        EXPECT_TRUE(result.Err.contains(QDir(images).filePath(QStringLiteral("scheme-01.png")).toUtf8()))
            << result.Context().toStdString();
        // Any file that was left must decode as a whole image; an empty folder also passes.
        for (const QString &name : QDir(images).entryList(QDir::Files)) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_FALSE(QImage(QDir(images).filePath(name)).isNull()) << "a cut-off image";
        }
    }
}

TEST_F(CliSolutionFilesFixture, DamagedOrMissingSolutionFilesAreRefusedWithAReason)
{
    const QString sol = dir.filePath(QStringLiteral("run.sol"));
    ASSERT_EQ(optimise({QStringLiteral("--sol"), sol}).ExitCode, 0);
    QByteArray bytes = ReadFile(sol);
    const QString truncated = dir.filePath(QStringLiteral("truncated.sol"));
    // The first half of a valid file.
    WriteFile(truncated, bytes.left(bytes.size() / 2));
    const QString tampered = dir.filePath(QStringLiteral("tampered.sol"));
    // XOR with a nonzero value always changes that byte, so the rest of the file stays valid and
    // only this one byte differs.
    bytes[bytes.size() / 3] = char(bytes[bytes.size() / 3] ^ 0x5a);
    WriteFile(tampered, bytes);
    const QString plain = dir.filePath(QStringLiteral("plain.sol"));
    // The plain XML document written under a ".sol" name, so the reader must look at the content
    // and not at the extension.
    ASSERT_EQ(optimise({QStringLiteral("--xml"), plain}).ExitCode, 0);

    struct Case
    {
        QStringList Arguments;
        const char *Reason;
    };
    const std::vector<Case> cases{
        {{QStringLiteral("show"), truncated}, "is not a solution file of this program, or it is damaged"},
        {{QStringLiteral("show"), tampered}, "is not a solution file of this program, or it is damaged"},
        {{QStringLiteral("show"), plain}, "is not a solution file of this program, or it is damaged"},
        {{QStringLiteral("show"), dir.filePath(QStringLiteral("none.sol"))}, "does not exist"},
        {{QStringLiteral("render"), truncated, QStringLiteral("--png"), dir.filePath(QStringLiteral("x"))},
         "is not a solution file of this program, or it is damaged"},
        {{QStringLiteral("render"), sol}, "name the output: --png DIR"},
        {{QStringLiteral("show")}, "name the solution file to read"},
        {{QStringLiteral("show"), sol, QStringLiteral("--bogus")}, "unknown option \"--bogus\""},
    };
    // Every case must exit with 1, print nothing on stdout, and give its reason on stderr.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
        const TRun result = Cli(c.Arguments);
        EXPECT_EQ(result.ExitCode, 1);
        EXPECT_TRUE(result.Out.isEmpty()) << result.Context().toStdString();
        EXPECT_TRUE(result.Err.contains(c.Reason)) << result.Context().toStdString();
    }
    // The damaged ones are kept for whoever looks into it; the good file is not touched.
    const QStringList kept = QDir(badFiles()).entryList(QDir::Files);
    EXPECT_TRUE(kept.contains(QStringLiteral("truncated.sol"))) << kept.join(u',').toStdString();
    EXPECT_TRUE(kept.contains(QStringLiteral("tampered.sol"))) << kept.join(u',').toStdString();
    EXPECT_FALSE(kept.contains(QStringLiteral("run.sol")));
}

// The code page and the password are settings a workshop may change: a solution file written under one
// reads under another, and so does a file the tool wrote with every setting at its default before the
// key stopped following the code page (committed beside this test). A password that is nowhere in the
// settings any more still gives the plain reason.
TEST_F(CliSolutionFilesFixture, ASolutionFileReadsAfterTheCodePageOrPasswordSettingChanged)
{
    // Rewrites the settings with aApplication's lines in the application section, keeping the
    // error logging and bad-file folder from SetUp.
    const auto withSettings = [&](const QByteArray &aApplication) {
        WriteFile(ini, "[ApplicationSettings]\r\nLogError=1\r\n" + aApplication
                           + "[Directories]\r\nLogBadFileFolder=" + badFiles().toUtf8() + "\r\n");
    };
    // Empty, so the settings keep every default.
    const QByteArray defaults;
    const QByteArray cyrillic = "AnsiCodePage=windows-1251\r\n";
    const QByteArray ownPassword = "SolutionFilePassword=Zażółć\r\n";

    const QString committed = QStringLiteral(KESTRIX_SOURCE_DIR "/tests/cli/data/default-settings.sol");
    QJsonObject shownBefore;
    // All four reader settings must show the committed file, and each result must equal the
    // previous one, so all four are identical.
    for (const QByteArray &reader : {defaults, cyrillic, ownPassword, QByteArray(cyrillic + ownPassword)}) {
        SCOPED_TRACE(reader.toStdString());
        withSettings(reader);
        const TRun show = Cli({QStringLiteral("show"), committed, QStringLiteral("--json")});
        ASSERT_EQ(show.ExitCode, 0) << show.Context().toStdString();
        const QJsonObject shown = Json(show);
        EXPECT_FALSE(shown.value(u"solution").toObject().isEmpty()) << show.Context().toStdString();
        // The first pass has nothing to compare against yet.
        if (!shownBefore.isEmpty()) {
            EXPECT_EQ(shown, shownBefore);
        }
        shownBefore = shown;
    }

    const struct
    {
        const char *Name;
        QByteArray Writer, Reader;
        bool Readable;
    } cases[] = {
        {"written-under-1251.sol", cyrillic, defaults, true},
        {"read-under-1251.sol", defaults, cyrillic, true},
        {"password-changed.sol", defaults, ownPassword, true},
        {"own-password-gone.sol", ownPassword, defaults, false},
    };
    // Each case writes its own file under the writer's settings, then reads it under the reader's.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString sol = dir.filePath(QString::fromLatin1(c.Name));
        withSettings(c.Writer);
        ASSERT_EQ(optimise({QStringLiteral("--sol"), sol}).ExitCode, 0);
        withSettings(c.Reader);
        const TRun show = Cli({QStringLiteral("show"), sol});
        if (c.Readable) {
            EXPECT_EQ(show.ExitCode, 0) << show.Context().toStdString();
            EXPECT_TRUE(show.Out.contains("Scheme")) << show.Context().toStdString();
            continue;
        }
        // A file written under a password the reader's settings no longer hold must be refused
        // with the same reason as a damaged file.
        EXPECT_EQ(show.ExitCode, 1) << show.Context().toStdString();
        EXPECT_TRUE(show.Err.contains("is not a solution file of this program, or it is damaged"))
            << show.Context().toStdString();
    }
}
