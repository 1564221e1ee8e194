// Where kestrix-cli optimise puts the files it is asked for when the place named is not a plain file:
// a device, a pipe, standard output.

#include "support/CliRunner.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using kestrix::test::ReadFile;
using kestrix::test::TRun;
using kestrix::test::TRunSetup;
using kestrix::test::WriteFile;

namespace {

struct CliOutputFileFixture : kestrix::test::TCliFixture
{
    QString parts = dir.filePath(QStringLiteral("parts.csv"));

    void SetUp() override
    {
        TCliFixture::SetUp();
        WriteFile(parts, "name,length,width,count\nSide,720,560,2\nShelf,564,300,3\n");
    }

    // A seeded run of the parts with aOutputs; the same outputs make the same bytes every time.
    TRun optimise(const QStringList &aOutputs, const TRunSetup &aSetup = {}) const
    {
        return Cli(QStringList{QStringLiteral("optimise"), QStringLiteral("--parts"), parts,
                               QStringLiteral("--sheet-size"), QStringLiteral("1400x800"), QStringLiteral("--seed"),
                               QStringLiteral("3"), QStringLiteral("--passes"), QStringLiteral("20")}
                       + aOutputs,
                   aSetup);
    }

    // The solution document the run writes into a plain file.
    QByteArray plainDocument() const
    {
        const QString file = dir.filePath(QStringLiteral("plain.xml"));
        const TRun result = optimise({QStringLiteral("--xml"), file});
        EXPECT_EQ(result.ExitCode, 0) << result.Context().toStdString();
        return ReadFile(file);
    }

    void makeDevice(const QString &aPath, unsigned aMinor) const
    {
        if (!kestrix::test::MakeDeviceNode(aPath, 1, aMinor))
            GTEST_SKIP() << "this process may not make device nodes";
    }
};

// A solution document without the identities that an ad-hoc sheet and its saw take anew on every run.
QByteArray withoutIdentities(QByteArray aDocument)
{
    static const QRegularExpression guid(QStringLiteral("<(CutTask_\\w+_GUID)>[^<]*</\\1>"));
    return QString::fromUtf8(aDocument).remove(guid).toUtf8();
}

ino_t inodeOf(const QString &aPath)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(aPath).constData(), &status) == 0 ? status.st_ino : 0;
}

} // namespace

// A device stays in its place and gets the bytes; a full one fails the run with the file and the reason.
TEST_F(CliOutputFileFixture, AnOutputOntoADeviceIsWrittenIntoAndAFullDeviceIsAnError)
{
    const QString null = dir.filePath(QStringLiteral("null"));
    const QString full = dir.filePath(QStringLiteral("full"));
    const QString link = dir.filePath(QStringLiteral("link to null"));
    const QString images = dir.filePath(QStringLiteral("images"));
    makeDevice(null, 3);
    makeDevice(full, 7);
    ASSERT_TRUE(QFile::link(null, link));
    ASSERT_TRUE(QDir().mkpath(images));
    makeDevice(images + QStringLiteral("/scheme-01.png"), 7);

    const struct
    {
        QStringList Outputs;
        int ExitCode;
        QString Named; // in the reason
    } cases[] = {
        {{QStringLiteral("--xml"), null}, 0, {}},
        {{QStringLiteral("--sol"), null}, 0, {}},
        {{QStringLiteral("--xml"), link}, 0, {}},
        {{QStringLiteral("--xml"), full}, 1, full},
        {{QStringLiteral("--sol"), full}, 1, full},
        {{QStringLiteral("--png"), images}, 1, images + QStringLiteral("/scheme-01.png")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Outputs.join(u' ').toStdString());
        const TRun result = optimise(c.Outputs);
        EXPECT_EQ(result.ExitCode, c.ExitCode) << result.Context().toStdString();
        if (c.ExitCode != 0) {
            EXPECT_TRUE(result.Err.contains(QByteArray(QDir::toNativeSeparators(c.Named).toUtf8() + ": disk full")))
                << result.Context().toStdString();
            EXPECT_EQ(result.Err.count('\n'), 1) << result.Context().toStdString();
        }
        EXPECT_TRUE(kestrix::test::IsCharacterDevice(null));
        EXPECT_TRUE(kestrix::test::IsCharacterDevice(full));
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_TRUE(kestrix::test::IsCharacterDevice(images + QStringLiteral("/scheme-01.png")));
    }
}

// The reader is there before the run (opened without waiting for a writer) and the document fits into
// the pipe, so a document that went elsewhere shows as an empty read instead of a wait.
TEST_F(CliOutputFileFixture, AnOutputIntoAPipeReachesItsReader)
{
    const QByteArray expected = withoutIdentities(plainDocument());
    ASSERT_LT(expected.size(), 60000) << "the document must fit into the pipe";
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const int readEnd = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(readEnd, 0);

    const TRun result = optimise({QStringLiteral("--xml"), fifo});
    QByteArray received(65536, '\0');
    const ssize_t count = ::read(readEnd, received.data(), std::size_t(received.size()));
    ::close(readEnd);
    EXPECT_EQ(result.ExitCode, 0) << result.Context().toStdString();
    EXPECT_EQ(withoutIdentities(received.left(std::max<ssize_t>(count, 0))), expected);
    struct stat status = {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// "-" is standard output: the file alone, no summary after it, and it reads back.
TEST_F(CliOutputFileFixture, DashIsStandardOutput)
{
    const TRun document = optimise({QStringLiteral("--xml"), QStringLiteral("-")});
    ASSERT_EQ(document.ExitCode, 0) << document.Context().toStdString();
    EXPECT_EQ(withoutIdentities(document.Out), withoutIdentities(plainDocument()));
    EXPECT_TRUE(document.Err.isEmpty()) << document.Context().toStdString();

    const TRun solution = optimise({QStringLiteral("--sol"), QStringLiteral("-")});
    ASSERT_EQ(solution.ExitCode, 0) << solution.Context().toStdString();
    const QString sol = dir.filePath(QStringLiteral("from output.sol"));
    WriteFile(sol, solution.Out);
    const TRun show = Cli({QStringLiteral("show"), sol, QStringLiteral("--json")});
    EXPECT_EQ(show.ExitCode, 0) << show.Context().toStdString();
}

// Two outputs into one stream could not be told apart again.
TEST_F(CliOutputFileFixture, OnlyOneOutputMayGoToStandardOutput)
{
    const QStringList cases[] = {
        {QStringLiteral("--xml"), QStringLiteral("-"), QStringLiteral("--json")},
        {QStringLiteral("--sol"), QStringLiteral("-"), QStringLiteral("--xml"), QStringLiteral("-")},
    };
    for (const QStringList &outputs : cases) {
        SCOPED_TRACE(outputs.join(u' ').toStdString());
        const TRun result = optimise(outputs);
        EXPECT_EQ(result.ExitCode, 1);
        EXPECT_TRUE(result.Out.isEmpty()) << result.Context().toStdString();
        EXPECT_TRUE(result.Err.contains("standard output")) << result.Context().toStdString();
    }
}

// Standard output sent to a file (">>") and the document sent to /dev/stdout: the document follows what
// the file held, in the same file; a file put in its place would have lost both.
TEST_F(CliOutputFileFixture, StandardOutputRedirectedToAFileIsAppendedToNotReplaced)
{
    const QString log = dir.filePath(QStringLiteral("log.txt"));
    WriteFile(log, "before\n");
    const ino_t inode = inodeOf(log);
    const TRun result = optimise({QStringLiteral("--xml"), QStringLiteral("/dev/stdout")}, {log, 0});
    EXPECT_EQ(result.ExitCode, 0) << result.Context().toStdString();
    EXPECT_EQ(withoutIdentities(ReadFile(log)), "before\n" + withoutIdentities(plainDocument()));
    EXPECT_EQ(inodeOf(log), inode);
}

TEST_F(CliOutputFileFixture, AStandardOutputThatCannotTakeTheDocumentIsAnError)
{
    const QString full = dir.filePath(QStringLiteral("full"));
    makeDevice(full, 7);
    const TRun result = optimise({QStringLiteral("--xml"), QStringLiteral("-")}, {full, 0});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_TRUE(result.Err.contains("standard output: disk full")) << result.Context().toStdString();
}
