#pragma once
// Everything one pass produced: the accepted schemes, the areas left over and unused, and the totals
// the best-result selection compares.

#include "engine/uEngineScheme.h"

#include <vector>

namespace kestrix {

// Where a scheme of a deep search result starts: the generator state (F) and the word that picks how
// its pieces are chosen (G), as the seed store keeps them per scheme.
struct TSchemeStart
{
    std::int32_t F = 0;
    std::int32_t G = 0;
    friend bool operator==(const TSchemeStart &, const TSchemeStart &) = default;
};


struct TPassResult
{
    explicit TPassResult(const TCutParams &aParams) : SolToUse("SolToUse", aParams), ToSave("ToSave", aParams) {}

    void Reset()
    {
        Ok = true;
        Stopped = false;
        Seed = 0;
        Deep = false;
        Starts.clear();
        Schemes.clear();
        SolToUse.DeleteAll();
        ToSave.DeleteAll();
        SheetCount = MaterialCount = CutCount = Packets = 0;
        Points1 = Points2 = Points3 = Points4 = 0;
        MaxLevel = DiscardLevelSum = DiscardCount = TrashCount = 0;
        MaterialArea = SheetArea = SheetFlatsArea = FlatsArea = CutLength = TrashArea = LeftoverArea = 0;
        TrashPct = YieldPct = YieldLastScheme = AvgTrashArea = 0;
        LargestW = LargestH = 0;
    }

    bool Ok = true;
    // The pass was abandoned at the caller's request before it came to an end (and is not Ok).
    bool Stopped = false;
    // The generator state the pass started from: the seed that rebuilds it.
    std::int32_t Seed = 0;
    // Made by the deep search: every scheme has its own start (StartSeed, and SchemeSeed for the way
    // its pieces are chosen), which rebuilds it.
    bool Deep = false;
    // A deep result's starts, one per material it came to, in order (passed-over ones included).
    std::vector<TSchemeStart> Starts;
    std::vector<TEngineScheme *> Schemes;
    // Free areas left on the last scheme; materials not used.
    TRectangleCollection SolToUse;
    TRectangleCollection ToSave;

    // Totals over the accepted schemes; "× Repeat" ones count every repeated board.
    std::int32_t SheetCount = 0;    // × Repeat
    std::int32_t MaterialCount = 0; // × Repeat
    std::int32_t CutCount = 0;      // × Repeat; held at kMaxInt rather than wrapped
    std::int32_t Packets = 0;
    std::int32_t Points1 = 0;
    std::int32_t Points2 = 0;
    std::int32_t Points3 = 0;
    std::int32_t Points4 = 0;
    std::int32_t MaxLevel = 0;
    // Sums behind averages, in 64 bits: a scheme repeated on many boards adds up beyond 32 bits.
    std::int64_t DiscardLevelSum = 0; // × Repeat
    std::int64_t DiscardCount = 0;    // × Repeat
    std::int64_t TrashCount = 0;      // × Repeat
    double MaterialArea = 0;
    double SheetArea = 0;
    double SheetFlatsArea = 0;
    double FlatsArea = 0;
    double CutLength = 0;
    double TrashArea = 0;
    double LeftoverArea = 0;

    double TrashPct = 0;
    double YieldPct = 0;
    // A fraction of the last scheme's material, not a percentage.
    double YieldLastScheme = 0;
    double AvgTrashArea = 0;
    std::int32_t LargestW = 0;
    std::int32_t LargestH = 0;
};

} // namespace kestrix
