// Whole passes on small orders worked out by hand, and many passes on generated orders, every one of
// them checked by the one pass checker.

#include "support/EngineTestSupport.h"
#include "support/SettingsMatrix.h"

#include <bit>
#include <numeric>
#include <random>

using namespace kestrix;
using namespace kestrix::test;

namespace {

class SolverPass : public EngineTest
{
protected:
    // Builds the engine over a task of aParts on aSetup, runs strategy 0 from aSeed and checks it.
    const TPassResult &runChecked(const TSheetSetup &aSetup, const std::vector<TPart> &aParts,
                                  std::int32_t aSeed = 1, const TCheckOptions &aOptions = {})
    {
        fEngine = std::make_unique<TEngine>(MakeTask(aSetup, aParts, aSeed));
        EXPECT_EQ(fEngine->GetStatus(), 0);
        fEngine->SetReplaySeeds(true);
        const TPassResult &result = fEngine->RunSinglePass(0);
        EXPECT_TRUE(CheckPass(*fEngine, result, aOptions));
        return result;
    }

    std::unique_ptr<TEngine> fEngine;
};

TSheetSetup grainSheet(int aWidth, int aHeight)
{
    TSheetSetup setup;
    setup.Width = aWidth;
    setup.Height = aHeight;
    setup.Grain = true;
    return setup;
}

} // namespace

TEST_F(SolverPass, OnePartFillingTheSheetExactlyNeedsNoCut)
{
    const TPassResult &r = runChecked(grainSheet(1000 * kMm, 500 * kMm), {{"Top", 1000 * kMm, 500 * kMm, 1, true}});
    ASSERT_EQ(r.Schemes.size(), 1u);
    const TEngineScheme &scheme = *r.Schemes[0];
    ASSERT_EQ(scheme.CutFlats.Count(), 1);
    const TRectangle &piece = *scheme.CutFlats.First();
    EXPECT_EQ(piece.X1, 0);
    EXPECT_EQ(piece.Y1, 0);
    EXPECT_EQ(piece.X2, 1000 * kMm);
    EXPECT_EQ(piece.Y2, 500 * kMm);
    EXPECT_EQ(r.CutCount, 0);
    EXPECT_EQ(r.CutLength, 0);
    EXPECT_EQ(r.Packets, 1);
    EXPECT_EQ(r.SheetCount, 1);
    EXPECT_EQ(r.Points1, 4);
    EXPECT_EQ(r.Points2, 0);
    EXPECT_DOUBLE_EQ(r.YieldPct, 100);
    EXPECT_DOUBLE_EQ(r.TrashPct, 0);
    EXPECT_DOUBLE_EQ(r.YieldLastScheme, 1);
    EXPECT_EQ(r.SolToUse.Count(), 0);
}

TEST_F(SolverPass, SixPartsInOneStrip)
{
    TSheetSetup setup = grainSheet(2800 * kMm, 2070 * kMm);
    setup.Strips = cskHorizontal;
    const TPassResult &r = runChecked(setup, {{"Side", 400 * kMm, 600 * kMm, 6, true}});
    ASSERT_EQ(r.Schemes.size(), 1u);
    const TEngineScheme &scheme = *r.Schemes[0];
    ASSERT_EQ(scheme.CutFlats.Count(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const TRectangle &piece = *scheme.CutFlats.At(i);
        EXPECT_EQ(piece.X1, i * 404 * kMm);
        EXPECT_EQ(piece.Y1, 0);
        EXPECT_EQ(piece.Width(), 400 * kMm);
        EXPECT_EQ(piece.Height(), 600 * kMm);
    }
    // Five cuts between the pieces, one closing the strip on the right, one below it.
    EXPECT_EQ(r.CutCount, 7);
    EXPECT_EQ(r.CutLength, (5 * 600 + 600 + 2800) * double(kMm));
    EXPECT_EQ(r.Packets, 1);
    // Neighbours a kerf apart share their corners.
    EXPECT_EQ(r.Points1, 14);
    EXPECT_EQ(r.Points2, 10);
    // The strip's remainder and the part below it are left over, the larger first.
    ASSERT_EQ(r.SolToUse.Count(), 2);
    EXPECT_EQ(r.SolToUse.At(0)->Y1, 604 * kMm);
    EXPECT_EQ(r.SolToUse.At(1)->X1, 2424 * kMm);
    EXPECT_DOUBLE_EQ(r.YieldPct, 6.0 * 400 * 600 / (2800.0 * 2070) * 100);
    EXPECT_DOUBLE_EQ(r.TrashPct, 100 - (r.LeftoverArea + r.FlatsArea) / r.MaterialArea * 100);
}

// ---- Generated orders -----------------------------------------------------------------------------

TEST_F(SolverPass, GeneratedOrdersGiveValidLayoutsUnderEverySetting)
{
    std::mt19937 random(20240611);
    for (const TSettingsCase &config : SettingsMatrix()) {
        SCOPED_TRACE(config.Label);
        for (int order = 0; order < 4; ++order) {
            SCOPED_TRACE(order);
            SetSwitches(config.Switches);
            std::vector<TPart> parts = GeneratedOrder(random, 3 + order * 4, order % 2 == 1, 2000 * kMm);
            if (config.Sheet.Reel)
                for (TPart &part : parts) {
                    part.Width = std::min(part.Width, 1150 * kMm);
                    part.Height = std::min(part.Height, 1150 * kMm);
                }
            TEngine engine(MakeTask(config.Sheet, parts, 7 + order));
            ASSERT_EQ(engine.GetStatus(), 0) << EngineStatusText(engine.GetStatus()).toStdString();
            const TCutParams &p = engine.Params();
            TCheckOptions options;
            if (!p.ExactLastBase || (p.ReduceRedundBaseCut && p.MoveBasingToStrip))
                options.FarSlack = p.Curf;
            // A pass may fail where the stock is counted, or where strips are forced on a reel and the
            // last pieces only fit across the scheme's orientation; most passes succeed all the same.
            const bool mayFail = config.Sheet.Registry || config.Sheet.Reel;
            int succeeded = 0;
            for (std::int32_t seed : {1, -77, 123456789, 8 * 1001, -8}) {
                SCOPED_TRACE(seed);
                RandomGenerator().SetRandSeed(seed);
                const TPassResult &result = engine.RunSinglePass(5);
                if (mayFail && !result.Ok)
                    continue;
                ASSERT_TRUE(CheckPass(engine, result, options));
                ++succeeded;
            }
            EXPECT_GE(succeeded, 3);
        }
    }
}

// Passing over the entries too large for a rectangle by their area must leave every draw of the
// generator where trying each of them puts it: the same schemes, the same totals, the same state after
// the pass, under every setting.
TEST_F(SolverPass, TheEntryIndexChangesNoDraw)
{
    const auto outcome = [](const TPassResult &aResult) {
        std::vector<std::int64_t> values{aResult.Ok,      aResult.Seed,    aResult.CutCount,
                                         aResult.Packets, aResult.Points1, RandomGenerator().GetRandSeed()};
        for (const double value : {aResult.TrashPct, aResult.YieldPct, aResult.CutLength})
            values.push_back(std::bit_cast<std::int64_t>(value));
        for (const TEngineScheme *scheme : aResult.Schemes) {
            values.push_back(scheme->Repeat);
            for (const TRectangle *piece : scheme->CutFlats)
                values.insert(values.end(), {piece->X1, piece->Y1, piece->X2, piece->Y2});
        }
        return values;
    };
    std::mt19937 random(777);
    for (const TSettingsCase &config : SettingsMatrix()) {
        SCOPED_TRACE(config.Label);
        SetSwitches(config.Switches);
        // Many sizes from small to large, so that most entries are too large for the small rectangles.
        std::vector<TPart> parts = GeneratedOrder(random, 60, false, 1100 * kMm);
        for (TPart &part : parts)
            part.Count = 1 + part.Count / 4;
        TEngine engine(MakeTask(config.Sheet, parts, 3));
        ASSERT_EQ(engine.GetStatus(), 0) << EngineStatusText(engine.GetStatus()).toStdString();
        TSolverPass indexed(engine);
        TSolverPass plain(engine);
        plain.SetEntryIndex(false);
        for (const std::int32_t seed : {5, -1234567, 8 * 77}) {
            SCOPED_TRACE(seed);
            RandomGenerator().SetRandSeed(seed);
            const std::vector<std::int64_t> expected = outcome(plain.Run(5));
            RandomGenerator().SetRandSeed(seed);
            EXPECT_EQ(outcome(indexed.Run(5)), expected);
        }
    }
}

// ---- The block sized against the board the trim leaves --------------------------------------------

// With the last trim made exactly and the redundant trim cut reduced, a rectangle's net width still
// counts the kerf of the right trim as usable, while the trim made before the block leaves one kerf
// less: five parts of 552 mm would span 14 .. 2790 mm on a board trimmed to 2786 mm.
TEST_F(SolverPass, BlocksFitTheBoardTheEdgeTrimLeaves)
{
    SetSwitches({false, true, true, false});
    TSheetSetup setup = grainSheet(2800 * kMm, 2070 * kMm);
    setup.SheetPreCut = Trim(10 * kMm);
    setup.Strips = cskHorizontal;
    const std::vector<TPart> parts = {{"Shelf", 552 * kMm, 400 * kMm, 5, true}};
    for (std::int32_t seed : {1, 2, 3, 1000, -5}) {
        SCOPED_TRACE(seed);
        const TPassResult &r = runChecked(setup, parts, seed);
        ASSERT_TRUE(r.Ok);
        for (const TEngineScheme *scheme : r.Schemes)
            for (const TRectangle *piece : scheme->CutFlats) {
                EXPECT_LE(piece->X2, 2786 * kMm);
                EXPECT_LE(piece->Y2, 2056 * kMm);
                EXPECT_GE(piece->X1, 14 * kMm);
                EXPECT_GE(piece->Y1, 14 * kMm);
            }
        // Four fit in the first strip, the fifth goes below them.
        ASSERT_EQ(r.Schemes.size(), 1u);
        EXPECT_EQ(r.Schemes[0]->CutFlats.At(3)->X2, 14 * kMm + 4 * 556 * kMm - 4 * kMm);
        EXPECT_EQ(r.Schemes[0]->CutFlats.At(4)->Y1, 14 * kMm + 404 * kMm);
    }
    // The rectangle's own net width is unchanged: the rule only sizes the block.
    const TRectangle &board = *fEngine->Materials().First();
    EXPECT_EQ(board.NetWidth(fEngine->Params()), 2776 * kMm);
}

// ---- Off-cuts, repeated schemes, packets ----------------------------------------------------------

TEST_F(SolverPass, OffCutSchemeWithTooMuchWasteIsRejectedAndTheOffCutKept)
{
    TSheetSetup setup = grainSheet(2800 * kMm, 2070 * kMm);
    setup.UseOffCuts = true;
    setup.OffCutPercent = 20;
    setup.OffCuts = {{"Rest", 1000 * kMm, 1000 * kMm, 1, false}};
    const TPassResult &r = runChecked(setup, {{"Door", 500 * kMm, 500 * kMm, 1, true}});
    // The off-cut, the smallest material, was tried first; its scheme wasted too much.
    ASSERT_EQ(r.Schemes.size(), 1u);
    EXPECT_TRUE(fEngine->IsMatrix(r.Schemes[0]->Material));
    EXPECT_EQ(PiecesOf(*r.Schemes[0], fEngine->Flats().First()->Source), 1);
    EXPECT_EQ(r.MaterialCount, 1);
    EXPECT_EQ(r.SheetCount, 1);
    // The off-cut is kept, and so is the rest of the sheet stock.
    ASSERT_EQ(r.ToSave.Count(), 2);
    const TRectangle &offCut = *r.ToSave.Last();
    EXPECT_FALSE(fEngine->IsMatrix(offCut));
    EXPECT_EQ(offCut.Width(), 1000 * kMm);
    EXPECT_EQ(offCut.Count, 1);
}

TEST_F(SolverPass, OffCutSchemeWithLittleWasteIsAccepted)
{
    TSheetSetup setup = grainSheet(2800 * kMm, 2070 * kMm);
    setup.UseOffCuts = true;
    setup.OffCutPercent = 20;
    setup.OffCuts = {{"Rest", 1000 * kMm, 1000 * kMm, 1, false}};
    const TPassResult &r = runChecked(setup, {{"Door", 1000 * kMm, 1000 * kMm, 1, true}});
    ASSERT_EQ(r.Schemes.size(), 1u);
    EXPECT_FALSE(fEngine->IsMatrix(r.Schemes[0]->Material));
    EXPECT_EQ(r.SheetCount, 0);
    EXPECT_EQ(r.MaterialCount, 1);
    EXPECT_EQ(BestInfoFromResult(r, 0, false).YieldMtx, 0);
    EXPECT_DOUBLE_EQ(r.YieldPct, 100);
}

// A trim that only overflows 32 bits once its kerf is added is as much too wide as any other.
TEST_F(SolverPass, TrimsWiderThanThirtyTwoBitsWithTheirKerfLeaveNoRoom)
{
    const std::int32_t hugeTrim = 2147480 * kMm;
    TSheetSetup sheetTrim = grainSheet(2800 * kMm, 2070 * kMm);
    sheetTrim.SheetPreCut = Trim(hugeTrim);
    fEngine = std::make_unique<TEngine>(MakeTask(sheetTrim, {{"Door", 500 * kMm, 500 * kMm, 1, true}}));
    EXPECT_EQ(fEngine->GetStatus(), esElementTooBig);

    // On off-cuts only: the board takes the piece, the off-cut of the piece's size stays in stock.
    TSheetSetup offCutTrim = grainSheet(2800 * kMm, 2070 * kMm);
    offCutTrim.UseOffCuts = true;
    offCutTrim.OffCutPercent = 100;
    offCutTrim.OffCuts = {{"Rest", 500 * kMm, 500 * kMm, 1, false}};
    offCutTrim.WastePreCut = Trim(hugeTrim);
    const TPassResult &r = runChecked(offCutTrim, {{"Door", 500 * kMm, 500 * kMm, 1, true}});
    ASSERT_EQ(r.Schemes.size(), 1u);
    EXPECT_TRUE(fEngine->IsMatrix(r.Schemes[0]->Material));
    EXPECT_EQ(r.SheetCount, 1);
}

TEST_F(SolverPass, SchemeIsRepeatedOnIdenticalSheetsAsFarAsItsPiecesAllow)
{
    TSheetSetup setup = grainSheet(1000 * kMm, 500 * kMm);
    setup.Registry = true;
    setup.Stock = 3;
    const std::vector<TPart> parts = {{"Panel", 498 * kMm, 500 * kMm, 6, true}};

    const TPassResult &r = runChecked(setup, parts);
    ASSERT_EQ(r.Schemes.size(), 1u);
    EXPECT_EQ(r.Schemes[0]->Repeat, 3);
    EXPECT_EQ(r.Schemes[0]->CutFlats.Count(), 2);
    EXPECT_EQ(r.SheetCount, 3);
    EXPECT_EQ(r.MaterialCount, 3);
    EXPECT_EQ(r.CutCount, 3);
    EXPECT_EQ(r.CutLength, 3 * 500.0 * kMm);
    EXPECT_EQ(r.Packets, 1);
    // All three sheets are consumed.
    EXPECT_EQ(r.ToSave.Count(), 0);

    setup.MultiScheme = false;
    const TPassResult &single = runChecked(setup, parts);
    ASSERT_EQ(single.Schemes.size(), 3u);
    for (const TEngineScheme *scheme : single.Schemes)
        EXPECT_EQ(scheme->Repeat, 1);
    EXPECT_EQ(single.SheetCount, 3);
}

TEST_F(SolverPass, WithoutPacketCuttingEveryBlockIsOnePieceCountedOncePerScheme)
{
    TSheetSetup setup = grainSheet(2800 * kMm, 2070 * kMm);
    setup.Packet = false;
    const TPassResult &r =
        runChecked(setup, {{"Side", 400 * kMm, 600 * kMm, 6, true}, {"Shelf", 300 * kMm, 300 * kMm, 3, true}});
    ASSERT_EQ(r.Schemes.size(), 1u);
    EXPECT_EQ(r.Schemes[0]->Blocks, 9);
    EXPECT_EQ(r.Packets, 9);

    // Repeated on three sheets, the two pieces of the scheme still count as two packets.
    TSheetSetup small = grainSheet(1000 * kMm, 500 * kMm);
    small.Packet = false;
    small.Registry = true;
    small.Stock = 3;
    const TPassResult &repeated = runChecked(small, {{"Panel", 498 * kMm, 500 * kMm, 6, true}});
    ASSERT_EQ(repeated.Schemes.size(), 1u);
    EXPECT_EQ(repeated.Schemes[0]->Repeat, 3);
    EXPECT_EQ(repeated.Packets, 2);
    EXPECT_EQ(repeated.SheetCount, 3);
}

// Two thousand million panels, one on each board: every total counted board by board passes 2^31.
// The cut count stays the largest count there is (a wrapped, negative one would win on fewest cuts);
// the sums behind the averages stay exact.
TEST_F(SolverPass, TotalsOverBoardsRepeatedBeyondThirtyTwoBitsDoNotWrap)
{
    TSheetSetup setup = grainSheet(1000 * kMm, 500 * kMm);
    setup.Packet = false;
    setup.Stock = kMaxInt;
    const TPassResult &r = runChecked(setup, {{"Panel", 900 * kMm, 400 * kMm, 2000000000, true}});
    ASSERT_TRUE(r.Ok);
    std::int64_t cuts = 0;
    std::int64_t discards = 0;
    std::int64_t levels = 0;
    std::int64_t wastes = 0;
    for (const TEngineScheme *scheme : r.Schemes) {
        cuts += std::int64_t(scheme->CutCount) * scheme->Repeat;
        discards += std::int64_t(scheme->DiscardCount) * scheme->Repeat;
        levels += std::int64_t(scheme->DiscardLevelSum) * scheme->Repeat;
        wastes += std::int64_t(scheme->TrashBin.Count()) * scheme->Repeat;
    }
    ASSERT_GT(cuts, kMaxInt);
    ASSERT_GT(discards, kMaxInt);
    EXPECT_EQ(r.CutCount, kMaxInt);
    EXPECT_EQ(r.DiscardCount, discards);
    EXPECT_EQ(r.DiscardLevelSum, levels);
    EXPECT_EQ(r.TrashCount, wastes);
    const TBestInfo info = BestInfoFromResult(r, 0, false);
    EXPECT_EQ(info.CutCount, kMaxInt);
    EXPECT_DOUBLE_EQ(info.SredniLvl, double(levels) / double(discards));
    EXPECT_DOUBLE_EQ(info.TrashAreaSr, r.TrashArea / double(wastes));
}

TEST_F(SolverPass, PassFailsWhenTheCountedStockRunsOut)
{
    TSheetSetup setup = grainSheet(1000 * kMm, 500 * kMm);
    setup.Registry = true;
    setup.Stock = 2;
    // Two sheets hold the area of the pieces, but one of them would be needed for each piece.
    fEngine = std::make_unique<TEngine>(MakeTask(setup, {{"Wide", 600 * kMm, 400 * kMm, 2, true}}));
    ASSERT_EQ(fEngine->GetStatus(), 0);
    fEngine->SetReplaySeeds(true);
    EXPECT_TRUE(fEngine->RunSinglePass(0).Ok);

    fEngine = std::make_unique<TEngine>(MakeTask(setup, {{"Wide", 600 * kMm, 240 * kMm, 3, true}}));
    ASSERT_EQ(fEngine->GetStatus(), 0);
    fEngine->SetReplaySeeds(true);
    const TPassResult &r = fEngine->RunSinglePass(0);
    // 600 x 240 twice fills one sheet's height (240 + 4 + 240 < 500): two sheets suffice.
    EXPECT_TRUE(CheckPass(*fEngine, r));

    fEngine = std::make_unique<TEngine>(MakeTask(setup, {{"Wide", 600 * kMm, 300 * kMm, 3, true}}));
    ASSERT_EQ(fEngine->GetStatus(), 0);
    fEngine->SetReplaySeeds(true);
    EXPECT_FALSE(fEngine->RunSinglePass(0).Ok);
}

TEST_F(SolverPass, ElementWithoutPiecesIsLeftOut)
{
    const std::vector<TPart> parts = {{"None", 300 * kMm, 200 * kMm, 0, true}, {"Top", 1000 * kMm, 500 * kMm, 1, true}};
    const TPassResult &r = runChecked(grainSheet(1000 * kMm, 500 * kMm), parts);
    EXPECT_EQ(fEngine->Flats().Count(), 1);
    ASSERT_EQ(r.Schemes.size(), 1u);
    EXPECT_EQ(r.Schemes[0]->CutFlats.Count(), 1);
}

// ---- Area accounting of trims ---------------------------------------------------------------------

// A pre-cut narrower than the kerf takes only its own width off the board: the rest of the trim cut's
// kerf runs beside it and is not counted as waste of the board.
TEST_F(SolverPass, TrimNarrowerThanTheKerfCountsOnlyWhatItTakesOffTheBoard)
{
    TSheetSetup setup = grainSheet(1000 * kMm, 500 * kMm);
    setup.SheetPreCut = Trim(2 * kMm);
    setup.AddKerfToSheetBase = false;
    const TPassResult &r = runChecked(setup, {{"Panel", 500 * kMm, 300 * kMm, 1, true}});
    ASSERT_EQ(r.Schemes.size(), 1u);
    const TEngineScheme &scheme = *r.Schemes[0];
    // Four trim cuts around the board, one cut right of the piece and one below it.
    EXPECT_EQ(scheme.CutLength, (500 + 500 + 996 + 996 + 300 + 996) * std::int64_t(kMm));
    EXPECT_DOUBLE_EQ(scheme.KerfOutsideArea, 2.0 * kMm * (500 + 500 + 996 + 996) * kMm);
    const double kerfArea = double(scheme.CutLength) * (4 * kMm) - scheme.KerfOutsideArea;
    EXPECT_DOUBLE_EQ(scheme.FlatsArea + scheme.TrashArea + kerfArea, scheme.Material.Area());
    EXPECT_NEAR(scheme.YieldPct + scheme.TrashPct + scheme.CurfPct, 100, 1e-9);
}

// With the pre-cuts moved to the strips, a block that fills the height exactly trims the top only above
// its own columns; the band above the free part beside it is waste too.
TEST_F(SolverPass, TopTrimBesideAnExactBlockIsCountedAsWaste)
{
    SetSwitches({true, true, false, false});
    TSheetSetup setup = grainSheet(1000 * kMm, 514 * kMm);
    setup.SheetPreCut = TPreCutValues{-1000, 10 * kMm, 10 * kMm, -1000};
    const TPassResult &r = runChecked(setup, {{"Panel", 300 * kMm, 500 * kMm, 1, true}});
    ASSERT_EQ(r.Schemes.size(), 1u);
    const TEngineScheme &scheme = *r.Schemes[0];
    const TRectangle &piece = *scheme.CutFlats.First();
    EXPECT_EQ(piece.X1, 14 * kMm);
    EXPECT_EQ(piece.Y1, 14 * kMm);
    const auto hasWaste = [&](int aX1, int aY1, int aX2, int aY2) {
        for (const TRectangle *waste : scheme.TrashBin)
            if (waste->X1 == aX1 * kMm && waste->Y1 == aY1 * kMm && waste->X2 == aX2 * kMm && waste->Y2 == aY2 * kMm)
                return true;
        return false;
    };
    EXPECT_TRUE(hasWaste(0, 0, 10, 514));    // left trim
    EXPECT_TRUE(hasWaste(14, 0, 314, 10));   // top trim above the piece
    EXPECT_TRUE(hasWaste(318, 0, 1000, 14)); // the band above the free part
    // Waste, kerfs, piece and the free part cover the board but for the kerf of the column cut where it
    // crosses the top trim.
    const double kerfArea = double(scheme.CutLength) * (4 * kMm);
    EXPECT_DOUBLE_EQ(scheme.Material.Area() - (scheme.FlatsArea + scheme.TrashArea + kerfArea),
                     4.0 * kMm * 14 * kMm);
}

TEST_F(SolverPass, PieceAsWideAsTheBoardLeavesNoCutBesideIt)
{
    const TPassResult &r = runChecked(grainSheet(1000 * kMm, 500 * kMm), {{"Top", 1000 * kMm, 300 * kMm, 1, true}});
    ASSERT_EQ(r.Schemes.size(), 1u);
    EXPECT_EQ(r.CutCount, 1);
    EXPECT_EQ(r.CutLength, 1000.0 * kMm);
    ASSERT_EQ(r.SolToUse.Count(), 1);
    EXPECT_EQ(r.SolToUse.First()->Y1, 304 * kMm);
    EXPECT_EQ(r.SolToUse.First()->Width(), 1000 * kMm);
}
