// Fitting a piece into a free rectangle, and the block chosen for it.

#include "support/EngineTestSupport.h"

#include <set>
#include <utility>

using namespace kestrix;
using namespace kestrix::test;

namespace {

// W x H is the free rectangle's size; Left, Top, Right and Bottom are copied into its LeftBase to
// BottomBase.
struct TFree
{
    int W, H, Left, Top, Right, Bottom;
};

// Count is 1 and CutLevel 2 for every free rectangle these tests build.
TRectangle freeRect(const TFree &aFree)
{
    TRectangle r;
    r.X2 = aFree.W;
    r.Y2 = aFree.H;
    r.LeftBase = aFree.Left;
    r.TopBase = aFree.Top;
    r.RightBase = aFree.Right;
    r.BottomBase = aFree.Bottom;
    r.Count = 1;
    r.CutLevel = 2;
    return r;
}

TRectangle pieceRect(int aWidth, int aHeight)
{
    TRectangle r;
    r.X2 = aWidth;
    r.Y2 = aHeight;
    r.Count = 1;
    return r;
}

class ChooseBlock : public EngineTest
{
protected:
    // A status other than 0 is reported at once, so a setup the engine rejects is not mistaken for
    // a failed fit.
    std::unique_ptr<TEngine> engineFor(const TSheetSetup &aSetup, const std::vector<TPart> &aParts)
    {
        auto engine = std::make_unique<TEngine>(MakeTask(aSetup, aParts));
        EXPECT_EQ(engine->GetStatus(), 0);
        return engine;
    }
};

} // namespace

TEST_F(ChooseBlock, FitsAcceptsExactFitsAndRestsThatCanBeCutOff)
{
    struct Case
    {
        const char *label;
        int minCut;
        int maxRip;
        TEngineSwitches switches;
        TFree free;
        int pieceW, pieceH, rot;
        bool ok, exact;
    };
    // The three switch sets differ only in their second and third flags.
    const TEngineSwitches exactLast{false, true, false, false};
    const TEngineSwitches reduced{false, true, true, false};
    const TEngineSwitches loose{false, false, false, false};
    // With kerf 4: a 980 piece leaves 20 - 4 = 16, under the 20 minimum, so it is rejected; 976
    // leaves 24 - 4 = 20 and fits. The far trim of 14 makes 986 exact; 982 leaves 4, just a kerf;
    // 984 would cut into that kerf. With MaxRip 300, a 400 piece leaves 600 and is rejected, while
    // 700 leaves 300 and fits.
    const Case cases[] = {
        {"fills the width exactly", 20, 0, exactLast, {1000, 500, 0, 0, 0, 0}, 1000, 300, 0, true, true},
        {"rest narrower than the minimum cut", 20, 0, exactLast, {1000, 500, 0, 0, 0, 0}, 980, 300, 0, false, false},
        {"rest of exactly the minimum cut", 20, 0, exactLast, {1000, 500, 0, 0, 0, 0}, 976, 300, 0, true, false},
        {"turned: axes exchanged", 20, 0, exactLast, {1000, 500, 0, 0, 0, 0}, 300, 1000, 1, true, true},
        {"too long", 20, 0, exactLast, {1000, 500, 0, 0, 0, 0}, 500, 1000, 0, false, false},
        {"exact against the far trim", 0, 0, exactLast, {1000, 500, 0, 0, 14, 0}, 986, 100, 0, true, true},
        {"a kerf short of the far trim", 0, 0, exactLast, {1000, 500, 0, 0, 14, 0}, 982, 100, 0, true, false},
        {"into the far trim's kerf", 0, 0, exactLast, {1000, 500, 0, 0, 14, 0}, 984, 100, 0, false, false},
        {"reduced: its cut is the trim", 0, 0, reduced, {1000, 500, 0, 0, 14, 0}, 986, 100, 0, true, false},
        {"reduced: beyond the trim", 0, 0, reduced, {1000, 500, 0, 0, 14, 0}, 987, 100, 0, false, false},
        {"far trim left to the last cut", 0, 0, loose, {1000, 500, 0, 0, 14, 0}, 986, 100, 0, true, false},
        {"near trim taken off first", 0, 0, exactLast, {1000, 500, 14, 14, 0, 0}, 986, 486, 0, true, true},
        {"trim strip narrower than the minimum cut", 20, 0, exactLast, {1000, 500, 0, 0, 14, 0}, 100, 100, 0, false,
         false},
        {"rip: narrow piece", 0, 300, exactLast, {1000, 500, 0, 0, 0, 0}, 200, 100, 0, true, false},
        {"rip: wide piece, wide rest", 0, 300, exactLast, {1000, 500, 0, 0, 0, 0}, 400, 100, 0, false, false},
        {"rip: wide piece, narrow rest", 0, 300, exactLast, {1000, 500, 0, 0, 0, 0}, 700, 100, 0, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        SetSwitches(c.switches);
        TSheetSetup setup;
        setup.Kerf = 4;
        setup.MinCut = c.minCut;
        setup.MaxRip = c.maxRip;
        // The single 1000 x 1000 part only makes a valid task; Fits is handed its own piece and
        // free rectangles.
        const auto engine = engineFor(setup, {{"x", 1000, 1000, 1, false}});
        TSolverPass pass(*engine);
        // exact starts as the opposite of the expected value, so passing the check proves Fits
        // wrote it. It is only checked when the piece fits.
        bool exact = !c.exact;
        EXPECT_EQ(pass.Fits(pieceRect(c.pieceW, c.pieceH), freeRect(c.free), c.rot, exact), c.ok);
        if (c.ok) {
            EXPECT_EQ(exact, c.exact);
        }
    }
}

TEST_F(ChooseBlock, BlockShapeFollowsThePiecesLeft)
{
    struct Case
    {
        int count;
        std::set<std::pair<int, int>> expected;
    };
    // Room for 3 x 3 pieces of 300 mm on a 1000 mm board.
    const Case cases[] = {
        {6, {{2, 3}, {3, 2}}},
        {7, {{1, 1}}},
        {9, {{3, 3}}},
        {12, {{3, 3}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        TSheetSetup setup;
        setup.Width = setup.Height = 1000 * kMm;
        setup.Grain = true;
        const auto engine = engineFor(setup, {{"Square", 300 * kMm, 300 * kMm, c.count, true}});
        TSolverPass pass(*engine);
        std::set<std::pair<int, int>> seen;
        // Forty seeds let the random choice show every shape it can pick for a given count; the
        // set must match exactly.
        for (std::int32_t seed = 1; seed <= 40; ++seed) {
            pass.Prepare();
            pass.MutableResult().Seed = 1; // no forced direction on the untouched board
            TEngineScheme &scheme = pass.StartScheme(pass.Materials().Last());
            // The generator is reseeded after StartScheme, so ChooseBlock's draw depends only on
            // the loop seed.
            RandomGenerator().SetRandSeed(seed);
            TBlockChoice choice;
            ASSERT_TRUE(pass.ChooseBlock(*scheme.ToUse.Last(), choice));
            seen.insert({choice.Nx, choice.Ny});
        }
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(ChooseBlock, StripKindDecidesTheFirstCutOfAnUntouchedBoard)
{
    for (const TCutStripeKind kind : {cskHorizontal, cskVertical}) {
        SCOPED_TRACE(int(kind));
        TSheetSetup setup;
        setup.Width = setup.Height = 1000 * kMm;
        setup.Grain = true;
        setup.Strips = kind;
        const auto engine = engineFor(setup, {{"Square", 300 * kMm, 300 * kMm, 9, true}});
        TSolverPass pass(*engine);
        for (std::int32_t seed = 1; seed <= 20; ++seed) {
            pass.Prepare();
            // Unlike the test above, Seed follows the loop. Horizontal strips must still always
            // give Dir 1 with a 3 x 1 row, and vertical strips Dir 2 with a 1 x 3 column.
            pass.MutableResult().Seed = seed;
            TEngineScheme &scheme = pass.StartScheme(pass.Materials().Last());
            RandomGenerator().SetRandSeed(seed);
            TBlockChoice choice;
            ASSERT_TRUE(pass.ChooseBlock(*scheme.ToUse.Last(), choice));
            if (kind == cskHorizontal) {
                EXPECT_EQ(choice.Dir, 1);
                EXPECT_EQ(choice.Ny, 1);
                EXPECT_EQ(choice.Nx, 3);
            } else {
                EXPECT_EQ(choice.Dir, 2);
                EXPECT_EQ(choice.Nx, 1);
                EXPECT_EQ(choice.Ny, 3);
            }
        }
    }
}

TEST_F(ChooseBlock, AnExactFitIsPreferredOverLargerEntries)
{
    TSheetSetup setup;
    setup.Width = 1000 * kMm;
    setup.Height = 500 * kMm;
    setup.Grain = true;
    setup.Packet = false;
    // On the 1000 x 500 board, Exact (200 x 500) fills the full height while Large (600 x 400)
    // does not. For every seed the chosen entry must be the 200-wide one.
    const auto engine =
        engineFor(setup, {{"Large", 600 * kMm, 400 * kMm, 1, true}, {"Exact", 200 * kMm, 500 * kMm, 1, true}});
    TSolverPass pass(*engine);
    for (std::int32_t seed = 1; seed <= 10; ++seed) {
        pass.Prepare();
        pass.MutableResult().Seed = 1;
        TEngineScheme &scheme = pass.StartScheme(pass.Materials().Last());
        RandomGenerator().SetRandSeed(seed);
        TBlockChoice choice;
        ASSERT_TRUE(pass.ChooseBlock(*scheme.ToUse.Last(), choice));
        EXPECT_EQ(choice.Entry->Rect.Width(), 200 * kMm);
    }
}
