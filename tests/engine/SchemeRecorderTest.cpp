// Recording the pass of a chosen criterion: the nodes each step of the pass becomes, and what
// BuildResult gives back when there is nothing sound to give.

#include "support/Geometry.h"
#include "support/SolutionTreeBuilder.h"

#include "base/uResourceStrings.h"
#include "engine/uEngineScheme.h"
#include "engine/uSchemeRecorder.h"

using namespace kestrix;
using namespace kestrix::test;

namespace {

class SchemeRecorder : public SolutionFixture
{
};

} // namespace

// A block of one column and three rows, horizontal cut first, in a board it does not fill: the band is
// cut off, then the column, then the rows, the first row cut starting the packet of three.
TEST_F(SchemeRecorder, OneColumnOfThreeRowsStartsItsPacketAtTheFirstRowCut)
{
    // The rows stand 204 apart, which is 200 plus a 4 mm kerf. So the three rows end at 608, and
    // the band above them starts at 612.
    TSheetSetup setup;
    setup.Width = 1000 * kMm;
    setup.Height = 1000 * kMm;
    TEngine engine(MakeTask(setup, {{"A", 300 * kMm, 200 * kMm, 3, false}}));
    ASSERT_EQ(engine.GetStatus(), 0);
    IPtr<TCutSolution> solution = New<TCutSolution>(1);
    solution->SetCutTask(engine.Task());
    // Whatever the recorder builds goes into solution.
    TSchemeRecorder recorder(engine, ICutSolutionPtr(solution.get()));

    TEngineScheme scheme(engine.Params());
    scheme.Material = *engine.Materials().First();
    TRectangle first = scheme.Material;
    recorder.BeginScheme(scheme, first);
    ICutItem *element = engine.Flats().First()->Source;
    TRectangle pieces[] = {Rect(0, 0, 300 * kMm, 200 * kMm, element), Rect(0, 204 * kMm, 300 * kMm, 404 * kMm, element),
                           Rect(0, 408 * kMm, 300 * kMm, 608 * kMm, element)};
    TRectangle *placed[] = {&pieces[0], &pieces[1], &pieces[2]};
    // q is the area to the right of the column, from 304 to 1000. p is the band above the rows,
    // from 612 to 1000 across the full width.
    TRectangle q = Rect(304 * kMm, 0, 1000 * kMm, 608 * kMm);
    TRectangle p = Rect(0, 612 * kMm, 1000 * kMm, 1000 * kMm);
    p.CameFrom = 1;
    q.CameFrom = 2;
    // The 3 and 1 here come back as the packet multipliers of the first row cut, and 200 and 300
    // come back as the row and column cut distances.
    recorder.RecordBlock(first, 1, false, false, 3, 1, 200 * kMm, 300 * kMm, placed, 3, &q, &p);
    recorder.RecordDiscard(q);
    scheme.Repeat = 2;
    scheme.Blocks = 1;
    recorder.EndScheme(scheme);

    ASSERT_EQ(solution->GetSchemeCount(), 1);
    const IPtr<TCutScheme> result(AsScheme(solution->GetScheme(0).get()));
    EXPECT_EQ(result->GetSchemeValues().Count, 2);
    EXPECT_EQ(result->GetSchemeValues().PackageCount, 1);
    // The area of the three elements is counted once, even though the scheme's Count is 2.
    EXPECT_DOUBLE_EQ(result->GetSchemeValues().FormatsArea, 3 * 300.0 * 200.0 * kMm * kMm);
    const TCutSchemeCutNode *band = AsCutNode(result->Root());
    ASSERT_TRUE(band);
    EXPECT_EQ(band->GetOrientation(), coHorizontal);
    // The band cut lies at the top edge of the third row, 608.
    EXPECT_EQ(band->GetDistance(), 608 * kMm);
    const TCutSchemeCutNode *column = AsCutNode(band->Left());
    ASSERT_TRUE(column);
    EXPECT_EQ(column->GetOrientation(), coVertical);
    EXPECT_EQ(column->GetDistance(), 300 * kMm);
    const TCutSchemeCutNode *row1 = AsCutNode(column->Left());
    ASSERT_TRUE(row1);
    EXPECT_EQ(row1->GetOrientation(), coHorizontal);
    EXPECT_EQ(row1->GetDistance(), 200 * kMm);
    // Only the first row cut carries the multiplier of 3. The cut below it has 1.
    EXPECT_EQ(row1->GetPacketYMul(), 3);
    EXPECT_EQ(row1->GetPacketXMul(), 1);
    const TCutSchemeCutNode *row2 = AsCutNode(row1->Right());
    ASSERT_TRUE(row2);
    EXPECT_EQ(row2->GetDistance(), 200 * kMm);
    EXPECT_EQ(row2->GetPacketYMul(), 1);
    EXPECT_TRUE(AsElementNode(row1->Left()));
    EXPECT_TRUE(AsElementNode(row2->Left()));
    EXPECT_TRUE(AsElementNode(row2->Right()));
    EXPECT_FALSE(AsElementNode(row2->Right())->GetRotated());
    EXPECT_EQ(result->GetElementCount(), 3);

    // The rectangle given up becomes waste; the one left free to the end stays on the list of free areas.
    const TCutSchemeWasteNode *discarded = AsWasteNode(column->Right());
    ASSERT_TRUE(discarded);
    EXPECT_EQ(discarded->GetWaste()->GetName(), ResString(TResString::SolutionWaste));
    // 1000 - 304 = 696 wide and 608 high: q as it was recorded.
    EXPECT_EQ(discarded->GetWaste()->GetWidth(), 696 * kMm);
    EXPECT_EQ(discarded->GetWaste()->GetHeight(), 608 * kMm);
    EXPECT_FALSE(discarded->GetWaste()->GetItsFromToUseList());
    const TCutSchemeWasteNode *left = AsWasteNode(band->Right());
    ASSERT_TRUE(left);
    // 1000 - 612 = 388: the band p, which is never discarded and so stays on the list of free
    // areas.
    EXPECT_EQ(left->GetWaste()->GetHeight(), 388 * kMm);
    EXPECT_TRUE(left->GetWaste()->GetItsFromToUseList());
    EXPECT_FALSE(left->GetWaste()->GetItsPreCutWaste());
    EXPECT_EQ(result->GetWasteCount(), 2);
}

// A dropped scheme leaves nothing behind, and a rectangle the recorder never saw is ignored.
TEST_F(SchemeRecorder, DroppedSchemesAndUnknownRectanglesLeaveNoTrace)
{
    TEngine engine(MakeTask(TSheetSetup(), {{"A", 300 * kMm, 200 * kMm, 1, false}}));
    IPtr<TCutSolution> solution = New<TCutSolution>(1);
    solution->SetCutTask(engine.Task());
    TSchemeRecorder recorder(engine, ICutSolutionPtr(solution.get()));
    TEngineScheme scheme(engine.Params());
    scheme.Material = *engine.Materials().First();
    TRectangle first = scheme.Material;
    TRectangle stranger = Rect(0, 0, 10, 10);
    // A discard made before any scheme has begun is ignored.
    recorder.RecordDiscard(stranger);
    recorder.BeginScheme(scheme, first);
    recorder.RecordDiscard(stranger);
    // The scheme that was begun is thrown away, so the EndScheme that follows adds no scheme.
    recorder.DropScheme();
    recorder.EndScheme(scheme);
    EXPECT_EQ(solution->GetSchemeCount(), 0);
}

TEST_F(SchemeRecorder, APrecutAsWideAsTheKerfLeavesAPrecutWasteOfNoSize)
{
    TSheetSetup setup;
    setup.SheetPreCut = Trim(4 * kMm);
    setup.AddKerfToSheetBase = false;
    TEngine engine(MakeTask(setup, {{"A", 500 * kMm, 300 * kMm, 1, false}}));
    ASSERT_EQ(engine.GetStatus(), 0);
    // Here the whole result is built through BuildResult instead of driving the recorder by hand.
    const ICutSolutionPtr solution = engine.BuildResult(bsCurrent, true);
    ASSERT_TRUE(CheckSolution(engine, solution));
    const IPtr<TCutScheme> scheme(AsScheme(solution->GetScheme(0).get()));
    const TCutSchemeCutNode *root = AsCutNode(scheme->Root());
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->GetIsBaseCut());
    // The base cut sits at distance 0. The pre-cut and the kerf are both 4 mm, so no material is
    // left between them.
    EXPECT_EQ(root->GetDistance(), 0);
    const TCutSchemeWasteNode *strip = AsWasteNode(root->Left());
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->GetWaste()->GetName(), ResString(TResString::SolutionPrecutWaste));
    EXPECT_TRUE(strip->GetWaste()->GetItsPreCutWaste());
    EXPECT_FALSE(strip->GetWaste()->GetUseInProduction());
    // Width and height are 0, because the pre-cut of 4 mm less the kerf of 4 mm leaves nothing.
    EXPECT_EQ(strip->GetWaste()->GetWidth(), 0);
    EXPECT_EQ(strip->GetWaste()->GetHeight(), 0);
    // Pre-cut waste appears as nodes in the tree, but none of it is in the scheme's list of
    // wastes.
    for (int i = 0; i < scheme->GetWasteCount(); ++i)
        EXPECT_FALSE(scheme->GetWaste(i)->GetItsPreCutWaste());
}

TEST_F(SchemeRecorder, PrecutStripsKeepTheirWidthLessTheKerf)
{
    TSheetSetup setup;
    setup.Width = 1000 * kMm;
    setup.Height = 800 * kMm;
    setup.SheetPreCut = Trim(10 * kMm);
    TEngine engine(MakeTask(setup, {{"A", 500 * kMm, 300 * kMm, 1, false}}));
    const ICutSolutionPtr solution = engine.BuildResult(bsCurrent, false);
    ASSERT_TRUE(CheckSolution(engine, solution, {true}));
    int precuts = 0;
    // Counts every pre-cut waste node in the scheme's tree and checks the smaller side of each.
    for (TCutSchemeNode *node : Nodes(solution->GetScheme(0)))
        if (TCutSchemeWasteNode *waste = AsWasteNode(node); waste && waste->GetWaste()->GetItsPreCutWaste()) {
            ++precuts;
            const ICutWastePtr strip = waste->GetWaste();
            EXPECT_EQ(std::min(strip->GetWidth(), strip->GetHeight()), 10 * kMm);
        }
    // Four pre-cut waste nodes are found in this scheme.
    EXPECT_EQ(precuts, 4);
    EXPECT_TRUE(solution->GetCurfWasAddToBaseW() == false && solution->GetCurfWasAddToBaseS() == false);
}

TEST_F(SchemeRecorder, OffCutsForProductionFollowTheSheetsRules)
{
    TSheetSetup setup;
    setup.Width = 2000 * kMm;
    setup.Height = 1000 * kMm;
    setup.Grain = true;
    // A grained 600 x 1000 piece on a 2000 x 1000 board leaves 2000 - 600 - 4 = 1396 mm beside it.
    const ICutTaskPtr task = MakeTask(setup, {{"A", 600 * kMm, 1000 * kMm, 1, true}}, 3);
    TSheetAutoWasteValues rules;
    rules.UseWasteAutomat = true;
    rules.UseAreaCriterium = true;
    // Only the area criterion is on. The leftover's area lies between 1e12 and 2e12 in the
    // engine's units, so this threshold keeps it and 2e12 below does not.
    rules.SufWasteArea = 1e12;
    rules.UsePrecentCriterium = false;
    rules.UseProportionalCriterium = false;
    task->GetStorageSheet()->GetSettings()->SetAutoWasteValues(rules);
    TEngine engine(task);
    const ICutSolutionPtr solution = engine.BuildResult(bsCurrent, true);
    ASSERT_TRUE(CheckSolution(engine, solution));
    // The one leftover, 1396 x 1000 mm, is worth keeping.
    ASSERT_EQ(solution->GetScheme(0)->GetWasteCount(), 1);
    EXPECT_TRUE(solution->GetScheme(0)->GetWaste(0)->GetUseInProduction());
    EXPECT_EQ(solution->GetScheme(0)->GetProductionWasteCount(), 1);
    rules.SufWasteArea = 2e12;
    task->GetStorageSheet()->GetSettings()->SetAutoWasteValues(rules);
    const ICutSolutionPtr smaller = engine.BuildResult(bsCurrent, true);
    EXPECT_FALSE(smaller->GetScheme(0)->GetWaste(0)->GetUseInProduction());
    rules.SufWasteArea = 1e12;
    // With the automatic rule off, the same leftover is not marked for production even though it
    // passes the area threshold.
    rules.UseWasteAutomat = false;
    task->GetStorageSheet()->GetSettings()->SetAutoWasteValues(rules);
    EXPECT_FALSE(engine.BuildResult(bsCurrent, true)->GetScheme(0)->GetWaste(0)->GetUseInProduction());
}

TEST_F(SchemeRecorder, NothingIsBuiltForARefusedTaskOrAPassThatRunsOutOfBoards)
{
    TSheetSetup setup;
    setup.Grain = true;
    setup.Registry = true;
    setup.Stock = 2;
    // One board holds one of these: the third has no board left.
    TEngine engine(MakeTask(setup, {{"A", 1500 * kMm, 1300 * kMm, 3, true}}));
    ASSERT_EQ(engine.GetStatus(), 0);
    // BuildResult gives a null solution instead of a partial one.
    EXPECT_FALSE(engine.BuildResult(bsCurrent, true));

    // A width of 999 units makes the engine refuse the task with esElementTooSmall, and
    // BuildResult then gives nothing for it.
    TEngine refused(MakeTask(TSheetSetup(), {{"Tiny", 999, 500 * kMm, 1, false}}));
    ASSERT_EQ(refused.GetStatus(), esElementTooSmall);
    EXPECT_FALSE(refused.BuildResult(bsPageCount, true));
}

TEST_F(SchemeRecorder, TheSolutionRemembersItsCriterionAndTheKerfOfItsBases)
{
    TSheetSetup setup;
    setup.AddKerfToSheetBase = false;
    setup.AddKerfToWasteBase = true;
    TEngine engine(MakeTask(setup, {{"A", 500 * kMm, 300 * kMm, 4, false}}));
    // Each criterion number is cast to TOptimalizationType, and the solution must report that same
    // value.
    for (int criterion : {0, 3, 5}) {
        const ICutSolutionPtr solution = engine.BuildResult(criterion, true);
        ASSERT_TRUE(solution);
        EXPECT_EQ(solution->GetOptimalization(), TOptimalizationType(criterion));
        EXPECT_TRUE(solution->GetCurfWasAddToBaseS());
        EXPECT_FALSE(solution->GetCurfWasAddToBaseW());
        EXPECT_EQ(solution->GetCutTask(), engine.Task());
        EXPECT_EQ(solution->GetSourceAppVersion(), ProgramVersionNumber());
        // With no size set, the setup's board of 2800 x 2070 mm is reported as the largest
        // material.
        EXPECT_EQ(solution->GetMaxMaterial(), (TMaterialSize{2800 * kMm, 2070 * kMm}));
    }
}

// The pass trims the top pre-cut above a block only as wide as the block and wastes the band above the
// remainder beside it, handing the remainder over without that band. The tree trims the band strip by
// strip with the remainder's own blocks, so every element lies where the pass put it.
TEST_F(SchemeRecorder, ABandWastedAboveARemainderIsTrimmedWithItsBlocks)
{
    TSheetSetup setup;
    setup.Width = 1000 * kMm;
    setup.Height = 500 * kMm;
    // The pieces are 500 - 14 = 486 high, so together with the top base of 14 they fill the
    // board's height.
    TEngine engine(MakeTask(setup, {{"A", 300 * kMm, 486 * kMm, 2, true}}));
    ASSERT_EQ(engine.GetStatus(), 0);
    IPtr<TCutSolution> solution = New<TCutSolution>(1);
    solution->SetCutTask(engine.Task());
    TSchemeRecorder recorder(engine, ICutSolutionPtr(solution.get()));
    TEngineScheme scheme(engine.Params());
    scheme.Material = *engine.Materials().First();
    TRectangle first = scheme.Material;
    // A top base of 14 mm is a 10 mm strip plus its 4 mm kerf, which is where the 10 mm strips in
    // the area check come from.
    first.TopBase = 14 * kMm;
    recorder.BeginScheme(scheme, first);
    ICutItem *element = engine.Flats().First()->Source;

    TRectangle piece1 = Rect(0, 14 * kMm, 300 * kMm, 500 * kMm, element);
    TRectangle *block1[] = {&piece1};
    TRectangle q1 = Rect(304 * kMm, 14 * kMm, 1000 * kMm, 500 * kMm);
    q1.CameFrom = 2;
    // The first block sits in the first rectangle. The second is recorded in q1, the remainder
    // beside it, starting at 304.
    recorder.RecordBlock(first, 1, true, false, 1, 1, 486 * kMm, 300 * kMm, block1, 1, &q1, nullptr);
    TRectangle piece2 = Rect(304 * kMm, 14 * kMm, 604 * kMm, 500 * kMm, element);
    TRectangle *block2[] = {&piece2};
    TRectangle q2 = Rect(608 * kMm, 14 * kMm, 1000 * kMm, 500 * kMm);
    q2.CameFrom = 2;
    recorder.RecordBlock(q1, 1, true, false, 1, 1, 486 * kMm, 300 * kMm, block2, 1, &q2, nullptr);
    recorder.EndScheme(scheme);
    // One band is carved for each of the two blocks.
    EXPECT_EQ(recorder.CarvedBands(), 2);

    ASSERT_EQ(solution->GetSchemeCount(), 1);
    LayoutSolution(solution.get());
    const TCutScheme &tree = *AsScheme(solution->GetScheme(0).get());
    std::vector<TNodeRect> elements;
    double precutArea = 0;
    // WalkNodes gives every node its rectangle, using a 4 mm kerf. The element rectangles are
    // collected, and the areas of the pre-cut waste nodes are added up.
    WalkNodes(tree.Root(), BoardRect(tree), 4 * kMm, [&](TCutSchemeNode *aNode, const TNodeRect &aRect) {
        if (AsElementNode(aNode))
            elements.push_back(aRect);
        if (TCutSchemeWasteNode *waste = AsWasteNode(aNode); waste && waste->GetWaste()->GetItsPreCutWaste())
            precutArea += double(aRect.Width()) * double(aRect.Height());
    });
    EXPECT_EQ(elements, (std::vector<TNodeRect>{{0, 14 * kMm, 300 * kMm, 500 * kMm},
                                                {304 * kMm, 14 * kMm, 604 * kMm, 500 * kMm}}));
    // The whole top edge is trimmed, 10 mm strips with their kerf, in three pieces.
    EXPECT_DOUBLE_EQ(precutArea, (300.0 + 300.0 + 392.0) * 10.0 * kMm * kMm);
    const ICutWastePtr rest = tree.GetWaste(tree.GetWasteCount() - 1);
    // The remainder left at the end is 392 wide and 486 high, below the band, and stays on the
    // list of free areas.
    EXPECT_EQ(rest->GetWidth(), 392 * kMm);
    EXPECT_EQ(rest->GetHeight(), 486 * kMm);
    EXPECT_TRUE(rest->GetItsFromToUseList());
}
