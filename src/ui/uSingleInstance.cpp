#include "ui/uSingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <algorithm>

#include <unistd.h>

namespace kestrix {

namespace {

const QByteArray kShowRequest = "show\n";
const QByteArray kShowAnswer = "ok\n";

QString ownedBy(const QString &aFolder)
{
    const QFileInfo info(aFolder);
    return info.isDir() && info.ownerId() == ::getuid() ? aFolder : QString();
}

} // namespace

TSingleInstance::TSingleInstance(const QString &aFolder, const QString &aName, QObject *aParent)
    : QObject(aParent),
      fLockPath(QDir(aFolder.isEmpty() ? RuntimeFolder() : aFolder)
                    .filePath(aName + u'-' + QString::number(::getuid()) + QStringLiteral(".lock"))),
      fServerPath(
          QDir(aFolder.isEmpty() ? RuntimeFolder() : aFolder).filePath(aName + u'-' + QString::number(::getuid()))),
      fLock(fLockPath)
{
    // The lock lives as long as the program: only a lock whose process is gone is stale, never an old one.
    fLock.setStaleLockTime(0);
}

TSingleInstance::~TSingleInstance()
{
    if (fServer)
        fServer->close();
}

QString TSingleInstance::RuntimeFolder()
{
    const QString runtime = ownedBy(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty())
        return runtime;
    const QString folder = QDir::tempPath() + QStringLiteral("/kestrix-runtime-") + QString::number(::getuid());
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Someone else's folder of that name is no place for our lock.
    const QString owned = ownedBy(folder);
    return owned.isEmpty() ? QDir::tempPath() : owned;
}

bool TSingleInstance::TryToBeFirst()
{
    if (fLock.isLocked())
        return true;
    return fLock.tryLock(0);
}

bool TSingleInstance::Listen()
{
    if (!fLock.isLocked())
        return false;
    fServer = std::make_unique<QLocalServer>();
    fServer->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a program that died is in the way; holding the lock, nobody else uses it.
    QLocalServer::removeServer(fServerPath);
    if (!fServer->listen(fServerPath))
        return false;
    connect(fServer.get(), &QLocalServer::newConnection, this, &TSingleInstance::answer);
    return true;
}

void TSingleInstance::answer()
{
    while (QLocalSocket *socket = fServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            const QByteArray request = socket->readLine();
            if (request != kShowRequest) {
                socket->disconnectFromServer();
                return;
            }
            socket->write(kShowAnswer);
            socket->flush();
            Q_EMIT ShowRequested();
        });
    }
}

bool TSingleInstance::AskFirstToShow(int aTimeoutMs)
{
    const QDeadlineTimer deadline(aTimeoutMs);
    QLocalSocket socket;
    // The first program takes the lock before it listens: give it the time it needs to start.
    while (true) {
        socket.connectToServer(fServerPath);
        if (socket.waitForConnected(int(std::max<qint64>(deadline.remainingTime(), 0))))
            break;
        if (deadline.hasExpired())
            return false;
        socket.abort();
        QThread::msleep(50);
    }
    socket.write(kShowRequest);
    if (!socket.waitForBytesWritten(int(std::max<qint64>(deadline.remainingTime(), 1))))
        return false;
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1))))
            return false;
    }
    return socket.readLine() == kShowAnswer;
}

} // namespace kestrix
