/*
 * Checks the cut-item model: an item's periphery and area, setter notifications, clamping of a
 * waste's restricted widths, clones, and comparison. It also checks that an element's net size
 * subtracts the thickness of veneer kinds found in the process-wide veneer list, and that veneer
 * lengths add each kind's report addition. Further tests cover how an element adopts, observes and
 * drops its element veneer, and which warning text a status set selects. The fixture records every
 * notification sender in one log observer, and watched items must be detached in TearDown. Most
 * tests run a table of cases under SCOPED_TRACE.
 */
#include "base/uResourceStrings.h"
#include "model/uCutItem.h"
#include "model/uGlobalLists.h"
#include "model/uVeneer.h"
#include "settings/uGlobalSettings.h"

#include <QDomDocument>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

using namespace kestrix;

namespace {

// Observer that appends each sender passed to Notify, in arrival order, so a test can count
// notifications and check who sent them.
class TSenderLog : public TObserver
{
public:
    void Notify(IInterface *aSender) override { Senders.push_back(aSender); }
    // Never cleared by the observer itself; tests clear it before each step they measure.
    std::vector<IInterface *> Senders;
};

// Items observed by a log; the process-wide veneer list is built afresh for each test and dropped
// after it, and the "veneer list changed" flag is put back.
struct CutItemFixture : ::testing::Test
{
    // One log is shared by every watched item, and the fixture's reference keeps it alive until
    // TearDown has detached it from each of them.
    IPtr<TSenderLog> log = New<TSenderLog>();
    // Items registered through watch, kept so TearDown can remove the log from each one.
    std::vector<IObservedPtr> watched;
    bool savedChanged = false;

    void SetUp() override
    {
        // Read before the test adds any veneer kind, so TearDown can put back the value the test
        // found.
        savedChanged = GetGlobalSettings()->GetApplicationSettings()->GetVeneerChanged();
        ReleaseVeneerList();
    }
    void TearDown() override
    {
        // Observers are removed before the list is released and the flag restored, so no watched
        // item still reports to the log afterwards.
        for (const IObservedPtr &item : watched)
            item->RemoveObserver(log.get());
        watched.clear();
        ReleaseVeneerList();
        GetGlobalSettings()->GetApplicationSettings()->SetVeneerChanged(savedChanged);
    }

    // Every item given the log must pass through here; otherwise TearDown would leave the log
    // registered on it.
    void watch(IObserved *aItem)
    {
        aItem->AddObserver(log.get());
        watched.emplace_back(aItem);
    }

    // Builds a veneer kind and adds it to the global list, returning the ID that edges are set to.
    // Its width is the thickness taken off the net size per veneered edge, unless aUseWidth is
    // false. aReportAdd is the length added per edge to the gross veneer length. For example,
    // addKind(2000) on left and right turns a net width of 600000 into 596000.
    static QUuid addKind(int aWidth, int aReportAdd = 0, bool aUseWidth = true)
    {
        IVeneerPtr veneer = New<TVeneer>();
        veneer->SetName(QStringLiteral("kind %1/%2").arg(aWidth).arg(aReportAdd));
        veneer->SetWidth(aWidth);
        veneer->SetReportAdd(aReportAdd);
        veneer->SetUseVeneerWidth(aUseWidth);
        GlobalVeneerList()->AddVeneer(veneer, false);
        return veneer->GetID();
    }

    // Arguments go in the order name, width, height, count, structure; the defaults give a 600000
    // by 400000 element that is not a structure.
    static IPtr<TCutElement> element(int aWidth = 600000, int aHeight = 400000, int aCount = 1)
    {
        return New<TCutElement>(QStringLiteral("Side"), aWidth, aHeight, aCount, false);
    }

    static void setEdges(ICutElement *aElement, const QUuid &aLeft, const QUuid &aRight, const QUuid &aTop,
                         const QUuid &aBottom)
    {
        const IElementVeneerPtr edges = aElement->GetElementVeneer();
        edges->BeginUpdateLoop();
        edges->SetLeftVeneerGUID(aLeft);
        edges->SetRightVeneerGUID(aRight);
        edges->SetTopVeneerGUID(aTop);
        edges->SetBottomVeneerGUID(aBottom);
        edges->EndUpdateLoop();
    }
};

// An edge set to this ID has no veneer: it is neither counted nor shortened.
const QUuid kNone = kNoVeneerID;
// Never added through addKind, so lookups in the fresh list miss it; the tests show that such an
// edge still counts as veneered but takes off no thickness and adds no report length.
const QUuid kUnknownID{0x12345678, 0x1234, 0x1234, 0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde, 0xf0};

} // namespace

// ---- Derived values of every item ------------------------------------------------------------------

TEST(CutItem, PeripheryAndAreaDoNotOverflow)
{
    constexpr int big = std::numeric_limits<int>::max();
    struct Case
    {
        int Width, Height;
        int Periphery;
        double Area;
    };
    // Periphery is 2 * (width + height), held within int: 2 * (1000 + 2000) = 6000, two maxima
    // clamp to INT_MAX, and 2 * (1 - INT_MAX) clamps to INT_MIN. Area is a double product, so max
    // * max keeps its full value, and -INT_MAX * 1 stays negative.
    const Case cases[] = {
        {1000, 2000, 6000, 2e6},
        {3000000, 2000000, 10000000, 6e12},
        {big, big, big, double(big) * double(big)},
        {-big, 1, std::numeric_limits<int>::min(), -double(big)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height);
        // A bare TCutItem with name, width, height and count, outside the fixture, so no veneer
        // list is involved.
        const IPtr<TCutItem> item = New<TCutItem>(QStringLiteral("I"), c.Width, c.Height, 1);
        EXPECT_EQ(item->GetPeriphery(), c.Periphery);
        EXPECT_DOUBLE_EQ(item->GetArea(), c.Area);
    }
}

TEST_F(CutItemFixture, SettersNotifyOnlyOnARealChangeWithTheItemAsSender)
{
    const IPtr<TCutElement> item = element();
    watch(item.get());
    struct Case
    {
        const char *Name;
        std::function<void(TCutElement &)> Set;
    };
    // The cases run in turn on the same item, so each starts from the values left by the one
    // before. "Name letter case" changes "Top" to "top", which counts as a change because names
    // compare case-sensitively.
    const Case cases[] = {
        {"Name", [](TCutElement &e) { e.SetName(QStringLiteral("Top")); }},
        {"Name letter case", [](TCutElement &e) { e.SetName(QStringLiteral("top")); }},
        {"Width", [](TCutElement &e) { e.SetWidth(700000); }},
        {"Height", [](TCutElement &e) { e.SetHeight(300000); }},
        {"Count", [](TCutElement &e) { e.SetCount(4); }},
        {"Structure", [](TCutElement &e) { e.SetStructure(true); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        log->Senders.clear();
        c.Set(*item);
        ASSERT_EQ(log->Senders.size(), 1u);
        // The sender arrives as IInterface*; both sides are cast to ICutItem* so the comparison is
        // between the same subobject of the item.
        EXPECT_EQ(dynamic_cast<ICutItem *>(log->Senders[0]), static_cast<ICutItem *>(item.get()));
        // A second call with the value just set must not add a notification.
        c.Set(*item);
        EXPECT_EQ(log->Senders.size(), 1u) << "the same value again is no change";
    }
    EXPECT_EQ(item->GetName(), QStringLiteral("top"));
    EXPECT_EQ(item->GetWidth(), 700000);
    EXPECT_EQ(item->GetHeight(), 300000);
    EXPECT_EQ(item->GetCount(), 4);
    EXPECT_TRUE(item->GetStructure());
}

// ---- Wastes and materials --------------------------------------------------------------------------

TEST_F(CutItemFixture, WasteFlagsNotifyOnEveryAssignmentRestrictedWidthsOnlyOnChange)
{
    const IPtr<TCutWaste> waste = New<TCutWaste>(QStringLiteral("W"), 800000, 300000, 1, true);
    EXPECT_FALSE(waste->GetItsFromToUseList());
    EXPECT_FALSE(waste->GetItsPreCutWaste());
    watch(waste.get());
    struct Case
    {
        const char *Name;
        std::function<void(ICutWaste &)> Set;
        // The flags notify on every assignment, so two calls give 2. The restricted widths notify
        // only on a real change, so they give 1.
        std::size_t SecondTime; // notifications after assigning the same value twice
    };
    // ItsFromToUseList is set to false, which it already is, yet both calls still notify.
    const Case cases[] = {
        {"UseInProduction", [](ICutWaste &w) { w.SetUseInProduction(true); }, 2},
        {"ItsFromToUseList", [](ICutWaste &w) { w.SetItsFromToUseList(false); }, 2},
        {"ItsPreCutWaste", [](ICutWaste &w) { w.SetItsPreCutWaste(true); }, 2},
        {"Left", [](ICutWaste &w) { w.SetLeftBaseRestrictedWidth(10000); }, 1},
        {"Top", [](ICutWaste &w) { w.SetTopBaseRestrictedWidth(10000); }, 1},
        {"Right", [](ICutWaste &w) { w.SetRightBaseRestrictedWidth(10000); }, 1},
        {"Bottom", [](ICutWaste &w) { w.SetBottomBaseRestrictedWidth(10000); }, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        log->Senders.clear();
        c.Set(*waste);
        // The same value is assigned twice on purpose, so that the count separates "every
        // assignment" from "only on change".
        c.Set(*waste);
        ASSERT_EQ(log->Senders.size(), c.SecondTime);
        for (IInterface *sender : log->Senders)
            EXPECT_EQ(dynamic_cast<ICutItem *>(sender), static_cast<ICutItem *>(waste.get()));
    }
}

TEST_F(CutItemFixture, RestrictedWidthsAreNeverNegative)
{
    // The four restricted widths are -5, 7, -1 and 0; each negative one is clamped to 0 on
    // construction.
    const IPtr<TCutWaste> waste =
        New<TCutWaste>(QStringLiteral("W"), 800000, 300000, 1, true, true, true, -5, 7, -1, 0);
    EXPECT_EQ(waste->GetLeftBaseRestrictedWidth(), 0);
    EXPECT_EQ(waste->GetTopBaseRestrictedWidth(), 7);
    EXPECT_EQ(waste->GetRightBaseRestrictedWidth(), 0);
    EXPECT_EQ(waste->GetBottomBaseRestrictedWidth(), 0);

    watch(waste.get());
    // Top goes from 7 to -5, which is stored as 0; that differs from 7, so one notification
    // follows.
    waste->SetTopBaseRestrictedWidth(-5);
    EXPECT_EQ(waste->GetTopBaseRestrictedWidth(), 0);
    EXPECT_EQ(log->Senders.size(), 1u);
    waste->SetTopBaseRestrictedWidth(-9); // still 0: no change
    EXPECT_EQ(log->Senders.size(), 1u);
}

TEST(CutItem, WasteAndMaterialClonesCarryEveryField)
{
    const IPtr<TCutWaste> waste =
        New<TCutWaste>(QStringLiteral("W"), 800000, 300000, 3, true, true, false, 1, 2, 3, 4);
    const ICutWastePtr wasteCopy = CloneAs<ICutWaste>(waste);
    ASSERT_TRUE(wasteCopy);
    EXPECT_NE(wasteCopy.get(), static_cast<ICutWaste *>(waste.get()));
    EXPECT_EQ(wasteCopy->GetName(), QStringLiteral("W"));
    EXPECT_EQ(wasteCopy->GetWidth(), 800000);
    EXPECT_EQ(wasteCopy->GetHeight(), 300000);
    EXPECT_EQ(wasteCopy->GetCount(), 3);
    EXPECT_TRUE(wasteCopy->GetUseInProduction());
    EXPECT_TRUE(wasteCopy->GetItsFromToUseList());
    EXPECT_FALSE(wasteCopy->GetItsPreCutWaste());
    EXPECT_EQ(wasteCopy->GetLeftBaseRestrictedWidth(), 1);
    EXPECT_EQ(wasteCopy->GetTopBaseRestrictedWidth(), 2);
    EXPECT_EQ(wasteCopy->GetRightBaseRestrictedWidth(), 3);
    EXPECT_EQ(wasteCopy->GetBottomBaseRestrictedWidth(), 4);

    // Both matrix values are tried, so a copied flag cannot pass just by matching a default.
    for (bool matrix : {true, false}) {
        const IPtr<TCutMaterial> material = New<TCutMaterial>(QStringLiteral("Board"), 2800000, 2070000, 5, matrix);
        const ICutMaterialPtr copy = CloneAs<ICutMaterial>(material);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->GetIsMatrix(), matrix);
        EXPECT_EQ(copy->GetName(), QStringLiteral("Board"));
        EXPECT_EQ(copy->GetWidth(), 2800000);
        EXPECT_EQ(copy->GetHeight(), 2070000);
        EXPECT_EQ(copy->GetCount(), 5);
    }
}

// ---- Net dimensions --------------------------------------------------------------------------------

TEST_F(CutItemFixture, NetDimensionsTakeOffTheCountedThicknessOfListedKinds)
{
    // Two kinds, both 2000 thick; the second is added with its width not counted, so it takes
    // nothing off.
    const QUuid thick = addKind(2000);
    const QUuid uncounted = addKind(2000, 0, false);
    struct Case
    {
        const char *Name;
        QUuid Left, Right, Top, Bottom;
        int NetWidth, NetHeight;
    };
    // Left and right edges reduce the width, and top and bottom reduce the height, by each listed
    // kind's thickness. For example, "unlisted kind" gives 600000 - 2000 = 598000, and "all four"
    // gives 596000 by 396000.
    const Case cases[] = {
        {"left and right", thick, thick, kNone, kNone, 596000, 400000},
        {"top only", kNone, kNone, thick, kNone, 600000, 398000},
        {"thickness not counted", uncounted, uncounted, kNone, kNone, 600000, 400000},
        {"unlisted kind takes off nothing", kUnknownID, thick, kNone, kNone, 598000, 400000},
        {"all four", thick, thick, thick, thick, 596000, 396000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const IPtr<TCutElement> item = element();
        setEdges(item.get(), c.Left, c.Right, c.Top, c.Bottom);
        EXPECT_EQ(item->GetWidthNetto(opaDoNothing, 0), c.NetWidth);
        EXPECT_EQ(item->GetHeightNetto(opaDoNothing, 0), c.NetHeight);
        // Net area and net periphery are derived from the net sides; for "all four" the periphery
        // is 2 * 596000 + 2 * 396000 = 1984000.
        EXPECT_DOUBLE_EQ(item->AreaNetto(opaDoNothing, 0), double(c.NetWidth) * double(c.NetHeight));
        EXPECT_EQ(item->PeripheryNetto(opaDoNothing, 0), 2 * c.NetWidth + 2 * c.NetHeight);
    }
}

TEST_F(CutItemFixture, ClearingUseVeneerWidthOnTheKindRestoresTheGrossWidth)
{
    const QUuid thick = addKind(2000);
    const IPtr<TCutElement> item = element();
    setEdges(item.get(), thick, thick, kNone, kNone);
    ASSERT_EQ(item->GetWidthNetto(opaDoNothing, 0), 596000);
    // Only the kind in the list changes, not the item's edges, yet the next query returns the
    // gross width.
    GlobalVeneerList()->GetVeneerGUID(thick)->SetUseVeneerWidth(false);
    EXPECT_EQ(item->GetWidthNetto(opaDoNothing, 0), 600000);
}

TEST_F(CutItemFixture, NetDimensionsAreRoundedToTheAskedPrecision)
{
    const QUuid odd = addKind(250);
    const IPtr<TCutElement> item = element(600000, 400000);
    setEdges(item.get(), odd, kNone, odd, odd);
    // 599750 and 399500 micrometres.
    struct Case
    {
        TOverPrecisionAction Action;
        int Precision;
        int Width, Height;
    };
    // Precision 0 rounds to steps of 1000 and precision 1 to steps of 100. Rounding 599750 up or
    // to the nearest step gives 600000, and 399500 at exactly half goes up to 400000. Rounding
    // down gives 599000 and 399000 at step 1000, or 599700 at step 100, where 399500 is already on
    // a step.
    const Case cases[] = {
        {opaDoNothing, 0, 599750, 399500},
        {opaRoundUp, 0, 600000, 400000},
        {opaRoundDown, 0, 599000, 399000},
        {opaRoundMath, 0, 600000, 400000},
        {opaRoundDown, 1, 599700, 399500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.Action) << " / " << c.Precision);
        EXPECT_EQ(item->GetWidthNetto(c.Action, c.Precision), c.Width);
        EXPECT_EQ(item->GetHeightNetto(c.Action, c.Precision), c.Height);
    }
}

TEST_F(CutItemFixture, ExplicitNetBaseReplacesTheGrossDimensionUntilCleared)
{
    const QUuid thick = addKind(2000);
    const IPtr<TCutElement> item = element();
    setEdges(item.get(), thick, thick, kNone, kNone);
    watch(item.get());
    // An explicit net base stands in for the gross size before the edge thickness is subtracted:
    // 580000 - 2 * 2000 = 576000. The height has no edges, so it is simply 390000.
    item->SetWidthNetto(580000);
    item->SetHeightNetto(390000);
    // Setting an explicit net base sends no notification.
    EXPECT_TRUE(log->Senders.empty());
    EXPECT_EQ(item->GetWidthNetto(opaDoNothing, 0), 576000);
    EXPECT_EQ(item->GetHeightNetto(opaDoNothing, 0), 390000);
    item->SetWidth(700000);
    // While the explicit base is set, a new gross width has no effect on the net width.
    EXPECT_EQ(item->GetWidthNetto(opaDoNothing, 0), 576000);
    // Zero clears the explicit base, so the net width comes from the gross width again: 700000 -
    // 4000 = 696000.
    item->SetWidthNetto(0);
    EXPECT_EQ(item->GetWidthNetto(opaDoNothing, 0), 696000);
}

TEST_F(CutItemFixture, NetWidthFollowsTheGrossWidthAndTheCloneAgrees)
{
    const QUuid thick = addKind(2000);
    const IPtr<TCutElement> item = element();
    setEdges(item.get(), thick, thick, kNone, kNone);
    item->SetWidth(700000);
    EXPECT_EQ(item->GetWidthNetto(opaDoNothing, 0), 696000);

    const ICutElementPtr copy = CloneAs<ICutElement>(item);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetWidthNetto(opaDoNothing, 0), 696000);

    // 650000 - 4000 = 646000; the second clone is taken after this, so the explicit base is part
    // of what it copies.
    item->SetWidthNetto(650000);
    const ICutElementPtr second = CloneAs<ICutElement>(item);
    EXPECT_EQ(second->GetWidthNetto(opaDoNothing, 0), 646000) << "the explicit base is copied";
}

// ---- Veneer lengths --------------------------------------------------------------------------------

TEST_F(CutItemFixture, VeneerLengthsCountVeneeredEdgesWithTheirReportAddition)
{
    const QUuid band = addKind(2000, 30000);
    struct Case
    {
        const char *Name;
        QUuid Left, Right, Top, Bottom;
        int Count, Net, Gross;
    };
    // Net length sums the side lengths along veneered edges, with left and right at the height and
    // top and bottom at the width. Gross length adds each listed kind's report addition per edge.
    // "All four" gives 2 * 600000 + 2 * 400000 = 2000000 and 2000000 + 4 * 30000 = 2120000. The
    // unlisted ID and the default veneer count as edges but add nothing.
    const Case cases[] = {
        {"none", kNone, kNone, kNone, kNone, 0, 0, 0},
        {"all four", band, band, band, band, 4, 2000000, 2120000},
        {"top and bottom", kNone, kNone, band, band, 2, 1200000, 1260000},
        {"left only", band, kNone, kNone, kNone, 1, 400000, 430000},
        {"unlisted kind counts without addition", kUnknownID, kNone, kNone, kNone, 1, 400000, 400000},
        {"default veneer", kDefaultVeneerID, kNone, kNone, kNone, 1, 400000, 400000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const IPtr<TCutElement> item = element();
        setEdges(item.get(), c.Left, c.Right, c.Top, c.Bottom);
        EXPECT_EQ(item->GetVeneerCount(), c.Count);
        EXPECT_EQ(item->GetLenghtOfVeneerN(), c.Net);
        EXPECT_EQ(item->GetLenghtOfVeneerB(), c.Gross);
    }
}

TEST_F(CutItemFixture, VeneerLengthsFollowEdgeChangesAndTheElementPassesThemOn)
{
    const QUuid band = addKind(2000, 30000);
    const IPtr<TCutElement> item = element();
    watch(item.get());

    // A single edge change outside an update loop: the element recomputes and forwards one
    // notification with itself as sender. The top edge gives a net length of 600000 and a gross
    // length of 630000.
    item->GetElementVeneer()->SetTopVeneerGUID(band);
    EXPECT_EQ(item->GetLenghtOfVeneerN(), 600000);
    EXPECT_EQ(item->GetLenghtOfVeneerB(), 630000);
    ASSERT_EQ(log->Senders.size(), 1u);
    EXPECT_EQ(dynamic_cast<ICutItem *>(log->Senders[0]), static_cast<ICutItem *>(item.get()));

    setEdges(item.get(), band, band, band, band);
    EXPECT_EQ(log->Senders.size(), 2u) << "an update loop is one notification";
    EXPECT_EQ(item->GetVeneerCount(), 4);
}

TEST_F(CutItemFixture, VeneerLengthsFollowTheGrossSize)
{
    const QUuid band = addKind(2000, 30000);
    const IPtr<TCutElement> item = element();
    setEdges(item.get(), band, band, band, band);
    item->SetWidth(700000);
    // The lengths are recomputed when the gross size changes: 2 * 700000 + 2 * 400000, then 2 *
    // 700000 + 2 * 500000 = 2400000, and gross 2400000 + 4 * 30000.
    EXPECT_EQ(item->GetLenghtOfVeneerN(), 2200000);
    item->SetHeight(500000);
    EXPECT_EQ(item->GetLenghtOfVeneerN(), 2400000);
    EXPECT_EQ(item->GetLenghtOfVeneerB(), 2520000);
}

TEST_F(CutItemFixture, VeneerLengthsOfHugeElementsAreHeldAtTheLimit)
{
    // A thickness of 0 keeps the net size at the gross maxima, so the sums below would exceed int
    // and are held at INT_MAX, even with the report additions on top.
    const QUuid band = addKind(0, 30000);
    const IPtr<TCutElement> item = element(std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
    setEdges(item.get(), band, band, band, band);
    EXPECT_EQ(item->GetLenghtOfVeneerN(), std::numeric_limits<int>::max());
    EXPECT_EQ(item->GetLenghtOfVeneerB(), std::numeric_limits<int>::max());
    EXPECT_EQ(item->PeripheryNetto(opaDoNothing, 0), std::numeric_limits<int>::max());
}

// ---- The element veneer of an element --------------------------------------------------------------

TEST_F(CutItemFixture, ElementIsBuiltWithTheGivenElementVeneerOrOneWithoutVeneer)
{
    const QUuid band = addKind(2000, 30000);
    const IPtr<TElementVeneer> edges = New<TElementVeneer>();
    edges->SetLeftVeneerGUID(band);
    // The sixth argument hands in an existing element veneer; the element keeps that very object
    // and computes its lengths from it: 400000 + 30000 for the left edge.
    const IPtr<TCutElement> given =
        New<TCutElement>(QStringLiteral("E"), 600000, 400000, 1, true, IElementVeneerPtr(edges));
    EXPECT_EQ(given->GetElementVeneer().get(), static_cast<IElementVeneer *>(edges.get()));
    EXPECT_EQ(given->GetVeneerCount(), 1);
    EXPECT_EQ(given->GetLenghtOfVeneerB(), 430000);
    // The element registers itself as the only observer of the element veneer it was given.
    EXPECT_EQ(edges->ObserverCount(), 1);

    const IPtr<TCutElement> plain = element();
    ASSERT_TRUE(plain->GetElementVeneer());
    EXPECT_EQ(plain->GetVeneerCount(), 0);
}

TEST_F(CutItemFixture, SettingAnEqualElementVeneerKeepsTheOldOne)
{
    const QUuid band = addKind(2000);
    const IPtr<TCutElement> item = element();
    item->GetElementVeneer()->SetLeftVeneerGUID(band);
    const IElementVeneerPtr old = item->GetElementVeneer();
    watch(item.get());

    // The clone has equal edges, so setting it keeps the old object and sends no notification.
    const IElementVeneerPtr equal = CloneAs<IElementVeneer>(old);
    item->SetElementVeneer(equal);
    EXPECT_EQ(item->GetElementVeneer().get(), old.get());
    EXPECT_TRUE(log->Senders.empty());

    // Null is replaced by a fresh element veneer without edges; this differs from the old left
    // edge, so it notifies once.
    item->SetElementVeneer(nullptr); // null stands for no veneer: a change
    ASSERT_TRUE(item->GetElementVeneer());
    EXPECT_EQ(item->GetVeneerCount(), 0);
    EXPECT_EQ(log->Senders.size(), 1u);
}

TEST_F(CutItemFixture, NewElementVeneerIsObservedAndTheOldOneForgotten)
{
    const QUuid band = addKind(2000, 30000);
    const IPtr<TCutElement> item = element();
    const IElementVeneerPtr old = item->GetElementVeneer();
    watch(item.get());

    const IPtr<TElementVeneer> replacement = New<TElementVeneer>();
    replacement->SetTopVeneerGUID(band);
    item->SetElementVeneer(IElementVeneerPtr(replacement));
    EXPECT_EQ(item->GetElementVeneer().get(), static_cast<IElementVeneer *>(replacement.get()));
    EXPECT_EQ(item->GetLenghtOfVeneerB(), 630000);
    EXPECT_EQ(log->Senders.size(), 1u);

    // After the swap, edits to the old element veneer reach no one: the count stays at the
    // replacement's 1, and the old object has no observers.
    old->SetTopVeneerGUID(band);
    old->SetBottomVeneerGUID(band);
    EXPECT_EQ(log->Senders.size(), 1u) << "the old element veneer no longer reaches the element";
    EXPECT_EQ(item->GetVeneerCount(), 1);
    EXPECT_EQ(dynamic_cast<TObserved *>(old.get())->ObserverCount(), 0);

    // The replacement is observed, so its edit notifies and the count becomes 2 (top and bottom).
    replacement->SetBottomVeneerGUID(band);
    EXPECT_EQ(log->Senders.size(), 2u);
    EXPECT_EQ(item->GetVeneerCount(), 2);
}

TEST_F(CutItemFixture, ElementVeneerOutlivingItsElementNoLongerCallsIt)
{
    const QUuid band = addKind(2000);
    IElementVeneerPtr edges;
    {
        const IPtr<TCutElement> item = element();
        // This extra reference keeps the element veneer alive after the element goes out of scope.
        edges = item->GetElementVeneer();
    }
    // The destroyed element has already unregistered from the element veneer it leaves behind.
    EXPECT_EQ(dynamic_cast<TObserved *>(edges.get())->ObserverCount(), 0);
    edges->SetTopVeneerGUID(band); // would reach a destroyed element if it had not unregistered
}

TEST_F(CutItemFixture, NotificationFromAnotherSenderIsPassedOnWithoutRecomputing)
{
    const QUuid band = addKind(2000, 30000);
    const IPtr<TCutElement> item = element();
    watch(item.get());
    // Null is not the element's own element veneer, so it counts as another sender: the notice is
    // forwarded with the element as sender.
    item->Notify(nullptr);
    ASSERT_EQ(log->Senders.size(), 1u);
    EXPECT_EQ(dynamic_cast<ICutItem *>(log->Senders[0]), static_cast<ICutItem *>(item.get()));
    // An edge changed inside an update loop counts only once the element veneer itself speaks.
    item->GetElementVeneer()->BeginUpdateLoop();
    item->GetElementVeneer()->SetTopVeneerGUID(band);
    // The top edge is already set but not yet announced, and a notice from another sender does not
    // make the element recount.
    item->Notify(nullptr);
    EXPECT_EQ(item->GetVeneerCount(), 0);
    item->GetElementVeneer()->EndUpdateLoop();
    EXPECT_EQ(item->GetVeneerCount(), 1);
}

// ---- Copies and comparison -------------------------------------------------------------------------

TEST_F(CutItemFixture, CopyHasItsOwnEqualElementVeneerAndNoObservers)
{
    const QUuid band = addKind(2000, 30000);
    // Arguments: name, width 700000, height 500000, count 3, structure true.
    const IPtr<TCutElement> item = New<TCutElement>(QStringLiteral("Door"), 700000, 500000, 3, true);
    // Three edges are veneered: left and top with a listed kind, and bottom with an unlisted ID,
    // which still counts.
    setEdges(item.get(), band, kNone, band, kUnknownID);
    watch(item.get());

    const IPtr<ICutElement> copy = CloneAs<ICutElement>(item);
    ASSERT_TRUE(copy);
    // The log watches only the source; the copy starts with no observers.
    EXPECT_EQ(dynamic_cast<TObserved *>(copy.get())->ObserverCount(), 0);
    EXPECT_NE(copy->GetElementVeneer().get(), item->GetElementVeneer().get());
    // The copy has a separate element veneer, but the comparison still finds it equal, counting
    // every field and the additives.
    EXPECT_TRUE(copy->CompareMeTo(item.get(), true, true, true));
    EXPECT_EQ(copy->GetVeneerCount(), 3);
    EXPECT_EQ(copy->GetLenghtOfVeneerB(), item->GetLenghtOfVeneerB());
    // The symbol for edge index 0 carries over to the copy.
    EXPECT_EQ(copy->GetElementVeneer()->GetVeneerSymbol(0), QStringLiteral("="));

    // Editing the copy's edges leaves the source alone.
    copy->GetElementVeneer()->SetRightVeneerGUID(band);
    EXPECT_EQ(item->GetElementVeneer()->GetRightVeneerGUID(), kNone);
    EXPECT_EQ(copy->GetVeneerCount(), 4);
    // The source heard nothing, because only the copy's own element veneer changed.
    EXPECT_TRUE(log->Senders.empty());
}

TEST_F(CutItemFixture, ElementComparisonTestsEveryFieldCountOnlyWhenAsked)
{
    const QUuid band = addKind(2000);
    const IPtr<TCutElement> base = New<TCutElement>(QStringLiteral("Door"), 700000, 500000, 2, true);
    base->GetElementVeneer()->SetLeftVeneerGUID(band);
    struct Case
    {
        const char *Name;
        std::function<void(ICutElement &)> Change;
        bool EqualWithoutCount;
        bool EqualWithCount;
    };
    // The first flag of CompareMeTo decides whether the count is compared; the other two flags do
    // not affect these fields. Names must match exactly, including letter case and trailing space.
    // An explicit net base is not compared.
    const Case cases[] = {
        {"identical", [](ICutElement &) {}, true, true},
        {"count", [](ICutElement &e) { e.SetCount(5); }, true, false},
        {"name letter case", [](ICutElement &e) { e.SetName(QStringLiteral("door")); }, false, false},
        {"name trailing space", [](ICutElement &e) { e.SetName(QStringLiteral("Door ")); }, false, false},
        {"structure", [](ICutElement &e) { e.SetStructure(false); }, false, false},
        {"width", [](ICutElement &e) { e.SetWidth(700001); }, false, false},
        {"height", [](ICutElement &e) { e.SetHeight(1); }, false, false},
        {"edge", [](ICutElement &e) { e.GetElementVeneer()->SetTopVeneerGUID(kUnknownID); }, false, false},
        {"explicit net base", [](ICutElement &e) { e.SetWidthNetto(1000); }, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from a fresh clone of base, so the changes do not pile up as they do in
        // the setter test.
        const ICutElementPtr other = CloneAs<ICutElement>(base);
        c.Change(*other);
        EXPECT_EQ(base->CompareMeTo(other.get(), false, true, true), c.EqualWithoutCount);
        EXPECT_EQ(base->CompareMeTo(other.get(), true, true, true), c.EqualWithCount);
        // Calling the other way round, with every flag false, gives the same answer as the
        // count-free comparison.
        EXPECT_EQ(other->CompareMeTo(base.get(), false, false, false), c.EqualWithoutCount);
    }
    // Comparing with null gives false.
    EXPECT_FALSE(base->CompareMeTo(nullptr, false, false, false));
}

TEST_F(CutItemFixture, ElementComparisonLooksAtAdditivesOnlyWhenAsked)
{
    const IPtr<TCutElement> plain = element();
    const ICutElementPtr annotated = CloneAs<ICutElement>(plain);
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QStringLiteral("<element><label colour=\"red\"/></element>")));
    SupportsWithAdditives<IAdditives>(annotated.get())->ReadAdditivesXML(doc.documentElement());
    ASSERT_FALSE(SupportsWithAdditives<IAdditives>(annotated.get())->GetUnknownXML().isEmpty());

    // Additives are compared only when both of the last two flags are true; clearing either one
    // makes the items equal again.
    EXPECT_FALSE(plain->CompareMeTo(annotated.get(), true, true, true));
    EXPECT_TRUE(plain->CompareMeTo(annotated.get(), true, true, false));
    EXPECT_TRUE(plain->CompareMeTo(annotated.get(), true, false, true));
}

// ---- Warning texts ---------------------------------------------------------------------------------

TEST(CutItem, WarningTextFollowsTheLastRuleThatHolds)
{
    struct Case
    {
        const char *Name;
        std::vector<TCutItemErrorStatus> Statuses;
        bool Width, Height;
        TResString Text;
    };
    // Each status has a rule, and the text comes from the last rule in the order dim, min cut-off,
    // max cut, something wrong that holds. The width and height flags choose between the one-flag,
    // both-flags and no-flag texts. The last case shows the min cut-off rule holds only with a
    // flag set, so the dim no-flag text wins.
    const Case cases[] = {
        {"dim, width", {ciesDim}, true, false, TResString::ErrDimOneFlag},
        {"dim, height", {ciesDim}, false, true, TResString::ErrDimOneFlag},
        {"dim, both", {ciesDim}, true, true, TResString::ErrDimBothFlags},
        {"dim, neither", {ciesDim}, false, false, TResString::ErrDimNoFlag},
        {"min cut-off, width", {ciesMinCutOff}, true, false, TResString::ErrMinCutOffOneFlag},
        {"min cut-off, both", {ciesMinCutOff}, true, true, TResString::ErrMinCutOffBothFlags},
        {"max cut, height", {ciesMaxCutDis}, false, true, TResString::ErrMaxCutDisOneFlag},
        {"max cut, both", {ciesMaxCutDis}, true, true, TResString::ErrMaxCutDisBothFlags},
        {"veneer missing", {ciesVeneerNotExist}, false, false, TResString::ErrVeneerNotExist},
        {"veneer too big", {ciesVeneerToBig}, false, false, TResString::ErrVeneerToBig},
        {"something wrong", {ciesSomethingWrongWithDim}, false, false, TResString::ErrSomethingWrongWithDim},
        {"dim and min cut-off", {ciesDim, ciesMinCutOff}, true, false, TResString::ErrMinCutOffOneFlag},
        {"min cut-off and max cut", {ciesMinCutOff, ciesMaxCutDis}, true, true, TResString::ErrMaxCutDisBothFlags},
        {"max cut and something wrong", {ciesMaxCutDis, ciesSomethingWrongWithDim}, true, false,
         TResString::ErrSomethingWrongWithDim},
        {"dim without flag, min cut-off without flag", {ciesDim, ciesMinCutOff}, false, false,
         TResString::ErrDimNoFlag},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TCutItemErrorStatusSet status;
        for (TCutItemErrorStatus s : c.Statuses)
            status.Include(s);
        // Expected texts are resolved through ResString, so the test compares the resource strings
        // rather than the enum values.
        EXPECT_EQ(CutItemErrorText(status, c.Width, c.Height), ResString(c.Text));
    }
    // With no error status the text is empty, whatever the flags.
    EXPECT_TRUE(CutItemErrorText(ciesOK, true, true).isEmpty());
    // This case compares against the resolved English text itself.
    EXPECT_EQ(CutItemErrorText(ciesVeneerToBig, false, false),
              QStringLiteral("Used veneer is to big for item dimensions."));
}
