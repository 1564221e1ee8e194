// The item clipboard: moving and copying items and element sets between lists, what makes the
// clipboard stale, and what a paste leaves behind.

#include "ListCommandsTestSupport.h"

#include "model/uVeneer.h"
#include "storage/uSaveSetManager.h"
#include "storage/uSetFolder.h"
#include "storage/uSetTextFile.h"
#include "support/TestSupport.h"
#include "ui/uItemListCommands.h"

#include <QFileInfo>

#include <functional>
#include <iostream>
#include <map>

namespace kestrix::test {
namespace {

class MyClipboardTest : public ListCommandsTest
{
protected:
    // Every test starts from FreshSets: Kitchen with three elements, Hall with one, and an empty
    // clipboard.
    void SetUp() override
    {
        ListCommandsTest::SetUp();
        FreshSets();
    }

    // Two new sets and an empty clipboard.
    void FreshSets()
    {
        // The program-wide clipboard is released first, so items from an earlier case neither
        // linger nor keep observing old elements.
        ReleaseCutClipboard();
        // Kitchen stores Door, Shelf and Side in that order; Source(0) to Source(2) depend on it.
        source = MakeSet(QStringLiteral("Kitchen"), {MakeElement(QStringLiteral("Door"), 600 * kMm, 400 * kMm, 2),
                                                     MakeElement(QStringLiteral("Shelf"), 800 * kMm, 300 * kMm, 3),
                                                     MakeElement(QStringLiteral("Side"), 720 * kMm, 560 * kMm, 2)});
        target = MakeSet(QStringLiteral("Hall"), {MakeElement(QStringLiteral("Bench"), 1200 * kMm, 400 * kMm, 1)});
    }

    // Storage order; the tests do not sort.
    ICutElementPtr Source(int aIndex) const { return source->GetElement(aIndex); }

    IListOfElementsPtr source;
    IListOfElementsPtr target;
};

// The sets of one folder as the program reads them back, by name.
std::map<QString, QStringList> SetsInFolder(const QString &aFolder)
{
    // The folder is read back as the program would read it at start, and each set's name maps to
    // its element names in stored order, so tests compare what survives a save.
    std::map<QString, QStringList> sets;
    for (const IListOfElementsPtr &set : ReadSetsOfFolder(aFolder, 0)) {
        QStringList names;
        for (int i = 0; i < set->Count(); ++i)
            names << set->GetElement(i)->GetName();
        sets[set->GetName()] = names;
    }
    return sets;
}

bool SaveOne(const IListOfElementsPtr &aSet, const QString &aFolder)
{
    // The set is wrapped in a temporary list only for SaveSetsToFolder and removed again
    // afterwards; mkpath runs first, and a folder that cannot be made skips the save.
    const IListOfElementSetsPtr sets = New<TListOfElementSets>();
    sets->Add(aSet);
    const bool saved = QDir().mkpath(aFolder) && SaveSetsToFolder(*sets, aFolder, true);
    sets->Remove(aSet);
    return saved;
}

TEST_F(MyClipboardTest, CuttingTwoElementsAndPastingThemIntoAnotherSetMovesThem)
{
    const QString kitchenFolder = Path(QStringLiteral("kitchen"));
    const QString hallFolder = Path(QStringLiteral("hall"));
    // Both sets are saved before the cut, so the later save and read-back show that the move
    // reaches the files.
    ASSERT_TRUE(SaveOne(source, kitchenFolder));
    ASSERT_TRUE(SaveOne(target, hallFolder));
    const ICutElementPtr door = Source(0);
    const ICutElementPtr side = Source(2);

    // Cutting only marks Door and Side; they stay in the source until the paste.
    CutItems(source, {door, side});
    EXPECT_TRUE(CutClipboard()->IsCut(door.get()));
    EXPECT_FALSE(CutClipboard()->IsCut(Source(1).get()));
    EXPECT_EQ(source->Count(), 3) << "cut items stay until they are pasted";
    ASSERT_TRUE(CanPasteItems(*target));

    // With no focus the paste appends after Bench, and only now do the cut originals leave
    // Kitchen.
    const TListCommandResult pasted = PasteItems(target, nullptr);
    ASSERT_TRUE(pasted.Done);
    EXPECT_EQ(Names(*source), QStringList{u"Shelf"_qs});
    EXPECT_EQ(Names(*target), (QStringList{u"Bench"_qs, u"Door"_qs, u"Side"_qs}));
    ASSERT_EQ(pasted.Selection.size(), 2u);
    // The selection holds the new copies placed in the target, not the cut objects; the Door copy
    // sits at index 1 of the target.
    EXPECT_NE(pasted.Selection[0], IInterfacePtr(door)) << "the target holds copies";
    EXPECT_NE(pasted.Selection[1], IInterfacePtr(side));
    EXPECT_EQ(pasted.Selection[0], IInterfacePtr(target->GetElement(1)));
    EXPECT_EQ(pasted.Focus, pasted.Selection.back());
    EXPECT_TRUE(source->GetModified());

    // Saving and reading back leaves only Shelf in Kitchen's file and Bench, Door and Side in
    // Hall's.
    ASSERT_TRUE(SaveOne(source, kitchenFolder));
    ASSERT_TRUE(SaveOne(target, hallFolder));
    EXPECT_EQ(SetsInFolder(kitchenFolder), (std::map<QString, QStringList>{{u"Kitchen"_qs, {u"Shelf"_qs}}}));
    EXPECT_EQ(SetsInFolder(hallFolder),
              (std::map<QString, QStringList>{{u"Hall"_qs, {u"Bench"_qs, u"Door"_qs, u"Side"_qs}}}));
}

TEST_F(MyClipboardTest, APasteThatWouldTakeTheListPastWhatItsFilesHoldChangesNothingAndSaysWhy)
{
    // The reader refuses a list of more than 2^31-1 pieces, so the order would vanish at the next start.
    target->GetElement(0)->SetCount(2147483647 - 2);
    // Shelf has a count of 3, so with Bench at 2147483645 the total would be 2147483648, one past
    // the limit.
    CopyItems({source->GetElement(1)});
    ASSERT_TRUE(CanPasteItems(*target));

    EXPECT_FALSE(PasteItems(target, nullptr).Done);
    EXPECT_EQ(Names(*target), QStringList{u"Bench"_qs});
    // The refusal is reported once, and the message names the limit.
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_TRUE(Messages[0].Text.contains(u"2147483647"_qs)) << Messages[0].Text.toStdString();

    // 2147483644 + 3 = 2147483647, exactly the limit; the refused paste kept Shelf on the
    // clipboard, so the same contents are pasted again.
    target->GetElement(0)->SetCount(2147483647 - 3);
    EXPECT_TRUE(PasteItems(target, nullptr).Done) << "exactly at the limit is still a list the reader takes";
}

TEST_F(MyClipboardTest, PastedElementsGoInFrontOfTheFocusedOneInTheirOrder)
{
    // Copied as Side then Door, they are inserted in that order in front of the focused Bench, and
    // Top stays after Bench; focus lands on Door, the last pasted, at index 1.
    CopyItems({Source(2), Source(0)});
    const ICutElementPtr bench = target->GetElement(0);
    target->Add(MakeElement(QStringLiteral("Top"), 900 * kMm, 500 * kMm));
    const TListCommandResult pasted = PasteItems(target, bench);
    EXPECT_EQ(Names(*target), (QStringList{u"Side"_qs, u"Door"_qs, u"Bench"_qs, u"Top"_qs}));
    EXPECT_EQ(pasted.Focus, IInterfacePtr(target->GetElement(1)));
    EXPECT_EQ(source->Count(), 3) << "a copy leaves the originals where they are";
}

// A named change made to the source set or to the cut Door after the cut.
struct TStaleCase
{
    const char *Name;
    std::function<void(const IListOfElementsPtr &aSource, const ICutElementPtr &aCut)> Change;
};

TEST_F(MyClipboardTest, ACutItemThatChangesOrLeavesItsListMakesTheClipboardStale)
{
    // Oak is registered so that the edge-veneer case can point Door's top edge at an existing
    // veneer ID.
    const IVeneerPtr oak = AddVeneer(QStringLiteral("Oak"));
    const TStaleCase cases[] = {
        {"renamed", [](const IListOfElementsPtr &, const ICutElementPtr &aCut) { aCut->SetName(u"Door 2"_qs); }},
        {"count changed", [](const IListOfElementsPtr &, const ICutElementPtr &aCut) { aCut->SetCount(7); }},
        {"edge veneer changed",
         [&](const IListOfElementsPtr &, const ICutElementPtr &aCut) {
             aCut->GetElementVeneer()->SetTopVeneerGUID(oak->GetID());
         }},
        {"deleted from its list",
         [](const IListOfElementsPtr &aSource, const ICutElementPtr &aCut) { aSource->Remove(aCut); }},
    };
    for (const TStaleCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from fresh sets, because the change and the refused paste leave state
        // behind.
        FreshSets();
        const ICutElementPtr door = Source(0);
        const ICutElementPtr shelf = Source(1);
        CutItems(source, {door, shelf});
        c.Change(source, door);
        // A change to Door alone makes the whole clipboard stale, so the unchanged Shelf loses its
        // cut mark too.
        EXPECT_TRUE(CutClipboard()->IsInvalid());
        EXPECT_FALSE(CutClipboard()->IsCut(door.get())) << "drawn normally again";
        EXPECT_FALSE(CutClipboard()->IsCut(shelf.get()));
        EXPECT_FALSE(CanPasteItems(*target)) << "Paste is disabled";
        EXPECT_EQ(CutClipboard()->Count(), 0) << "the kind test empties a stale clipboard";
        EXPECT_FALSE(PasteItems(target, nullptr).Done);
        EXPECT_EQ(Names(*target), QStringList{u"Bench"_qs});
        EXPECT_TRUE(Names(*source).contains(u"Shelf"_qs)) << "nothing leaves the source";
        // A count of 1 means only its list still observes Shelf, so the clipboard has detached.
        EXPECT_EQ(dynamic_cast<TCutElement &>(*shelf).ObserverCount(), 1) << "the clipboard stopped listening";
    }
}

enum class TTake { Copy, Cut };

TEST_F(MyClipboardTest, AfterEveryPasteTheClipboardIsEmpty)
{
    // Four runs: a copy or a cut, of elements or of off-cuts.
    for (const TTake take : {TTake::Copy, TTake::Cut}) {
        for (const bool wastes : {false, true}) {
            SCOPED_TRACE(std::string(take == TTake::Copy ? "copy" : "cut")
                         + (wastes ? " of off-cuts" : " of elements"));
            FreshSets();
            IListOfItemsPtr from = source;
            IListOfItemsPtr into = target;
            // By default Door and Shelf go from Kitchen to Hall; in the off-cut case two stock
            // wastes go into a list that already holds Old.
            TItems items{Source(0), Source(1)};
            if (wastes) {
                const IListOfWastesPtr stock = New<TListOfWastes>();
                const IListOfWastesPtr other = New<TListOfWastes>();
                stock->Add(MakeWaste(u"Rest A"_qs, 900 * kMm, 300 * kMm));
                stock->Add(MakeWaste(u"Rest B"_qs, 700 * kMm, 250 * kMm, 2));
                other->Add(MakeWaste(u"Old"_qs, 500 * kMm, 500 * kMm));
                from = stock;
                into = other;
                items = {stock->GetWaste(0), stock->GetWaste(1)};
                // FreshSets released the clipboard and nothing has been taken yet, so even the
                // element set refuses a paste.
                EXPECT_FALSE(CanPasteItems(*target)) << "nothing held yet";
            }
            if (take == TTake::Copy)
                CopyItems(items);
            else
                CutItems(from, items);
            // otherKind is a list of the kind not held: the element set Hall when wastes are held,
            // and a new waste list otherwise.
            const IListOfItemsPtr otherKind = wastes ? IListOfItemsPtr(target) : IListOfItemsPtr(New<TListOfWastes>());
            EXPECT_FALSE(CanPasteItems(*otherKind)) << "only a list of the held kind takes them";
            ASSERT_TRUE(PasteItems(into, nullptr).Done);
            EXPECT_EQ(CutClipboard()->Count(), 0);
            EXPECT_FALSE(CanPasteItems(*into)) << "Paste stays disabled until the next copy or cut";
            // Each target started with one item and gains two.
            EXPECT_EQ(into->Count(), 3);
            // A copy leaves the source whole (2 wastes or 3 elements); a cut removes both items,
            // leaving 0 wastes or just Side.
            EXPECT_EQ(from->Count(), take == TTake::Copy ? (wastes ? 2 : 3) : (wastes ? 0 : 1));
        }
    }
}

TEST_F(MyClipboardTest, APasteBrokenOffMovesOnlyWhatItTook)
{
    CutItems(source, {Source(0), Source(1)});
    {
        // The paste is driven by hand: Next hands out one item, and the operation ends at the
        // closing brace after only Door is taken.
        const IPasteOperationPtr paste = CutClipboard()->StartPaste();
        IInterfacePtr item;
        ASSERT_TRUE(paste->Next(item));
        target->Add(Supports<ICutElement>(item));
    }
    // Ending the operation removes only the taken Door from Kitchen and empties the clipboard;
    // Shelf stays despite being cut.
    EXPECT_EQ(Names(*source), (QStringList{u"Shelf"_qs, u"Side"_qs})) << "the untaken item stays";
    EXPECT_EQ(CutClipboard()->Count(), 0);
}

TEST_F(MyClipboardTest, TheClipboardIsOneForTheProgramUntilReleased)
{
    const ICutClipboardPtr first = CutClipboard();
    // CutClipboard keeps returning the same object until ReleaseCutClipboard is called.
    EXPECT_EQ(CutClipboard(), first);
    const ICutElementPtr door = Source(0);
    CopyItems({door});
    // Copying adds the clipboard as a second observer of Door beside its list; releasing the
    // clipboard removes it again.
    EXPECT_EQ(dynamic_cast<TCutElement &>(*door).ObserverCount(), 2) << "its list and the clipboard";
    ReleaseCutClipboard();
    EXPECT_EQ(dynamic_cast<TCutElement &>(*door).ObserverCount(), 1);
    // After a release, the next call makes a new, empty clipboard.
    EXPECT_NE(CutClipboard(), first);
    EXPECT_EQ(CutClipboard()->Count(), 0);
}

// ---- Element sets -----------------------------------------------------------------------------------

class ClipboardSetsTest : public ListCommandsTest
{
protected:
    void SetUp() override
    {
        ListCommandsTest::SetUp();
        // Both folder paths end in '/' because FilesOf and the checks join file names onto them
        // directly.
        from = Path(QStringLiteral("Oak.MAT")) + u'/';
        into = Path(QStringLiteral("Birch.MAT")) + u'/';
        sourceSets = New<TListOfElementSets>();
        targetSets = New<TListOfElementSets>();
        // Every set is saved, so each set's files exist on disk before any cut.
        for (const char *name : {"Kitchen", "Hall", "Bath"})
            sourceSets->Add(MakeSet(QString::fromLatin1(name), {MakeElement(u"Door"_qs, 600 * kMm, 400 * kMm, 2)}));
        targetSets->Add(MakeSet(u"Office"_qs, {MakeElement(u"Desk"_qs, 1600 * kMm, 800 * kMm)}));
        ASSERT_TRUE(QDir().mkpath(from) && QDir().mkpath(into));
        ASSERT_TRUE(SaveSetsToFolder(*sourceSets, from, true));
        ASSERT_TRUE(SaveSetsToFolder(*targetSets, into, true));
        // The kitchen also has its exchange file.
        sourceSets->GetSet(0)->SetFileNameXML(u"Kitchen-xml"_qs);
        WriteFile(from + u"Kitchen-xml.xet"_qs, "<set/>");
    }

    // The files of a set in aFolder, by the names the set gives them, that exist there.
    static QStringList FilesOf(const IListOfElementsPtr &aSet, const QString &aFolder)
    {
        // Only files that exist are listed: the three hash-named extensions, plus the .xet when
        // the set has an XML name.
        QStringList files;
        for (const char *extension : {kSetTextExtension, kSetSeedExtension, kSetVeneerExtension})
            if (QFileInfo::exists(aFolder + aSet->GetFileNameHASH() + QLatin1String(extension)))
                files << aSet->GetFileNameHASH() + QLatin1String(extension);
        if (!aSet->GetFileNameXML().isEmpty() && QFileInfo::exists(aFolder + aSet->GetFileNameXML() + u".xet"_qs))
            files << aSet->GetFileNameXML() + u".xet"_qs;
        return files;
    }

    // Whether this machine's desktop trash takes files (a probe file goes in).
    bool TrashWorks()
    {
        const QString probe = Path(QStringLiteral("probe.txt"));
        WriteFile(probe, "probe");
        // The probe's own result decides; the probe file is never checked afterwards.
        return DeleteToRecycleBin(probe);
    }

    QString from;
    QString into;
    IListOfElementSetsPtr sourceSets;
    IListOfElementSetsPtr targetSets;
};

TEST_F(ClipboardSetsTest, CutSetsPastedOnAnotherSheetTakeTheirFilesToTheTrash)
{
    // The trash is probed first, so the test can check the outcome this machine supports.
    const bool trash = TrashWorks();
    const IListOfElementsPtr kitchen = sourceSets->GetSet(0);
    const IListOfElementsPtr hall = sourceSets->GetSet(1);
    const QStringList kitchenFiles = FilesOf(kitchen, from);
    const QStringList hallFiles = FilesOf(hall, from);
    ASSERT_EQ(kitchenFiles.size(), 4) << kitchenFiles.join(u' ').toStdString();
    ASSERT_EQ(hallFiles.size(), 3);

    // The cut records the folder the sets live in, so a later paste can move their files out of
    // it.
    CutItems(sourceSets, {kitchen, hall}, from);
    EXPECT_TRUE(CutClipboard()->IsCut(kitchen.get()));
    const TListCommandResult pasted = PasteElementSets(targetSets, into, true);
    ASSERT_TRUE(pasted.Done);

    EXPECT_EQ(Names(*targetSets), (QStringList{u"Office"_qs, u"Kitchen"_qs, u"Hall"_qs}));
    for (const IInterfacePtr &item : pasted.Selection) {
        const IListOfElementsPtr copy = Supports<IListOfElements>(item);
        EXPECT_FALSE(copy->GetModified()) << "saved at once";
        // Each copy, Kitchen's included, has three files in the target folder under its own names,
        // and the checks above show it was saved straight away.
        EXPECT_EQ(FilesOf(copy, into).size(), 3) << copy->GetName().toStdString();
    }
    EXPECT_EQ(CutClipboard()->Count(), 0);
    if (!trash) {
        // Without a trash nothing is moved, and nothing is lost: the sets stay and the user is told.
        std::cout << "[ NOTE     ] this machine has no desktop trash: the sets were copied, not moved\n";
        EXPECT_EQ(Names(*sourceSets), (QStringList{u"Kitchen"_qs, u"Hall"_qs, u"Bath"_qs}));
        EXPECT_EQ(Messages.size(), 1u);
        return;
    }
    EXPECT_EQ(Names(*sourceSets), QStringList{u"Bath"_qs});
    // The manager is told to forget both cut sets, in cut order.
    EXPECT_EQ((std::vector<IListOfElementsPtr>{kitchen, hall}), Manager.ForgottenSets) << "the history forgets them";
    for (const QString &file : kitchenFiles + hallFiles) {
        EXPECT_FALSE(QFileInfo::exists(from + file)) << file.toStdString();
        EXPECT_TRUE(QFileInfo::exists(TrashFiles() + file)) << file.toStdString();
    }
    // After the move GetSet(0) is Bath, whose files must be untouched.
    EXPECT_EQ(FilesOf(sourceSets->GetSet(0), from).size(), 3) << "the set left behind keeps its files";
    EXPECT_TRUE(Messages.empty());
}

TEST_F(ClipboardSetsTest, SetsWhoseFilesCannotGoToTheTrashStayAndTheUserIsTold)
{
    // A data folder below a plain file can never hold a trash.
    WriteFile(Path(QStringLiteral("blocker")), "not a folder");
    // The trash home lies under a plain file, so it can never be created, and every move to the
    // trash fails.
    SetTrashHome(Path(QStringLiteral("blocker/xdg")));
    const IListOfElementsPtr kitchen = sourceSets->GetSet(0);
    const IListOfElementsPtr hall = sourceSets->GetSet(1);
    const QStringList kitchenFiles = FilesOf(kitchen, from);

    CutItems(sourceSets, {kitchen, hall}, from);
    ASSERT_TRUE(PasteElementSets(targetSets, into, true).Done);

    // Because no file could leave, the paste becomes a copy: the sets and files stay, nothing is
    // forgotten, and the target still receives both sets.
    EXPECT_EQ(Names(*sourceSets), (QStringList{u"Kitchen"_qs, u"Hall"_qs, u"Bath"_qs})) << "copied, not moved";
    EXPECT_EQ(FilesOf(kitchen, from), kitchenFiles);
    // Kitchen is marked modified so its files are written again at the next save.
    EXPECT_TRUE(kitchen->GetModified()) << "written whole again at the next save";
    EXPECT_TRUE(Manager.ForgottenSets.empty());
    EXPECT_EQ(Names(*targetSets), (QStringList{u"Office"_qs, u"Kitchen"_qs, u"Hall"_qs}));
    ASSERT_EQ(Messages.size(), 1u);
    // The single message names the sets in the order they were cut.
    EXPECT_EQ(Messages[0].Text, u"The files of these sets could not be moved to the recycle bin, so the sets were "
                                u"copied and stay where they were: Kitchen, Hall."_qs);
    EXPECT_EQ(CutClipboard()->Count(), 0);
}

} // namespace
} // namespace kestrix::test
