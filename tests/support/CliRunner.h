#pragma once
// Runs the built kestrix-cli in a process of its own, as a user or a script would, from a folder of the
// test's own.

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kestrix::test {

struct TRun
{
    int ExitCode = -1; // -1 when the tool crashed or did not finish
    QByteArray Out;
    QByteArray Err;

    // Exit code and both outputs, for failure messages.
    QString Context() const { return QString::fromUtf8("exit " + QByteArray::number(ExitCode) + "\n" + Out + Err); }
};

// Runs kestrix-cli with aArguments (in aWorkingFolder when given); a run that does not finish in five
// minutes fails the current test.
TRun RunCli(const QStringList &aArguments, const QString &aWorkingFolder = QString());

// How a run differs from a plain one.
struct TRunSetup
{
    // Standard output appended to this file, as a shell's ">>" does; TRun::Out stays empty.
    QString OutputFile;
    // When above 0, no file the tool writes grows beyond this many bytes: a write past it fails, as on
    // a full disk.
    qint64 FileSizeLimit = 0;
};

TRun RunCli(const QStringList &aArguments, const TRunSetup &aSetup);

// A temporary folder with the tool's ini, "kestrix.ini" (empty: every setting at its default), and room
// for a library folder, "library". The process-wide lists that a test fills to write its library are
// released after it.
struct TCliFixture : ::testing::Test
{
    QTemporaryDir dir;
    QString ini = dir.filePath(QStringLiteral("kestrix.ini"));
    QString library = dir.filePath(QStringLiteral("library"));

    void SetUp() override;
    void TearDown() override;

    // Makes the library folder with an empty veneer list, and an ini that names that folder as the
    // veneer list's, followed by aMoreIni.
    void MakeLibrary(const QByteArray &aMoreIni = {}) const;
    // kestrix-cli --ini <ini> aArguments
    TRun Cli(const QStringList &aArguments) const;
    TRun Cli(const QStringList &aArguments, const TRunSetup &aSetup) const;
    // The standard output of aRun as a JSON object; a parse error fails the current test.
    static QJsonObject Json(const TRun &aRun);
};

} // namespace kestrix::test
