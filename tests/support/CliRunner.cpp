#include "support/CliRunner.h"

#include "support/TestSupport.h"

#include "model/uGlobalLists.h"

#include <QDir>
#include <QJsonDocument>
#include <QProcess>

#include <csignal>
#include <sys/resource.h>

namespace kestrix::test {

namespace {

TRun run(QProcess &aProcess, const QStringList &aArguments)
{
    aProcess.start(QStringLiteral(KESTRIX_CLI_PATH), aArguments);
    TRun result;
    if (!aProcess.waitForFinished(300000)) {
        ADD_FAILURE() << "kestrix-cli did not finish";
        aProcess.kill();
        aProcess.waitForFinished();
        return result;
    }
    result.ExitCode = aProcess.exitStatus() == QProcess::NormalExit ? aProcess.exitCode() : -1;
    result.Out = aProcess.readAllStandardOutput();
    result.Err = aProcess.readAllStandardError();
    return result;
}

} // namespace

TRun RunCli(const QStringList &aArguments, const QString &aWorkingFolder)
{
    QProcess process;
    if (!aWorkingFolder.isEmpty())
        process.setWorkingDirectory(aWorkingFolder);
    return run(process, aArguments);
}

TRun RunCli(const QStringList &aArguments, const TRunSetup &aSetup)
{
    QProcess process;
    if (!aSetup.OutputFile.isEmpty())
        process.setStandardOutputFile(aSetup.OutputFile, QIODevice::Append);
    if (const qint64 limit = aSetup.FileSizeLimit; limit > 0) {
        // In the child, before the tool starts: a write past the limit then fails instead of ending
        // the process.
        process.setChildProcessModifier([limit] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit fileSize{};
            getrlimit(RLIMIT_FSIZE, &fileSize);
            fileSize.rlim_cur = rlim_t(limit);
            setrlimit(RLIMIT_FSIZE, &fileSize);
        });
    }
    return run(process, aArguments);
}

void TCliFixture::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    WriteFile(ini, "");
}

void TCliFixture::TearDown()
{
    ReleaseGlobalLists();
}

void TCliFixture::MakeLibrary(const QByteArray &aMoreIni) const
{
    QDir().mkpath(library);
    WriteFile(ini, "[Directories]\r\nVeneerList=" + library.toUtf8() + "/\r\n" + aMoreIni);
    WriteFile(library + QStringLiteral("/veneer.ini"), "");
}

TRun TCliFixture::Cli(const QStringList &aArguments) const
{
    return RunCli(QStringList{QStringLiteral("--ini"), ini} + aArguments);
}

TRun TCliFixture::Cli(const QStringList &aArguments, const TRunSetup &aSetup) const
{
    return RunCli(QStringList{QStringLiteral("--ini"), ini} + aArguments, aSetup);
}

QJsonObject TCliFixture::Json(const TRun &aRun)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(aRun.Out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << aRun.Context().toStdString();
    return document.object();
}

} // namespace kestrix::test
