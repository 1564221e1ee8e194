/*
 * These tests check how one program start claims a per-user lock file in a given folder, and how
 * later starts ask it to come to the front. The first start takes the lock with TryToBeFirst, then
 * calls Listen to open a server at ServerPath. A later start calls AskFirstToShow, and the first
 * emits ShowRequested. Every test works in its own temporary folder, so no test sees another's
 * lock or socket. Asking happens on a worker thread because the first instance can only answer
 * while the main thread's event loop runs.
 */
#include "UiTestSupport.h"

#include "ui/uSingleInstance.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

#include <unistd.h>

namespace kestrix::test {
namespace {

class SingleInstanceTest : public ::testing::Test
{
protected:
    // Asks from another thread, as another process would, while this one's event loop answers.
    bool askFromAnotherStart(int aTimeoutMs)
    {
        // The worker writes this flag and the main thread polls it, so it is atomic; answered is
        // read only after wait(), which orders the two threads.
        std::atomic<bool> done = false;
        bool answered = false;
        QThread *asker = QThread::create([&] {
            TSingleInstance second(fFolder.path());
            answered = second.AskFirstToShow(aTimeoutMs);
            done = true;
        });
        asker->start();
        // qWaitFor keeps the main event loop turning, which lets the first instance's server
        // accept the connection; the extra 5000 ms covers thread start and teardown.
        EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, aTimeoutMs + 5000));
        // The thread is joined before answered is read and the thread object is deleted.
        asker->wait();
        delete asker;
        return answered;
    }

    // A fresh folder for each test, removed with the fixture.
    QTemporaryDir fFolder;
};

TEST_F(SingleInstanceTest, OnlyTheFirstTakesTheLock)
{
    TSingleInstance first(fFolder.path());
    EXPECT_TRUE(first.TryToBeFirst());
    EXPECT_TRUE(first.IsFirst());
    TSingleInstance second(fFolder.path());
    EXPECT_FALSE(second.TryToBeFirst());
    EXPECT_FALSE(second.IsFirst());
}

// Leaving the scope destroys the first instance, and that must free the lock for the next one.
TEST_F(SingleInstanceTest, TheLockGoesWithTheFirst)
{
    {
        TSingleInstance first(fFolder.path());
        ASSERT_TRUE(first.TryToBeFirst());
    }
    TSingleInstance next(fFolder.path());
    EXPECT_TRUE(next.TryToBeFirst());
}

TEST_F(SingleInstanceTest, NamesArePerUserInTheGivenFolder)
{
    const TSingleInstance instance(fFolder.path());
    // The name is a fixed prefix plus the user id: for uid 1000, the lock file is that name with
    // ".lock" and the server path is the bare name, both in the given folder.
    const QString name = u"Kordeparagwajczykowna-"_qs + QString::number(::getuid());
    EXPECT_EQ(instance.LockFilePath(), fFolder.filePath(name + u".lock"_qs));
    EXPECT_EQ(instance.ServerPath(), fFolder.filePath(name));
}

TEST_F(SingleInstanceTest, TheRuntimeFolderIsTheUsersOwn)
{
    // The variable is saved and put back at the end, so other tests see the environment unchanged.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(fFolder.path()));
    EXPECT_EQ(TSingleInstance::RuntimeFolder(), fFolder.path());
    EXPECT_EQ(QFileInfo(TSingleInstance().LockFilePath()).absolutePath(), fFolder.path());
    // When the folder does not exist, RuntimeFolder must fall back to a directory that exists and
    // that the current user owns.
    qputenv("XDG_RUNTIME_DIR", "/nonexistent-runtime-folder");
    const QFileInfo fallback(TSingleInstance::RuntimeFolder());
    EXPECT_TRUE(fallback.isDir());
    EXPECT_EQ(fallback.ownerId(), ::getuid());
    qputenv("XDG_RUNTIME_DIR", saved);
}

TEST_F(SingleInstanceTest, ALaterStartAsksTheFirstToComeToTheFront)
{
    TSingleInstance first(fFolder.path());
    ASSERT_TRUE(first.TryToBeFirst());
    ASSERT_TRUE(first.Listen());
    QSignalSpy asked(&first, &TSingleInstance::ShowRequested);
    // Asking twice shows the server keeps accepting after its first connection.
    EXPECT_TRUE(askFromAnotherStart(5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return asked.count() == 1; }, 2000));
    EXPECT_TRUE(askFromAnotherStart(5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return asked.count() == 2; }, 2000));
}

TEST_F(SingleInstanceTest, NobodyToAskGivesUpInTime)
{
    // Nothing took the lock or listens here, so the ask must fail and return soon after its 300 ms
    // limit.
    TSingleInstance second(fFolder.path());
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(second.AskFirstToShow(300));
    EXPECT_LT(timer.elapsed(), 3000);
}

TEST_F(SingleInstanceTest, ALockLeftByAProcessThatDiedIsTakenOver)
{
    // The probe is used only to learn the lock file's path.
    const TSingleInstance probe(fFolder.path());
    QFile lock(probe.LockFilePath());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // A process number above any the system hands out, of a program on this machine.
    lock.write("2147483600\nkestrix\n\n");
    lock.close();

    TSingleInstance first(fFolder.path());
    EXPECT_TRUE(first.TryToBeFirst());
}

TEST_F(SingleInstanceTest, ALockOfALivingProcessIsNotTakenOver)
{
    const TSingleInstance probe(fFolder.path());
    QFile lock(probe.LockFilePath());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // This very process, by number and program name: alive, and an old lock is no sign of a dead one.
    const QString program = QFileInfo(QFile::symLinkTarget(u"/proc/self/exe"_qs)).fileName();
    lock.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n' + program.toUtf8() + "\n\n");
    // Flushing before setting the time keeps the buffered write from moving the modification time
    // forward again.
    lock.flush();
    // The lock is two days old, so a rule based on age alone would take it over; the test expects
    // it to stay.
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
    lock.close();

    TSingleInstance first(fFolder.path());
    EXPECT_FALSE(first.TryToBeFirst());
}

TEST_F(SingleInstanceTest, ASocketLeftByAProcessThatDiedIsReplaced)
{
    TSingleInstance first(fFolder.path());
    // An empty regular file at the server path stands for a leftover socket; Listen must replace
    // it, and a later ask must succeed.
    QFile stale(first.ServerPath());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    ASSERT_TRUE(first.TryToBeFirst());
    EXPECT_TRUE(first.Listen());
    EXPECT_TRUE(askFromAnotherStart(5000));
}

TEST_F(SingleInstanceTest, OnlyTheFirstListens)
{
    TSingleInstance first(fFolder.path());
    ASSERT_TRUE(first.TryToBeFirst());
    // The second instance never took the lock, so it may not listen.
    TSingleInstance second(fFolder.path());
    EXPECT_FALSE(second.Listen());
}

} // namespace
} // namespace kestrix::test
