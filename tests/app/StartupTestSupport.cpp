/*
 * Copies each file of the source tree's sample library, hidden ones included, into a test's folder
 * under the same relative paths.
 */
#include "StartupTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace kestrix::test {

bool CopySampleLibrary(const QString &aFolder)
{
    const QDir source(QStringLiteral(KESTRIX_SOURCE_DIR "/examples/library"));
    QDirIterator files(source.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString target = QDir(aFolder).filePath(source.relativeFilePath(file));
        // QFile::copy makes no folders, so each target's parent is made first; the first failure
        // returns false.
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(file, target))
            return false;
    }
    return true;
}

} // namespace kestrix::test
