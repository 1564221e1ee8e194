#include "engine/uBestScheme.h"

namespace kestrix {

TBestInfo BestInfoFromResult(const TPassResult &aResult, std::int32_t aNum, bool aItsReel)
{
    TBestInfo info;
    info.Valid = aResult.Ok;
    info.Num = aNum;
    info.ItsReel = aItsReel;
    if (!aResult.Ok)
        return info;
    info.SchemesCount = std::int32_t(aResult.Schemes.size());
    info.MatrixCount = aResult.SheetCount;
    info.MaterialCount = aResult.MaterialCount;
    info.CutLength = aResult.CutLength;
    info.CutCount = aResult.CutCount;
    info.Packets = aResult.Packets;
    info.TrashPct = aResult.TrashPct;
    info.IlPkt = aResult.Points1;
    info.IlPkt2 = aResult.Points2;
    info.IlPkt3 = aResult.Points3;
    info.IlPkt4 = aResult.Points4;
    info.YieldMtx = aResult.SheetArea > 0 ? aResult.SheetFlatsArea / aResult.SheetArea : 0;
    info.YieldPct = aResult.YieldPct;
    info.YieldLastSch = aResult.YieldLastScheme;
    info.MaxCutLvl = aResult.MaxLevel;
    info.SredniLvl = aResult.DiscardCount > 0 ? double(aResult.DiscardLevelSum) / double(aResult.DiscardCount) : 0;
    info.TrashAreaSr = aResult.AvgTrashArea;
    info.MatArea = aResult.MaterialArea;
    info.FlatsArea = aResult.FlatsArea;
    info.MaterialW = aResult.LargestW;
    info.MaterialH = aResult.LargestH;
    if (aResult.SolToUse.Count() > 0) {
        const TRectangle *leftover = aResult.SolToUse.First();
        if (leftover->Area() >= double(aResult.LargestW) * double(aResult.LargestH)) {
            info.MaterialW = leftover->Width();
            info.MaterialH = leftover->Height();
        }
    }
    return info;
}

namespace {

// -1: a wins, 1: b wins, 0: equal on this key.
template <class T>
int higherWins(T a, T b)
{
    return a > b ? -1 : (a < b ? 1 : 0);
}

template <class T>
int lowerWins(T a, T b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

bool FinalTieBreak(const TBestInfo &a, const TBestInfo &b)
{
    for (const int decision : {higherWins(a.IlPkt4, b.IlPkt4), higherWins(a.IlPkt3, b.IlPkt3),
                               higherWins(a.IlPkt2, b.IlPkt2)})
        if (decision != 0)
            return decision < 0;
    return false;
}

bool IsBetter(const TBestInfo &a, const TBestInfo &b)
{
    const double leftoverA = double(a.MaterialW) * double(a.MaterialH);
    const double leftoverB = double(b.MaterialW) * double(b.MaterialH);
    const int keys[] = {
        higherWins(a.YieldPct, b.YieldPct),
        lowerWins(a.YieldLastSch, b.YieldLastSch),
        lowerWins(a.TrashPct, b.TrashPct),
        lowerWins(a.CutLength, b.CutLength),
        lowerWins(a.TrashCount, b.TrashCount),
        lowerWins(a.IlPkt, b.IlPkt),
        higherWins(leftoverA, leftoverB),
        lowerWins(a.CutCount, b.CutCount),
        higherWins(a.IlPkt4, b.IlPkt4),
        higherWins(a.IlPkt3, b.IlPkt3),
        lowerWins(a.SchemesCount, b.SchemesCount),
        higherWins(a.YieldMtx, b.YieldMtx),
        lowerWins(a.Packets, b.Packets),
        higherWins(a.TrashAreaSr, b.TrashAreaSr),
        lowerWins(a.MaxCutLvl, b.MaxCutLvl),
        lowerWins(a.SredniLvl, b.SredniLvl),
    };
    for (const int decision : keys)
        if (decision != 0)
            return decision < 0;
    return FinalTieBreak(a, b);
}

namespace {

bool beatsOnCriterion(int aCriterion, const TBestInfo &aCurrent, const TBestInfo &aBest)
{
    const auto firstThenBetter = [&](auto aCurrentKey, auto aBestKey) {
        return aCurrentKey < aBestKey || (aCurrentKey == aBestKey && IsBetter(aCurrent, aBest));
    };
    switch (aCriterion) {
    case bsTrashPct:
        return IsBetter(aCurrent, aBest);
    case bsPageCount:
        return firstThenBetter(aCurrent.SchemesCount, aBest.SchemesCount);
    case bsCutLength:
        return firstThenBetter(aCurrent.CutLength, aBest.CutLength);
    case bsCutCount:
        return firstThenBetter(aCurrent.CutCount, aBest.CutCount);
    case bsPackets:
        return firstThenBetter(aCurrent.Packets, aBest.Packets);
    default:
        return false;
    }
}

} // namespace

bool UpdateBest(TBestTable &aBest, const TPassResult &aResult, int aStrategy, std::int32_t aRandomPasses,
                bool aReplaying, bool aItsReel, const std::function<void(int)> &aStoreSeeds)
{
    return UpdateBestInfo(aBest, BestInfoFromResult(aResult, aRandomPasses, aItsReel), aStrategy, aReplaying,
                          aStoreSeeds);
}

bool UpdateBestInfo(TBestTable &aBest, const TBestInfo &aCurrent, int aStrategy, bool aReplaying,
                    const std::function<void(int)> &aStoreSeeds)
{
    TBestInfo &current = aBest[bsCurrent];
    current = aCurrent;
    if (!current.Valid)
        return false;
    bool improved = false;
    for (int i = bsTrashPct; i <= bsPackets; ++i) {
        TBestInfo &best = aBest[std::size_t(i)];
        if (!beatsOnCriterion(i, current, best) && best.Valid)
            continue;
        best = current;
        if (!(aReplaying && i != aStrategy) && aStoreSeeds)
            aStoreSeeds(i);
        improved = true;
    }
    return improved;
}

} // namespace kestrix
