#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace kestrix::test {

void WriteFile(const QString &aPath, const QByteArray &aContent)
{
    QDir().mkpath(QFileInfo(aPath).absolutePath());
    QFile file(aPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ADD_FAILURE() << "cannot write " << aPath.toStdString();
        return;
    }
    file.write(aContent);
}

QByteArray ReadFile(const QString &aPath)
{
    QFile file(aPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool MakeDeviceNode(const QString &aPath, unsigned aMajor, unsigned aMinor)
{
    return ::mknod(QFile::encodeName(aPath).constData(), S_IFCHR | 0666, makedev(aMajor, aMinor)) == 0;
}

bool IsCharacterDevice(const QString &aPath)
{
    struct stat status = {};
    return ::lstat(QFile::encodeName(aPath).constData(), &status) == 0 && S_ISCHR(status.st_mode);
}

TFileSizeLimit::TFileSizeLimit(long aBytes)
{
    fOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    fOldSoft = long(limit.rlim_cur);
    limit.rlim_cur = rlim_t(aBytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

TFileSizeLimit::~TFileSizeLimit()
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(fOldSoft);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, fOldHandler);
}

} // namespace kestrix::test
