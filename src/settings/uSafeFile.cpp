#include "settings/uSafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace kestrix {

namespace {

QString failure(const QString &aPath, const QString &aReason)
{
    return aPath + QStringLiteral(": ") + aReason;
}

} // namespace

bool WriteAllTo(QFileDevice &aFile, const QByteArray &aContent, QString &aReason)
{
    // A device that takes only part of the bytes (a disk filling up) is a short count without a
    // reason; asking it for the rest brings the system's reason.
    qint64 done = 0;
    while (done < aContent.size()) {
        const qint64 written = aFile.write(aContent.constData() + done, aContent.size() - done);
        if (written <= 0) {
            // Qt files a full disk as a resource error; the system's own words for it are too technical.
            aReason = aFile.error() == QFileDevice::ResourceError ? QStringLiteral("disk full") : aFile.errorString();
            return false;
        }
        done += written;
    }
    return true;
}

void RemoveLeftTemporaries(const QString &aPath)
{
    const QFileInfo target(aPath);
    const QDir folder = target.dir();
    // The writer's temporary file is the file's name with ".XXXXXX" filled with letters and digits.
    const QRegularExpression temporary(QRegularExpression::anchoredPattern(QRegularExpression::escape(target.fileName())
                                                                           + QStringLiteral("\\.[A-Za-z0-9]{6}")));
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
        if (temporary.match(name).hasMatch())
            QFile::remove(folder.filePath(name));
}

bool WriteFileAtomically(const QString &aPath, const QByteArray &aContent, QString *aError)
{
    // Unbuffered: a buffered QSaveFile flushes inside commit() and can report success for a file
    // that a full disk cut short; unbuffered, the short write shows at write().
    QSaveFile file(aPath);
    QString reason;
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && WriteAllTo(file, aContent, reason) && file.commit())
        return true;
    if (reason.isEmpty())
        reason = file.errorString();
    if (aError)
        *aError = failure(aPath, reason);
    file.cancelWriting();
    return false;
}

bool WriteOutputFile(const QString &aPath, const QByteArray &aContent, QString *aError)
{
    const QFileInfo target(aPath);
    if (!target.exists() || target.isFile())
        return WriteFileAtomically(aPath, aContent, aError);
    QFile file(aPath);
    QString reason;
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && WriteAllTo(file, aContent, reason))
        return true;
    if (reason.isEmpty())
        reason = file.errorString();
    if (aError)
        *aError = failure(aPath, reason);
    return false;
}

} // namespace kestrix
