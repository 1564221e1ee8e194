/*
 * Keeps one shared, mutex-guarded map from each cleaned absolute path to the stamp of what this
 * program last read or wrote there, and checks files against it. NoteFileContent,
 * ForgetFileContent and ForgetAllFileContents change the map. FilesChangedOnDisk and
 * DiffersFromKnown read it through recorded(), which copies a stamp out under the lock, so no disk
 * access or hashing happens while the lock is held. AskAboutChangedFiles turns a list of changed
 * paths into the user's choice.
 */
#include "storage/uFileStamp.h"

#include "base/uResourceStrings.h"
#include "storage/uUserMessage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <optional>

namespace kestrix {

namespace {

struct TStampStore
{
    // Guards Stamps; every read and write of the map locks it first.
    QMutex Mutex;
    QHash<QString, TFileStamp> Stamps;
};

TStampStore &store()
{
    // A function-local static is built on first use, and C++ makes that first construction
    // thread-safe.
    static TStampStore instance;
    return instance;
}

QString keyOf(const QString &aPath)
{
    // A relative path is resolved against the current directory and then cleaned, so "a/../b.set"
    // and "b.set" share one key; letter case is kept as given.
    return QDir::cleanPath(QFileInfo(aPath).absoluteFilePath());
}

QByteArray hashOf(const QByteArray &aContent)
{
    return QCryptographicHash::hash(aContent, QCryptographicHash::Sha256);
}

// The file as it is now; its content is hashed only when its size leaves the question open.
TFileStamp stampOnDisk(const QString &aPath, const TFileStamp &aKnown)
{
    const QFileInfo info(aPath);
    TFileStamp stamp;
    if (!info.isFile())
        return stamp;
    stamp.Exists = true;
    stamp.Size = info.size();
    stamp.Modified = info.lastModified();
    // A different size already fails SameContent, so the file is not read and Hash stays empty.
    if (!aKnown.Exists || stamp.Size != aKnown.Size)
        return stamp;
    QFile file(aPath);
    // A file that cannot be read now cannot be shown to be the one read before.
    if (!file.open(QIODevice::ReadOnly))
        return stamp;
    stamp.Hash = hashOf(file.readAll());
    return stamp;
}

std::optional<TFileStamp> recorded(const QString &aKey)
{
    TStampStore &stamps = store();
    const QMutexLocker lock(&stamps.Mutex);
    const auto found = stamps.Stamps.constFind(aKey);
    if (found == stamps.Stamps.cend())
        return std::nullopt;
    // Returns a copy, so the comparison that follows runs after the lock is released.
    return *found;
}

} // namespace

TFileStamp StampOfContent(const QString &aPath, const QByteArray &aContent)
{
    const QFileInfo info(aPath);
    // The size and hash come from aContent, not from the disk; Modified is not part of
    // SameContent.
    return {true, aContent.size(), info.lastModified(), hashOf(aContent)};
}

void NoteFileContent(const QString &aPath, const QByteArray &aContent)
{
    const TFileStamp stamp = StampOfContent(aPath, aContent);
    TStampStore &stamps = store();
    const QMutexLocker lock(&stamps.Mutex);
    stamps.Stamps.insert(keyOf(aPath), stamp);
}

void ForgetFileContent(const QString &aPath)
{
    TStampStore &stamps = store();
    const QMutexLocker lock(&stamps.Mutex);
    stamps.Stamps.remove(keyOf(aPath));
}

void ForgetAllFileContents()
{
    TStampStore &stamps = store();
    const QMutexLocker lock(&stamps.Mutex);
    stamps.Stamps.clear();
}

QStringList FilesChangedOnDisk(const QStringList &aPaths)
{
    QStringList changed;
    for (const QString &path : aPaths) {
        // A path with no recorded stamp is never reported, whatever is on disk.
        const std::optional<TFileStamp> known = recorded(keyOf(path));
        // A file that is gone is written again, as it always was: that loses nothing of anyone's.
        if (known && QFileInfo(path).isFile() && !stampOnDisk(path, *known).SameContent(*known))
            changed.append(path);
    }
    return changed;
}

bool DiffersFromKnown(const QString &aPath, const QByteArray &aContent)
{
    const std::optional<TFileStamp> known = recorded(keyOf(aPath));
    // A path never recorded counts as differing, so its first write is treated as an edit.
    return !known || !known->SameContent(StampOfContent(aPath, aContent));
}

TChangedFileAnswer AskAboutChangedFiles(const QString &aItemName, const QStringList &aChanged, bool aCanKeepBoth)
{
    QStringList files;
    for (const QString &path : aChanged)
        files.append(QDir::toNativeSeparators(path));
    const QString caption = ResString(TResString::ChangedFileCaption);
    // With nobody to ask, the refusal is only shown, and Cancel leaves the disk as it is.
    if (!CanAskUser()) {
        ShowUserMessage(caption, QStringLiteral("\"%1\" %2: %3")
                                     .arg(aItemName, ResString(TResString::ChangedFileRefused), files.join(u", ")));
        return TChangedFileAnswer::Cancel;
    }
    const TResString question = aCanKeepBoth ? TResString::ChangedFileQuestion : TResString::ChangedFileQuestionNoCopy;
    const QString text = ResString(question).arg(aItemName, files.join(u'\n'));
    switch (ShowMessageBox({caption, text, aCanKeepBoth ? mbReloadOverwriteKeepBoth : mbReloadOverwrite, miWarning})) {
    case mrReload: return TChangedFileAnswer::Reload;
    case mrOverwrite: return TChangedFileAnswer::Overwrite;
    // A KeepBoth result when keeping both was not offered falls back to Cancel.
    case mrKeepBoth: return aCanKeepBoth ? TChangedFileAnswer::KeepBoth : TChangedFileAnswer::Cancel;
    default: return TChangedFileAnswer::Cancel;
    }
}

} // namespace kestrix
