// The solution model: numbering of schemes, the derived percentages, the node layout and the sort.

#include "support/SolutionTreeBuilder.h"

#include <QThread>

#include <memory>

using namespace kestrix;
using namespace kestrix::test;

namespace {

// Adds nothing to SolutionFixture; the tests use its helpers under a suite name of their own.
class CutSolution : public SolutionFixture
{
};

// Every test that calls this has built a root that is a cut.
TCutSchemeCutNode *rootCut(const IPtr<TCutScheme> &aScheme)
{
    return AsCutNode(aScheme->Root());
}

} // namespace

TEST_F(CutSolution, SchemesAreNumberedByTheBoardsBeforeThem)
{
    IPtr<TCutSolution> solution = New<TCutSolution>(1);
    for (int count : {2, 1, 5})
        solution->AddScheme(ICutSchemePtr(MakeScheme(1000, 1000, count).get()));
    ASSERT_EQ(solution->GetSchemeCount(), 3);
    EXPECT_EQ(solution->GetScheme(0)->GetIndexInSolution(), 0);
    // Each scheme's index is the sum of the board counts of the schemes before it: 0, then 2, then
    // 2 + 1 = 3.
    EXPECT_EQ(solution->GetScheme(1)->GetIndexInSolution(), 2);
    EXPECT_EQ(solution->GetScheme(2)->GetIndexInSolution(), 3);
    // An index outside 0 to count - 1 gives an empty pointer.
    EXPECT_FALSE(solution->GetScheme(3));
    EXPECT_FALSE(solution->GetScheme(-1));
}

TEST_F(CutSolution, ANewSolutionCarriesItsVersionAndNoFlags)
{
    IPtr<TCutSolution> solution = New<TCutSolution>(ProgramVersionNumber());
    EXPECT_EQ(solution->GetSourceAppVersion(), ProgramVersionNumber());
    EXPECT_FALSE(solution->GetItsCutting());
    EXPECT_FALSE(solution->GetCurfWasAddToBaseS());
    EXPECT_FALSE(solution->GetCurfWasAddToBaseW());
    // The constructor's two arguments come back as the machine precision and the action taken
    // beyond it, and MaxCutLevel starts at -1.
    const IPtr<TCutScheme> scheme = New<TCutScheme>(2, opaRoundUp);
    EXPECT_EQ(scheme->GetSchemeValues().MaxCutLevel, -1);
    EXPECT_EQ(scheme->GetMachinePrecisionFromMM(), 2);
    EXPECT_EQ(scheme->GetOverMachinePrecisionAction(), opaRoundUp);
}

TEST_F(CutSolution, TrashPercentageComesFromTheElementsOrTheStoredValue)
{
    struct TCase
    {
        int Width, Height;
        double FormatsArea, Stored, Expected;
    };
    // A board area of 1e12 with 8e11 of formats gives 20 % whatever is stored, and 2e12 filled by
    // 2e12 gives 0. A board of width 0 has no area, so the stored 7.5 is returned.
    const TCase cases[] = {
        {1000000, 1000000, 8e11, 3.0, 20.0},
        {2000000, 1000000, 2e12, 3.0, 0.0},
        {0, 1000000, 5e11, 7.5, 7.5},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Width);
        IPtr<TCutScheme> scheme = MakeScheme(c.Width, c.Height);
        TSchemeValues values;
        values.FormatsArea = c.FormatsArea;
        values.TrashPercent = c.Stored;
        scheme->SetSchemeValues(values);
        EXPECT_DOUBLE_EQ(scheme->GetTrashPercent(), c.Expected);
    }
}

TEST_F(CutSolution, NegativeStoredYieldIsWorkedOutFromTheSchemes)
{
    IPtr<TCutSolution> solution = New<TCutSolution>(1);
    const auto add = [&](int aCount, int aWidth, double aFormats) {
        IPtr<TCutScheme> scheme = MakeScheme(aWidth, 2500000, aCount);
        TSchemeValues values = scheme->GetSchemeValues();
        values.FormatsArea = aFormats;
        scheme->SetSchemeValues(values);
        solution->AddScheme(ICutSchemePtr(scheme.get()));
    };
    TSolutionValues values;
    values.SolutionYieldPercent = -1;
    solution->SetSolutionValues(values);
    // With a negative stored yield and no schemes, the result is 0.
    EXPECT_DOUBLE_EQ(solution->GetYieldPercent(), 0.0);
    add(2, 2000000, 4e12);
    add(1, 2000000, 3e12);
    // Boards are 2e6 × 2.5e6 = 5e12 each, and the formats area counts once per board: (2 × 4e12 +
    // 3e12) × 100 / (2 × 5e12 + 5e12) = 11e12 × 100 / 1.5e13, about 73.3.
    EXPECT_NEAR(solution->GetYieldPercent(), 11e12 * 100 / 1.5e13, 1e-9);
    // A stored yield that is not negative is returned as it stands.
    values.SolutionYieldPercent = 61.5;
    solution->SetSolutionValues(values);
    EXPECT_DOUBLE_EQ(solution->GetYieldPercent(), 61.5);
}

TEST_F(CutSolution, LayoutGivesTheCutItsBlockAndTheUnionOfItsElements)
{
    IPtr<TCutSolution> solution = MakeSolution(4000);
    IPtr<TCutScheme> scheme = MakeScheme(2800000, 2070000);
    // Kerf 4000: the horizontal cut at 600000 leaves the top part 600000 high and the waste
    // 2070000 - 604000 = 1466000 high.
    scheme->SetRootNode(Cut(scheme.get(), coHorizontal, 600000, Leaf(scheme.get(), Element("Top", 2800000, 600000)),
                            Waste(scheme.get(), 2800000, 1466000)));
    solution->AddScheme(ICutSchemePtr(scheme.get()));
    LayoutSolution(solution.get());
    const TCutSchemeCutNode *root = rootCut(scheme);
    EXPECT_EQ(root->GetBlock(), (TSchemeRect{0, 0, 2800000, 2070000}));
    EXPECT_EQ(FirstPart(*root, BoardRect(*scheme)), (TNodeRect{0, 0, 2800000, 600000}));
    // The second part begins a kerf below the cut, at 600000 + 4000.
    EXPECT_EQ(SecondPart(*root, BoardRect(*scheme), 4000), (TNodeRect{0, 604000, 2800000, 2070000}));
    // The waste adds nothing to the union or the area; only the element does.
    EXPECT_EQ(root->GetElementUnion(), (TSchemeRect{0, 0, 2800000, 600000}));
    EXPECT_EQ(root->GetCutLevel(), 0);
    EXPECT_DOUBLE_EQ(root->GetElementArea(), 2800000.0 * 600000.0);
}

TEST_F(CutSolution, ElementAreaCountsTheFirstPartOnlyAtEveryDepth)
{
    IPtr<TCutSolution> solution = MakeSolution(0);
    IPtr<TCutScheme> scheme = MakeScheme(2000000, 1000000);
    TCutScheme *s = scheme.get();
    // A strip of waste, then a part with two elements one below the other and a third beside them.
    TNodeSlot elements =
        Cut(s, coVertical, 500000,
            Cut(s, coHorizontal, 300000, Leaf(s, Element("A", 500000, 300000)), Leaf(s, Element("B", 500000, 700000))),
            Leaf(s, Element("C", 1400000, 1000000)));
    // Kerf 0: the root cuts 100000 of waste off the left, and the inner cut at 500000 parts the
    // pair A over B from C.
    scheme->SetRootNode(Cut(s, coVertical, 100000, Waste(s, 100000, 1000000), std::move(elements)));
    solution->AddScheme(ICutSchemePtr(scheme.get()));
    LayoutSolution(solution.get());
    const TCutSchemeCutNode *root = rootCut(scheme);
    // The root's first part is the waste, so its element area is 0 even though its union covers
    // every element to the right of the waste.
    EXPECT_DOUBLE_EQ(root->GetElementArea(), 0.0);
    EXPECT_EQ(root->GetElementUnion(), (TSchemeRect{100000, 0, 2000000, 1000000}));
    const TCutSchemeCutNode *inner = AsCutNode(root->Right());
    // The inner cut counts A and B in its first part, but not C in its second.
    EXPECT_DOUBLE_EQ(inner->GetElementArea(), 500000.0 * 300000.0 + 500000.0 * 700000.0);
    EXPECT_EQ(inner->GetBlock(), (TSchemeRect{100000, 0, 2000000, 1000000}));
    const TCutSchemeCutNode *pair = AsCutNode(inner->Left());
    // The pair's block runs from 100000 to 100000 + 500000, and its area is A alone, its first
    // part.
    EXPECT_EQ(pair->GetBlock(), (TSchemeRect{100000, 0, 600000, 1000000}));
    EXPECT_DOUBLE_EQ(pair->GetElementArea(), 500000.0 * 300000.0);
}

TEST_F(CutSolution, CutLevelsTurnWithTheBoardUnlessPrecutsStayWithTheirStrip)
{
    struct TCase
    {
        const char *Label;
        bool ParentBase;
        bool ChildBase;
        TCutOrientation Child;
        bool MoveBasingToStrip;
        int ChildLevel;
    };
    // The root is horizontal at level 0. A vertical child turns to level 1 unless a pre-cut,
    // either the root or the child, holds the level, and MoveBasingToStrip lifts that hold.
    const TCase cases[] = {
        {"turned", false, false, coVertical, false, 1},
        {"same way", false, false, coHorizontal, false, 0},
        {"turned below a pre-cut", true, false, coVertical, false, 0},
        {"a turned pre-cut", false, true, coVertical, false, 0},
        {"pre-cuts moved to strips", true, false, coVertical, true, 1},
        {"pre-cut moved to strips", false, true, coVertical, true, 1},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Label);
        TEngineSwitches switches;
        switches.MoveBasingToStrip = c.MoveBasingToStrip;
        // The switches are set before the tree is built and laid out.
        SetSwitches(switches);
        IPtr<TCutSolution> solution = MakeSolution(0);
        IPtr<TCutScheme> scheme = MakeScheme(1000000, 1000000);
        TCutScheme *s = scheme.get();
        // The grandchild always runs across the child's direction, so it turns once from the
        // child.
        TNodeSlot grandChild = Cut(s, c.Child == coVertical ? coHorizontal : coVertical, 100000,
                                   Leaf(s, Element("A", 100000, 100000)), Waste(s, 1, 1));
        TNodeSlot child = Cut(s, c.Child, 200000, std::move(grandChild), Waste(s, 1, 1), c.ChildBase);
        scheme->SetRootNode(Cut(s, coHorizontal, 500000, std::move(child), Waste(s, 1, 1), c.ParentBase));
        solution->AddScheme(ICutSchemePtr(scheme.get()));
        LayoutSolution(solution.get());
        const TCutSchemeCutNode *root = rootCut(scheme);
        const TCutSchemeCutNode *second = AsCutNode(root->Left());
        EXPECT_EQ(root->GetCutLevel(), 0);
        EXPECT_EQ(second->GetCutLevel(), c.ChildLevel);
        // The grandchild turns once more, unless it turns below a pre-cut that stays with its strip.
        const int turn = c.ChildBase && !c.MoveBasingToStrip ? 0 : 1;
        EXPECT_EQ(AsCutNode(second->Left())->GetCutLevel(), c.ChildLevel + turn);
    }
}

TEST_F(CutSolution, ASchemeOfOneElementHasNothingToLayOut)
{
    IPtr<TCutSolution> solution = MakeSolution(4000);
    IPtr<TCutScheme> scheme = MakeScheme(1000000, 500000);
    const ICutElementPtr top = Element("Top", 1000000, 500000);
    // The root is the element node itself, with no cut node above it.
    scheme->SetRootNode(Leaf(scheme.get(), top));
    solution->AddScheme(ICutSchemePtr(scheme.get()));
    LayoutSolution(solution.get());
    EXPECT_EQ(scheme->GetElementCount(), 1);
    EXPECT_TRUE(Supports<ICutSchemeElementNode>(scheme->GetRootNode()));
}

TEST_F(CutSolution, LeavesFillTheElementAndWasteLists)
{
    IPtr<TCutScheme> scheme = MakeScheme(3000000, 1000000);
    TCutScheme *s = scheme.get();
    const ICutElementPtr shelf = Element("Shelf", 900000, 1000000, 3);
    const ICutElementPtr other = Element("Other", 100000, 1000000);
    // Leaves join the lists in the order they are made.
    TNodeSlot first = Leaf(s, shelf);
    TNodeSlot second = Leaf(s, other);
    TNodeSlot third = Leaf(s, shelf);
    TNodeSlot fourth = Leaf(s, shelf);
    TNodeSlot rest = Cut(s, coVertical, 100000, std::move(fourth), Waste(s, 200000, 1000000));
    rest = Cut(s, coVertical, 0, Waste(s, 0, 1000000, true), std::move(rest));
    rest = Cut(s, coVertical, 900000, std::move(third), std::move(rest));
    rest = Cut(s, coVertical, 900000, std::move(second), std::move(rest));
    // The chain reads first, second, third, a zero-width waste, fourth and a 200000 waste; three
    // of the leaves share shelf and one holds other.
    scheme->SetRootNode(Cut(s, coVertical, 900000, std::move(first), std::move(rest)));
    // Each leaf counts, so the shared shelf appears three times among the four elements.
    EXPECT_EQ(scheme->GetElementCount(), 4);
    EXPECT_EQ(scheme->ElementIndexOnScheme(shelf.get()), 0);
    EXPECT_EQ(scheme->ElementIndexOnScheme(other.get()), 1);
    // Lookup goes by the element object, not by its values: an equal new element is not found, and
    // shelf gives its first position.
    EXPECT_EQ(scheme->ElementIndexOnScheme(Element("Shelf", 900000, 1000000, 3).get()), -1);
    EXPECT_EQ(scheme->GetElement(3), shelf);
    EXPECT_FALSE(scheme->GetElement(4));
    // The waste of no width stands in the tree only.
    EXPECT_EQ(scheme->GetWasteCount(), 1);
    EXPECT_EQ(scheme->GetWaste(0)->GetWidth(), 200000);
    EXPECT_FALSE(scheme->GetWaste(1));
    // The net area counts every leaf: 3 × 900000 × 1000000 plus 100000 × 1000000.
    EXPECT_DOUBLE_EQ(scheme->GetNetElementsArea(), 3 * 9e11 + 1e11);
}

TEST_F(CutSolution, ProductionWastesAreCounted)
{
    IPtr<TCutScheme> scheme = MakeScheme(3000000, 1000000);
    TCutScheme *s = scheme.get();
    const ICutWastePtr kept = New<TCutWaste>(QStringLiteral("Waste"), 1000000, 1000000, 1, true);
    scheme->SetRootNode(
        Cut(s, coVertical, 1000000, std::make_unique<TCutSchemeWasteNode>(s, kept), Waste(s, 2000000, 1000000)));
    // Both leaves are wastes, and of the two only one counts as a production waste.
    EXPECT_EQ(scheme->GetWasteCount(), 2);
    EXPECT_EQ(scheme->GetProductionWasteCount(), 1);
}

// A node handed out keeps its scheme, and with it the whole tree, alive.
TEST_F(CutSolution, ANodeKeepsItsSchemeAlive)
{
    // The node outlives the block in which the solution and scheme pointers are dropped.
    ICutSchemeNodePtr node;
    {
        IPtr<TCutSolution> solution = New<TCutSolution>(1);
        IPtr<TCutScheme> scheme = MakeScheme(1000000, 1000000);
        TCutScheme *s = scheme.get();
        scheme->SetRootNode(
            Cut(s, coVertical, 400000, Leaf(s, Element("A", 400000, 1000000)), Waste(s, 600000, 1000000)));
        solution->AddScheme(ICutSchemePtr(scheme.get()));
        // The left node is taken while the scheme is still held; after the block, the test's own
        // pointers to the solution and the scheme are gone.
        node = Supports<ICutSchemeCutNode>(scheme->GetRootNode())->GetLeftNode();
    }
    const IPtr<ICutSchemeElementNode> element = Supports<ICutSchemeElementNode>(node);
    ASSERT_TRUE(element);
    EXPECT_EQ(element->GetElement()->GetName(), QStringLiteral("A"));
    // A node matches its own GUID and not a freshly made one.
    EXPECT_TRUE(element->CompareMeGUIDTo(node->GetCutSchemeNode_GUID()));
    EXPECT_FALSE(element->CompareMeGUIDTo(QUuid::createUuid()));
}

// A reel of thousands of strips is freed without a destructor call per strip on the stack: freed on a
// thread with a stack far smaller than one frame per strip would need, every node goes, down to the
// piece at the far end of the chain.
TEST_F(CutSolution, ALongChainIsFreedWithoutDeepNesting)
{
    constexpr int kStrips = 100000;
    IPtr<TCutScheme> scheme = MakeScheme(2000000000, 1000000);
    TCutScheme *s = scheme.get();
    // The element is held here as well, so its reference count can show when the tree lets go of
    // it.
    const IPtr<TCutElement> last = New<TCutElement>(QStringLiteral("Last strip"), 1000, 1000000, 1, false);
    TNodeSlot chain = Leaf(s, ICutElementPtr(last.get()));
    for (int i = 0; i < kStrips; ++i)
        chain = Cut(s, coVertical, 1000, nullptr, std::move(chain));
    scheme->SetRootNode(std::move(chain));
    // The leaf in the tree holds a reference of its own beside the test's.
    ASSERT_GT(last->RefCount(), 1);

    int depth = 0;
    for (auto *cut = dynamic_cast<TCutSchemeCutNode *>(scheme->Root()); cut;
         cut = dynamic_cast<TCutSchemeCutNode *>(cut->Right()))
        ++depth;
    ASSERT_EQ(depth, kStrips);

    std::unique_ptr<QThread> freeing(QThread::create([&scheme] { scheme = nullptr; }));
    // The stack size has to be set before start for it to apply to the thread.
    freeing->setStackSize(1024 * 1024);
    freeing->start();
    // Waits up to 60000 ms for the release to finish.
    ASSERT_TRUE(freeing->wait(60000));
    EXPECT_FALSE(scheme);
    // Only the test's reference is left, so the last leaf, and with it the chain that led to it,
    // was freed.
    EXPECT_EQ(last->RefCount(), 1) << "the leaf at the end of the chain was freed";
}

TEST_F(CutSolution, SortingPutsOffCutsAndSmallBoardsFirstAndKeepsTheLastScheme)
{
    IPtr<TCutSolution> solution = MakeSolution(0);
    const auto add = [&](int aWidth, int aCount, bool aMatrix, double aTrash) {
        IPtr<TCutScheme> scheme = MakeScheme(aWidth, 1000000, aCount, aMatrix);
        TSchemeValues values = scheme->GetSchemeValues();
        values.TrashPercent = aTrash;
        scheme->SetSchemeValues(values);
        solution->AddScheme(ICutSchemePtr(scheme.get()));
        return ICutSchemePtr(scheme.get());
    };
    // Each add sets the width, board count, matrix flag and stored trash percent; all boards are
    // 1000000 high.
    const ICutSchemePtr bigSheet = add(3000000, 2, true, 5);
    const ICutSchemePtr offCut = add(2000000, 1, false, 9);
    const ICutSchemePtr smallSheet = add(2000000, 3, true, 8);
    const ICutSchemePtr smallSheetLessWaste = add(2000000, 1, true, 2);
    const ICutSchemePtr last = add(1000000, 4, false, 1);
    solution->SortSchemes();
    // The off-cut comes first, then the 2000000 matrix boards with less trash first (2 before 8),
    // then the 3000000 board; the non-matrix scheme added last stays last.
    const std::vector<ICutSchemePtr> expected = {offCut, smallSheetLessWaste, smallSheet, bigSheet, last};
    std::int32_t index = 0;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(solution->GetScheme(i), expected[std::size_t(i)]);
        EXPECT_EQ(solution->GetScheme(i)->GetIndexInSolution(), index);
        // Indexes are worked out again after the sort: 0, 1, 2, then 2 + 3 = 5 and 5 + 2 = 7.
        index += solution->GetScheme(i)->GetSchemeValues().Count;
    }
}

TEST_F(CutSolution, ReelSolutionsSortAllSchemesByHeightAndName)
{
    TSheetSetup reel;
    reel.Reel = true;
    IPtr<TCutSolution> solution = MakeSolution(0, reel);
    const auto add = [&](const char *aName, int aHeight, bool aMatrix) {
        IPtr<TCutScheme> scheme = New<TCutScheme>(0, opaDoNothing);
        scheme->SetMaterial(New<TCutMaterial>(QString::fromLatin1(aName), 1000000, aHeight, 1, aMatrix));
        TSchemeValues values;
        values.Count = 1;
        scheme->SetSchemeValues(values);
        solution->AddScheme(ICutSchemePtr(scheme.get()));
        return ICutSchemePtr(scheme.get());
    };
    // Every scheme is one board 1000000 wide; only the height, name and matrix flag differ.
    const ICutSchemePtr b = add("b", 1000000, true);
    const ICutSchemePtr tall = add("a", 1200000, true);
    const ICutSchemePtr a = add("A", 1000000, true);
    const ICutSchemePtr offCut = add("z", 1500000, false);
    solution->SortSchemes();
    // In a reel solution the scheme added last is sorted too: the off-cut comes first though it is
    // the tallest, then A and b of equal height by name, then the taller a.
    EXPECT_EQ(solution->GetScheme(0), offCut);
    EXPECT_EQ(solution->GetScheme(1), a);
    EXPECT_EQ(solution->GetScheme(2), b);
    EXPECT_EQ(solution->GetScheme(3), tall);
    EXPECT_EQ(solution->GetScheme(3)->GetIndexInSolution(), 3);
}
