// `kestrix-cli render FILE.sol --dxf DIR`: one drawing per scheme, read back with ezdxf and compared
// with the solution file; a folder that is a file, a disk that fills up and drawings already there.

#include "support/CliRunner.h"
#include "support/DxfCheck.h"
#include "support/TestSupport.h"

#include "storage/uSolutionFile.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using kestrix::test::ReadFile;
using kestrix::test::TRun;
using kestrix::test::WriteFile;

namespace {

const char *const kParts = "name,length,width,count\r\n"
                           "Side,720,560,4\r\n"
                           "Shelf,564.5,300,8\r\n"
                           "Back,1200,720,2\r\n";

struct CliDxfFixture : kestrix::test::TCliFixture
{
    QString parts = dir.filePath(QStringLiteral("parts.csv"));
    QString sol = dir.filePath(QStringLiteral("run.sol"));

    void SetUp() override
    {
        TCliFixture::SetUp();
        WriteFile(parts, kParts);
        const TRun run =
            Cli({QStringLiteral("optimise"), QStringLiteral("--parts"), parts, QStringLiteral("--sheet-size"),
                 QStringLiteral("1400x800"), QStringLiteral("--trim"), QStringLiteral("10"), QStringLiteral("--seed"),
                 QStringLiteral("3"), QStringLiteral("--passes"), QStringLiteral("50"), QStringLiteral("--sol"), sol});
        ASSERT_EQ(run.ExitCode, 0) << run.Context().toStdString();
    }

    TRun Render(const QString &aDir, const kestrix::test::TRunSetup &aSetup = {}) const
    {
        return Cli({QStringLiteral("render"), sol, QStringLiteral("--dxf"), aDir}, aSetup);
    }
};

} // namespace

TEST_F(CliDxfFixture, EverySchemeOfTheFileIsADrawingWithItsPartsWhereTheSolutionHasThem)
{
    kestrix::test::RequireDxfReader();
    if (IsSkipped() || HasFailure())
        return;
    const QString drawings = dir.filePath(QStringLiteral("drawings"));
    const TRun run = Render(drawings);
    ASSERT_EQ(run.ExitCode, 0) << run.Context().toStdString();
    EXPECT_TRUE(run.Out.isEmpty());

    const kestrix::ICutSolutionPtr solution = kestrix::ReadSolutionFile(sol, kestrix::SolutionFilePassword(), true);
    ASSERT_TRUE(solution);
    const int schemes = solution->GetSchemeCount();
    ASSERT_GE(schemes, 2);
    const QStringList written = QDir(drawings).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(written.size(), schemes) << written.join(u',').toStdString();
    EXPECT_EQ(written.first(), QStringLiteral("scheme-01.dxf"));

    QJsonArray files;
    for (int i = 0; i < schemes; ++i)
        files.append(kestrix::test::ExpectedSchemeDxf(*solution, i, QDir(drawings).filePath(written[i])));
    kestrix::test::CheckDxfFiles(files);
}

TEST_F(CliDxfFixture, DrawingsAlreadyThereAreReplacedWhole)
{
    const QString drawings = dir.filePath(QStringLiteral("drawings"));
    ASSERT_TRUE(QDir().mkpath(drawings));
    const QString first = QDir(drawings).filePath(QStringLiteral("scheme-01.dxf"));
    const QString mine = QDir(drawings).filePath(QStringLiteral("mine.dxf"));
    WriteFile(first, "old");
    WriteFile(mine, "mine");
    const TRun run = Render(drawings);
    ASSERT_EQ(run.ExitCode, 0) << run.Context().toStdString();
    EXPECT_TRUE(ReadFile(first).endsWith("  0\r\nEOF\r\n"));
    EXPECT_EQ(ReadFile(mine), QByteArray("mine"));
}

TEST_F(CliDxfFixture, AFolderThatCannotTakeTheDrawingsFailsTheRunNamingIt)
{
    const QString plain = dir.filePath(QStringLiteral("plain.txt"));
    WriteFile(plain, "text");
    const struct
    {
        const char *Label;
        QString Folder;
        const char *Reason;
    } cases[] = {
        {"a file", plain, "it is a file, not a folder"},
        {"below a file", plain + QStringLiteral("/drawings"), "cannot make the folder"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Label);
        const TRun run = Render(c.Folder);
        EXPECT_EQ(run.ExitCode, 1) << run.Context().toStdString();
        EXPECT_TRUE(run.Err.contains(QDir::toNativeSeparators(c.Folder).toUtf8())) << run.Context().toStdString();
        EXPECT_TRUE(run.Err.contains(c.Reason)) << run.Context().toStdString();
    }
    EXPECT_EQ(ReadFile(plain), QByteArray("text"));
}

// Cut in the middle, and in the last bytes: no cut-off drawing is left where a whole one was expected.
TEST_F(CliDxfFixture, ADrawingTheDiskCannotHoldFailsTheRunAndLeavesNoCutOffFile)
{
    const QString whole = dir.filePath(QStringLiteral("whole"));
    ASSERT_EQ(Render(whole).ExitCode, 0);
    const qint64 size = QFileInfo(QDir(whole).filePath(QStringLiteral("scheme-01.dxf"))).size();
    ASSERT_GT(size, 1000);
    for (const qint64 limit : {size / 2, size - 5}) {
        SCOPED_TRACE(limit);
        const QString drawings = dir.filePath(QStringLiteral("drawings-%1").arg(limit));
        const TRun run = Render(drawings, {{}, limit});
        EXPECT_EQ(run.ExitCode, 1) << run.Context().toStdString();
        EXPECT_TRUE(run.Err.contains(QDir(drawings).filePath(QStringLiteral("scheme-01.dxf")).toUtf8()))
            << run.Context().toStdString();
        for (const QString &name : QDir(drawings).entryList(QDir::Files)) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_TRUE(ReadFile(QDir(drawings).filePath(name)).endsWith("EOF\r\n")) << "a cut-off drawing";
        }
    }
}
