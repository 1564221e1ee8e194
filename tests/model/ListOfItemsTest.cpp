/*
 * Tests for the item-list model. Each list keeps items in storage order and shows them through a
 * separate display-order mapper (a TIntegerArray of storage indices), which sorting permutes while
 * the stored items stay put. The tests cover sorting with locale-aware names and tie-breaks,
 * aggregation of equal items, held-back notifications, cloning, equality of element sets, cursors
 * that follow an item, and the process-wide veneer, cut-tool and storage-sheet lists. Tests that
 * touch the global lists or settings flags rely on the fixture's TearDown to release and reset
 * them.
 */
#include "model/uCutItem.h"
#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"
#include "model/uStorageSheet.h"
#include "model/uVeneer.h"
#include "settings/uGlobalSettings.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <functional>

using namespace kestrix;

namespace {

// Builds a one-off element, 100000 by 50000 with count 1 unless given; the trailing false and
// nullptr go to the constructor unchanged.
ICutElementPtr element(const QString &aName, int aWidth = 100000, int aHeight = 50000, int aCount = 1)
{
    return New<TCutElement>(aName, aWidth, aHeight, aCount, false, nullptr);
}

// The production flag is passed through because aggregation keeps wastes with different flags
// apart.
ICutWastePtr waste(const QString &aName, int aWidth, int aHeight, int aCount, bool aUseInProduction)
{
    return New<TCutWaste>(aName, aWidth, aHeight, aCount, aUseInProduction);
}

// Names in display order.
QStringList shown(const IListOfItemsPtr &aList)
{
    QStringList names;
    // Walks display positions and turns each into a storage index through the mapper. Items that
    // are none of the three interfaces add no name, so the result can be shorter than the mapper.
    for (int p = 0; p < aList->Mapper()->Length(); ++p) {
        const IInterfacePtr item = aList->Get(aList->Mapper()->Get(p));
        if (auto *cutItem = dynamic_cast<ICutItem *>(item.get()))
            names << cutItem->GetName();
        else if (auto *veneer = dynamic_cast<IVeneer *>(item.get()))
            names << veneer->GetName();
        else if (auto *set = dynamic_cast<IListOfElements *>(item.get()))
            names << set->GetName();
    }
    return names;
}

// Counts notifications and keeps the last sender. The sender starts as a non-null marker that is
// never dereferenced, so a test can tell that Notify passed nullptr rather than never ran.
class TListWatcher : public TObserver
{
public:
    void Notify(IInterface *aSender) override
    {
        ++fCount;
        fLastSender = aSender;
    }
    int fCount = 0;
    IInterface *fLastSender = reinterpret_cast<IInterface *>(1);
};

// Records the index-changed flag of every call in order, so a test can compare the whole call
// sequence.
class TCursorWatcher : public TSafeInterfacedObject, public IListOfItemsCursorObserver
{
public:
    void CursorChanged(IListOfItemsCursor *, bool aIndexChanged) override { fCalls.push_back(aIndexChanged); }
    std::vector<bool> fCalls;
};

struct ListFixture : ::testing::Test
{
    // Releasing the global lists and clearing both change flags gives each test the starting state
    // checked in ProcessWideListsStartAsTheProgramKnowsThem. Without it, veneers or tools added by
    // one test would break the veneer count of 2 in later tests.
    void TearDown() override
    {
        ReleaseGlobalLists();
        GetGlobalSettings()->GetApplicationSettings()->SetCutToolsChanged(false);
        GetGlobalSettings()->GetApplicationSettings()->SetVeneerChanged(false);
    }
};

} // namespace

TEST(IntegerArray, OperationsOnTheDisplayOrder)
{
    IPtr<TIntegerArray> a = New<TIntegerArray>();
    a->AddRange(3, 0);
    EXPECT_EQ(a->Values(), (std::vector<int>{0, 1, 2, 3}));
    // Every value >= 1 is first raised by one, {0,2,3,4}, then 1 goes in at position 1.
    a->InsertShifting(1, 1);
    EXPECT_EQ(a->Values(), (std::vector<int>{0, 1, 2, 3, 4})) << "values >= 1 move up to make room for 1";
    a->InsertShifting(9, 9);
    EXPECT_EQ(a->Length(), 5) << "a position past the end inserts nothing";
    // Swaps positions 0 and 4, giving {4,1,2,3,0}. The next swap names position 7 and leaves the
    // array as it is.
    a->Exchange(0, 4);
    a->Exchange(0, 7);
    EXPECT_EQ(a->Values(), (std::vector<int>{4, 1, 2, 3, 0}));
    // Removes the three entries at positions 1 to 3 of {4,1,2,3,0}.
    a->DeleteRange(3, 1);
    EXPECT_EQ(a->Values(), (std::vector<int>{4, 0}));
    a->DeleteRange(1, 5);
    EXPECT_EQ(a->Length(), 2) << "a range reaching past the end deletes nothing";
    a->Add(4);
    a->Add(0);
    // {4,0,4,0} keeps the first occurrence of each value, giving {4,0}.
    a->RemoveDuplicateValues();
    EXPECT_EQ(a->Values(), (std::vector<int>{4, 0}));
    a->SortValues();
    EXPECT_EQ(a->First(), 0);
    EXPECT_EQ(a->Last(), 4);
    // Reads past the end and reads of an empty array return -1 rather than failing.
    EXPECT_EQ(a->Get(2), -1);
    EXPECT_EQ(a->IndexOfValue(4), 1);
    EXPECT_EQ(a->IndexOfValue(7), -1);
    a->Clear();
    EXPECT_EQ(a->First(), -1);
}

TEST_F(ListFixture, SortingPermutesOnlyTheDisplayOrder)
{
    IPtr<TListOfElements> list = New<TListOfElements>();
    const ICutElementPtr a = element(QStringLiteral("A"));
    const ICutElementPtr b = element(QStringLiteral("B"));
    list->Add(a);
    list->Add(b);
    list->Add(element(QStringLiteral("C")));
    // The true flag sorts descending. Only the mapper changes, so storage index 0 still holds A.
    SortCutItems(list.get(), ciskName, true);
    EXPECT_EQ(shown(list), QStringList({"C", "B", "A"}));
    EXPECT_EQ(list->GetElement(0), a);
    list->Add(element(QStringLiteral("D")));
    EXPECT_EQ(shown(list), QStringList({"C", "B", "A", "D"}));
    // Remove returns the storage index of the removed item, or -1 if absent, and resets the
    // display to storage order.
    EXPECT_EQ(list->Remove(b), 1);
    EXPECT_EQ(shown(list), QStringList({"A", "C", "D"})) << "a removal falls back to storage order";
    EXPECT_EQ(list->Remove(b), -1);
    list->Insert(1, element(QStringLiteral("E")));
    EXPECT_EQ(shown(list), QStringList({"A", "E", "C", "D"}));
    list->Insert(99, element(QStringLiteral("F")));
    EXPECT_EQ(list->GetElement(4)->GetName(), QStringLiteral("F")) << "an index out of range appends";
}

TEST_F(ListFixture, TiesAreBrokenByTheOtherKindsInOrder)
{
    IPtr<TListOfElements> list = New<TListOfElements>();
    list->Add(element(QStringLiteral("b"), 500, 20));
    list->Add(element(QStringLiteral("a"), 500, 30));
    list->Add(element(QStringLiteral("a"), 500, 10));
    list->Add(element(QStringLiteral("c"), 100, 10));
    // Storage is b 500x20, a 500x30, a 500x10, c 100x10. Ascending width puts c first. Among the
    // 500s, name puts both a entries before b, and height puts a 500x10 before a 500x30, giving
    // {3,2,1,0}. Descending reverses every key, tie-breaks included.
    SortCutItems(list.get(), ciskWidth, false);
    EXPECT_EQ(dynamic_cast<TIntegerArray *>(list->Mapper().get())->Values(), (std::vector<int>{3, 2, 1, 0}));
    SortCutItems(list.get(), ciskWidth, true);
    EXPECT_EQ(dynamic_cast<TIntegerArray *>(list->Mapper().get())->Values(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(ListFixture, NamesSortAsTheirLanguageExpects)
{
    // Keeps the default locale so it can be restored. EXPECT failures don't leave the loop, so the
    // restore still runs.
    const QLocale previous;
    struct
    {
        QLocale::Language language;
        QStringList input, expected;
    } const cases[] = {
        {QLocale::Polish,
         {u"Żaba"_qs, u"zebra"_qs, u"Łata"_qs, u"lato"_qs, u"ćma"_qs, u"Cma"_qs},
         {u"Cma"_qs, u"ćma"_qs, u"lato"_qs, u"Łata"_qs, u"zebra"_qs, u"Żaba"_qs}},
        {QLocale::German,
         {u"Zucker"_qs, u"Bär"_qs, u"Äpfel"_qs, u"apfel"_qs},
         {u"apfel"_qs, u"Äpfel"_qs, u"Bär"_qs, u"Zucker"_qs}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QLocale::languageToString(c.language).toStdString());
        // Name sorting follows the default locale. Polish puts ć after c, Ł after l and Ż after z,
        // while German files Ä with a.
        QLocale::setDefault(QLocale(c.language));
        IPtr<TListOfElements> list = New<TListOfElements>();
        for (const QString &name : c.input)
            list->Add(element(name));
        SortCutItems(list.get(), ciskName, false);
        EXPECT_EQ(shown(list), c.expected);
    }
    QLocale::setDefault(previous);
}

TEST_F(ListFixture, AggregationSumsEqualElementsIntoTheFirst)
{
    IPtr<TListOfElements> list = New<TListOfElements>();
    const ICutElementPtr x = element(QStringLiteral("X"), 1000, 2000, 2);
    list->Add(x);
    list->Add(element(QStringLiteral("Y")));
    list->Add(element(QStringLiteral("X"), 1000, 2000, 3));
    list->Add(element(QStringLiteral("x"), 1000, 2000, 4));
    list->SetModified(false);
    // X(2), Y, X(3), x(4) become X(5), Y, x. The sum goes into the first matching object, which
    // stays the same pointer. The lowercase x stays separate, and the list is marked modified.
    list->Aggregate(true, true);
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->GetElement(0), x);
    EXPECT_EQ(x->GetCount(), 5);
    EXPECT_EQ(list->GetElement(2)->GetName(), QStringLiteral("x")) << "names are compared with letter case";
    EXPECT_TRUE(list->GetModified());
}

TEST_F(ListFixture, WastesAggregateOnlyWithTheSameProductionFlag)
{
    IPtr<TListOfWastes> list = New<TListOfWastes>();
    list->Add(waste(QStringLiteral("w"), 3000, 4000, 1, true));
    list->Add(waste(QStringLiteral("w"), 3000, 4000, 2, false));
    list->Add(waste(QStringLiteral("w"), 3000, 4000, 5, true));
    // Counts 1 and 5 share the production flag and merge to 6, while the count-2 waste stays
    // alone.
    list->Aggregate(false, false);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->GetWaste(0)->GetCount(), 6);
    EXPECT_EQ(list->GetWaste(1)->GetCount(), 2);
    // The area sums count times width times height: (6 + 2) * 3000 * 4000 = 96,000,000.
    EXPECT_DOUBLE_EQ(list->GlobalArea(), 8 * 3000.0 * 4000.0);
    // Even with every comparison flag false, the production flag still keeps the two wastes
    // unequal.
    EXPECT_FALSE(list->AreEqual(list->Get(0).get(), list->Get(1).get(), false, false, false));
}

TEST_F(ListFixture, LockHoldsBackNotificationsUntilUnlock)
{
    IPtr<TListOfElements> list = New<TListOfElements>();
    IPtr<TListWatcher> watcher = New<TListWatcher>();
    const ICutElementPtr a = element(QStringLiteral("A"));
    list->Add(a);
    list->AddObserver(watcher.get());

    // While locked, item edits and additions raise nothing. Unlock sends exactly one notification
    // if anything changed, and none after an empty lock/unlock pair.
    list->Lock();
    a->SetWidth(5000);
    a->SetHeight(6000);
    list->Add(element(QStringLiteral("B")));
    EXPECT_EQ(watcher->fCount, 0);
    list->Unlock();
    EXPECT_EQ(watcher->fCount, 1);
    EXPECT_EQ(watcher->fLastSender, nullptr) << "lists notify without a sender";

    list->Lock();
    list->Unlock();
    EXPECT_EQ(watcher->fCount, 1);

    list->SetModified(false);
    // Unlocked, an item change is forwarded to list observers at once and marks the list modified.
    a->SetCount(9);
    EXPECT_EQ(watcher->fCount, 2) << "an item change passes through the list";
    EXPECT_TRUE(list->GetModified());
    list->RemoveObserver(watcher.get());
}

TEST_F(ListFixture, SetNameIsTrimmedOnTheRightAndReportedOnlyWhenChanged)
{
    IPtr<TListOfElements> list = New<TListOfElements>();
    IPtr<TListWatcher> watcher = New<TListWatcher>();
    list->AddObserver(watcher.get());
    // Only trailing spaces are trimmed, so "  Kitchen  " is stored as "  Kitchen".
    list->SetName(QStringLiteral("  Kitchen  "));
    EXPECT_EQ(list->GetName(), QStringLiteral("  Kitchen"));
    EXPECT_TRUE(list->GetModified());
    list->SetModified(false);
    // This trims to the stored name, so it neither marks the list modified nor notifies. SetUsed
    // below notifies again.
    list->SetName(QStringLiteral("  Kitchen "));
    EXPECT_FALSE(list->GetModified());
    EXPECT_EQ(watcher->fCount, 1);
    list->SetUsed(true);
    EXPECT_EQ(watcher->fCount, 2);
    list->RemoveObserver(watcher.get());
}

TEST_F(ListFixture, CloneOfASetIsANewUncutUnsavedSetWithCopiedElements)
{
    IPtr<TListOfElements> list = New<TListOfElements>();
    list->SetName(QStringLiteral("Order 7"));
    list->SetUsed(true);
    list->SetFileNameHASH(QStringLiteral("order7"));
    list->SetFileNameXML(QStringLiteral("order7.xet"));
    list->Add(element(QStringLiteral("A"), 1000, 2000, 3));
    list->Seeds()->GetSeeds(0)->SetSolSeed(1234);
    // The copy keeps the name but starts modified and unused, with both file names empty. Its
    // elements are new objects that compare equal, and the seeds are copied into a separate
    // object.
    const IListOfElementsPtr copy = CloneAs<IListOfElements>(IPtr<IListOfElements>(list.get()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetName(), QStringLiteral("Order 7"));
    EXPECT_TRUE(copy->GetModified());
    EXPECT_FALSE(copy->GetUsed());
    EXPECT_TRUE(copy->GetFileNameHASH().isEmpty());
    EXPECT_TRUE(copy->GetFileNameXML().isEmpty());
    ASSERT_EQ(copy->Count(), 1);
    EXPECT_NE(copy->GetElement(0), list->GetElement(0));
    EXPECT_TRUE(copy->GetElement(0)->CompareMeTo(list->GetElement(0).get(), true, true, true));
    EXPECT_EQ(copy->Seeds()->GetSeeds(0)->GetSolSeed(), 1234);
    EXPECT_NE(copy->Seeds(), list->Seeds());
}

TEST_F(ListFixture, ElementSetsAreEqualWhateverTheOrderAndSplitting)
{
    IPtr<TListOfElementSets> sets = New<TListOfElementSets>();
    auto makeSet = [](std::initializer_list<ICutElementPtr> aElements) {
        IPtr<TListOfElements> set = New<TListOfElements>();
        for (const ICutElementPtr &e : aElements)
            set->Add(e);
        return set;
    };
    auto one = makeSet({element(u"A"_qs, 1000, 2000, 2), element(u"B"_qs)});
    auto reordered = makeSet({element(u"B"_qs), element(u"A"_qs, 1000, 2000, 2)});
    // Two A entries of count 1 add up to the same A of count 2, so splitting doesn't affect
    // equality.
    auto split = makeSet({element(u"A"_qs, 1000, 2000, 1), element(u"B"_qs), element(u"A"_qs, 1000, 2000, 1)});
    auto other = makeSet({element(u"A"_qs, 1000, 2000, 3), element(u"B"_qs)});
    EXPECT_TRUE(sets->AreEqual(one.get(), reordered.get(), true, true, true));
    EXPECT_TRUE(sets->AreEqual(one.get(), split.get(), true, true, true));
    EXPECT_FALSE(sets->AreEqual(one.get(), other.get(), true, true, true));
    // Only the A count differs, and it stops counting when the first flag is false.
    EXPECT_TRUE(sets->AreEqual(one.get(), other.get(), false, true, true));
    EXPECT_EQ(one->Count(), 2) << "the sets themselves are left alone";
    sets->Add(IListOfElementsPtr(split.get()));
    // Find matches by equality, not identity: one was never added but equals split at index 0.
    EXPECT_EQ(sets->Find(static_cast<IListOfElements *>(one.get())), 0);
}

TEST_F(ListFixture, CursorLosesItsItemWhenTheListShrinksPastIt)
{
    IPtr<TListOfWastes> list = New<TListOfWastes>();
    for (int i = 0; i < 3; ++i)
        list->Add(waste(QString::number(i), 2000, 2000, 1, true));
    IListOfItemsCursorPtr cursor = New<TListOfItemsCursor>(IListOfItemsPtr(list.get()));
    IPtr<TCursorWatcher> watcher = New<TCursorWatcher>();
    cursor->AddObserver(watcher.get());
    // One call, flagged as an index change.
    cursor->SetCurrentIndex(2);
    EXPECT_EQ(watcher->fCalls, std::vector<bool>{true});
    EXPECT_EQ(cursor->CurrentItem(), list->Get(2));
    // Descending by name shows storage 2, 1, 0, so the current item (storage 2) now sits at
    // display position 0.
    SortCutItems(list.get(), ciskName, true);
    EXPECT_EQ(cursor->CurrentPosition(), 0);
    EXPECT_EQ(cursor->ItemAtCurrentPosition(), list->Get(0)) << "a display position read as a storage index";
    // Removing storage index 2 leaves two items. The cursor's index falls out of range and becomes
    // -1, and observers get a call with the flag false.
    list->Remove(list->GetWaste(2));
    EXPECT_EQ(cursor->CurrentIndex(), -1);
    EXPECT_EQ(watcher->fCalls, (std::vector<bool>{true, false}));
    // Setting by item looks up its storage index, 1 here.
    cursor->SetCurrentItem(list->Get(1).get());
    EXPECT_EQ(cursor->CurrentIndex(), 1);
    // A null list resets both the index and the position to -1.
    cursor->SetListOfItems(nullptr);
    EXPECT_EQ(cursor->CurrentIndex(), -1);
    EXPECT_EQ(cursor->CurrentPosition(), -1);
    cursor->RemoveObserver(watcher.get());
}

TEST_F(ListFixture, VeneerSortKeepsTheTwoBuiltInEntriesFirst)
{
    const IListOfVeneerPtr veneers = GlobalVeneerList();
    // The global veneer list starts with two entries, which sorting always keeps at display
    // positions 0 and 1.
    ASSERT_EQ(veneers->Count(), 2);
    for (const char *name : {"Maple", "Beech", "Oak"}) {
        IVeneerPtr veneer = New<TVeneer>();
        veneer->SetName(QString::fromUtf8(name));
        veneers->AddVeneer(veneer, true);
    }
    // Only the added veneers are reordered by name ascending: Beech, Maple, Oak.
    SortVeneers(veneers.get(), ciskName, false);
    EXPECT_EQ(shown(veneers).mid(2), QStringList({"Beech", "Maple", "Oak"}));
    EXPECT_EQ(veneers->Mapper()->Get(0), 0);
    EXPECT_EQ(veneers->Mapper()->Get(1), 1);
}

TEST_F(ListFixture, ElementsSortByEdgeVeneerPlaceInTheVeneerList)
{
    const IListOfVeneerPtr veneers = GlobalVeneerList();
    IVeneerPtr oak = New<TVeneer>();
    oak->SetName(QStringLiteral("Oak"));
    veneers->AddVeneer(oak, true);
    IPtr<TListOfElements> list = New<TListOfElements>();
    const ICutElementPtr withOak = element(u"a"_qs);
    // Oak was appended after the two built-in veneers. Element b gets a GUID that isn't in the
    // list, and c keeps its default.
    withOak->GetElementVeneer()->SetTopVeneerGUID(oak->GetID());
    const ICutElementPtr unknown = element(u"b"_qs);
    unknown->GetElementVeneer()->SetTopVeneerGUID(QUuid::createUuid());
    list->Add(withOak);
    list->Add(unknown);
    list->Add(element(u"c"_qs));
    // Elements are ordered by where their top veneer sits in the veneer list, so b and c come
    // before a.
    SortCutItems(list.get(), ciskVeneerTop, false);
    EXPECT_EQ(shown(list), QStringList({"b", "c", "a"})) << "a missing veneer sorts before listed ones";
}

TEST_F(ListFixture, CutToolsAreAddedOnceAndMarkTheListChanged)
{
    IPtr<TListOfCutTools> tools = New<TListOfCutTools>();
    const ICutToolPtr saw = GlobalCutTools()->GetCutToolIdx(0);
    ASSERT_TRUE(saw);
    // Adding returns the tool's GUID and sets the global cut-tools-changed flag, which TearDown
    // clears.
    const QUuid first = tools->AddCutTool(saw, false);
    EXPECT_FALSE(first.isNull());
    EXPECT_TRUE(GetGlobalSettings()->GetApplicationSettings()->GetCutToolsChanged());
    // Adding an equal tool returns the GUID already stored and leaves the count at 1.
    EXPECT_EQ(tools->AddCutTool(saw, false), first) << "an equal tool is not added again";
    EXPECT_EQ(tools->Count(), 1);
    EXPECT_TRUE(tools->CutToolGUIDExists(first));
    EXPECT_EQ(tools->CutToolIdxFromName(saw->GetName()), 0);
    EXPECT_EQ(tools->IndexOfSameCutParameters(saw.get()), 0);
    tools->RemoveCutTool(saw);
    EXPECT_EQ(tools->Count(), 0);
    // An index out of range gives nullptr.
    EXPECT_EQ(tools->GetCutToolIdx(0), nullptr);
}

TEST_F(ListFixture, ProcessWideListsStartAsTheProgramKnowsThem)
{
    // Sheets and library sets start empty with no current sheet. The veneer cursor starts at index
    // 0, and the only cut tool has a curf width of 4000.
    EXPECT_EQ(GlobalStorageSheets()->Count(), 0);
    EXPECT_EQ(GetStorageSheetsCursor()->CurrentIndex(), -1);
    EXPECT_EQ(GlobalLibrarySets()->Count(), 0);
    EXPECT_EQ(GlobalVeneerList()->Count(), 2);
    EXPECT_EQ(GetVeneersCursor()->CurrentIndex(), 0);
    ASSERT_EQ(GlobalCutTools()->Count(), 1);
    EXPECT_EQ(GlobalCutTools()->GetCutToolIdx(0)->GetCurfWidth(), 4000);
    // Each call returns the same list object.
    EXPECT_EQ(GlobalStorageSheets().get(), GlobalStorageSheets().get());
    EXPECT_FALSE(GetGlobalSettings()->GetApplicationSettings()->GetVeneerChanged());
    EXPECT_FALSE(GetGlobalSettings()->GetApplicationSettings()->GetCutToolsChanged());
}

TEST_F(ListFixture, HiddenSheetIsStoredButNeverShown)
{
    IPtr<TListOfStorageSheets> sheets = New<TListOfStorageSheets>();
    auto sheet = [](const char *aName, bool aVisible) {
        IStorageSheetPtr s = New<TStorageSheet>(true, aVisible);
        s->GetMaterial()->SetName(QString::fromUtf8(aName));
        return s;
    };
    const IStorageSheetPtr a = sheet("A", true);
    const IStorageSheetPtr hidden = sheet("H", false);
    const IStorageSheetPtr b = sheet("B", true);
    sheets->Add(a);
    sheets->Add(hidden);
    sheets->Add(b);
    // Count covers every stored sheet, but the mapper lists only the visible ones, storage 0 and
    // 2.
    EXPECT_EQ(sheets->Count(), 3);
    EXPECT_EQ(dynamic_cast<TIntegerArray *>(sheets->Mapper().get())->Values(), (std::vector<int>{0, 2}));
    // After A is removed, B moves to storage index 1 and the hidden sheet stays stored.
    sheets->Remove(a);
    EXPECT_EQ(dynamic_cast<TIntegerArray *>(sheets->Mapper().get())->Values(), (std::vector<int>{1}));
    // Lookup by GUID also finds hidden sheets. An unknown GUID gives nullptr.
    EXPECT_EQ(sheets->StorageSheet(hidden->GetSheetGUID()), hidden);
    EXPECT_EQ(sheets->StorageSheet(QUuid::createUuid()), nullptr);
    EXPECT_TRUE(sheets->AreEqual(b.get(), b.get(), true, true, true));
    EXPECT_FALSE(sheets->AreEqual(b.get(), hidden.get(), true, true, true));
}

TEST_F(ListFixture, SheetsSortOnTheirMaterial)
{
    IPtr<TListOfStorageSheets> sheets = New<TListOfStorageSheets>();
    for (auto [name, width] : {std::pair{"Oak", 2800000}, {"MDF", 2070000}, {"Birch", 2800000}}) {
        IStorageSheetPtr s = New<TStorageSheet>(true, true);
        s->GetMaterial()->SetName(QString::fromUtf8(name));
        s->GetMaterial()->SetWidth(width);
        sheets->Add(s);
    }
    // Oak 2800000, MDF 2070000 and Birch 2800000 sort by width ascending. MDF comes first, then
    // Birch before Oak on the name tie, giving {1,2,0}.
    SortStorageSheets(sheets.get(), ciskWidth, false);
    EXPECT_EQ(dynamic_cast<TIntegerArray *>(sheets->Mapper().get())->Values(), (std::vector<int>{1, 2, 0}))
        << "equal widths fall back to the name";
}

TEST_F(ListFixture, ElementSetsSortUsedLastAndNewestFirst)
{
    IPtr<TListOfElementSets> sets = New<TListOfElementSets>();
    struct
    {
        const char *name;
        bool used;
        double created;
    } const data[] = {{"old", false, 100}, {"cut", true, 300}, {"new", false, 200}};
    for (const auto &d : data) {
        IPtr<TListOfElements> set = New<TListOfElements>();
        set->SetName(QString::fromUtf8(d.name));
        set->SetUsed(d.used);
        // Creation times are 100 for old, 300 for cut and 200 for new.
        set->SetFileCreationTime(d.created);
        sets->Add(IListOfElementsPtr(set.get()));
    }
    // Unused sets come first, newest first (200, 100), and the used set goes last.
    SortElementSets(sets.get(), ciskTime, true, true, false);
    EXPECT_EQ(shown(sets), QStringList({"new", "old", "cut"}));
    // With the first flag false, the used set is no longer held back, so the order is newest
    // first: 300, 200, 100.
    SortElementSets(sets.get(), ciskTime, false, true, false);
    EXPECT_EQ(shown(sets), QStringList({"cut", "new", "old"}));
    // Storage order old, cut, new, shown in reverse.
    SortElementSets(sets.get(), ciskTime, false, false, true);
    EXPECT_EQ(shown(sets), QStringList({"new", "cut", "old"})) << "storage order, reversed";
}
