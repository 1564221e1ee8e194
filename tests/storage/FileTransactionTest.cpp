/*
 * Tests a unit that replaces several library files together, and RecoverFileUnit, which finishes
 * or undoes such a unit after an interruption. The fixture fills a temporary folder with three
 * files of "old" content and sets up a sibling folder whose file must never change. Helpers write
 * the unit's temporaries and marker by hand, so a test can stage any interrupted state and then
 * call recovery. Each test compares the folder's full listing with oldFiles() or newFiles(), so
 * any leftover temporary or marker makes the comparison fail.
 */
#include "storage/uFileTransaction.h"

#include "settings/uSafeFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

using namespace kestrix;
using kestrix::test::ReadFile;
using kestrix::test::TFileSizeLimit;
using kestrix::test::WriteFile;

namespace {

// Marker entries in these tests sometimes spell the third name's '#' characters as %23.
const QStringList kNames{QStringLiteral("Order.naj"), QStringLiteral("Order.okl"), QStringLiteral("Order.###")};
// Both writeTemporary and marker embed this tag, so the hand-made temporaries and marker belong to
// the same unit.
const QString kTag = QStringLiteral("Ab12Cd");

class FileTransactionTest : public ::testing::Test
{
protected:
    // dir is declared before folder and outside, so it is constructed before their initializers
    // read its path. Reordering these members would build both paths from an unconstructed
    // QTemporaryDir.
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("sheet")) + u'/';
    QString outside = dir.filePath(QStringLiteral("outside")) + u'/';

    // Each library file gets "old <name>\r\n", which oldFiles() rebuilds. The outside file is the
    // one the link tests check afterwards.
    void SetUp() override
    {
        QDir().mkpath(folder);
        QDir().mkpath(outside);
        for (const QString &name : kNames)
            WriteFile(folder + name, "old " + name.toUtf8() + "\r\n");
        WriteFile(outside + QStringLiteral("victim.###"), "the user's own file\r\n");
    }

    // Every entry of aFolder with its content ("link" for a link, "folder" for a folder).
    static QMap<QString, QByteArray> entriesOf(const QString &aFolder)
    {
        // Hidden and System make dot-named temporaries and the marker visible. Links are tested
        // before isDir, so a link to a folder is also listed as "link".
        QMap<QString, QByteArray> entries;
        for (const QFileInfo &entry :
             QDir(aFolder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            entries.insert(entry.fileName(), entry.isSymLink() ? QByteArray("link")
                                             : entry.isDir()   ? QByteArray("folder")
                                                               : ReadFile(entry.filePath()));
        return entries;
    }

    // This must match the bytes SetUp writes. Tests that reset the folder between cases write
    // these values back.
    QMap<QString, QByteArray> oldFiles() const
    {
        QMap<QString, QByteArray> files;
        for (const QString &name : kNames)
            files.insert(name, "old " + name.toUtf8() + "\r\n");
        return files;
    }

    // Each name gets its own content, so a temporary renamed onto the wrong file shows up as a
    // mismatch.
    static QByteArray newContent(const QString &aName) { return "new " + aName.toUtf8() + "\r\n"; }

    QMap<QString, QByteArray> newFiles() const
    {
        QMap<QString, QByteArray> files;
        for (const QString &name : kNames)
            files.insert(name, newContent(name));
        return files;
    }

    // A temporary of a unit tagged kTag holding the new content of the file at aIndex.
    void writeTemporary(int aIndex) const
    {
        // For index 2 the name is ".kxu-Ab12Cd-2", the same name the link test creates by hand.
        // The index is the file's position in kNames, and the markers list the files in that
        // order.
        WriteFile(folder + QStringLiteral(".kxu-") + kTag + u'-' + QString::number(aIndex), newContent(kNames[aIndex]));
    }

    static QByteArray marker(const QList<QByteArray> &aEntries)
    {
        // The text has a header line, a unit line carrying kTag, one line per entry, and a final
        // "end\n". chopped(4) removes exactly that end line.
        QByteArray text = "kestrix file unit 1\nunit " + kTag.toLatin1() + "\n";
        for (const QByteArray &entry : aEntries)
            text += entry + '\n';
        return text + "end\n";
    }
    // This writes with plain WriteFile, so a test can place text that no commit would produce.
    void writeMarker(const QByteArray &aText) const { WriteFile(folder + FileUnitMarkerName(), aText); }
};

// kNames[1] starts as a link to the outside file. Afterwards entriesOf lists it as a regular file
// with the new content, and the outside file keeps its bytes.
TEST_F(FileTransactionTest, AUnitReplacesEveryFileAndLeavesNothingBehind)
{
    // A link in a file's place is replaced by the file, never written through.
    QFile::remove(folder + kNames[1]);
    // ASSERT stops the test where links cannot be made, instead of running it on a plain file.
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("victim.###"), folder + kNames[1]));
    TFileTransaction unit(folder);
    for (const QString &name : kNames)
        unit.Write(name, newContent(name));
    // Error() goes into the failure message, so a failed commit shows its reason.
    ASSERT_TRUE(unit.Commit()) << unit.Error().toStdString();
    // Because entriesOf lists hidden entries, equality with newFiles() also shows that no
    // temporary or marker is left.
    EXPECT_EQ(entriesOf(folder), newFiles());
    EXPECT_EQ(ReadFile(outside + QStringLiteral("victim.###")), QByteArray("the user's own file\r\n"));
}

// Each case makes Commit fail at a different step. The folder must then hold exactly the old
// files.
TEST_F(FileTransactionTest, AUnitThatFailsAnywhereBeforeItIsDecidedChangesNothing)
{
    const struct
    {
        const char *Case;
        int LargeFile;  // the file of the unit made too large to be written, or -1
        long SizeLimit; // bytes a file may have, or 0 for no limit
        // When true, a folder takes the third file's place before the unit is written.
        bool FolderInPlace;
        const char *FailedName;
    } cases[] = {
        {"the last file does not fit", 2, 100, false, "Order.###"},
        {"the first file does not fit", 0, 100, false, "Order.naj"},
        {"the marker does not fit", -1, 30, false, "Order.naj"},
        {"a folder in the place of the text file", -1, 0, true, "Order.###"},
    };
    // Files are not reset between cases: each case relies on the failed commit before it leaving
    // the old files. The folder case puts its file back at the end of its pass.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Case);
        if (c.FolderInPlace) {
            QFile::remove(folder + kNames[2]);
            QDir().mkpath(folder + kNames[2]);
        }
        TFileTransaction unit(folder);
        // The large file is 1000 bytes against a 100-byte limit. The others are 15 bytes, e.g.
        // "new Order.naj\r\n"; left(20) keeps them whole, so under the 30-byte limit only the
        // marker, whose header alone is 20 bytes, fails to fit.
        for (int i = 0; i < kNames.size(); ++i)
            unit.Write(kNames[i], i == c.LargeFile ? QByteArray(1000, 'x') : newContent(kNames[i]).left(20));
        {
            // The limit exists only inside this block, so it applies to Commit and is gone before
            // entriesOf reads the folder. With a SizeLimit of 0, no limit object is made.
            std::optional<TFileSizeLimit> limit;
            if (c.SizeLimit > 0)
                limit.emplace(c.SizeLimit);
            EXPECT_FALSE(unit.Commit());
        }
        EXPECT_EQ(unit.FailedName(), QLatin1String(c.FailedName));
        EXPECT_FALSE(unit.Error().isEmpty());
        QMap<QString, QByteArray> expected = oldFiles();
        if (c.FolderInPlace)
            expected[kNames[2]] = "folder";
        EXPECT_EQ(entriesOf(folder), expected);
        if (c.FolderInPlace) {
            // Putting the file back lets the next case start from the old files.
            QDir(folder + kNames[2]).removeRecursively();
            WriteFile(folder + kNames[2], oldFiles()[kNames[2]]);
        }
    }
}

TEST_F(FileTransactionTest, RecoveryFinishesADecidedUnitAndUndoesAnUndecidedOne)
{
    // The third entry spells Order.### with %23, and the decided cases expect that file replaced
    // as well.
    const QList<QByteArray> entries{"write Order.naj", "write Order.okl", "write Order.%23%23%23"};
    const struct
    {
        const char *Case;
        QList<int> Temporaries; // the temporaries still there
        QList<int> Renamed;     // the files already replaced
        std::optional<QByteArray> Marker;
        // Whether recovery is expected to leave the new contents.
        bool New;
    } cases[] = {
        {"decided, nothing renamed yet", {0, 1, 2}, {}, marker(entries), true},
        {"decided, stopped after the first rename", {1, 2}, {0}, marker(entries), true},
        {"decided, stopped after the last rename", {}, {0, 1, 2}, marker(entries), true},
        {"undecided: temporaries without a marker", {0, 1, 2}, {}, std::nullopt, false},
        {"undecided: only the first temporary", {0}, {}, std::nullopt, false},
        {"a marker that is not whole", {0, 1, 2}, {}, marker(entries).chopped(4), false},
        {"a marker of another program", {0, 1, 2}, {}, QByteArray("write Order.naj\n"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Case);
        // Every case first rewrites the old files. The previous case's comparison already showed
        // that no temporary or marker remained.
        for (const QString &name : kNames)
            WriteFile(folder + name, oldFiles()[name]);
        for (const int index : c.Temporaries)
            writeTemporary(index);
        // A file that was already renamed is staged as new content with no temporary left for it.
        for (const int index : c.Renamed)
            WriteFile(folder + kNames[index], newContent(kNames[index]));
        if (c.Marker)
            writeMarker(*c.Marker);
        // What an interrupted write of the marker leaves.
        WriteFile(folder + FileUnitMarkerName() + QStringLiteral(".x1Y2z3"), "kestrix file");
        // Recovery reports success in every case here, whether it finishes the unit or undoes it.
        EXPECT_TRUE(RecoverFileUnit(folder));
        EXPECT_EQ(entriesOf(folder), c.New ? newFiles() : oldFiles());
    }
}

// The single-file writer's cleanup runs on every file and on the marker. Recovery afterwards still
// finishes the unit, so that cleanup leaves the ".kxu-" temporaries in place.
TEST_F(FileTransactionTest, TheSingleFileWritersClearingLeavesADecidedUnitsTemporaries)
{
    for (int i = 0; i < kNames.size(); ++i)
        writeTemporary(i);
    writeMarker(marker({"write Order.naj", "write Order.okl", "write Order.%23%23%23"}));
    for (const QString &name : kNames)
        RemoveLeftTemporaries(folder + name);
    RemoveLeftTemporaries(folder + FileUnitMarkerName());
    EXPECT_TRUE(RecoverFileUnit(folder));
    EXPECT_EQ(entriesOf(folder), newFiles());
}

TEST_F(FileTransactionTest, AFolderWithNoUnitInItIsOnlyListed)
{
    // A temporary named like the single-file writer's own stays untouched.
    WriteFile(folder + QStringLiteral("Order.###.abc123"), "the single-file writer's own temporary");
    const QMap<QString, QByteArray> before = entriesOf(folder);
    EXPECT_TRUE(RecoverFileUnit(folder));
    EXPECT_EQ(entriesOf(folder), before);
    // A folder that does not exist also counts as recovered.
    EXPECT_TRUE(RecoverFileUnit(dir.filePath(QStringLiteral("missing"))));
}

// Every case has a marker whose entries point outside the folder, below it, at a name outside
// kNames, or remove a file. The whole unit is undone, as the case with a good entry beside a bad
// one shows by keeping Order.naj old.
TEST_F(FileTransactionTest, AHostileMarkerChangesNothingOutsideItsFolder)
{
    // The outside file's absolute path, used as written and in percent codes.
    const QByteArray absolute = (outside + QStringLiteral("victim.###")).toUtf8();
    const struct
    {
        const char *Case;
        QList<QByteArray> Entries;
    } cases[] = {
        {"a name with ../", {"write ../outside/victim.###"}},
        {"../ written in percent codes", {"write %2E%2E%2Foutside%2Fvictim.%23%23%23"}},
        {"an absolute path", {"write " + absolute}},
        {"an absolute path in percent codes", {"write " + absolute.toPercentEncoding()}},
        {"a name with a backslash", {"write ..\\outside\\victim.###"}},
        {"a folder below", {"write sub/Order.###"}},
        {"a file the library does not have", {"write Order.txt"}},
        {"removing by ../", {"remove ../outside/victim.###"}},
        {"removing by an absolute path", {"remove " + absolute}},
        {"a good entry beside a bad one", {"write Order.naj", "remove ../outside/victim.###"}},
        {"removing a file a save never removes", {"write Order.naj", "remove Order.###"}},
    };
    // Taken once; every case compares the outside folder with this snapshot.
    const QMap<QString, QByteArray> outsideBefore = entriesOf(outside);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Case);
        // The temporaries are rewritten each pass because the previous recovery removed them.
        for (int i = 0; i < kNames.size(); ++i)
            writeTemporary(i);
        writeMarker(marker(c.Entries));
        EXPECT_TRUE(RecoverFileUnit(folder));
        EXPECT_EQ(entriesOf(folder), oldFiles());
        EXPECT_EQ(entriesOf(outside), outsideBefore);
    }
}

TEST_F(FileTransactionTest, RecoveryNeverFollowsALink)
{
    const QString victim = outside + QStringLiteral("victim.###");
    const QMap<QString, QByteArray> outsideBefore = entriesOf(outside);

    // A temporary that is a link to a file outside: not renamed into the library, and the file stays.
    ASSERT_TRUE(QFile::link(victim, folder + QStringLiteral(".kxu-") + kTag + QStringLiteral("-2")));
    // Only indexes 0 and 1 get real temporaries; index 2 is the link made above.
    writeTemporary(0);
    writeTemporary(1);
    writeMarker(marker({"write Order.naj", "write Order.okl", "write Order.###"}));
    EXPECT_TRUE(RecoverFileUnit(folder));
    QMap<QString, QByteArray> expected = newFiles();
    // Order.### keeps its old content because its temporary was a link.
    expected[kNames[2]] = oldFiles()[kNames[2]];
    EXPECT_EQ(entriesOf(folder), expected);
    EXPECT_EQ(entriesOf(outside), outsideBefore);

    // A library file that is a link: replaced by the new file, or removed, as a link; its target stays.
    QFile::remove(folder + kNames[0]);
    ASSERT_TRUE(QFile::link(victim, folder + kNames[0]));
    // Material.roz exists only as a link, so the "remove" entry acts on a link whose target must
    // stay.
    ASSERT_TRUE(QFile::link(victim, folder + QStringLiteral("Material.roz")));
    writeTemporary(0);
    writeMarker(marker({"write Order.naj", "remove Material.roz"}));
    EXPECT_TRUE(RecoverFileUnit(folder));
    // After recovery, Order.naj is a regular file, not the old link.
    EXPECT_FALSE(QFileInfo(folder + kNames[0]).isSymLink());
    EXPECT_EQ(ReadFile(folder + kNames[0]), newContent(kNames[0]));
    // exists() follows links, and the outside file still exists, so false means the link itself
    // was removed.
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("Material.roz")));
    EXPECT_EQ(entriesOf(outside), outsideBefore);

    // A marker that is a link to a marker elsewhere: the link goes, nothing is renamed.
    const QString elsewhere = outside + QStringLiteral("marker");
    // The marker outside is whole and valid, so only its location keeps recovery from acting on
    // it.
    WriteFile(elsewhere, marker({"write Order.okl"}));
    writeTemporary(1);
    ASSERT_TRUE(QFile::link(elsewhere, folder + FileUnitMarkerName()));
    // Order.okl's current bytes, which the link marker must not change.
    const QByteArray okl = ReadFile(folder + kNames[1]);
    EXPECT_TRUE(RecoverFileUnit(folder));
    EXPECT_EQ(ReadFile(folder + kNames[1]), okl);
    // The linked marker is removed, while the file it pointed to keeps its text.
    EXPECT_FALSE(QFileInfo::exists(folder + FileUnitMarkerName()));
    EXPECT_EQ(ReadFile(elsewhere), marker({"write Order.okl"}));
    EXPECT_EQ(ReadFile(victim), QByteArray("the user's own file\r\n"));
}

// Recovery cannot finish this unit, so the unit blocks any new commit until the obstacle is gone.
TEST_F(FileTransactionTest, ADecidedUnitThatCannotBeFinishedKeepsItsMarkerAndBlocksTheNextUnit)
{
    // A folder where a renamed file must go: the unit stays decided until it can be finished.
    writeTemporary(0);
    writeMarker(marker({"write Order.naj"}));
    QFile::remove(folder + kNames[0]);
    // A folder now stands where the renamed temporary has to go.
    QDir().mkpath(folder + kNames[0]);
    EXPECT_FALSE(RecoverFileUnit(folder));
    EXPECT_TRUE(QFileInfo::exists(folder + FileUnitMarkerName()));
    TFileTransaction next(folder);
    next.Write(kNames[1], "newer\r\n");
    // The new unit refuses to commit while the earlier unit is still decided.
    EXPECT_FALSE(next.Commit());
    EXPECT_EQ(ReadFile(folder + kNames[1]), oldFiles()[kNames[1]]);

    QDir(folder + kNames[0]).removeRecursively();
    EXPECT_TRUE(RecoverFileUnit(folder));
    EXPECT_EQ(ReadFile(folder + kNames[0]), newContent(kNames[0]));
    // The same object commits again after its first Commit failed, so a failed Commit keeps its
    // writes for a retry.
    EXPECT_TRUE(next.Commit());
    EXPECT_EQ(ReadFile(folder + kNames[1]), QByteArray("newer\r\n"));
    // Exactly three entries means that neither unit left a temporary or marker behind.
    EXPECT_EQ(entriesOf(folder).size(), kNames.size());
}

} // namespace
