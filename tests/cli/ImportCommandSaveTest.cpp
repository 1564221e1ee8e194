// kestrix-cli import writes an order's three files (text, veneers, seeds) together or not at all: on a
// disk that fills up halfway, and when it is killed at any moment of its save. A failed import leaves
// the order as it was, so that trying again imports the parts once.

#include "model/uGlobalLists.h"
#include "storage/uSaveSetManager.h"
#include "support/CliRunner.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include <sys/mount.h>
#include <unistd.h>

using namespace kestrix;
using kestrix::test::ReadFile;
using kestrix::test::TRun;
using kestrix::test::WriteFile;

namespace {

const QString kSheet = QStringLiteral("White melamine chipboard 18 mm");
const QString kOrder = QStringLiteral("Kitchen base cabinets");
const QStringList kOrderFiles{kOrder + QStringLiteral(".###"), kOrder + QStringLiteral(".okl"),
                              kOrder + QStringLiteral(".naj")};

QMap<QString, QByteArray> filesOf(const QString &aFolder)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(aFolder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        files.insert(name, ReadFile(aFolder + name));
    return files;
}

// aCount parts without edge bands, one line each.
QByteArray partsCsv(int aCount)
{
    QByteArray csv = "name,length,width,count\n";
    for (int i = 0; i < aCount; ++i)
        csv += "Part " + QByteArray::number(i) + ",600,400,1\n";
    return csv;
}

struct ImportSaveFixture : kestrix::test::TCliFixture
{
    QString csv = dir.filePath(QStringLiteral("parts.csv"));

    // The sample library's veneer list and the one sheet the import writes into, copied to aLibrary.
    static void copySheet(const QString &aLibrary)
    {
        const QString examples = QStringLiteral(KESTRIX_SOURCE_DIR "/examples/library/");
        WriteFile(aLibrary + QStringLiteral("/veneer.ini"), ReadFile(examples + QStringLiteral("veneer.ini")));
        const QString from = examples + kSheet + QStringLiteral(".MAT/");
        for (const QString &name : QDir(from).entryList(QDir::Files))
            WriteFile(sheetFolderOf(aLibrary) + name, ReadFile(from + name));
    }

    static QString sheetFolderOf(const QString &aLibrary) { return aLibrary + u'/' + kSheet + QStringLiteral(".MAT/"); }

    QStringList importArguments(const QString &aLibrary) const
    {
        return {QStringLiteral("--ini"),
                ini,
                QStringLiteral("import"),
                QStringLiteral("--library"),
                aLibrary,
                QStringLiteral("--sheet"),
                kSheet,
                QStringLiteral("--order"),
                kOrder,
                csv};
    }

    // The order's part count as the program reads it (which first finishes or undoes a stopped save).
    static int partsOfOrder(const QString &aLibrary)
    {
        const IStorageSheetPtr sheet = LoadStorageSheet(sheetFolderOf(aLibrary), true);
        int parts = -1;
        for (int i = 0; sheet && i < sheet->ElementSets()->Count(); ++i)
            if (sheet->ElementSets()->GetSet(i)->GetName() == kOrder)
                parts = sheet->ElementSets()->GetSet(i)->Count();
        ReleaseGlobalLists();
        return parts;
    }
};

// A tmpfs of its own, unmounted afterwards; skips the test where mounting is not allowed.
class TSmallDisk
{
public:
    explicit TSmallDisk(const QString &aFolder) : fFolder(aFolder)
    {
        QDir().mkpath(aFolder);
        fMounted =
            ::geteuid() == 0 && ::mount("tmpfs", QFile::encodeName(aFolder).constData(), "tmpfs", 0, "size=300k") == 0;
    }
    ~TSmallDisk()
    {
        if (fMounted)
            ::umount2(QFile::encodeName(fFolder).constData(), MNT_DETACH);
    }
    bool Mounted() const { return fMounted; }

private:
    QString fFolder;
    bool fMounted = false;
};

// Fills the disk to the last byte but aSpareBytes, kept free in files of one page each.
void fillDisk(const QString &aFolder, int aSparePages)
{
    constexpr int kPage = 4096;
    for (int i = 0; i < aSparePages; ++i)
        WriteFile(aFolder + QStringLiteral("/spare") + QString::number(i), QByteArray(kPage, 's'));
    QFile filler(aFolder + QStringLiteral("/filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(kPage, 'f');
    while (filler.write(block) == block.size()) {
    }
    filler.close();
    for (int i = 0; i < aSparePages; ++i)
        QFile::remove(aFolder + QStringLiteral("/spare") + QString::number(i));
}

TEST_F(ImportSaveFixture, AnImportThatFillsTheDiskLeavesTheOrderAsItWasAndARetryImportsOnce)
{
    const QString disk = dir.filePath(QStringLiteral("disk"));
    const TSmallDisk small(disk);
    if (!small.Mounted())
        GTEST_SKIP() << "mounting a tmpfs is not allowed here";
    copySheet(disk);
    const int before = partsOfOrder(disk);
    ASSERT_GT(before, 0);
    const QMap<QString, QByteArray> old = filesOf(sheetFolderOf(disk));

    // Room for the new text file, not for the veneer file (five lines a part) beside it.
    constexpr int kParts = 200;
    WriteFile(csv, partsCsv(kParts));
    fillDisk(disk, 4);
    const TRun full = kestrix::test::RunCli(importArguments(disk));
    EXPECT_EQ(full.ExitCode, 1) << full.Context().toStdString();
    EXPECT_TRUE(full.Err.contains("cannot write the order")) << full.Context().toStdString();
    const QMap<QString, QByteArray> after = filesOf(sheetFolderOf(disk));
    EXPECT_EQ(after.keys(), old.keys());
    for (const QString &name : kOrderFiles)
        EXPECT_TRUE(after.value(name) == old.value(name)) << name.toStdString() << " changed";
    EXPECT_EQ(partsOfOrder(disk), before);

    QFile::remove(disk + QStringLiteral("/filler"));
    const TRun retry = kestrix::test::RunCli(importArguments(disk));
    ASSERT_EQ(retry.ExitCode, 0) << retry.Context().toStdString();
    EXPECT_EQ(partsOfOrder(disk), before + kParts);
}

// KESTRIX_KILL_ROUNDS sets the number of kills: 1,000 by default, as for the program's own saves (each
// round starts the tool anew: about 0.3 s in the sanitizer build on an idle machine).
int killRounds()
{
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue("KESTRIX_KILL_ROUNDS", &ok);
    return ok && asked > 0 ? asked : 1000;
}

// Puts the folder back to aFiles exactly: nothing more, nothing less.
void restoreFolder(const QString &aFolder, const QMap<QString, QByteArray> &aFiles)
{
    for (const QString &name : QDir(aFolder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (!aFiles.contains(name))
            QFile::remove(aFolder + name);
    for (auto file = aFiles.cbegin(); file != aFiles.cend(); ++file)
        WriteFile(aFolder + file.key(), file.value());
}

// Waits until the import begins to write into aFolder (a file appears that was not there) or ends;
// true when it began.
bool waitForWriting(QProcess &aImport, const QString &aFolder, const QMap<QString, QByteArray> &aBefore)
{
    while (aImport.state() == QProcess::Running) {
        for (const QString &name : QDir(aFolder).entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (!aBefore.contains(name))
                return true;
        aImport.waitForFinished(0);
    }
    return false;
}

TEST_F(ImportSaveFixture, AKilledImportLeavesTheOrderAllOldOrAllNew)
{
    copySheet(library);
    const QString folder = sheetFolderOf(library);
    WriteFile(csv, partsCsv(500));
    const QMap<QString, QByteArray> old = filesOf(folder);
    const TRun whole = kestrix::test::RunCli(importArguments(library));
    ASSERT_EQ(whole.ExitCode, 0) << whole.Context().toStdString();
    const QMap<QString, QByteArray> imported = filesOf(folder);
    ASSERT_EQ(imported.keys(), old.keys());
    for (const QString &name : kOrderFiles.mid(0, 2))
        ASSERT_NE(imported.value(name), old.value(name)) << name.toStdString();

    std::mt19937 random(20261213);
    // Half the kills wait for the first file the import writes and fall a little after it: in the save.
    std::uniform_int_distribution<int> afterWriteUs(0, 3000);
    std::uniform_int_distribution<int> anyTimeUs(0, 400000);
    int inside = 0;
    for (int round = 0; round < killRounds(); ++round) {
        SCOPED_TRACE(round);
        restoreFolder(folder, old);
        QProcess import;
        import.start(QStringLiteral(KESTRIX_CLI_PATH), importArguments(library));
        ASSERT_TRUE(import.waitForStarted());
        if (round % 2 == 0 && waitForWriting(import, folder, old))
            std::this_thread::sleep_for(std::chrono::microseconds(afterWriteUs(random)));
        else if (round % 2 == 1)
            std::this_thread::sleep_for(std::chrono::microseconds(anyTimeUs(random)));
        // An import that ended already has no process to kill: 0 would kill this test's own group.
        if (const qint64 pid = import.processId(); pid > 0)
            ::kill(pid_t(pid), SIGKILL);
        import.waitForFinished();
        inside += filesOf(folder).size() != old.size();

        // The next reader finishes or undoes the stopped save; the order is then the old or the new one.
        const int parts = partsOfOrder(library);
        const QMap<QString, QByteArray> files = filesOf(folder);
        ASSERT_EQ(files.keys(), old.keys()) << "left behind or gone after the next read";
        bool allOld = true;
        bool allNew = true;
        for (const QString &name : kOrderFiles) {
            allOld = allOld && files.value(name) == old.value(name);
            allNew = allNew && files.value(name) == imported.value(name);
        }
        ASSERT_TRUE(allOld || allNew) << "the order's files hold a mix, " << parts << " parts read";
    }
    RecordProperty("kills_inside_the_save", inside);
}

} // namespace
