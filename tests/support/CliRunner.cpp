#include "support/CliRunner.h"

#include "support/TestSupport.h"

#include "model/uGlobalLists.h"

#include <QDir>
#include <QJsonDocument>
#include <QProcess>

namespace kestrix::test {

TRun RunCli(const QStringList &aArguments, const QString &aWorkingFolder)
{
    QProcess process;
    if (!aWorkingFolder.isEmpty())
        process.setWorkingDirectory(aWorkingFolder);
    process.start(QStringLiteral(KESTRIX_CLI_PATH), aArguments);
    TRun result;
    if (!process.waitForFinished(300000)) {
        ADD_FAILURE() << "kestrix-cli did not finish";
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.Out = process.readAllStandardOutput();
    result.Err = process.readAllStandardError();
    return result;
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

QJsonObject TCliFixture::Json(const TRun &aRun)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(aRun.Out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << aRun.Context().toStdString();
    return document.object();
}

} // namespace kestrix::test
