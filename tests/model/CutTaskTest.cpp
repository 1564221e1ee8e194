// Building the cut task from an order and a sheet, and the engine's test of a task.

#include "base/uResourceStrings.h"
#include "model/uVeneer.h"
#include "support/EngineTestSupport.h"

#include <functional>

using namespace kestrix;
using namespace kestrix::test;

namespace {

// Empty fixture: the tests below get EngineTest's setup and teardown, and the class name becomes
// the suite name CutTask.
class CutTask : public EngineTest
{
};

// Lists the names by index up to GetElementCount, so comparing the result with a QStringList
// checks both which elements the task holds and their order; a task without elements gives an
// empty list.
QStringList elementNames(const ICutTaskPtr &aTask)
{
    QStringList names;
    for (int i = 0; i < aTask->GetElementCount(); ++i)
        names << aTask->GetElements()->GetElement(i)->GetName();
    return names;
}

} // namespace

TEST_F(CutTask, ElementsEnterInDisplayOrderAsTheSameObjects)
{
    const IStorageSheetPtr sheet = MakeSheet(TSheetSetup());
    const IListOfElementsPtr order =
        MakeOrder({{"A", 500 * kMm, 300 * kMm, 1, false}, {"B", 600 * kMm, 300 * kMm, 1, false},
                   {"C", 400 * kMm, 300 * kMm, 1, false}});
    // Sorting by width with false gives the ascending order C (400 mm), A (500 mm), B (600 mm),
    // which the task must show; indexing the order is not changed by it, since
    // order->GetElement(2) is still C, the third added, and the task's first element is that very
    // object.
    SortCutItems(order.get(), ciskWidth, false);
    // Passes false for ignoring the board count, then the over-precision action and the machine
    // precision, which the task keeps exactly as given.
    const ICutTaskPtr task = BuildCutTask(order, sheet, false, opaRoundUp, 1);
    EXPECT_EQ(elementNames(task), (QStringList{u"C"_qs, u"A"_qs, u"B"_qs}));
    EXPECT_EQ(task->GetElements()->GetElement(0).get(), order->GetElement(2).get());
    // Both the task and its element list carry the name Order; the task keeps the very sheet
    // passed in and reads its tool from that sheet.
    EXPECT_EQ(task->GetName(), u"Order"_qs);
    EXPECT_EQ(task->GetElements()->GetName(), u"Order"_qs);
    EXPECT_EQ(task->GetOverMachinePrecisionAction(), opaRoundUp);
    EXPECT_EQ(task->GetMachinePrecisionFromMM(), 1);
    EXPECT_EQ(task->GetStorageSheet(), sheet);
    EXPECT_EQ(task->GetCutTool(), sheet->GetCutTool());
}

// Areas and counts are multiplied by each element's count: A gives 1000000 × 500000 × 2 = 1e12 and
// B 1.5e12, so 2.5e12 in all, brutto and netto alike here; pieces are 2 + 3 = 5, and with no
// veneer set the veneer count is 0.
TEST_F(CutTask, TotalsAreSummedOverCounts)
{
    const IStorageSheetPtr sheet = MakeSheet(TSheetSetup());
    const ICutTaskPtr task = BuildCutTask(
        MakeOrder({{"A", 1000000, 500000, 2, false}, {"B", 1000000, 500000, 3, true}}), sheet, false, opaDoNothing, 0);
    EXPECT_EQ(task->GetElementsArea(), 2.5e12);
    EXPECT_EQ(task->GetElementsAreaNetto(), 2.5e12);
    EXPECT_EQ(task->GetTotalElementsCount(), 5);
    EXPECT_EQ(task->GetVeneerCount(), 0);
}

// An order may hold more pieces, and more veneered edges, than 32 bits count: the totals must not wrap.
TEST_F(CutTask, TotalsBeyondThirtyTwoBitsAreKeptWhole)
{
    // All four edges take the default veneer, so each piece counts four veneered edges.
    IElementVeneerPtr edges = New<TElementVeneer>();
    edges->SetTopVeneerGUID(kDefaultVeneerID);
    edges->SetBottomVeneerGUID(kDefaultVeneerID);
    edges->SetLeftVeneerGUID(kDefaultVeneerID);
    edges->SetRightVeneerGUID(kDefaultVeneerID);
    const IListOfElementsPtr order = New<TListOfElements>();
    // Three elements of 1000000000 pieces each: 3000000000 pieces exceed the 32-bit maximum of
    // 2147483647, and 3 × 1000000000 × 4 edges gives 12000000000 veneered edges.
    for (const char *name : {"A", "B", "C"})
        order->Add(New<TCutElement>(QString::fromLatin1(name), 100000, 50000, 1000000000, false, edges));
    const ICutTaskPtr task = BuildCutTask(order, MakeSheet(TSheetSetup()), false, opaDoNothing, 0);
    EXPECT_EQ(task->GetTotalElementsCount(), 3000000000LL);
    EXPECT_EQ(task->GetVeneerCount(), 12000000000LL);
}

TEST_F(CutTask, BoardsComeFromTheStockOnlyWhenTheRegistryCounts)
{
    // One row per sheet setup: whether the registry is on, how many boards are in stock, whether
    // BuildCutTask ignores the count, and the expected number of materials and board count.
    struct Case
    {
        const char *label;
        bool registry;
        int stock;
        bool ignoreCount;
        int expectedMaterials;
        int expectedCount;
    };
    // The stock count is used only with the registry on and the count not ignored; otherwise the
    // board reads kUncountedBoards, and a registry with nothing in stock leaves the task without
    // any material.
    const Case cases[] = {
        {"no registry", false, 5, false, 1, kUncountedBoards},
        {"registry", true, 5, false, 1, 5},
        {"registry ignored", true, 5, true, 1, kUncountedBoards},
        {"registry, none in stock", true, 0, false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        TSheetSetup setup;
        setup.Registry = c.registry;
        setup.Stock = c.stock;
        const ICutTaskPtr task =
            BuildCutTask(MakeOrder({{"A", 500 * kMm, 300 * kMm, 1, false}}), MakeSheet(setup), c.ignoreCount,
                         opaDoNothing, 0);
        // ASSERT stops the test at the first row whose material count differs, before
        // GetMaterial(0) is read.
        ASSERT_EQ(task->GetMaterialCount(), c.expectedMaterials);
        // Rows expecting no material skip the board checks, since there is no index 0 to read.
        if (c.expectedMaterials > 0) {
            EXPECT_EQ(task->GetMaterial(0)->GetCount(), c.expectedCount);
            // The board is the matrix material and takes the sheet's width and the name Board.
            EXPECT_TRUE(task->GetMaterial(0)->GetIsMatrix());
            EXPECT_EQ(task->GetMaterial(0)->GetWidth(), setup.Width);
            EXPECT_EQ(task->GetMaterial(0)->GetName(), u"Board"_qs);
        }
    }
}

TEST_F(CutTask, OffCutsInStockFollowTheSheetBoardWhenUsed)
{
    TSheetSetup setup;
    setup.UseOffCuts = true;
    // Of the two off-cuts only Rest, with a count of 2, becomes a material; Used up has a count of
    // 0 and is not listed.
    setup.OffCuts = {{"Used up", 900 * kMm, 800 * kMm, 0, false}, {"Rest", 1200 * kMm, 700 * kMm, 2, false}};
    const ICutTaskPtr task =
        BuildCutTask(MakeOrder({{"A", 500 * kMm, 300 * kMm, 1, false}}), MakeSheet(setup), false, opaDoNothing, 0);
    ASSERT_EQ(task->GetMaterialCount(), 2);
    // Off-cuts follow the sheet board, so the off-cut is material 1, is not a matrix and keeps its
    // own count and width.
    const ICutMaterialPtr offCut = task->GetMaterial(1);
    EXPECT_EQ(offCut->GetName(), u"Rest"_qs);
    EXPECT_FALSE(offCut->GetIsMatrix());
    EXPECT_EQ(offCut->GetCount(), 2);
    EXPECT_EQ(offCut->GetWidth(), 1200 * kMm);

    // With the same off-cut list but UseOffCuts false, only the board is listed.
    setup.UseOffCuts = false;
    EXPECT_EQ(BuildCutTask(MakeOrder({{"A", 500 * kMm, 300 * kMm, 1, false}}), MakeSheet(setup), false, opaDoNothing, 0)
                  ->GetMaterialCount(),
              1);
}

TEST_F(CutTask, AReelIsEndlessAndCutInVerticalStrips)
{
    // The reel also has the registry on, three boards in stock and horizontal strips, and none of
    // these survive: the width becomes 2147483647, the largest 32-bit value, the count reads
    // kUncountedBoards, and after building, the sheet's tool reads vertical strips.
    TSheetSetup setup;
    setup.Reel = true;
    setup.Registry = true;
    setup.Stock = 3;
    setup.Strips = cskHorizontal;
    const IStorageSheetPtr sheet = MakeSheet(setup);
    const ICutTaskPtr task =
        BuildCutTask(MakeOrder({{"A", 500 * kMm, 300 * kMm, 1, false}}), sheet, false, opaDoNothing, 0);
    ASSERT_EQ(task->GetMaterialCount(), 1);
    EXPECT_EQ(task->GetMaterial(0)->GetWidth(), 2147483647);
    EXPECT_EQ(task->GetMaterial(0)->GetCount(), kUncountedBoards);
    EXPECT_EQ(sheet->GetCutTool()->GetCutStripeKind(), cskVertical);
}

TEST_F(CutTask, SeedsOfTheOrderAreCopied)
{
    const IStorageSheetPtr sheet = MakeSheet(TSheetSetup());
    const IListOfElementsPtr order = MakeOrder({{"A", 500 * kMm, 300 * kMm, 1, false}});
    // Slot 2 of the order's seeds gets its own solution seed and the F and G of scheme seed 1; the
    // copy must then hold two scheme seeds, indices 0 and 1, with the same values.
    order->Seeds()->GetSeeds(2)->SetSolSeed(1234);
    order->Seeds()->GetSeeds(2)->SchemeSeed(1)->SetF(5);
    order->Seeds()->GetSeeds(2)->SchemeSeed(1)->SetG(6);
    // The generator is seeded before BuildCutTask, so 99 is what the slots left unset read
    // afterwards.
    RandomGenerator().SetRandSeed(99);
    const ICutTaskPtr task = BuildCutTask(order, sheet, false, opaDoNothing, 0);
    const IListOfSeedsPtr copied = task->GetSeeds()->GetSeeds(2);
    EXPECT_EQ(copied->GetSolSeed(), 1234);
    EXPECT_EQ(copied->SchemeSeedsCount(), 2);
    EXPECT_EQ(copied->SchemeSeed(1)->GetF(), 5);
    EXPECT_EQ(copied->SchemeSeed(1)->GetG(), 6);
    // Nothing stored reads as the generator state at the time of building, fixed from then on.
    RandomGenerator().SetRandSeed(7);
    EXPECT_EQ(task->GetSeeds()->GetSeeds(0)->GetSolSeed(), 99);
    EXPECT_EQ(task->GetSeeds()->GetSeeds(5)->GetSolSeed(), 99);
    // The task holds its own seeds object, not the order's.
    EXPECT_NE(task->GetSeeds(), order->Seeds());
}

TEST_F(CutTask, CurrentTaskSlotHoldsTheLastTask)
{
    // The slot is expected empty at the start of the test; SetCurrentCutTask hands back the task
    // it stores, and ClearCurrentCutTask empties the slot again.
    EXPECT_FALSE(GetCurrentCutTask());
    const ICutTaskPtr task = New<TCutTask>();
    EXPECT_EQ(SetCurrentCutTask(task), task);
    EXPECT_EQ(GetCurrentCutTask(), task);
    ClearCurrentCutTask();
    EXPECT_FALSE(GetCurrentCutTask());
}

// ---- The engine's test of a task ------------------------------------------------------------------

TEST_F(CutTask, EngineTestReportsWhatStopsARun)
{
    // A row gives a function that changes the default sheet setup, the parts of the order, and the
    // status that both the constructor and Run must report.
    struct Case
    {
        const char *label;
        std::function<void(TSheetSetup &)> sheet;
        std::vector<TPart> parts;
        int status;
    };
    // One 500 × 300 mm element with two pieces, used by the rows whose failure lies in the sheet.
    const std::vector<TPart> fine = {{"A", 500 * kMm, 300 * kMm, 2, false}};
    // Each row breaks one rule: a longest cut of 2000 mm, an element 3000 mm wide, a grained
    // element 2500 mm in its other side, an element 999 wide, an element with zero pieces, a
    // registry with no stock or too little for two 2000 × 2000 mm pieces, and an off-cut larger
    // than the sheet.
    const Case cases[] = {
        {"fine", [](TSheetSetup &) {}, fine, esOk},
        {"sheet wider than the longest cut", [](TSheetSetup &s) { s.MaxCut = 2000 * kMm; }, fine, esMaxCutBelowSheet},
        {"no elements", [](TSheetSetup &) {}, {}, esNoElements},
        {"element larger than the sheet", [](TSheetSetup &) {}, {{"Big", 3000 * kMm, 300 * kMm, 1, false}},
         esElementTooBig},
        {"grained element only fits turned", [](TSheetSetup &s) { s.Grain = true; },
         {{"Tall", 300 * kMm, 2500 * kMm, 1, true}}, esElementTooBig},
        {"element too narrow", [](TSheetSetup &) {}, {{"Thin", 999, 300 * kMm, 1, false}}, esElementTooSmall},
        {"only elements without pieces", [](TSheetSetup &) {}, {{"None", 500 * kMm, 300 * kMm, 0, false}},
         esNoElements},
        {"no boards in stock",
         [](TSheetSetup &s) {
             s.Registry = true;
             s.Stock = 0;
         },
         fine, esSetAreaTooBig},
        {"stock too small",
         [](TSheetSetup &s) {
             s.Registry = true;
             s.Stock = 1;
         },
         {{"A", 2000 * kMm, 2000 * kMm, 2, false}}, esSetAreaTooBig},
        {"off-cut larger than the sheet",
         [](TSheetSetup &s) {
             s.UseOffCuts = true;
             s.OffCuts = {{"Huge", 3000 * kMm, 1000 * kMm, 1, false}};
         },
         fine, esWasteLargerThanSheet},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        TSheetSetup setup;
        c.sheet(setup);
        // The constructor already tests the task, so the status can be read before Run.
        TEngine engine(MakeTask(setup, c.parts));
        EXPECT_EQ(engine.GetStatus(), c.status);
        // A refused task runs no pass.
        struct : IEngineCallback
        {
            int passes = 0;
            // Continue counts each call and answers false on the third, so a task that passes runs
            // exactly three passes and a refused one none.
            bool Continue(bool) override { return ++passes < 3; }
            void Pump() override {}
        } callback;
        // Run reports the same status the constructor found.
        EXPECT_EQ(engine.Run(&callback), c.status);
        EXPECT_EQ(callback.passes, c.status == esOk ? 3 : 0);
    }
}

TEST_F(CutTask, EngineTakesTheTaskFromTheCurrentTaskSlot)
{
    // A task with an element too thin is put in the slot; a TEngine built without a task takes
    // that one, which both the status and Task() show.
    SetCurrentCutTask(MakeTask(TSheetSetup(), {{"Thin", 999, 300 * kMm, 1, false}}));
    TEngine engine;
    EXPECT_EQ(engine.GetStatus(), esElementTooSmall);
    EXPECT_EQ(engine.Task(), GetCurrentCutTask());
}

TEST_F(CutTask, EngineParametersComeFromSheetToolAndSettings)
{
    // All four switches are on here; with the first three off, a second engine built from the same
    // setup reads ExactBaseOnUnUsedMaterial false.
    SetSwitches({true, true, true, true});
    TSheetSetup setup;
    // Sheet pre-cuts are given in the order Params reports as right, left, top and bottom bases:
    // 1, 2, 3 and 4 mm.
    setup.SheetPreCut = TPreCutValues{1 * kMm, 2 * kMm, 3 * kMm, 4 * kMm};
    setup.WastePreCut = TPreCutValues{5 * kMm, 6 * kMm, 7 * kMm, -1000};
    // With the kerf not added to the waste pre-cuts, the waste bottom base stays the -1000 given.
    setup.AddKerfToWasteBase = false;
    setup.MaxRip = 900 * kMm;
    setup.MinCut = 7 * kMm;
    setup.Grain = true;
    setup.Strips = cskVertical;
    setup.UseOffCuts = true;
    setup.OffCutPercent = 12.5;
    TEngine engine(MakeTask(setup, {{"A", 500 * kMm, 300 * kMm, 1, false}}));
    const TCutParams &p = engine.Params();
    EXPECT_EQ(p.SheetName, "Board");
    EXPECT_EQ(p.SheetWidth, 2800 * kMm);
    EXPECT_EQ(p.Curf, 4 * kMm);
    EXPECT_EQ(p.SheetRightBase, 1 * kMm);
    EXPECT_EQ(p.SheetLeftBase, 2 * kMm);
    EXPECT_EQ(p.SheetTopBase, 3 * kMm);
    EXPECT_EQ(p.SheetBottomBase, 4 * kMm);
    EXPECT_EQ(p.WasteBottomBase, -1000);
    // No MaxCut is set in this setup, and the longest cut reads kMaxInt.
    EXPECT_EQ(p.MaxCutLen, kMaxInt);
    EXPECT_EQ(p.MaxRip, 900 * kMm);
    EXPECT_EQ(p.MinCut, 7 * kMm);
    // Grain on forbids rotation; vertical sheet strips appear as skVertical in the engine's own
    // kind.
    EXPECT_FALSE(p.RotationAllowed);
    EXPECT_EQ(p.StripKind, skVertical);
    EXPECT_TRUE(p.MoveBasingToStrip);
    EXPECT_TRUE(p.ExactBaseOnUnUsedMaterial);
    EXPECT_TRUE(p.ReduceRedundBaseCut);
    EXPECT_DOUBLE_EQ(p.WasteStoragePercent, 12.5);
    // The board carries the pre-cuts with the kerf, as the sheet asks.
    const TRectangle &board = *engine.Materials().First();
    // Worked from the sheet pre-cuts and the 4 mm kerf: left 2 + 4 = 6 mm, right 1 + 4 = 5 mm,
    // bottom 4 + 4 = 8 mm.
    EXPECT_EQ(board.LeftBase, 6 * kMm);
    EXPECT_EQ(board.RightBase, 5 * kMm);
    EXPECT_EQ(board.BottomBase, 8 * kMm);

    // A new engine reads the switches anew when it is built.
    SetSwitches({false, false, false, true});
    TEngine other(MakeTask(setup, {{"A", 500 * kMm, 300 * kMm, 1, false}}));
    EXPECT_FALSE(other.Params().ExactBaseOnUnUsedMaterial);
}

TEST_F(CutTask, StatusTextsAreTheTableOfMessages)
{
    EXPECT_EQ(EngineStatusText(esMaxCutBelowSheet),
              u"Maximum distance of cut is less than smaller of sheet's dimensions."_qs);
    // Too small and too big share one message; esOk and a number outside the statuses, 13, give an
    // empty text.
    EXPECT_EQ(EngineStatusText(esElementTooSmall), EngineStatusText(esElementTooBig));
    EXPECT_TRUE(EngineStatusText(esElementTooBig).startsWith(u"One or more elements to cut is too big"_qs));
    EXPECT_EQ(EngineStatusText(esSetAreaTooBig), u"Area of set is too big - more like sheets area."_qs);
    EXPECT_EQ(EngineStatusText(esNoSheetFile), u"No file find: MATRYCA.ROZ."_qs);
    EXPECT_TRUE(EngineStatusText(esOk).isEmpty());
    EXPECT_TRUE(EngineStatusText(13).isEmpty());
}
