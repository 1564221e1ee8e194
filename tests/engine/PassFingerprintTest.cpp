// A seed stands for a result: the same passes must come out of the same seeds for as long as stored
// seeds are to rebuild their results. These fingerprints pin every placement, count and percentage of
// a few hundred passes under several settings, so that a change which moves a single draw of the
// generator (or a single piece) shows here.

#include "support/EngineTestSupport.h"

#include <bit>
#include <cstring>
#include <functional>

using namespace kestrix;
using namespace kestrix::test;

namespace {

// 64-bit FNV-1a: the standard offset basis and prime, fed one byte at a time.
class TFingerprint
{
public:
    void Add(std::uint64_t aValue)
    {
        // Bytes are taken from the low end by shifting, so the hash does not depend on the
        // machine's byte order.
        for (int i = 0; i < 8; ++i) {
            fHash ^= (aValue >> (8 * i)) & 0xFFu;
            fHash *= 1099511628211ull;
        }
    }
    // The exact bit pattern of the double is hashed, so a change in its last bit changes the
    // print, and 0.0 and -0.0 give different prints.
    void Add(double aValue) { Add(std::bit_cast<std::uint64_t>(aValue)); }
    // A negative value is hashed as its two's-complement bit pattern.
    void AddInt(std::int64_t aValue) { Add(std::uint64_t(aValue)); }
    std::uint64_t Value() const { return fHash; }

private:
    std::uint64_t fHash = 14695981039346656037ull;
};

// The order of the Add calls is part of the fingerprint. Reordering them changes every expected
// value even when the results are the same.
void addResult(TFingerprint &aPrint, const TPassResult &aResult)
{
    aPrint.AddInt(aResult.Ok);
    aPrint.AddInt(aResult.Seed);
    aPrint.AddInt(std::int64_t(aResult.Schemes.size()));
    // Every placed piece of every scheme goes in by its four corners, so moving a single piece
    // changes the print.
    for (const TEngineScheme *scheme : aResult.Schemes) {
        aPrint.AddInt(scheme->Repeat);
        aPrint.AddInt(scheme->CutLength);
        aPrint.AddInt(scheme->CutCount);
        aPrint.Add(scheme->TrashPct);
        aPrint.Add(scheme->CurfPct);
        for (const TRectangle *piece : scheme->CutFlats)
            for (const std::int32_t value : {piece->X1, piece->Y1, piece->X2, piece->Y2})
                aPrint.AddInt(value);
    }
    aPrint.Add(aResult.CutLength);
    aPrint.AddInt(aResult.CutCount);
    aPrint.AddInt(aResult.Packets);
    aPrint.AddInt(aResult.Points1);
    aPrint.AddInt(aResult.Points4);
    aPrint.Add(aResult.TrashPct);
    aPrint.Add(aResult.YieldLastScheme);
    aPrint.Add(aResult.AvgTrashArea);
    aPrint.AddInt(aResult.LargestW);
    aPrint.AddInt(aResult.LargestH);
}

// An order of 20 part types from a fixed sequence (no library distribution, so the same everywhere).
std::vector<TPart> fixedOrder(std::uint32_t aState)
{
    static const char *const names[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j",
                                        "k", "l", "m", "n", "o", "p", "q", "r", "s", "t"};
    // This is the common linear congruential step with constants 1664525 and 1013904223. The low 8
    // bits are dropped before the modulo.
    const auto next = [&aState](std::uint32_t aRange) {
        aState = aState * 1664525u + 1013904223u;
        return (aState >> 8) % aRange;
    };
    std::vector<TPart> parts;
    for (const char *name : names) {
        // Widths run from 100 to 1199 mm.
        const int width = int(100 + next(1100)) * kMm;
        // next(800) is drawn only when the piece is not square, so which draws later pieces get
        // depends on that test.
        const int height = next(5) == 0 ? width : int(60 + next(800)) * kMm;
        // Counts run from 1 to 9. The last field is true for about one value in three.
        parts.push_back({name, width, height, int(1 + next(9)), next(3) == 0});
    }
    return parts;
}

class PassFingerprint : public EngineTest
{
};

} // namespace

TEST_F(PassFingerprint, SeedsKeepGivingTheSameResults)
{
    struct Case
    {
        const char *label;
        // Changes the sheet and the engine switches away from their defaults before the engine is
        // built.
        std::function<void(TSheetSetup &, TEngineSwitches &)> setup;
        // The print of 40 passes for this setup, starting from the fixed seed.
        std::uint64_t expected;
    };
    const Case cases[] = {
        {"plain", [](TSheetSetup &, TEngineSwitches &) {}, 0xea22403f21ed7e59ull},
        {"trims, grain, horizontal strips",
         [](TSheetSetup &s, TEngineSwitches &) {
             s.SheetPreCut = Trim(10 * kMm);
             s.Grain = true;
             s.Strips = cskHorizontal;
         },
         0x4bd8f2627b84ad70ull},
        {"reduced trim cut, minimum cut",
         [](TSheetSetup &s, TEngineSwitches &e) {
             s.SheetPreCut = Trim(12 * kMm);
             s.MinCut = 8 * kMm;
             e.ReduceRedundBaseCut = true;
         },
         0x3c3508b70357fa69ull},
        {"trims moved to strips, no exact last trim",
         [](TSheetSetup &s, TEngineSwitches &e) {
             s.SheetPreCut = TPreCutValues{-1000, 15 * kMm, 12 * kMm, 6 * kMm};
             e.MoveBasingToStrip = true;
             e.ExactLastBase = false;
         },
         0x8cb31a1bb1835259ull},
        {"maximum cut, no packets, vertical strips",
         [](TSheetSetup &s, TEngineSwitches &) {
             s.MaxCut = 2300 * kMm;
             s.Packet = false;
             s.Strips = cskVertical;
         },
         0x3bdfa6679a579bc5ull},
        {"off-cuts and counted stock",
         [](TSheetSetup &s, TEngineSwitches &) {
             s.UseOffCuts = true;
             s.OffCutPercent = 40;
             s.OffCuts = {{"A", 1300 * kMm, 900 * kMm, 2, false}, {"B", 800 * kMm, 2070 * kMm, 1, false}};
             s.Registry = true;
             s.Stock = 12;
         },
         0x87f85cf0d420c155ull},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        TSheetSetup setup;
        TEngineSwitches switches;
        c.setup(setup, switches);
        // The switches are set before the engine is constructed, so that construction already sees
        // them.
        SetSwitches(switches);
        TEngine engine(MakeTask(setup, fixedOrder(17), 1));
        ASSERT_EQ(engine.GetStatus(), 0);
        TFingerprint print;
        // The seed is set after the engine is constructed and before the first pass, so every case
        // starts its 40 passes from the same generator state.
        RandomGenerator().SetRandSeed(-123456789);
        for (int pass = 0; pass < 40; ++pass)
            addResult(print, engine.RunSinglePass(5));
        // On a mismatch, the message shows the computed print in hex.
        EXPECT_EQ(print.Value(), c.expected) << "0x" << std::hex << print.Value();
    }
}
