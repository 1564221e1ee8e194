#include "storage/uErrorLogFile.h"

#include "settings/uCodePages.h"
#include "settings/uSafeFile.h"

#include "settings/uGlobalSettings.h"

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

// aSource's name in aFolder, or the first of name_1, name_2 ... (before the extension) not yet taken.
QString FreeCopyPath(const QDir &aFolder, const QFileInfo &aSource)
{
    const QString suffix = aSource.suffix();
    const QString extension = suffix.isEmpty() ? QString() : u'.' + suffix;
    QString candidate = aFolder.filePath(aSource.fileName());
    for (int n = 1; QFileInfo::exists(candidate); ++n)
        candidate = aFolder.filePath(aSource.completeBaseName() + u'_' + QString::number(n) + extension);
    return candidate;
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

void TErrorLogFile::LogBadFile(int aCode, const QString &aDetail, const QString &aPath) noexcept
{
    try {
        const std::lock_guard lock(fMutex);
        if (!isEnabled())
            return;
        appendEntry(aCode, aDetail);
        const QString copy = copyBadFile(aPath);
        if (!copy.isEmpty())
            appendEntry(kErrorCodeBadFileCopied, QDir::toNativeSeparators(copy));
    } catch (...) {
        // As above: a failure to log is not reported.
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

// Returns the copy's path, or an empty text when there was nothing to copy or the copy failed.
QString TErrorLogFile::copyBadFile(const QString &aPath) const
{
    if (aPath.isEmpty())
        return {};
    const QFileInfo source(aPath);
    if (!source.isFile())
        return {};
    const QString folderPath = fBadFileFolder ? fBadFileFolder() : QString();
    if (folderPath.isEmpty() || !QDir().mkpath(folderPath))
        return {};
    const QString target = FreeCopyPath(QDir(folderPath), source);
    return QFile::copy(aPath, target) ? target : QString();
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

void LogBadFile(int aCode, const QString &aDetail, const QString &aPath)
{
    if (TErrorLogFile *log = ProcessLog())
        log->LogBadFile(aCode, aDetail, aPath);
}

} // namespace kestrix
