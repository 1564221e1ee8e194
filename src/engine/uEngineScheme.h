#pragma once
// One cutting pattern on one material as a pass builds it: the free areas still to fill, the pieces
// placed, the waste, and its statistics. A scheme may stand for several identical boards (Repeat).

#include "engine/uCornerPoints.h"
#include "engine/uRectangleCollection.h"

namespace kestrix {

struct TEngineScheme
{
    explicit TEngineScheme(const TCutParams &aParams)
        : ToUse("ToUse", aParams), CutFlats("CutFlats", aParams), TrashBin("TrashBin", aParams)
    {
    }

    // Makes the scheme empty again for a new material.
    void Reset()
    {
        SourceMaterial = nullptr;
        Material = TRectangle();
        ToUse.DeleteAll();
        CutFlats.DeleteAll();
        TrashBin.DeleteAll();
        Points.Clear();
        Repeat = 1;
        CutLength = 0;
        CutCount = 0;
        Blocks = 0;
        TrashArea = 0;
        FlatsArea = 0;
        Points1 = Points2 = Points3 = Points4 = 0;
        MaxLevel = 0;
        DiscardLevelSum = 0;
        DiscardCount = 0;
        AvgDiscardLevel = 0;
        AvgTrashArea = 0;
        WastePieces = 0;
        LargestWasteW = LargestWasteH = 0;
        ReelLength = 0;
        TrashPct = CurfPct = YieldPct = 0;
        StartSeed = SchemeSeed = 0;
        KerfOutsideArea = 0;
    }

    // The material in the pass's material list, and a copy of it.
    TRectangle *SourceMaterial = nullptr;
    TRectangle Material;
    // Free areas still to fill; placed pieces in placing order; waste.
    TRectangleCollection ToUse;
    TRectangleCollection CutFlats;
    TRectangleCollection TrashBin;
    TCornerPoints Points;
    std::int32_t Repeat = 1;
    // Cut length in 64 bits: a long reel adds up beyond 32 bits.
    std::int64_t CutLength = 0;
    std::int32_t CutCount = 0;
    std::int32_t Blocks = 0;
    double TrashArea = 0;
    double FlatsArea = 0;
    std::int32_t Points1 = 0;
    std::int32_t Points2 = 0;
    std::int32_t Points3 = 0;
    std::int32_t Points4 = 0;
    std::int32_t MaxLevel = 0;
    std::int32_t DiscardLevelSum = 0;
    std::int32_t DiscardCount = 0;
    double AvgDiscardLevel = 0;
    double AvgTrashArea = 0;
    std::int32_t WastePieces = 0;
    std::int32_t LargestWasteW = 0;
    std::int32_t LargestWasteH = 0;
    std::int32_t ReelLength = 0;
    double TrashPct = 0;
    double CurfPct = 0;
    double YieldPct = 0;
    std::int32_t StartSeed = 0;
    std::int32_t SchemeSeed = 0;
    // The part of the kerfs of trim cuts that runs beside the board: a pre-cut narrower than the kerf
    // only takes its own width of material, so the kerf share of the waste is counted without it.
    double KerfOutsideArea = 0;
};

} // namespace kestrix
