/*
 * Checks the storage-sheet model against table-driven expectations. It first covers the free
 * functions FitAxis and AxisAdmits, which judge one axis of a cut. It then covers TStorageSheet:
 * work area, dimension checks, element and off-cut tests, off-cut keeping rules, lazy loading of
 * sets, modified state, observer wiring and copying. Sheets read process-wide defaults, engine
 * switches and the global cut-tool list, so SheetFixture installs known values before each test
 * and restores the saved ones after. makeSheet gives every sheet its own listed tool, so kerf,
 * minimum and longest cut can vary by test.
 */
#include "model/uCutItem.h"
#include "model/uCutTool.h"
#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"
#include "model/uSheetSettings.h"
#include "model/uStorageSheet.h"
#include "settings/uGlobalSettings.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace kestrix;

// ---- The axis fit on its own ----------------------------------------------------------------------

namespace {

// One row of the axis table: a label, the values handed to FitAxis (d, A, L) and to TAxisFitRules
// (m, k, E, R), and the cause and maximum the row expects back.
struct AxisCase
{
    const char *label;
    std::int64_t d, A, L, m, k;
    bool E, R;
    TCutItemErrorStatus cause;
    std::int64_t maximum;
};

constexpr std::int64_t D = 1000000;
constexpr std::int64_t K = 4000;
constexpr std::int64_t M = 50000;
// With the values above, N is 1000000 + 50000 + 4000 = 1054000.
constexpr std::int64_t N = D + M + K; // the length a dimension D needs to leave a strip that can be cut off
// Big is the largest 32-bit signed value; the table holds 64-bit values, so rows built from it
// check that sums past that range give sensible answers.
constexpr std::int64_t Big = 2147483647;

} // namespace

// Worked row: "exact, far trim leaves too narrow a strip" passes A = D and L = 1004001. It expects
// ciesMinCutOff with maximum 1004001 - 50000 - 4000 = 950001. Raising L to N = 1054000 turns the
// same row into ciesOK with maximum D. In every ciesOK row the expected maximum equals A.
TEST(AxisFit, FollowsEveryRowOfTheRules)
{
    // cause ciesOK means "fits"; its maximum is then the full work length.
    const AxisCase cases[] = {
        {"longer than the work length", D, D - 1, D + 100000, M, K, true, false, ciesDim, D - 1},
        {"longer than the work length, no exact trim", D, D - 1, D - 1, 0, K, false, true, ciesDim, D - 1},

        {"exact, exact last trim", D, D, D + 5000, M, K, true, false, ciesOK, D},
        {"exact, far trim within a kerf", D, D, D + K, M, K, false, false, ciesOK, D},
        {"exact, far trim leaves too narrow a strip", D, D, D + K + 1, M, K, false, false, ciesMinCutOff,
         D + K + 1 - M - K},
        {"exact, far trim leaves just the minimum", D, D, N, M, K, false, false, ciesOK, D},
        {"exact, no minimum, far trim wider than a kerf", D, D, D + 10000, 0, K, false, false, ciesOK, D},

        {"E R: strip narrower than the minimum", D, D + K + 1, D + K + 1, M, K, true, true, ciesMinCutOff,
         D + K + 1 - M - K},
        {"E R: rest within a kerf is dropped", D, D + 1, D + 1, M, K, true, true, ciesOK, D + 1},
        {"E R: rest of exactly a kerf", D, D + K, D + K, M, K, true, true, ciesOK, D + K},
        {"E R: rest of exactly the minimum", D, N, N, M, K, true, true, ciesOK, N},

        {"E: rest narrower than a kerf", D, D + 1, D + 1, M, K, true, false, ciesDim, D + 1},
        {"E: rest narrower than a kerf, no minimum", D, D + 1, D + 1, 0, K, true, false, ciesDim, D + 1},
        {"E: rest of exactly a kerf", D, D + K, D + 20000, M, K, true, false, ciesOK, D + K},
        {"E: strip narrower than the minimum", D, D + K + 1, D + K + 1, M, K, true, false, ciesMinCutOff,
         D + K + 1 - M - K},
        {"E: strip of exactly the minimum", D, N, N, M, K, true, false, ciesOK, N},

        {"no far trim: rest narrower than a kerf", D, D + 1, D + 1, M, K, false, false, ciesDim, D + 1},
        {"no far trim: strip narrower than the minimum", D, D + K + 1, D + K + 1, M, K, false, true,
         ciesMinCutOff, D + K + 1 - M - K},
        {"no far trim: rest of exactly a kerf", D, D + K, D + K, M, K, false, false, ciesOK, D + K},
        {"no far trim: strip of exactly the minimum", D, N, N, M, K, false, false, ciesOK, N},

        {"narrow far trim: strip narrower than the minimum", D, D + 1, D + K + 1, M, K, false, false,
         ciesMinCutOff, D + K + 1 - M - K},
        {"narrow far trim: the cut runs into the trim", D, D + 1, D + 3000, M, K, false, false, ciesOK, D + 1},
        {"narrow far trim: strip of exactly the minimum", D, N - K, N, M, K, false, false, ciesOK, N - K},
        {"wide far trim: strip narrower than the minimum", D, D + 1, D + 10000, M, K, false, false, ciesMinCutOff,
         D + 10000 - M - K},
        {"wide far trim: strip of exactly the minimum", D, D + 1, N, M, K, false, false, ciesOK, D + 1},
        {"wide far trim, no minimum", D, D + 1, D + 10000, 0, K, false, false, ciesOK, D + 1},

        // Sums that wrap round in 32 bits.
        {"reel: rest narrower than a kerf", Big - 647, Big, Big, Big, Big, true, false, ciesDim, Big},
        {"reel: rest dropped", Big - 647, Big, Big, Big, Big, true, true, ciesOK, Big},
        {"reel, no far trim: rest narrower than a kerf", Big - 647, Big, Big, Big, Big, false, false, ciesDim, Big},
        {"exact, huge minimum", 2000000000, 2000000000, Big, 2000000000, K, false, false, ciesMinCutOff,
         Big - 2000000000 - K},
    };
    // Each row runs alone; SCOPED_TRACE puts its label on any failure so a broken rule is named
    // rather than just numbered.
    for (const AxisCase &c : cases) {
        SCOPED_TRACE(c.label);
        const TAxisFitRules rules{c.m, c.k, c.E, c.R};
        const TAxisFit fit = FitAxis(c.d, c.A, c.L, rules);
        EXPECT_EQ(fit.Cause, c.cause);
        // Bad must agree with Cause: true exactly when the cause is anything but ciesOK.
        EXPECT_EQ(fit.Bad, c.cause != ciesOK);
        EXPECT_EQ(fit.Maximum, c.maximum);
    }
}

// With M = 50000 and K = 4000, only an exact match (D) or a length of at least N = 1054000 is
// admitted. D + K = 1004000 and N - 1 are refused even though the rules drop small rests. With a
// zero minimum, D + 1 is admitted. The Big row expects false, so its sums must not wrap into an
// admission.
TEST(AxisFit, AdmitsOnlyAnExactFitOrARestThatCanBeCutOff)
{
    const TAxisFitRules rules{M, K, true, true};
    EXPECT_TRUE(AxisAdmits(D, D, rules));
    EXPECT_FALSE(AxisAdmits(D - 1, D, rules));
    EXPECT_FALSE(AxisAdmits(D + K, D, rules));
    EXPECT_FALSE(AxisAdmits(N - 1, D, rules));
    EXPECT_TRUE(AxisAdmits(N, D, rules));
    EXPECT_TRUE(AxisAdmits(D + 1, D, TAxisFitRules{0, K, true, true}));
    EXPECT_FALSE(AxisAdmits(Big, Big - 1, TAxisFitRules{Big, Big, true, true}));
}

// ---- Sheets ---------------------------------------------------------------------------------------

namespace {

// Stores each sender passed to Notify in arrival order, null ones included, so a test can compare
// the exact sequence of notifications.
class TSheetRecorder : public TObserver
{
public:
    void Notify(IInterface *aSender) override { fSenders.push_back(aSender); }
    std::vector<IInterface *> fSenders;
};

// Field defaults describe a plain board: 2800000 x 2070000, no grain, zero pre-cuts, kerf 4000
// added at each side, no tool limits, not a reel. makeSheet copies every field onto the sheet's
// settings and tool.
struct SheetShape
{
    int width = 2800000;
    int height = 2070000;
    bool grain = false;
    TPreCutValues preCuts{0, 0, 0, 0};
    bool addKerf = true;
    int kerf = 4000;
    int minCut = 0;
    int maxCut = 0;
    bool reel = false;
};

// Sheets read the process-wide settings and tool list: every test leaves them as it found them.
struct SheetFixture : ::testing::Test
{
    // These initialisers run when gtest builds the fixture, before SetUp, so they capture the
    // values TearDown puts back.
    IGlobalSettingsPtr root = GetGlobalSettings();
    IEngineSettingsPtr engine = root->GetEngineSettings();
    IApplicationSettingsPtr application = root->GetApplicationSettings();
    TDefaultStorageSheetValues savedDefaults = root->GetDefaultStorageSheetValues();
    bool savedExact = engine->GetExactLastBase();
    bool savedReduce = engine->GetReduceRedundBaseCut();
    bool savedToolsChanged = application->GetCutToolsChanged();

    void SetUp() override
    {
        // Called in both SetUp and TearDown, so each test starts from released global lists and
        // leaves them released.
        ReleaseGlobalLists();
        // Birch 18, 2800000 x 2070000, count 7: later tests expect new sheets, copies and tool
        // names to carry these values.
        TDefaultStorageSheetValues defaults;
        defaults.Name = u"Birch 18"_qs;
        defaults.Width = 2800000;
        defaults.Height = 2070000;
        defaults.Count = 7;
        root->SetDefaultStorageSheetValues(defaults);
        // Baseline is exact last trim on and reduction off. CheckDimensions rows override this per
        // row.
        setEngine(true, false);
    }
    void TearDown() override
    {
        ReleaseGlobalLists();
        root->SetDefaultStorageSheetValues(savedDefaults);
        setEngine(savedExact, savedReduce);
        application->SetCutToolsChanged(savedToolsChanged);
    }

    // CheckDimensions reads these switches at every call, so flipping them between calls changes
    // results without rebuilding the sheet.
    void setEngine(bool aExact, bool aReduce)
    {
        engine->SetExactLastBase(aExact);
        engine->SetReduceRedundBaseCut(aReduce);
    }

    // A sheet of the given shape cut with a listed tool of its own.
    static IPtr<TStorageSheet> makeSheet(const SheetShape &aShape)
    {
        // Built with true as the first argument, the sheet counts its sets as already read. With
        // false, the lazy-loading tests below apply instead.
        IPtr<TStorageSheet> sheet = New<TStorageSheet>(true, true);
        sheet->GetMaterial()->SetWidth(aShape.width);
        sheet->GetMaterial()->SetHeight(aShape.height);
        const ISheetSettingsPtr settings = sheet->GetSettings();
        settings->SetSheetStructur(aShape.grain);
        settings->SetSheetPreCutValues(aShape.preCuts);
        settings->SetAddCurfWidthToSheetBase(aShape.addKerf);
        settings->SetItsReel(aShape.reel);
        ICutToolPtr tool = New<TCutTool>();
        tool->SetCurfWidth(aShape.kerf);
        tool->SetMinWidthCutDistance(aShape.minCut);
        tool->SetMaxDistanceOfCut(aShape.maxCut);
        // The tool is put in the global list before being set on the sheet. The tests that later
        // remove it from that list rely on this to see the sheet lose its tool.
        GlobalCutTools()->AddCutTool(tool, true);
        sheet->SetCutTool(tool);
        return sheet;
    }

    // The cast is unchecked; callers pass only objects that derive from TObserved, such as tools
    // and materials.
    static int observers(const IInterfacePtr &aObject)
    {
        return dynamic_cast<TObserved *>(aObject.get())->ObserverCount();
    }
};

} // namespace

// A fresh sheet must copy every default field except the two kerf flags, which always come back
// true. It takes the tool at index 0 of the global list and a non-null GUID distinct from any
// other new sheet's.
TEST_F(SheetFixture, NewSheetTakesTheDefaultsAndTheFirstListedTool)
{
    TDefaultStorageSheetValues defaults = root->GetDefaultStorageSheetValues();
    defaults.Structure = true;
    defaults.UseWasteStorage = true;
    defaults.UseSheetRegistry = true;
    // Precent is read back as a double, so 25 must come back as 25.0.
    defaults.Precent = 25;
    defaults.SheetPreCut = {1000, 2000, 3000, 4000};
    defaults.WastePreCut = {5, 6, 7, 8};
    defaults.StripBaseValue = 123;
    defaults.AutoWaste = {true, true, false, true, 2.5e10, 15, 4, 3};
    defaults.AddCurfWidthToSheetBase = false;
    defaults.AddCurfWidthToWasteBase = false;
    root->SetDefaultStorageSheetValues(defaults);

    IPtr<TStorageSheet> sheet = New<TStorageSheet>(true, true);
    const ICutMaterialPtr material = sheet->GetMaterial();
    EXPECT_EQ(material->GetName(), u"Birch 18"_qs);
    EXPECT_EQ(material->GetWidth(), 2800000);
    EXPECT_EQ(material->GetHeight(), 2070000);
    EXPECT_EQ(material->GetCount(), 7);
    EXPECT_TRUE(material->GetIsMatrix());

    const ISheetSettingsPtr settings = sheet->GetSettings();
    EXPECT_TRUE(settings->GetSheetStructur());
    EXPECT_TRUE(settings->GetUseWasteStorage());
    EXPECT_TRUE(settings->GetUseSheetRegistry());
    EXPECT_FALSE(settings->GetItsReel());
    EXPECT_EQ(settings->GetWasteStoragePrecent(), 25.0);
    EXPECT_EQ(settings->GetSheetPreCutValues(), (TPreCutValues{1000, 2000, 3000, 4000}));
    EXPECT_EQ(settings->GetWastePreCutValues(), (TPreCutValues{5, 6, 7, 8}));
    EXPECT_EQ(settings->GetStripBaseValue(), 123);
    EXPECT_EQ(settings->GetAutoWasteValues(), defaults.AutoWaste);
    EXPECT_TRUE(settings->GetAddCurfWidthToSheetBase()) << "new sheets always add the kerf to their pre-cuts";
    EXPECT_TRUE(settings->GetAddCurfWidthToWasteBase());

    EXPECT_EQ(sheet->GetCutTool(), GlobalCutTools()->GetCutToolIdx(0));
    // A second sheet is built only to compare GUIDs; two new sheets must never share one.
    EXPECT_FALSE(sheet->GetSheetGUID().isNull());
    EXPECT_NE(sheet->GetSheetGUID(), New<TStorageSheet>(true, true)->GetSheetGUID());
    EXPECT_TRUE(sheet->GetSetsReadFromDisk());
    EXPECT_EQ(sheet->ElementSetCount(), 0);
    EXPECT_EQ(sheet->ElementSets()->Count(), 0);
    EXPECT_EQ(sheet->ProductionWastes()->Count(), 0);
    EXPECT_TRUE(sheet->GetFolder().isEmpty());
    EXPECT_TRUE(sheet->GetVisible());
    // The second constructor argument sets visibility: true gave a visible sheet above, false
    // gives a hidden one.
    EXPECT_FALSE(New<TStorageSheet>(true, false)->GetVisible());
}

// Worked default: each of the four sides takes one 4000 kerf, so 2800000 - 8000 = 2792000 by
// 2070000 - 8000 = 2062000. In the mixed rows the negative pre-cut counts as zero, and the 10000
// and 5000 come off to give 2790000 x 2065000. Adding kerfs then gives 2782000 x 2057000. A reel's
// width is 2147483647 whatever the material says.
TEST_F(SheetFixture, WorkAreaTakesPreCutsAndKerfsOff)
{
    struct Case
    {
        const char *label;
        SheetShape shape;
        TMaterialSize area;
    };
    SheetShape plain;
    SheetShape noKerf;
    noKerf.addKerf = false;
    SheetShape negative;
    negative.preCuts = {-10, -10, -10, -10};
    SheetShape negativeNoKerf = negative;
    negativeNoKerf.addKerf = false;
    SheetShape mixed;
    mixed.preCuts = {-1, 10000, 5000, 0};
    mixed.addKerf = false;
    SheetShape mixedKerf = mixed;
    mixedKerf.addKerf = true;
    SheetShape reel;
    reel.reel = true;
    SheetShape reelNoKerf = reel;
    reelNoKerf.addKerf = false;
    SheetShape huge;
    // Every pre-cut at INT_MAX drives the subtraction past int range; the row expects both sides
    // to be pinned at INT_MIN rather than wrap.
    huge.preCuts = {INT_MAX, INT_MAX, INT_MAX, INT_MAX};
    const Case cases[] = {
        {"zero pre-cuts each take a kerf", plain, {2792000, 2062000}},
        {"zero pre-cuts without kerf", noKerf, {2800000, 2070000}},
        {"negative pre-cuts count as zero and take a kerf", negative, {2792000, 2062000}},
        {"negative pre-cuts without kerf", negativeNoKerf, {2800000, 2070000}},
        {"only positive pre-cuts come off", mixed, {2790000, 2065000}},
        {"every side takes a kerf", mixedKerf, {2782000, 2057000}},
        {"a reel is 2147483647 wide", reel, {2147483647 - 8000, 2062000}},
        {"a reel without trims", reelNoKerf, {2147483647, 2070000}},
        {"absurd pre-cuts stay within range", huge, {INT_MIN, INT_MIN}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(makeSheet(c.shape)->GetWorkArea(), c.area);
    }
}

TEST_F(SheetFixture, CheckDimensionsJudgesElementsAgainstWorkAreaAndTool)
{
    struct Case
    {
        const char *label;
        SheetShape shape;
        bool exact, reduce;
        int width, height;
        bool structure;
        TCutItemErrorStatusSet expected;
        bool widthWrong, heightWrong;
        int minimum, maxWidth, maxHeight;
    };
    // Work area here is 2800000 - 8000 by 2070000 - 8000; the maximum columns of most rows repeat
    // it.
    SheetShape plain; // work area 2792000 x 2062000
    SheetShape grain = plain;
    grain.grain = true;
    SheetShape minCut = plain;
    minCut.minCut = 50000;
    SheetShape maxCut = plain;
    maxCut.maxCut = 2000000;
    // 2070000 - 8000 = 2062000 wide and 2072000 - 8000 = 2064000 high, so the sides differ by only
    // 2000, less than a kerf.
    SheetShape nearSquare = minCut; // work area 2062000 x 2064000
    nearSquare.width = 2070000;
    nearSquare.height = 2072000;
    // A square work area whose height keeps more beyond the far trim than its width does.
    SheetShape square = plain;
    square.width = 2070000;
    square.height = 2070000;
    square.addKerf = false;
    // With kerfs off, the two 10000 pre-cuts come off one each per axis, leaving 2060000 x
    // 2060000; the expected maxima of that row show it.
    square.preCuts = {0, 10000, 0, 10000};
    // Builds a status set from a list so each row can state its expectation inline.
    auto set = [](std::initializer_list<TCutItemErrorStatus> aStatuses) {
        TCutItemErrorStatusSet result;
        for (TCutItemErrorStatus s : aStatuses)
            result.Include(s);
        return result;
    };
    // Worked row "turning: the longer height leaves less than a kerf": the 1000000 x 2790000
    // element turns so 2790000 runs along the 2792000 width. That leaves a 2000 rest, narrower
    // than the 4000 kerf, which with exact on and reduce off gives ciesDim on the height. The
    // maxima come back swapped, 2062000 x 2792000, because they are reported in the element's own
    // orientation.
    const Case cases[] = {
        {"fits", plain, true, false, 1000000, 500000, false, set({ciesOK}), false, false, 1000, 2792000, 2062000},
        {"below the minimum in height", plain, true, false, 1000, 500, false, set({ciesDim}), false, true, 1000,
         2792000, 2062000},
        {"below the tool's minimum cut-off", minCut, true, false, 40000, 600000, false, set({ciesMinCutOff}), true,
         false, 50000, 2792000, 2062000},
        {"beyond the longest cut", maxCut, true, false, 2100000, 500000, false, set({ciesMaxCutDis}), true, false,
         1000, 2000000, 2000000},
        {"fits by turning", plain, true, false, 2062000, 2792000, false, set({ciesOK}), false, false, 1000, 2792000,
         2062000},
        {"grain: turning is not allowed", grain, true, false, 1000000, 2792000, true, set({ciesDim}), false, true,
         1000, 2792000, 2062000},
        {"grain sheet, element without grain turns", grain, true, false, 1000000, 2792000, false, set({ciesOK}),
         false, false, 1000, 2792000, 2062000},
        {"grain: too wide only", grain, true, false, 2795000, 1000000, true, set({ciesDim}), true, false, 1000,
         2792000, 2062000},
        {"grain: too wide and too high", grain, true, false, 2800000, 2100000, true, set({ciesSomethingWrongWithDim}),
         true, true, 1000, 2792000, 2062000},
        {"turning: both sides leave less than a kerf", plain, true, false, 2790000, 2060000, false, set({ciesDim}),
         true, true, 1000, 2792000, 2062000},
        {"turning: the longer height leaves less than a kerf", plain, true, false, 1000000, 2790000, false,
         set({ciesDim}), false, true, 1000, 2062000, 2792000},
        {"turning: the rest is dropped when reducing trims", plain, true, true, 2790000, 2060000, false,
         set({ciesOK}), false, false, 1000, 2792000, 2062000},
        {"no exact last trim: the cut may run into the far trim", plain, false, false, 2790000, 1000000, false,
         set({ciesOK}), false, false, 1000, 2792000, 2062000},
        {"fits each axis but leaves no strip to cut off", minCut, true, true, 2790000, 1000000, false,
         set({ciesSomethingWrongWithDim}), false, false, 1000, 2792000 - 54000, 2062000 - 54000},
        {"fits the shorter side both ways", nearSquare, true, true, 2062000, 1000000, false, set({ciesOK}), false,
         false, 1000, 2064000, 2062000},
        {"square element: the width counts as the longer side", plain, true, false, 2060000, 2060000, false,
         set({ciesDim}), false, true, 1000, 2792000, 2062000},
        {"square work area: the longer side goes along the height", square, false, false, 2058000, 1000000, false,
         set({ciesOK}), false, false, 1000, 2060000, 2060000},
        {"strip too narrow along the longer side", minCut, true, false, 2740000, 1000000, false,
         set({ciesMinCutOff}), true, false, 1000, 2792000 - 54000, 2062000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Set before building the sheet, but it would matter just the same after, since the
        // switches are read at the call.
        setEngine(c.exact, c.reduce);
        const IPtr<TStorageSheet> sheet = makeSheet(c.shape);
        TDimensionCheck check;
        // Seeded with -1 so each row proves CheckDimensions writes Minimum rather than leaving it:
        // 1000 normally, 50000 where the tool's minimum cut-off is larger.
        check.Minimum = -1;
        // The fourth argument true judges the element against the work area and tool; the off-cut
        // test below passes false.
        const TCutItemErrorStatusSet result = sheet->CheckDimensions(c.width, c.height, c.structure, true, check);
        EXPECT_EQ(result.Bits(), c.expected.Bits());
        EXPECT_EQ(check.WidthWrong, c.widthWrong);
        EXPECT_EQ(check.HeightWrong, c.heightWrong);
        EXPECT_EQ(check.Minimum, c.minimum);
        // In "fits each axis but leaves no strip to cut off" neither flag is set, yet both maxima
        // drop by 54000, the tool's 50000 minimum plus a 4000 kerf.
        EXPECT_EQ(check.MaximumWidth, c.maxWidth);
        EXPECT_EQ(check.MaximumHeight, c.maxHeight);
    }
}

// The element leaves a 2000 rest along the width: ciesDim while that rest must be cut off exactly,
// ciesOK once reduction drops it. The same sheet gives both answers.
TEST_F(SheetFixture, CheckDimensionsReadsTheEngineSettingsAtEveryCall)
{
    const IPtr<TStorageSheet> sheet = makeSheet(SheetShape{});
    TDimensionCheck check;
    setEngine(true, false);
    EXPECT_EQ(sheet->CheckDimensions(2790000, 1000000, false, true, check), TCutItemErrorStatusSet(ciesDim));
    setEngine(true, true);
    EXPECT_EQ(sheet->CheckDimensions(2790000, 1000000, false, true, check), TCutItemErrorStatusSet(ciesOK));
}

// Widening the kerf from 4000 to 5000 shrinks each axis by 2000, to 2790000 x 2060000. An element
// that fitted exactly no longer does, so the sheet reads its tool at each call.
TEST_F(SheetFixture, CheckDimensionsFollowsTheSheetsToolAsItChanges)
{
    const IPtr<TStorageSheet> sheet = makeSheet(SheetShape{});
    TDimensionCheck check;
    EXPECT_EQ(sheet->CheckDimensions(2792000, 2062000, false, true, check), TCutItemErrorStatusSet(ciesOK));
    sheet->GetCutTool()->SetCurfWidth(5000);
    EXPECT_EQ(sheet->CheckDimensions(2792000, 2062000, false, true, check).Bits(),
              TCutItemErrorStatusSet(ciesDim).Bits());
    EXPECT_EQ(sheet->GetWorkArea(), (TMaterialSize{2790000, 2060000}));
}

// Without a tool no kerf comes off, so the whole 2800000 x 2070000 board is the work area and one
// unit more in width fails.
TEST_F(SheetFixture, SheetWithoutToolIsJudgedAsCutWithoutKerf)
{
    const IPtr<TStorageSheet> sheet = makeSheet(SheetShape{});
    sheet->SetCutTool(nullptr);
    EXPECT_EQ(sheet->GetCutTool(), nullptr);
    EXPECT_EQ(sheet->GetWorkArea(), (TMaterialSize{2800000, 2070000}));
    TDimensionCheck check;
    EXPECT_EQ(sheet->CheckDimensions(2800000, 2070000, false, true, check), TCutItemErrorStatusSet(ciesOK));
    EXPECT_EQ(sheet->CheckDimensions(2800001, 2070000, false, true, check), TCutItemErrorStatusSet(ciesDim));
}

// Fourth argument false judges off-cuts by the raw board: trims, kerf and the 50000 tool minimum
// play no part, the minimum is 1000, and length is capped at 10000000 even on a 20000000 board.
TEST_F(SheetFixture, CheckDimensionsWithoutToolJudgesOffCutsByTheBoardSize)
{
    struct Case
    {
        const char *label;
        int boardWidth, boardHeight;
        int width, height;
        TCutItemErrorStatus expected;
        bool widthWrong, heightWrong;
        int maxWidth, maxHeight;
    };
    const Case cases[] = {
        {"too narrow and too long", 2800000, 2070000, 500, 3000000, ciesDim, true, true, 2800000, 2070000},
        {"the full board ignores trims and kerf", 2800000, 2070000, 2800000, 2070000, ciesOK, false, false, 2800000,
         2070000},
        {"the minimum", 2800000, 2070000, 1000, 1000, ciesOK, false, false, 2800000, 2070000},
        {"never longer than ten metres", 20000000, 500000, 15000000, 1000, ciesDim, true, false, 10000000, 500000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        SheetShape shape;
        shape.width = c.boardWidth;
        shape.height = c.boardHeight;
        shape.minCut = 50000; // the tool plays no part
        const IPtr<TStorageSheet> sheet = makeSheet(shape);
        TDimensionCheck check;
        EXPECT_EQ(sheet->CheckDimensions(c.width, c.height, true, false, check), TCutItemErrorStatusSet(c.expected));
        EXPECT_EQ(check.WidthWrong, c.widthWrong);
        EXPECT_EQ(check.HeightWrong, c.heightWrong);
        EXPECT_EQ(check.Minimum, 1000);
        EXPECT_EQ(check.MaximumWidth, c.maxWidth);
        EXPECT_EQ(check.MaximumHeight, c.maxHeight);
    }
}

// The sheet has grain. The 3000000-wide element is too wide for 2792000, but after its net width
// becomes 2000000 it fits. The 1000000 x 2500000 door turns while it has no grain. With grain it
// cannot turn and 2500000 exceeds the 2062000 height.
TEST_F(SheetFixture, TestElementUsesNetSizeAndGrainWhileTestWasteUsesGrossSize)
{
    SheetShape shape;
    shape.grain = true;
    const IPtr<TStorageSheet> sheet = makeSheet(shape);

    IPtr<TCutElement> element = New<TCutElement>(u"Side"_qs, 3000000, 1000000, 1, false);
    bool widthWrong = false;
    bool heightWrong = false;
    EXPECT_EQ(sheet->TestElement(element.get(), widthWrong, heightWrong), TCutItemErrorStatusSet(ciesDim));
    EXPECT_TRUE(widthWrong);
    EXPECT_FALSE(heightWrong);
    element->SetWidthNetto(2000000);
    EXPECT_EQ(sheet->TestElement(element.get()), TCutItemErrorStatusSet(ciesOK));

    IPtr<TCutElement> tall = New<TCutElement>(u"Door"_qs, 1000000, 2500000, 1, false);
    EXPECT_EQ(sheet->TestElement(tall.get()), TCutItemErrorStatusSet(ciesOK)) << "without grain it turns";
    tall->SetStructure(true);
    TDimensionCheck check;
    EXPECT_EQ(sheet->TestElement(tall.get(), check), TCutItemErrorStatusSet(ciesDim));
    EXPECT_TRUE(check.HeightWrong);
    EXPECT_EQ(check.MaximumHeight, 2062000);

    // TestWaste judges gross size against the board: 500 is below the 1000 minimum and 3000000
    // exceeds 2070000, so both flags are set. The full 2800000 x 2070000 board passes, where an
    // element of that size would not.
    IPtr<TCutWaste> waste = New<TCutWaste>(u"Rest"_qs, 500, 3000000, 1, true);
    EXPECT_EQ(sheet->TestWaste(waste.get(), widthWrong, heightWrong), TCutItemErrorStatusSet(ciesDim));
    EXPECT_TRUE(widthWrong);
    EXPECT_TRUE(heightWrong);
    IPtr<TCutWaste> fullBoard = New<TCutWaste>(u"Board"_qs, 2800000, 2070000, 1, true);
    EXPECT_EQ(sheet->TestWaste(fullBoard.get()), TCutItemErrorStatusSet(ciesOK));
}

// Every overload, given null, returns ciesNoCutItem and clears the flags the caller preset to
// true.
TEST_F(SheetFixture, TestsOfNoItemReportNoCutItemAndClearTheFlags)
{
    const IPtr<TStorageSheet> sheet = makeSheet(SheetShape{});
    bool widthWrong = true;
    bool heightWrong = true;
    TDimensionCheck check;
    check.WidthWrong = true;
    EXPECT_EQ(sheet->TestElement(nullptr), TCutItemErrorStatusSet(ciesNoCutItem));
    EXPECT_EQ(sheet->TestElement(nullptr, widthWrong, heightWrong), TCutItemErrorStatusSet(ciesNoCutItem));
    EXPECT_FALSE(widthWrong || heightWrong);
    EXPECT_EQ(sheet->TestElement(nullptr, check), TCutItemErrorStatusSet(ciesNoCutItem));
    EXPECT_FALSE(check.WidthWrong);
    widthWrong = heightWrong = true;
    EXPECT_EQ(sheet->TestWaste(nullptr), TCutItemErrorStatusSet(ciesNoCutItem));
    EXPECT_EQ(sheet->TestWaste(nullptr, widthWrong, heightWrong), TCutItemErrorStatusSet(ciesNoCutItem));
    EXPECT_FALSE(widthWrong || heightWrong);
    EXPECT_EQ(sheet->TestWaste(nullptr, check), TCutItemErrorStatusSet(ciesNoCutItem));
}

// Each rule set holds four flags and four values. As the labels show, the second to fourth flags
// switch on the area, share and proportion tests, whose values follow in that order. Worked:
// 400000 x 300000 = 1.2e11 reaches an area of 1e11 while 300000 x 300000 = 9e10 misses. 1000000 x
// 600000 = 6e11 reaches the 10 % share of 5.796e11 while 5e11 misses. 1000000 / 100000 = 10 meets
// a 10:1 proportion while 2000000 / 100000 = 20 fails.
TEST_F(SheetFixture, WasteWorthKeepingFollowsTheAutoWasteRules)
{
    struct Case
    {
        const char *label;
        TSheetAutoWasteValues rules;
        bool reel;
        int width, height;
        bool expected;
    };
    // The board is 2800000 x 2070000: 5.796e12, so 10 % is 5.796e11.
    const Case cases[] = {
        {"proportion alone decides nothing", {true, false, false, true, 0, 0, 10, 1}, false, 500000, 400000, false},
        {"area reached", {true, true, false, false, 1e11, 0, 0, 0}, false, 400000, 300000, true},
        {"area missed", {true, true, false, false, 1e11, 0, 0, 0}, false, 300000, 300000, false},
        {"share reached", {true, false, true, false, 0, 10, 0, 0}, false, 1000000, 600000, true},
        {"share missed", {true, false, true, false, 0, 10, 0, 0}, false, 1000000, 500000, false},
        {"a reel has no share to miss", {true, false, true, false, 0, 10, 0, 0}, true, 1000000, 500000, true},
        {"area reached but share missed", {true, true, true, false, 1e11, 10, 0, 0}, false, 1000000, 500000, false},
        {"slender within the proportion", {true, true, false, true, 1e10, 0, 10, 1}, false, 1000000, 100000, true},
        {"too slender", {true, true, false, true, 1e10, 0, 10, 1}, false, 2000000, 100000, false},
        {"proportion either way round", {true, true, false, true, 1e10, 0, 1, 10}, false, 100000, 1000000, true},
        {"proportion with a zero term is unbounded", {true, true, false, true, 1e10, 0, 5, 0}, false, 5000000,
         10000, true},
        {"the automat switch is the caller's", {false, true, false, false, 1e11, 0, 0, 0}, false, 400000, 300000,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        SheetShape shape;
        shape.reel = c.reel;
        const IPtr<TStorageSheet> sheet = makeSheet(shape);
        sheet->GetSettings()->SetAutoWasteValues(c.rules);
        IPtr<TCutWaste> waste = New<TCutWaste>(u"Rest"_qs, c.width, c.height, 1, true);
        EXPECT_EQ(sheet->IsWasteWorthKeeping(waste.get()), c.expected);
    }
    // A null off-cut is never worth keeping.
    EXPECT_FALSE(makeSheet(SheetShape{})->IsWasteWorthKeeping(nullptr));
}

// The count set before loading stands in for the real one until the sets are read. Merely counting
// neither loads nor marks the sheet modified.
TEST_F(SheetFixture, LibrarySheetLoadsItsSetsOnceOnFirstUse)
{
    IPtr<TStorageSheet> sheet = New<TStorageSheet>(false, true);
    sheet->SetFolder(u"/library/birch"_qs);
    int loads = 0;
    // The loader captures loads by reference; it runs only while this test's locals are alive.
    sheet->SetSetsLoader([&loads](TStorageSheet &aSheet) {
        ++loads;
        aSheet.ElementSets()->Add(New<TListOfElements>());
        aSheet.AddWaste(New<TCutWaste>(u"Rest"_qs, 500000, 400000, 1, true));
    });
    sheet->SetCountOfSetsOnlyBeforReadFromaDisk(3);
    EXPECT_EQ(sheet->ElementSetCount(), 3);
    EXPECT_FALSE(sheet->GetSetsReadFromDisk());
    EXPECT_FALSE(sheet->IsModified()) << "nothing loaded, nothing modified";
    EXPECT_EQ(loads, 0);

    // The first call to ProductionWastes triggers the loader, which adds one set and one off-cut.
    // Later calls find the sets read and do not load again.
    EXPECT_EQ(sheet->ProductionWastes()->Count(), 1);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(sheet->GetSetsReadFromDisk());
    EXPECT_EQ(sheet->ElementSets()->Count(), 1);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(sheet->ElementSetCount(), 1) << "the loaded list counts now";
    // Once the sets are read, the placeholder count is ignored and only the loaded list counts.
    sheet->SetCountOfSetsOnlyBeforReadFromaDisk(9);
    EXPECT_EQ(sheet->ElementSetCount(), 1);
}

// A library sheet with no folder has nothing to load, so first use marks its sets read without
// calling the loader.
TEST_F(SheetFixture, SheetWithoutFolderIsMarkedReadWithoutLoading)
{
    IPtr<TStorageSheet> sheet = New<TStorageSheet>(false, true);
    int loads = 0;
    sheet->SetSetsLoader([&loads](TStorageSheet &) { ++loads; });
    EXPECT_EQ(sheet->ElementSets()->Count(), 0);
    EXPECT_TRUE(sheet->GetSetsReadFromDisk());
    EXPECT_EQ(loads, 0);
}

// The sheet reports modified whenever one of its sets or its off-cut list is. Clearing those
// lists' flags clears the sheet's state too.
TEST_F(SheetFixture, ModifiedWhenASetOrTheOffCutStockIsModified)
{
    IPtr<TStorageSheet> sheet = New<TStorageSheet>(true, true);
    IPtr<TListOfElements> order = New<TListOfElements>();
    sheet->ElementSets()->Add(order);
    // Clearing the new set's own flag first makes the sheet's state depend on it alone.
    order->SetModified(false);
    EXPECT_FALSE(sheet->IsModified());
    order->SetModified(true);
    EXPECT_TRUE(sheet->IsModified());
    order->SetModified(false);
    sheet->AddWaste(New<TCutWaste>(u"Rest"_qs, 500000, 400000, 1, true));
    EXPECT_TRUE(sheet->IsModified());
    sheet->ProductionWastes()->SetModified(false);
    EXPECT_FALSE(sheet->IsModified());
}

// Of the six changes, only three notify. The new set reports the sheet itself as sender; the
// material rename and kerf change report null. Visibility, folder and reel changes send nothing.
TEST_F(SheetFixture, NotifiesItselfForItsSetsAndNoSenderForMaterialAndTool)
{
    const IPtr<TStorageSheet> sheet = makeSheet(SheetShape{});
    IPtr<TSheetRecorder> recorder = New<TSheetRecorder>();
    sheet->AddObserver(recorder.get());
    // The cast yields the same IInterface pointer the sheet passes when it notifies as itself, so
    // the comparison below can match it.
    IInterface *self = static_cast<IStorageSheet *>(sheet.get());

    sheet->ElementSets()->Add(New<TListOfElements>());
    sheet->GetMaterial()->SetName(u"Oak 18"_qs);
    sheet->GetCutTool()->SetCurfWidth(3000);
    sheet->SetVisible(false);
    sheet->SetFolder(u"x"_qs);
    sheet->GetSettings()->SetItsReel(true);
    EXPECT_EQ(recorder->fSenders, (std::vector<IInterface *>{self, nullptr, nullptr}));

    // A replaced material or tool no longer speaks for the sheet; the new one does.
    const ICutMaterialPtr oldMaterial = sheet->GetMaterial();
    const ICutMaterialPtr newMaterial = New<TCutMaterial>(u"Pine"_qs, 1000000, 1000000, 1, true);
    sheet->SetMaterial(newMaterial);
    const ICutToolPtr oldTool = sheet->GetCutTool();
    ICutToolPtr newTool = New<TCutTool>();
    GlobalCutTools()->AddCutTool(newTool, true);
    sheet->SetCutTool(newTool);
    EXPECT_EQ(sheet->GetCutTool(), newTool);
    // Cleared so only notifications from the old and new material and tool are counted.
    recorder->fSenders.clear();
    oldMaterial->SetName(u"Beech"_qs);
    oldTool->SetCurfWidth(1000);
    EXPECT_TRUE(recorder->fSenders.empty());
    newMaterial->SetWidth(900000);
    newTool->SetPacketCutting(true);
    EXPECT_EQ(recorder->fSenders.size(), 2u);
    sheet->RemoveObserver(recorder.get());
}

// Before removal the tool is observed twice: by the global list and by the sheet. Leaving the list
// drops it from the sheet's getter and leaves one observer. Destroying the sheet must drop the
// rest, for the tool and the material alike.
TEST_F(SheetFixture, ReleasedSheetLeavesNoObserverBehind)
{
    ICutToolPtr tool = New<TCutTool>();
    GlobalCutTools()->AddCutTool(tool, true);
    ICutMaterialPtr material;
    IListOfElementSetsPtr sets;
    {
        IPtr<TStorageSheet> sheet = New<TStorageSheet>(true, true);
        sheet->SetCutTool(tool);
        material = sheet->GetMaterial();
        sets = sheet->ElementSets();
        EXPECT_EQ(observers(tool), 2) << "the list and the sheet";
        EXPECT_EQ(observers(material), 1);
        // The tool leaves the list while the sheet still observes it.
        GlobalCutTools()->RemoveCutTool(tool);
        EXPECT_EQ(sheet->GetCutTool(), nullptr);
        EXPECT_EQ(observers(tool), 1);
    }
    EXPECT_EQ(observers(tool), 0);
    EXPECT_EQ(observers(material), 0);
    // Changes after the sheet is gone reach nobody, and touch no freed memory.
    tool->SetCurfWidth(1);
    material->SetName(u"gone"_qs);
    sets->Add(New<TListOfElements>());
}

// A clone gets a new GUID, no folder, no sets and no off-cuts, and counts its sets as read. It
// takes the source's visibility and copies of its material and settings. It gets a new listed tool
// named from the material, leaving the source's tool name unchanged.
TEST_F(SheetFixture, CopyHasNoOrdersNoOffCutsAndAToolOfItsOwn)
{
    IPtr<TStorageSheet> source = New<TStorageSheet>(true, false);
    source->SetFolder(u"/library/birch"_qs);
    source->ElementSets()->Add(New<TListOfElements>());
    source->AddWaste(New<TCutWaste>(u"Rest"_qs, 500000, 400000, 1, true));
    source->GetSettings()->SetStripBaseValue(42);
    source->GetSettings()->SetSheetStructur(true);
    const ICutToolPtr sourceTool = source->GetCutTool();
    ASSERT_TRUE(sourceTool);
    // Taken before cloning so the test can check the clone lists exactly one new tool.
    const int listed = GlobalCutTools()->Count();

    const IStorageSheetPtr copy = CloneAs<IStorageSheet>(source);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->GetSheetGUID(), source->GetSheetGUID());
    EXPECT_TRUE(copy->GetFolder().isEmpty());
    EXPECT_FALSE(copy->GetVisible());
    EXPECT_TRUE(dynamic_cast<TStorageSheet *>(copy.get())->GetSetsReadFromDisk());
    EXPECT_EQ(copy->ElementSets()->Count(), 0);
    EXPECT_EQ(copy->ProductionWastes()->Count(), 0);

    EXPECT_NE(copy->GetMaterial(), source->GetMaterial());
    EXPECT_EQ(copy->GetMaterial()->GetName(), u"Birch 18"_qs);
    EXPECT_EQ(copy->GetMaterial()->GetWidth(), 2800000);
    EXPECT_EQ(copy->GetMaterial()->GetCount(), 7);
    EXPECT_NE(copy->GetSettings(), source->GetSettings());
    EXPECT_EQ(copy->GetSettings()->GetStripBaseValue(), 42);
    EXPECT_TRUE(copy->GetSettings()->GetSheetStructur());

    const ICutToolPtr copyTool = copy->GetCutTool();
    ASSERT_TRUE(copyTool);
    EXPECT_NE(copyTool, sourceTool);
    EXPECT_NE(copyTool->GetGUID(), sourceTool->GetGUID());
    EXPECT_EQ(GlobalCutTools()->Count(), listed + 1);
    EXPECT_EQ(copyTool->GetName(), u"Standard cut tool Birch 18"_qs);
    EXPECT_EQ(sourceTool->GetName(), u"Standard cut tool"_qs);
    EXPECT_EQ(copyTool->GetCurfWidth(), sourceTool->GetCurfWidth());

    // The copy observes its own material and tool, not the source's.
    IPtr<TSheetRecorder> recorder = New<TSheetRecorder>();
    // Changes to the source's material and tool must not reach the clone's observer; the clone's
    // own two changes must.
    copy->AddObserver(recorder.get());
    source->GetMaterial()->SetName(u"Other"_qs);
    sourceTool->SetCurfWidth(1000);
    EXPECT_TRUE(recorder->fSenders.empty());
    copy->GetMaterial()->SetName(u"Copy"_qs);
    copyTool->SetCurfWidth(1000);
    EXPECT_EQ(recorder->fSenders.size(), 2u);
    copy->RemoveObserver(recorder.get());
}

// NewStorageSheet gives a default sheet a hidden, listed copy of the standard tool named after its
// material. Changing that copy's kerf to 2500 leaves the standard tool and new sheets at 4000.
// OwnCutTool returns the existing own tool without listing another.
TEST_F(SheetFixture, ANewSheetForTheLibraryIsCutWithASawOfItsOwn)
{
    const ICutToolPtr standard = GlobalCutTools()->GetCutToolIdx(0);
    const int listed = GlobalCutTools()->Count();
    const IStorageSheetPtr sheet = NewStorageSheet();
    EXPECT_EQ(sheet->GetMaterial()->GetName(), u"Birch 18"_qs);
    EXPECT_EQ(sheet->GetMaterial()->GetWidth(), 2800000);
    EXPECT_TRUE(dynamic_cast<TStorageSheet *>(sheet.get())->GetSetsReadFromDisk());

    const ICutToolPtr own = sheet->GetCutTool();
    ASSERT_TRUE(own);
    EXPECT_NE(own, standard);
    EXPECT_EQ(GlobalCutTools()->Count(), listed + 1);
    EXPECT_EQ(own->GetName(), u"Standard cut tool Birch 18"_qs);
    EXPECT_EQ(own->GetCurfWidth(), standard->GetCurfWidth());
    EXPECT_FALSE(own->GetVisible());
    // Its saw changes no other sheet's, and asking again keeps it.
    own->SetCurfWidth(2500);
    EXPECT_EQ(standard->GetCurfWidth(), 4000);
    EXPECT_EQ(New<TStorageSheet>(true, true)->GetCutTool()->GetCurfWidth(), 4000);
    EXPECT_EQ(OwnCutTool(*sheet), own);
    EXPECT_EQ(GlobalCutTools()->Count(), listed + 1);

    // A sheet whose tool has left the list gets a copy of the first listed tool.
    IPtr<TStorageSheet> orphan = makeSheet(SheetShape{});
    const ICutToolPtr gone = orphan->GetCutTool();
    GlobalCutTools()->RemoveCutTool(gone);
    ASSERT_FALSE(orphan->GetCutTool());
    const ICutToolPtr replacement = OwnCutTool(*orphan);
    ASSERT_TRUE(replacement);
    EXPECT_NE(replacement, standard);
    EXPECT_EQ(orphan->GetCutTool(), replacement);
}
