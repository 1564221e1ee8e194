/*
 * Checks the cut tool's defaults, which of its setters notify observers, the process-wide list of
 * cut tools, and cloning of tools and sheet settings. A recording observer collects each sender a
 * tool notifies, so a test can count the notifications and check who sent them. The fixture
 * releases the process-wide list before and after each test, so GlobalCutTools rebuilds it holding
 * one standard tool. It also puts back the application's cut-tools-changed flag, which cloning a
 * tool sets. Sheet settings get the same default and clone checks without the fixture.
 */
#include "model/uCutTool.h"
#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"
#include "model/uSheetSettings.h"
#include "settings/uGlobalSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace kestrix;

namespace {

// Keeps every sender in the order of the notifications; the pointers are only compared, never
// used.
class TToolRecorder : public TObserver
{
public:
    void Notify(IInterface *aSender) override { fSenders.push_back(aSender); }
    std::vector<IInterface *> fSenders;
};

// The tests change the process-wide tool list and the "cut tools changed" flag: both are put back.
struct CutToolFixture : ::testing::Test
{
    // Both members are set when the fixture is built, before SetUp, so the saved flag is the one
    // the test found.
    IApplicationSettingsPtr application = GetGlobalSettings()->GetApplicationSettings();
    bool savedChanged = application->GetCutToolsChanged();

    // Releasing first makes each test's first GlobalCutTools call build a fresh list holding only
    // the standard tool, whatever earlier tests added.
    void SetUp() override { ReleaseCutToolList(); }
    void TearDown() override
    {
        ReleaseCutToolList();
        application->SetCutToolsChanged(savedChanged);
    }
};

} // namespace

TEST(CutTool, NewToolIsVisibleAndOtherwiseEmpty)
{
    // A new tool is visible and has no strip kind, zero kerf and distances, both cutting modes
    // off, a null identifier and an empty name.
    IPtr<TCutTool> tool = New<TCutTool>();
    EXPECT_TRUE(tool->GetVisible());
    EXPECT_EQ(tool->GetCutStripeKind(), cskNone);
    EXPECT_EQ(tool->GetCurfWidth(), 0);
    EXPECT_EQ(tool->GetMaxWidthCutDistance(), 0);
    EXPECT_EQ(tool->GetMinWidthCutDistance(), 0);
    EXPECT_EQ(tool->GetMaxDistanceOfCut(), 0);
    EXPECT_FALSE(tool->GetMultiSchemeCutting());
    EXPECT_FALSE(tool->GetPacketCutting());
    EXPECT_TRUE(tool->GetGUID().isNull());
    EXPECT_TRUE(tool->GetName().isEmpty());
}

TEST(CutTool, SettersNotifyByTheirOwnRulesWithTheToolAsSender)
{
    // A row names an assignment and how many notifications it must cause.
    struct Case
    {
        const char *label;
        std::function<void(ICutTool &)> assign;
        int notifications;
    };
    // Each assignment stores what the tool already holds, except where the label says otherwise.
    const Case cases[] = {
        {"same name", [](ICutTool &t) { t.SetName(u"Saw"_qs); }, 0},
        {"other name", [](ICutTool &t) { t.SetName(u"Saw 2"_qs); }, 1},
        {"name differing in case", [](ICutTool &t) { t.SetName(u"saw"_qs); }, 1},
        {"identifier", [](ICutTool &t) { t.SetGUID(QUuid::createUuid()); }, 0},
        {"same visibility", [](ICutTool &t) { t.SetVisible(true); }, 1},
        {"same strip kind", [](ICutTool &t) { t.SetCutStripeKind(cskVertical); }, 1},
        {"same kerf", [](ICutTool &t) { t.SetCurfWidth(3200); }, 1},
        {"same max strip width", [](ICutTool &t) { t.SetMaxWidthCutDistance(600000); }, 1},
        {"same min strip width", [](ICutTool &t) { t.SetMinWidthCutDistance(8000); }, 1},
        {"same max cut", [](ICutTool &t) { t.SetMaxDistanceOfCut(3100000); }, 1},
        {"same multi-scheme", [](ICutTool &t) { t.SetMultiSchemeCutting(true); }, 1},
        {"same packet", [](ICutTool &t) { t.SetPacketCutting(false); }, 1},
    };
    // Renaming notifies only on a change, and the name compare is case-sensitive, so saw after Saw
    // notifies; setting the identifier never notifies, even with a new value; every other setter
    // here notifies once even when it stores the value already held.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        IPtr<TCutTool> tool = New<TCutTool>();
        tool->SetName(u"Saw"_qs);
        tool->SetCutStripeKind(cskVertical);
        tool->SetCurfWidth(3200);
        tool->SetMaxWidthCutDistance(600000);
        tool->SetMinWidthCutDistance(8000);
        tool->SetMaxDistanceOfCut(3100000);
        tool->SetMultiSchemeCutting(true);
        IPtr<TToolRecorder> recorder = New<TToolRecorder>();
        // The recorder is attached after the tool is set up, so only the assignment under test is
        // counted, and it is detached before counting.
        tool->AddObserver(recorder.get());
        c.assign(*tool);
        tool->RemoveObserver(recorder.get());
        ASSERT_EQ(int(recorder->fSenders.size()), c.notifications);
        for (IInterface *sender : recorder->fSenders)
            EXPECT_EQ(sender, static_cast<ICutTool *>(tool.get()));
    }
}

TEST_F(CutToolFixture, ProcessWideListStartsWithTheStandardToolWithoutMarkingToolsChanged)
{
    // The flag is cleared before the list is first built, so the final check shows that building
    // the standard list does not set it.
    application->SetCutToolsChanged(false);
    const IListOfCutToolsPtr list = GlobalCutTools();
    ASSERT_EQ(list->Count(), 1);
    const ICutToolPtr tool = list->GetCutToolIdx(0);
    EXPECT_EQ(tool->GetName(), u"Standard cut tool"_qs);
    EXPECT_EQ(tool->GetCutStripeKind(), cskNone);
    // The standard tool's kerf is 4000, with no strip kind, no distance limits and both cutting
    // modes on.
    EXPECT_EQ(tool->GetCurfWidth(), 4000);
    EXPECT_EQ(tool->GetMaxWidthCutDistance(), 0);
    EXPECT_EQ(tool->GetMinWidthCutDistance(), 0);
    EXPECT_EQ(tool->GetMaxDistanceOfCut(), 0);
    EXPECT_TRUE(tool->GetMultiSchemeCutting());
    EXPECT_TRUE(tool->GetPacketCutting());
    EXPECT_TRUE(tool->GetVisible());
    EXPECT_FALSE(tool->GetGUID().isNull());
    EXPECT_EQ(list->GetCutToolGUID(tool->GetGUID()), tool);
    EXPECT_FALSE(application->GetCutToolsChanged());
    EXPECT_EQ(GetCutToolsCursor()->CurrentIndex(), 0);
    // The cursor over the tools starts at index 0, and repeated calls return the same cursor
    // object.
    EXPECT_EQ(GetCutToolsCursor(), GetCutToolsCursor()) << "made once, then kept";
}

TEST_F(CutToolFixture, MakingTheStandardListKeepsAnEarlierChangeMark)
{
    // A mark set before the list is built is left as it was.
    application->SetCutToolsChanged(true);
    ASSERT_EQ(GlobalCutTools()->Count(), 1);
    EXPECT_TRUE(application->GetCutToolsChanged());
}

TEST_F(CutToolFixture, ReleasedListIsMadeAnewWithAFreshIdentifier)
{
    const ICutToolPtr first = GlobalCutTools()->GetCutToolIdx(0);
    // A second tool makes the list two long, so its return to one after the release shows that the
    // list was made anew.
    GlobalCutTools()->AddCutTool(New<TCutTool>(), true);
    ASSERT_EQ(GlobalCutTools()->Count(), 2);
    ReleaseCutToolList();
    ASSERT_EQ(GlobalCutTools()->Count(), 1);
    const ICutToolPtr second = GlobalCutTools()->GetCutToolIdx(0);
    EXPECT_NE(first, second);
    EXPECT_NE(first->GetGUID(), second->GetGUID());
    // The old tool, still held here, keeps its name after the list that held it is released.
    EXPECT_EQ(first->GetName(), u"Standard cut tool"_qs) << "a holder keeps its tool alive and intact";
}

TEST_F(CutToolFixture, CloneCopiesEveryValueButTheIdentifierAndIsListedAsANewTool)
{
    IPtr<TCutTool> source = New<TCutTool>();
    source->SetName(u"Panel saw"_qs);
    source->SetCutStripeKind(cskHorizontal);
    source->SetCurfWidth(3200);
    source->SetMaxWidthCutDistance(600000);
    source->SetMinWidthCutDistance(8000);
    source->SetMaxDistanceOfCut(3100000);
    source->SetMultiSchemeCutting(true);
    source->SetPacketCutting(false);
    source->SetVisible(false);
    // The source gets an identifier of its own, so the copy's can be told apart from it.
    source->SetGUID(QUuid::createUuid());
    const int listed = GlobalCutTools()->Count();
    application->SetCutToolsChanged(false);

    // Cloning adds the copy to the process-wide list and sets the cut-tools-changed flag; the copy
    // gets a fresh non-null identifier and every other value of the source, visibility included.
    const ICutToolPtr copy = CloneAs<ICutTool>(source);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), static_cast<ICutTool *>(source.get()));
    EXPECT_EQ(copy->GetName(), source->GetName());
    EXPECT_EQ(copy->GetCutStripeKind(), cskHorizontal);
    EXPECT_EQ(copy->GetCurfWidth(), 3200);
    EXPECT_EQ(copy->GetMaxWidthCutDistance(), 600000);
    EXPECT_EQ(copy->GetMinWidthCutDistance(), 8000);
    EXPECT_EQ(copy->GetMaxDistanceOfCut(), 3100000);
    EXPECT_TRUE(copy->GetMultiSchemeCutting());
    EXPECT_FALSE(copy->GetPacketCutting());
    EXPECT_FALSE(copy->GetVisible());
    EXPECT_FALSE(copy->GetGUID().isNull());
    EXPECT_NE(copy->GetGUID(), source->GetGUID());
    EXPECT_EQ(GlobalCutTools()->Count(), listed + 1);
    EXPECT_EQ(GlobalCutTools()->GetCutToolGUID(copy->GetGUID()), copy);
    EXPECT_TRUE(application->GetCutToolsChanged());
    EXPECT_EQ(dynamic_cast<TObserved *>(copy.get())->ObserverCount(), 1) << "only the list observes the copy";
}

TEST(SheetSettings, NewSettingsAreEmptyButAddTheKerfToBothPreCuts)
{
    // Only the two flags that add the kerf to the sheet and waste pre-cuts start on; all numbers
    // start at zero.
    IPtr<TSheetSettings> settings = New<TSheetSettings>();
    EXPECT_FALSE(settings->GetUseSheetRegistry());
    EXPECT_FALSE(settings->GetSheetStructur());
    EXPECT_FALSE(settings->GetUseWasteStorage());
    EXPECT_FALSE(settings->GetItsReel());
    EXPECT_TRUE(settings->GetAddCurfWidthToSheetBase());
    EXPECT_TRUE(settings->GetAddCurfWidthToWasteBase());
    EXPECT_EQ(settings->GetWasteStoragePrecent(), 0.0);
    EXPECT_EQ(settings->GetStripBaseValue(), 0);
    EXPECT_EQ(settings->GetSheetPreCutValues(), (TPreCutValues{0, 0, 0, 0}));
    EXPECT_EQ(settings->GetWastePreCutValues(), (TPreCutValues{0, 0, 0, 0}));
    EXPECT_EQ(settings->GetAutoWasteValues(), (TSheetAutoWasteValues{false, false, false, false, 0.0, 0, 0, 0}));
}

TEST(SheetSettings, CloneCopiesEveryFieldIntoAnIndependentObject)
{
    IPtr<TSheetSettings> source = New<TSheetSettings>();
    source->SetUseSheetRegistry(true);
    source->SetSheetStructur(true);
    source->SetUseWasteStorage(true);
    source->SetItsReel(true);
    source->SetAddCurfWidthToSheetBase(false);
    source->SetAddCurfWidthToWasteBase(false);
    source->SetWasteStoragePrecent(12.5);
    source->SetStripBaseValue(77);
    source->SetSheetPreCutValues({1, 2, 3, 4});
    source->SetWastePreCutValues({5, 6, 7, 8});
    // Every field is set away from its default, so a field left out of the clone would show.
    source->SetAutoWasteValues({true, true, false, true, 1.5e10, 15, 4, 3});

    const ISheetSettingsPtr copy = CloneAs<ISheetSettings>(source);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), static_cast<ISheetSettings *>(source.get()));
    EXPECT_TRUE(copy->GetUseSheetRegistry());
    EXPECT_TRUE(copy->GetSheetStructur());
    EXPECT_TRUE(copy->GetUseWasteStorage());
    EXPECT_TRUE(copy->GetItsReel());
    EXPECT_FALSE(copy->GetAddCurfWidthToSheetBase());
    EXPECT_FALSE(copy->GetAddCurfWidthToWasteBase());
    EXPECT_EQ(copy->GetWasteStoragePrecent(), 12.5);
    EXPECT_EQ(copy->GetStripBaseValue(), 77);
    EXPECT_EQ(copy->GetSheetPreCutValues(), (TPreCutValues{1, 2, 3, 4}));
    EXPECT_EQ(copy->GetWastePreCutValues(), (TPreCutValues{5, 6, 7, 8}));
    EXPECT_EQ(copy->GetAutoWasteValues(), (TSheetAutoWasteValues{true, true, false, true, 1.5e10, 15, 4, 3}));

    // Changing the source after cloning leaves the copy at 77, so the strip base value is not
    // shared.
    source->SetStripBaseValue(1);
    EXPECT_EQ(copy->GetStripBaseValue(), 77);
}
