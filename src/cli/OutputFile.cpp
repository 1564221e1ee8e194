#include "cli/OutputFile.h"

#include "settings/uSafeFile.h"

#include <QFile>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace kestrix::cli {

namespace {

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The standard stream (STDOUT_FILENO or STDERR_FILENO) that aPath stands for, or -1. Opening the path
// again would start at the front of a file the shell opened for appending, and renaming a file over it
// would leave the stream writing into a file no longer there.
int standardStreamOf(const QString &aPath)
{
    if (aPath == u"-")
        return STDOUT_FILENO;
    struct stat target = {};
    if (::stat(QFile::encodeName(aPath).constData(), &target) != 0)
        return -1;
    for (const int stream : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat opened = {};
        if (::fstat(stream, &opened) == 0 && sameFile(opened, target))
            return stream;
    }
    return -1;
}

QString streamName(int aStream)
{
    return aStream == STDOUT_FILENO ? QStringLiteral("standard output") : QStringLiteral("standard error");
}

bool writeStream(int aStream, const QByteArray &aContent, QString &aReason)
{
    // What the tool printed before goes first.
    std::fflush(aStream == STDOUT_FILENO ? stdout : stderr);
    QFile stream;
    if (!stream.open(aStream, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle)) {
        aReason = stream.errorString();
        return false;
    }
    return WriteAllTo(stream, aContent, aReason);
}

} // namespace

bool IsStandardOutput(const QString &aPath)
{
    return !aPath.isEmpty() && standardStreamOf(aPath) == STDOUT_FILENO;
}

bool WriteCliOutput(const QString &aPath, const QByteArray &aContent, const QString &aWhat, QString &aError)
{
    QString reason;
    if (const int stream = standardStreamOf(aPath); stream >= 0) {
        if (writeStream(stream, aContent, reason))
            return true;
        reason = streamName(stream) + QStringLiteral(": ") + reason;
    } else if (WriteOutputFile(aPath, aContent, &reason)) {
        return true;
    }
    aError = QStringLiteral("cannot write %1: %2").arg(aWhat, reason);
    return false;
}

} // namespace kestrix::cli
