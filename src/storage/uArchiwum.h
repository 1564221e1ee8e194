#pragma once
// The archive of confirmed solutions: the ".sol" files of the archive folder, listed with the task's
// name, the sheet's name, the date and the number of schemes. Deciphering every file at each opening
// would be slow, so the list keeps what it learnt in an index file of the folder, "archiwum_files.all",
// and opens only the files the index does not know.
//
// The index is a cache, never the truth: a record whose file is gone, or that cannot be read, is left
// out, and a file it does not list is read. Each record is six lines in the ANSI code page: the file
// name, the solution's name, the sheet's name, the scheme count, the date in the system's short formats
// and thirty hyphens.

#include "base/uObserved.h"
#include "solution/uCutSolution.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>
#include <vector>

namespace kestrix {

inline constexpr char kArchiwumIndexFileName[] = "archiwum_files.all";

// The date of a record as aLocale's short date and time texts, and back. Reading takes a two-digit
// year into the century nearest to today, so that a record written today reads back as today; empty
// for a text that is not such a date.
QString ArchiwumDateText(const QDateTime &aDate, const QLocale &aLocale);
std::optional<QDateTime> ReadArchiwumDateText(const QString &aText, const QLocale &aLocale);

// One archived solution.
class TArchiwumFile : public TSafeInterfacedObject
{
public:
    // Reads the file: Validate() tells whether it could be read. The date is the file's last change.
    explicit TArchiwumFile(const QString &aFilePath);
    // What the index says of the file; the file is not opened until the solution is asked for.
    TArchiwumFile(const QString &aSolutionName, const QString &aFilePath, const QDateTime &aSolutionDate,
                  int aSchemeCount, const QString &aSheetName);

    const QString &FilePath() const { return fFilePath; }
    // The solution has been read from the file.
    bool Validate() const { return fValidate; }
    const QString &SolutionName() const { return fSolutionName; }
    const QString &SheetName() const { return fSheetName; }
    const QDateTime &SolutionDate() const { return fSolutionDate; }
    int SchemeCount() const { return fSchemeCount; }

    // The solution, read and deciphered on the first request and kept; null when the file cannot be
    // read (logged by the reader, with a copy of the file in the bad-file folder).
    ICutSolutionPtr GetSolution();

private:
    bool readSolution();

    QString fFilePath;
    bool fValidate = false;
    QString fSolutionName;
    QString fSheetName;
    QDateTime fSolutionDate;
    int fSchemeCount = 0;
    ICutSolutionPtr fSolution;
};

using TArchiwumFilePtr = IPtr<TArchiwumFile>;

// The archive list of one folder. Observers hear of a load, a sort and a removal. The index is written
// by SaveIndex and when the list goes away.
class TArchiwumFileList : public TObserved
{
public:
    // aLocale gives the date formats of the index (the system's in the program).
    explicit TArchiwumFileList(const QLocale &aLocale = QLocale::system());
    ~TArchiwumFileList() override;

    // Lists the archive of aFolder: the index records whose file is a ".sol" file of the folder, in
    // the index's order, then the other ".sol" files by name, read from their contents (those that
    // cannot be read are left out). False, with an empty list, when the folder does not exist.
    bool LoadFromFolder(const QString &aFolder);

    int Count() const { return int(fFileList.size()); }
    // Null outside the range.
    TArchiwumFilePtr GetFile(int aIndex) const;
    // Moves the entry's file to the recycle bin and, only when that worked, drops the entry. False when
    // the index is out of range or the file could not be moved (the entry then stays).
    bool RemoveFile(int aIndex);
    // By solution name (ciskName), sheet name (ciskMaterialName), scheme count (ciskCount,
    // ciskSchemeIndex), date (ciskTime, ciskModificationTime), else file name; equal keys by date, then
    // by file name. aReverse turns the whole order round.
    void Sort(TCutItemSortKind aKind, bool aReverse);
    // Sorts by the archive's sort kind and direction in the application settings.
    void SortBySettings();
    QString IndexFilePath() const;

    // Rewrites the index of the folder loaded with every entry, through a temporary file. Entries whose
    // texts the ANSI code page cannot hold, or that hold line breaks, are left out: the next load reads
    // them from their files. False when nothing was loaded or the file could not be written.
    bool SaveIndex() const;

private:
    void readIndex(std::vector<QString> &aUnlisted);
    void readUnlisted(const std::vector<QString> &aUnlisted);

    std::vector<TArchiwumFilePtr> fFileList;
    QString fArchiDir;
    QLocale fLocale;
};

using TArchiwumFileListPtr = IPtr<TArchiwumFileList>;

} // namespace kestrix
