#pragma once
// One running program per user. The first start takes a lock file and listens on a local socket, both
// named after "Kordeparagwajczykowna" and the user, in the user's runtime folder; a later start finds
// the lock taken, asks the running program through the socket to come to the front, and ends. A lock
// left behind by a program that died is taken over.

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

namespace kestrix {

class TSingleInstance : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *kName = "Kordeparagwajczykowna";

    // aFolder: where the lock and the socket live (empty: the user's runtime folder). aName: what they
    // are named after, with the user's id added.
    explicit TSingleInstance(const QString &aFolder = {}, const QString &aName = QLatin1String(kName),
                             QObject *aParent = nullptr);
    ~TSingleInstance() override;

    // Takes the lock. True: this process is the first; it keeps the lock while this object lives.
    // False: another living process holds it.
    bool TryToBeFirst();
    bool IsFirst() const { return fLock.isLocked(); }

    // The first process: listens for later starts; each one that asks emits ShowRequested (with an
    // event loop running). False when the socket cannot be made.
    bool Listen();

    // A later start: asks the first to come to the front and waits at most aTimeoutMs for its answer
    // (the first may still be starting). True when it answered.
    bool AskFirstToShow(int aTimeoutMs = 5000);

    QString LockFilePath() const { return fLockPath; }
    QString ServerPath() const { return fServerPath; }

    // The user's private runtime folder: $XDG_RUNTIME_DIR, or a folder of the user's own in the
    // temporary folder (made when missing).
    static QString RuntimeFolder();

Q_SIGNALS:
    void ShowRequested();

private:
    void answer();

    QString fLockPath;
    QString fServerPath;
    QLockFile fLock;
    std::unique_ptr<QLocalServer> fServer;
};

} // namespace kestrix
