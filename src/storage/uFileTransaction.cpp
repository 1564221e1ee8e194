#include "storage/uFileTransaction.h"

#include "settings/uSafeFile.h"
#include "storage/uFileStamp.h"
#include "storage/uLibraryTextFile.h"
#include "storage/uSetTextFile.h"
#include "storage/uSheetFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <optional>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#else
#include <filesystem>
#include <system_error>
#endif

namespace kestrix {

namespace {

const QByteArray kMarkerHeader = QByteArrayLiteral("kestrix file unit 1");
const QByteArray kMarkerEnd = QByteArrayLiteral("end");
const QByteArray kWriteWord = QByteArrayLiteral("write");
const QByteArray kRemoveWord = QByteArrayLiteral("remove");
const QByteArray kTagWord = QByteArrayLiteral("unit");
constexpr qint64 kMaxMarkerSize = 64 * 1024;
// More than any item of the library has files.
constexpr int kMaxEntries = 16;
constexpr int kTagLength = 6;

QString markerName()
{
    return QStringLiteral(".kestrix-unit");
}

// Temporaries are named after the unit and the place of their file in it, never after the file: the
// name stays short beside a file name of any length, and recovery works it out instead of reading it.
QString temporaryName(const QString &aTag, int aIndex)
{
    return QStringLiteral(".kxu-") + aTag + u'-' + QString::number(aIndex);
}

const QRegularExpression &workNamePattern()
{
    // A temporary, the marker, and what an interrupted write of the marker left (".kestrix-unit.XXXXXX").
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("\\.kxu-[A-Za-z0-9]{6}-[0-9]{1,2}|\\.kestrix-unit(\\.[A-Za-z0-9]{6})?")));
    return pattern;
}

// The folder where an emptied off-cut stock is copied before it goes to the trash (see uSaveSetManager).
const QRegularExpression &stagingFolderPattern()
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("\\.kxu-trash-[A-Za-z0-9]{6}")));
    return pattern;
}

bool isTag(const QString &aText)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9]{6}")));
    return pattern.match(aText).hasMatch();
}

QString freshTag()
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString tag;
    for (int i = 0; i < kTagLength; ++i)
        tag += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof(kLetters) - 1))]);
    return tag;
}

// Only the library's own files, by name alone: nothing with a folder in it, nothing the reader does not
// know. A marker naming anything else is not one this program wrote.
bool isLibraryFileName(const QString &aName)
{
    if (aName.isEmpty() || aName == u"." || aName == u".." || aName.contains(u'/') || aName.contains(u'\\')
        || aName.contains(QChar(0)))
        return false;
    for (const char *fixed : {kMatrixFileName, kSettingsFileName, kWastesFileName})
        if (aName.compare(QLatin1String(fixed), Qt::CaseInsensitive) == 0)
            return true;
    for (const char *extension : {kSetTextExtension, kSetVeneerExtension, kSetSeedExtension}) {
        const QLatin1String ending(extension);
        if (aName.size() > ending.size() && aName.endsWith(ending, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The one file a unit may remove: an emptied off-cut stock. No other file of the library ever goes
// with a save.
bool isRemovableName(const QString &aName)
{
    return aName.compare(QLatin1String(kWastesFileName), Qt::CaseInsensitive) == 0;
}

// Something that takes a rename: no file there, a file, or a link (which is replaced, not followed).
bool replaceable(const QString &aPath)
{
    const QFileInfo info(aPath);
    return info.isSymLink() || !info.exists() || info.isFile();
}

// The file's directory entry and content on the disk before the next step relies on them. A file
// system that cannot sync a folder still renames atomically: that failure is not the save's.
void syncFolder(const QString &aFolder)
{
#if defined(Q_OS_UNIX)
    const int handle = ::open(QFile::encodeName(aFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return;
    ::fsync(handle);
    ::close(handle);
#else
    Q_UNUSED(aFolder);
#endif
}

bool syncFile(QFile &aFile)
{
#if defined(Q_OS_UNIX)
    return ::fsync(aFile.handle()) == 0;
#else
    return aFile.flush();
#endif
}

// Renames aFrom over aTo, replacing whatever file or link is there.
bool renameOver(const QString &aFrom, const QString &aTo)
{
#if defined(Q_OS_UNIX)
    return std::rename(QFile::encodeName(aFrom).constData(), QFile::encodeName(aTo).constData()) == 0;
#else
    std::error_code error;
    std::filesystem::rename(aFrom.toStdWString(), aTo.toStdWString(), error);
    return !error;
#endif
}

// A new file that cannot be a link (it must not exist), written whole and made durable.
bool writeTemporary(const QString &aPath, const QByteArray &aContent, QString &aReason)
{
    QFile file(aPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        aReason = file.errorString();
        return false;
    }
    bool ok = WriteAllTo(file, aContent, aReason);
    if (ok && !syncFile(file)) {
        aReason = QStringLiteral("the file could not be written to the disk");
        ok = false;
    }
    file.close();
    if (!ok)
        QFile::remove(aPath);
    return ok;
}

struct TMarkerEntry
{
    QString Name;
    bool Removes = false;
};

struct TMarker
{
    QString Tag;
    QList<TMarkerEntry> Entries;
};

QByteArray markerText(const QString &aTag, const QList<TMarkerEntry> &aEntries)
{
    QByteArray text = kMarkerHeader + '\n' + kTagWord + ' ' + aTag.toLatin1() + '\n';
    for (const TMarkerEntry &entry : aEntries)
        text += (entry.Removes ? kRemoveWord : kWriteWord) + ' ' + entry.Name.toUtf8().toPercentEncoding() + '\n';
    return text + kMarkerEnd + '\n';
}

std::optional<TMarkerEntry> markerEntry(const QByteArray &aLine)
{
    const qsizetype space = aLine.indexOf(' ');
    if (space < 0)
        return std::nullopt;
    const QByteArray word = aLine.left(space);
    if (word != kWriteWord && word != kRemoveWord)
        return std::nullopt;
    const QString name = QString::fromUtf8(QByteArray::fromPercentEncoding(aLine.mid(space + 1)));
    if (!isLibraryFileName(name) || (word == kRemoveWord && !isRemovableName(name)))
        return std::nullopt;
    return TMarkerEntry{name, word == kRemoveWord};
}

// Empty for a marker this program did not write whole.
std::optional<TMarker> parseMarker(const QByteArray &aText)
{
    if (!aText.endsWith('\n'))
        return std::nullopt;
    const QList<QByteArray> lines = aText.chopped(1).split('\n');
    if (lines.size() < 4 || lines.size() > kMaxEntries + 3 || lines.front() != kMarkerHeader
        || lines.back() != kMarkerEnd || !lines[1].startsWith(QByteArray(kTagWord + ' ')))
        return std::nullopt;
    TMarker marker;
    marker.Tag = QString::fromLatin1(lines[1].mid(kTagWord.size() + 1));
    if (!isTag(marker.Tag))
        return std::nullopt;
    for (qsizetype i = 2; i + 1 < lines.size(); ++i) {
        const std::optional<TMarkerEntry> entry = markerEntry(lines[i]);
        if (!entry)
            return std::nullopt;
        marker.Entries.append(*entry);
    }
    return marker;
}

// False when the marker cannot be read at all (it may be whole: nothing may be undone on its word);
// aMarker is empty when the marker is not one this program wrote whole.
bool readMarker(const QString &aPath, std::optional<TMarker> &aMarker)
{
    QFile file(aPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.read(kMaxMarkerSize + 1);
    if (file.error() != QFileDevice::NoError)
        return false;
    aMarker = text.size() > kMaxMarkerSize ? std::nullopt : parseMarker(text);
    return true;
}

// Renames each temporary that is still there over its file and removes what the unit removes; each
// step can be taken again, so a recovery that is itself killed is finished by the next. False when a
// step failed.
bool finishUnit(const QString &aFolder, const TMarker &aMarker)
{
    for (int i = 0; i < aMarker.Entries.size(); ++i) {
        const TMarkerEntry &entry = aMarker.Entries[i];
        const QString target = aFolder + entry.Name;
        if (entry.Removes) {
            const QFileInfo info(target);
            if ((info.isSymLink() || info.isFile()) && !QFile::remove(target))
                return false;
            continue;
        }
        const QString temporary = aFolder + temporaryName(aMarker.Tag, i);
        const QFileInfo info(temporary);
        // A link is nothing the unit wrote: it goes, and is never renamed into the library.
        if (info.isSymLink()) {
            QFile::remove(temporary);
            continue;
        }
        // Gone: renamed before the last run was stopped. Anything but a file is not the unit's either.
        if (!info.isFile())
            continue;
        if (!replaceable(target) || !renameOver(temporary, target))
            return false;
    }
    syncFolder(aFolder);
    return true;
}

// Removes the marker (already finished with, or not whole), the temporaries and staging folders of
// units that were never decided, and what interrupted writes of the marker left.
void removeWorkFiles(const QString &aFolder)
{
    const QDir folder(aFolder);
    for (const QFileInfo &entry :
         folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString name = entry.fileName();
        if (workNamePattern().match(name).hasMatch()) {
            if (entry.isSymLink() || !entry.isDir())
                QFile::remove(entry.filePath());
        } else if (stagingFolderPattern().match(name).hasMatch()) {
            if (entry.isSymLink())
                QFile::remove(entry.filePath());
            else if (entry.isDir())
                QDir(entry.filePath()).removeRecursively();
        }
    }
}

// Whether the folder holds anything of a unit: most folders never do, and are only listed.
bool holdsWorkFiles(const QString &aFolder)
{
    for (const QString &name :
         QDir(aFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (workNamePattern().match(name).hasMatch() || stagingFolderPattern().match(name).hasMatch())
            return true;
    return false;
}

} // namespace

QString FileUnitMarkerName()
{
    return markerName();
}

bool RecoverFileUnit(const QString &aFolder)
{
    const QString folder = WithTrailingSlash(aFolder);
    if (folder.isEmpty() || !holdsWorkFiles(folder))
        return true;
    const QString markerPath = folder + markerName();
    const QFileInfo marker(markerPath);
    if (marker.exists() && !marker.isSymLink()) {
        if (!marker.isFile())
            return false;
        std::optional<TMarker> decided;
        if (!readMarker(markerPath, decided) || (decided && !finishUnit(folder, *decided)))
            return false;
    }
    // The marker goes first: once it is gone, no temporary it named is needed by anyone.
    QFile::remove(markerPath);
    syncFolder(folder);
    removeWorkFiles(folder);
    return true;
}

// ---- The unit ---------------------------------------------------------------------------------------

TFileTransaction::TFileTransaction(const QString &aFolder) : fFolder(WithTrailingSlash(aFolder)) {}

void TFileTransaction::Write(const QString &aName, const QByteArray &aContent)
{
    fEntries.append({aName, aContent, false});
}

void TFileTransaction::Remove(const QString &aName)
{
    fEntries.append({aName, QByteArray(), true});
}

bool TFileTransaction::fail(const QString &aName, const QString &aReason)
{
    fFailedName = aName;
    fError = aReason;
    return false;
}

bool TFileTransaction::checkTargets()
{
    if (fEntries.isEmpty() || fEntries.size() > kMaxEntries)
        return fail(fEntries.isEmpty() ? QString() : fEntries.front().Name, QStringLiteral("no unit of the library"));
    for (const TEntry &entry : std::as_const(fEntries)) {
        if (!isLibraryFileName(entry.Name) || (entry.Removes && !isRemovableName(entry.Name)))
            return fail(entry.Name, QStringLiteral("not a file of the library"));
        // Found now, before anything is decided: a folder in a file's place would stop the renames.
        if (!replaceable(fFolder + entry.Name))
            return fail(entry.Name, QStringLiteral("something that is no file is in its place"));
    }
    return true;
}

bool TFileTransaction::writeTemporaries(const QString &aTag)
{
    for (int i = 0; i < fEntries.size(); ++i) {
        const TEntry &entry = fEntries[i];
        if (entry.Removes)
            continue;
        // What an interrupted write of the file by the single-file writer left.
        RemoveLeftTemporaries(fFolder + entry.Name);
        QString reason;
        if (!writeTemporary(fFolder + temporaryName(aTag, i), entry.Content, reason)) {
            removeTemporaries(aTag);
            return fail(entry.Name, reason);
        }
    }
    return true;
}

void TFileTransaction::removeTemporaries(const QString &aTag) const
{
    for (int i = 0; i < fEntries.size(); ++i)
        QFile::remove(fFolder + temporaryName(aTag, i));
}

bool TFileTransaction::Commit()
{
    fFailedName.clear();
    fError.clear();
    if (!checkTargets())
        return false;
    const QString first = fEntries.front().Name;
    if (!RecoverFileUnit(fFolder))
        return fail(first, QStringLiteral("an earlier save into this folder could not be finished"));
    const QString tag = freshTag();
    if (!writeTemporaries(tag))
        return false;
    // Every temporary is on the disk before the marker can say that the unit is decided.
    syncFolder(fFolder);
    QList<TMarkerEntry> listed;
    for (const TEntry &entry : std::as_const(fEntries))
        listed.append({entry.Name, entry.Removes});
    const QString markerPath = fFolder + markerName();
    QString error;
    if (QFileInfo(markerPath).isSymLink() || !WriteFileAtomically(markerPath, markerText(tag, listed), &error)) {
        removeTemporaries(tag);
        RemoveLeftTemporaries(markerPath);
        return fail(first, error.isEmpty() ? QStringLiteral("the save's marker could not be written") : error);
    }
    syncFolder(fFolder);
    if (!finishUnit(fFolder, TMarker{tag, listed}))
        return fail(first, QStringLiteral("the save was stopped halfway; it is finished when the folder is read next"));
    QFile::remove(markerPath);
    syncFolder(fFolder);
    // What this program now knows the files hold, so that its own next save is not taken for someone
    // else's change.
    for (const TEntry &entry : std::as_const(fEntries)) {
        if (entry.Removes)
            ForgetFileContent(fFolder + entry.Name);
        else
            NoteFileContent(fFolder + entry.Name, entry.Content);
    }
    return true;
}

} // namespace kestrix
