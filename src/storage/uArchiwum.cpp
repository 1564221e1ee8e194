/*
 * Keeps the list of archived solution files of one folder, together with its text index.
 * LoadFromFolder lists the folder's ".sol" files. readIndex first builds entries from valid index
 * records, so their details are known without opening the solution. readUnlisted then opens each
 * remaining file and keeps only those that read back. TArchiwumFile holds those details and reads
 * its solution only when asked. SaveIndex, also called from the destructor, writes every entry as
 * five ANSI lines closed by a line of hyphens, with dates in the locale's short format that
 * ReadArchiwumDateText reads back.
 */
#include "storage/uArchiwum.h"

#include "settings/uCodePages.h"
#include "settings/uGlobalSettings.h"
#include "settings/uSafeFile.h"
#include "storage/uConfirmSolution.h"
#include "storage/uLibraryTextFile.h"
#include "storage/uSaveSetManager.h"
#include "storage/uSolutionFile.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace kestrix {

namespace {

// Thirty hyphens close each index record; readIndex compares whole lines against this.
const QByteArray kRecordEnd(30, '-');
// The field order is file name relative to the folder, solution name, sheet name, scheme count and
// date.
constexpr int kRecordFields = 5;

// Some locales put narrow or non-breaking spaces into their time formats; the ANSI code page has no
// room for them, and a plain space reads back the same.
QString withPlainSpaces(QString aText)
{
    aText.replace(QChar(0x202F), u' ');
    aText.replace(QChar(0x00A0), u' ');
    return aText;
}

// Writing and reading use the same format, so a date round-trips as long as the locale stays the
// same.
QString shortDateTimeFormat(const QLocale &aLocale)
{
    return withPlainSpaces(aLocale.dateFormat(QLocale::ShortFormat) + u' ' + aLocale.timeFormat(QLocale::ShortFormat));
}

// The length of the format's first run of "y" outside quoted text.
int yearDigits(const QString &aFormat)
{
    // Each apostrophe toggles the quoted state, so letters inside quoted literal text are ignored.
    bool quoted = false;
    for (qsizetype i = 0; i < aFormat.size(); ++i) {
        if (aFormat[i] == u'\'')
            quoted = !quoted;
        else if (!quoted && aFormat[i] == u'y') {
            qsizetype end = i;
            while (end < aFormat.size() && aFormat[end] == u'y')
                ++end;
            // For example, "dd.MM.yy HH:mm" gives 2.
            return int(end - i);
        }
    }
    return 0;
}

// The year of aTwoDigits (0 .. 99) in the century that brings it nearest to this year.
int nearestYear(int aTwoDigits)
{
    const int now = QDate::currentDate().year();
    // In 2024, digits 98 first give 2098; the candidate 1998 is 26 years away and wins. Digits 30
    // stay 2030.
    int best = now - now % 100 + aTwoDigits;
    for (const int candidate : {best - 100, best + 100})
        if (std::abs(candidate - now) < std::abs(best - now))
            best = candidate;
    return best;
}

// The sheet a solution was cut from: the library's sheet of its task, else the task's full-sheet board,
// else the first full-sheet board of its schemes.
QString sheetNameOf(const ICutSolution &aSolution)
{
    const ICutTaskPtr task = aSolution.GetCutTask();
    if (task) {
        // The library sheet's material counts only when both the sheet and its material exist;
        // otherwise the search goes on.
        if (const IStorageSheetPtr sheet = task->GetStorageSheet(); sheet && sheet->GetMaterial())
            return sheet->GetMaterial()->GetName();
        for (int i = 0; i < task->GetMaterialCount(); ++i)
            if (const ICutMaterialPtr material = task->GetMaterial(i); material && material->GetIsMatrix())
                return material->GetName();
    }
    for (int i = 0; i < aSolution.GetSchemeCount(); ++i) {
        const ICutSchemePtr scheme = aSolution.GetScheme(i);
        // Null schemes and schemes without a material are skipped.
        if (scheme && scheme->GetMaterial() && scheme->GetMaterial()->GetIsMatrix())
            return scheme->GetMaterial()->GetName();
    }
    return {};
}

bool isSolutionFileName(const QString &aName)
{
    return aName.endsWith(QLatin1String(kSolutionFileExtension), Qt::CaseInsensitive);
}

// The ".sol" files of aFolder by name.
std::vector<QString> solutionFilesIn(const QString &aFolder)
{
    std::vector<QString> names;
    // Hidden files are included, and the names come sorted by name.
    const QStringList entries = QDir(aFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : entries)
        if (isSolutionFileName(name))
            names.push_back(name);
    return names;
}

// Takes aName out of aNames; false when it is not there.
bool takeName(std::vector<QString> &aNames, const QString &aName)
{
    // Only the first equal name is removed, so each file is claimed by at most one record.
    const auto found = std::find(aNames.begin(), aNames.end(), aName);
    if (found == aNames.end())
        return false;
    aNames.erase(found);
    return true;
}

// A text the index can keep: one line, every character in the ANSI code page.
bool fitsIndex(const QString &aText)
{
    // The text must survive a round trip through the ANSI code page, and a line break would split
    // the record.
    return !aText.contains(u'\n') && !aText.contains(u'\r') && FromAnsi(ToAnsi(aText)) == aText;
}

int compareInts(qint64 a, qint64 b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

QString ArchiwumDateText(const QDateTime &aDate, const QLocale &aLocale)
{
    return withPlainSpaces(aLocale.toString(aDate, shortDateTimeFormat(aLocale)));
}

std::optional<QDateTime> ReadArchiwumDateText(const QString &aText, const QLocale &aLocale)
{
    const QString format = shortDateTimeFormat(aLocale);
    // The input gets the same space normalization as the written text before it is parsed.
    QDateTime date = aLocale.toDateTime(withPlainSpaces(aText).trimmed(), format);
    if (!date.isValid())
        return std::nullopt;
    // A two-digit year reads as 19yy; the archive holds this century's solutions too.
    if (yearDigits(format) == 2) {
        const QDate day = date.date();
        // A 29 February that does not exist in the moved year makes the whole text unreadable.
        const QDate moved(nearestYear(day.year() % 100), day.month(), day.day());
        if (!moved.isValid())
            return std::nullopt;
        date.setDate(moved);
    }
    return date;
}

// ---- TArchiwumFile ----------------------------------------------------------------------------------

TArchiwumFile::TArchiwumFile(const QString &aFilePath) : fFilePath(aFilePath)
{
    // When the read fails, the details stay at their defaults; readUnlisted drops such files
    // because Validate is false.
    if (!readSolution())
        return;
    const ICutTaskPtr task = fSolution->GetCutTask();
    fSolutionName = task ? task->GetName() : QString();
    fSheetName = sheetNameOf(*fSolution);
    fSchemeCount = fSolution->GetSchemeCount();
    // The date is the file's modification time, not a value stored in the solution.
    fSolutionDate = QFileInfo(aFilePath).lastModified();
}

// Built from an index record; the solution file is read only on the first GetSolution.
TArchiwumFile::TArchiwumFile(const QString &aSolutionName, const QString &aFilePath, const QDateTime &aSolutionDate,
                             int aSchemeCount, const QString &aSheetName)
    : fFilePath(aFilePath), fSolutionName(aSolutionName), fSheetName(aSheetName), fSolutionDate(aSolutionDate),
      fSchemeCount(aSchemeCount)
{
}

ICutSolutionPtr TArchiwumFile::GetSolution()
{
    // A failed read is tried again on every call.
    if (!fSolution)
        readSolution();
    return fSolution;
}

bool TArchiwumFile::readSolution()
{
    fSolution = ReadSolutionFile(fFilePath, SolutionFilePassword(), true);
    fValidate = bool(fSolution);
    return fValidate;
}

// ---- TArchiwumFileList ------------------------------------------------------------------------------

TArchiwumFileList::TArchiwumFileList(const QLocale &aLocale) : fLocale(aLocale) {}

// The index is written on destruction, so changes to the list are kept; with no folder it writes
// nothing.
TArchiwumFileList::~TArchiwumFileList()
{
    SaveIndex();
}

bool TArchiwumFileList::LoadFromFolder(const QString &aFolder)
{
    // Clearing first means a load from a folder that does not exist leaves an empty list and no
    // folder, so SaveIndex then writes nothing.
    fFileList.clear();
    fArchiDir.clear();
    const QFileInfo folder(aFolder);
    const bool exists = !aFolder.isEmpty() && folder.isDir();
    if (exists) {
        fArchiDir = WithTrailingSlash(folder.absoluteFilePath());
        std::vector<QString> unlisted = solutionFilesIn(fArchiDir);
        // readIndex removes the names it claims from unlisted, so readUnlisted opens only files
        // without a valid record.
        readIndex(unlisted);
        readUnlisted(unlisted);
    }
    // Observers are told even when the folder does not exist.
    Changed();
    return exists;
}

void TArchiwumFileList::readIndex(std::vector<QString> &aUnlisted)
{
    // Without an index, every solution file of the folder is opened.
    const std::optional<QByteArray> content = ReadLibraryFile(IndexFilePath());
    if (!content)
        return;
    QList<QString> record;
    for (const QByteArray &line : SplitLines(*content)) {
        // Lines gather until a separator line; lines after the last separator are dropped.
        if (line != kRecordEnd) {
            record.append(FromAnsi(line));
            continue;
        }
        // A record of another length is damaged; the next one starts after its hyphens all the same.
        const QList<QString> fields = std::exchange(record, {});
        if (fields.size() != kRecordFields)
            continue;
        bool countRead = false;
        const int schemeCount = fields[3].trimmed().toInt(&countRead);
        const std::optional<QDateTime> date = ReadArchiwumDateText(fields[4], fLocale);
        if (!countRead || schemeCount < 0 || !date)
            continue;
        // Only a ".sol" file of the folder that no earlier record has claimed.
        if (!takeName(aUnlisted, fields[0]))
            continue;
        // The path is rebuilt from the folder and the stored relative name.
        fFileList.push_back(New<TArchiwumFile>(fields[1], fArchiDir + fields[0], *date, schemeCount, fields[2]));
    }
}

void TArchiwumFileList::readUnlisted(const std::vector<QString> &aUnlisted)
{
    for (const QString &name : aUnlisted)
        if (TArchiwumFilePtr file = New<TArchiwumFile>(fArchiDir + name); file->Validate())
            fFileList.push_back(std::move(file));
}

TArchiwumFilePtr TArchiwumFileList::GetFile(int aIndex) const
{
    if (aIndex < 0 || aIndex >= Count())
        return {};
    return fFileList[std::size_t(aIndex)];
}

bool TArchiwumFileList::RemoveFile(int aIndex)
{
    const TArchiwumFilePtr file = GetFile(aIndex);
    // The entry stays in the list when the move to the recycle bin fails.
    if (!file || !DeleteToRecycleBin(file->FilePath()))
        return false;
    fFileList.erase(fFileList.begin() + aIndex);
    Changed();
    return true;
}

void TArchiwumFileList::Sort(TCutItemSortKind aKind, bool aReverse)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    auto key = [&](const TArchiwumFile &a, const TArchiwumFile &b) {
        switch (aKind) {
        case ciskName:
            return collator.compare(a.SolutionName(), b.SolutionName());
        case ciskMaterialName:
            return collator.compare(a.SheetName(), b.SheetName());
        case ciskCount:
        // Sorting by count and by scheme index both compare the scheme count.
        case ciskSchemeIndex:
            return compareInts(a.SchemeCount(), b.SchemeCount());
        case ciskTime:
        case ciskModificationTime:
            return compareInts(a.SolutionDate().toMSecsSinceEpoch(), b.SolutionDate().toMSecsSinceEpoch());
        default:
            return collator.compare(a.FilePath(), b.FilePath());
        }
    };
    auto compare = [&](const TArchiwumFile &a, const TArchiwumFile &b) {
        int result = key(a, b);
        // Ties are broken by date and then by path.
        if (result == 0)
            result = compareInts(a.SolutionDate().toMSecsSinceEpoch(), b.SolutionDate().toMSecsSinceEpoch());
        if (result == 0)
            result = collator.compare(a.FilePath(), b.FilePath());
        return result;
    };
    std::stable_sort(fFileList.begin(), fFileList.end(), [&](const TArchiwumFilePtr &a, const TArchiwumFilePtr &b) {
        // Reversing swaps the arguments, so the key and both tie-breaks all run backwards
        // together.
        return aReverse ? compare(*b, *a) < 0 : compare(*a, *b) < 0;
    });
    Changed();
}

void TArchiwumFileList::SortBySettings()
{
    const auto settings = GetGlobalSettings()->GetApplicationSettings();
    Sort(settings->GetArchiwumSortKind(), settings->GetArchiwumSortRevers());
}

QString TArchiwumFileList::IndexFilePath() const
{
    return fArchiDir.isEmpty() ? QString() : fArchiDir + QLatin1String(kArchiwumIndexFileName);
}

bool TArchiwumFileList::SaveIndex() const
{
    if (fArchiDir.isEmpty())
        return false;
    QByteArray content;
    for (const TArchiwumFilePtr &file : fFileList) {
        QString name = file->FilePath();
        // Only the first case-insensitive occurrence of the folder is cut out, which leaves the
        // name relative to the folder.
        if (const qsizetype at = name.indexOf(fArchiDir, 0, Qt::CaseInsensitive); at >= 0)
            name.remove(at, fArchiDir.size());
        const QString fields[kRecordFields] = {name, file->SolutionName(), file->SheetName(),
                                               QString::number(file->SchemeCount()),
                                               ArchiwumDateText(file->SolutionDate(), fLocale)};
        // A record with any field that does not fit is left out of the index, so that file is
        // opened and read on the next load.
        if (!std::all_of(std::begin(fields), std::end(fields), fitsIndex))
            continue;
        for (const QString &field : fields)
            content += ToAnsi(field) + "\r\n";
        content += kRecordEnd + "\r\n";
    }
    // The whole index is written in one call through WriteFileAtomically.
    return WriteFileAtomically(IndexFilePath(), content);
}

} // namespace kestrix
