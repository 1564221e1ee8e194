/*
 * Keeps the list of description cases, each a case, a name and two template lines. At construction
 * the list is read from descript.ini in the program folder, or else from the copy in its Backup
 * folder, or else it falls back to the built-in cases. Save writes the same text to both files,
 * after copying each old file to a ".~bak" file beside it. A single process-wide list is made on
 * the first GetListOfDescription. ReleaseListOfDescription drops that list and saves it only when
 * the application settings say the descriptions changed. Values are escaped on writing and
 * unescaped on reading, so line breaks and quotes survive in the ini file.
 */
#include "storage/uListOfDescription.h"

#include "base/uResourceStrings.h"
#include "settings/uGlobalSettings.h"
#include "settings/uIniFile.h"
#include "settings/uSafeFile.h"
#include "storage/uErrorLogFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace kestrix {

namespace {

// Codes of the error log.
constexpr int kReadDescriptFileError = 21;
constexpr int kDeleteDescriptBackupError = 22;
constexpr int kCopyDescriptBackupError = 23;
constexpr int kSaveDescriptFilesError = 24;

const QString kFileName = QStringLiteral("descript.ini");
const QString kBackupFolder = QStringLiteral("Backup");
const QString kBackupExtension = QStringLiteral(".~bak");
const QString kNameKey = QStringLiteral("DescriptCaseName");
const QString kLine1Key = QStringLiteral("Line1");
const QString kLine2Key = QStringLiteral("Line2");

// The templates' first line of the two longer cases.
const QString kMaximumLine1 = QStringLiteral("%0:s: %21:s%23:s%7:s: %8:s%23:s%4:s: %19:s%23:s");

void setDescriptChanged(bool aValue)
{
    GetGlobalSettings()->GetApplicationSettings()->SetDescriptChanged(aValue);
}

// Copies the file about to be replaced to the same name with ".~bak"; a failure is logged and the
// write goes ahead (the new file is written atomically either way).
void keepPreviousFile(const QString &aPath)
{
    if (!QFileInfo(aPath).isFile())
        return;
    const QFileInfo info(aPath);
    // For example, ".../descript.ini" is kept as ".../descript.~bak" in the same folder.
    const QString backup = info.dir().filePath(info.completeBaseName() + kBackupExtension);
    // The old backup is deleted first, because QFile::copy does not overwrite an existing file. If
    // deleting fails, no copy is made.
    if (QFileInfo::exists(backup) && !QFile::remove(backup)) {
        WriteErrorLog(kDeleteDescriptBackupError, backup);
        return;
    }
    if (!QFile::copy(aPath, backup))
        WriteErrorLog(kCopyDescriptBackupError, backup);
}

} // namespace

TListOfDescription::TListOfDescription(const QString &aProgramFolder) : fProgramFolder(aProgramFolder)
{
    // The backup is read only when the main file is missing or fails to load. The changed flag is
    // cleared only when one of them loads; with the built-in cases it is left as it was.
    if (readFile(MainFile(fProgramFolder)) || readFile(BackupFile(fProgramFolder))) {
        setDescriptChanged(false);
        return;
    }
    fCases = BuiltInCases();
}

TDescriptCase TListOfDescription::GetDescriptionFromIndex(int aIndex) const
{
    // An index outside the list throws rather than returning a default.
    if (aIndex < 0 || aIndex >= DescriptionListCount())
        throw std::out_of_range("description index out of range");
    return fCases[std::size_t(aIndex)];
}

bool TListOfDescription::GetDescriptionFromCase(TDescriptFormatCase aCase, TDescriptCase &aResult) const
{
    // The first record of the case wins; any later record of the same case is never returned here.
    for (const TDescriptCase &record : fCases) {
        if (record.DescriptCase == aCase) {
            aResult = record;
            return true;
        }
    }
    return false;
}

void TListOfDescription::AddDescriptCase(const TDescriptCase &aRecord)
{
    fCases.push_back(aRecord);
    // Setting the flag makes ReleaseListOfDescription write the list.
    setDescriptChanged(true);
}

std::vector<TDescriptCase> TListOfDescription::BuiltInCases()
{
    const QString minimaLine2 = QStringLiteral("%7:s: %8:s%23:s%4:s: %19:s%23:s%12:d x %7:s (%14:s x %15:s)");
    const QString maximumLine2 = QStringLiteral(
        "%7:s: %9:d%17:s  %5:s %22:d  %6:s %18:d %5:s %20:d  %12:d x %7:s (%14:s x %15:s)  %2:s: %13:s %% "
        "(%11:s %%)  %3:s: %10:d (%16:s)");
    const QString orvLine2 = QStringLiteral(
        "%7:s: %9:d%17:s  %5:s %22:d  %6:s %18:d %5:s %20:d  %12:d x %7:s (%14:s x %15:s)  %24:s %26:d%30:s %28:s "
        "%25:s %27:s %29:s %2:s: %13:s %% (%11:s %%)  %3:s: %10:d (%16:s)");
    // Minimum is Minima's second line with more fields appended. Maximum and Orv share a first
    // line, and the two shorter cases have none.
    return {
        {dfcMinima, ResString(TResString::DescriptCaseMinima), QString(), minimaLine2},
        {dfcMinimum, ResString(TResString::DescriptCaseMinimum), QString(),
         minimaLine2 + QStringLiteral("  %6:s %18:d %5:s %20:d")},
        {dfcMaximum, ResString(TResString::DescriptCaseMaximum), kMaximumLine1, maximumLine2},
        {dfcDescriptOrv, ResString(TResString::DescriptCaseOrv), kMaximumLine1, orvLine2},
    };
}

TDescriptFormatCase TListOfDescription::CaseFromSectionName(const QString &aName)
{
    // The index in kDescriptFormatNames is the case value, and names compare with case. Any
    // unknown name reads as the Maximum case.
    for (std::size_t i = 0; i < kDescriptFormatNames.size(); ++i)
        if (aName == QLatin1String(kDescriptFormatNames[i]))
            return TDescriptFormatCase(i);
    return dfcMaximum;
}

QString TListOfDescription::SectionNameOfCase(TDescriptFormatCase aCase)
{
    const auto index = std::size_t(aCase);
    // A value outside the name table is written under Maximum's name.
    return index < kDescriptFormatNames.size() ? QLatin1String(kDescriptFormatNames[index])
                                               : QLatin1String(kDescriptFormatNames[dfcMaximum]);
}

QString TListOfDescription::Unescape(const QString &aValue)
{
    QString plain;
    plain.reserve(aValue.size());
    for (qsizetype i = 0; i < aValue.size(); ++i) {
        const QChar c = aValue[i];
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 == aValue.size()) {
            plain += c;
            continue;
        }
        switch (aValue[i + 1].unicode()) {
        case u'\\': plain += QLatin1Char('\\'); break;
        case u'n': plain += QLatin1Char('\n'); break;
        case u'r': plain += QLatin1Char('\r'); break;
        case u'\'': plain += QLatin1Char('\''); break;
        case u'"': plain += QLatin1Char('"'); break;
        default: plain += c; continue; // not an escape: the backslash stays, the next character is read normally
        }
        ++i;
    }
    return plain;
}

QString TListOfDescription::Escape(const QString &aText)
{
    QString stored;
    stored.reserve(aText.size() + 8);
    for (const QChar c : aText) {
        switch (c.unicode()) {
        // Escape produces exactly the pairs that Unescape reads, so Unescape(Escape(text)) gives
        // back the text.
        case u'\\': stored += QStringLiteral("\\\\"); break;
        case u'\n': stored += QStringLiteral("\\n"); break;
        // A carriage return would end the line in the file.
        case u'\r': stored += QStringLiteral("\\r"); break;
        case u'\'': stored += QStringLiteral("\\'"); break;
        case u'"': stored += QStringLiteral("\\\""); break;
        default: stored += c;
        }
    }
    return stored;
}

QString TListOfDescription::MainFile(const QString &aProgramFolder)
{
    return QDir(aProgramFolder).filePath(kFileName);
}

QString TListOfDescription::BackupFile(const QString &aProgramFolder)
{
    return QDir(QDir(aProgramFolder).filePath(kBackupFolder)).filePath(kFileName);
}

bool TListOfDescription::readFile(const QString &aFileName)
{
    if (!QFileInfo(aFileName).isFile())
        return false;
    TIniFile ini;
    QString error;
    if (!ini.Load(aFileName, &error)) {
        WriteErrorLog(kReadDescriptFileError, aFileName + QStringLiteral(": ") + error);
        return false;
    }
    std::vector<TDescriptCase> cases;
    for (const QString &section : ini.Sections()) {
        // A section without a name is skipped. In the rest, a missing key reads as an empty
        // string.
        if (section.isEmpty())
            continue;
        TDescriptCase record;
        record.DescriptCase = CaseFromSectionName(section);
        record.DescriptCaseName = Unescape(ini.ReadString(section, kNameKey, QString()));
        record.DescriptLine1 = Unescape(ini.ReadString(section, kLine1Key, QString()));
        record.DescriptLine2 = Unescape(ini.ReadString(section, kLine2Key, QString()));
        cases.push_back(record);
    }
    // A file without a single case is damaged, not a wish for empty bands: the next file, or the
    // built-in cases, serve instead.
    if (cases.empty()) {
        WriteErrorLog(kReadDescriptFileError, aFileName);
        return false;
    }
    // The list is replaced only once the whole file has read, so a failed read leaves it
    // unchanged.
    fCases = std::move(cases);
    return true;
}

QByteArray TListOfDescription::content() const
{
    TIniFile ini;
    QStringList used;
    for (const TDescriptCase &record : fCases) {
        // One section per record; a second record of a case needs a name of its own (and reads back as
        // the Maximum case, like any name the reader does not know).
        QString section = SectionNameOfCase(record.DescriptCase);
        // For example, two Maximum records are written under Maximum's name and under that name
        // plus "_2". A third would get "_3".
        for (int n = 2; used.contains(section, Qt::CaseInsensitive); ++n)
            section = SectionNameOfCase(record.DescriptCase) + QLatin1Char('_') + QString::number(n);
        used << section;
        ini.WriteString(section, kNameKey, Escape(record.DescriptCaseName));
        ini.WriteString(section, kLine1Key, Escape(record.DescriptLine1));
        ini.WriteString(section, kLine2Key, Escape(record.DescriptLine2));
    }
    return ini.ToText();
}

bool TListOfDescription::writeFile(const QString &aFileName, const QByteArray &aContent)
{
    // The result of mkpath is not checked; a missing folder shows up as a failed write.
    QDir().mkpath(QFileInfo(aFileName).absolutePath());
    // The backup is made before the write, so the ".~bak" file holds the text as it was before
    // this save.
    keepPreviousFile(aFileName);
    QString error;
    if (WriteFileAtomically(aFileName, aContent, &error))
        return true;
    WriteErrorLog(kSaveDescriptFilesError, aFileName + QStringLiteral(": ") + error);
    return false;
}

bool TListOfDescription::Save() const
{
    const QByteArray text = content();
    // Both files are written even when the first fails. The result is true only if both writes
    // succeed.
    const bool main = writeFile(MainFile(fProgramFolder), text);
    const bool backup = writeFile(BackupFile(fProgramFolder), text);
    return main && backup;
}

// ---- The process-wide list ------------------------------------------------------------------------

namespace {

TListOfDescriptionPtr &slot()
{
    static TListOfDescriptionPtr instance;
    return instance;
}

} // namespace

IListOfDescriptionPtr GetListOfDescription()
{
    TListOfDescriptionPtr &list = slot();
    // The list is made on first use, from the program folder in the global settings.
    if (!list)
        list = New<TListOfDescription>(GetGlobalSettings()->Config().ProgramFolder);
    return list;
}

bool ReleaseListOfDescription(bool aWrite)
{
    // The slot is emptied before saving, so a later GetListOfDescription reads from disk anew,
    // even when this save fails.
    TListOfDescriptionPtr list = std::exchange(slot(), nullptr);
    if (!list || !aWrite)
        return true;
    const IApplicationSettingsPtr settings = GetGlobalSettings()->GetApplicationSettings();
    // Unchanged descriptions are not written, and releasing them counts as success.
    if (!settings->GetDescriptChanged())
        return true;
    if (!list->Save())
        return false;
    // The flag is cleared only after both files are written.
    settings->SetDescriptChanged(false);
    return true;
}

} // namespace kestrix
