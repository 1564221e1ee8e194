// Two programs on one library: this test holds an order of a copy of the sample library as the desktop
// program holds it (read through the program's own storage, then edited), while kestrix-cli, a process of
// its own, imports parts into the same order. The save that follows must see that the order changed on
// disk and do what the user answers, never overwrite it silently.

#include "model/uCutItem.h"
#include "model/uListOfItems.h"
#include "storage/uSaveSetManager.h"
#include "storage/uSetFolder.h"
#include "storage/uSetTextFile.h"
#include "storage/uUserMessage.h"
#include "support/CliRunner.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>

#include <gtest/gtest.h>

using namespace kestrix;
using kestrix::test::ReadFile;
using kestrix::test::TRun;
using kestrix::test::WriteFile;

namespace {

// The sheet whose ".MAT" folder OpenOrder loads and that the command line is told to import into;
// if the sample library has no sheet by this name, OpenOrder returns null and the test stops at
// its assertion.
const QString kSheet = QStringLiteral("White melamine chipboard 18 mm");
// Matched exactly against the set names in OpenOrder, and also used to build the order's file
// name, "<order>.###", inside the sheet folder.
const QString kOrder = QStringLiteral("Kitchen base cabinets");

struct SharedLibraryFixture : kestrix::test::TCliFixture
{
    // Ends with a slash so that an order's file name can be appended directly, as the test does
    // with kOrder + ".###" and kOrder + "_1.###".
    QString sheetFolder = library + u'/' + kSheet + QStringLiteral(".MAT/");
    // Every message the save shows is appended here; the test clears it before each case and
    // expects exactly one entry after the save.
    std::vector<TUserMessage> questions;
    // What the installed handler returns for every question, so each case sets it before saving;
    // it starts as mrCancel.
    TMessageResult answer = mrCancel;
    TMessageBoxHandler oldBox;

    void SetUp() override
    {
        TCliFixture::SetUp();
        // The previous handler is kept so TearDown can put it back; the lambda captures this, so
        // it must not stay installed after the fixture is gone.
        oldBox = SetMessageBoxHandler([this](const TUserMessage &aMessage) {
            questions.push_back(aMessage);
            return answer;
        });
    }
    void TearDown() override
    {
        // Restored before the base TearDown, so no later code reaches a handler whose captured
        // fixture is being torn down.
        SetMessageBoxHandler(oldBox);
        TCliFixture::TearDown();
    }

    // A fresh copy of the sample library.
    void CopyLibrary() const
    {
        // Removing the folder first means each case starts from the sample files alone, so an
        // import, an edit or a "_1" copy left by the previous case cannot leak into the next one.
        QDir(library).removeRecursively();
        const QString from = QStringLiteral(KESTRIX_SOURCE_DIR "/examples/library");
        // QDir::Hidden also picks up hidden files, and the relative path rebuilds the same
        // subfolders under library.
        QDirIterator files(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            WriteFile(library + u'/' + QDir(from).relativeFilePath(path), ReadFile(path));
        }
    }

    // The order as the program holds it after a start.
    IListOfElementsPtr OpenOrder(IStorageSheetPtr &aSheet) const
    {
        // A null sheet makes OpenOrder return null as well, and the caller asserts on that.
        aSheet = LoadStorageSheet(sheetFolder, true);
        if (!aSheet)
            return nullptr;
        const IListOfElementSetsPtr sets = aSheet->ElementSets();
        // Linear search by exact name; the first set with that name is returned, and null if there
        // is none.
        for (int i = 0; i < sets->Count(); ++i)
            if (sets->GetSet(i)->GetName() == kOrder)
                return sets->GetSet(i);
        return nullptr;
    }

    // A one-row CSV whose part, "Imported shelf", is what the test later looks for as the other
    // program's change; the import runs as a separate process against the same library, sheet and
    // order.
    TRun ImportElsewhere() const
    {
        const QString csv = dir.filePath(QStringLiteral("parts.csv"));
        WriteFile(csv, "name,length,width,count\nImported shelf,500,300,4\n");
        return Cli({QStringLiteral("import"), QStringLiteral("--library"), library, QStringLiteral("--sheet"), kSheet,
                    QStringLiteral("--order"), kOrder, csv});
    }

    // True as soon as any element has exactly aName; an empty set gives false.
    static bool Holds(const IListOfElements &aSet, const QString &aName)
    {
        for (int i = 0; i < aSet.Count(); ++i)
            if (aSet.GetElement(i)->GetName() == aName)
                return true;
        return false;
    }
};

} // namespace

TEST_F(SharedLibraryFixture, ASaveAfterTheCommandLineChangedTheOrderAsksAndLosesNothing)
{
    // The expected outcome for one answer: whether the save reports success, and which of the two
    // parts ends up in the order's file and in the order held in memory.
    struct TCase
    {
        TMessageResult Answer;
        bool Saved;
        bool MineInItsFile;
        bool TheirsInItsFile;
        bool MineInMemory;
        bool TheirsInMemory;
    };
    // Cancel saves nothing and leaves each side as it was; Reload takes the file's version into
    // memory and drops the local edit; Overwrite writes the local version and drops the import;
    // KeepBoth leaves the file alone and writes the local version to a "_1" copy.
    const std::vector<TCase> cases = {
        {mrCancel, false, false, true, true, false},
        {mrReload, true, false, true, false, true},
        {mrOverwrite, true, true, false, true, false},
        {mrKeepBoth, true, false, true, true, false},
    };
    const QString mine = QStringLiteral("Edited here");
    const QString theirs = QStringLiteral("Imported shelf");
    // Every case starts again from a fresh library and an empty question list, so the
    // single-question check applies per save.
    for (const TCase &test : cases) {
        SCOPED_TRACE(int(test.Answer));
        CopyLibrary();
        questions.clear();
        answer = test.Answer;
        IStorageSheetPtr sheet;
        const IListOfElementsPtr order = OpenOrder(sheet);
        ASSERT_TRUE(order);
        // Adding a part and marking the order modified gives it unsaved edits in memory before the
        // file on disk changes.
        order->Add(ICutElementPtr(New<TCutElement>(mine, 600000, 400000, 1, true)));
        order->SetModified(true);

        // The import runs only after the order was read, so the file on disk changes behind the
        // copy held in memory.
        const TRun run = ImportElsewhere();
        ASSERT_EQ(run.ExitCode, 0) << run.Context().toStdString();

        // Whatever the answer, exactly one question must have been asked, and the save's return
        // value must match the case.
        EXPECT_EQ(SaveSetToFolder(*order, sheetFolder, true), test.Saved);
        ASSERT_EQ(questions.size(), 1u);
        // The order is read back from disk independently of the object in memory, so the file's
        // content is checked on its own.
        const IListOfElementsPtr file = ReadSetTextFiles(sheetFolder + kOrder + QStringLiteral(".###"));
        ASSERT_TRUE(file);
        EXPECT_EQ(Holds(*file, mine), test.MineInItsFile);
        EXPECT_EQ(Holds(*file, theirs), test.TheirsInItsFile);
        EXPECT_EQ(Holds(*order, mine), test.MineInMemory);
        EXPECT_EQ(Holds(*order, theirs), test.TheirsInMemory);
        if (test.Answer == mrKeepBoth) {
            // With KeepBoth the local version must sit in its own "_1" file holding only the local
            // part, while the original file keeps the import.
            const IListOfElementsPtr copy = ReadSetTextFiles(sheetFolder + kOrder + QStringLiteral("_1.###"));
            ASSERT_TRUE(copy);
            EXPECT_TRUE(Holds(*copy, mine));
            EXPECT_FALSE(Holds(*copy, theirs));
        }
    }
}
