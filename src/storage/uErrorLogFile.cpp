#include "storage/uErrorLogFile.h"

#include "settings/uCodePages.h"
#include "settings/uSafeFile.h"

#include "settings/uGlobalSettings.h"
#include "storage/uLibraryTextFile.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringEncoder>

#include <iterator>
#include <string_view>

namespace kestrix {

namespace {

// Index = code; codes 1 to 8 have no text.
constexpr std::u16string_view kCodeTexts[] = {
    u"Blad zerowy",
    u"",
    u"",
    u"",
    u"",
    u"",
    u"",
    u"",
    u"",
    u"Blad wczytania pliku magazynu Storage",
    u"Blad stworzenia listy oklein TListOfVeneer.Create",
    u"Blad wczytania pliku oklein",
    u"Blad zapisu obu plikow oklein",
    u"Blad kasowania pliku backupu oklein ~bak",
    u"Blad kopiowania z pliku oklein do pliku backupu oklein ~bak",
    u"Blad wczytania pliku z narzedziami CutTools",
    u"Blad zapisu obu plikow narzedzi CutTools",
    u"Blad zapisu pliku magazynu Storage.xml",
    u"Blad kasowania pliku backupu narzedzi CutTools ~bak",
    u"Blad kopiowania z pliku narzedzi do pliku backupu narzedzi CutTools ~bak",
    u"Blad stworzenia listy desript",
    u"Blad wczytania konkretnego pliku listy Descript",
    u"Blad kasowania pliku backupu descript ~bak",
    u"Blad kopiowania z pliku descript do pliku backupu descript ~bak",
    u"Blad zapisu obu plikow descript",
    u"Blad stworzenia nowego StorageSheet w InputForm",
    u"Blad edycji istniejacego StorageSheet w InputForm",
    u"Blad edycji formatki w SetOfElementsForm",
    u"Blad tworzenia formy z nazwa nowego zestawu formatek SetOfElementsForm",
    u"Blad tworzenia formy nowego zestawu elementoe InputDataForm",
    u"Blad wczytania pliku XML z plikiem zestawu",
    u"Blad parsowania XML w funkcji o nazwie: ",
    u"Blad wczytania pliku z biblioteka zestawow elementow",
    u"Blad zapisu pliku z biblioteka zestawow elementow",
    u"Blad - brak folderu przy probie odczytu w ListOfFileAndSubFolder w cutTaskList",
    u"Blad tworzenia katalogu z baza zestawow standardowych - wersja LIGHT",
    u"Blad zapisu pliku zestawu elementow o sciezce dostepu: ",
    u"Blad zapisu konkretnego storageSheeta;  - calosc trzech fumkcji",
    u"Blad zapisu konkretnego Sheeta: ",
    u"Blad zapisu listy odpadow konkretnego Sheeta: ",
    u"Blad przy probie kasowania sheeta - nie ma katalogu: ",
    u"Blad przy probie kasowania sheeta - nie ma pliku matrycy: ",
    u"Blad zapisu seedow dla pliku o naziwe: ",
    u"Blad - brak folderu archiwum lub blad zalozenia tego folderu: ",
    u"Blad tworzenia xmlStringa lub tworzenia pliku xml zapisu archiwalnego Solution w wersji LIGHT: ",
    u"Nie udalo sie skasowac pliku odpadow przy zapisie pustej listy odpadow",
    u"Indeks dodanej do listy domyslnych pDevMode-sów drukarki jest inny niz jej index w liscie drukarek - modul uListOfPrinters",
    u"Blad parsowania pliku archiwum na poziomie CoDOMDocument.load dla pliku: ",
    u"Blad odczytu/asigniecia pliku zestawu do zbadania sumy kontrolnej CRC: ",
    u"Blad tworzenia obiektu DOM dla pliku xml o nazwie: ",
    u"Blad zapisu storage arkuszy w wersji LIGHT - ",
    u"Blad wczytania plikow arkusza: ",
    u"Blad kopiowania kopii bezpieczenstwa ustawien arkusza: ",
};

constexpr std::u16string_view kBadFileCopiedText = u"Plik przekopiowano do folderu LogBadFileFolder pod nazwa: ";

// The log is read with plain text tools on the workshop's machines, which expect their ANSI code page.

const QString kLineEnd = QStringLiteral("\r\n");

QByteArray ToLogEncoding(const QString &aText)
{
    return ToAnsi(aText);
}

QString NowText()
{
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    return locale.toString(now.date(), QLocale::ShortFormat) + u' '
           + locale.toString(now.time(), QLocale::ShortFormat);
}

// aSource's name in aFolder, or name_n (before the extension) for n = 1, 2 ...
QString CopyPath(const QDir &aFolder, const QFileInfo &aSource, int aNumber)
{
    if (aNumber == 0)
        return aFolder.filePath(aSource.fileName());
    const QString suffix = aSource.suffix();
    const QString extension = suffix.isEmpty() ? QString() : u'.' + suffix;
    return aFolder.filePath(aSource.completeBaseName() + u'_' + QString::number(aNumber) + extension);
}

// A copy made earlier of the same file as it is now: same size, same time, same bytes.
bool IsCopyOf(const QFileInfo &aCopy, const QFileInfo &aSource, const QByteArray &aContent)
{
    if (aCopy.size() != aSource.size() || aCopy.lastModified() != aSource.lastModified())
        return false;
    return ReadLibraryFile(aCopy.filePath()) == aContent;
}

// The copy carries the time of the file it was made from, so that the next run knows it.
void TakeTime(const QString &aCopy, const QFileInfo &aSource)
{
    QFile copy(aCopy);
    if (copy.open(QIODevice::ReadOnly))
        copy.setFileTime(aSource.lastModified(), QFileDevice::FileModificationTime);
}

} // namespace

QString ErrorLogText(int aCode)
{
    if (aCode == kErrorCodeBadFileCopied)
        return QString::fromUtf16(kBadFileCopiedText.data(), qsizetype(kBadFileCopiedText.size()));
    if (aCode < 0 || aCode >= int(std::size(kCodeTexts)))
        return {};
    const std::u16string_view text = kCodeTexts[aCode];
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

QString ErrorLogEntry(int aCode, const QString &aDetail)
{
    QString line;
    if (aCode == kErrorCodeBadFileCopied)
        line = u' ' + ErrorLogText(aCode);
    else
        line = QStringLiteral("Error: ") + QString::number(aCode) + QStringLiteral(":  ") + ErrorLogText(aCode);
    if (!aDetail.isEmpty())
        line += QStringLiteral("_ ") + aDetail + QStringLiteral(" _");
    return line;
}

TErrorLogFile::TErrorLogFile(QString aLogPath, TLogEnabled aLogEnabled, TFolder aBadFileFolder)
    : fLogPath(std::move(aLogPath)), fLogEnabled(std::move(aLogEnabled)), fBadFileFolder(std::move(aBadFileFolder))
{
}

void TErrorLogFile::WriteErrorLog(int aCode, const QString &aDetail) noexcept
{
    try {
        const std::lock_guard lock(fMutex);
        if (isEnabled())
            appendEntry(aCode, aDetail);
    } catch (...) {
        // Logging must never take down the operation whose failure it reports.
    }
}

void TErrorLogFile::WriteErrorCode(int aCode) noexcept
{
    WriteErrorLog(aCode, QString());
}

QString TErrorLogFile::LogBadFile(int aCode, const QString &aDetail, const QString &aPath) noexcept
{
    try {
        const std::lock_guard lock(fMutex);
        if (!isEnabled())
            return {};
        appendEntry(aCode, aDetail);
        bool made = false;
        const QString copy = copyBadFile(aPath, made);
        if (made)
            appendEntry(kErrorCodeBadFileCopied, QDir::toNativeSeparators(copy));
        return copy;
    } catch (...) {
        // As above: a failure to log is not reported.
        return {};
    }
}

bool TErrorLogFile::isEnabled() const
{
    return fLogEnabled && fLogEnabled();
}

void TErrorLogFile::appendEntry(int aCode, const QString &aDetail)
{
    QString text;
    if (!fStarted)
        text = QStringLiteral(" ") + kLineEnd + NowText() + kLineEnd;
    text += ErrorLogEntry(aCode, aDetail) + kLineEnd;
    if (appendToLog(ToLogEncoding(text)))
        fStarted = true;
}

// Writes the old log and the new text to a fresh file that replaces the old one only when complete,
// so a failed or interrupted write leaves the old log whole. A log that exists but cannot be read is
// left alone rather than replaced by the new text only.
bool TErrorLogFile::appendToLog(const QByteArray &aText) const
{
    if (fLogPath.isEmpty())
        return false;
    QByteArray content;
    QFile old(fLogPath);
    if (old.exists()) {
        if (!old.open(QIODevice::ReadOnly))
            return false;
        content = old.readAll();
        if (old.error() != QFileDevice::NoError)
            return false;
        old.close();
    }
    content += aText;
    return WriteFileAtomically(fLogPath, content);
}

// Returns the copy's path, or an empty text when there was nothing to copy or the copy failed. A file
// that was copied before, unchanged, is not copied again: its earlier copy is returned with aMade
// false. A file larger than the library's readers take is not copied at all.
QString TErrorLogFile::copyBadFile(const QString &aPath, bool &aMade) const
{
    aMade = false;
    if (aPath.isEmpty())
        return {};
    const QFileInfo source(aPath);
    if (!source.isFile() || source.size() > kMaxLibraryFileSize)
        return {};
    const std::optional<QByteArray> content = ReadLibraryFile(aPath);
    if (!content)
        return {};
    const QString folderPath = fBadFileFolder ? fBadFileFolder() : QString();
    if (folderPath.isEmpty() || !QDir().mkpath(folderPath))
        return {};
    const QDir folder(folderPath);
    for (int n = 0;; ++n) {
        const QString candidate = CopyPath(folder, source, n);
        const QFileInfo taken(candidate);
        if (!taken.exists()) {
            if (!WriteLibraryBytes(candidate, *content))
                return {};
            TakeTime(candidate, source);
            aMade = true;
            return candidate;
        }
        if (IsCopyOf(taken, source, *content))
            return candidate;
    }
}

namespace {

QString ProcessLogPath()
{
    const QString baseName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return QCoreApplication::applicationDirPath() + u'/' + baseName + QStringLiteral(".log");
}

// Made on first use, after the application object exists; the settings are asked at every entry.
TErrorLogFile *ProcessLog()
{
    if (!QCoreApplication::instance())
        return nullptr;
    static TErrorLogFile log(
        ProcessLogPath(), [] { return GetGlobalSettings()->GetApplicationSettings()->GetLogError(); },
        [] { return GetGlobalSettings()->GetDirectories()->GetLogBadFileFolder(); });
    return &log;
}

} // namespace

void WriteErrorLog(int aCode, const QString &aDetail)
{
    if (TErrorLogFile *log = ProcessLog())
        log->WriteErrorLog(aCode, aDetail);
}

void WriteErrorCode(int aCode)
{
    if (TErrorLogFile *log = ProcessLog())
        log->WriteErrorCode(aCode);
}

QString LogBadFile(int aCode, const QString &aDetail, const QString &aPath)
{
    if (TErrorLogFile *log = ProcessLog())
        return log->LogBadFile(aCode, aDetail, aPath);
    return {};
}

void LogSettingsNotices(const std::vector<TSettingsNotice> &aNotices)
{
    for (const TSettingsNotice &notice : aNotices)
        WriteErrorLog(kErrorSettingsValue, SettingsNoticeText(notice));
}

} // namespace kestrix
