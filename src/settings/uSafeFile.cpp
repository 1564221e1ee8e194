#include "settings/uSafeFile.h"

#include <QSaveFile>

namespace kestrix {

bool WriteFileAtomically(const QString &aPath, const QByteArray &aContent, QString *aError)
{
    // Unbuffered: a buffered QSaveFile flushes inside commit() and can report success for a file
    // that a full disk cut short; unbuffered, the short write shows at write().
    QSaveFile file(aPath);
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(aContent) == aContent.size()
        && file.commit())
        return true;
    if (aError)
        *aError = aPath + QStringLiteral(": ") + file.errorString();
    file.cancelWriting();
    return false;
}

} // namespace kestrix
