#pragma once
// The recording of cuts while the pass of a chosen criterion is run again: every geometric step of the
// pass (trimming a board's edges, placing a block, giving up a free rectangle, finishing a scheme)
// becomes nodes of the scheme's cut tree.
//
// A free rectangle whose content is not decided yet waits in its slot as a pending node. Each slot
// also knows the rectangle the tree geometry gives it. The pass sometimes hands over a rectangle that is
// smaller than its slot: it wasted a pre-cut band above or beside it. That band is trimmed together
// with the rectangle's own pre-cut on that side (or cut off on its own when the rectangle becomes
// waste), so that the tree always covers the board exactly as the pass cut it.

#include "engine/uPassRecorder.h"
#include "engine/uRectangle.h"
#include "solution/uCutSolution.h"

#include <vector>

namespace kestrix {

class TEngine;
struct TEngineScheme;
struct TPassResult;

class TSchemeRecorder final : public IPassRecorder
{
public:
    // Records into aSolution; the kerf, rules and sheet come from aEngine's task.
    TSchemeRecorder(const TEngine &aEngine, const ICutSolutionPtr &aSolution);
    ~TSchemeRecorder() override;
    TSchemeRecorder(const TSchemeRecorder &) = delete;
    TSchemeRecorder &operator=(const TSchemeRecorder &) = delete;

    void BeginScheme(const TEngineScheme &aScheme, const TRectangle &aFirstRect) override;
    // The scheme was committed: what is still pending becomes waste and the scheme joins the solution.
    void EndScheme(const TEngineScheme &aScheme) override;
    // The scheme was rejected (or the pass gave up on it): nothing of it is kept.
    void DropScheme() override;
    void RecordBaseCuts(const TRectangle &aFree, int aDir, bool aExactH, bool aExactW) override;
    void RecordBlock(const TRectangle &aFree, int aDir, bool aExactH, bool aExactW, std::int32_t aNy, std::int32_t aNx,
                     std::int32_t aExtentY, std::int32_t aExtentX, TRectangle *const *aPieces, std::int32_t aPieceCount,
                     const TRectangle *aQ, const TRectangle *aP) override;
    void RecordDiscard(const TRectangle &aFree) override;
    // The statistics of the finished pass go into the solution.
    void PublishValues(const TPassResult &aResult);

    // Pre-cut bands trimmed because a rectangle of the pass was smaller than its slot.
    int CarvedBands() const { return fCarvedBands; }

private:
    enum TSide { sdTop, sdLeft, sdRight, sdBottom };

    // Where the next node goes and the rectangle it stands for.
    struct TCursor
    {
        TNodeSlot *Slot = nullptr;
        TNodeRect Region;
    };

    bool takePending(const TRectangle &aRect, TCursor &aCursor);
    void pending(const TCursor &aCursor, const TRectangle *aRect);
    void carve(TCursor &aCursor, const TRectangle &aRect, bool aKeepNear = false);
    void addPrecutCut(TCursor &aCursor, std::int64_t aBase, TSide aSide);
    TCutSchemeCutNode *putCut(TCursor &aCursor, TCutOrientation aOrientation, std::int64_t aDistance);
    TCursor firstOf(TCutSchemeCutNode *aCut, const TCursor &aCursor) const;
    TCursor secondOf(TCutSchemeCutNode *aCut, const TCursor &aCursor) const;
    void placePiece(TCursor &aCursor, const TRectangle &aPiece);
    void wasteFromPending(TCursor aCursor, const TRectangle &aRect, bool aFromToUse);
    bool trimsDiscarded(const TRectangle &aRect) const;
    ICutWastePtr makeWaste(std::int64_t aWidth, std::int64_t aHeight, bool aFromToUse, const TRectangle *aBases);

    struct TBlock
    {
        int Dir = 0;
        bool Exact = false;
        bool ExactW = false;
        bool ExactH = false;
        std::int32_t Nx = 1;
        std::int32_t Ny = 1;
        std::int64_t ExtentX = 0;
        std::int64_t ExtentY = 0;
        std::int64_t LeftBase = 0;
        std::int64_t TopBase = 0;
        TRectangle *const *Pieces = nullptr;
        std::int32_t PieceCount = 0;
        const TRectangle *Q = nullptr;
        const TRectangle *P = nullptr;
        const TRectangle *Piece(std::int32_t aRow, std::int32_t aColumn) const;
    };
    // One direction of a block: the cuts between its strips and what is beyond the last one.
    struct TBlockAxis
    {
        TCutOrientation Orientation;
        std::int64_t Extent;
        std::int32_t Count;
        bool ExactEnd;
        const TRectangle *Rest;
        std::int64_t Base; // the pre-cut trimmed before the first strip
        TSide Side;
    };
    void blockStrips(TCursor aCursor, const TBlock &aBlock, bool aColumnsFirst);

    void clearPending();

    const TEngine &fEngine;
    ICutSolutionPtr fSolution;
    ICutTaskPtr fTask;
    IStorageSheetPtr fSheet;
    std::int32_t fKerf = 0;
    bool fReel = false;
    bool fExactLastBase = false;
    bool fExactBaseOnUnUsedMaterial = false;
    TOverPrecisionAction fAction = opaDoNothing;
    int fPrecision = 0;
    IPtr<TCutScheme> fCurrentScheme;
    std::vector<TNodeSlot *> fTempNodes;
    int fCarvedBands = 0;
};

} // namespace kestrix
