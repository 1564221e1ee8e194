// Confirming a solution: the archive file's name, the file written on a worker thread while events go
// on being processed, the stock of the sheet brought up to date and saved, and no stock change at all
// when the file could not be written.

#include "ArchiveTestFixture.h"

#include "storage/uSheetFiles.h"
#include "storage/uSolutionFile.h"

#include <QCoreApplication>
#include <QMetaObject>

using namespace kestrix;
using namespace kestrix::test;

namespace {

// ---- The file name ------------------------------------------------------------------------------------

struct TNameCase
{
    // Case label, locale of the date and time, prefix, whether the time is included, task name,
    // and expected base name.
    const char *Label;
    QLocale Locale;
    const char *Prefix;
    bool WithTime;
    QString TaskName;
    const char *Expected;
};

// The prefix comes first, then the locale's short date, then "_" and the time when asked, then a
// space and the task. Slashes and the other forbidden characters become "_", and in the time a
// colon becomes "-", so US "2:07 PM" gives "2-07 PM". CR, LF and tab each become "_", so "\r\n"
// gives "__", while letters of any script are kept.
TEST(ArchiveFileName, IsTheDateTimeAndTaskWithForbiddenCharactersReplaced)
{
    // The seconds, 31, never appear in any expected name.
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 31));
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale pl(QLocale::Polish, QLocale::Poland);
    const TNameCase cases[] = {
        {"short date only", QLocale::c(), "", false, u"Kitchen"_qs, "5 Mar 2024 Kitchen"},
        {"slashes of the date", us, "", false, u"Kitchen"_qs, "3_5_24 Kitchen"},
        {"time with dashes", us, "", true, u"Kitchen"_qs, "3_5_24_2-07 PM Kitchen"},
        {"prefix and time", pl, "Copy ", true, u"Kitchen"_qs, "Copy 5.03.2024_14-07 Kitchen"},
        {"the nine characters", QLocale::c(), "", false, u"a/b\\c:d*e?f\"g<h>i|j"_qs, "5 Mar 2024 a_b_c_d_e_f_g_h_i_j"},
        {"prefix characters too", QLocale::c(), "x:y ", false, u"K"_qs, "x_y 5 Mar 2024 K"},
        {"line breaks and tabs", QLocale::c(), "", false, u"Two\r\nlines\ttab"_qs, "5 Mar 2024 Two__lines_tab"},
        {"letters of any language stay", QLocale::c(), "", false, u"Kuchnia \u017c\u00f3\u0142ta"_qs,
         "5 Mar 2024 Kuchnia \u017c\u00f3\u0142ta"},
    };
    for (const TNameCase &c : cases) {
        SCOPED_TRACE(c.Label);
        EXPECT_EQ(ArchiveFileBaseName(c.TaskName, QString::fromUtf8(c.Prefix), c.WithTime, when, c.Locale),
                  QString::fromUtf8(c.Expected));
    }
}

TEST(ArchiveFileName, ATakenNameGetsTheFirstFreeCounter)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("deep/archive"));
    // The missing nested folder is created, and a free base name simply gets ".sol".
    EXPECT_EQ(NewArchiveFilePath(folder, u"5 Mar 2024 K"_qs), folder + u"/5 Mar 2024 K.sol"_qs);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    WriteFile(folder + u"/5 Mar 2024 K.sol"_qs, "first");
    WriteFile(folder + u"/5 Mar 2024 K_1.sol"_qs, "second");
    // With the plain name and "_1" taken, the first free counter is 2.
    EXPECT_EQ(NewArchiveFilePath(folder, u"5 Mar 2024 K"_qs), folder + u"/5 Mar 2024 K_2.sol"_qs);
}

// ---- Saving into the archive ----------------------------------------------------------------------------

class ConfirmSolutionTest : public ArchiveFixture
{
protected:
    QString TodayName(const QString &aTask) const
    {
        // The name a confirmation gives today: the system locale's short date with slashes made
        // "_", a space, then the task, with no time and no prefix.
        return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).replace(u'/', u'_') + u' '
               + aTask;
    }

    // The sheet as the library has it on disk now.
    IStorageSheetPtr SheetOnDisk(const IStorageSheetPtr &aSheet) const
    {
        // Loads the sheet afresh from its library folder, so the check sees what was saved to disk
        // rather than the object in memory.
        const IStorageSheetPtr sheet = LoadStorageSheet(sheetsRoot + aSheet->GetFolder(), true);
        EXPECT_TRUE(sheet);
        return sheet;
    }
};

TEST_F(ConfirmSolutionTest, SavingMakesTheFolderAndWritesAnEncipheredFileThatReadsBack)
{
    const IStorageSheetPtr sheet = LibrarySheet(10);
    const ICutSolutionPtr solution = HandMadeSolution(sheet, u"Kitchen"_qs, {Boards(1), Boards(3)});
    const QString folder = dir.filePath(QStringLiteral("a/b/c"));
    QString path;
    // The three missing folders a/b/c are made. The prefix "Copy " begins the file name, and the
    // task ends it before ".sol".
    ASSERT_TRUE(SaveSolutionToArchive(solution, folder, u"Copy "_qs, true, &path));
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(u"Copy "_qs));
    EXPECT_TRUE(path.endsWith(u" Kitchen.sol"_qs));
    EXPECT_EQ(QFileInfo(path).absolutePath(), folder);

    // The raw bytes must not contain "SOLUTION". The file reads back only through
    // SolutionFilePassword().
    EXPECT_FALSE(ReadFile(path).contains("SOLUTION"));
    const ICutSolutionPtr back = ReadSolutionFile(path, SolutionFilePassword(), true);
    ASSERT_TRUE(back);
    EXPECT_EQ(SolutionText(back), SolutionText(solution));

    // A null solution, or an empty folder, fails the save.
    EXPECT_FALSE(SaveSolutionToArchive(nullptr, folder));
    EXPECT_FALSE(SaveSolutionToArchive(solution, QString()));
    // Saving never touches the stock.
    EXPECT_EQ(sheet->GetMaterial()->GetCount(), 10);
}

TEST_F(ConfirmSolutionTest, ConfirmingArchivesTheSolutionAndTakesItsBoardsFromTheSavedStock)
{
    const IStorageSheetPtr sheet = LibrarySheet(40);
    // Run through the optimiser with 40 boards. The boards used are summed from each scheme's
    // count, and more than one board must be used so the stock check covers several.
    const ICutSolutionPtr solution = Optimised(
        sheet, u"Wardrobe"_qs, {{"Side", 720 * kMm, 560 * kMm, 9, true}, {"Shelf", 764 * kMm, 380 * kMm, 14, false}});
    ASSERT_TRUE(solution);
    int boards = 0;
    for (int i = 0; i < solution->GetSchemeCount(); ++i)
        boards += solution->GetScheme(i)->GetSchemeValues().Count;
    ASSERT_GT(boards, 1);

    QString path;
    ASSERT_TRUE(ConfirmSolution(solution, &path));
    // The archive folder is empty, so the file gets today's name with no counter.
    EXPECT_EQ(path, archiveRoot + TodayName(u"Wardrobe"_qs) + u".sol"_qs);
    const ICutSolutionPtr back = ReadSolutionFile(path, SolutionFilePassword(), true);
    ASSERT_TRUE(back);
    EXPECT_EQ(SolutionText(back), SolutionText(solution));

    // The boards come off both the sheet in memory and the sheet saved in the library, and no
    // message is shown.
    EXPECT_EQ(sheet->GetMaterial()->GetCount(), 40 - boards);
    EXPECT_EQ(SheetOnDisk(sheet)->GetMaterial()->GetCount(), 40 - boards);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ConfirmSolutionTest, TwoConfirmationsOfOneTaskOnOneDayDifferOnlyByTheCounter)
{
    const IStorageSheetPtr sheet = LibrarySheet(10);
    QString first;
    QString second;
    // The two confirmations use 2 and 3 boards, so the count falls from 10 to 5.
    ASSERT_TRUE(ConfirmSolution(HandMadeSolution(sheet, u"Kitchen"_qs, {Boards(2)}), &first));
    const QByteArray firstBytes = ReadFile(first);
    ASSERT_TRUE(ConfirmSolution(HandMadeSolution(sheet, u"Kitchen"_qs, {Boards(3)}), &second));

    EXPECT_EQ(ArchiveFiles(),
              (QStringList{TodayName(u"Kitchen"_qs) + u".sol"_qs, TodayName(u"Kitchen"_qs) + u"_1.sol"_qs}));
    // The second file gets "_1" and the first file's bytes are left untouched.
    EXPECT_EQ(second, archiveRoot + TodayName(u"Kitchen"_qs) + u"_1.sol"_qs);
    EXPECT_EQ(ReadFile(first), firstBytes);
    EXPECT_EQ(sheet->GetMaterial()->GetCount(), 5);
}

TEST_F(ConfirmSolutionTest, ThePleaseWaitHookBracketsTheWriteWhileEventsAreProcessed)
{
    const IStorageSheetPtr sheet = LibrarySheet(10);
    QStringList steps;
    bool eventProcessed = false;
    // Records each call of the hook: whether it shows or hides, its text, and whether the archive
    // file exists yet.
    SetPleaseWaitHook([&](bool aShow, const QString &aText) {
        const bool fileThere = !ArchiveFiles().isEmpty();
        steps << QStringLiteral("%1 [%2] file %3")
                     .arg(aShow ? u"show"_qs : u"hide"_qs, aText, fileThere ? u"yes"_qs : u"no"_qs);
        // Posted while the solution is being written: only a thread that processes its events runs it.
        if (aShow)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [&] { eventProcessed = true; }, Qt::QueuedConnection);
    });
    ASSERT_TRUE(ConfirmSolution(HandMadeSolution(sheet, u"Kitchen"_qs, {Boards(1)})));
    // "Show" comes before the file exists and "hide", with an empty text, after it is written.
    // eventProcessed shows that queued events ran in between.
    EXPECT_EQ(steps, (QStringList{u"show [Please wait - Solution to be writing on hard disk!] file no"_qs,
                                  u"hide [] file yes"_qs}));
    EXPECT_TRUE(eventProcessed);
}

// The events processed while the file is written may change the solution (the user is free to work on
// in other windows); the file holds the solution as it was confirmed, made before the write began.
TEST_F(ConfirmSolutionTest, TheFileHoldsTheSolutionAsConfirmedWhateverChangesDuringTheWrite)
{
    // 2000 one-board schemes on a sheet of 5000 boards.
    const IStorageSheetPtr sheet = LibrarySheet(5000);
    const ICutSolutionPtr solution
        = HandMadeSolution(sheet, u"Kitchen"_qs, std::vector<TSchemeShape>(2000, Boards(1)));
    // The last scheme's material is renamed by the queued call during the write.
    const ICutMaterialPtr last = solution->GetScheme(solution->GetSchemeCount() - 1)->GetMaterial();
    SetPleaseWaitHook([&](bool aShow, const QString &) {
        if (aShow)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [&] { last->SetName(u"Changed"_qs); }, Qt::QueuedConnection);
    });
    QString path;
    ASSERT_TRUE(ConfirmSolution(solution, &path));
    // The rename must have happened within ConfirmSolution, or the check on the file would prove
    // nothing.
    ASSERT_EQ(last->GetName(), u"Changed"_qs);
    const ICutSolutionPtr back = ReadSolutionFile(path, SolutionFilePassword(), true);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetScheme(back->GetSchemeCount() - 1)->GetMaterial()->GetName(), u"Oak"_qs);
}

// ---- What the stock becomes ----------------------------------------------------------------------------

struct TStockCase
{
    // Case label, off-cut stock before, schemes cut, board count after, and the stock as StockText
    // lists it after.
    const char *Label;
    std::vector<TStock> Stock;
    std::vector<TSchemeShape> Schemes;
    int BoardsAfter;
    QStringList StockAfter;
};

TEST_F(ConfirmSolutionTest, TheStockLosesWhatTheSchemesCutAndGainsWhatTheyKeep)
{
    const TStock rest{"Rest", 1000000, 500000, 3};
    // Using 5 takes all 3 of the first Rest entry, which is removed, and 2 of the 4 in the next
    // equal entry; Strip is untouched. A Rest that is 500 x 1000 is not equal to one that is 1000
    // x 500. Boards(3) keeping 2 off-cuts per board adds 6 and uses 3 of the 10 boards, with
    // Boards(4) using 4 more: 10 - 3 - 4 = 3. In the last case the 2 used first empty the single
    // Rest, and only then is the kept one added, leaving 1.
    const TStockCase cases[] = {
        {"an entry of 3 used by 5 is removed and 2 come from the next equal one",
         {rest, {"Strip", 1000000, 500000, 1}, {"Rest", 1000000, 500000, 4}},
         {OffCuts("Rest", 1000000, 500000, 5)},
         10,
         {u"Strip 1000 x 500: 1"_qs, u"Rest 1000 x 500: 2"_qs}},
        {"off-cuts are equal by name, width and height",
         {{"Rest", 500000, 1000000, 3}, {"Other", 1000000, 500000, 3}, rest},
         {OffCuts("Rest", 1000000, 500000, 1)},
         10,
         {u"Rest 500 x 1000: 3"_qs, u"Other 1000 x 500: 3"_qs, u"Rest 1000 x 500: 2"_qs}},
        {"more boards than the stock holds empties it", {rest}, {OffCuts("Rest", 1000000, 500000, 5)}, 10, {}},
        {"full-sheet schemes take their boards from the sheet",
         {rest},
         {Boards(2), Boards(3)},
         5,
         {u"Rest 1000 x 500: 3"_qs}},
        {"the board count never goes below 0", {}, {Boards(12)}, 0, {}},
        {"kept off-cuts come in counted once per board",
         {rest},
         {Boards(3, TStock{"Keep", 900000, 300000, 2}), Boards(4)},
         3,
         {u"Rest 1000 x 500: 3"_qs, u"Keep 900 x 300: 6"_qs}},
        {"an off-cut kept by this cut is not used by it",
         {{"Rest", 1000000, 500000, 1}},
         {Boards(1, TStock{"Rest", 1000000, 500000, 1}), OffCuts("Rest", 1000000, 500000, 2)},
         9,
         {u"Rest 1000 x 500: 1"_qs}},
    };
    for (const TStockCase &c : cases) {
        SCOPED_TRACE(c.Label);
        // Each case uses a fresh sheet of 10 boards that is never saved. UpdateSheetStock changes
        // only this object.
        IPtr<TStorageSheet> sheet = NewSheet(u"Oak"_qs);
        sheet->GetMaterial()->SetCount(10);
        for (const TStock &offCut : c.Stock)
            sheet->AddWaste(Waste(offCut, false));
        UpdateSheetStock(*HandMadeSolution(IStorageSheetPtr(sheet.get()), u"Task"_qs, c.Schemes), *sheet);
        EXPECT_EQ(sheet->GetMaterial()->GetCount(), c.BoardsAfter);
        EXPECT_EQ(StockText(IStorageSheetPtr(sheet.get())), c.StockAfter);
    }
}

TEST_F(ConfirmSolutionTest, ConfirmingSavesTheOffCutStockOfTheSheet)
{
    // Using 5 takes the whole entry of 3 and 2 of the 4, leaving Rest 2. Boards(2) keeping one
    // each adds Keep 2 and leaves 10 - 2 = 8 boards.
    const IStorageSheetPtr sheet = LibrarySheet(10, {{"Rest", 1000000, 500000, 3}, {"Rest", 1000000, 500000, 4}});
    const ICutSolutionPtr solution = HandMadeSolution(
        sheet, u"Kitchen"_qs, {OffCuts("Rest", 1000000, 500000, 5), Boards(2, TStock{"Keep", 900000, 300000, 1})});
    ASSERT_TRUE(ConfirmSolution(solution));
    const QStringList expected{u"Rest 1000 x 500: 2"_qs, u"Keep 900 x 300: 2"_qs};
    EXPECT_EQ(StockText(sheet), expected);
    // The off-cut stock and the board count must both be saved to the library, not only changed in
    // memory.
    const IStorageSheetPtr onDisk = SheetOnDisk(sheet);
    EXPECT_EQ(StockText(onDisk), expected);
    EXPECT_EQ(onDisk->GetMaterial()->GetCount(), 8);
}

// ---- A write that fails ----------------------------------------------------------------------------------

class FailedConfirmation : public ConfirmSolutionTest
{
protected:
    // After a failed confirmation the board count and off-cut stock are as they were, and both
    // sheet files are byte for byte the same. Exactly one message, with this caption and text,
    // tells the user so.
    void ExpectNothingChanged(const IStorageSheetPtr &aSheet, const QByteArray &aMatrixBefore,
                              const QByteArray &aWastesBefore)
    {
        EXPECT_EQ(aSheet->GetMaterial()->GetCount(), 10);
        EXPECT_EQ(StockText(aSheet), (QStringList{u"Rest 1000 x 500: 3"_qs}));
        const QString folder = sheetsRoot + aSheet->GetFolder();
        EXPECT_EQ(ReadFile(folder + u"/Matryca.roz"_qs), aMatrixBefore);
        EXPECT_EQ(ReadFile(folder + u"/"_qs + QLatin1String(kWastesFileName)), aWastesBefore);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].Caption, u"Solution not confirmed"_qs);
        EXPECT_TRUE(messages[0].Text.contains(u"the stock of the sheet was not changed"_qs));
    }
};

TEST_F(FailedConfirmation, AFileThatCannotBeWrittenChangesNoStock)
{
    const IStorageSheetPtr sheet = LibrarySheet(10, {{"Rest", 1000000, 500000, 3}});
    const QString folder = sheetsRoot + sheet->GetFolder();
    const QByteArray matrix = ReadFile(folder + u"/Matryca.roz"_qs);
    const QByteArray wastes = ReadFile(folder + u"/"_qs + QLatin1String(kWastesFileName));
    const ICutSolutionPtr solution
        = HandMadeSolution(sheet, u"Kitchen"_qs, {OffCuts("Rest", 1000000, 500000, 2), Boards(4)});
    // The archive folder exists, so the failure comes from writing the file and not from making
    // the folder.
    QDir().mkpath(archiveRoot);
    bool confirmed = true;
    {
        // Writes are capped at 64 bytes, so the solution file cannot be written.
        TFileSizeLimit limit(64);
        confirmed = ConfirmSolution(solution);
    }
    EXPECT_FALSE(confirmed);
    // Not even a hidden or partial file is left in the archive folder.
    EXPECT_EQ(QDir(archiveRoot).entryList(QDir::Files | QDir::Hidden), QStringList());
    ExpectNothingChanged(sheet, matrix, wastes);
    EXPECT_TRUE(messages[0].Text.contains(archiveRoot));
}

TEST_F(FailedConfirmation, AnArchiveFolderThatCannotBeMadeChangesNoStock)
{
    const IStorageSheetPtr sheet = LibrarySheet(10, {{"Rest", 1000000, 500000, 3}});
    const QString folder = sheetsRoot + sheet->GetFolder();
    const QByteArray matrix = ReadFile(folder + u"/Matryca.roz"_qs);
    const QByteArray wastes = ReadFile(folder + u"/"_qs + QLatin1String(kWastesFileName));
    // A plain file named "blocked" stands where a folder is needed, so the archive folder under it
    // cannot be made.
    WriteFile(dir.filePath(u"blocked"_qs), "a file, not a folder");
    GetGlobalSettings()->GetDirectories()->SetArchiwumFolder(dir.filePath(u"blocked/Archiwum/"_qs));

    EXPECT_FALSE(ConfirmSolution(HandMadeSolution(sheet, u"Kitchen"_qs, {OffCuts("Rest", 1000000, 500000, 2)})));
    ExpectNothingChanged(sheet, matrix, wastes);
    // The failure to make the folder is logged with its own error number, and the stock is left
    // unchanged.
    EXPECT_TRUE(LogHas("Error: 43:"));
}

} // namespace
