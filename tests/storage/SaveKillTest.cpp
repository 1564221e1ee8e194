// Killing the program while it saves must leave every item of the library whole: a sheet's own files
// (its settings and its off-cut stock) and an order's files (text, veneers, seeds) each hold what one
// save or the other wrote, all of them, never a mix; and once the next start has read the folder
// nothing is left behind. A helper (SaveLoopHelper.cpp) saves one sheet with its order in a tight loop
// through the library store and is killed at random moments.
//
// KESTRIX_KILL_ROUNDS sets the number of kills: 1,000 by default (about three minutes in the sanitizer
// build on two busy cores; nine kills in ten fall inside the save of an item).

#include "LibraryTestFixture.h"
#include "storage/uSaveSetManager.h"

#include <QDir>
#include <QMap>
#include <QProcess>

#include <csignal>
#include <random>
#include <thread>

#include <sys/types.h>

using namespace kestrix;
using namespace kestrix::test;

namespace {

const QString kSheetFolder = QStringLiteral("Board.MAT/");

QMap<QString, QByteArray> filesOf(const QString &aFolder)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(aFolder).entryList(QDir::Files | QDir::Hidden))
        files.insert(name, ReadFile(aFolder + name));
    return files;
}

// The items of the sheet folder: the files that change together.
const QList<QStringList> kItems{
    {QStringLiteral("Matryca.roz"), QStringLiteral("Matryca.set"), QStringLiteral("Material.roz")},
    {QStringLiteral("Kitchen.###"), QStringLiteral("Kitchen.okl"), QStringLiteral("Kitchen.naj")},
};

// Which version an item's files hold: 'A', 'B', or '?' for a mix or a file of neither.
char versionOf(const QStringList &aItem, const QMap<QString, QByteArray> &aFiles, const QMap<QString, QByteArray> &aA,
               const QMap<QString, QByteArray> &aB)
{
    bool allA = true;
    bool allB = true;
    for (const QString &name : aItem) {
        allA = allA && aFiles.value(name) == aA.value(name);
        allB = allB && aFiles.value(name) == aB.value(name);
    }
    return allA ? 'A' : allB ? 'B' : '?';
}

int rounds()
{
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue("KESTRIX_KILL_ROUNDS", &ok);
    return ok && asked > 0 ? asked : 1000;
}

class SaveKillTest : public LibraryFixture
{
protected:
    QString root = dir.path() + u'/';

    int runHelper(const QString &aMode)
    {
        return QProcess::execute(QStringLiteral(KESTRIX_SAVE_LOOP_PATH), {aMode, root});
    }
};

TEST_F(SaveKillTest, AKilledSaveLeavesEveryFileWhole)
{
    ASSERT_EQ(runHelper(QStringLiteral("prepare")), 0);
    const QMap<QString, QByteArray> versionA = filesOf(root + QStringLiteral("A/"));
    const QMap<QString, QByteArray> versionB = filesOf(root + QStringLiteral("B/"));
    ASSERT_EQ(versionA.keys(), versionB.keys());
    ASSERT_GE(versionA.size(), 6) << versionA.keys().join(u' ').toStdString();
    for (const QString &name : versionA.keys())
        ASSERT_NE(versionA[name], versionB[name]) << "both versions write the same " << name.toStdString();

    const QString live = sheetsRoot + kSheetFolder;
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayUs(0, 30000);
    int torn = 0;
    int inside = 0;
    for (int round = 0; round < rounds(); ++round) {
        SCOPED_TRACE(round);
        QProcess saver;
        saver.start(QStringLiteral(KESTRIX_SAVE_LOOP_PATH), {QStringLiteral("loop"), root});
        ASSERT_TRUE(saver.waitForStarted());
        while (!saver.canReadLine() && saver.state() == QProcess::Running)
            saver.waitForReadyRead(10000);
        ASSERT_EQ(saver.readLine(), QByteArray("saving\n")) << "the helper could not load the sheet";
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ASSERT_EQ(::kill(pid_t(saver.processId()), SIGKILL), 0);
        ASSERT_TRUE(saver.waitForFinished());
        ASSERT_EQ(saver.exitStatus(), QProcess::CrashExit) << "the helper stopped saving by itself";

        // Whether the kill fell inside a save of one item (between its first file and its last).
        inside += filesOf(live).size() != versionA.size();

        // The next start reads the sheet with its one order and its off-cuts, of one version or the other,
        // having finished or undone the save it found stopped.
        const IStorageSheetPtr sheet = LoadStorageSheet(live, true);
        ASSERT_TRUE(sheet);
        ASSERT_EQ(sheet->ElementSets()->Count(), 1);
        const int parts = sheet->ElementSets()->GetSet(0)->Count();
        EXPECT_TRUE(parts == 3 || parts == 5) << parts;
        const int offCuts = sheet->ProductionWastes()->Count();
        EXPECT_TRUE(offCuts == 1 || offCuts == 2) << offCuts;
        ReleaseGlobalLists();

        const QMap<QString, QByteArray> files = filesOf(live);
        EXPECT_EQ(files.keys(), versionA.keys()) << "left behind or gone after the next start";
        for (const QStringList &item : kItems) {
            const char version = versionOf(item, files, versionA, versionB);
            if (version == '?') {
                ++torn;
                ADD_FAILURE() << item.join(u' ').toStdString() << " hold a mix or a torn file";
            }
        }
        if (HasFatalFailure() || torn > 0)
            break;
    }
    EXPECT_EQ(torn, 0);
    // How often a kill fell inside the save of an item, with its temporaries or its marker there.
    RecordProperty("kills_inside_a_save", inside);
}

} // namespace
