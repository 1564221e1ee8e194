/*
 * Tests how the library notices that a file was changed on disk by another writer since this
 * program read or wrote it, and what saving does about it. A change is judged by content against
 * what this program last read or wrote. A file only touched, deleted, replaced by a folder or
 * never read here does not count as changed. ChangedFileFixture installs a message-box handler
 * that records each question and returns a preset answer. A changed order then offers Reload,
 * Overwrite or Keep both; a sheet's settings ask only when edited here; and with no handler the
 * save is refused with a message.
 */
#include "storage/uFileStamp.h"

#include "LibraryTestFixture.h"
#include "storage/uSaveSetManager.h"
#include "storage/uSetFolder.h"
#include "storage/uSetTextFile.h"
#include "storage/uSheetFiles.h"

#include <QDateTime>

#include <functional>

using namespace kestrix;
using namespace kestrix::test;

namespace {

// Another program's write: new content, and the file's time put back to what it was, as a second write
// within the same time step of a coarse file system leaves it.
void RewriteKeepingTime(const QString &aPath, const QByteArray &aContent)
{
    // The old modification time is put back after the new bytes, so only a content comparison can
    // see this change.
    const QDateTime time = QFileInfo(aPath).lastModified();
    WriteFile(aPath, aContent);
    QFile file(aPath);
    // The file must be open before setFileTime can change its time.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

void Touch(const QString &aPath)
{
    QFile file(aPath);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Moves the time an hour ahead without changing a byte; the "only touched" case expects that
    // not to count as a change.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
}

// A library folder in which this program read its files, and the questions it was asked.
class ChangedFileFixture : public LibraryFixture
{
protected:
    QString folder = dir.filePath(QStringLiteral("sets")) + u'/';
    std::vector<TUserMessage> questions;
    // Read by the handler at the moment a question is asked, so tests set it before the save they
    // want answered.
    TMessageResult answer = mrCancel;

    void SetUp() override
    {
        LibraryFixture::SetUp();
        QDir().mkpath(folder);
        // The previous handler is kept so TearDown can put it back before the base fixture tears
        // down.
        fOldBox = SetMessageBoxHandler([this](const TUserMessage &aMessage) {
            questions.push_back(aMessage);
            return answer;
        });
    }
    void TearDown() override
    {
        SetMessageBoxHandler(fOldBox);
        LibraryFixture::TearDown();
    }

    // An order saved here and read back, as the program holds it after a start.
    IListOfElementsPtr SavedOrder()
    {
        // Saving and then reading back gives this program a record of the file's content, as after
        // a start. If the read finds no set, value(0) returns a null pointer.
        IListOfElementsPtr order = Set(QStringLiteral("Kitchen"), {Element(QStringLiteral("Door"), 700000, 400000, 2)});
        order->SetModified(true);
        EXPECT_TRUE(SaveSetToFolder(*order, folder, true));
        const QList<IListOfElementsPtr> read = ReadSetsOfFolder(folder, kErrorSheetFilesRead);
        EXPECT_EQ(read.size(), 1);
        return read.value(0);
    }

    // What another copy of the program wrote: the same order with one other part.
    static QByteArray TheirOrderText() { return "Kitchen\r\n40.0  30.0  5  1  0  0  Shelf\r\n"; }

    static QStringList ElementNames(const IListOfElements &aSet)
    {
        QStringList names;
        for (int i = 0; i < aSet.Count(); ++i)
            names << aSet.GetElement(i)->GetName();
        return names;
    }

private:
    TMessageBoxHandler fOldBox;
};

} // namespace

// ---- Telling a change ------------------------------------------------------------------------------

TEST_F(ChangedFileFixture, AFileIsChangedWhenItsContentIsNotWhatWasReadHere)
{
    struct TCase
    {
        const char *What;
        std::function<void(const QString &aPath)> OtherWriter;
        bool Changed;
    };
    const std::vector<TCase> cases = {
        {"left alone", [](const QString &) {}, false},
        {"rewritten with other bytes of the same size and its old time",
         [](const QString &aPath) { RewriteKeepingTime(aPath, "Kitchen\r\nOTHER\r\n"); }, true},
        {"rewritten longer", [](const QString &aPath) { WriteFile(aPath, "Kitchen\r\nsomething longer\r\n"); }, true},
        {"only touched", [](const QString &aPath) { Touch(aPath); }, false},
        {"deleted: written again, which loses nothing", [](const QString &aPath) { QFile::remove(aPath); }, false},
        {"a folder in its place",
         [](const QString &aPath) {
             QFile::remove(aPath);
             QDir().mkpath(aPath);
         },
         false},
    };
    for (const TCase &test : cases) {
        SCOPED_TRACE(test.What);
        const QString path = folder + QStringLiteral("Order.###");
        // Clears the folder the previous case left at this path, so every case starts from a plain
        // file.
        QDir(path).removeRecursively();
        WriteFile(path, "Kitchen\r\nsame bytes\r\n");
        // Reading through the library is what records the content that later comparisons use.
        ASSERT_TRUE(ReadLibraryFile(path));
        test.OtherWriter(path);
        // FilesChangedOnDisk returns just those given paths whose content differs from what was
        // recorded.
        EXPECT_EQ(FilesChangedOnDisk({path}), test.Changed ? QStringList{path} : QStringList());
    }
}

TEST_F(ChangedFileFixture, WhatThisProgramWroteIsWhatItKnowsAndAFileItNeverReadIsNeverChanged)
{
    const QString written = folder + QStringLiteral("Written.###");
    // Writing through the library records the written content too, joined with CR LF line ends as
    // the next checks show.
    ASSERT_TRUE(WriteLibraryFile(written, {"Kitchen", "40.0  30.0  5  1  0  0  Shelf"}));
    EXPECT_TRUE(FilesChangedOnDisk({written}).isEmpty());
    EXPECT_FALSE(DiffersFromKnown(written, "Kitchen\r\n40.0  30.0  5  1  0  0  Shelf\r\n"));
    // DiffersFromKnown compares the given bytes with the recorded content for that path.
    EXPECT_TRUE(DiffersFromKnown(written, "Kitchen\r\n"));

    const QString stranger = folder + QStringLiteral("Stranger.###");
    WriteFile(stranger, "never read here");
    // A file never read or written here has no record, so it is never reported.
    EXPECT_TRUE(FilesChangedOnDisk({stranger}).isEmpty());
}

// ---- An order someone else changed -------------------------------------------------------------------

TEST_F(ChangedFileFixture, AnOrderNobodyElseChangedIsSavedWithoutAQuestion)
{
    const IListOfElementsPtr order = SavedOrder();
    order->Add(Element(QStringLiteral("Side"), 720000, 560000, 2));
    order->SetModified(true);
    ASSERT_TRUE(SaveSetToFolder(*order, folder, true));
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(ReadFile(folder + QStringLiteral("Kitchen.###")).contains("Side"));
}

TEST_F(ChangedFileFixture, EachAnswerToAChangedOrderDoesWhatItSays)
{
    struct TCase
    {
        TMessageResult Answer;
        bool Saved;
        // The parts of the order in memory after the save, of its own file, and of a copy (none: no copy).
        QStringList InMemory;
        QStringList InItsFile;
        QStringList InACopy;
    };
    // Door comes from SavedOrder and Side from the edit made here; Shelf is the other writer's
    // part.
    const QStringList mine{QStringLiteral("Door"), QStringLiteral("Side")};
    const QStringList theirs{QStringLiteral("Shelf")};
    const std::vector<TCase> cases = {
        {mrCancel, false, mine, theirs, {}},
        {mrReload, true, theirs, theirs, {}},
        {mrOverwrite, true, mine, mine, {}},
        {mrKeepBoth, true, mine, theirs, mine},
    };
    for (const TCase &test : cases) {
        SCOPED_TRACE(int(test.Answer));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        questions.clear();
        answer = test.Answer;

        const IListOfElementsPtr order = SavedOrder();
        // The other writer's save lands between the read and this program's save.
        RewriteKeepingTime(folder + QStringLiteral("Kitchen.###"), TheirOrderText());
        order->Add(Element(QStringLiteral("Side"), 720000, 560000, 2));
        order->SetModified(true);

        EXPECT_EQ(SaveSetToFolder(*order, folder, true), test.Saved);
        ASSERT_EQ(questions.size(), 1u);
        // An order is offered all three choices, unlike a sheet's settings.
        EXPECT_EQ(questions[0].Buttons, mbReloadOverwriteKeepBoth);
        EXPECT_TRUE(questions[0].Text.contains(QStringLiteral("Kitchen.###"))) << questions[0].Text.toStdString();
        EXPECT_EQ(ElementNames(*order), test.InMemory);
        EXPECT_EQ(order->GetModified(), test.Answer == mrCancel) << "only a refused save leaves the edit to save";

        const IListOfElementsPtr own = ReadSetTextFiles(folder + QStringLiteral("Kitchen.###"));
        ASSERT_TRUE(own);
        EXPECT_EQ(ElementNames(*own), test.InItsFile);
        // Keep both writes this program's order to the next numbered name and leaves the original
        // file to the other writer.
        const QString copyPath = folder + QStringLiteral("Kitchen_1.###");
        EXPECT_EQ(QFileInfo::exists(copyPath), !test.InACopy.isEmpty());
        if (!test.InACopy.isEmpty()) {
            const IListOfElementsPtr copy = ReadSetTextFiles(copyPath);
            ASSERT_TRUE(copy);
            EXPECT_EQ(ElementNames(*copy), test.InACopy);
            EXPECT_EQ(order->GetFileNameHASH(), QStringLiteral("Kitchen_1")) << "the order goes on in its copy";
        }
        // Whatever was answered, the next save finds the files as this program last saw them.
        questions.clear();
        order->SetModified(true);
        EXPECT_TRUE(SaveSetToFolder(*order, folder, true));
        EXPECT_TRUE(questions.empty());
    }
}

TEST_F(ChangedFileFixture, WithoutAnyoneToAskAChangedOrderIsNotWrittenAndTheMessageSaysWhy)
{
    // With no handler there is nobody to answer, so the save refuses and reports through the
    // fixture's messages list.
    SetMessageBoxHandler(nullptr);
    const IListOfElementsPtr order = SavedOrder();
    RewriteKeepingTime(folder + QStringLiteral("Kitchen.###"), TheirOrderText());
    order->Add(Element(QStringLiteral("Side"), 720000, 560000, 2));
    order->SetModified(true);

    EXPECT_FALSE(SaveSetToFolder(*order, folder, true));
    EXPECT_EQ(ReadFile(folder + QStringLiteral("Kitchen.###")), TheirOrderText());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].Text.contains(QStringLiteral("changed on disk since it was read")))
        << messages[0].Text.toStdString();
    EXPECT_TRUE(messages[0].Text.contains(QStringLiteral("Kitchen.###")));
}

TEST_F(ChangedFileFixture, AnOrderNotEditedHereNeverWritesItsSeedsOverSomeoneElses)
{
    const IListOfElementsPtr order = SavedOrder();
    const QString seeds = folder + QStringLiteral("Kitchen.naj");
    // A seeds file written here by someone else after the order was read.
    WriteFile(seeds, "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
    const IListOfElementSetsPtr list = New<TListOfElementSets>();
    list->Add(order);

    // The order was only read back, not edited, so its seeds are not written and nobody is asked.
    EXPECT_TRUE(SaveSetsToFolder(*list, folder, true));
    EXPECT_EQ(ReadFile(seeds), "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
    EXPECT_TRUE(questions.empty());
}

// ---- A sheet's files -------------------------------------------------------------------------------

TEST_F(ChangedFileFixture, ASheetsSettingsChangedElsewhereAreLeftAloneUnlessEditedHereThenAsked)
{
    const IPtr<TStorageSheet> sheet = NewSheet(QStringLiteral("Oak"));
    ASSERT_TRUE(SaveStorageSheet(QString(), IStorageSheetPtr(sheet.get())));
    // The matrix file holds the sheet's settings, with the material name in it.
    const QString matrix = sheetsRoot + sheet->GetFolder() + QLatin1String(kMatrixFileName);
    QByteArray theirs = ReadFile(matrix);
    // Another writer renames the material; the old time is kept, so only the content shows the
    // change.
    theirs.replace("Oak", "Ash");
    RewriteKeepingTime(matrix, theirs);

    // Nothing edited here: their file stands, nobody is asked.
    ASSERT_TRUE(SaveSheetSettings(IStorageSheetPtr(sheet.get())));
    EXPECT_EQ(ReadFile(matrix), theirs);
    EXPECT_TRUE(questions.empty());

    // An edit here asks, without the offer of a copy; Reload takes their material.
    sheet->SetMaterial(ICutMaterialPtr(New<TCutMaterial>(QStringLiteral("Oak"), 2800000, 2070000, 9, true)));
    answer = mrReload;
    ASSERT_TRUE(SaveSheetSettings(IStorageSheetPtr(sheet.get())));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].Buttons, mbReloadOverwrite);
    // Reload replaces the material in memory with the one from their file and leaves the file as
    // they wrote it.
    EXPECT_EQ(sheet->GetMaterial()->GetName(), QStringLiteral("Ash"));
    EXPECT_EQ(ReadFile(matrix), theirs);

    // Overwrite writes the edit made here.
    RewriteKeepingTime(matrix, ReadFile(matrix).replace("Ash", "Elm"));
    sheet->SetMaterial(ICutMaterialPtr(New<TCutMaterial>(QStringLiteral("Birch"), 2800000, 2070000, 9, true)));
    answer = mrOverwrite;
    ASSERT_TRUE(SaveSheetSettings(IStorageSheetPtr(sheet.get())));
    EXPECT_TRUE(ReadFile(matrix).startsWith("Birch"));
}

TEST_F(ChangedFileFixture, OffCutsChangedElsewhereAreNotOverwrittenUnlessTheUserSaysSo)
{
    const IPtr<TStorageSheet> sheet = NewSheet(QStringLiteral("Oak"));
    sheet->ProductionWastes()->Add(ICutWastePtr(New<TCutWaste>(QStringLiteral("Scrap"), 500000, 400000, 1, true)));
    sheet->ElementSets();
    ASSERT_TRUE(SaveStorageSheet(QString(), IStorageSheetPtr(sheet.get())));
    const QString wastes = sheetsRoot + sheet->GetFolder() + QLatin1String(kWastesFileName);
    const QByteArray theirs = "60.0  40.0  3  Theirs\r\n";
    // Written with a new time and content, the off-cuts file now differs from what this program
    // saved.
    WriteFile(wastes, theirs);

    sheet->ProductionWastes()->Add(ICutWastePtr(New<TCutWaste>(QStringLiteral("Mine"), 300000, 200000, 1, true)));
    answer = mrCancel;
    // Cancel refuses the whole sheet save and leaves their off-cuts untouched.
    EXPECT_FALSE(SaveStorageSheet(QString(), IStorageSheetPtr(sheet.get())));
    EXPECT_EQ(ReadFile(wastes), theirs);

    answer = mrReload;
    EXPECT_TRUE(SaveStorageSheet(QString(), IStorageSheetPtr(sheet.get())));
    // Reload drops both of this program's off-cuts and keeps only the single one from their file.
    ASSERT_EQ(sheet->ProductionWastes()->Count(), 1);
    EXPECT_EQ(sheet->ProductionWastes()->GetWaste(0)->GetName(), QStringLiteral("Theirs"));
    EXPECT_EQ(ReadFile(wastes), theirs);
}
