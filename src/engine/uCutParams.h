#pragma once
// The optimiser's parameters: one record filled from the task's sheet, its cut tool and the engine
// settings when an engine is made, and read (never written) by every pass.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace kestrix {

// "No limit" for the tool's lengths, and the count of boards that are not counted.
inline constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();

// Strip kinds as the tool stores them.
enum TStripKind : std::uint8_t { skFree = 0, skHorizontal = 1, skVertical = 2 };

// The sides of a board, for its pre-cuts.
enum TBaseSide : std::uint8_t { bsLeft, bsTop, bsRight, bsBottom };

struct TCutParams
{
    std::string SheetName;
    std::int32_t SheetWidth = 0;
    std::int32_t SheetHeight = 0;
    std::int32_t Curf = 0;
    // Pre-cut widths as the sheet settings hold them (negative: none).
    std::int32_t SheetLeftBase = 0;
    std::int32_t SheetRightBase = 0;
    std::int32_t SheetTopBase = 0;
    std::int32_t SheetBottomBase = 0;
    std::int32_t WasteLeftBase = 0;
    std::int32_t WasteTopBase = 0;
    std::int32_t WasteRightBase = 0;
    std::int32_t WasteBottomBase = 0;
    std::int32_t MaxCutLen = kMaxInt;
    std::int32_t MaxRip = kMaxInt;
    std::int32_t MinCut = 0;
    std::int32_t MinElementDim = 1000;
    bool RotationAllowed = false;
    bool MultiSchemeCutting = false;
    bool PacketCutting = false;
    bool UseWasteStorage = false;
    bool UseSheetRegistry = false;
    double WasteStoragePercent = 0;
    bool ItsReel = false;
    bool MoveBasingToStrip = false;
    bool ExactLastBase = false;
    bool ExactBaseOnUnUsedMaterial = false;
    bool ReduceRedundBaseCut = false;
    bool AddCurfToSheetBase = false;
    bool AddCurfToWasteBase = false;
    std::uint8_t StripKind = skFree;

    // A pre-cut width as it enters geometry. A negative value means "no pre-cut" and gives 0. Mode 0
    // is the strip that is left once the kerf is taken (the kerf already counted in the value when
    // aAddCurf is off); mode 1 is the width the trim takes off the board, kerf included. A pre-cut
    // and kerf beyond 32 bits stay the widest width there is: wrapped, they would read as no pre-cut.
    std::int32_t BaseValue(std::int32_t aValue, int aMode, bool aAddCurf) const
    {
        if (aValue < 0)
            return 0;
        std::int64_t value = aValue;
        if (aMode == 0 && !aAddCurf)
            value -= Curf;
        if (aMode != 0 && aAddCurf)
            value += Curf;
        return std::int32_t(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(), kMaxInt));
    }

    std::int32_t SheetBase(TBaseSide aSide, int aMode) const
    {
        return BaseValue(pick(aSide, SheetLeftBase, SheetTopBase, SheetRightBase, SheetBottomBase), aMode,
                         AddCurfToSheetBase);
    }

    std::int32_t WasteBase(TBaseSide aSide, int aMode) const
    {
        return BaseValue(pick(aSide, WasteLeftBase, WasteTopBase, WasteRightBase, WasteBottomBase), aMode,
                         AddCurfToWasteBase);
    }

private:
    static std::int32_t pick(TBaseSide aSide, std::int32_t aLeft, std::int32_t aTop, std::int32_t aRight,
                             std::int32_t aBottom)
    {
        switch (aSide) {
        case bsLeft:
            return aLeft;
        case bsTop:
            return aTop;
        case bsRight:
            return aRight;
        case bsBottom:
            return aBottom;
        }
        return 0;
    }
};

} // namespace kestrix
