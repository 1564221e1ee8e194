#include "StartupTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrix::test {
namespace {

// The built program started as a user starts it, offscreen, on a copy of the sample library, with its
// trace lines on standard error and a runtime folder of the test's own.
class ProgramProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CopySampleLibrary(fFolder.filePath(u"library"_qs)));
        const QString runtime = fFolder.filePath(u"runtime"_qs);
        ASSERT_TRUE(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        fEnvironment = QProcessEnvironment::systemEnvironment();
        fEnvironment.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
        fEnvironment.insert(u"XDG_RUNTIME_DIR"_qs, runtime);
        fEnvironment.insert(u"KESTRIX_TRACE"_qs, u"1"_qs);
    }
    void TearDown() override
    {
        for (QProcess *process : fStarted) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(10000);
            }
            delete process;
        }
    }

    // A start with its own runtime folder (aRuntime under the test's folder) is a copy that the
    // single-instance guard does not join to the others: as on another computer.
    QProcess *start(const QString &aRuntime = QString())
    {
        auto *process = new QProcess;
        fStarted.push_back(process);
        QProcessEnvironment environment = fEnvironment;
        if (!aRuntime.isEmpty()) {
            const QString runtime = fFolder.filePath(aRuntime);
            QDir().mkpath(runtime);
            QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            environment.insert(u"XDG_RUNTIME_DIR"_qs, runtime);
        }
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::SeparateChannels);
        process->start(QStringLiteral(KESTRIX_APP_PATH), {u"--ini"_qs, fFolder.filePath(u"kestrix.ini"_qs),
                                                          u"--library"_qs, fFolder.filePath(u"library"_qs)});
        return process;
    }
    // Waits until aProcess has said aLine on standard error (collected in aErr).
    static bool says(QProcess &aProcess, QByteArray &aErr, const QByteArray &aLine, int aTimeoutMs = 120000)
    {
        return QTest::qWaitFor(
                   [&] {
                       aErr += aProcess.readAllStandardError();
                       return aErr.contains(aLine) || aProcess.state() == QProcess::NotRunning;
                   },
                   aTimeoutMs)
               && aErr.contains(aLine);
    }

    QTemporaryDir fFolder;
    QProcessEnvironment fEnvironment;
    std::vector<QProcess *> fStarted;
};

TEST_F(ProgramProcessTest, ASecondStartBringsTheFirstToTheFrontAndEnds)
{
    QProcess *first = start();
    QByteArray firstErr;
    ASSERT_TRUE(says(*first, firstErr, "kestrix: running")) << firstErr.toStdString();

    QElapsedTimer timer;
    timer.start();
    QProcess *second = start();
    ASSERT_TRUE(second->waitForFinished(60000));
    const QByteArray secondErr = second->readAllStandardError();
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0) << secondErr.toStdString();
    EXPECT_TRUE(secondErr.contains("kestrix: already running: asked it to come to the front"))
        << secondErr.toStdString();
    EXPECT_FALSE(secondErr.contains("kestrix: running")) << "the second start opens nothing";
    EXPECT_LT(timer.elapsed(), 30000);

    EXPECT_TRUE(says(*first, firstErr, "kestrix: brought to the front by another start", 30000))
        << firstErr.toStdString();
    EXPECT_EQ(first->state(), QProcess::Running) << "the first goes on";
}

TEST_F(ProgramProcessTest, AStartAfterACrashIsTheFirstAgain)
{
    QProcess *crashed = start();
    QByteArray crashedErr;
    ASSERT_TRUE(says(*crashed, crashedErr, "kestrix: running")) << crashedErr.toStdString();
    crashed->kill();
    ASSERT_TRUE(crashed->waitForFinished(30000));

    QProcess *next = start();
    QByteArray nextErr;
    EXPECT_TRUE(says(*next, nextErr, "kestrix: running")) << "the lock of the dead program is taken over\n"
                                                          << nextErr.toStdString();
}

// SIGTERM (a shutdown, a service manager, `kill`) ends the program the normal way, through the close that
// saves every changed list: it exits by itself with code 0 and writes its settings, as every end does.
TEST_F(ProgramProcessTest, ASignalToEndClosesTheProgramTheNormalWay)
{
    QProcess *program = start();
    QByteArray err;
    ASSERT_TRUE(says(*program, err, "kestrix: running")) << err.toStdString();
    const QString ini = fFolder.filePath(u"kestrix.ini"_qs);
    ASSERT_FALSE(QFile::exists(ini));

    program->terminate();
    ASSERT_TRUE(program->waitForFinished(60000));
    err += program->readAllStandardError();
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(program->exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(err.contains("kestrix: asked to end by signal 15")) << err.toStdString();
    EXPECT_TRUE(QFile::exists(ini)) << "the settings are written at the end";
}

// Two copies on one library: each leaves its mark in the library folder and says that the other has
// the library open; a copy that vanished without taking its mark away is not named by the next one.
TEST_F(ProgramProcessTest, CopiesOnOneLibrarySayWhoElseHasItOpen)
{
    const QString library = fFolder.filePath(u"library"_qs);
    const QStringList marks{u"kestrix-*.lock"_qs};
    const QByteArray alsoOpen = "kestrix: others: Also open on " + QSysInfo::machineHostName().toUtf8() + " by ";

    QProcess *first = start();
    QByteArray firstErr;
    ASSERT_TRUE(says(*first, firstErr, "kestrix: others: none")) << firstErr.toStdString();
    EXPECT_EQ(QDir(library).entryList(marks, QDir::Files).size(), 1);

    QProcess *second = start(u"runtime-2"_qs);
    QByteArray secondErr;
    ASSERT_TRUE(says(*second, secondErr, alsoOpen)) << secondErr.toStdString();
    EXPECT_TRUE(says(*second, secondErr, "kestrix: running")) << "the second copy opens the library all the same";
    EXPECT_TRUE(says(*first, firstErr, alsoOpen, 30000)) << "the first hears of the second\n" << firstErr.toStdString();
    EXPECT_EQ(QDir(library).entryList(marks, QDir::Files).size(), 2);

    second->kill();
    ASSERT_TRUE(second->waitForFinished(30000));
    QProcess *third = start(u"runtime-3"_qs);
    QByteArray thirdErr;
    ASSERT_TRUE(says(*third, thirdErr, alsoOpen)) << thirdErr.toStdString();
    const QByteArray othersLine = thirdErr.mid(thirdErr.indexOf(alsoOpen)).split('\n').value(0);
    EXPECT_EQ(othersLine.count("Also open on"), 1) << "only the first: " << othersLine.toStdString();
    EXPECT_EQ(QDir(library).entryList(marks, QDir::Files).size(), 2) << "the vanished copy's mark is gone";
}

} // namespace
} // namespace kestrix::test
