// The archive list: what it reads from its index and what from the files, how it keeps the index true
// to the folder, damaged files and records, sorting, and deleting into the recycle bin.

#include "ArchiveTestFixture.h"

#include "storage/uArchiwum.h"

using namespace kestrix;
using namespace kestrix::test;

namespace {

// Every index record ends with this line of thirty hyphens. The forged and expected indexes below
// must match it exactly.
const QByteArray kHyphens = "------------------------------";

// Builds one index record in the form the archive list writes it: file name, solution name, sheet
// name, scheme count and date text, each on its own CRLF line, then the hyphen line. The tests use
// it both to forge an index and to spell out the index they expect.
QByteArray Record(const QByteArray &aFile, const QByteArray &aName, const QByteArray &aSheet, const QByteArray &aCount,
                  const QByteArray &aDate)
{
    return aFile + "\r\n" + aName + "\r\n" + aSheet + "\r\n" + aCount + "\r\n" + aDate + "\r\n" + kHyphens + "\r\n";
}

// Counts the change notifications a list sends. Attached around a load, a sort or a removal, it
// shows that each of these notifies exactly once.
class TNotifications : public TObserver
{
public:
    void Notify(IInterface *) override { ++Count; }
    int Count = 0;
};

// Each test starts with a library sheet of 10 boards and an empty archive folder. Several tests
// write files straight into that folder before anything is archived, so the folder must exist from
// the start.
class ArchiwumList : public ArchiveFixture
{
protected:
    void SetUp() override
    {
        ArchiveFixture::SetUp();
        sheet = LibrarySheet(10);
        QDir().mkpath(archiveRoot);
    }

    // Archives a solution of aSchemes schemes of the task aTask; its path.
    QString Archive(const QString &aTask, int aSchemes = 1)
    {
        // Each of the aSchemes default shapes is one full Oak sheet cutting one board, so aSchemes
        // is also the scheme count the list should report.
        QString path;
        EXPECT_TRUE(
            SaveSolutionToArchive(HandMadeSolution(sheet, aTask, std::vector<TSchemeShape>(std::size_t(aSchemes))),
                                  archiveRoot, QString(), false, &path));
        return path;
    }

    // A list of the archive folder, dates in the C locale's formats.
    static TArchiwumFileListPtr Load(const QString &aFolder)
    {
        // The C locale makes the index dates read and write as, for example, "5 Mar 2024
        // 14:07:00". That is the form the forged records below use.
        TArchiwumFileListPtr list = New<TArchiwumFileList>(QLocale::c());
        list->LoadFromFolder(aFolder);
        return list;
    }
    TArchiwumFileListPtr Load() const { return Load(archiveRoot); }

    // "file name | solution | sheet | schemes | read" of every entry.
    static QStringList Entries(const TArchiwumFileList &aList)
    {
        // Validate() serves here as "was the file opened": "read" means the solution was loaded
        // from its file, and "indexed" means the entry rests on the index record alone.
        QStringList entries;
        for (int i = 0; i < aList.Count(); ++i) {
            const TArchiwumFilePtr file = aList.GetFile(i);
            entries << QStringLiteral("%1 | %2 | %3 | %4 | %5")
                           .arg(QFileInfo(file->FilePath()).fileName(), file->SolutionName(), file->SheetName())
                           .arg(file->SchemeCount())
                           .arg(file->Validate() ? u"read"_qs : u"indexed"_qs);
        }
        return entries;
    }

    // The index lives in the archive folder itself, beside the .sol files it describes.
    QString IndexPath() const { return archiveRoot + QLatin1String(kArchiwumIndexFileName); }

    IStorageSheetPtr sheet;
};

// ---- Dates --------------------------------------------------------------------------------------------

TEST(ArchiwumDate, AWrittenDateReadsBackToTheMinuteInEveryLocale)
{
    const QLocale locales[]
        = {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany),
           QLocale(QLocale::Polish, QLocale::Poland), QLocale(QLocale::English, QLocale::UnitedKingdom)};
    // The first date has seconds, yet the check below compares only to the minute. The text
    // therefore need not carry seconds in every locale.
    const QDateTime dates[]
        = {QDateTime(QDate::currentDate(), QTime(16, 45, 12)), QDateTime(QDate(1999, 12, 31), QTime(23, 59)),
           QDateTime(QDate(2030, 1, 2), QTime(0, 5))};
    for (const QLocale &locale : locales)
        for (const QDateTime &date : dates) {
            SCOPED_TRACE(locale.name().toStdString() + " " + date.toString(Qt::ISODate).toStdString());
            // The date is written as text in a locale and read back in that same locale. The
            // result must be a value, and must equal the original to the minute.
            const std::optional<QDateTime> back = ReadArchiwumDateText(ArchiwumDateText(date, locale), locale);
            ASSERT_TRUE(back);
            EXPECT_EQ(back->toString(u"yyyy-MM-dd HH:mm"_qs), date.toString(u"yyyy-MM-dd HH:mm"_qs));
        }
}

TEST(ArchiwumDate, TextThatIsNoDateReadsAsNone)
{
    // Each text must give no date: an empty text, a word, day 32 of a month, and a date with no
    // time.
    for (const char *text : {"", "yesterday", "32 Mar 2024 10:00:00", "5 Mar 2024"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ReadArchiwumDateText(QString::fromLatin1(text), QLocale::c()));
    }
}

// ---- Loading and the index ------------------------------------------------------------------------------

TEST_F(ArchiwumList, FilesAreReadOnceAndThenListedFromTheIndexWithoutOpeningThem)
{
    // Two and three schemes, so the scheme counts 2 and 3 show which entry came from which file.
    const QString kitchen = Archive(u"Kitchen"_qs, 2);
    const QString hall = Archive(u"Hall"_qs, 3);
    const QString kitchenName = QFileInfo(kitchen).fileName();
    const QString hallName = QFileInfo(hall).fileName();
    // The list reports a file's last-modified time as its solution date. The index record stores
    // that time as text.
    const QDateTime kitchenDate = QFileInfo(kitchen).lastModified();
    {
        TArchiwumFileListPtr list = New<TArchiwumFileList>(QLocale::c());
        TNotifications notifications;
        list->AddObserver(&notifications);
        // A single notification covers the whole load, not one per file.
        ASSERT_TRUE(list->LoadFromFolder(archiveRoot));
        EXPECT_EQ(notifications.Count, 1);
        list->RemoveObserver(&notifications);
        EXPECT_EQ(Entries(*list), (QStringList{hallName + u" | Hall | Oak | 3 | read"_qs,
                                               kitchenName + u" | Kitchen | Oak | 2 | read"_qs}));
        EXPECT_EQ(list->GetFile(1)->SolutionDate(), kitchenDate);
        // While the list is alive no index exists yet. The index appears only once the list is
        // released, at the end of this block.
        EXPECT_FALSE(QFileInfo::exists(IndexPath()));
    }
    // Released: the index holds both, file names only.
    const QByteArray index = ReadFile(IndexPath());
    // The index holds one record per entry, in list order, keyed by bare file name with no folder.
    EXPECT_EQ(index, Record(hallName.toLatin1(), "Hall", "Oak", "3",
                            ArchiwumDateText(QFileInfo(hall).lastModified(), QLocale::c()).toLatin1())
                         + Record(kitchenName.toLatin1(), "Kitchen", "Oak", "2",
                                  ArchiwumDateText(kitchenDate, QLocale::c()).toLatin1()));

    // The index is believed: a file spoilt since is still listed as the index says, and unread.
    WriteFile(kitchen, "no longer a solution");
    // Both entries come from the index, so neither file is opened and the damage to the kitchen
    // file goes unnoticed.
    TArchiwumFileListPtr list = Load();
    EXPECT_EQ(Entries(*list), (QStringList{hallName + u" | Hall | Oak | 3 | indexed"_qs,
                                           kitchenName + u" | Kitchen | Oak | 2 | indexed"_qs}));
    // The index text keeps the date to the second, as the C locale's format carries seconds.
    EXPECT_EQ(list->GetFile(1)->SolutionDate().toString(u"yyyy-MM-dd HH:mm:ss"_qs),
              kitchenDate.toString(u"yyyy-MM-dd HH:mm:ss"_qs));
    // Asking for the solution reads the file.
    const ICutSolutionPtr hallSolution = list->GetFile(0)->GetSolution();
    // The solution is read once and then cached: a second call returns the same object, and
    // Validate now reports the file as read.
    ASSERT_TRUE(hallSolution);
    EXPECT_EQ(hallSolution->GetSchemeCount(), 3);
    EXPECT_TRUE(list->GetFile(0)->Validate());
    EXPECT_EQ(list->GetFile(0)->GetSolution().get(), hallSolution.get());
    // The spoilt file yields no solution and stays unread, though its index entry is still listed.
    EXPECT_FALSE(list->GetFile(1)->GetSolution());
    EXPECT_FALSE(list->GetFile(1)->Validate());
}

TEST_F(ArchiwumList, AFileDeletedByHandLeavesTheListAndTheNextIndex)
{
    const QString kitchen = Archive(u"Kitchen"_qs);
    const QString hall = Archive(u"Hall"_qs);
    // The returned list is dropped at once, which writes an index holding both files.
    Load();
    ASSERT_TRUE(ReadFile(IndexPath()).contains("Kitchen"));
    QFile::remove(kitchen);

    // The index record of the removed file is skipped because the file is gone. Hall alone is
    // listed, still from the index.
    TArchiwumFileListPtr list = Load();
    EXPECT_EQ(Entries(*list), (QStringList{QFileInfo(hall).fileName() + u" | Hall | Oak | 1 | indexed"_qs}));
    // Saving on demand writes the index as the list now stands, so the record of the deleted file
    // does not come back.
    ASSERT_TRUE(list->SaveIndex());
    EXPECT_FALSE(ReadFile(IndexPath()).contains("Kitchen"));
    EXPECT_TRUE(ReadFile(IndexPath()).contains("Hall"));
}

TEST_F(ArchiwumList, AFileCopiedInByHandIsReadAndIndexed)
{
    const QString kitchen = Archive(u"Kitchen"_qs, 2);
    // Writes an index that knows only the kitchen file, so the copy made next is unknown to it.
    Load();
    ASSERT_TRUE(QFile::copy(kitchen, archiveRoot + u"copy.sol"_qs));

    {
        // The copy has no record, so it is opened and read, while the original comes from the
        // index.
        TArchiwumFileListPtr list = Load();
        EXPECT_EQ(Entries(*list), (QStringList{QFileInfo(kitchen).fileName() + u" | Kitchen | Oak | 2 | indexed"_qs,
                                               u"copy.sol | Kitchen | Oak | 2 | read"_qs}));
    }
    // Releasing the previous list wrote the copy into the index, so now both entries are indexed.
    EXPECT_EQ(Entries(*Load()), (QStringList{QFileInfo(kitchen).fileName() + u" | Kitchen | Oak | 2 | indexed"_qs,
                                             u"copy.sol | Kitchen | Oak | 2 | indexed"_qs}));
}

TEST_F(ArchiwumList, ADamagedFileIsLeftOutLoggedAndKeptAside)
{
    const QString hall = Archive(u"Hall"_qs);
    // 300 bytes of 'x' have a .sol name but hold no solution. notes.txt is not matched by the
    // archive's file pattern at all.
    WriteFile(archiveRoot + u"broken.sol"_qs, QByteArray(300, 'x'));
    WriteFile(archiveRoot + u"notes.txt"_qs, "not an archive file");

    TArchiwumFileListPtr list = Load();
    EXPECT_EQ(Entries(*list), (QStringList{QFileInfo(hall).fileName() + u" | Hall | Oak | 1 | read"_qs}));
    // The damaged file is dropped from the list, the failure is logged with its error number, and
    // the file is kept among the bad copies. The .txt file is never looked at, so it is not kept.
    EXPECT_TRUE(LogHas("Error: 47:"));
    EXPECT_TRUE(BadCopies().contains(u"broken.sol"_qs));
    EXPECT_FALSE(BadCopies().contains(u"notes.txt"_qs));
}

TEST_F(ArchiwumList, RecordsThatDoNotConvertAreDroppedAndTheirFilesRead)
{
    const QString real = Archive(u"Real"_qs, 2);
    const QByteArray realName = QFileInfo(real).fileName().toLatin1();
    // These placeholders are not solutions. Any one that the index does not vouch for gets opened,
    // fails, and so is left out.
    for (const char *name : {"a.sol", "b.sol", "c.sol", "d.sol", "e.sol"})
        WriteFile(archiveRoot + QLatin1String(name), "placeholder, never opened");
    WriteFile(archiveRoot + u"notes.txt"_qs, "not an archive file");
    // C-locale date text, as the index is read with the C locale here.
    const QByteArray date = "5 Mar 2024 14:07:00";
    // Only the first d.sol record and the e.sol record survive. The b.sol record has four fields
    // before its hyphen line. Count -1 is refused. The second e.sol record has just two lines and
    // adds nothing. The real file's record is dropped, so its name "Wrong" is never shown and the
    // file itself supplies "Real".
    WriteFile(IndexPath(), Record(realName, "Wrong", "Oak", "many", date)        // count is no number
                               + Record("a.sol", "Bad date", "Oak", "1", "soon") // date is no date
                               + "b.sol\r\nShort record\r\nOak\r\n1\r\n" + kHyphens + "\r\n"
                               + Record("c.sol", "Negative", "Oak", "-1", date)
                               + Record("gone.sol", "Gone", "Oak", "1", date)   // no such file
                               + Record("notes.txt", "Notes", "Oak", "1", date) // not an archive file
                               + Record("d.sol", "Indexed", "Oak", "4", date)
                               + Record("d.sol", "Twice", "Oak", "4", date) // the file is claimed already
                               + Record("e.sol", "Last", "Pine", "7", date) + "e.sol\r\nUnfinished\r\n");
    TArchiwumFileListPtr list = Load();
    // The placeholders the index does not vouch for cannot be read: only the real file joins.
    EXPECT_EQ(Entries(*list),
              (QStringList{u"d.sol | Indexed | Oak | 4 | indexed"_qs, u"e.sol | Last | Pine | 7 | indexed"_qs,
                           QString::fromLatin1(realName) + u" | Real | Oak | 2 | read"_qs}));
    // The indexed date text "5 Mar 2024 14:07:00" becomes 14:07 on 5 March 2024.
    EXPECT_EQ(list->GetFile(0)->SolutionDate(), QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
}

TEST_F(ArchiwumList, NamesTheIndexCannotHoldAreReadFromTheirFilesEachTime)
{
    // A name holding a line break would break the line-per-field records.
    const QString twoLines = Archive(u"Two\nlines"_qs);
    // These Chinese letters are outside the ANSI code page the index is written in, so this name
    // cannot be stored either.
    const QString chinese = Archive(u"Kitchen \u53a8\u623f"_qs);
    const QString polish = Archive(u"Kuchnia \u017c\u00f3\u0142ta"_qs);
    const QStringList expected{QFileInfo(chinese).fileName() + u" | Kitchen \u53a8\u623f | Oak | 1 | read"_qs,
                               QFileInfo(polish).fileName() + u" | Kuchnia \u017c\u00f3\u0142ta | Oak | 1 | indexed"_qs,
                               QFileInfo(twoLines).fileName() + u" | Two\nlines | Oak | 1 | read"_qs};
    // Releasing the list writes the index.
    Load();
    const QByteArray index = ReadFile(IndexPath());
    // Neither record appears at all, not even partly: its absence is what makes those two files be
    // read again on every load.
    EXPECT_FALSE(index.contains("Two"));
    EXPECT_FALSE(index.contains("Kitchen"));
    // The ANSI code page (windows-1250) holds Polish letters.
    EXPECT_TRUE(index.contains("Kuchnia \xbf\xf3\xb3ta\r\n"));

    // Sorting by name fixes the order. The Polish entry comes from the index, and the other two
    // are read from their files again.
    TArchiwumFileListPtr list = Load();
    list->Sort(ciskName, false);
    EXPECT_EQ(Entries(*list), expected);
}

TEST_F(ArchiwumList, AMissingFolderGivesAnEmptyListAndNoIndex)
{
    const QString missing = dir.filePath(u"nowhere"_qs);
    {
        TArchiwumFileListPtr list = New<TArchiwumFileList>(QLocale::c());
        // A missing folder fails to load and leaves the list empty. GetFile out of range gives
        // null, and there is no folder to save an index into.
        EXPECT_FALSE(list->LoadFromFolder(missing));
        EXPECT_EQ(list->Count(), 0);
        EXPECT_FALSE(list->GetFile(0));
        EXPECT_FALSE(list->SaveIndex());
    }
    // Neither the load, the failed save nor the release of the list creates the folder.
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(ArchiwumList, AnIndexThatCannotBeWrittenLeavesTheOldOne)
{
    Archive(u"Kitchen"_qs);
    // "old index" is no valid record, so the kitchen file is read from disk.
    WriteFile(IndexPath(), "old index\r\n");
    TArchiwumFileListPtr list = Load();
    {
        // With writes capped at 20 bytes the new index cannot be written. The old index must come
        // through byte for byte, and once the cap is lifted the save succeeds.
        TFileSizeLimit limit(20);
        EXPECT_FALSE(list->SaveIndex());
    }
    EXPECT_EQ(ReadFile(IndexPath()), QByteArray("old index\r\n"));
    EXPECT_TRUE(list->SaveIndex());
    EXPECT_TRUE(ReadFile(IndexPath()).contains("Kitchen"));
}

// ---- Sorting ---------------------------------------------------------------------------------------------

struct TSortCase
{
    // The key to sort by, whether reversed, and the file order expected.
    TCutItemSortKind Kind;
    bool Reverse;
    QStringList Files;
};

// The placeholders are never opened because the index vouches for all four. The sorts therefore
// work on the record fields alone: names and sheets differing in case, two equal counts, and dates
// spanning two years.
TEST_F(ArchiwumList, SortsByEveryKeyBothWays)
{
    for (const char *name : {"1.sol", "2.sol", "3.sol", "4.sol"})
        WriteFile(archiveRoot + QLatin1String(name), "placeholder");
    WriteFile(IndexPath(), Record("1.sol", "beta", "Pine", "2", "5 Mar 2024 14:07:00")
                               + Record("2.sol", "Alpha", "oak", "5", "6 Mar 2024 09:00:00")
                               + Record("3.sol", "gamma", "Birch", "2", "4 Mar 2024 10:00:00")
                               + Record("4.sol", "Delta", "Ash", "1", "1 Jan 2025 08:30:00"));
    // The name and sheet sorts ignore case, for example Alpha, beta, Delta, gamma. Equal counts of
    // 2 fall back to date: 3.sol (4 Mar) before 1.sol (5 Mar). The scheme-index key reversed gives
    // exactly the reversed count order, ties included. Modification time reversed is the reverse
    // of the time order.
    const TSortCase cases[] = {
        {ciskName, false, {u"2.sol"_qs, u"1.sol"_qs, u"4.sol"_qs, u"3.sol"_qs}},
        {ciskName, true, {u"3.sol"_qs, u"4.sol"_qs, u"1.sol"_qs, u"2.sol"_qs}},
        {ciskMaterialName, false, {u"4.sol"_qs, u"3.sol"_qs, u"2.sol"_qs, u"1.sol"_qs}},
        // Equal counts go by date.
        {ciskCount, false, {u"4.sol"_qs, u"3.sol"_qs, u"1.sol"_qs, u"2.sol"_qs}},
        {ciskSchemeIndex, true, {u"2.sol"_qs, u"1.sol"_qs, u"3.sol"_qs, u"4.sol"_qs}},
        {ciskTime, false, {u"3.sol"_qs, u"1.sol"_qs, u"2.sol"_qs, u"4.sol"_qs}},
        {ciskModificationTime, true, {u"4.sol"_qs, u"2.sol"_qs, u"1.sol"_qs, u"3.sol"_qs}},
        {ciskWidth, true, {u"4.sol"_qs, u"3.sol"_qs, u"2.sol"_qs, u"1.sol"_qs}},
    };
    TArchiwumFileListPtr list = Load();
    TNotifications notifications;
    list->AddObserver(&notifications);
    for (const TSortCase &c : cases) {
        SCOPED_TRACE(std::to_string(c.Kind) + (c.Reverse ? " reversed" : ""));
        list->Sort(c.Kind, c.Reverse);
        QStringList files;
        for (int i = 0; i < list->Count(); ++i)
            files << QFileInfo(list->GetFile(i)->FilePath()).fileName();
        EXPECT_EQ(files, c.Files);
    }
    // Each Sort call notifies once, whether or not the order changed.
    EXPECT_EQ(notifications.Count, int(std::size(cases)));
    list->RemoveObserver(&notifications);

    // SortBySettings takes its key and direction from the global application settings. The old
    // values are put back afterwards so that other tests see the settings unchanged.
    const auto settings = GetGlobalSettings()->GetApplicationSettings();
    const TCutItemSortKind oldKind = settings->GetArchiwumSortKind();
    const bool oldReverse = settings->GetArchiwumSortRevers();
    settings->SetArchiwumSortKind(ciskName);
    settings->SetArchiwumSortRevers(true);
    list->SortBySettings();
    // Name reversed puts gamma first.
    EXPECT_EQ(list->GetFile(0)->SolutionName(), u"gamma"_qs);
    settings->SetArchiwumSortKind(oldKind);
    settings->SetArchiwumSortRevers(oldReverse);
}

// ---- Deleting ----------------------------------------------------------------------------------------------

TEST_F(ArchiwumList, RemovingMovesTheFileToTheRecycleBinAndOnlyThenDropsTheEntry)
{
    const QString kitchen = Archive(u"Kitchen"_qs);
    const QString hall = Archive(u"Hall"_qs);
    TArchiwumFileListPtr list = Load();
    // After sorting by name, Hall is entry 0 and Kitchen is entry 1.
    list->Sort(ciskName, false);
    TNotifications notifications;
    list->AddObserver(&notifications);

    // The file is moved into the trash folder under trashHome, files part, keeping its name. The
    // entry is dropped with one notification.
    ASSERT_TRUE(list->RemoveFile(1));
    EXPECT_FALSE(QFileInfo::exists(kitchen));
    EXPECT_TRUE(QFileInfo::exists(trashHome + u"/Trash/files/"_qs + QFileInfo(kitchen).fileName()));
    EXPECT_EQ(Entries(*list), (QStringList{QFileInfo(hall).fileName() + u" | Hall | Oak | 1 | read"_qs}));
    EXPECT_EQ(notifications.Count, 1);

    // A file that is gone already cannot be moved: its entry stays.
    QFile::remove(hall);
    // The file is gone, so the move fails and Hall's entry stays. Index 1 and index -1 are out of
    // range and fail too. None of these sends a notification.
    EXPECT_FALSE(list->RemoveFile(0));
    EXPECT_FALSE(list->RemoveFile(1));
    EXPECT_FALSE(list->RemoveFile(-1));
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(notifications.Count, 1);
    list->RemoveObserver(&notifications);
}

} // namespace
