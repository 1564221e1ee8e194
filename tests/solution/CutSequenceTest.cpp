// The cut sequence a saw operator works through: every cut of a scheme in tree order, with where it is
// measured from, how long it is and what it frees.

#include "support/SolutionTreeBuilder.h"

#include "solution/uCutSequence.h"

#include <map>

using namespace kestrix;
using namespace kestrix::test;

namespace {

class CutSequenceTest : public SolutionFixture
{
};

struct TExpectedCut
{
    TCutOrientation Orientation;
    int Position; // mm
    int Length;   // mm
    bool Trim;
    TCutPieceKind Frees;
    const char *FreesName;
    int FreesWidth; // mm
    int FreesHeight;
    TCutPieceKind Remainder;
};

// Every part and off-cut the sequence frees, by name with its size, counted.
std::multimap<QString, std::pair<std::int64_t, std::int64_t>> leavesOf(const TCutSequence &aCuts)
{
    std::multimap<QString, std::pair<std::int64_t, std::int64_t>> leaves;
    for (const TSequenceCut &cut : aCuts)
        for (const TCutPiece &piece : {cut.Frees, cut.Remainder})
            if (piece.Kind == cpkPart)
                leaves.emplace(piece.Name, std::make_pair(piece.Width, piece.Height));
    return leaves;
}

// What must hold of any sequence: the numbering, each cut inside its piece (a trim narrower than the kerf
// and the cut ending a stretch at the board's far edge may sit up to a kerf beside it), every part as
// large as its element lies, and the lengths adding up to the scheme's cut length.
void checkSequence(const ICutScheme *aScheme, std::int32_t aKerf)
{
    const TCutSequence cuts = CutSequence(aScheme, aKerf);
    std::int64_t length = 0;
    int parts = 0;
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        const TSequenceCut &cut = cuts[i];
        SCOPED_TRACE(cut.Number);
        EXPECT_EQ(cut.Number, int(i) + 1);
        const std::int64_t extent = cut.Orientation == coVertical ? cut.Piece.Width() : cut.Piece.Height();
        EXPECT_GE(cut.Position, -aKerf);
        EXPECT_LE(cut.Position, extent);
        EXPECT_EQ(cut.Length, cut.Orientation == coVertical ? cut.Piece.Height() : cut.Piece.Width());
        EXPECT_GE(cut.Piece.Left, 0);
        EXPECT_GE(cut.Piece.Top, 0);
        EXPECT_LE(cut.Piece.Right, aScheme->GetMaterial()->GetWidth());
        EXPECT_LE(cut.Piece.Bottom, aScheme->GetMaterial()->GetHeight());
        EXPECT_NE(cut.Frees.Kind, cpkNone);
        length += cut.Length;
        parts += int(cut.Frees.Kind == cpkPart) + int(cut.Remainder.Kind == cpkPart);
    }
    EXPECT_EQ(int(cuts.size()), aScheme->GetSchemeValues().CutCount);
    EXPECT_EQ(length, aScheme->GetSchemeValues().CutLenght);
    // A scheme whose root is a single part frees it without a cut.
    if (!cuts.empty()) {
        EXPECT_EQ(parts, aScheme->GetElementCount());
    }

    std::multimap<QString, std::pair<std::int64_t, std::int64_t>> expected;
    for (int e = 0; e < aScheme->GetElementCount() && !cuts.empty(); ++e) {
        const ICutElementPtr element = aScheme->GetElement(e);
        expected.emplace(element->GetName(), std::make_pair(element->GetWidth(), element->GetHeight()));
    }
    // Turned parts lie with their sizes exchanged: compare each leaf with its element either way.
    for (const auto &[name, size] : leavesOf(cuts)) {
        const auto range = expected.equal_range(name);
        bool found = false;
        for (auto it = range.first; it != range.second && !found; ++it)
            if (it->second == size || it->second == std::make_pair(size.second, size.first)) {
                expected.erase(it);
                found = true;
            }
        EXPECT_TRUE(found) << name.toStdString() << " " << size.first << " x " << size.second;
    }
}

} // namespace

// A board 1000 × 600 mm, kerf 4: a 10 mm trim on the left, a strip 400 wide holding A (400 × 250) over B,
// then C 300 wide, and the rest kept as an off-cut.
TEST_F(CutSequenceTest, HandMadeSchemeIsListedCutByCut)
{
    IPtr<TCutSolution> solution = MakeSolution(4 * kMm);
    IPtr<TCutScheme> scheme = MakeScheme(1000 * kMm, 600 * kMm);
    TCutScheme *s = scheme.get();
    auto offcut = std::make_unique<TCutSchemeWasteNode>(
        s, New<TCutWaste>(QStringLiteral("Rest"), 278 * kMm, 600 * kMm, 1, true, false, false, 0, 0, 0, 0));
    TNodeSlot rest =
        Cut(s, coVertical, 300 * kMm, Leaf(s, Element("C", 600 * kMm, 300 * kMm), true), std::move(offcut));
    TNodeSlot strip = Cut(s, coHorizontal, 250 * kMm, Leaf(s, Element("A", 400 * kMm, 250 * kMm)),
                          Leaf(s, Element("B", 400 * kMm, 346 * kMm)));
    rest = Cut(s, coVertical, 400 * kMm, std::move(strip), std::move(rest));
    scheme->SetRootNode(Cut(s, coVertical, 6 * kMm, Waste(s, 6 * kMm, 600 * kMm, true), std::move(rest), true));
    solution->AddScheme(ICutSchemePtr(scheme.get()));
    LayoutSolution(solution.get());

    const TCutSequence cuts = CutSequence(scheme.get(), 4 * kMm);
    const TExpectedCut expected[] = {
        {coVertical, 6, 600, true, cpkWaste, "Waste", 6, 600, cpkStrip},
        {coVertical, 400, 600, false, cpkStrip, "", 400, 600, cpkStrip},
        {coHorizontal, 250, 400, false, cpkPart, "A", 400, 250, cpkPart},
        {coVertical, 300, 600, false, cpkPart, "C", 300, 600, cpkOffcut},
    };
    ASSERT_EQ(cuts.size(), std::size(expected));
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        SCOPED_TRACE(i);
        const TSequenceCut &cut = cuts[i];
        const TExpectedCut &want = expected[i];
        EXPECT_EQ(cut.Number, int(i) + 1);
        EXPECT_EQ(cut.Orientation, want.Orientation);
        EXPECT_EQ(cut.Position, want.Position * kMm);
        EXPECT_EQ(cut.Length, want.Length * kMm);
        EXPECT_EQ(cut.Trim, want.Trim);
        EXPECT_EQ(cut.Frees.Kind, want.Frees);
        EXPECT_EQ(cut.Frees.Name, QString::fromLatin1(want.FreesName));
        EXPECT_EQ(cut.Frees.Width, want.FreesWidth * kMm);
        EXPECT_EQ(cut.Frees.Height, want.FreesHeight * kMm);
        EXPECT_EQ(cut.Remainder.Kind, want.Remainder);
    }
    // The pieces being cut: the board, what the trim left, the strip, and what is right of the strip.
    EXPECT_EQ(cuts[0].Piece, (TNodeRect{0, 0, 1000 * kMm, 600 * kMm}));
    EXPECT_EQ(cuts[1].Piece, (TNodeRect{10 * kMm, 0, 1000 * kMm, 600 * kMm}));
    EXPECT_EQ(cuts[2].Piece, (TNodeRect{10 * kMm, 0, 410 * kMm, 600 * kMm}));
    EXPECT_EQ(cuts[3].Piece, (TNodeRect{414 * kMm, 0, 1000 * kMm, 600 * kMm}));
    EXPECT_EQ(cuts[2].Remainder, (TCutPiece{cpkPart, QStringLiteral("B"), 400 * kMm, 346 * kMm}));
    EXPECT_EQ(cuts[3].Remainder, (TCutPiece{cpkOffcut, QStringLiteral("Rest"), 282 * kMm, 600 * kMm}));
    // The strip's cut works on the strip the second cut freed; the others on the board.
    EXPECT_EQ(cuts[2].Strip, 1);
    EXPECT_EQ(cuts[0].Strip, -1);
    EXPECT_EQ(cuts[1].Strip, -1);
    EXPECT_EQ(cuts[3].Strip, -1);
    // Each cut names its node, so that a view can select it in the drawing.
    EXPECT_EQ(cuts[0].Node, scheme->Root()->GetCutSchemeNode_GUID());
}

TEST_F(CutSequenceTest, SchemesWithoutCutsHaveNoSequence)
{
    IPtr<TCutScheme> single = MakeScheme(400 * kMm, 250 * kMm);
    single->SetRootNode(Leaf(single.get(), Element("A", 400 * kMm, 250 * kMm)));
    EXPECT_TRUE(CutSequence(single.get(), 4 * kMm).empty());
    IPtr<TCutScheme> bare = New<TCutScheme>(0, opaDoNothing);
    EXPECT_TRUE(CutSequence(bare.get(), 4 * kMm).empty());
    EXPECT_TRUE(CutSequence(nullptr, 4 * kMm).empty());
}

// Packets of identical parts keep one cut per strip and part; the cut that starts a packet says its size.
TEST_F(CutSequenceTest, BuiltSolutionsListEveryCutInsideItsPiece)
{
    struct TCase
    {
        const char *Name;
        bool Normalise;
        TPreCutValues Trim;
    };
    const TCase cases[] = {
        {"as cut", false, TPreCutValues{-1000, -1000, -1000, -1000}},
        {"normalised", true, TPreCutValues{-1000, -1000, -1000, -1000}},
        {"normalised with trims", true, Trim(10 * kMm)},
        {"trims narrower than the kerf", true, Trim(2 * kMm)},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TSheetSetup setup;
        setup.SheetPreCut = c.Trim;
        setup.Stock = 6;
        TEngine engine(MakeTask(setup,
                                {{"Side", 720 * kMm, 560 * kMm, 8, false},
                                 {"Shelf", 764 * kMm, 540 * kMm, 9, false},
                                 {"Back", 1100 * kMm, 300 * kMm, 3, false},
                                 {"Top", 1900 * kMm, 600 * kMm, 2, false}},
                                3));
        ASSERT_EQ(engine.GetStatus(), 0);
        const ICutSolutionPtr solution = engine.BuildResult(bsCurrent, c.Normalise);
        ASSERT_TRUE(CheckSolution(engine, solution));
        bool packet = false;
        for (int i = 0; i < solution->GetSchemeCount(); ++i) {
            SCOPED_TRACE(i);
            const ICutSchemePtr scheme = solution->GetScheme(i);
            checkSequence(scheme.get(), SolutionKerf(solution.get()));
            for (const TSequenceCut &cut : CutSequence(scheme.get(), SolutionKerf(solution.get())))
                packet = packet || cut.PacketColumns * cut.PacketRows > 1;
        }
        // A solution as cut marks its packets (normalising drops the markers, but not on the last scheme).
        if (!c.Normalise) {
            EXPECT_TRUE(packet);
        }
    }
}

TEST_F(CutSequenceTest, ReelPartsListTheirCuts)
{
    TSheetSetup reel;
    reel.Reel = true;
    reel.Height = 1000 * kMm;
    reel.SheetPreCut = Trim(6 * kMm);
    TEngine engine(MakeTask(reel, {{"A", 900 * kMm, 300 * kMm, 20, false}, {"B", 450 * kMm, 700 * kMm, 9, false}}, 8));
    ASSERT_EQ(engine.GetStatus(), 0);
    const ICutSolutionPtr solution = engine.BuildResult(bsCurrent, true);
    ASSERT_GT(solution->GetSchemeCount(), 1);
    for (int i = 0; i < solution->GetSchemeCount(); ++i) {
        SCOPED_TRACE(i);
        const ICutSchemePtr part = solution->GetScheme(i);
        checkSequence(part.get(), SolutionKerf(solution.get()));
        const TCutSequence cuts = CutSequence(part.get(), SolutionKerf(solution.get()));
        ASSERT_FALSE(cuts.empty());
        // The part is cut off the reel: its first cut spans the reel's height.
        EXPECT_EQ(cuts.front().Length, 1000 * kMm);
    }
}
