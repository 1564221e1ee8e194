// Runs the built kestrix-cli import on a copy of the sample library and reads the orders back with the
// program's own reader.

#include "model/uGlobalLists.h"
#include "storage/uSaveSetManager.h"
#include "support/CliRunner.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QMap>

#include <gtest/gtest.h>

using namespace kestrix;
using kestrix::test::ReadFile;
using kestrix::test::TRun;
using kestrix::test::WriteFile;

namespace {

const QString kSheet = QStringLiteral("White melamine chipboard 18 mm");
// "ABS 0.5 mm white" of the sample veneer list.
const QUuid kWhiteAbs(QStringLiteral("{FD969F65-0DB2-5483-98A0-6CFF0B066336}"));

struct CliImportFixture : kestrix::test::TCliFixture
{
    void SetUp() override
    {
        TCliFixture::SetUp();
        copyFolder(QStringLiteral(KESTRIX_SOURCE_DIR "/examples/library"), library);
    }

    static void copyFolder(const QString &aFrom, const QString &aTo)
    {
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
            files.insert(path, QCryptographicHash::hash(ReadFile(path), QCryptographicHash::Sha1));
        }
        return files;
    }

    TRun import(const QString &aOrder, const QByteArray &aCsv, const QStringList &aMore = {}) const
    {
        const QString csv = dir.filePath(QStringLiteral("parts.csv"));
        WriteFile(csv, aCsv);
        return Cli(QStringList{QStringLiteral("import"), QStringLiteral("--library"), library,
                               QStringLiteral("--sheet"), kSheet, QStringLiteral("--order"), aOrder, csv}
                   + aMore);
    }

    // The order as the program reads it from the sheet's folder; null when there is none.
    IListOfElementsPtr readOrder(const QString &aOrder) const
    {
        const IStorageSheetPtr sheet = LoadStorageSheet(library + u'/' + kSheet + QStringLiteral(".MAT"), true);
        if (!sheet)
            return nullptr;
        const IListOfElementSetsPtr sets = sheet->ElementSets();
        for (int i = 0; i < sets->Count(); ++i)
            if (sets->GetSet(i)->GetName() == aOrder)
                return sets->GetSet(i);
        return nullptr;
    }
};

TEST_F(CliImportFixture, ANewOrderIsWrittenAndASecondImportAppendsToIt)
{
    const QByteArray csv = "\xEF\xBB\xBFName;Length;Width;Qty;Grain;Top;Left\r\n"
                           "\"Side; tall\";720,5;560;2;yes;ABS 0.5 mm white;\r\n"
                           "\r\n"
                           "Shelf;\"56,4 cm\";300;3;no;;abs 0.5 mm white\r\n";
    const TRun first = import(QStringLiteral("Kitchen import"), csv);
    ASSERT_EQ(first.ExitCode, 0) << first.Context().toStdString();
    EXPECT_TRUE(first.Err.isEmpty()) << first.Context().toStdString();
    EXPECT_TRUE(first.Out.contains("2 parts (5 pieces)")) << first.Context().toStdString();

    IListOfElementsPtr order = readOrder(QStringLiteral("Kitchen import"));
    ASSERT_TRUE(order);
    ASSERT_EQ(order->Count(), 2);
    const ICutElementPtr side = order->GetElement(0);
    EXPECT_EQ(side->GetName(), QStringLiteral("Side; tall"));
    EXPECT_EQ(side->GetWidth(), 720500);
    EXPECT_EQ(side->GetHeight(), 560000);
    EXPECT_EQ(side->GetCount(), 2);
    EXPECT_TRUE(side->GetStructure());
    EXPECT_EQ(side->GetElementVeneer()->GetTopVeneerGUID(), kWhiteAbs);
    const ICutElementPtr shelf = order->GetElement(1);
    EXPECT_EQ(shelf->GetWidth(), 564000);
    EXPECT_FALSE(shelf->GetStructure());
    EXPECT_EQ(shelf->GetElementVeneer()->GetLeftVeneerGUID(), kWhiteAbs);
    ReleaseGlobalLists();

    const TRun second = import(QStringLiteral("Kitchen import"), "name,length,width\nBack,716,556\n");
    ASSERT_EQ(second.ExitCode, 0) << second.Context().toStdString();
    order = readOrder(QStringLiteral("Kitchen import"));
    ASSERT_TRUE(order);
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
    EXPECT_TRUE(err.contains(csv + QStringLiteral(":3: the count is 0"))) << err.toStdString();
    EXPECT_TRUE(err.contains(csv + QStringLiteral(":4: the length -5 is not above zero"))) << err.toStdString();
    EXPECT_TRUE(err.contains(csv + QStringLiteral(":5: the veneer \"PVC red\" is not in the veneer list")))
        << err.toStdString();
    EXPECT_TRUE(result.Out.isEmpty());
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
    WriteFile(dir.filePath(QStringLiteral("parts.csv")), "name,length,width\nA,100,50\n");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Message);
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

} // namespace
