/*
 * Tests the library lock, which has each running copy write a "kestrix-*.lock" mark in the library
 * folder recording its host, user, process id, start time and refresh time. Others() reads the
 * other marks: it returns those of live copies ordered by start time and removes those judged
 * stale. The fixture builds holders and writes marks directly, so a test can stage other copies,
 * including one whose process has exited. Further tests cover the stale rule, parsing of the mark
 * text, the summary text, and the user named when the environment gives none.
 */
#include "storage/uLibraryLock.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kestrix;
using kestrix::test::ReadFile;
using kestrix::test::WriteFile;

namespace {

struct LibraryLockFixture : ::testing::Test
{
    QTemporaryDir dir;
    QString folder = dir.path() + u'/';
    // Taken once when the fixture is built; holders and stale checks measure against it.
    QDateTime now = QDateTime::currentDateTimeUtc();

    static TLibraryHolder Holder(const QString &aHost, qint64 aPid, const QDateTime &aRefreshed)
    {
        // Started is set 600 seconds before the refresh time. So for holders built with the same
        // helper, an earlier refresh also means an earlier start.
        return {aHost, QStringLiteral("anna"), aPid, aRefreshed.addSecs(-600), aRefreshed};
    }
    void Mark(const QString &aName, const TLibraryHolder &aHolder) const
    {
        // Writing through HolderText gives the parser the same format the lock itself writes.
        WriteFile(folder + aName, HolderText(aHolder));
    }
    // The id of a process that ran and is gone.
    static qint64 DeadPid()
    {
        // This runs "true" and waits for it to exit, so the returned id names a process that has
        // finished. Each wait allows 30 seconds.
        QProcess process;
        process.start(QStringLiteral("true"), {});
        EXPECT_TRUE(process.waitForStarted(30000));
        const qint64 pid = process.processId();
        EXPECT_GT(pid, 0);
        EXPECT_TRUE(process.waitForFinished(30000));
        return pid;
    }
    static QString ThisHost() { return QSysInfo::machineHostName(); }
};

} // namespace

TEST_F(LibraryLockFixture, OpenWritesThisCopysMarkThatReadsBackAndCloseRemovesIt)
{
    QString path;
    {
        TLibraryLock lock(folder);
        ASSERT_TRUE(lock.Open());
        path = lock.FilePath();
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("kestrix-")));
        EXPECT_TRUE(path.endsWith(QStringLiteral(".lock")));
        const std::optional<TLibraryHolder> holder = ParseHolderText(ReadFile(path));
        ASSERT_TRUE(holder);
        EXPECT_EQ(holder->Host, ThisHost());
        EXPECT_EQ(holder->Pid, QCoreApplication::applicationPid());
        EXPECT_FALSE(holder->User.isEmpty());
        EXPECT_LE(qAbs(holder->Started.secsTo(now)), 60);
        // The lock's own mark is excluded from Others().
        EXPECT_TRUE(lock.Others().isEmpty()) << "a copy is not another copy to itself";

        lock.Close();
        EXPECT_FALSE(QFile::exists(path));
        // Reopening after Close works. The mark it writes is removed again when the lock goes out
        // of scope.
        ASSERT_TRUE(lock.Open());
    }
    EXPECT_FALSE(QFile::exists(path)) << "the mark goes with the lock";
}

TEST_F(LibraryLockFixture, OthersAreTheLiveHoldersAndTheMarksOfGoneHoldersAreRemoved)
{
    const qint64 live = QCoreApplication::applicationPid();
    // The marks cover a live copy and a dead copy on this host, a copy on another host refreshed
    // 30 s ago, one silent past the stale period, unreadable text, and an unrelated file.
    Mark(QStringLiteral("kestrix-here-live.lock"), Holder(ThisHost(), live, now));
    Mark(QStringLiteral("kestrix-here-dead.lock"), Holder(ThisHost(), DeadPid(), now));
    Mark(QStringLiteral("kestrix-office-fresh.lock"), Holder(QStringLiteral("OFFICE"), 4242, now.addSecs(-30)));
    Mark(QStringLiteral("kestrix-office-silent.lock"),
         Holder(QStringLiteral("WORKSHOP"), 4242, now.addSecs(-kHolderStaleSeconds - 60)));
    WriteFile(folder + QStringLiteral("kestrix-garbled.lock"), "not a mark");
    WriteFile(folder + QStringLiteral("notes.txt"), "host=X\npid=1\n");

    TLibraryLock lock(folder);
    ASSERT_TRUE(lock.Open());
    const QList<TLibraryHolder> others = lock.Others();
    // Only the live copy here and the fresh OFFICE mark remain. OFFICE comes first: it started at
    // now-630 s, and the live copy at now-600 s.
    ASSERT_EQ(others.size(), 2);
    EXPECT_EQ(others[0].Host, QStringLiteral("OFFICE")) << "the earliest start first";
    EXPECT_EQ(others[1].Host, ThisHost());

    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("kestrix-here-dead.lock"))) << "its process is gone";
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("kestrix-office-silent.lock"))) << "not refreshed";
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("kestrix-garbled.lock")))
        << "an unreadable mark may be one being written; it goes once it is old";
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("notes.txt")));
}

TEST_F(LibraryLockFixture, AHolderIsStaleWhenItsProcessIsGoneOrItStoppedRefreshing)
{
    struct TCase
    {
        const char *What;
        TLibraryHolder Holder;
        bool Stale;
    };
    // On this host a holder is judged by whether its process exists, and the host name matches in
    // either case. On another host it is judged by how long ago it refreshed: 60 s is fresh, and
    // kHolderStaleSeconds+1 is stale.
    const std::vector<TCase> cases = {
        {"this host, running", Holder(ThisHost(), QCoreApplication::applicationPid(), now), false},
        {"this host, gone", Holder(ThisHost(), DeadPid(), now), true},
        {"this host in other letters, gone", Holder(ThisHost().toUpper(), DeadPid(), now), true},
        {"another host, refreshed a minute ago", Holder(QStringLiteral("OFFICE"), 1, now.addSecs(-60)), false},
        {"another host, silent past the stale period",
         Holder(QStringLiteral("OFFICE"), 1, now.addSecs(-kHolderStaleSeconds - 1)), true},
    };
    for (const TCase &test : cases) {
        SCOPED_TRACE(test.What);
        EXPECT_EQ(IsStaleHolder(test.Holder, now, ThisHost()), test.Stale);
    }
}

TEST_F(LibraryLockFixture, AMarkLackingAFieldIsNoMarkAndTheTextNamesEveryHolder)
{
    const QByteArray good = HolderText(Holder(QStringLiteral("OFFICE"), 77, now));
    ASSERT_TRUE(ParseHolderText(good));
    // Prefixing any one of the four keys with "x" removes that field, and parsing then fails.
    for (const QByteArray &key :
         {QByteArray("host="), QByteArray("pid="), QByteArray("started="), QByteArray("refreshed=")}) {
        SCOPED_TRACE(key.toStdString());
        QByteArray broken = good;
        const QByteArray renamed = "x" + key;
        broken.replace(key, renamed);
        EXPECT_FALSE(ParseHolderText(broken));
    }
    // A negative process id is also rejected.
    EXPECT_FALSE(ParseHolderText(QByteArray(good).replace("pid=77", "pid=-3")));

    TLibraryHolder office = Holder(QStringLiteral("OFFICE"), 77, now);
    office.Started = QDateTime(QDate(2026, 3, 4), QTime(7, 30)).toUTC();
    // Holders appear in the order given, each sentence closed by "; ".
    const QString text = OtherHoldersText({office, Holder(QStringLiteral("SAW"), 78, now)});
    EXPECT_TRUE(text.startsWith(QStringLiteral("Also open on OFFICE by anna since 2026-03-04 07:30; Also open on SAW")))
        << text.toStdString();
    EXPECT_TRUE(OtherHoldersText({}).isEmpty());
}

// A program started by a service or a desktop entry may have no USER in its environment: the mark then
// names the account, not "?".
TEST_F(LibraryLockFixture, AMarkNamesTheAccountWhenTheEnvironmentNamesNoUser)
{
    // All three variables are cleared so ThisCopy() has to find the account some other way.
    const char *variables[] = {"USER", "USERNAME", "LOGNAME"};
    QList<QByteArray> saved;
    for (const char *variable : variables) {
        saved.append(qgetenv(variable));
        qunsetenv(variable);
    }
    const QString user = TLibraryLock::ThisCopy().User;
    // Only variables that had a non-empty value are set again.
    for (int i = 0; i < 3; ++i)
        if (!saved[i].isEmpty())
            qputenv(variables[i], saved[i]);
    EXPECT_NE(user, QStringLiteral("?"));
    EXPECT_FALSE(user.isEmpty());
}
