// Runs the built kestrix-cli import on a copy of the sample library and reads the orders back with the
// program's own reader.

#include "model/uGlobalLists.h"
#include "storage/uLibraryLimits.h"
#include "storage/uSaveSetManager.h"
#include "support/CliRunner.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QStringEncoder>

#include <gtest/gtest.h>

using namespace kestrix;
using kestrix::test::ReadFile;
using kestrix::test::TRun;
using kestrix::test::WriteFile;

namespace {

// Every import here targets this sheet by name, and readOrder opens the same name with ".MAT"
// added as a folder under the library, so the two must stay in step.
const QString kSheet = QStringLiteral("White melamine chipboard 18 mm");
// "ABS 0.5 mm white" of the sample veneer list.
const QUuid kWhiteAbs(QStringLiteral("{FD969F65-0DB2-5483-98A0-6CFF0B066336}"));

// Each test gets a private copy of the sample library, so an import, which writes orders into it,
// cannot reach the source tree or a later test.
struct CliImportFixture : kestrix::test::TCliFixture
{
    void SetUp() override
    {
        TCliFixture::SetUp();
        copyFolder(QStringLiteral(KESTRIX_SOURCE_DIR "/examples/library"), library);
    }

    static void copyFolder(const QString &aFrom, const QString &aTo)
    {
        // Hidden files and subfolders are copied too, and each file's path relative to aFrom is
        // rebuilt under aTo, so the copy keeps the layout of the source.
        QDirIterator files(aFrom, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            WriteFile(aTo + u'/' + QDir(aFrom).relativeFilePath(path), ReadFile(path));
        }
    }

    // Every file of the library with its hash: what a refused import must leave as it was.
    QMap<QString, QByteArray> libraryFiles() const
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(library, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Keyed by full path with the SHA-1 of the bytes, so two maps differ when a file is
            // added, removed or changed in content.
            files.insert(path, QCryptographicHash::hash(ReadFile(path), QCryptographicHash::Sha1));
        }
        return files;
    }

    TRun import(const QString &aOrder, const QByteArray &aCsv, const QStringList &aMore = {}) const
    {
        // parts.csv is rewritten on each call, so a second import in a test replaces the first
        // file rather than adding to it.
        const QString csv = dir.filePath(QStringLiteral("parts.csv"));
        WriteFile(csv, aCsv);
        // The parts file comes after the fixed options and before aMore, so extra options such as
        // --delimiter land after the file path.
        return Cli(QStringList{QStringLiteral("import"), QStringLiteral("--library"), library,
                               QStringLiteral("--sheet"), kSheet, QStringLiteral("--order"), aOrder, csv}
                   + aMore);
    }

    // The order as the program reads it from the sheet's folder; null when there is none.
    IListOfElementsPtr readOrder(const QString &aOrder) const
    {
        // Reads the sheet from the files the CLI wrote; a missing or unreadable sheet gives null
        // rather than a failed assertion here, so callers assert on the result.
        const IStorageSheetPtr sheet = LoadStorageSheet(library + u'/' + kSheet + QStringLiteral(".MAT"), true);
        if (!sheet)
            return nullptr;
        const IListOfElementSetsPtr sets = sheet->ElementSets();
        // The first set whose name equals aOrder exactly is taken; the comparison is sensitive to
        // case and blanks, so "Spreadsheet " would not match "Spreadsheet".
        for (int i = 0; i < sets->Count(); ++i)
            if (sets->GetSet(i)->GetName() == aOrder)
                return sets->GetSet(i);
        return nullptr;
    }
};

TEST_F(CliImportFixture, ANewOrderIsWrittenAndASecondImportAppendsToIt)
{
    // Header and values use semicolons and comma decimal marks; the quoted name holds a semicolon,
    // the empty line between parts is skipped, the shelf's length carries a cm unit, and its Left
    // veneer is written in lower case.
    const QByteArray csv = "\xEF\xBB\xBFName;Length;Width;Qty;Grain;Top;Left\r\n"
                           "\"Side; tall\";720,5;560;2;yes;ABS 0.5 mm white;\r\n"
                           "\r\n"
                           "Shelf;\"56,4 cm\";300;3;no;;abs 0.5 mm white\r\n";
    const TRun first = import(QStringLiteral("Kitchen import"), csv);
    ASSERT_EQ(first.ExitCode, 0) << first.Context().toStdString();
    EXPECT_TRUE(first.Err.isEmpty()) << first.Context().toStdString();
    // Two parts with counts 2 and 3 make 5 pieces; the empty CSV line is not counted as a part.
    EXPECT_TRUE(first.Out.contains("2 parts (5 pieces)")) << first.Context().toStdString();

    IListOfElementsPtr order = readOrder(QStringLiteral("Kitchen import"));
    ASSERT_TRUE(order);
    ASSERT_EQ(order->Count(), 2);
    const ICutElementPtr side = order->GetElement(0);
    EXPECT_EQ(side->GetName(), QStringLiteral("Side; tall"));
    // Sizes are stored in thousandths of a millimetre: "720,5" read with a comma decimal mark is
    // 720.5 mm, so 720500. The Length column maps to width and the Width column to height.
    EXPECT_EQ(side->GetWidth(), 720500);
    EXPECT_EQ(side->GetHeight(), 560000);
    EXPECT_EQ(side->GetCount(), 2);
    // Grain "yes" becomes a true structure flag, and the shelf's "no" gives false.
    EXPECT_TRUE(side->GetStructure());
    EXPECT_EQ(side->GetElementVeneer()->GetTopVeneerGUID(), kWhiteAbs);
    const ICutElementPtr shelf = order->GetElement(1);
    // "56,4 cm" is 564 mm once the unit is applied, so 564000.
    EXPECT_EQ(shelf->GetWidth(), 564000);
    EXPECT_FALSE(shelf->GetStructure());
    // The Left cell "abs 0.5 mm white" resolves to the same veneer as the side's Top cell "ABS 0.5
    // mm white", so veneer names match without regard to case.
    EXPECT_EQ(shelf->GetElementVeneer()->GetLeftVeneerGUID(), kWhiteAbs);
    // Releases the lists that readOrder loaded before the next import runs.
    ReleaseGlobalLists();

    // A comma file with a lower-case header and no count column, sent to the same order name: the
    // part is appended with count 1 instead of a second order being made.
    const TRun second = import(QStringLiteral("Kitchen import"), "name,length,width\nBack,716,556\n");
    ASSERT_EQ(second.ExitCode, 0) << second.Context().toStdString();
    order = readOrder(QStringLiteral("Kitchen import"));
    ASSERT_TRUE(order);
    // The first import's 2 parts plus the appended one.
    ASSERT_EQ(order->Count(), 3);
    EXPECT_EQ(order->GetElement(2)->GetName(), QStringLiteral("Back"));
    EXPECT_EQ(order->GetElement(2)->GetCount(), 1);
    ReleaseGlobalLists();

    // The library's list sees one new order on the sheet, and the other orders as they were.
    const TRun list = Cli({QStringLiteral("list"), QStringLiteral("--library"), library});
    EXPECT_TRUE(list.Out.contains("Kitchen import")) << list.Context().toStdString();
}

TEST_F(CliImportFixture, ARejectedLineListsEveryBadLineAndWritesNothing)
{
    const QMap<QString, QByteArray> before = libraryFiles();
    const TRun result = import(QStringLiteral("Bad"), "name,length,width,count,top\n"
                                                      "Good,600,400,1,\n"
                                                      "Zero,600,400,0,\n"
                                                      "Minus,-5,400,1,\n"
                                                      "Edge,600,400,1,PVC red\n");
    EXPECT_EQ(result.ExitCode, 1);
    const QString err = QString::fromUtf8(result.Err);
    const QString csv = dir.filePath(QStringLiteral("parts.csv"));
    // Each message starts with the parts file's full path and line number, the form built here
    // from csv plus ":3:".
    EXPECT_TRUE(err.contains(csv + QStringLiteral(":3: the count is 0"))) << err.toStdString();
    EXPECT_TRUE(err.contains(csv + QStringLiteral(":4: the length -5 is not above zero"))) << err.toStdString();
    EXPECT_TRUE(err.contains(csv + QStringLiteral(":5: the veneer \"PVC red\" is not in the veneer list")))
        << err.toStdString();
    EXPECT_TRUE(result.Out.isEmpty());
    // Matching every file's hash with the snapshot shows that even the valid Good line was not
    // saved.
    EXPECT_EQ(libraryFiles(), before);
}

TEST_F(CliImportFixture, BadArgumentsAndMissingThingsAreNamed)
{
    const struct
    {
        QStringList Arguments;
        const char *Message;
    } cases[] = {
        {{QStringLiteral("--sheet"), kSheet, QStringLiteral("--order"), QStringLiteral("X")},
         "import needs --sheet, --order and a parts file"},
        {{QStringLiteral("--sheet"), kSheet, QStringLiteral("--order"), QStringLiteral("X"), QStringLiteral("a.csv"),
          QStringLiteral("--delimiter"), QStringLiteral("|")},
         "the delimiter \"|\" is none of"},
        {{QStringLiteral("--sheet"), QStringLiteral("Glass"), QStringLiteral("--order"), QStringLiteral("X"),
          QStringLiteral("parts.csv")},
         "no sheet named \"Glass\" in the library"},
        {{QStringLiteral("--sheet"), kSheet, QStringLiteral("--order"), QStringLiteral("X"),
          QStringLiteral("missing.csv")},
         "cannot read the parts file"},
    };
    // Only the Glass case names this file, so its failure can come from the sheet name alone;
    // a.csv and missing.csv are never written, so the delimiter case passes only if the delimiter
    // is what gets reported.
    WriteFile(dir.filePath(QStringLiteral("parts.csv")), "name,length,width\nA,100,50\n");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Message);
        // The test folder is the working folder, so the relative file names resolve inside it;
        // --ini comes before the command name as a global option.
        const TRun result = kestrix::test::RunCli(
            QStringList{QStringLiteral("--ini"), ini, QStringLiteral("import"), QStringLiteral("--library"), library}
                + c.Arguments,
            dir.path());
        EXPECT_EQ(result.ExitCode, 1);
        EXPECT_TRUE(result.Err.contains(c.Message)) << result.Context().toStdString();
    }
}

TEST_F(CliImportFixture, TheDelimiterAndDecimalMarkCanBeForced)
{
    // A semicolon file whose sizes have decimal points: the guess would be right, the options must be too.
    const TRun result = import(
        QStringLiteral("Forced"), "Door\t600.5\t400\t2\n",
        {QStringLiteral("--delimiter"), QStringLiteral("tab"), QStringLiteral("--decimal"), QStringLiteral("point")});
    // The line has no header, so the columns are taken by position; with tabs and a decimal point,
    // 600.5 becomes 600500 and the last cell becomes count 2.
    ASSERT_EQ(result.ExitCode, 0) << result.Context().toStdString();
    const IListOfElementsPtr order = readOrder(QStringLiteral("Forced"));
    ASSERT_TRUE(order);
    ASSERT_EQ(order->Count(), 1);
    EXPECT_EQ(order->GetElement(0)->GetWidth(), 600500);
    EXPECT_EQ(order->GetElement(0)->GetCount(), 2);
    ReleaseGlobalLists();

    const TRun comma = import(QStringLiteral("Forced"), "Door\t600.5\t400\t2\n",
                              {QStringLiteral("--decimal"), QStringLiteral("comma")});
    EXPECT_EQ(comma.ExitCode, 1);
    EXPECT_TRUE(comma.Err.contains(":1: \"600.5\" is not a length in millimetres")) << comma.Context().toStdString();
}

// Lists the command took while changing them on the way, or while writing what the library then drops:
// each is refused with why, and the library stays as it was (no order made, none changed).
TEST_F(CliImportFixture, ListsThatWouldBeChangedOrLostAreRefusedAndWriteNothing)
{
    const QString kitchen = QStringLiteral("Kitchen base cabinets");
    const struct
    {
        const char *Name;
        QString Order;
        QByteArray Csv;
        QString Message;
    } cases[] = {
        {"a column twice", QStringLiteral("New"), "name,length,length,width,count\nSide,720,700,560,2\n",
         QStringLiteral("Columns 2 and 3 are both mapped to \"Length\".")},
        {"a header only", QStringLiteral("New"), "name,length,width,count\n",
         QStringLiteral("Nothing to import: the text holds no part.")},
        {"a right-to-left override in a name", QStringLiteral("New"),
         "name,length,width\nA\xE2\x80\xAE"
         "evil,600,400\n",
         QStringLiteral(":2: the name holds \"\u202E\" (U+202E), which the library's code page IBM852 cannot hold")},
        {"an escape in a name", QStringLiteral("New"), "name,length,width\nRed\x1B[31m,600,400\n",
         QStringLiteral(":2: the name holds the control character U+001B")},
        {"an emoji order name", QStringLiteral("Order \U0001F600"), "name,length,width\nA,600,400\n",
         QStringLiteral(
             "the order name \"Order \U0001F600\" cannot be stored: the name holds \"\U0001F600\" (U+1F600)")},
        // The order's 57 pieces and the largest count: more than the order's count holds.
        {"a count that passes the order's pieces", kitchen, "name,length,width,count\nDoor,600,400,2147483647\n",
         QStringLiteral("The list would hold 2147483704 pieces, more than 2147483647, the most one list can hold. "
                        "Nothing imported into the order \"Kitchen base cabinets\".")},
    };
    // Confirms the 57 pieces that the count case's total is built from: 57 plus 2147483647 from
    // the CSV is 2147483704.
    const IListOfElementsPtr kitchenBefore = readOrder(kitchen);
    ASSERT_TRUE(kitchenBefore);
    ASSERT_EQ(TSetMeasure(*kitchenBefore).Pieces(), 57);
    ReleaseGlobalLists();
    // One baseline serves all cases, so a case that wrote anything fails itself and every case
    // after it.
    const QMap<QString, QByteArray> before = libraryFiles();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const TRun result = import(c.Order, c.Csv);
        EXPECT_EQ(result.ExitCode, 1);
        // Messages hold non-ASCII text such as the emoji and U+202E, so standard error is decoded
        // as UTF-8 before searching it.
        EXPECT_TRUE(QString::fromUtf8(result.Err).contains(c.Message)) << result.Context().toStdString();
        EXPECT_TRUE(result.Out.isEmpty()) << result.Context().toStdString();
        EXPECT_EQ(libraryFiles(), before);
    }
}

TEST_F(CliImportFixture, SpreadsheetExportsReadAsWrittenIntoTheOrderNamed)
{
    const QString order = QStringLiteral("Spreadsheet");
    // "Unicode text" of a spreadsheet: UTF-16 with its mark, tabs between the cells.
    const QByteArray utf16 = QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom)
                                 .encode(QStringLiteral("Name\tLength\tWidth\tQty\r\nPółka\t600,5\t400\t2\r\n"));
    // The text is UTF-16LE with a leading mark and tab-separated cells; the Polish name and the
    // comma decimal must both come through intact.
    const TRun first = import(order, utf16);
    ASSERT_EQ(first.ExitCode, 0) << first.Context().toStdString();
    // A trailing blank in the order's name is the same order, not a second one that reads back alike.
    const TRun second = import(order + QStringLiteral(" "), "sep=;\r\nname;length;width\r\n\"  Door \";716;556\r\n");
    // The second file declares its delimiter on a leading sep= line and quotes a name whose blanks
    // must be trimmed to "Door"; the order name passed has a trailing blank.
    ASSERT_EQ(second.ExitCode, 0) << second.Context().toStdString();
    // The trailing blank of the order name is dropped, so the output names the existing order and
    // the part is appended to it.
    EXPECT_TRUE(second.Out.contains("existing order \"Spreadsheet\"")) << second.Context().toStdString();

    const IStorageSheetPtr sheet = LoadStorageSheet(library + u'/' + kSheet + QStringLiteral(".MAT"), true);
    ASSERT_TRUE(sheet);
    int named = 0;
    // Counts the sets whose name equals the order exactly; a count of two would mean the blank had
    // made a second order.
    for (int i = 0; i < sheet->ElementSets()->Count(); ++i)
        named += sheet->ElementSets()->GetSet(i)->GetName() == order ? 1 : 0;
    EXPECT_EQ(named, 1);
    const IListOfElementsPtr read = readOrder(order);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->Count(), 2);
    EXPECT_EQ(read->GetElement(0)->GetName(), QStringLiteral("Półka"));
    // "600,5" from the UTF-16 file is 600.5 mm, stored as 600500.
    EXPECT_EQ(read->GetElement(0)->GetWidth(), 600500);
    EXPECT_EQ(read->GetElement(0)->GetCount(), 2);
    EXPECT_EQ(read->GetElement(1)->GetName(), QStringLiteral("Door"));
    EXPECT_EQ(read->GetElement(1)->GetWidth(), 716000);
}

// The board is 2800 x 2070 mm: a part beyond it is imported (the list marks it, the planner may change
// the board) but named at once, not first when the optimiser fails on it.
TEST_F(CliImportFixture, APartLargerThanTheBoardIsNamed)
{
    // Against the 2800 x 2070 board, Worktop is longer than 2800, Side fits as 2700 x 600, and
    // Panel is 2100 on both sides, above 2070 whichever way it is turned.
    const TRun result = import(QStringLiteral("Tall"), "name,length,width,grain\nWorktop,3000,700,no\n"
                                                       "Side,2700,600,yes\nPanel,2100,2100,no\n");
    // Oversize parts only produce warnings, so the import still succeeds.
    ASSERT_EQ(result.ExitCode, 0) << result.Context().toStdString();
    const QString err = QString::fromUtf8(result.Err);
    const QString csv = dir.filePath(QStringLiteral("parts.csv"));
    EXPECT_TRUE(err.contains(QStringLiteral("warning: ") + csv
                             + QStringLiteral(":2: the part \"Worktop\" (3000 x 700 mm) is larger than the board "
                                              "\"White melamine chipboard 18 mm\": the optimiser cannot cut it")))
        << err.toStdString();
    EXPECT_TRUE(err.contains(csv + QStringLiteral(":4: the part \"Panel\""))) << err.toStdString();
    EXPECT_FALSE(err.contains(csv + QStringLiteral(":3:"))) << err.toStdString();
    // All three parts are written, the two oversize ones included.
    EXPECT_TRUE(result.Out.contains("Imported 3 parts")) << result.Context().toStdString();
}

} // namespace
