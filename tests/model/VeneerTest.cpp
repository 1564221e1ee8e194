/*
 * Exercises the veneer model: the process-wide veneer list with its two built-in kinds, single
 * TVeneer kinds, the TElementVeneer that names one kind for each of an element's four edges, and
 * the list's TestElement check of a cut element. The list, the "veneer changed" flag and the
 * default veneer's thickness setting are shared process-wide, so every test runs in VeneerFixture,
 * which rebuilds the list and restores those settings. TSenderLog observers record each
 * notification's sender, so tests can count notifications and check who sent them. Table-driven
 * cases with SCOPED_TRACE cover one property or edge combination per row.
 */
#include "model/uCutItem.h"
#include "model/uGlobalLists.h"
#include "model/uVeneer.h"
#include "settings/uGlobalSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace kestrix;

namespace {

// Counts notifications and keeps their senders.
class TSenderLog : public TObserver
{
public:
    // Records every notification, a null sender included, so a test can check both how many
    // arrived and which object sent each one.
    void Notify(IInterface *aSender) override { Senders.push_back(aSender); }
    std::vector<IInterface *> Senders;
};

// A painter with no behaviour of its own; the design-table test only compares the pointers it
// hands out.
class TPainter : public TSafeInterfacedObject, public virtual IVeneerDesignPainter
{
};

// Reaches the global application settings, which hold the "veneer changed" flag and the thickness
// the built-in default veneer is made from.
TApplicationSettings &appSettings()
{
    return *GetGlobalSettings()->GetApplicationSettings();
}

// Every test starts from a freshly built process-wide list and leaves none behind, and the "veneer
// list changed" flag is put back as it was.
struct VeneerFixture : ::testing::Test
{
    // Values read in SetUp and written back in TearDown, because tests overwrite both settings.
    bool savedChanged = false;
    int savedAddThick = 0;

    void SetUp() override
    {
        savedChanged = appSettings().GetVeneerChanged();
        savedAddThick = appSettings().GetAddThickToVeneeredItem();
        // After this release the next GlobalVeneerList call builds a fresh list, so kinds added by
        // an earlier test never appear in this one.
        ReleaseVeneerList();
    }
    void TearDown() override
    {
        // Released before the settings are restored, so no list built during the test outlives it.
        ReleaseVeneerList();
        appSettings().SetVeneerChanged(savedChanged);
        appSettings().SetAddThickToVeneeredItem(savedAddThick);
    }

    // A listed kind with a name and thickness.
    static IVeneerPtr addKind(const QString &aName, int aWidth, int aReportAdd = 0)
    {
        // New<TVeneer> already gives the kind a fresh identifier, and passing false to AddVeneer
        // keeps that identifier rather than replacing it.
        IVeneerPtr veneer = New<TVeneer>();
        veneer->SetName(aName);
        veneer->SetWidth(aWidth);
        veneer->SetReportAdd(aReportAdd);
        GlobalVeneerList()->AddVeneer(veneer, false);
        return veneer;
    }
};

// An identifier that no list in these tests contains; it stands for an unlisted kind in lookups,
// edges and comparisons.
const QUuid kUnknownID{0x12345678, 0x1234, 0x1234, 0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde, 0xf0};

} // namespace

// ---- The process-wide list -------------------------------------------------------------------------

TEST_F(VeneerFixture, ProcessWideListHoldsTheTwoBuiltInKindsWithoutMarkingItChanged)
{
    // The flag is cleared and the setting set before the first request, because the list reads the
    // setting only while it is being built.
    appSettings().SetVeneerChanged(false);
    appSettings().SetAddThickToVeneeredItem(500);

    const IListOfVeneerPtr list = GlobalVeneerList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_FALSE(appSettings().GetVeneerChanged());
    // The shared cursor over the list starts at the "no veneer" entry.
    EXPECT_EQ(GetVeneersCursor()->CurrentIndex(), 0);

    const IVeneerPtr none = list->GetVeneerIdx(0);
    // The "no veneer" entry has a null identifier; IndexOfVeneerID(kNoVeneerID) later finds it at
    // index 0.
    EXPECT_TRUE(none->GetID().isNull());
    EXPECT_EQ(none->GetName(), QStringLiteral("<no veneer>"));
    EXPECT_EQ(none->GetWidth(), 0);
    EXPECT_EQ(none->GetReportAdd(), 0);
    EXPECT_EQ(none->GetDesignIndex(), -1);

    const IVeneerPtr standard = list->GetVeneerIdx(1);
    EXPECT_EQ(standard->GetID(), QUuid(QStringLiteral("{00000001-0001-0001-0101-010101010101}")));
    EXPECT_EQ(standard->GetName(), QStringLiteral("veneer"));
    // The default veneer's width is the setting negated: 500 becomes -500.
    EXPECT_EQ(standard->GetWidth(), -500);
    EXPECT_EQ(standard->GetReportAdd(), 0);
    EXPECT_EQ(standard->GetDesignIndex(), 1);
    EXPECT_TRUE(standard->GetUseVeneerWidth());
    EXPECT_TRUE(standard->GetVisible());

    // Made once: later requests answer the same list, and a later setting does not reach it.
    appSettings().SetAddThickToVeneeredItem(800);
    // Later requests answer the same list object rather than building a new one.
    EXPECT_EQ(GlobalVeneerList().get(), list.get());
    // With the setting now 800 the width stays -500, since the list is not rebuilt.
    EXPECT_EQ(GlobalVeneerList()->GetVeneerIdx(1)->GetWidth(), -500);
}

// Shows that ReleaseGlobalLists releases the veneer list as well: 3 kinds before, 2 after the
// rebuild.
TEST_F(VeneerFixture, ReleasingTheListDropsWhatWasAdded)
{
    addKind(QStringLiteral("Oak"), 2000);
    ASSERT_EQ(GlobalVeneerList()->Count(), 3);
    ReleaseGlobalLists();
    EXPECT_EQ(GlobalVeneerList()->Count(), 2);
}

// ---- TVeneer ---------------------------------------------------------------------------------------

TEST_F(VeneerFixture, EachSetterNotifiesWithoutSenderAndMarksTheListChangedOnlyOnAChange)
{
    // One row per setter, so every property is checked the same way on a fresh kind.
    struct Case
    {
        const char *Name;
        std::function<void(IVeneer &)> Set;
    };
    const Case cases[] = {
        {"Name", [](IVeneer &v) { v.SetName(QStringLiteral("Oak")); }},
        {"Width", [](IVeneer &v) { v.SetWidth(2000); }},
        {"DesignIndex", [](IVeneer &v) { v.SetDesignIndex(3); }},
        {"Visible", [](IVeneer &v) { v.SetVisible(false); }},
        {"ReportAdd", [](IVeneer &v) { v.SetReportAdd(30000); }},
        {"UseVeneerWidth", [](IVeneer &v) { v.SetUseVeneerWidth(false); }},
        {"Color", [](IVeneer &v) { v.SetColor(0x00FF00); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        IVeneerPtr veneer = New<TVeneer>();
        IPtr<TSenderLog> log = New<TSenderLog>();
        veneer->AddObserver(log.get());
        // Cleared so the assertion below shows the setter itself set the flag.
        appSettings().SetVeneerChanged(false);

        c.Set(*veneer);
        ASSERT_EQ(log->Senders.size(), 1u);
        // A TVeneer setter announces a change with a null sender, not with itself.
        EXPECT_EQ(log->Senders[0], nullptr);
        EXPECT_TRUE(appSettings().GetVeneerChanged());

        appSettings().SetVeneerChanged(false);
        // Setting the same value again neither notifies nor sets the flag, so only a real change
        // counts.
        c.Set(*veneer);
        EXPECT_EQ(log->Senders.size(), 1u);
        EXPECT_FALSE(appSettings().GetVeneerChanged());
        // Removed before the log goes out of scope at the end of the iteration.
        veneer->RemoveObserver(log.get());
    }
}

TEST_F(VeneerFixture, SettingTheIdentifierIsSilent)
{
    IVeneerPtr veneer = New<TVeneer>();
    IPtr<TSenderLog> log = New<TSenderLog>();
    veneer->AddObserver(log.get());
    appSettings().SetVeneerChanged(false);
    // SetID changes the identifier but neither notifies observers nor sets the "changed" flag.
    veneer->SetID(kUnknownID);
    EXPECT_EQ(veneer->GetID(), kUnknownID);
    EXPECT_TRUE(log->Senders.empty());
    EXPECT_FALSE(appSettings().GetVeneerChanged());
    veneer->RemoveObserver(log.get());
}

TEST_F(VeneerFixture, NewKindsHaveDistinctIdentifiersAndTheDefaults)
{
    IVeneerPtr a = New<TVeneer>();
    IVeneerPtr b = New<TVeneer>();
    // A new kind gets a non-null identifier, and the next kind a different one.
    EXPECT_FALSE(a->GetID().isNull());
    EXPECT_NE(a->GetID(), b->GetID());
    // Defaults: design index -1, visible, veneer width used, colour 0.
    EXPECT_EQ(a->GetDesignIndex(), -1);
    EXPECT_TRUE(a->GetVisible());
    EXPECT_TRUE(a->GetUseVeneerWidth());
    EXPECT_EQ(a->GetColor(), 0u);
}

TEST_F(VeneerFixture, CloneKeepsIdentifierAndValuesAndMarksTheListChanged)
{
    IVeneerPtr source = New<TVeneer>();
    source->SetName(QStringLiteral("Beech \"2mm\""));
    source->SetWidth(2000);
    source->SetReportAdd(30000);
    source->SetDesignIndex(4);
    source->SetVisible(false);
    source->SetUseVeneerWidth(false);
    source->SetColor(0x123456);
    IPtr<TSenderLog> log = New<TSenderLog>();
    source->AddObserver(log.get());
    appSettings().SetVeneerChanged(false);

    // The clone is a separate object that keeps the source's identifier and every value.
    const IVeneerPtr copy = CloneAs<IVeneer>(source);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), source.get());
    EXPECT_EQ(copy->GetID(), source->GetID());
    EXPECT_EQ(copy->GetName(), source->GetName());
    EXPECT_EQ(copy->GetWidth(), 2000);
    EXPECT_EQ(copy->GetReportAdd(), 30000);
    EXPECT_EQ(copy->GetDesignIndex(), 4);
    EXPECT_FALSE(copy->GetVisible());
    EXPECT_FALSE(copy->GetUseVeneerWidth());
    EXPECT_EQ(copy->GetColor(), 0x123456u);
    // Cloning sets the "changed" flag even though nothing was added to the list, yet the source's
    // observers hear nothing.
    EXPECT_TRUE(appSettings().GetVeneerChanged());
    EXPECT_TRUE(log->Senders.empty());
    source->RemoveObserver(log.get());
}

// ---- The list's comparison, additions and removals -------------------------------------------------

TEST_F(VeneerFixture, ListComparisonIgnoresVisibilityButNotAnyOtherValue)
{
    // Comparison is asked of the global list, though neither kind compared needs to be listed.
    const IListOfVeneerPtr list = GlobalVeneerList();
    const IVeneerPtr base = addKind(QStringLiteral("Oak"), 2000, 30000);

    struct Case
    {
        const char *Name;
        std::function<void(IVeneer &)> Change;
        bool Equal;
    };
    const Case cases[] = {
        {"nothing", [](IVeneer &) {}, true},
        {"Visible", [](IVeneer &v) { v.SetVisible(false); }, true},
        {"identifier", [](IVeneer &v) { v.SetID(kUnknownID); }, false},
        {"name letter case", [](IVeneer &v) { v.SetName(QStringLiteral("oak")); }, false},
        {"Width", [](IVeneer &v) { v.SetWidth(2001); }, false},
        {"ReportAdd", [](IVeneer &v) { v.SetReportAdd(0); }, false},
        {"UseVeneerWidth", [](IVeneer &v) { v.SetUseVeneerWidth(false); }, false},
        {"DesignIndex", [](IVeneer &v) { v.SetDesignIndex(7); }, false},
        {"Color", [](IVeneer &v) { v.SetColor(1); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // Each row changes a fresh clone of base, so changes from earlier rows never add up.
        const IVeneerPtr other = CloneAs<IVeneer>(base);
        c.Change(*other);
        // The three flags give the same answer for every row: only visibility is ignored, and the
        // name is compared with its letter case.
        EXPECT_EQ(list->AreEqual(base.get(), other.get(), true, true, true), c.Equal);
        EXPECT_EQ(list->AreEqual(base.get(), other.get(), false, false, false), c.Equal);
    }
    // A cut waste with the same name is not a veneer, so it never compares equal to one.
    IPtr<TCutWaste> notAVeneer = New<TCutWaste>(QStringLiteral("Oak"), 1, 1, 1, true);
    EXPECT_FALSE(list->AreEqual(base.get(), static_cast<ICutWaste *>(notAVeneer.get()), true, true, true));
}

TEST_F(VeneerFixture, AddVeneerSkipsNullAndEqualKindsEvenWhenAskedForANewIdentifier)
{
    const IListOfVeneerPtr list = GlobalVeneerList();
    const IVeneerPtr oak = addKind(QStringLiteral("Oak"), 2000);
    ASSERT_EQ(list->Count(), 3);
    appSettings().SetVeneerChanged(false);

    // A null kind is skipped without error and without changing the count.
    list->AddVeneer(nullptr, true);
    const IVeneerPtr twin = CloneAs<IVeneer>(oak);
    // The twin differs from oak only in visibility, so the list treats it as already listed and
    // skips it.
    twin->SetVisible(false);
    appSettings().SetVeneerChanged(false);
    list->AddVeneer(twin, true);
    list->AddVeneer(oak, true);
    EXPECT_EQ(list->Count(), 3);
    // Because the twin was skipped, the request for a new identifier never took effect on it.
    EXPECT_EQ(twin->GetID(), oak->GetID());
    EXPECT_FALSE(appSettings().GetVeneerChanged());

    // A kind that differs from "no veneer" only in visibility is "no veneer".
    const IVeneerPtr hiddenNone = CloneAs<IVeneer>(list->GetVeneerIdx(0));
    // A hidden copy of index 0 compares equal to "no veneer", so it is skipped too and the count
    // stays 3.
    hiddenNone->SetVisible(false);
    appSettings().SetVeneerChanged(false);
    list->AddVeneer(hiddenNone, false);
    EXPECT_EQ(list->Count(), 3);
    EXPECT_FALSE(appSettings().GetVeneerChanged());
}

TEST_F(VeneerFixture, AddVeneerAppendsObservesAndMarksTheListChanged)
{
    const IListOfVeneerPtr list = GlobalVeneerList();
    IVeneerPtr pine = New<TVeneer>();
    pine->SetName(QStringLiteral("Pine"));
    const QUuid before = pine->GetID();
    IPtr<TSenderLog> log = New<TSenderLog>();
    list->AddObserver(log.get());
    appSettings().SetVeneerChanged(false);

    // Passing true gives the added kind a new identifier, checked below against the one it had.
    list->AddVeneer(pine, true);
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->GetVeneerIdx(2).get(), pine.get());
    EXPECT_NE(pine->GetID(), before);
    EXPECT_TRUE(appSettings().GetVeneerChanged());
    const std::size_t afterAdd = log->Senders.size();
    // At least one notification: the exact number the add sends is not pinned down here.
    EXPECT_GE(afterAdd, 1u);

    // The list passes its kinds' changes on.
    pine->SetWidth(500);
    // The list observes its kinds, so a width change on pine reaches the list's observers too.
    EXPECT_GT(log->Senders.size(), afterAdd);
    list->RemoveObserver(log.get());
}

TEST_F(VeneerFixture, RemoveVeneerRemovesAndMarksTheListChanged)
{
    const IListOfVeneerPtr list = GlobalVeneerList();
    const IVeneerPtr oak = addKind(QStringLiteral("Oak"), 2000);
    appSettings().SetVeneerChanged(false);
    // Removing null changes nothing and leaves the flag cleared.
    list->RemoveVeneer(nullptr);
    EXPECT_FALSE(appSettings().GetVeneerChanged());
    list->RemoveVeneer(oak);
    EXPECT_EQ(list->Count(), 2);
    // Once removed, the identifier is no longer found anywhere in the list.
    EXPECT_EQ(list->IndexOfVeneerID(oak->GetID()), -1);
    EXPECT_TRUE(appSettings().GetVeneerChanged());
}

TEST_F(VeneerFixture, RemoveInVisibleVeneersRemovesRunsOfHiddenKinds)
{
    const IListOfVeneerPtr list = GlobalVeneerList();
    const IVeneerPtr a = addKind(QStringLiteral("A"), 1);
    const IVeneerPtr b = addKind(QStringLiteral("B"), 2);
    const IVeneerPtr c = addKind(QStringLiteral("C"), 3);
    const IVeneerPtr d = addKind(QStringLiteral("D"), 4);
    const IVeneerPtr e = addKind(QStringLiteral("E"), 5);
    // Order is none, default, A, B, C, D, E; hiding B, C and D makes a run of three adjacent
    // hidden kinds.
    for (const IVeneerPtr &hidden : {b, c, d})
        hidden->SetVisible(false);

    // The whole run goes, leaving none, default, A and E: 4 entries, with A at index 2 and E at 3.
    list->RemoveInVisibleVeneers();
    ASSERT_EQ(list->Count(), 4);
    EXPECT_EQ(list->GetVeneerIdx(2).get(), a.get());
    EXPECT_EQ(list->GetVeneerIdx(3).get(), e.get());

    // A hidden kind at the very end is found as well.
    e->SetVisible(false);
    // E is now last and hidden; removing it leaves 3.
    list->RemoveInVisibleVeneers();
    EXPECT_EQ(list->Count(), 3);
}

// ---- Lookups ---------------------------------------------------------------------------------------

TEST_F(VeneerFixture, LookupsAnswerNullOrMinusOneForWhatIsNotListed)
{
    const IListOfVeneerPtr list = GlobalVeneerList();
    const IVeneerPtr oak = addKind(QStringLiteral("Oak"), 2000);

    EXPECT_EQ(list->GetVeneerIdx(2).get(), oak.get());
    // Indexes past the end and below zero both answer null rather than failing.
    EXPECT_FALSE(list->GetVeneerIdx(3));
    EXPECT_FALSE(list->GetVeneerIdx(-1));
    EXPECT_EQ(list->GetVeneerGUID(oak->GetID()).get(), oak.get());
    EXPECT_FALSE(list->GetVeneerGUID(kUnknownID));
    EXPECT_EQ(list->GetVeneerFromName(QStringLiteral("Oak")).get(), oak.get());
    // Name lookup is exact: a different letter case or a trailing space finds nothing.
    EXPECT_FALSE(list->GetVeneerFromName(QStringLiteral("oak")));
    EXPECT_FALSE(list->GetVeneerFromName(QStringLiteral("Oak ")));
    EXPECT_EQ(list->IndexOfVeneerID(oak->GetID()), 2);
    // kNoVeneerID is the identifier of the "no veneer" entry at index 0; an unlisted identifier
    // gives -1.
    EXPECT_EQ(list->IndexOfVeneerID(kNoVeneerID), 0);
    EXPECT_EQ(list->IndexOfVeneerID(kUnknownID), -1);
    EXPECT_TRUE(list->VeneerIDExists(kNoVeneerID));
    EXPECT_FALSE(list->VeneerIDExists(kUnknownID));

    // A list built directly starts empty, without the two built-in kinds the global list has.
    const IPtr<TListOfVeneer> empty = New<TListOfVeneer>();
    EXPECT_FALSE(empty->VeneerIDExists(kNoVeneerID));
    EXPECT_FALSE(empty->GetVeneerIdx(0));
}

TEST_F(VeneerFixture, DesignTableHandsOutEntriesZeroToFifteenOnly)
{
    const IListOfVeneerPtr list = GlobalVeneerList();
    // The table has an entry at index 16 as well, each filled with its own painter so pointers
    // tell them apart.
    TTableOfDesign table;
    for (auto &painter : table.Painters)
        painter = New<TPainter>();
    list->SetTableOfDesign(table);

    for (int i = 0; i <= 15; ++i)
        EXPECT_EQ(list->GetVeneerDesign(i).get(), table.Painters[i].get()) << i;
    // GetVeneerDesign hands out only entries 0 to 15; 16 and -1 give null.
    EXPECT_FALSE(list->GetVeneerDesign(16));
    EXPECT_FALSE(list->GetVeneerDesign(-1));
    // Entry 16 is still kept, and can be read through the whole table.
    EXPECT_EQ(list->GetTableOfDesign().Painters[16].get(), table.Painters[16].get());
}

TEST_F(VeneerFixture, DesignKindIsUsedOnlyByAnotherKind)
{
    const IListOfVeneerPtr list = GlobalVeneerList();
    const IVeneerPtr oak = addKind(QStringLiteral("Oak"), 2000);
    // Oak is the only kind using design 5, so 5 counts as used only when the asking kind is not
    // oak.
    oak->SetDesignIndex(5);

    EXPECT_FALSE(list->DesignKindWasUsedInAnotherVeneer(oak.get(), 5));
    // Design 1 belongs to the default veneer, so it counts as used by another kind.
    EXPECT_TRUE(list->DesignKindWasUsedInAnotherVeneer(oak.get(), 1)); // the default veneer's
    // -1 is never counted as used, although the "no veneer" entry carries it.
    EXPECT_FALSE(list->DesignKindWasUsedInAnotherVeneer(oak.get(), -1));
    const IVeneerPtr fresh = New<TVeneer>();
    // A kind that is not listed is "another" to oak, so design 5 counts as used for it; 6 is used
    // by no one.
    EXPECT_TRUE(list->DesignKindWasUsedInAnotherVeneer(fresh.get(), 5));
    EXPECT_FALSE(list->DesignKindWasUsedInAnotherVeneer(fresh.get(), 6));
    // With no kind given, any listed kind's use counts.
    EXPECT_TRUE(list->DesignKindWasUsedInAnotherVeneer(nullptr, 5));
}

// ---- TElementVeneer --------------------------------------------------------------------------------

TEST_F(VeneerFixture, NewElementVeneerHasNoVeneerOnAnyEdge)
{
    const IPtr<TElementVeneer> edges = New<TElementVeneer>();
    // Index 0 is the top-bottom pair and index 1 the left-right pair; both start empty.
    EXPECT_EQ(edges->GetVeneerSymbol(0), QString());
    EXPECT_EQ(edges->GetVeneerSymbol(1), QString());
    // Every edge of a new element veneer names the "no veneer" entry's identifier.
    const QUuid none = GlobalVeneerList()->GetVeneerIdx(0)->GetID();
    for (const QUuid &id : {edges->GetRightVeneerGUID(), edges->GetLeftVeneerGUID(), edges->GetTopVeneerGUID(),
                            edges->GetBottomVeneerGUID()})
        EXPECT_EQ(id, none);
    EXPECT_EQ(edges->GetTopVeneer().get(), GlobalVeneerList()->GetVeneerIdx(0).get());
}

TEST_F(VeneerFixture, PairSymbolsCountTheVeneeredEdgesOfEachPair)
{
    // A pair's symbol is empty for no veneered edges, "-" for one and "=" for two.
    const QUuid oak = addKind(QStringLiteral("Oak"), 2000)->GetID();
    struct Case
    {
        const char *Name;
        QUuid Top, Bottom, Left, Right;
        const char *TopBottom;
        const char *LeftRight;
    };
    const Case cases[] = {
        {"none", kNoVeneerID, kNoVeneerID, kNoVeneerID, kNoVeneerID, "", ""},
        {"top and bottom", oak, oak, kNoVeneerID, kNoVeneerID, "=", ""},
        {"left only", kNoVeneerID, kNoVeneerID, oak, kNoVeneerID, "", "-"},
        {"all four", oak, oak, oak, oak, "=", "="},
        {"default veneer on the bottom", kNoVeneerID, kDefaultVeneerID, kNoVeneerID, kNoVeneerID, "-", ""},
        {"unlisted kind counts as veneer", kNoVeneerID, kNoVeneerID, kNoVeneerID, kUnknownID, "", "-"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const IPtr<TElementVeneer> edges = New<TElementVeneer>();
        edges->SetTopVeneerGUID(c.Top);
        edges->SetBottomVeneerGUID(c.Bottom);
        edges->SetLeftVeneerGUID(c.Left);
        edges->SetRightVeneerGUID(c.Right);
        // Symbols are compared as plain strings built from the row's Latin-1 text.
        EXPECT_EQ(edges->GetVeneerSymbol(0), QLatin1String(c.TopBottom));
        EXPECT_EQ(edges->GetVeneerSymbol(1), QLatin1String(c.LeftRight));
    }
}

TEST_F(VeneerFixture, EdgeLookupsAnswerTheListedKindOrNull)
{
    const IVeneerPtr oak = addKind(QStringLiteral("Oak"), 2000);
    const IPtr<TElementVeneer> edges = New<TElementVeneer>();
    edges->SetRightVeneerGUID(oak->GetID());
    // An unlisted identifier is kept as set on the edge, but looking its kind up gives null.
    edges->SetLeftVeneerGUID(kUnknownID);
    EXPECT_EQ(edges->GetRightVeneer().get(), oak.get());
    EXPECT_FALSE(edges->GetLeftVeneer());
    EXPECT_EQ(edges->GetLeftVeneerGUID(), kUnknownID);
}

TEST_F(VeneerFixture, EveryEdgeAssignmentNotifiesOnceWithTheElementVeneerAsSender)
{
    const QUuid oak = addKind(QStringLiteral("Oak"), 2000)->GetID();
    const IPtr<TElementVeneer> edges = New<TElementVeneer>();
    IPtr<TSenderLog> log = New<TSenderLog>();
    edges->AddObserver(log.get());

    edges->SetRightVeneerGUID(oak);
    edges->SetLeftVeneerGUID(oak);
    edges->SetTopVeneerGUID(oak);
    edges->SetBottomVeneerGUID(oak);
    // Unlike TVeneer setters, edge setters announce even when the value does not change.
    edges->SetBottomVeneerGUID(oak); // unchanged, still announced
    ASSERT_EQ(log->Senders.size(), 5u);
    for (IInterface *sender : log->Senders)
        EXPECT_EQ(dynamic_cast<IElementVeneer *>(sender), static_cast<IElementVeneer *>(edges.get()));
    edges->RemoveObserver(log.get());
}

TEST_F(VeneerFixture, UpdateLoopFoldsFourEdgesIntoOneNotification)
{
    const QUuid oak = addKind(QStringLiteral("Oak"), 2000)->GetID();
    const IPtr<TElementVeneer> edges = New<TElementVeneer>();
    IPtr<TSenderLog> log = New<TSenderLog>();
    edges->AddObserver(log.get());

    // Inside the loop, notifications and symbol updates wait; EndUpdateLoop sends one notification
    // and recalculates the symbols.
    edges->BeginUpdateLoop();
    edges->SetRightVeneerGUID(oak);
    edges->SetLeftVeneerGUID(oak);
    edges->SetTopVeneerGUID(oak);
    edges->SetBottomVeneerGUID(oak);
    EXPECT_TRUE(log->Senders.empty());
    // Read before EndUpdateLoop, the top-bottom symbol is still the empty one it started with.
    EXPECT_EQ(edges->GetVeneerSymbol(0), QString()); // symbols wait for the end of the loop
    edges->EndUpdateLoop();

    EXPECT_EQ(log->Senders.size(), 1u);
    EXPECT_EQ(edges->GetVeneerSymbol(0), QStringLiteral("="));
    EXPECT_EQ(edges->GetVeneerSymbol(1), QStringLiteral("="));
    edges->RemoveObserver(log.get());
}

TEST_F(VeneerFixture, CloneOfElementVeneerCopiesEdgesAndSymbols)
{
    const QUuid oak = addKind(QStringLiteral("Oak"), 2000)->GetID();
    const IPtr<TElementVeneer> edges = New<TElementVeneer>();
    edges->SetRightVeneerGUID(oak);
    edges->SetTopVeneerGUID(kUnknownID);
    IPtr<TSenderLog> log = New<TSenderLog>();
    edges->AddObserver(log.get());

    // The copy keeps every edge's identifier and the symbols derived from them.
    const IElementVeneerPtr copy = CloneAs<IElementVeneer>(edges);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), static_cast<IElementVeneer *>(edges.get()));
    EXPECT_EQ(copy->GetRightVeneerGUID(), oak);
    EXPECT_EQ(copy->GetTopVeneerGUID(), kUnknownID);
    EXPECT_EQ(copy->GetLeftVeneerGUID(), kNoVeneerID);
    // Top holds an unlisted identifier and right holds oak, so each pair has one veneered edge:
    // "-" and "-".
    EXPECT_EQ(copy->GetVeneerSymbol(0), QStringLiteral("-"));
    EXPECT_EQ(copy->GetVeneerSymbol(1), QStringLiteral("-"));
    EXPECT_TRUE(copy->CompareMeTo(edges.get(), true, true));
    // Cloning notifies none of the source's observers.
    EXPECT_TRUE(log->Senders.empty());
    edges->RemoveObserver(log.get());
}

TEST_F(VeneerFixture, ElementVeneerComparisonUsesKindValuesOrFallsBackToIdentifiers)
{
    const IVeneerPtr oak = addKind(QStringLiteral("Oak"), 2000);
    const IVeneerPtr pine = addKind(QStringLiteral("Pine"), 2000);
    struct Case
    {
        const char *Name;
        QUuid OtherRight;
        QUuid OtherBottom;
        bool Equal;
    };
    const Case cases[] = {
        {"same kinds", oak->GetID(), kUnknownID, true},
        {"another listed kind", pine->GetID(), kUnknownID, false},
        {"no veneer instead", kNoVeneerID, kUnknownID, false},
        {"another unlisted identifier", oak->GetID(), QUuid::createUuid(), false},
        {"listed against unlisted", oak->GetID(), oak->GetID(), false},
    };
    // Right names a listed kind and bottom an unlisted one, so each row tests both ways of
    // comparing.
    const IPtr<TElementVeneer> mine = New<TElementVeneer>();
    mine->SetRightVeneerGUID(oak->GetID());
    mine->SetBottomVeneerGUID(kUnknownID);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const IPtr<TElementVeneer> other = New<TElementVeneer>();
        other->SetRightVeneerGUID(c.OtherRight);
        other->SetBottomVeneerGUID(c.OtherBottom);
        // Each row is checked in both directions and with both flag settings, and the answer never
        // changes.
        EXPECT_EQ(mine->CompareMeTo(other.get(), true, true), c.Equal);
        EXPECT_EQ(other->CompareMeTo(mine.get(), false, false), c.Equal);
    }
    // Comparing with null is always unequal.
    EXPECT_FALSE(mine->CompareMeTo(nullptr, true, true));
}

// ---- The element test ------------------------------------------------------------------------------

TEST_F(VeneerFixture, TestElementReportsMissingKindsPerEdgeAndVeneersTooThickForTheElement)
{
    // Both kinds are 300 thick, but loose does not use its width, so it takes nothing off the
    // element's size.
    const IVeneerPtr thin = addKind(QStringLiteral("Thin"), 300);
    const IVeneerPtr loose = addKind(QStringLiteral("Loose"), 300);
    loose->SetUseVeneerWidth(false);
    const QUuid none = kNoVeneerID;
    struct Case
    {
        const char *Name;
        int Width, Height;
        QUuid Left, Top, Right, Bottom;
        TCutItemErrorStatus Status;
        bool LeftMissing, TopMissing, RightMissing, BottomMissing;
    };
    const Case cases[] = {
        {"no veneer", 600000, 400000, none, none, none, none, ciesOK, false, false, false, false},
        {"unlisted left", 600000, 400000, kUnknownID, none, none, none, ciesVeneerNotExist, true, false, false, false},
        {"unlisted top and bottom", 600000, 400000, none, kUnknownID, none, kUnknownID, ciesVeneerNotExist, false,
         true, false, true},
        {"1500 wide with 300 on one side", 1500, 400000, thin->GetID(), none, none, none, ciesOK, false, false,
         false, false},
        {"900 net width", 1500, 400000, thin->GetID(), none, thin->GetID(), none, ciesVeneerToBig, false, false,
         false, false},
        {"900 net height", 400000, 1500, none, thin->GetID(), none, thin->GetID(), ciesVeneerToBig, false, false,
         false, false},
        {"thickness not counted", 1500, 400000, loose->GetID(), none, loose->GetID(), none, ciesOK, false, false,
         false, false},
        {"exactly 1 mm left", 1600, 1000, thin->GetID(), none, thin->GetID(), none, ciesOK, false, false, false,
         false},
        {"missing wins over too thick", 1500, 400000, thin->GetID(), none, kUnknownID, none, ciesVeneerNotExist,
         false, false, true, false},
    };
    const IListOfVeneerPtr list = GlobalVeneerList();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const IPtr<TCutElement> element = New<TCutElement>(QStringLiteral("E"), c.Width, c.Height, 1, false);
        const IElementVeneerPtr edges = element->GetElementVeneer();
        edges->SetLeftVeneerGUID(c.Left);
        edges->SetTopVeneerGUID(c.Top);
        edges->SetRightVeneerGUID(c.Right);
        edges->SetBottomVeneerGUID(c.Bottom);
        // All four flags start true, so each expectation shows TestElement wrote that flag, false
        // as well as true.
        bool left = true, right = true, top = true, bottom = true;
        EXPECT_EQ(list->TestElement(element.get(), left, right, top, bottom), TCutItemErrorStatusSet(c.Status));
        EXPECT_EQ(left, c.LeftMissing);
        EXPECT_EQ(top, c.TopMissing);
        EXPECT_EQ(right, c.RightMissing);
        EXPECT_EQ(bottom, c.BottomMissing);
        // The overload without flags gives the same status.
        EXPECT_EQ(list->TestElement(element.get()), TCutItemErrorStatusSet(c.Status));
    }
}

TEST_F(VeneerFixture, TestElementWithoutElementIsNoCutItem)
{
    bool left = true, right = true, top = true, bottom = true;
    // With no element the status is "no cut item" and all four flags are cleared.
    EXPECT_EQ(GlobalVeneerList()->TestElement(nullptr, left, right, top, bottom),
              TCutItemErrorStatusSet(ciesNoCutItem));
    EXPECT_FALSE(left || right || top || bottom);
}

TEST_F(VeneerFixture, KindRemovedFromTheListLeavesItsIdentifierOnTheElement)
{
    const IVeneerPtr oak = addKind(QStringLiteral("Oak"), 2000, 30000);
    const IPtr<TCutElement> element = New<TCutElement>(QStringLiteral("E"), 600000, 400000, 1, false);
    element->GetElementVeneer()->SetLeftVeneerGUID(oak->GetID());
    // 600000 less oak's 2000 on the left gives a net width of 598000; the kind's ReportAdd of
    // 30000 plays no part in it.
    EXPECT_EQ(element->GetWidthNetto(opaDoNothing, 0), 598000);

    GlobalVeneerList()->RemoveVeneer(oak);
    // Removing a kind from the list does not touch elements: the edge still holds its identifier.
    EXPECT_EQ(element->GetElementVeneer()->GetLeftVeneerGUID(), oak->GetID());
    EXPECT_FALSE(element->GetElementVeneer()->GetLeftVeneer());
    // With the kind no longer found, nothing is taken off, and the net width is the full 600000.
    EXPECT_EQ(element->GetWidthNetto(opaDoNothing, 0), 600000);
    // The element now names an unlisted kind, so the check reports that the veneer does not exist.
    EXPECT_EQ(GlobalVeneerList()->TestElement(element.get()), TCutItemErrorStatusSet(ciesVeneerNotExist));
}
