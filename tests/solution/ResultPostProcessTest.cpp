// What happens to a recorded solution: the cut order normalised, reels cut into parts, statistics.

#include "support/SolutionTreeBuilder.h"

#include "solution/uResultPostProcess.h"

using namespace kestrix;
using namespace kestrix::test;

namespace {

// Adds nothing to SolutionFixture; it only gives these tests a suite name of their own.
class PostProcess : public SolutionFixture
{
};

// The distances along a chain of cuts of one orientation, "b" marking pre-cuts.
std::vector<std::string> chain(TCutSchemeNode *aNode)
{
    // Holds one entry per cut, in the order the walk meets them along the Right() children.
    std::vector<std::string> distances;
    // The first cut fixes the orientation. The walk stops at the first node that is not a cut, or
    // at a cut that turns the other way. A strip hanging off a Left() child is therefore never
    // listed.
    const TCutSchemeCutNode *first = AsCutNode(aNode);
    // A distance of 10 × kMm prints as "10", so the strings read in millimetres. A pre-cut
    // (GetIsBaseCut) gets a trailing "b": in this test the 10 mm trim prints as "10b" and the 1470
    // mm cut as "1470b".
    for (const TCutSchemeCutNode *cut = first; cut && cut->GetOrientation() == first->GetOrientation();
         cut = AsCutNode(cut->Right()))
        distances.push_back(std::to_string(cut->GetDistance() / 1000) + (cut->GetIsBaseCut() ? "b" : ""));
    return distances;
}

} // namespace

// Along a board 3000 mm wide: a trim, strips of one element (A 300, B 600), a composite strip and a
// strip of waste (500 each), and the trim of the far edge.
TEST_F(PostProcess, NormalisedStripsComeLargestFirstSingleElementsBeforeTheRest)
{
    IPtr<TCutSolution> solution = MakeSolution(0);
    IPtr<TCutScheme> scheme = MakeScheme(3000 * kMm, 1000 * kMm);
    TCutScheme *s = scheme.get();
    // The tree is built from the far end inward. Each Cut takes a strip on its left and the rest
    // of the board on its right. The board reads: trim, A 300, B 600, composite 500, waste 500,
    // 1470 waste, 20 trim. A trailing true marks a pre-cut.
    TNodeSlot rest =
        Cut(s, coVertical, 1470 * kMm, Waste(s, 1470 * kMm, 1000 * kMm), Waste(s, 20 * kMm, 1000 * kMm, true), true);
    rest = Cut(s, coVertical, 500 * kMm, Waste(s, 500 * kMm, 1000 * kMm), std::move(rest));
    TNodeSlot composite = Cut(s, coHorizontal, 400 * kMm, Leaf(s, Element("C", 500 * kMm, 400 * kMm)),
                              Leaf(s, Element("D", 500 * kMm, 600 * kMm)));
    rest = Cut(s, coVertical, 500 * kMm, std::move(composite), std::move(rest));
    rest = Cut(s, coVertical, 600 * kMm, Leaf(s, Element("B", 600 * kMm, 1000 * kMm)), std::move(rest));
    rest = Cut(s, coVertical, 300 * kMm, Leaf(s, Element("A", 300 * kMm, 1000 * kMm)), std::move(rest));
    scheme->SetRootNode(Cut(s, coVertical, 10 * kMm, Waste(s, 10 * kMm, 1000 * kMm, true), std::move(rest), true));
    // Count, PackageCount and MaxCutLevel are set by hand so the checks below can see they are
    // copied. CutCount 99 comes back as 0 because the statistics work it out again.
    TSchemeValues values = scheme->GetSchemeValues();
    values.Count = 3;
    values.PackageCount = 4;
    values.MaxCutLevel = 2;
    values.CutCount = 99;
    scheme->SetSchemeValues(values);
    solution->AddScheme(ICutSchemePtr(scheme.get()));
    // The last scheme keeps the pass's order.
    IPtr<TCutScheme> last = MakeScheme(1000 * kMm, 1000 * kMm);
    TCutScheme *l = last.get();
    last->SetRootNode(Cut(
        l, coVertical, 100 * kMm, Leaf(l, Element("E", 100 * kMm, 1000 * kMm)),
        Cut(l, coVertical, 800 * kMm, Leaf(l, Element("F", 800 * kMm, 1000 * kMm)), Waste(l, 100 * kMm, 1000 * kMm))));
    solution->AddScheme(ICutSchemePtr(last.get()));
    // Lays the tree out before normalising, giving each node the block that the last check
    // compares after normalising.
    LayoutSolution(solution.get());

    const ICutSolutionPtr normalised = NormaliseSolution(ICutSolutionPtr(solution.get()));
    ASSERT_EQ(normalised->GetSchemeCount(), 2);
    const TCutScheme *first = AsScheme(normalised->GetScheme(0).get());
    // Both trims stay at the ends, single-element strips come largest first (B 600 before A 300),
    // then the composite strip, then the 500 mm waste strip.
    EXPECT_EQ(chain(first->Root()), (std::vector<std::string>{"10b", "600", "300", "500", "500", "1470b"}));
    // Root is the 10 mm trim. Three Right() steps pass 600 and 300 and land on the first 500 mm
    // cut. Its left child being a cut node shows the composite strip comes before the waste strip
    // of the same width.
    const TCutSchemeCutNode *composite0 =
        AsCutNode(AsCutNode(AsCutNode(AsCutNode(first->Root())->Right())->Right())->Right());
    EXPECT_TRUE(AsCutNode(composite0->Left()));
    // The very same scheme object comes back, not a rebuilt copy.
    EXPECT_EQ(normalised->GetScheme(1), ICutSchemePtr(last.get()));
    EXPECT_EQ(chain(last->Root()), (std::vector<std::string>{"100", "800"}));
    // Only the values the statistics do not work out again are carried over.
    const TSchemeValues copied = first->GetSchemeValues();
    EXPECT_EQ(copied.Count, 3);
    EXPECT_EQ(copied.PackageCount, 4);
    EXPECT_EQ(copied.MaxCutLevel, 2);
    EXPECT_EQ(copied.CutCount, 0);
    // A, B, C and D; the composite strip holds two elements.
    EXPECT_EQ(first->GetElementCount(), 4);
    // The larger of the two boards, 3000 × 1000 against 1000 × 1000.
    EXPECT_EQ(normalised->GetMaxMaterial(), (TMaterialSize{3000 * kMm, 1000 * kMm}));
    EXPECT_EQ(normalised->GetCutTask(), solution->GetCutTask());
    // Laid out again: every strip in its new place.
    EXPECT_EQ(AsCutNode(AsCutNode(first->Root())->Right())->GetBlock(),
              (TSchemeRect{10 * kMm, 0, 3000 * kMm, 1000 * kMm}));
}

TEST_F(PostProcess, SingleElementStripsOfOneWidthGoByName)
{
    IPtr<TCutSolution> solution = MakeSolution(0);
    IPtr<TCutScheme> scheme = MakeScheme(1000 * kMm, 1000 * kMm);
    TCutScheme *s = scheme.get();
    // Three strips of 200 mm and 400 mm of waste. Equal widths leave only the name to decide the
    // order.
    TNodeSlot rest = Cut(s, coHorizontal, 200 * kMm, Leaf(s, Element("beta", 1000 * kMm, 200 * kMm)),
                         Waste(s, 1000 * kMm, 400 * kMm));
    rest = Cut(s, coHorizontal, 200 * kMm, Leaf(s, Element("Gamma", 1000 * kMm, 200 * kMm)), std::move(rest));
    scheme->SetRootNode(
        Cut(s, coHorizontal, 200 * kMm, Leaf(s, Element("alpha", 1000 * kMm, 200 * kMm)), std::move(rest)));
    solution->AddScheme(ICutSchemePtr(scheme.get()));
    // A second scheme makes the one under test not the last, since the last scheme keeps the
    // pass's order.
    solution->AddScheme(ICutSchemePtr(MakeScheme(10, 10).get()));
    LayoutSolution(solution.get());
    const ICutSolutionPtr normalised = NormaliseSolution(ICutSolutionPtr(solution.get()));
    std::vector<QString> names;
    // Reads the element name of each strip along the Right() chain. The trailing waste is not a
    // cut node, so it ends the loop.
    for (const TCutSchemeCutNode *cut = AsCutNode(AsScheme(normalised->GetScheme(0).get())->Root()); cut;
         cut = AsCutNode(cut->Right()))
        names.push_back(AsElementNode(cut->Left())->GetElement()->GetName());
    // The order ignores case and runs from the end of the alphabet: Gamma, beta, alpha.
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("Gamma"), QStringLiteral("beta"), QStringLiteral("alpha")}));
}

TEST_F(PostProcess, ShiftKeepsThePassOrderAndTheLastSchemeIsNeverReordered)
{
    TSheetSetup setup;
    setup.Width = 1200 * kMm;
    setup.Height = 900 * kMm;
    setup.SheetPreCut = Trim(10 * kMm);
    const std::vector<TPart> parts = {{"Side", 700 * kMm, 400 * kMm, 5, false},
                                      {"Shelf", 300 * kMm, 250 * kMm, 9, false},
                                      {"Rail", 1100 * kMm, 80 * kMm, 7, false}};
    TEngine engine(MakeTask(setup, parts, 12));
    // The engine has not been run, so bsCurrent is its current state. It is built once as cut and
    // once normalised.
    const ICutSolutionPtr asCut = engine.BuildResult(bsCurrent, false);
    ASSERT_TRUE(CheckSolution(engine, asCut, {true}));
    const ICutSolutionPtr normalised = engine.BuildResult(bsCurrent, true);
    ASSERT_TRUE(CheckSolution(engine, normalised));
    ASSERT_GT(asCut->GetSchemeCount(), 1);
    ASSERT_EQ(asCut->GetSchemeCount(), normalised->GetSchemeCount());
    const int last = asCut->GetSchemeCount() - 1;
    // Wraps one scheme into a one-scheme solution so SolutionText compares that scheme alone.
    const auto text = [](const ICutSolutionPtr &aSolution, int aScheme) {
        IPtr<TCutSolution> one = New<TCutSolution>(1);
        one->AddScheme(aSolution->GetScheme(aScheme));
        return SolutionText(ICutSolutionPtr(one.get()));
    };
    // The last scheme reads the same in both results, while the whole texts differ, so only
    // earlier schemes were reordered.
    EXPECT_EQ(text(asCut, last), text(normalised, last));
    EXPECT_NE(SolutionText(asCut), SolutionText(normalised));
    // Reordering strips moves cuts but does not add or remove any.
    EXPECT_EQ(asCut->GetSolutionValues().CutCount, normalised->GetSolutionValues().CutCount);
}

// An endless reel 1 m high of strips 1 m wide, no kerf: parts close after every third strip.
TEST_F(PostProcess, AnEndlessReelIsCutIntoNumberedParts)
{
    TSheetSetup reel;
    reel.Reel = true;
    IPtr<TCutSolution> solution = MakeSolution(0, reel);
    IPtr<TCutScheme> scheme = New<TCutScheme>(0, opaDoNothing);
    scheme->SetMaterial(New<TCutMaterial>(QStringLiteral("Roll"), kReelBoardWidth, 1000 * kMm, 1, true));
    TSchemeValues values;
    values.Count = 1;
    scheme->SetSchemeValues(values);
    TCutScheme *s = scheme.get();
    // Everything on the reel beyond the seven 1000 mm strips is one waste node. With no kerf the
    // strips sit edge to edge.
    TNodeSlot rest = Waste(s, kReelBoardWidth - 7000 * kMm, 1000 * kMm);
    for (int i = 7; i >= 1; --i)
        rest = Cut(s, coVertical, 1000 * kMm, Leaf(s, Element("Strip", 1000 * kMm, 1000 * kMm)), std::move(rest));
    scheme->SetRootNode(std::move(rest));
    solution->AddScheme(ICutSchemePtr(scheme.get()));
    LayoutSolution(solution.get());

    const ICutSolutionPtr parts = SplitReel(ICutSolutionPtr(solution.get()));
    // Seven strips closed after every third give parts of 3, 3 and 1 strips.
    ASSERT_EQ(parts->GetSchemeCount(), 3);
    // 3 × 1000 mm, 3 × 1000 mm and 1 × 1000 mm. No part takes any of the trailing waste.
    const int widths[] = {3000 * kMm, 3000 * kMm, 1000 * kMm};
    int strips = 0;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const ICutSchemePtr part = parts->GetScheme(i);
        EXPECT_EQ(part->GetMaterial()->GetName(), QStringLiteral("Roll (Part %1)").arg(i + 1));
        EXPECT_EQ(part->GetMaterial()->GetWidth(), widths[i]);
        EXPECT_EQ(part->GetMaterial()->GetHeight(), 1000 * kMm);
        EXPECT_TRUE(part->GetMaterial()->GetIsMatrix());
        EXPECT_EQ(part->GetSchemeValues().Count, 1);
        // Each part has Count 1, so the board indexes run 0, 1, 2.
        EXPECT_EQ(part->GetIndexInSolution(), i);
        strips += part->GetElementCount();
        EXPECT_EQ(part->GetWasteCount(), 0);
    }
    EXPECT_EQ(strips, 7);
    // The widest part, not the reel's own board width.
    EXPECT_EQ(parts->GetMaxMaterial(), (TMaterialSize{3000 * kMm, 1000 * kMm}));
}

TEST_F(PostProcess, AReelStretchEndsWhereItsElementsEndAndPartNumbersRestartAfterOtherBoards)
{
    TSheetSetup reel;
    reel.Reel = true;
    // 4000 is the kerf between strips, 4 mm at 1000 per mm. It shows in the part widths below.
    IPtr<TCutSolution> solution = MakeSolution(4000, reel);
    const auto stretch = [&](int aStrips) {
        IPtr<TCutScheme> scheme = New<TCutScheme>(0, opaDoNothing);
        scheme->SetMaterial(New<TCutMaterial>(QStringLiteral("Roll"), 3004 * kMm, 1000 * kMm, 1, true));
        TSchemeValues values;
        values.Count = 2;
        scheme->SetSchemeValues(values);
        TCutScheme *s = scheme.get();
        TNodeSlot rest;
        // The first Cut takes an empty slot as its rest. Each later strip is put in front, so
        // every stretch ends right after its last strip.
        for (int i = 0; i < aStrips; ++i)
            rest = Cut(s, coVertical, 500 * kMm, Leaf(s, Element("Strip", 500 * kMm, 1000 * kMm)), std::move(rest));
        scheme->SetRootNode(std::move(rest));
        solution->AddScheme(ICutSchemePtr(scheme.get()));
    };
    stretch(2);
    stretch(3);
    // A plain board between reel stretches; the false marks it as not a matrix.
    IPtr<TCutScheme> offCut = MakeScheme(800 * kMm, 500 * kMm, 1, false, "Rest");
    offCut->SetRootNode(Waste(offCut.get(), 800 * kMm, 500 * kMm));
    solution->AddScheme(ICutSchemePtr(offCut.get()));
    stretch(1);
    LayoutSolution(solution.get());

    const ICutSolutionPtr parts = SplitReel(ICutSolutionPtr(solution.get()));
    ASSERT_EQ(parts->GetSchemeCount(), 4);
    const QString names[] = {QStringLiteral("Roll (Part 1)"), QStringLiteral("Roll (Part 2)"), QStringLiteral("Rest"),
                             QStringLiteral("Roll (Part 1)")};
    // Each part ends at its last element, not at the 3004 mm material. Two strips give 500 + 4 +
    // 500 = 1004. Three give 1500 + 2 × 4 = 1508. One strip gives 500.
    const int widths[] = {1004 * kMm, 1508 * kMm, 800 * kMm, 500 * kMm};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(parts->GetScheme(i)->GetMaterial()->GetName(), names[i]);
        EXPECT_EQ(parts->GetScheme(i)->GetMaterial()->GetWidth(), widths[i]);
    }
    // Indexes count boards, not schemes. The two stretches of Count 2 take boards 0 to 3 and the
    // off-cut takes 4, so the last part starts at 5.
    EXPECT_EQ(parts->GetScheme(3)->GetIndexInSolution(), 5);
    // The flags of the bases survive the split.
    solution->SetCurfWasAddToBaseS(true);
    EXPECT_TRUE(SplitReel(ICutSolutionPtr(solution.get()))->GetCurfWasAddToBaseS());
}

TEST_F(PostProcess, BuiltReelSolutionsAreSplitIntoParts)
{
    TSheetSetup reel;
    reel.Reel = true;
    reel.Height = 1000 * kMm;
    reel.SheetPreCut = Trim(6 * kMm);
    TEngine engine(MakeTask(reel, {{"A", 900 * kMm, 300 * kMm, 20, false}, {"B", 450 * kMm, 700 * kMm, 9, false}}, 8));
    ASSERT_EQ(engine.GetStatus(), 0);
    const ICutSolutionPtr solution = engine.BuildResult(bsCurrent, true);
    ASSERT_TRUE(CheckSolution(engine, solution));
    ASSERT_GT(solution->GetSchemeCount(), 1);
    for (int i = 0; i < solution->GetSchemeCount(); ++i) {
        const ICutMaterialPtr material = solution->GetScheme(i)->GetMaterial();
        // Parts of a built reel solution are numbered one after another across the schemes.
        EXPECT_EQ(material->GetName(), QStringLiteral("Board (Part %1)").arg(i + 1));
        EXPECT_LT(material->GetWidth(), 4 * 1000 * kMm);
    }
}

TEST_F(PostProcess, StatisticsComeFromTheTree)
{
    IPtr<TCutSolution> solution = MakeSolution(4000);
    // A 1000 × 1000 mm board cut twice (Count 2) with a 4 mm kerf. The vertical cut at 400 leaves
    // 1000 − 400 − 4 = 596 mm, and the horizontal cut at 500 leaves 1000 − 500 − 4 = 496 mm of
    // waste.
    IPtr<TCutScheme> scheme = MakeScheme(1000 * kMm, 1000 * kMm, 2);
    TCutScheme *s = scheme.get();
    scheme->SetRootNode(Cut(
        s, coVertical, 400 * kMm, Leaf(s, Element("A", 400 * kMm, 1000 * kMm)),
        Cut(s, coHorizontal, 500 * kMm, Leaf(s, Element("B", 596 * kMm, 500 * kMm)), Waste(s, 596 * kMm, 496 * kMm))));
    TSchemeValues values = scheme->GetSchemeValues();
    // PackageCount is not derived from the tree, so it must pass through unchanged, both in the
    // scheme and in the totals.
    values.PackageCount = 3;
    scheme->SetSchemeValues(values);
    solution->AddScheme(ICutSchemePtr(scheme.get()));
    LayoutSolution(solution.get());
    ComputeStatistics(solution.get());
    const TSchemeValues computed = scheme->GetSchemeValues();
    // Cut lengths: the vertical cut runs 1000 mm and the horizontal one 596 mm, 1596 mm in all.
    EXPECT_EQ(computed.CutCount, 2);
    EXPECT_EQ(computed.CutLenght, 1596 * kMm);
    // Kerf area is 4 × 1000 + 4 × 596 = 6384 mm², which is 0.6384 % of the 1,000,000 mm² board.
    EXPECT_NEAR(computed.TrashCurfPercent, 0.6384, 1e-12);
    // Element area is 400 × 1000 + 596 × 500 = 698,000 mm², a yield of 69.8 % and so 30.2 % waste.
    // FormatsArea is the same area in stored units.
    EXPECT_NEAR(computed.TrashPercent, 30.2, 1e-9);
    EXPECT_DOUBLE_EQ(computed.FormatsArea, 6.98e11);
    EXPECT_EQ(computed.Count, 2);
    EXPECT_EQ(computed.PackageCount, 3);
    const TSolutionValues totals = solution->GetSolutionValues();
    // The totals multiply the scheme's cuts and length by its Count of 2: 4 cuts and 3192 mm.
    EXPECT_EQ(totals.MaterialCount, 2);
    EXPECT_EQ(totals.SheetCount, 2);
    EXPECT_EQ(totals.CutCount, 4);
    EXPECT_EQ(totals.CutLenght, 3192 * kMm);
    EXPECT_EQ(totals.PackageCount, 3);
    EXPECT_NEAR(totals.SolutionYieldPercent, 69.8, 1e-9);
    EXPECT_NEAR(totals.SolutionTrashPercent, 30.2, 1e-9);
}

TEST_F(PostProcess, NoMaterialAreaGivesNoPercentages)
{
    IPtr<TCutSolution> solution = MakeSolution(4000);
    // A board of zero area; the percentages must come out 0, not from a division by zero.
    IPtr<TCutScheme> scheme = MakeScheme(0, 0, 1);
    scheme->SetRootNode(Waste(scheme.get(), 0, 0));
    solution->AddScheme(ICutSchemePtr(scheme.get()));
    LayoutSolution(solution.get());
    ComputeStatistics(solution.get());
    EXPECT_EQ(solution->GetSolutionValues().SolutionYieldPercent, 0.0);
    EXPECT_EQ(solution->GetSolutionValues().SolutionTrashPercent, 0.0);
    EXPECT_EQ(scheme->GetSchemeValues().TrashPercent, 0.0);
}
