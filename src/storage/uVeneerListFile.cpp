#include "storage/uVeneerListFile.h"

#include "settings/uSafeFile.h"

#include "base/uResourceStrings.h"
#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"
#include "model/uVeneer.h"
#include "settings/uGlobalSettings.h"
#include "settings/uIniFile.h"
#include "storage/uErrorLogFile.h"
#include "storage/uFileStamp.h"
#include "storage/uLibraryLimits.h"
#include "storage/uLoadReport.h"
#include "storage/uUserMessage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <vector>

namespace kestrix {

namespace {

// Codes of the error log.
constexpr int kReadVeneerFileError = 11;
constexpr int kSaveVeneerFilesError = 12;

const QString kFileName = QStringLiteral("veneer.ini");
const QString kBackupFolder = QStringLiteral("Backup/");

const QString kNameKey = QStringLiteral("Name");
const QString kWidthKey = QStringLiteral("Width");
const QString kReportAddKey = QStringLiteral("ReportAddLength");
const QString kDesignIndexKey = QStringLiteral("DesignIndex");
const QString kUseVeneerWidthKey = QStringLiteral("UseVeneerWidth");
const QString kColorKey = QStringLiteral("Color");

QString veneerFolder()
{
    return GetGlobalSettings()->GetDirectories()->GetVeneerListFolder();
}

// The identifier as 32 hexadecimal digits with hyphens, without braces, as the file has always had it.
QString sectionName(const QUuid &aID)
{
    return aID.toString(QUuid::WithoutBraces).toUpper();
}

bool isBuiltIn(const QUuid &aID)
{
    return aID == kNoVeneerID || aID == kDefaultVeneerID;
}

QString colorText(TColor aColor)
{
    return QStringLiteral("%1").arg(aColor, 8, 16, QLatin1Char('0')).toUpper();
}

// Reads the keys of one section. A value that is present but does not convert gives the key's
// default and is noted, so that the file can be logged once with everything that was wrong in it.
class TSectionReader
{
public:
    TSectionReader(const TIniFile &aIni, const QString &aSection, QStringList &aProblems)
        : fIni(aIni),
          fSection(aSection),
          fProblems(aProblems)
    {
    }

    QString Text(const QString &aKey) const { return UnescapeVeneerValue(fIni.ReadString(fSection, aKey, QString())); }

    int Integer(const QString &aKey, int aDefault) const
    {
        if (!fIni.HasKey(fSection, aKey))
            return aDefault;
        bool ok = false;
        const int value = Text(aKey).toInt(&ok);
        return ok ? value : wrong(aKey, aDefault);
    }

    bool Boolean(const QString &aKey, bool aDefault) const { return Integer(aKey, aDefault ? 1 : 0) != 0; }

    TColor Color(const QString &aKey) const
    {
        if (!fIni.HasKey(fSection, aKey))
            return 0;
        bool ok = false;
        const TColor value = Text(aKey).toUInt(&ok, 16);
        return ok ? value : wrong(aKey, TColor(0));
    }

private:
    template <class T> T wrong(const QString &aKey, T aDefault) const
    {
        fProblems << QStringLiteral("[%1] %2=%3").arg(fSection, aKey, fIni.ReadString(fSection, aKey, QString()));
        return aDefault;
    }

    const TIniFile &fIni;
    const QString &fSection;
    QStringList &fProblems;
};

IVeneerPtr veneerFromSection(const TIniFile &aIni, const QString &aSection, const QUuid &aID, QStringList &aProblems)
{
    const TSectionReader read(aIni, aSection, aProblems);
    const IPtr<TVeneer> veneer = New<TVeneer>(aID, read.Text(kNameKey), read.Integer(kWidthKey, 0),
                                              read.Integer(kReportAddKey, 0), read.Integer(kDesignIndexKey, 0));
    veneer->SetUseVeneerWidth(read.Boolean(kUseVeneerWidthKey, true));
    veneer->SetColor(read.Color(kColorKey));
    return veneer;
}

// The kinds of a file in file order. Sections that name no identifier, or one the list (or an earlier
// section) already holds, are skipped: a second kind with a known identifier would shadow the first.
std::vector<IVeneerPtr> veneersFromFile(const TIniFile &aIni, const IListOfVeneer &aList, QStringList &aProblems)
{
    std::vector<IVeneerPtr> veneers;
    // The identifiers held already, gathered once: asking the list for each section would cost a walk
    // through the list per kind.
    QSet<QUuid> seen;
    for (int i = 0; i < aList.Count(); ++i)
        if (const IVeneerPtr held = aList.GetVeneerIdx(i))
            seen.insert(held->GetID());
    for (const QString &section : aIni.Sections()) {
        const QUuid id = QUuid::fromString(section.trimmed());
        if (id.isNull() || seen.contains(id)) {
            aProblems << QStringLiteral("[%1]").arg(section);
            continue;
        }
        seen.insert(id);
        veneers.push_back(veneerFromSection(aIni, section, id, aProblems));
    }
    return veneers;
}

TIniFile documentOf(const IListOfVeneer &aList)
{
    TIniFile ini;
    for (int i = 0; i < aList.Count(); ++i) {
        const IVeneerPtr veneer = aList.GetVeneerIdx(i);
        if (!veneer || isBuiltIn(veneer->GetID()))
            continue;
        const QString section = sectionName(veneer->GetID());
        ini.WriteString(section, kNameKey, EscapeVeneerValue(veneer->GetName()));
        ini.WriteString(section, kWidthKey, QString::number(veneer->GetWidth()));
        ini.WriteString(section, kReportAddKey, QString::number(veneer->GetReportAdd()));
        ini.WriteString(section, kDesignIndexKey, QString::number(veneer->GetDesignIndex()));
        ini.WriteString(section, kUseVeneerWidthKey,
                        veneer->GetUseVeneerWidth() ? QStringLiteral("1") : QStringLiteral("0"));
        ini.WriteString(section, kColorKey, colorText(veneer->GetColor()));
    }
    return ini;
}

bool refuseVeneerList(const QString &aPath, const QString &aWhy)
{
    WriteErrorLog(kReadVeneerFileError, aPath + QStringLiteral(": ") + aWhy);
    LibraryLoadReport().Add({aPath, 0, aWhy, QString()});
    return false;
}

} // namespace

QString VeneerListFilePath()
{
    return veneerFolder() + kFileName;
}

QString VeneerListBackupFilePath()
{
    return veneerFolder() + kBackupFolder + kFileName;
}

QString EscapeVeneerValue(const QString &aValue)
{
    QString escaped;
    escaped.reserve(aValue.size());
    for (const QChar c : aValue) {
        switch (c.unicode()) {
        case u'\\': escaped += QStringLiteral("\\\\"); break;
        case u'\n': escaped += QStringLiteral("\\n"); break;
        case u'\r': escaped += QStringLiteral("\\r"); break;
        case u'\'': escaped += QStringLiteral("\\'"); break;
        case u'"': escaped += QStringLiteral("\\\""); break;
        default: escaped += c;
        }
    }
    return escaped;
}

QString UnescapeVeneerValue(const QString &aValue)
{
    QString plain;
    plain.reserve(aValue.size());
    for (qsizetype i = 0; i < aValue.size(); ++i) {
        const QChar c = aValue[i];
        const QChar next = i + 1 < aValue.size() ? aValue[i + 1] : QChar();
        if (c != u'\\' || next.isNull()) {
            plain += c;
            continue;
        }
        switch (next.unicode()) {
        case u'\\': plain += u'\\'; break;
        case u'n': plain += u'\n'; break;
        case u'r': plain += u'\r'; break;
        case u'\'': plain += u'\''; break;
        case u'"': plain += u'"'; break;
        default: plain += c; continue; // not ours: keep the backslash, look at the next one normally
        }
        ++i;
    }
    return plain;
}

bool ReadVeneerListFile(const QString &aPath, IListOfVeneer &aList)
{
    if (!QFileInfo(aPath).isFile()) {
        WriteErrorLog(kReadVeneerFileError, aPath);
        return false;
    }
    // A list beyond the limits is refused whole rather than read for minutes at every start; the file
    // stays as it is for the user to mend.
    if (QFileInfo(aPath).size() > kMaxVeneerListFileSize)
        return refuseVeneerList(
            aPath, ResString(TResString::LoadVeneerListTooLarge).arg(kMaxVeneerListFileSize / (1024 * 1024)));
    QFile file(aPath);
    if (!file.open(QIODevice::ReadOnly)) {
        WriteErrorLog(kReadVeneerFileError, aPath + QStringLiteral(": ") + file.errorString());
        LibraryLoadReport().Add({aPath, 0, ResString(TResString::LoadFileUnreadable), QString()});
        return false;
    }
    const QByteArray content = file.readAll();
    // What a later save compares the file with, to tell whether someone else changed it since.
    NoteFileContent(aPath, content);
    const TIniFile ini = TIniFile::FromText(content);
    if (const qsizetype kinds = ini.Sections().size(); kinds > kMaxVeneerKinds)
        return refuseVeneerList(aPath,
                                ResString(TResString::LoadVeneerListTooManyKinds).arg(kinds).arg(kMaxVeneerKinds));
    QStringList problems;
    const std::vector<IVeneerPtr> veneers = veneersFromFile(ini, aList, problems);
    if (!problems.isEmpty()) {
        const QString list = problems.join(QStringLiteral(", "));
        const QString copy = LogBadFile(kReadVeneerFileError, aPath + QStringLiteral(": ") + list, aPath);
        LibraryLoadReport().Add({aPath, 0, ResString(TResString::LoadVeneerListDamaged).arg(list), copy});
    }
    // Text without a single kind is a damaged file, not an empty list (an empty list is an empty file):
    // reading it as empty would let the next save overwrite the copy with nothing.
    if (veneers.empty() && !ini.ToText().trimmed().isEmpty())
        return false;

    aList.Lock();
    aList.AddVeneers(veneers);
    aList.Unlock();
    GetGlobalSettings()->GetApplicationSettings()->SetVeneerChanged(false);
    return true;
}

bool WriteVeneerListFile(const QString &aPath, const IListOfVeneer &aList, QString *aError)
{
    const QByteArray text = documentOf(aList).ToText();
    if (!WriteFileAtomically(aPath, text, aError))
        return false;
    NoteFileContent(aPath, text);
    return true;
}

bool LoadVeneerList(IListOfVeneer &aList)
{
    if (ReadVeneerListFile(VeneerListFilePath(), aList) || ReadVeneerListFile(VeneerListBackupFilePath(), aList)) {
        const IApplicationSettingsPtr settings = GetGlobalSettings()->GetApplicationSettings();
        SortVeneers(&aList, settings->GetVeneerSortKind(), settings->GetVeneerSortRevers());
        return true;
    }
    WriteErrorCode(kReadVeneerFileError);
    ShowUserMessage(ResString(TResString::NoVeneerFileCaption), ResString(TResString::NoVeneerFile));
    return false;
}

namespace {

// The kinds of the main file in place of those of aList (the built-in ones stay).
bool reloadVeneerList(IListOfVeneer &aList)
{
    aList.Lock();
    for (int i = aList.Count() - 1; i >= 0; --i)
        if (const IVeneerPtr veneer = aList.GetVeneerIdx(i); veneer && !isBuiltIn(veneer->GetID()))
            aList.RemoveVeneer(veneer);
    aList.Unlock();
    if (!ReadVeneerListFile(VeneerListFilePath(), aList))
        return false;
    const IApplicationSettingsPtr settings = GetGlobalSettings()->GetApplicationSettings();
    SortVeneers(&aList, settings->GetVeneerSortKind(), settings->GetVeneerSortRevers());
    return true;
}

enum class TVeneerWrite { Write, Leave, Refuse };

// Someone else changed the main file since it was read here: a list that holds what was read leaves it
// as it is; an edited one asks.
TVeneerWrite settleChangedVeneerList(IListOfVeneer &aList)
{
    const QString path = VeneerListFilePath();
    const QStringList changed = FilesChangedOnDisk({path});
    if (changed.isEmpty())
        return TVeneerWrite::Write;
    if (!DiffersFromKnown(path, documentOf(aList).ToText()))
        return TVeneerWrite::Leave;
    switch (AskAboutChangedFiles(ResString(TResString::ChangedFileVeneerList), changed, false)) {
    case TChangedFileAnswer::Overwrite: return TVeneerWrite::Write;
    case TChangedFileAnswer::Reload:
        if (reloadVeneerList(aList))
            return TVeneerWrite::Leave;
        break;
    case TChangedFileAnswer::KeepBoth:
    case TChangedFileAnswer::Cancel: break;
    }
    return TVeneerWrite::Refuse;
}

} // namespace

bool SaveVeneerList(IListOfVeneer &aList)
{
    switch (settleChangedVeneerList(aList)) {
    case TVeneerWrite::Write: break;
    case TVeneerWrite::Leave: GetGlobalSettings()->GetApplicationSettings()->SetVeneerChanged(false); return true;
    case TVeneerWrite::Refuse: return false;
    }
    // A folder that cannot be made shows up as a failed write below.
    QDir().mkpath(veneerFolder() + kBackupFolder);
    QString error;
    // The copy only after the main file: it must never hold a state the main file has not reached.
    if (WriteVeneerListFile(VeneerListFilePath(), aList, &error)
        && WriteVeneerListFile(VeneerListBackupFilePath(), aList, &error)) {
        GetGlobalSettings()->GetApplicationSettings()->SetVeneerChanged(false);
        return true;
    }
    WriteErrorLog(kSaveVeneerFilesError, error);
    ShowUserMessage(ResString(TResString::SaveVeneerErrorCaption), ResString(TResString::SaveVeneerError));
    return false;
}

void InstallVeneerListLoader()
{
    TGlobalListLoaders loaders = GlobalListLoaders();
    loaders.Veneers = [](IListOfVeneer &aList) { LoadVeneerList(aList); };
    SetGlobalListLoaders(loaders);
}

} // namespace kestrix
