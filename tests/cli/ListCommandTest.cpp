// Runs the built kestrix-cli on library folders written here in the library's own text formats.

#include "support/CliRunner.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using kestrix::test::ReadFile;
using kestrix::test::RunCli;
using kestrix::test::TRun;
using kestrix::test::WriteFile;

namespace {

// A sheet whose material is 2800.5 x 2070 mm with grain, five boards and three off-cut pieces in stock,
// and two orders: "Kitchen" (cut, two elements, 12 pieces) and "Bathroom" (one element, 3 pieces).
void writeOakSheet(const QString &aFolder)
{
    // The name line is followed by the material's numbers; the first two, 280.05 and 207.0, are
    // listed as 2800.5 x 2070 mm, so sizes in this file are in centimetres.
    WriteFile(aFolder + QStringLiteral("/Matryca.roz"),
              "Oak 18\r\n280.05  207.0  0.4  1.0  1.0  1.0  1.0  0.0  0.0  0.0  0  5  1  1  1  1  20.0  1\r\n");
    WriteFile(aFolder + QStringLiteral("/Matryca.set"),
              "0  1  1  1  0.090  10  10  1  \r\n4000\r\n0\r\n-1000  -1000  -1000  -1000\r\n0\r\n2\r\n1\r\n1\r\n");
    // Two off-cut lines with counts 2 and 1: the list reports their sum, 3, not the number of
    // lines.
    WriteFile(aFolder + QStringLiteral("/Material.roz"), "50.0  40.0  2  Scrap A\r\n30.0  20.0  1  Scrap B\r\n");
    // The first line of an order file is its name, and the trailing blank of "Kitchen " does not
    // appear in the listed name; counts 4 and 8 give 12 pieces over two elements.
    WriteFile(aFolder + QStringLiteral("/Kitchen.###"),
              "Kitchen \r\n60.0  40.0  4  0  0  0  Door\r\n30.0  20.0  8  1  2  1  Shelf\r\n");
    WriteFile(aFolder + QStringLiteral("/Bathroom.###"), "Bathroom\r\n50.0  50.0  3  0  0  0  Panel\r\n");
}

// No grain, no boards, no off-cuts, no orders.
void writePineSheet(const QString &aFolder)
{
    // 250.0 by 125.0 are listed as 2500 x 1250 mm.
    WriteFile(aFolder + QStringLiteral("/Matryca.roz"),
              "Pine 12\r\n250.0  125.0  0.4  -1.0  -1.0  -1.0  -1.0  0.0  0.0  0.0  1  0  1  1  0  0  20.0  0\r\n");
    WriteFile(aFolder + QStringLiteral("/Matryca.set"),
              "0  1  1  1  0.090  10  10  1  \r\n4000\r\n0\r\n-1000  -1000  -1000  -1000\r\n0\r\n0\r\n1\r\n1\r\n");
}

// Orders are sorted by name through the SetsSortKind setting written in SetUp, so Bathroom comes
// before Kitchen; each folder is spelt as it is on disk, with its case and a trailing separator.
// Blanks and line breaks here do not matter, because both sides are compared as parsed objects.
const char *const kExpectedJson = R"({"sheets":[
  {"name":"Oak 18","width_mm":2800.5,"height_mm":2070,"grain":true,"stock":5,"offcuts":3,"folder":"Oak 18.MAT/",
   "orders":[{"name":"Bathroom","elements":1,"pieces":3,"used":false},
             {"name":"Kitchen","elements":2,"pieces":12,"used":true}]},
  {"name":"Pine 12","width_mm":2500,"height_mm":1250,"grain":false,"stock":0,"offcuts":0,"folder":"Pine 12.mat/",
   "orders":[]}]})";

// Every entry under aFolder, one line each: its path, and the target of a link or the size, time and
// bytes (as a hash) of a file.
std::string snapshot(const QString &aFolder)
{
    QStringList entries;
    // Hidden entries, system entries and folders are all included, so creating a file anywhere in
    // the library changes the snapshot, just as rewriting one does.
    QDirIterator it(aFolder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        QString entry = QDir(aFolder).relativeFilePath(info.filePath());
        // Links are checked first and recorded by their target, because QFileInfo::isFile follows
        // links and would otherwise hash the linked file outside the library as if it were inside.
        // For a file, the size, the modification time in milliseconds and an MD5 together catch a
        // rewrite even when it puts back the same bytes.
        if (info.isSymLink())
            entry += QStringLiteral(" -> ") + info.symLinkTarget();
        else if (info.isFile())
            entry += QStringLiteral(" %1 %2 %3")
                         .arg(info.size())
                         .arg(info.lastModified().toMSecsSinceEpoch())
                         .arg(QString::fromLatin1(
                             QCryptographicHash::hash(ReadFile(info.filePath()), QCryptographicHash::Md5).toHex()));
        entries << entry;
    }
    // Sorting removes the iterator's order from the result, so two snapshots of an unchanged
    // folder compare equal.
    entries.sort();
    return entries.join(u'\n').toStdString();
}

struct CliListFixture : kestrix::test::TCliFixture
{
    void SetUp() override
    {
        TCliFixture::SetUp();
        // Orders by name, not grouped by cut state, so that the order does not hang on file times.
        MakeLibrary("[ApplicationSettings]\r\nSetsSortKind=ciskName\r\nSetsGrupenCuted=0\r\n");
    }

    void writeSampleLibrary()
    {
        // The Oak folder's upper-case .MAT and the Pine folder's lower-case .mat both count as
        // sheets, as the expected list shows.
        writeOakSheet(library + QStringLiteral("/Oak 18.MAT"));
        writePineSheet(library + QStringLiteral("/Pine 12.mat"));
        // Not sheets: no ".MAT" name, or no material file.
        writePineSheet(library + QStringLiteral("/Notes"));
        QDir().mkpath(library + QStringLiteral("/Empty.MAT"));
    }

    static TRun run(const QStringList &aArguments, const QString &aWorkingFolder = QString())
    {
        return RunCli(aArguments, aWorkingFolder);
    }

    TRun listJson(const QStringList &aMore = {}) const
    {
        // --ini must come before the command name, and options passed in aMore follow --json.
        return run(QStringList{QStringLiteral("--ini"), ini, QStringLiteral("list"), QStringLiteral("--json")} + aMore);
    }

    // The document with folders written with "/" whichever separator the library keeps them with.
    static QJsonObject normalised(const QByteArray &aJson)
    {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(aJson, &error);
        // EXPECT is used because ASSERT cannot be used in a helper that returns a value; a bad
        // document then prints its text and yields an empty object, which fails the comparison.
        EXPECT_EQ(error.error, QJsonParseError::NoError) << aJson.toStdString();
        QJsonObject root = document.object();
        QJsonArray sheets = root.value(QStringLiteral("sheets")).toArray();
        for (qsizetype i = 0; i < sheets.size(); ++i) {
            QJsonObject sheet = sheets[i].toObject();
            // Backslashes become slashes, so that "Oak 18.MAT/" in the expected text matches a
            // folder printed with native separators.
            sheet[QStringLiteral("folder")] = sheet.value(QStringLiteral("folder")).toString().replace(u'\\', u'/');
            sheets[i] = sheet;
        }
        root[QStringLiteral("sheets")] = sheets;
        return root;
    }
};

} // namespace

TEST_F(CliListFixture, JsonListsTheSheetsWithTheirOrdersAndSkipsFoldersThatAreNoSheets)
{
    writeSampleLibrary();
    const TRun result = listJson({QStringLiteral("--library"), library});

    ASSERT_EQ(result.ExitCode, 0) << result.Err.toStdString();
    // Compared as parsed objects, so key order and blanks do not matter here; the raw text is
    // checked below.
    EXPECT_EQ(normalised(result.Out), normalised(kExpectedJson)) << result.Out.toStdString();
    EXPECT_TRUE(result.Err.isEmpty()) << result.Err.toStdString();
    // One compact line; whole millimetres without decimals.
    EXPECT_EQ(result.Out.count('\n'), 1);
    EXPECT_TRUE(result.Out.endsWith('\n'));
    // 2070 prints with no decimals while 2800.5 keeps its half millimetre; the "}" expected after
    // it means width_mm must be the last key of its sheet object in the raw output.
    EXPECT_TRUE(result.Out.contains("\"height_mm\":2070,")) << result.Out.toStdString();
    EXPECT_TRUE(result.Out.contains("\"width_mm\":2800.5}")) << result.Out.toStdString();
}

TEST_F(CliListFixture, ADamagedSheetIsLeftOutAndTheRestIsListed)
{
    writeSampleLibrary();
    // The explicit length of 10 keeps the leading NUL byte and what follows it, since the literal
    // would otherwise give an empty array.
    const QByteArray damaged[] = {
        "Broken\r\nnot numbers at all\r\n",
        "Broken\r\n",
        QByteArray("\x00\xff\x01garbage", 10),
        "Broken\r\n100.0  50.0  0.4\r\n",
    };
    for (const QByteArray &content : damaged) {
        SCOPED_TRACE(content.toStdString());
        // Each damaged text overwrites the same file in turn, and each time the list must equal
        // the sample's exactly, with no Broken sheet in it.
        WriteFile(library + QStringLiteral("/Broken.MAT/Matryca.roz"), content);
        const TRun result = listJson({QStringLiteral("--library"), library});
        ASSERT_EQ(result.ExitCode, 0) << result.Err.toStdString();
        EXPECT_EQ(normalised(result.Out), normalised(kExpectedJson)) << result.Out.toStdString();
    }
}

TEST_F(CliListFixture, WithoutLibraryTheSheetsFolderOfTheIniIsUsed)
{
    writeSampleLibrary();
    // The settings name the library as both the sheets folder and the veneer folder, so list must
    // find it without --library.
    WriteFile(ini, "[ApplicationSettings]\r\nSetsSortKind=ciskName\r\nSetsGrupenCuted=0\r\n"
                   "[Directories]\r\nSheets="
                       + library.toUtf8() + "/\r\nVeneerList=" + library.toUtf8() + "/\r\n");
    const QByteArray iniBefore = ReadFile(ini);

    const TRun result = listJson();
    ASSERT_EQ(result.ExitCode, 0) << result.Err.toStdString();
    EXPECT_EQ(normalised(result.Out), normalised(kExpectedJson));
    // The tool reads the settings and never writes them.
    EXPECT_EQ(ReadFile(ini), iniBefore);
}

TEST_F(CliListFixture, ARelativeLibraryFolderIsTakenFromTheWorkingFolder)
{
    writeSampleLibrary();
    // The relative name "library" resolves only because the working folder is the test folder,
    // which holds the fixture's library folder under that name.
    const TRun result = run({QStringLiteral("--ini"), ini, QStringLiteral("list"), QStringLiteral("--json"),
                             QStringLiteral("--library"), QStringLiteral("library")},
                            dir.path());
    ASSERT_EQ(result.ExitCode, 0) << result.Err.toStdString();
    EXPECT_EQ(normalised(result.Out), normalised(kExpectedJson));
}

TEST_F(CliListFixture, AnEmptyLibraryGivesNoSheets)
{
    const TRun result = listJson({QStringLiteral("--library"), library});
    ASSERT_EQ(result.ExitCode, 0) << result.Err.toStdString();
    // With no sample written, the whole output must be an empty sheets array followed by one line
    // break.
    EXPECT_EQ(result.Out, QByteArray("{\"sheets\":[]}\n"));
}

TEST_F(CliListFixture, TheTableShowsSizesInMillimetresAndTheOrdersOfEachSheet)
{
    writeSampleLibrary();
    const TRun result = run({QStringLiteral("--ini"), ini, QStringLiteral("list"), QStringLiteral("--library"), library});
    ASSERT_EQ(result.ExitCode, 0) << result.Err.toStdString();
    const QString text = QString::fromUtf8(result.Out);
    const QStringList lines = text.split(u'\n');
    // A header, one further line that is not checked, then one row per sheet, so Oak is on the
    // third line and Pine on the fourth.
    ASSERT_GE(lines.size(), 4) << text.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Sheet"))) << text.toStdString();
    for (const char *expected : {"Size (mm)", "Off-cuts", "Folder"})
        EXPECT_TRUE(lines[0].contains(QLatin1String(expected))) << expected;
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Oak 18"))) << text.toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral("2800.5 x 2070"))) << text.toStdString();
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Pine 12"))) << text.toStdString();
    EXPECT_TRUE(lines[3].contains(QStringLiteral("2500 x 1250"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Orders of Oak 18:"))) << text.toStdString();
    // Pine 12 has no orders, so it gets no Orders section at all.
    EXPECT_FALSE(text.contains(QStringLiteral("Orders of Pine 12:"))) << text.toStdString();
    // The order rows: name, elements, pieces, cut.
    const QRegularExpression kitchen(QStringLiteral("\\n  Kitchen +2 +12 +yes\\n"));
    const QRegularExpression bathroom(QStringLiteral("\\n  Bathroom +1 +3 +no\\n"));
    EXPECT_TRUE(kitchen.match(text).hasMatch()) << text.toStdString();
    EXPECT_TRUE(bathroom.match(text).hasMatch()) << text.toStdString();
}

TEST_F(CliListFixture, MessagesOfTheCoreGoToStandardErrorAsCaptionAndText)
{
    writeSampleLibrary();
    // Without the library's veneer.ini the core raises its message; it must reach standard error
    // as caption, ": " and text, while the JSON and the exit code stay as usual.
    QFile::remove(library + QStringLiteral("/veneer.ini"));
    const TRun result = listJson({QStringLiteral("--library"), library});
    ASSERT_EQ(result.ExitCode, 0) << result.Err.toStdString();
    EXPECT_EQ(normalised(result.Out), normalised(kExpectedJson));
    EXPECT_TRUE(result.Err.contains(
        "No cut veneers file: No file with Veneers settings - veneers maybe lost. Create standard Veneer.\n"))
        << result.Err.toStdString();
}

TEST_F(CliListFixture, BadArgumentsExitWithOneLineOfReason)
{
    // None of these cases passes --ini, and "--library=" with an empty value counts as no value;
    // each case must exit with 1, print nothing on standard output and write exactly one line to
    // standard error starting with the tool's name.
    const struct
    {
        QStringList Arguments;
        const char *Reason;
    } cases[] = {
        {{QStringLiteral("frobnicate")}, "unknown command"},
        {{QStringLiteral("list"), QStringLiteral("--bogus")}, "unknown option"},
        {{QStringLiteral("list"), QStringLiteral("extra")}, "unexpected argument"},
        {{QStringLiteral("list"), QStringLiteral("--library")}, "needs a value"},
        {{QStringLiteral("list"), QStringLiteral("--library=")}, "needs a value"},
        {{QStringLiteral("list"), QStringLiteral("--ini")}, "needs a value"},
        {{QStringLiteral("list"), QStringLiteral("--library"), QStringLiteral("/no/such/folder")}, "does not exist"},
        {{QStringLiteral("--ini"), QStringLiteral("/no/such/kestrix.ini"), QStringLiteral("list")}, "does not exist"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
        const TRun result = run(c.Arguments);
        EXPECT_EQ(result.ExitCode, 1);
        EXPECT_TRUE(result.Out.isEmpty()) << result.Out.toStdString();
        EXPECT_TRUE(result.Err.startsWith("kestrix-cli: ")) << result.Err.toStdString();
        EXPECT_TRUE(result.Err.contains(c.Reason)) << result.Err.toStdString();
        EXPECT_EQ(result.Err.count('\n'), 1) << result.Err.toStdString();
    }
}

TEST_F(CliListFixture, ASettingThatDoesNotConvertStopsTheTool)
{
    writeSampleLibrary();
    // A count that is not a number stops the run with exit 1 and nothing on standard output, and
    // the settings file is left as it was.
    WriteFile(ini, "[DefaultStorageSheet]\r\nCount=many\r\n");
    const QByteArray iniBefore = ReadFile(ini);
    const TRun result = listJson({QStringLiteral("--library"), library});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_TRUE(result.Out.isEmpty()) << result.Out.toStdString();
    EXPECT_TRUE(result.Err.contains("\"many\" for the key \"Count\" in the section [DefaultStorageSheet]"))
        << result.Err.toStdString();
    EXPECT_EQ(result.Err.count('\n'), 1) << result.Err.toStdString();
    EXPECT_EQ(ReadFile(ini), iniBefore);
}

TEST_F(CliListFixture, HelpSaysWhatTheOffcutCountIs)
{
    const TRun result = run({QStringLiteral("--help")});
    EXPECT_EQ(result.ExitCode, 0);
    // The usage line of list shows both options, and the help states that the off-cut column sums
    // the counts, as the expected 3 for Oak shows.
    EXPECT_TRUE(result.Out.contains("kestrix-cli list      [--library DIR] [--json]")) << result.Out.toStdString();
    EXPECT_TRUE(result.Out.contains("the sum of the off-cut counts")) << result.Out.toStdString();
}

// Only a command meant to change the library may write into it: reading one must leave every file as it
// was, and must never write through a link that the library holds to a file outside it.
TEST_F(CliListFixture, CommandsThatOnlyReadLeaveTheLibraryAsItWas)
{
    writeSampleLibrary();
    // An exporter named Names in the library's exporter folder, for the export command to use.
    WriteFile(library + QStringLiteral("/@_SetExporters/names.ini"),
              "[General]\r\nName=Names\r\n[Names]\r\nforeach_element=%Ele_Name%\r\n");
    const QString victim = dir.filePath(QStringLiteral("victim"));
    WriteFile(victim, "precious\n");
    // A link inside the sheet folder points to a file outside the library; writing to this path
    // through the link would change victim, which the loop checks after every command.
    ASSERT_TRUE(QFile::link(victim, library + QStringLiteral("/Oak 18.MAT/Matryca.~roz")));
    // Taken after the link exists, so every later snapshot must match it entry for entry, times
    // included.
    const std::string before = snapshot(library);

    // The solution file lies outside the library; optimise writes it and show and render read it,
    // so optimise must come before them in the list.
    const QString sol = dir.filePath(QStringLiteral("run.sol"));
    const QString lib = QStringLiteral("--library");
    const QStringList commands[] = {
        {QStringLiteral("list"), lib, library},
        {QStringLiteral("list"), QStringLiteral("--json"), lib, library},
        {QStringLiteral("optimise"), lib, library, QStringLiteral("--sheet"), QStringLiteral("Oak 18"),
         QStringLiteral("--order"), QStringLiteral("Kitchen"), QStringLiteral("--passes"), QStringLiteral("5"),
         QStringLiteral("--seed"), QStringLiteral("1"), QStringLiteral("--sol"), sol},
        {QStringLiteral("export"), lib, library, QStringLiteral("--exporter"), QStringLiteral("Names"),
         QStringLiteral("--sheet"), QStringLiteral("Oak 18"), QStringLiteral("--order"), QStringLiteral("Kitchen"),
         QStringLiteral("--out"), dir.filePath(QStringLiteral("names.txt"))},
        {QStringLiteral("show"), sol, lib, library},
        {QStringLiteral("render"), sol, lib, library, QStringLiteral("--png"), dir.filePath(QStringLiteral("png"))},
    };
    for (const QStringList &command : commands) {
        SCOPED_TRACE(command.join(u' ').toStdString());
        const TRun result = run(QStringList{QStringLiteral("--ini"), ini} + command);
        // ASSERT ends the test at the first failing command, since the later commands depend on
        // the solution file.
        ASSERT_EQ(result.ExitCode, 0) << result.Context().toStdString();
        EXPECT_EQ(snapshot(library), before);
        EXPECT_EQ(ReadFile(victim).toStdString(), "precious\n");
    }
}

// Whatever the library holds that cannot be used is said on standard error, one line per file or line
// left out, naming where and why; the rest of the library is listed as always.
TEST_F(CliListFixture, EveryFileOrLineLeftOutIsNamedOnStandardError)
{
    writeSampleLibrary();
    WriteFile(library + QStringLiteral("/Broken.MAT/Matryca.roz"), "Broken\r\n100.0  50.0  0.4\r\n");
    // None has count 0 and Flat has width 0.0, so both lines are reported; Fine is valid.
    WriteFile(library + QStringLiteral("/Oak 18.MAT/Odd.###"),
              "Odd\r\n10.0  20.0  0  0  0  0  None\r\n0.0  20.0  1  0  0  0  Flat\r\n10.0  20.0  1  0  0  0  Fine\r\n");
    // "many" in the count position fails as field 3.
    WriteFile(library + QStringLiteral("/Oak 18.MAT/Bad.###"), "Bad\r\n10.0  20.0  many  0  0  0  A\r\n");
    WriteFile(library + QStringLiteral("/Pine 12.mat/Material.roz"), "50.0  40.0  2  Scrap\r\nfifty  40.0  1  Odd\r\n");
    const TRun result = listJson({QStringLiteral("--library"), library});
    ASSERT_EQ(result.ExitCode, 0) << result.Context().toStdString();

    // Messages print paths with native separators, so the expected text is built the same way.
    const QString oak = QDir::toNativeSeparators(library + QStringLiteral("/Oak 18.MAT/"));
    const QString pine = QDir::toNativeSeparators(library + QStringLiteral("/Pine 12.mat/"));
    const QString broken = QDir::toNativeSeparators(library + QStringLiteral("/Broken.MAT/"));
    const QStringList expected = {
        QStringLiteral("kestrix-cli: warning: %1Matryca.roz:2: field 4 is missing or is not a number").arg(broken),
        QStringLiteral("kestrix-cli: warning: %1Bad.###:2: field 3 is missing or is not a number").arg(oak),
        QStringLiteral("kestrix-cli: warning: %1Odd.###:2: the count is not above zero").arg(oak),
        QStringLiteral("kestrix-cli: warning: %1Odd.###:3: the width or the height is not above zero").arg(oak),
        QStringLiteral("kestrix-cli: warning: %1Material.roz:2: field 1 is missing or is not a number").arg(pine),
    };
    QStringList lines = QString::fromUtf8(result.Err).split(u'\n', Qt::SkipEmptyParts);
    // Only warning lines are compared, and both lists are sorted, so the order in which the files
    // are read does not matter.
    lines.removeIf([](const QString &aLine) { return !aLine.contains(QStringLiteral("warning:")); });
    lines.sort();
    QStringList sorted = expected;
    sorted.sort();
    EXPECT_EQ(lines.join(u'\n').toStdString(), sorted.join(u'\n').toStdString());

    // The sheet that was left out is named before the command says it has none of that name.
    const TRun optimise =
        run({QStringLiteral("--ini"), ini, QStringLiteral("optimise"), QStringLiteral("--library"), library,
             QStringLiteral("--sheet"), QStringLiteral("Broken"), QStringLiteral("--order"), QStringLiteral("Any")});
    EXPECT_EQ(optimise.ExitCode, 1);
    // The warning about Broken.MAT must come before the refusal, so the reason the sheet is
    // missing is shown before the tool says there is none.
    const qsizetype warning = optimise.Err.indexOf("Broken.MAT");
    const qsizetype refusal = optimise.Err.indexOf("no sheet named \"Broken\"");
    EXPECT_GE(warning, 0) << optimise.Context().toStdString();
    EXPECT_GT(refusal, warning) << optimise.Context().toStdString();
}
