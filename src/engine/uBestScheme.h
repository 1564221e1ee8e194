#pragma once
// The best results of a run: a summary record per pass, the order in which results are preferred, and
// the update of the best result of each criterion after every pass.

#include "engine/uPassResult.h"

#include <array>
#include <cstdint>
#include <functional>

namespace kestrix {

// The criteria, in the order of their slots (the same ordinals as the solution's optimisation type).
enum TBestCriteria : std::uint8_t { bsTrashPct, bsPageCount, bsCutLength, bsCutCount, bsPackets, bsCurrent };

inline constexpr int kBestCount = 6;

struct TBestInfo
{
    bool Valid = false;
    std::int32_t _Seed = 0;
    // Random passes completed before this one.
    std::int32_t Num = 0;
    std::int32_t SchemesCount = 0;
    std::int32_t MatrixCount = 0;
    std::int32_t MaterialCount = 0;
    double CutLength = 0;
    std::int32_t CutCount = 0;
    std::int32_t Packets = 0;
    double TrashPct = 0;
    // Distinct corner points, and points shared by 2, 3 and 4 pieces.
    std::int32_t IlPkt = 0;
    std::int32_t IlPkt2 = 0;
    std::int32_t IlPkt3 = 0;
    std::int32_t IlPkt4 = 0;
    // Yield of the full sheets, a fraction.
    double YieldMtx = 0;
    double YieldPct = 0;
    // Yield of the last scheme, a fraction.
    double YieldLastSch = 0;
    std::int32_t MaxCutLvl = 0;
    // Average cut level of the discarded free areas.
    double SredniLvl = 0;
    // Average waste area.
    double TrashAreaSr = 0;
    // Kept at 0: a key of the comparison that never decides.
    std::int32_t TrashCount = 0;
    bool ItsReel = false;
    double MatArea = 0;
    double FlatsArea = 0;
    // The largest waste or leftover rectangle.
    std::int32_t MaterialW = 0;
    std::int32_t MaterialH = 0;

    friend bool operator==(const TBestInfo &, const TBestInfo &) = default;
};

using TBestTable = std::array<TBestInfo, kBestCount>;

// The summary of a pass result; an invalid result keeps only Valid, Num and ItsReel.
TBestInfo BestInfoFromResult(const TPassResult &aResult, std::int32_t aNum, bool aItsReel);

// Whether a is preferable to b: yield first, then a smaller last scheme, less waste, a shorter cut,
// fewer corner points and so on; all keys equal means not better.
bool IsBetter(const TBestInfo &a, const TBestInfo &b);
// The last keys of IsBetter: more points shared by four, then three, then two pieces.
bool FinalTieBreak(const TBestInfo &a, const TBestInfo &b);

// Records a pass in aBest: slot 5 always, each criterion 0 .. 4 when the pass beats its best (or the
// best is not valid yet). aStoreSeeds(i) is called for each criterion whose best changed, except while
// stored seeds are still being replayed and i is not the strategy of the pass. Returns whether a best
// changed.
// The same for a pass summed up already.
bool UpdateBestInfo(TBestTable &aBest, const TBestInfo &aCurrent, int aStrategy, bool aReplaying,
                    const std::function<void(int)> &aStoreSeeds);
bool UpdateBest(TBestTable &aBest, const TPassResult &aResult, int aStrategy, std::int32_t aRandomPasses,
                bool aReplaying, bool aItsReel, const std::function<void(int)> &aStoreSeeds);

} // namespace kestrix
