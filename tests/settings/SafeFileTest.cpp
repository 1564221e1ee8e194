#include "settings/uSafeFile.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kestrix;

namespace {

struct SafeFileFixture : ::testing::Test
{
    QTemporaryDir dir;
    QString path(const char *aName) const { return dir.filePath(QString::fromUtf8(aName)); }

    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    void makeDevice(const QString &aPath, unsigned aMinor) const
    {
        if (!test::MakeDeviceNode(aPath, 1, aMinor))
            GTEST_SKIP() << "this process may not make device nodes";
    }
};

} // namespace

// The system takes part of the bytes and then refuses the rest; the reason it gives must reach the
// user, not a guess and not an empty "Unknown error".
TEST_F(SafeFileFixture, AWriteCutShortNamesTheSystemsReasonAndKeepsTheOldFile)
{
    const QString file = path("data.txt");
    test::WriteFile(file, "old");
    QString error;
    bool written = true;
    {
        const test::TFileSizeLimit limit(100);
        written = WriteFileAtomically(file, QByteArray(5000, 'x'), &error);
    }
    EXPECT_FALSE(written);
    EXPECT_TRUE(error.startsWith(file + QStringLiteral(": "))) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("Unknown error"))) << error.toStdString();
    EXPECT_EQ(test::ReadFile(file), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList(QStringLiteral("data.txt")));
}

// A device in the output's place stays a device and gets the bytes; a full one is an error that
// says so. A link to a device is written through.
TEST_F(SafeFileFixture, AnOutputThatIsADeviceIsWrittenIntoAndStaysADevice)
{
    const QString null = path("null");
    const QString full = path("full");
    const QString link = path("link to null");
    makeDevice(null, 3);
    makeDevice(full, 7);
    ASSERT_TRUE(QFile::link(null, link));

    const struct
    {
        QString Target;
        bool Written;
        const char *Reason;
    } cases[] = {{null, true, ""}, {link, true, ""}, {full, false, "disk full"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Target.toStdString());
        QString error;
        EXPECT_EQ(WriteOutputFile(c.Target, QByteArray(3000, 'x'), &error), c.Written);
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.Reason))) << error.toStdString();
        EXPECT_TRUE(test::IsCharacterDevice(null));
        EXPECT_TRUE(test::IsCharacterDevice(full));
        EXPECT_TRUE(QFileInfo(link).isSymLink());
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System).size(), 3) << "no temporary left";
}

// The reader is there before the write starts (opened without waiting for a writer), and the bytes fit
// into the pipe, so a write that went elsewhere shows as an empty read instead of a wait.
TEST_F(SafeFileFixture, AnOutputThatIsAPipeReachesItsReader)
{
    const QString fifo = path("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const int readEnd = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(readEnd, 0);
    const QByteArray content(3000, 'p');
    QString error;
    EXPECT_TRUE(WriteOutputFile(fifo, content, &error)) << error.toStdString();
    QByteArray received(2 * content.size(), '\0');
    const ssize_t count = ::read(readEnd, received.data(), std::size_t(received.size()));
    ::close(readEnd);
    EXPECT_EQ(count, content.size());
    struct stat status = {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// A plain file, new or old, or one reached through a link, is still written whole or not at all.
TEST_F(SafeFileFixture, AnOutputThatIsAFileIsReplacedWholeOrNotAtAll)
{
    const QString file = path("out.csv");
    const QString link = path("link to out.csv");
    test::WriteFile(file, "old");
    ASSERT_TRUE(QFile::link(file, link));
    for (const QString &target : {file, link}) {
        SCOPED_TRACE(target.toStdString());
        QString error;
        bool written = true;
        {
            const test::TFileSizeLimit limit(100);
            written = WriteOutputFile(target, QByteArray(5000, 'x'), &error);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(test::ReadFile(file), QByteArray("old"));
        EXPECT_TRUE(WriteOutputFile(target, "new", &error)) << error.toStdString();
        EXPECT_EQ(test::ReadFile(file), QByteArray("new"));
        test::WriteFile(file, "old");
    }
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    const QString fresh = path("fresh.csv");
    EXPECT_TRUE(WriteOutputFile(fresh, "made"));
    EXPECT_EQ(test::ReadFile(fresh), QByteArray("made"));
}

// A write that was killed leaves its temporary file (the file's name, a dot and six letters or
// digits); the library's writers remove such files of the file they write. Nothing else goes.
TEST_F(SafeFileFixture, WhatAKilledWriteLeftIsRemovedAndNothingElse)
{
    const QStringList left{QStringLiteral("Kitchen.###.aB3xYz"), QStringLiteral("Kitchen.###.000000")};
    const QStringList kept{QStringLiteral("Kitchen.###.aB3xY"),  QStringLiteral("Kitchen.###.aB3xYz1"),
                           QStringLiteral("Kitchen.###.aB-xYz"), QStringLiteral("Kitchen.okl.aB3xYz"),
                           QStringLiteral("Kitchen.okl"),        QStringLiteral("XKitchen.###.aB3xYz")};
    for (const QString &name : left + kept)
        test::WriteFile(dir.filePath(name), "left");
    // A plain atomic write (of an output the user named, too) cleans nothing up.
    ASSERT_TRUE(WriteFileAtomically(path("Kitchen.###"), "new"));
    for (const QString &name : left + kept)
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(name))) << name.toStdString();

    RemoveLeftTemporaries(path("Kitchen.###"));
    for (const QString &name : left)
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(name))) << name.toStdString();
    for (const QString &name : kept)
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(name))) << name.toStdString();
    EXPECT_EQ(test::ReadFile(path("Kitchen.###")), "new");
}
