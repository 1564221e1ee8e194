#pragma once
// The optimiser's rectangle: a board, an off-cut, a free area, a waste strip or a placed piece, with
// the pre-cut ("base") widths still to be trimmed on each side. A plain record, copied freely.

#include "engine/uCutParams.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace kestrix {

class ICutItem;

// The first cut around a block placed in the top-left corner of a free rectangle. Horizontal first, the
// cut below the block runs across the whole rectangle, so the part below (P) spans its full width;
// vertical first, the cut beside the block runs its whole height, so the part to the right (Q) does.
inline constexpr int kDirUndecided = 0;
inline constexpr int kDirHorizontalFirst = 1;
inline constexpr int kDirVerticalFirst = 2;

// Where a free rectangle came from (TRectangle::CameFrom): the material itself, the part below a block
// (P, parted by a horizontal cut) or the part to its right (Q, parted by a vertical cut).
inline constexpr std::uint8_t kFromMaterial = 0;
inline constexpr std::uint8_t kFromBelow = 1;
inline constexpr std::uint8_t kFromRight = 2;

struct TRectangle
{
    static constexpr std::uint8_t kRotatable = 1u << 4;
    static constexpr std::uint8_t kBasesTurned = 1u << 5;

    std::int32_t X1 = 0;
    std::int32_t Y1 = 0;
    std::int32_t X2 = 0;
    std::int32_t Y2 = 0;
    // The element (pieces) or the material (boards and off-cuts) behind the rectangle; null for
    // rectangles the optimiser makes itself (free areas, waste).
    ICutItem *Source = nullptr;
    std::uint8_t Flags = 0;
    std::int32_t Count = 0;
    // For a placed piece: the piece record of the entry it was taken from.
    TRectangle *Link = nullptr;
    std::int32_t CutLevel = 0;
    // kFromMaterial, kFromBelow or kFromRight.
    std::uint8_t CameFrom = kFromMaterial;
    std::int32_t RightBase = 0;
    std::int32_t LeftBase = 0;
    std::int32_t TopBase = 0;
    std::int32_t BottomBase = 0;
    std::uint8_t IsReel = 0;

    std::int32_t Width() const { return X2 - X1; }
    std::int32_t Height() const { return Y2 - Y1; }
    double Area() const { return double(Width()) * double(Height()); }
    bool Rotatable() const { return Flags & kRotatable; }
    void SetRotatable(bool aValue) { Flags = aValue ? Flags | kRotatable : Flags & ~kRotatable; }
    bool CanRotate(const TCutParams &aP) const { return aP.RotationAllowed || Rotatable(); }
    bool IsEmpty() const { return !(X1 < X2 && Y1 < Y2); }

    void Move(std::int32_t aDx, std::int32_t aDy)
    {
        X1 += aDx;
        X2 += aDx;
        Y1 += aDy;
        Y2 += aDy;
    }

    // Turns the rectangle a quarter: coordinates mirrored on the diagonal, the side bits swapped and
    // the bases turned one way or back, so that two turns restore the record.
    void Rotate()
    {
        std::swap(X1, Y1);
        std::swap(X2, Y2);
        const std::uint8_t low = Flags & 0x03u;
        const std::uint8_t high = Flags & 0x0Cu;
        Flags = std::uint8_t((Flags & 0xF0u) | (low << 2) | (high >> 2));
        const std::int32_t left = LeftBase;
        const std::int32_t top = TopBase;
        const std::int32_t right = RightBase;
        const std::int32_t bottom = BottomBase;
        if (!(Flags & kBasesTurned)) {
            LeftBase = top;
            TopBase = right;
            RightBase = bottom;
            BottomBase = left;
        } else {
            TopBase = left;
            LeftBase = bottom;
            BottomBase = right;
            RightBase = top;
        }
        Flags ^= kBasesTurned;
    }

    // What the far pre-cut takes off the usable length: the whole base when it is no wider than a
    // kerf; otherwise the strip, plus the kerf of its own cut when the last edge is trimmed exactly
    // and the trim is not left to the cut of the last piece.
    static std::int64_t FarDeduction(std::int32_t aBase, const TCutParams &aP)
    {
        if (aBase <= 0)
            return 0;
        if (aP.Curf >= aBase)
            return aBase;
        std::int64_t deduction = std::int64_t(aBase) - aP.Curf;
        if (aP.ExactLastBase && !aP.ReduceRedundBaseCut)
            deduction += aP.Curf;
        return deduction;
    }

    std::int64_t NetWidth(const TCutParams &aP) const
    {
        return std::int64_t(Width()) - std::max(LeftBase, 0) - FarDeduction(RightBase, aP);
    }
    std::int64_t NetHeight(const TCutParams &aP) const
    {
        return std::int64_t(Height()) - std::max(TopBase, 0) - FarDeduction(BottomBase, aP);
    }
    double NetArea(const TCutParams &aP) const { return double(NetWidth(aP)) * double(NetHeight(aP)); }
};

// Where a pass's rectangles live: handed out one by one and all taken back at once when the pass is
// over. The memory stays, so from the second pass on nothing is allocated, and addresses are stable
// while the pass runs (the recording of cuts keeps pointers to free areas).
class TRectanglePool
{
public:
    TRectangle *Alloc(const TRectangle &aValue = TRectangle())
    {
        if (fUsed == fChunks.size() * kChunkSize)
            fChunks.push_back(std::make_unique<TRectangle[]>(kChunkSize));
        TRectangle *slot = &fChunks[fUsed / kChunkSize][fUsed % kChunkSize];
        ++fUsed;
        *slot = aValue;
        return slot;
    }

    // Takes every rectangle back; pointers handed out before are dead.
    void Reset() { fUsed = 0; }
    // Takes back the rectangles handed out since Used() was aUsed.
    void Rewind(std::size_t aUsed) { fUsed = std::min(fUsed, aUsed); }
    std::size_t Used() const { return fUsed; }
    std::size_t Capacity() const { return fChunks.size() * kChunkSize; }

private:
    static constexpr std::size_t kChunkSize = 1024;
    std::vector<std::unique_ptr<TRectangle[]>> fChunks;
    std::size_t fUsed = 0;
};

} // namespace kestrix
