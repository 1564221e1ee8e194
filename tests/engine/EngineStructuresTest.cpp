// The optimiser's own structures: block shapes, rectangles, sorted collections and entries.

#include "engine/uBlockShapes.h"
#include "engine/uEntry.h"
#include "model/uCutItem.h"
#include "support/EngineTestSupport.h"
#include "support/Geometry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <tuple>

using namespace kestrix;
using namespace kestrix::test;

namespace {

// Copies the first Count items out of the list that BlockShapes fills, so that each case compares
// whole shape lists by value; slots of Items past Count are never looked at.
std::vector<TBlockShape> shapes(std::int64_t aPieces, std::int64_t aMinX, std::int64_t aMaxX, std::int64_t aMinY,
                                std::int64_t aMaxY)
{
    TBlockShapeList list;
    BlockShapes(aPieces, aMinX, aMaxX, aMinY, aMaxY, list);
    return {list.Items.begin(), list.Items.begin() + list.Count};
}

} // namespace

// ---- Block shapes ---------------------------------------------------------------------------------

TEST(BlockShapes, TableOrdersByProductThenByWidthDescending)
{
    // The table is shared by every caller and is checked here only by reading it.
    const TBlockShapeTable &table = BlockShapeTable();
    // Index 0 holds {0, 0}, and then products rise 1, 2, 2, 3, 3, 4, 4, 4. Within one product the
    // wider shape comes first, for example {4, 1}, {2, 2}, {1, 4}.
    const TBlockShape expected[] = {{0, 0}, {1, 1}, {2, 1}, {1, 2}, {3, 1}, {1, 3}, {4, 1}, {2, 2}, {1, 4}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table[i], expected[i]);
    }
    // A spot check far down the table: index 2500 holds the square of side 50.
    EXPECT_EQ(table[2500], (TBlockShape{50, 50}));
    // The check starts with the pair at indexes 1 and 2, so the {0, 0} at index 0 is left out. The
    // strict comparison also rules out any shape that appears twice.
    for (std::size_t i = 2; i < table.size(); ++i)
        ASSERT_TRUE(table[i - 1].Product() < table[i].Product()
                    || (table[i - 1].Product() == table[i].Product() && table[i - 1].X > table[i].X));
}

// Unlike the table, the offered list runs by rising X. For 12 pieces with X in 2..50 and Y in
// 1..4, {1, 12} fails on X and {2, 6} fails on Y, which leaves {3, 4}, {4, 3}, {6, 2} and {12, 1}.
TEST(BlockShapes, OnlyPairsOfTheLargestProductWithinTheBoundsAreOffered)
{
    struct Case
    {
        // The piece count and the inclusive bounds for X and Y that are passed to BlockShapes.
        std::int64_t pieces, minX, maxX, minY, maxY;
        std::vector<TBlockShape> expected;
    };
    // Six pieces with both sides at least 4 have no shape of product 6, so only {1, 1} comes back.
    // With 3000 pieces nothing larger than 50 x 50 fits, so the single offer is the 2500 square.
    const Case cases[] = {
        {6, 1, 50, 1, 50, {{1, 6}, {2, 3}, {3, 2}, {6, 1}}},
        {7, 1, 50, 1, 50, {{1, 7}, {7, 1}}},
        {6, 4, 50, 4, 50, {{1, 1}}},
        {3000, 1, 50, 1, 50, {{50, 50}}},
        {6, 1, 3, 1, 3, {{2, 3}, {3, 2}}},
        // Seven pieces in room for 3 x 3: neither 7 x 1 nor 1 x 7 fits, and smaller products are never taken.
        {7, 1, 3, 1, 3, {{1, 1}}},
        {12, 2, 50, 1, 4, {{3, 4}, {4, 3}, {6, 2}, {12, 1}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pieces);
        EXPECT_EQ(shapes(c.pieces, c.minX, c.maxX, c.minY, c.maxY), c.expected);
    }
}

// ---- Rectangles -----------------------------------------------------------------------------------

TEST(Rectangle, NetWidthTakesOffTheTrimmedPartOfTheBases)
{
    // A kerf of 4, with bases on a 1000 x 500 rectangle, trace how the two flags change what the
    // bases cost.
    TCutParams p;
    p.Curf = 4;
    TRectangle r = Rect(0, 0, 1000, 500);
    r.LeftBase = 10;
    r.RightBase = 3;
    // Bases of 10 and 3 take 13 off the width of 1000.
    EXPECT_EQ(r.NetWidth(p), 987);
    r.RightBase = 10;
    // With both bases at 10 only 16 comes off, not 20. ExactLastBase raises this to 20, and
    // ReduceRedundBaseCut on top of it brings it back to 16.
    EXPECT_EQ(r.NetWidth(p), 984);
    p.ExactLastBase = true;
    EXPECT_EQ(r.NetWidth(p), 980);
    p.ReduceRedundBaseCut = true;
    EXPECT_EQ(r.NetWidth(p), 984);
    // Heights follow the top and bottom bases the same way; the net area is their product.
    r.TopBase = 10;
    r.BottomBase = 3;
    // 500 less 10 and 3 gives 487.
    EXPECT_EQ(r.NetHeight(p), 487);
    EXPECT_EQ(r.NetArea(p), 984.0 * 487.0);
    // Negative bases are no bases.
    r.LeftBase = -1000;
    // The left base no longer counts, and 6 still comes off for the right base of 10.
    EXPECT_EQ(r.NetWidth(p), 994);
}

TEST(Rectangle, RotatingTwiceRestoresTheRecord)
{
    TRectangle r = Rect(10, 20, 110, 70);
    // 0x01 and 0x08 are set next to kRotatable so that the test can follow which bit positions the
    // turn moves them to.
    r.Flags = TRectangle::kRotatable | 0x01 | 0x08;
    r.LeftBase = 1;
    r.TopBase = 2;
    r.RightBase = 3;
    r.BottomBase = 4;
    const TRectangle original = r;

    // The corners swap their X and Y. Each base moves one place round, so left takes the old top,
    // top the old right, right the old bottom and bottom the old left. Bit 0x01 moves to 0x04,
    // 0x08 moves to 0x02, and kBasesTurned is set.
    r.Rotate();
    EXPECT_EQ(r.X1, 20);
    EXPECT_EQ(r.Y1, 10);
    EXPECT_EQ(r.X2, 70);
    EXPECT_EQ(r.Y2, 110);
    EXPECT_EQ(r.Flags, TRectangle::kRotatable | TRectangle::kBasesTurned | 0x04 | 0x02);
    EXPECT_EQ(r.LeftBase, 2);
    EXPECT_EQ(r.TopBase, 3);
    EXPECT_EQ(r.RightBase, 4);
    EXPECT_EQ(r.BottomBase, 1);

    r.Rotate();
    // A byte comparison of the whole record, so a second turn must clear kBasesTurned again and
    // bring every field back exactly.
    EXPECT_EQ(std::memcmp(&r, &original, sizeof r), 0);
}

TEST(Rectangle, BaseValueGivesNothingForNoPreCutAndAddsTheKerfWhereAsked)
{
    TCutParams p;
    p.Curf = 4;
    // Any negative value means there is no pre-cut and gives 0, whatever the other two arguments
    // are.
    EXPECT_EQ(p.BaseValue(-1000, 1, true), 0);
    EXPECT_EQ(p.BaseValue(-1, 0, false), 0);
    // With the middle argument 1 and the flag set, the kerf is added (10 + 4). With 0 and the flag
    // clear, it is taken off (10 - 4). The two mixed cases leave 10 unchanged.
    EXPECT_EQ(p.BaseValue(10, 1, true), 14);
    EXPECT_EQ(p.BaseValue(10, 1, false), 10);
    EXPECT_EQ(p.BaseValue(10, 0, true), 10);
    EXPECT_EQ(p.BaseValue(10, 0, false), 6);
    p.SheetLeftBase = 10;
    p.WasteLeftBase = 7;
    p.AddCurfToSheetBase = true;
    // The sheet's left base of 10 gets the kerf because AddCurfToSheetBase is set. The waste base
    // of 7 comes back as it is.
    EXPECT_EQ(p.SheetBase(bsLeft, 1), 14);
    EXPECT_EQ(p.WasteBase(bsLeft, 1), 7);
}

TEST(Rectangle, BaseValueBeyondThirtyTwoBitsStaysTheWidestPreCut)
{
    // 2147480 mm of trim and a 4 mm saw: more than any board, never a negative "no pre-cut".
    TCutParams p;
    p.Curf = 4000;
    // 2147480000 + 4000 = 2147484000 would not fit in 32 bits, so it is clamped to kMaxInt and
    // does not wrap around to a negative value.
    EXPECT_EQ(p.BaseValue(2147480000, 1, true), kMaxInt);
    EXPECT_EQ(p.BaseValue(kMaxInt, 1, true), kMaxInt);
    EXPECT_EQ(p.BaseValue(kMaxInt, 0, true), kMaxInt);
    // Taking the kerf off stays in range and is exact: 2147480000 - 4000 = 2147476000.
    EXPECT_EQ(p.BaseValue(2147480000, 0, false), 2147476000);
    p.SheetBottomBase = 2147480000;
    p.AddCurfToSheetBase = true;
    // SheetBase goes through the same clamp when AddCurfToSheetBase adds the kerf to a bottom base
    // this large.
    EXPECT_EQ(p.SheetBase(bsBottom, 1), kMaxInt);
}

// ---- Collections ----------------------------------------------------------------------------------

TEST(RectangleCollection, KeepsLargestNetAreaFirstAndPutsNewOnesInFrontOfEqualOnes)
{
    TCutParams p;
    // None of these rectangles has bases, so the net areas here equal their gross areas of 100,
    // 200, 200 and 900.
    TRectangleCollection list("ToUse", p);
    TRectangle small = Rect(0, 0, 10, 10);
    TRectangle first = Rect(0, 0, 20, 10);
    TRectangle second = Rect(0, 0, 10, 20);
    TRectangle large = Rect(0, 0, 30, 30);
    list.Insert(&small);
    list.Insert(&first);
    list.Insert(&large);
    list.Insert(&second);
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.At(0), &large);
    // first and second both have an area of 200. second was inserted later, so it stands in front.
    EXPECT_EQ(list.At(1), &second);
    EXPECT_EQ(list.At(2), &first);
    EXPECT_EQ(list.At(3), &small);
    EXPECT_EQ(list.IndexOf(&first), 2);
    // TotalArea sums over every rectangle in the list: 100 + 200 + 200 + 900.
    EXPECT_EQ(list.TotalArea(), 100.0 + 200 + 200 + 900);

    // Net area, not gross area, orders the list.
    TRectangle trimmed = Rect(0, 0, 40, 40);
    // A left base of 38 leaves 40 x 40 a net width of at most 2, which puts it below the 10 x 10
    // piece even though its gross area of 1600 is the largest.
    trimmed.LeftBase = 38;
    list.Insert(&trimmed);
    EXPECT_EQ(list.Last(), &trimmed);
}

// Many rectangles appended and then put in place give the very list that inserting them one by one
// gives, also after rectangles that were there before them, with many equal net areas (twins, turned
// copies, pre-cuts).
TEST(RectangleCollection, AppendedRectanglesPutInPlaceStandAsInsertedOnes)
{
    // A fixed seed makes every run draw the same rectangles.
    std::mt19937 random(24);
    TCutParams p;
    // before and added cover an empty list, a single item and long runs, in each of their
    // combinations.
    for (const int before : {0, 1, 37}) {
        for (const int added : {0, 1, 2, 500}) {
            SCOPED_TRACE(testing::Message() << before << " before, " << added << " added");
            std::vector<TRectangle> rects(std::size_t(before + added));
            for (TRectangle &rect : rects) {
                // Sides come only from 10, 20, 30 and 40, so many net areas are equal. About one
                // in four rectangles also gets a left base, which changes its net area without
                // changing its size.
                const std::int32_t a = 10 * std::int32_t(1 + random() % 4);
                const std::int32_t b = 10 * std::int32_t(1 + random() % 4);
                rect = Rect(0, 0, a, b);
                if (random() % 4 == 0)
                    rect.LeftBase = 5;
            }
            TRectangleCollection inserted("Flats", p);
            TRectangleCollection appended("Flats", p);
            for (int i = 0; i < before; ++i) {
                inserted.Insert(&rects[std::size_t(i)]);
                appended.Insert(&rects[std::size_t(i)]);
            }
            for (int i = before; i < before + added; ++i) {
                inserted.Insert(&rects[std::size_t(i)]);
                appended.AppendUnordered(&rects[std::size_t(i)]);
            }
            // before is the index of the first rectangle that was appended unordered. Everything
            // in front of it is already sorted.
            appended.PlaceAppended(before);
            // Items compares the sequences of pointers, so the position of each equal-area twin
            // must also match.
            EXPECT_EQ(appended.Items(), inserted.Items());
        }
    }
}

TEST(RectangleCollection, BadIndexesRaiseTheCollectionErrors)
{
    TCutParams p;
    TRectangleCollection list("Flats", p);
    TRectangle one = Rect(0, 0, 1, 1);
    TRectangle other = Rect(0, 0, 2, 2);
    list.Insert(&one);
    // With a Count of 1, index -1 is too small and index 1 is too big.
    EXPECT_THROW(list.At(-1), ECollectionIndexErrorToSmall);
    EXPECT_THROW(list.At(1), ECollectionIndexErrorToBig);
    // Inserting at index 2 goes past the end of a list of one.
    EXPECT_THROW(list.AtInsert(2, &other), ECollectionIndexErrorToBig);
    EXPECT_THROW(list.Delete(&other), ECollectionIndexError);
    // IndexOf reports a pointer that is not in the list with -1 instead of throwing, while Delete
    // of the same pointer throws.
    EXPECT_EQ(list.IndexOf(&other), -1);
    // The code picks the exception: -2 gives ECollectionOverFlow, -1 gives ECollectionIndexError,
    // and any other value gives ECollection.
    EXPECT_THROW(CollectionError(-2), ECollectionOverFlow);
    EXPECT_THROW(CollectionError(-1), ECollectionIndexError);
    EXPECT_THROW(CollectionError(7), ECollection);
    // A full list grows by its step.
    EXPECT_EQ(list.Limit(), 50);
    for (int i = 0; i < 50; ++i)
        list.Append(&other);
    // The 51st item overflows the limit of 50, and the limit grows by a step of 10.
    EXPECT_EQ(list.Limit(), 60);
}

// ---- Entries --------------------------------------------------------------------------------------

TEST(Entries, PiecesOfOneSizeShareAnEntryStoredLandscapeLargestFirst)
{
    TCutParams p;
    // Rotation is off for the whole task, yet each piece's own rotatable flag still decides which
    // entry it joins.
    p.RotationAllowed = false;
    TRectangleCollection pieces("Flats", p);
    TRectangle tall = Rect(0, 0, 300, 500);
    tall.SetRotatable(true);
    tall.Count = 2;
    TRectangle wide = Rect(0, 0, 500, 300);
    wide.SetRotatable(true);
    wide.Count = 3;
    TRectangle grained = Rect(0, 0, 500, 300);
    grained.Count = 1;
    TRectangle small = Rect(0, 0, 100, 100);
    small.Count = 4;
    for (TRectangle *piece : {&small, &tall, &wide, &grained})
        pieces.Insert(piece);

    TRectanglePool pool;
    TEntryCollection entries(p);
    // tall and wide are the same rotatable size and so share one entry. grained has the same size
    // but cannot turn, so it gets an entry of its own. small gets a third.
    entries.Build(pieces, pool);
    ASSERT_EQ(entries.Count(), 3);
    // Equal areas: the entry made later stands in front.
    const TEntry &rotatable = *entries.At(0);
    const TEntry &fixed = *entries.At(1);
    EXPECT_FALSE(fixed.Rect.Rotatable());
    // The shared entry is stored landscape, 500 x 300, even though tall arrived standing.
    EXPECT_EQ(rotatable.Rect.Width(), 500);
    EXPECT_EQ(rotatable.Rect.Height(), 300);
    // Remaining adds up the counts of the pieces that joined: 2 + 3.
    EXPECT_EQ(rotatable.Remaining, 5);
    ASSERT_EQ(rotatable.Flats.Count(), 2);
    // Each record is stored in the entry's orientation, so tall's record is turned to a width of
    // 500.
    for (const TRectangle *record : rotatable.Flats)
        EXPECT_EQ(record->Width(), 500);
    EXPECT_EQ(fixed.Remaining, 1);
    EXPECT_EQ(entries.At(2)->Remaining, 4);
}

// The index that Build keeps by size must give the very list that trying every entry gives: each
// piece joins the first entry of the list that matches it, else a new entry goes in by its area.
TEST(Entries, BuildGivesTheListThatTryingEveryEntryGives)
{
    // plainBuild is the reference. It tries every entry in list order for each piece, and only
    // when none matches does it make an entry, initialise it from the piece and insert it by area.
    const auto plainBuild = [](const TRectangleCollection &aPieces, TRectanglePool &aPool, TEntryCollection &aList,
                               std::vector<std::unique_ptr<TEntry>> &aOwned) {
        for (const TRectangle *piece : aPieces) {
            TEntry *entry = nullptr;
            for (TEntry *candidate : aList)
                if (candidate->Matches(*piece)) {
                    entry = candidate;
                    break;
                }
            if (!entry) {
                // The entries are owned by aOwned, and aList receives only raw pointers, so they
                // stay valid until the test ends.
                aOwned.push_back(std::make_unique<TEntry>(aPieces.Params()));
                entry = aOwned.back().get();
                entry->Init(*piece);
                aList.Insert(entry);
            }
            entry->Join(*piece, aPool);
        }
    };
    // Every field that a record or an entry's Rect carries. Source is compared as a pointer.
    const auto fields = [](const TRectangle &r) {
        return std::tuple(r.X1, r.Y1, r.X2, r.Y2, r.Flags, r.Count, r.Source, r.LeftBase, r.TopBase, r.RightBase,
                          r.BottomBase);
    };
    std::mt19937 random(5);
    for (const bool rotationAllowed : {false, true}) {
        SCOPED_TRACE(rotationAllowed);
        TCutParams p;
        p.RotationAllowed = rotationAllowed;
        // Few sizes, so that pieces share entries: twins, turned copies, grain and none, some with bases.
        std::vector<TRectangle> order(400);
        std::vector<ICutElementPtr> elements;
        for (TRectangle &piece : order) {
            // Six side lengths give 36 sizes for 400 pieces, so many pieces are twins or turned
            // copies of one another.
            const std::int32_t a = 100 * std::int32_t(1 + random() % 6);
            const std::int32_t b = 100 * std::int32_t(1 + random() % 6);
            piece = Rect(0, 0, a, b);
            piece.Count = std::int32_t(1 + random() % 5);
            piece.SetRotatable(random() % 2 == 0);
            if (random() % 5 == 0)
                piece.RightBase = 7;
            if (random() % 5 == 0)
                piece.TopBase = 7;
            // elements keeps each TCutElement alive, so the raw Source pointer set just below
            // stays valid for the whole case.
            elements.push_back(New<TCutElement>(QStringLiteral("e"), a, b, piece.Count, false));
            piece.Source = elements.back().get();
        }
        TRectangleCollection pieces("Flats", p);
        for (TRectangle &piece : order)
            pieces.Insert(&piece);

        TRectanglePool pool;
        TEntryCollection built(p);
        // Twice: the index kept from the first pass must not leak into the second.
        built.Build(pieces, pool);
        // The second Build's result alone is compared with the reference, so anything left over
        // from the first pass would show up as a difference.
        built.Build(pieces, pool);
        TEntryCollection plain(p);
        std::vector<std::unique_ptr<TEntry>> owned;
        plainBuild(pieces, pool, plain, owned);

        ASSERT_EQ(built.Count(), plain.Count());
        // Far fewer entries than the 400 pieces shows that pieces were actually merged, not just
        // that both builds failed to merge the same way.
        EXPECT_LT(built.Count(), 200);
        for (std::int32_t i = 0; i < built.Count(); ++i) {
            SCOPED_TRACE(i);
            const TEntry &entry = *built.At(i);
            const TEntry &expected = *plain.At(i);
            EXPECT_EQ(fields(entry.Rect), fields(expected.Rect));
            EXPECT_EQ(entry.Remaining, expected.Remaining);
            ASSERT_EQ(entry.Flats.Count(), expected.Flats.Count());
            for (std::int32_t r = 0; r < entry.Flats.Count(); ++r)
                EXPECT_EQ(fields(*entry.Flats.At(r)), fields(*expected.Flats.At(r)));
        }
    }
}

TEST(Entries, TakeOneUsesTheLastRecordAndBoundsTheRepeats)
{
    TCutParams p;
    TRectangleCollection pieces("Flats", p);
    TRectangle first = Rect(0, 0, 200, 100);
    first.Count = 1;
    TRectangle second = Rect(0, 0, 200, 100);
    second.Count = 7;
    pieces.Insert(&first);
    pieces.Insert(&second);
    TRectanglePool pool;
    TEntryCollection entries(p);
    // Both pieces have the same size and neither can rotate, so they form one entry with a
    // Remaining of 1 + 7 = 8.
    entries.Build(pieces, pool);
    ASSERT_EQ(entries.Count(), 1);
    TEntry &entry = *entries.First();
    entry.StartScheme();
    // The collection order is second, first; records join in front of equal ones, so the first record
    // to join (second's) is the last and is taken first.
    const TRectangle *taken = entry.TakeOne(false, pool);
    // The taken piece is a separate record with a Count of 1. Its Link leads back to second's
    // record, which drops from 7 to 6.
    EXPECT_EQ(taken->Link->Count, 6);
    EXPECT_EQ(taken->Count, 1);
    // Each bound that follows matches the pieces left on the last record divided by the pieces
    // taken this scheme: 6 / 1, then 5 / 2 = 2, then 4 / 3 = 1.
    EXPECT_EQ(entry.RepeatBound, 6);
    entry.TakeOne(true, pool);
    EXPECT_EQ(entry.RepeatBound, 2); // 5 left, 2 taken
    // Passing true hands the piece out turned, as 100 x 200.
    const TRectangle *turned = entry.TakeOne(true, pool);
    EXPECT_EQ(turned->Width(), 100);
    EXPECT_EQ(turned->Height(), 200);
    EXPECT_EQ(entry.RepeatBound, 1); // 4 left, 3 taken
    EXPECT_EQ(entry.Remaining, 5);
    EXPECT_EQ(entry.TakenThisScheme, 3);

    // After Restore, Remaining is back to the 8 it had before the three pieces were taken.
    entry.Restore();
    EXPECT_EQ(entry.Remaining, 8);
}

TEST(Entries, ARecordThatRunsOutWaitsInTheCacheAndReturnsOnRestore)
{
    TCutParams p;
    TRectangleCollection pieces("Flats", p);
    TRectangle only = Rect(0, 0, 200, 100);
    only.Count = 1;
    pieces.Insert(&only);
    TRectanglePool pool;
    TEntryCollection entries(p);
    entries.Build(pieces, pool);
    TEntry &entry = *entries.First();
    entry.StartScheme();
    // Taking the only piece empties its record, which moves from Flats to FlatCache. With nothing
    // left, the repeat bound is 0.
    TRectangle *piece = entry.TakeOne(false, pool);
    EXPECT_EQ(entry.Flats.Count(), 0);
    EXPECT_EQ(entry.FlatCache.Count(), 1);
    EXPECT_EQ(entry.RepeatBound, 0);
    // The test puts the taken piece back on its record itself before Restore, which then moves the
    // record back from the cache into Flats.
    piece->Link->Count += 1;
    entry.Restore();
    EXPECT_EQ(entry.Flats.Count(), 1);
    EXPECT_EQ(entry.FlatCache.Count(), 0);
    EXPECT_EQ(entry.Remaining, 1);
}
