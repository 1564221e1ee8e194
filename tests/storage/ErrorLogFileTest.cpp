/*
 * Tests the error log writer: ErrorLogEntry turns a code and a detail into one line, and
 * TErrorLogFile appends such lines, each ending in CR LF, to a file whose path it is given. Every
 * log object puts a blank line and a date line before the first entry it writes. It asks its
 * callbacks for the on/off flag and the bad-file folder on each call, so later changes take effect
 * at once. LogBadFile writes the entry and may copy the damaged file to a numbered name in that
 * folder, once per content. Failed writes and throwing settings are swallowed, and the last test
 * drives the process-wide functions through the global settings.
 */
#include "storage/uErrorLogFile.h"

#include "settings/uGlobalSettings.h"
#include "storage/uLibraryTextFile.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace kestrix;
using kestrix::test::ReadFile;
using kestrix::test::WriteFile;

namespace {

QByteArray Bytes(const char *aText)
{
    return QByteArray(aText);
}

// Builds the date and time in the default locale's short formats, as the log's date line is
// expected to read. Tests take it before and after a write so that a minute that turns over in
// between does not fail them.
QString ShortNow()
{
    const QLocale locale;
    return locale.toString(QDate::currentDate(), QLocale::ShortFormat) + u' '
           + locale.toString(QTime::currentTime(), QLocale::ShortFormat);
}

// A log in a temporary folder, switched by a flag, with its bad-file folder two levels deep so that
// making the folder with its parents is exercised.
struct ErrorLogFixture : ::testing::Test
{
    QTemporaryDir dir;
    bool enabled = true;
    // Members are initialised in declaration order, so dir exists before this path is built from
    // it.
    QString logPath = dir.filePath(QStringLiteral("kestrix.log"));
    // The trailing slash lets tests build a copy's path by appending a bare name, as the
    // numbered-copy test does.
    QString badFolder = dir.filePath(QStringLiteral("bad/files")) + u'/';
    // Declared last because its lambdas capture this and read enabled and badFolder on every call.
    // A test that flips enabled later is therefore seen by the next write.
    TErrorLogFile log{logPath, [this] { return enabled; }, [this] { return badFolder; }};

    // Splitting on '\n' leaves each line's '\r' in place and adds one empty item after the final
    // line end, so N written lines give N+1 items.
    QList<QByteArray> LogLines() const { return ReadFile(logPath).split('\n'); }
    // Writing the same name again replaces the content, which the copy tests use to make a file
    // count as changed.
    QString Source(const QString &aName, const QByteArray &aContent = "data")
    {
        const QString path = dir.filePath(QStringLiteral("in/") + aName);
        WriteFile(path, aContent);
        return path;
    }
};

} // namespace

TEST(ErrorLogEntry, FormatsCodeTextAndDetail)
{
    // Each case gives a code, a detail and the exact expected line. The empty-detail rows show
    // that no "_ _" wrapper is added when there is no detail. Code -1 gives the copy note that
    // LogBadFile writes, not an "Error:" line.
    const struct
    {
        int code;
        const char *detail;
        const char *line;
    } cases[] = {
        {0, "", "Error: 0:  Blad zerowy"},
        {9, "C:/lib/Storage", "Error: 9:  Blad wczytania pliku magazynu Storage_ C:/lib/Storage _"},
        {31, "ReadSet", "Error: 31:  Blad parsowania XML w funkcji o nazwie: _ ReadSet _"},
        {52, "", "Error: 52:  Blad kopiowania kopii bezpieczenstwa ustawien arkusza: "},
        // Codes without a text keep the separating space and then only the detail.
        {1, "x.roz", "Error: 1:  _ x.roz _"},
        {8, "", "Error: 8:  "},
        {53, "d", "Error: 53:  _ d _"},
        {-7, "", "Error: -7:  "},
        {-1, "/bad/a.set", " Plik przekopiowano do folderu LogBadFileFolder pod nazwa: _ /bad/a.set _"},
    };
    for (const auto &c : cases) {
        // Names the code in any failure message, since all cases share one loop.
        SCOPED_TRACE(c.code);
        EXPECT_EQ(ErrorLogEntry(c.code, QString::fromUtf8(c.detail)), QString::fromUtf8(c.line));
    }
}

TEST_F(ErrorLogFixture, FirstEntryOfAnObjectStartsWithBlankAndDateLines)
{
    const QString before = ShortNow();
    log.WriteErrorLog(11, QStringLiteral("veneers.okl"));
    const QString after = ShortNow();
    log.WriteErrorCode(0);

    const QList<QByteArray> lines = LogLines();
    // A blank line, a date line and two entries. The second entry comes from the same object, so
    // it gets no header of its own.
    ASSERT_EQ(lines.size(), 5); // four lines and the empty rest after the last line end
    EXPECT_EQ(lines[0], Bytes(" \r"));
    // chopped(1) drops the trailing '\r' before comparing the date line with ShortNow.
    const QString date = QString::fromLatin1(lines[1].chopped(1));
    EXPECT_TRUE(date == before || date == after) << date.toStdString();
    EXPECT_EQ(lines[2], Bytes("Error: 11:  Blad wczytania pliku oklein_ veneers.okl _\r"));
    EXPECT_EQ(lines[3], Bytes("Error: 0:  Blad zerowy\r"));
    EXPECT_EQ(lines[4], Bytes(""));
}

TEST_F(ErrorLogFixture, AppendsAfterTheOldLogWithoutTouchingIt)
{
    // Old content that is no valid text must survive byte for byte.
    const QByteArray old("previous run\r\n\xff\x00\x9c tail", 21);
    WriteFile(logPath, old);
    log.WriteErrorCode(17);

    // A second object on the same path stands for a new run and writes a fresh header.
    TErrorLogFile nextRun(logPath, [] { return true; }, [] { return QString(); });
    nextRun.WriteErrorCode(33);

    const QByteArray content = ReadFile(logPath);
    ASSERT_TRUE(content.startsWith(old));
    const QList<QByteArray> lines = content.mid(old.size()).split('\n');
    // Two objects times three lines each, plus the empty rest. Items 1 and 4 are the date lines,
    // which are not checked here.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], Bytes(" \r"));
    EXPECT_EQ(lines[2], Bytes("Error: 17:  Blad zapisu pliku magazynu Storage.xml\r"));
    // A new log object stands for a new run: its first entry gets its own blank and date lines.
    EXPECT_EQ(lines[3], Bytes(" \r"));
    EXPECT_EQ(lines[5], Bytes("Error: 33:  Blad zapisu pliku z biblioteka zestawow elementow\r"));
}

TEST_F(ErrorLogFixture, WritesInTheAnsiCodePage)
{
    log.WriteErrorLog(46, QStringLiteral("zażółć"));
    const QByteArray content = ReadFile(logPath);
    // The expected bytes are the code-page form of the text, not UTF-8. A UTF-8 write would fail
    // both checks, and the "\r\n" also pins the line end.
    EXPECT_TRUE(content.contains("pDevMode-s\xf3w drukarki")) << content.toStdString();
    EXPECT_TRUE(content.contains("_ za\xbf\xf3\xb3\xe6 _\r\n")) << content.toStdString();
}

TEST_F(ErrorLogFixture, LoggingOffWritesAndCopiesNothing)
{
    enabled = false;
    const QString source = Source(QStringLiteral("a.set"));
    log.WriteErrorLog(30, source);
    log.WriteErrorCode(0);
    log.LogBadFile(30, source, source);
    EXPECT_FALSE(QFileInfo::exists(logPath));
    // Even an existing source file is not copied, and the bad-file folder is not created while the
    // flag is off.
    EXPECT_FALSE(QFileInfo::exists(badFolder));

    // Switching on later takes effect at once, and the run's first entry still opens with the date.
    enabled = true;
    log.WriteErrorCode(0);
    // The calls made while the flag was off did not use up the header, so the first entry actually
    // written still opens with " \r".
    EXPECT_EQ(LogLines().value(0), Bytes(" \r"));
}

TEST_F(ErrorLogFixture, BadFileCopiesGetNumberedNamesBeforeTheExtension)
{
    // The first copy keeps the name and each later copy gets _N. The number goes before the last
    // extension only, so "backup.tar.gz" becomes "backup.tar_1.gz". A name without an extension
    // gets the suffix at its end.
    const struct
    {
        const char *name;
        const char *copies[3];
    } cases[] = {
        {"order.set", {"order.set", "order_1.set", "order_2.set"}},
        {"backup.tar.gz", {"backup.tar.gz", "backup.tar_1.gz", "backup.tar_2.gz"}},
        {"Matryca", {"Matryca", "Matryca_1", "Matryca_2"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        for (int i = 0; i < 3; ++i) {
            // Each round writes different content, so the source counts as a new damage and is
            // copied again rather than skipped.
            const QString source = Source(name, "content " + QByteArray::number(i));
            log.LogBadFile(51, source, source);
            const QString copy = badFolder + QString::fromUtf8(c.copies[i]);
            EXPECT_EQ(ReadFile(copy), "content " + QByteArray::number(i)) << copy.toStdString();
            const QList<QByteArray> lines = LogLines();
            ASSERT_GE(lines.size(), 3);
            // The last three items are the entry, the copy note and the empty rest. The entry
            // carries the detail as given, while the note shows the copy path in native
            // separators.
            EXPECT_EQ(lines[lines.size() - 3], ("Error: 51:  Blad wczytania plikow arkusza: _ " + source + " _\r").toUtf8());
            EXPECT_EQ(lines[lines.size() - 2],
                      (" Plik przekopiowano do folderu LogBadFileFolder pod nazwa: _ " + QDir::toNativeSeparators(copy)
                       + " _\r")
                          .toUtf8());
        }
    }
}

// Every run of the program meets the same damaged file again: one copy of it is enough. A file that
// changed (in size, time or content) is a new damage and gets a copy of its own.
TEST_F(ErrorLogFixture, AFileIsCopiedOnceUntilItChanges)
{
    const QString source = Source(QStringLiteral("Matryca.roz"), "damaged");
    // Three reports of the same unchanged file give three entries but only one copy and one copy
    // note.
    for (int run = 0; run < 3; ++run)
        log.LogBadFile(51, source, source);
    EXPECT_EQ(QDir(badFolder).entryList(QDir::Files), QStringList{QStringLiteral("Matryca.roz")});
    // Only the copy that was made is reported as made.
    EXPECT_EQ(ReadFile(logPath).count("Plik przekopiowano"), 1);
    EXPECT_EQ(ReadFile(logPath).count("Error: 51:"), 3);

    // New content counts as a change, so the next report makes Matryca_1.roz. The report after
    // that sees the same content again and copies nothing.
    WriteFile(source, "damaged again");
    log.LogBadFile(51, source, source);
    log.LogBadFile(51, source, source);
    EXPECT_EQ(QDir(badFolder).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("Matryca.roz"), QStringLiteral("Matryca_1.roz")}));
    EXPECT_EQ(ReadFile(badFolder + QStringLiteral("Matryca_1.roz")), "damaged again");
}

// No reader takes a file above the library's size limit, so a copy of one tells nothing and only
// fills the disk.
TEST_F(ErrorLogFixture, AFileLargerThanAnyReaderTakesIsNotCopied)
{
    const QString source = Source(QStringLiteral("huge.###"));
    QFile file(source);
    // A file one byte over the limit is not copied, but its entry is still written.
    ASSERT_TRUE(file.resize(kMaxLibraryFileSize + 1)); // sparse: takes no room
    log.LogBadFile(51, source, source);
    EXPECT_FALSE(QFileInfo::exists(badFolder + QStringLiteral("huge.###")));
    EXPECT_EQ(ReadFile(logPath).count("Error: 51:"), 1);

    // Exactly kMaxLibraryFileSize is copied, so the limit is inclusive. Because the size changed,
    // the file also counts as a new one here.
    ASSERT_TRUE(file.resize(kMaxLibraryFileSize));
    log.LogBadFile(51, source, source);
    EXPECT_EQ(QFileInfo(badFolder + QStringLiteral("huge.###")).size(), kMaxLibraryFileSize);
}

TEST_F(ErrorLogFixture, MissingBadFileWritesOnlyTheEntry)
{
    const QString missing = dir.filePath(QStringLiteral("in/none.set"));
    log.LogBadFile(30, missing, missing);
    const QList<QByteArray> lines = LogLines();
    // Blank line, date line, entry and the empty rest: no copy note, and no folder is created for
    // a file that does not exist.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[2].startsWith("Error: 30:  "));
    EXPECT_FALSE(QFileInfo::exists(badFolder));

    // A folder is not a file to copy either.
    log.LogBadFile(30, QString(), dir.path());
    EXPECT_EQ(LogLines().size(), 5);
    EXPECT_FALSE(QFileInfo::exists(badFolder));
}

TEST_F(ErrorLogFixture, UnwritableLogIsIgnoredAndLeftAlone)
{
    // The log's folder does not exist: nothing is made, nothing thrown.
    TErrorLogFile nowhere(dir.filePath(QStringLiteral("missing/kestrix.log")), [] { return true; },
                          [] { return QString(); });
    nowhere.WriteErrorCode(12);
    // The writer does not create a missing parent folder for the log.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));

    // The log's path is a folder: it stays a folder.
    QDir().mkpath(logPath);
    log.WriteErrorCode(12);
    EXPECT_TRUE(QFileInfo(logPath).isDir());
}

TEST_F(ErrorLogFixture, FailedWriteKeepsTheHeaderForTheNextEntry)
{
    QDir().mkpath(logPath);
    log.WriteErrorCode(12);
    // The first write failed against a folder, so entry 12 is lost. Removing the folder lets the
    // next write succeed, and it still gets the header that the failed write never wrote.
    QDir().rmdir(logPath);
    log.WriteErrorCode(13);
    const QList<QByteArray> lines = LogLines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], Bytes(" \r"));
    EXPECT_EQ(lines[2], Bytes("Error: 13:  Blad kasowania pliku backupu oklein ~bak\r"));
}

TEST_F(ErrorLogFixture, UnreadableOldLogIsNotReplaced)
{
    // The superuser can read a write-only file, so the check would prove nothing under it.
    if (::geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the superuser";
    WriteFile(logPath, "old entries\r\n");
    // A log that is write-only cannot be read by the writer, and the test expects it left byte for
    // byte.
    QFile::setPermissions(logPath, QFileDevice::WriteOwner);
    log.WriteErrorCode(16);
    // Read permission is restored so that ReadFile and the temporary folder's cleanup work.
    QFile::setPermissions(logPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(ReadFile(logPath), "old entries\r\n");
}

TEST_F(ErrorLogFixture, ThrowingSettingIsSwallowed)
{
    // The on/off callback throws; the write must catch it and create nothing.
    TErrorLogFile throwing(logPath, []() -> bool { throw std::runtime_error("settings gone"); },
                           [] { return QString(); });
    EXPECT_NO_THROW(throwing.WriteErrorCode(0));
    EXPECT_FALSE(QFileInfo::exists(logPath));
}

TEST(ProcessErrorLog, FollowsTheSettingsAndWritesBesideTheExecutable)
{
    // The process log sits beside the executable and is named after its complete base name with
    // ".log".
    const QString logPath = QCoreApplication::applicationDirPath() + u'/'
                            + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                            + QStringLiteral(".log");
    // The log and both settings are shared with the rest of the process, so they are saved here
    // and put back at the end.
    const bool hadLog = QFileInfo::exists(logPath);
    const QByteArray oldLog = ReadFile(logPath);
    auto application = GetGlobalSettings()->GetApplicationSettings();
    auto directories = GetGlobalSettings()->GetDirectories();
    const bool wasOn = application->GetLogError();
    const QString oldFolder = directories->GetLogBadFileFolder();

    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("Matryca.roz"));
    WriteFile(source, "sheet");
    directories->SetLogBadFileFolder(dir.filePath(QStringLiteral("bad")) + u'/');

    application->SetLogError(false);
    WriteErrorLog(38, source);
    LogBadFile(51, source, source);
    // While logging is off the process log stays byte-identical and no bad-file folder appears.
    EXPECT_EQ(ReadFile(logPath), oldLog);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("bad"))));

    application->SetLogError(true);
    WriteErrorCode(45);
    LogBadFile(51, QString(), source);
    const QByteArray added = ReadFile(logPath).mid(oldLog.size());
    EXPECT_TRUE(added.contains("Error: 45:  Nie udalo sie skasowac pliku odpadow"));
    // With an empty detail the code-51 entry ends directly after its text with ": " and CR LF.
    EXPECT_TRUE(added.contains("Error: 51:  Blad wczytania plikow arkusza: \r\n"));
    EXPECT_EQ(ReadFile(dir.filePath(QStringLiteral("bad/Matryca.roz"))), "sheet");

    application->SetLogError(wasOn);
    directories->SetLogBadFileFolder(oldFolder);
    if (hadLog)
        WriteFile(logPath, oldLog);
    else
        QFile::remove(logPath);
}
