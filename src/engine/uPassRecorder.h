#pragma once
// What a pass tells of its geometry while it runs: each scheme begun, ended or dropped, each trim of a
// board's edges, each block placed and each free rectangle given up. The pass that rebuilds a chosen
// result hands these to a recorder that turns them into cut trees; the passes of a run have none.

#include "engine/uRectangle.h"

#include <cstdint>

namespace kestrix {

struct TEngineScheme;

class IPassRecorder
{
public:
    virtual ~IPassRecorder() = default;
    // A scheme starts on a material; aFirstRect is its one free rectangle.
    virtual void BeginScheme(const TEngineScheme &aScheme, const TRectangle &aFirstRect) = 0;
    // The scheme was committed.
    virtual void EndScheme(const TEngineScheme &aScheme) = 0;
    // The scheme was rejected, or the pass gave up on it.
    virtual void DropScheme() = 0;
    // The pre-cuts of a rectangle that no cut had touched yet were trimmed before a block; aDir is the
    // block's first cut (kDirHorizontalFirst or kDirVerticalFirst).
    virtual void RecordBaseCuts(const TRectangle &aFree, int aDir, bool aExactH, bool aExactW) = 0;
    // A block of aNy rows by aNx columns of pieces aExtentX by aExtentY was placed in the top-left
    // corner of aFree; aPieces are its pieces row by row, aQ and aP the parts right of and below it
    // (null when empty).
    virtual void RecordBlock(const TRectangle &aFree, int aDir, bool aExactH, bool aExactW, std::int32_t aNy,
                             std::int32_t aNx, std::int32_t aExtentY, std::int32_t aExtentX,
                             TRectangle *const *aPieces, std::int32_t aPieceCount, const TRectangle *aQ,
                             const TRectangle *aP) = 0;
    // A free rectangle took no piece and was given up, before its own pre-cuts were trimmed.
    virtual void RecordDiscard(const TRectangle &aFree) = 0;
};

} // namespace kestrix
