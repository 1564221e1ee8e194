// The hover table on its own: cuts before pieces, inclusive edges, lookup by node identifier, and
// clearing that lets go of the solution.

#include "SchemeDrawSupport.h"

#include "drawing/uCutSchemeDrawHoverTable.h"

using namespace kestrix;
using namespace kestrix::test;

namespace {

class HoverTable : public SolutionFixture
{
protected:
    // Two elements side by side, split by one vertical cut: 0..400 | kerf | 404..1000.
    void SetUp() override
    {
        SolutionFixture::SetUp();
        fScheme = MakeScheme(1000 * kMm, 500 * kMm);
        TCutScheme *s = fScheme.get();
        s->SetRootNode(Cut(s, coVertical, 400 * kMm, Leaf(s, Element("Left", 400 * kMm, 500 * kMm)),
                           Leaf(s, Element("Right", 596 * kMm, 500 * kMm))));
        // The fixture keeps its own references to the root cut and both leaves, and the tests
        // compare the table's answers against these.
        fCut = ICutSchemeNodePtr(s->Root());
        fLeft = ICutSchemeNodePtr(AsCutNode(s->Root())->Left());
        fRight = ICutSchemeNodePtr(AsCutNode(s->Root())->Right());
    }

    void TearDown() override
    {
        // The node references are dropped before the scheme. The items keep the scheme counted, as
        // the clearing test shows.
        fCut = fLeft = fRight = nullptr;
        fScheme = nullptr;
        SolutionFixture::TearDown();
    }

    // Pieces first, the cut last: the table must still put the cut in front.
    ICutSchemeDrawHoverTablePtr Filled() const
    {
        ICutSchemeDrawHoverTablePtr table = CreateCutSchemeDrawHoverTable();
        // In canvas units the left piece spans x 10..50 and the right piece 50..110. The cut is a
        // zero-width line at x = 50, so all three share that column.
        table->Add(CreateCutSchemeDrawHoverTableItem(fLeft, {10, 10, 50, 60}));
        table->Add(CreateCutSchemeDrawHoverTableItem(fRight, {50, 10, 110, 60}));
        // The cut's length is 500 mm, the board height, because the vertical cut runs the full
        // height.
        table->Add(CreateCutSchemeDrawHoverTableItemForCutNode(fCut, {50, 10, 50, 60}, 500 * kMm));
        return table;
    }

    IPtr<TCutScheme> fScheme;
    ICutSchemeNodePtr fCut, fLeft, fRight;
};

} // namespace

TEST_F(HoverTable, FindsTheItemUnderAPointWithItsEdgesIncluded)
{
    const ICutSchemeDrawHoverTablePtr table = Filled();
    struct TCase
    {
        int X, Y;
        const char *Expected; // "left", "right", "cut" or nullptr
    };
    const TCase cases[] = {
        {10, 10, "left"},  {30, 35, "left"},   {49, 60, "left"},   {9, 30, nullptr},   {30, 61, nullptr},
        {50, 10, "cut"},   {50, 60, "cut"},    {50, 35, "cut"},    {51, 35, "right"},  {110, 60, "right"},
        {111, 60, nullptr}, {80, 9, nullptr},  {-5, -5, nullptr},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.X << ", " << c.Y);
        const ICutSchemeDrawHoverTableItemPtr item = table->ItemAt(c.X, c.Y);
        if (!c.Expected) {
            EXPECT_FALSE(item);
            continue;
        }
        ASSERT_TRUE(item);
        const ICutSchemeNodePtr expected = std::string(c.Expected) == "left"    ? fLeft
                                           : std::string(c.Expected) == "right" ? fRight
                                                                                : fCut;
        EXPECT_EQ(item->GetCutSchemeNode(), expected);
    }
}

TEST_F(HoverTable, CutsStandBeforePiecesAndKeepTheirLength)
{
    const ICutSchemeDrawHoverTablePtr table = Filled();
    ASSERT_EQ(table->Count(), 3);
    // The cut was added last but stands at index 0, and the two pieces keep the order in which
    // they were added.
    EXPECT_EQ(table->Get(0)->GetCutSchemeNode(), fCut);
    EXPECT_EQ(table->Get(1)->GetCutSchemeNode(), fLeft);
    EXPECT_EQ(table->Get(2)->GetCutSchemeNode(), fRight);
    // An index past the end gives an empty pointer rather than failing.
    EXPECT_FALSE(table->Get(3));
    // Only the cut item type carries a length, so the cast checks both the item's type and its
    // stored length.
    auto *cut = dynamic_cast<TCutSchemeDrawHoverTableItemForCutNode *>(table->Get(0).get());
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->GetCutLength(), 500 * kMm);
}

TEST_F(HoverTable, AmongOverlappingPiecesTheFirstAddedWins)
{
    ICutSchemeDrawHoverTablePtr table = CreateCutSchemeDrawHoverTable();
    table->Add(CreateCutSchemeDrawHoverTableItem(fRight, {0, 0, 20, 20}));
    table->Add(CreateCutSchemeDrawHoverTableItem(fLeft, {0, 0, 20, 20}));
    // Both pieces cover (5, 5); the one added first is returned.
    EXPECT_EQ(table->ItemAt(5, 5)->GetCutSchemeNode(), fRight);
}

TEST_F(HoverTable, FindsTheItemOfANodeByItsIdentifier)
{
    const ICutSchemeDrawHoverTablePtr table = Filled();
    for (const ICutSchemeNodePtr &node : {fLeft, fRight, fCut}) {
        const ICutSchemeDrawHoverTableItemPtr item = table->ItemOfNode(node->GetCutSchemeNode_GUID());
        ASSERT_TRUE(item);
        EXPECT_EQ(item->GetCutSchemeNode(), node);
    }
    EXPECT_FALSE(table->ItemOfNode(QUuid::createUuid()));
    // The rectangle given to Add is returned unchanged.
    EXPECT_EQ(table->ItemOfNode(fRight->GetCutSchemeNode_GUID())->GetRect(), (TCanvasRect{50, 10, 110, 60}));
}

TEST_F(HoverTable, AnEmptyTableFindsNothing)
{
    const ICutSchemeDrawHoverTablePtr table = CreateCutSchemeDrawHoverTable();
    // Coordinates as large as 1 << 30 are tried as well.
    for (int x : {-1, 0, 50, 1 << 30})
        EXPECT_FALSE(table->ItemAt(x, x));
    // An empty table finds no item, whether the identifier is a null QUuid or a real node's
    // identifier.
    EXPECT_FALSE(table->ItemOfNode(QUuid()));
    EXPECT_FALSE(table->ItemOfNode(fCut->GetCutSchemeNode_GUID()));
}

TEST_F(HoverTable, ClearingLetsGoOfTheNodesAndTheirScheme)
{
    const ICutSchemeDrawHoverTablePtr table = Filled();
    const ICutSchemeDrawHoverTableItemPtr kept = table->ItemAt(30, 30);
    // With the fixture's node references gone, only the table's items and the kept item still hold
    // the scheme, so held above 1 counts their hold.
    fCut = fLeft = fRight = nullptr;
    const std::int32_t held = fScheme->RefCount();
    EXPECT_GT(held, 1);

    table->Clear();
    EXPECT_EQ(table->Count(), 0);
    EXPECT_FALSE(table->ItemAt(30, 30));
    // An item still held elsewhere no longer answers with its node, and the scheme is free again.
    EXPECT_FALSE(kept->GetCutSchemeNode());
    // After Clear no item holds the scheme any more, not even the kept one; only fScheme is left.
    EXPECT_EQ(fScheme->RefCount(), 1);
}
