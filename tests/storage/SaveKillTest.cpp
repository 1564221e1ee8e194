// Killing the program while it saves must leave every file of the library whole: each sheet file and
// each order file holds what one save or the other wrote, never a mix, and nothing is left behind that
// the next start would read as data. A helper (SaveLoopHelper.cpp) saves one sheet with its order in a
// tight loop through the library store and is killed at random moments.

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

// Whether the next start would take aName, in a sheet folder, for a file of the library.
bool readAsData(const QString &aName)
{
    static const QStringList kDataNames{QStringLiteral("Matryca.roz"), QStringLiteral("Matryca.set"),
                                        QStringLiteral("Material.roz")};
    return kDataNames.contains(aName, Qt::CaseInsensitive) || aName.endsWith(QLatin1String(".###"), Qt::CaseInsensitive)
           || aName.endsWith(QLatin1String(".xet"), Qt::CaseInsensitive);
}

int rounds()
{
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue("KESTRIX_KILL_ROUNDS", &ok);
    return ok && asked > 0 ? asked : 60;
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
    int mixed = 0;
    int leftovers = 0;
    QString leftoverName;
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

        const QMap<QString, QByteArray> files = filesOf(live);
        // Each write clears what a killed write of its file left: at most one per file at any time.
        EXPECT_LE(files.size(), 2 * versionA.size()) << files.keys().join(u' ').toStdString();
        bool allA = true;
        bool allB = true;
        for (auto file = files.cbegin(); file != files.cend(); ++file) {
            if (!versionA.contains(file.key())) {
                ++leftovers;
                leftoverName = file.key();
                EXPECT_FALSE(readAsData(file.key())) << "left behind and read as data: " << file.key().toStdString();
                continue;
            }
            const bool isA = file.value() == versionA[file.key()];
            const bool isB = file.value() == versionB[file.key()];
            allA = allA && isA;
            allB = allB && isB;
            if (!isA && !isB) {
                ++torn;
                ADD_FAILURE() << file.key().toStdString() << " is torn:\n" << file.value().toStdString();
            }
        }
        for (const QString &name : versionA.keys())
            EXPECT_TRUE(files.contains(name)) << name.toStdString() << " is gone";
        mixed += !allA && !allB;

        // The next start reads the sheet with its one order and its off-cuts, of one version or the other.
        const IStorageSheetPtr sheet = LoadStorageSheet(live, true);
        ASSERT_TRUE(sheet);
        ASSERT_EQ(sheet->ElementSets()->Count(), 1);
        const int parts = sheet->ElementSets()->GetSet(0)->Count();
        EXPECT_TRUE(parts == 3 || parts == 5) << parts;
        const int offCuts = sheet->ProductionWastes()->Count();
        EXPECT_TRUE(offCuts == 1 || offCuts == 2) << offCuts;
        ReleaseGlobalLists();
        if (HasFatalFailure() || torn > 0)
            break;
    }
    EXPECT_EQ(torn, 0);
    // How often a kill fell between two files of one save (each file whole, the set of them mixed).
    RecordProperty("kills_between_files", mixed);
    RecordProperty("temporary_files_seen", leftovers);
    RecordProperty("temporary_file_name", leftoverName.toStdString());
}

} // namespace
