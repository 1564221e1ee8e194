#pragma once
// One optimisation pass: turns the order's pieces and the available materials into a complete list of
// guillotine cutting schemes, drawing every choice from the process-wide generator so that the state
// it starts from determines the result.
//
// A scheme starts as one free rectangle over its material. Repeatedly the free rectangle with the
// smallest net area is filled with a block of identical pieces in its top-left corner (trimming the
// pre-cuts that are due) and the rest is split by two guillotine cuts into a lower and a right part;
// a rectangle that takes no piece becomes waste. A scheme on an off-cut is kept only when its waste is
// small enough, and a scheme may be repeated on several identical boards.
//
// The pass object is reused from pass to pass: its rectangles, entries and schemes come from pools
// that keep their memory, so a run does not allocate per placed piece.

#include "base/uRandom.h"
#include "engine/uBlockShapes.h"
#include "engine/uEntry.h"
#include "engine/uPassInput.h"
#include "engine/uPassRecorder.h"
#include "engine/uPassResult.h"

#include <memory>
#include <vector>

namespace kestrix {

class IEngineCallback;

// What ChooseBlock decided for a free rectangle.
struct TBlockChoice
{
    TEntry *Entry = nullptr;
    int Rot = 0;
    int Dir = 0;
    std::int32_t Nx = 1;
    std::int32_t Ny = 1;
    std::int32_t LevelQ = 0;
    std::int32_t LevelP = 0;
    std::int32_t LevelBlock = 0;
};

// How hard the deep search tries: how many constructions of each board it compares.
struct TDeepOptions
{
    std::int32_t Trials = 32;
};

// A scheme start word carries this mark, so that stored deep starts are told from the classic passes'
// empty pairs. It is a multiple of 24, so the word's remainders by 8, 4 and 3 (the choices of the
// construction) are those of its low part.
inline constexpr std::int32_t kDeepStartMark = 24 * (1 << 25);
// The word of a start that passes its material over: no try on it was taken.
inline constexpr std::int32_t kDeepSkipMark = kDeepStartMark + 24;

class TSolverPass
{
public:
    // A pass that draws from the process-wide generator: the classic chain, which goes on from where
    // the pass before left the generator.
    explicit TSolverPass(const IPassInput &aInput);
    // A pass that draws from a generator of its own (one per thread).
    TSolverPass(const IPassInput &aInput, TRandomGenerator &aRandom);
    TSolverPass(const TSolverPass &) = delete;
    TSolverPass &operator=(const TSolverPass &) = delete;

    // Runs one pass of strategy aStrategy (0 .. 5) over the input's pieces and materials. aPump, when
    // given, is pumped after every scheme and may stop the pass there (the result is then Stopped);
    // aRecorder, when given, is told every cut. The result stays valid until the next Run.
    const TPassResult &Run(int aStrategy, IEngineCallback *aPump = nullptr, IPassRecorder *aRecorder = nullptr);
    // The same classic pass from the generator state aSeed, without asking the input for seeds.
    const TPassResult &RunFrom(std::int32_t aSeed, IEngineCallback *aPump = nullptr);
    // A deep search pass from aSeed: each board is built aOptions.Trials times from starts drawn from
    // aSeed, and the try that places the most area is kept. The result is Deep and its
    // schemes carry their starts.
    const TPassResult &RunDeep(std::int32_t aSeed, const TDeepOptions &aOptions, IEngineCallback *aPump = nullptr);
    // Rebuilds a deep result from its seed and the starts of its schemes, one construction per board.
    const TPassResult &ReplayDeep(std::int32_t aSeed, const std::vector<TSchemeStart> &aStarts,
                                  IPassRecorder *aRecorder = nullptr);

    const TPassResult &Result() const { return fResult; }
    // Σ area × count of the task's pieces.
    double TotalFlatsArea() const { return fTotalFlatsArea; }

    // The steps of a pass, open to tests that drive a pass by hand.
    void Prepare();
    TEngineScheme &StartScheme(TRectangle *aMaterial);
    bool FillScheme(TEngineScheme &aScheme);
    bool ChooseBlock(const TRectangle &aFree, TBlockChoice &aChoice);
    bool Fits(const TRectangle &aPiece, const TRectangle &aFree, int aRot, bool &aExact) const;
    void FinishScheme(TEngineScheme &aScheme);
    bool AcceptScheme(const TEngineScheme &aScheme) const;
    void CommitScheme(TEngineScheme &aScheme);
    void RejectScheme(TEngineScheme &aScheme);
    void FinishPass();

    // How much the pools hold: after the first passes of a run these stop growing.
    struct TPoolSizes
    {
        std::size_t Rectangles = 0;
        std::size_t Schemes = 0;
        std::size_t Entries = 0;
        friend bool operator==(const TPoolSizes &, const TPoolSizes &) = default;
    };
    TPoolSizes PoolSizes() const { return {fPool.Capacity(), fSchemePool.size(), fEntries.PoolSize()}; }

    // Whether the entries too large for a rectangle are passed over by their area rather than tried
    // one by one. The draws of the generator, and so every result, are the same either way; on by
    // default, off only to measure what it saves and to check that it changes nothing.
    void SetEntryIndex(bool aUse) { fEntryIndex = aUse; }

    TEntryCollection &Entries() { return fEntries; }
    TRectangleCollection &Materials() { return fMaterials; }
    TPassResult &MutableResult() { return fResult; }

private:
    // What Fits needs of a free rectangle, worked out once per rectangle rather than once per entry.
    struct TFreeAxes
    {
        bool BasesOk = true;
        std::int64_t AlongX = 0; // width without the left pre-cut
        std::int64_t AlongY = 0; // height without the top pre-cut
        std::int64_t Right = 0;
        std::int64_t Bottom = 0;
    };
    TFreeAxes freeAxes(const TRectangle &aFree) const;
    bool fitsAxes(const TFreeAxes &aAxes, std::int64_t aPieceW, std::int64_t aPieceH, int aRot, bool &aExact) const;
    bool chooseOrientation(const TRectangle &aPiece, const TRectangle &aFree, const TFreeAxes &aAxes, int &aRot,
                           bool &aExact);
    bool axisFits(std::int64_t aA, std::int64_t aBase, std::int64_t aPiece, bool &aExact) const;
    void blockSize(const TRectangle &aFree, TBlockChoice &aChoice, bool aForced, int aFdir);
    std::int64_t maxBlockCount(std::int64_t aNet, std::int64_t aPitch) const;
    void cutLevels(const TRectangle &aFree, TBlockChoice &aChoice) const;
    int initialDirection(const TRectangle &aFree) const;
    void forceDirection(const TRectangle &aFree, int &aDir);
    TEntry *chooseEntry(const TRectangle &aFree, int &aRot);
    std::size_t tooLargeEntries(const TFreeAxes &aAxes) const;
    void drawForTooLarge(std::size_t aCount);
    int completeDirection(const TRectangle &aFree, int aDir);

    // A block's measures in its free rectangle.
    struct TBlockGeometry
    {
        std::int64_t ExtentX = 0; // one piece as placed
        std::int64_t ExtentY = 0;
        std::int64_t PitchX = 0; // one piece and a kerf
        std::int64_t PitchY = 0;
        std::int64_t Nx = 1;
        std::int64_t Ny = 1;
        std::int64_t Left = 0; // the left and top pre-cuts the rectangle still carries
        std::int64_t Top = 0;
        bool ExactW = false; // the block fills the rectangle's width (height) exactly
        bool ExactH = false;
    };
    void placeBlock(TEngineScheme &aScheme, const TBlockChoice &aChoice, TRectangle *aFree);
    TBlockGeometry blockGeometry(const TRectangle &aFree, const TBlockChoice &aChoice) const;
    void countBlockCuts(TEngineScheme &aScheme, const TBlockGeometry &aBlock) const;
    void trimUntouched(TEngineScheme &aScheme, TRectangle &aFree, int aDir, TBlockGeometry &aBlock);
    std::int32_t placePieces(TEngineScheme &aScheme, const TBlockChoice &aChoice, const TRectangle &aFree,
                             const TBlockGeometry &aBlock);
    void splitRest(const TRectangle &aFree, int aDir, const TBlockGeometry &aBlock, TRectangle &aP,
                   TRectangle &aQ) const;
    void countSplitCuts(TEngineScheme &aScheme, const TRectangle &aFree, const TBlockGeometry &aBlock,
                        const TRectangle &aP, const TRectangle &aQ) const;
    void replaceFree(TEngineScheme &aScheme, const TBlockChoice &aChoice, TRectangle *aFree, TRectangle *aP,
                     TRectangle *aQ);
    void useEntry(TEntry &aEntry);
    void trimSheetEdges(TEngineScheme &aScheme, const TRectangle &aFree, bool aSidesFirst);
    void trimStrips(TEngineScheme &aScheme, const TRectangle &aFree, const TBlockChoice &aChoice, bool aExact,
                    std::int64_t aPitchX, std::int64_t aPitchY);
    void addCornerPoints(TEngineScheme &aScheme, const TRectangle &aPiece) const;
    bool discardFree(TEngineScheme &aScheme, TRectangle *aFree);
    void trimDiscarded(TEngineScheme &aScheme, TRectangle &aRect);
    void trimWaste(TEngineScheme &aScheme, TRectangle &aRect);
    bool trimTop(TEngineScheme &aScheme, TRectangle &aRect);
    bool trimBottom(TEngineScheme &aScheme, TRectangle &aRect);
    bool trimLeft(TEngineScheme &aScheme, TRectangle &aRect);
    bool trimRight(TEngineScheme &aScheme, TRectangle &aRect);
    void addTrash(TEngineScheme &aScheme, std::int64_t aX1, std::int64_t aY1, std::int64_t aX2, std::int64_t aY2);
    void trimCut(TEngineScheme &aScheme, std::int64_t aLength, std::int32_t aBase) const;
    double curfPct(const TEngineScheme &aScheme) const;
    void takeMaterials(TRectangle *aMaterial, std::int32_t aCount);
    TEngineScheme *acquireScheme();
    void beginPass(std::int32_t aSeed);
    bool pumpStops(IEngineCallback *aPump);
    // Builds, finishes and accepts or rejects one scheme on the last material from the current
    // generator state; false when the pass cannot go on.
    bool buildScheme();
    bool buildFrom(const TSchemeStart &aStart);
    // Builds one scheme on aMaterial from aStart, scores it and undoes it.
    double tryScheme(TRectangle *aMaterial, const TSchemeStart &aStart, const TEntryCollection::TState &aState);
    double schemeScore(const TEngineScheme &aScheme) const;
    const TPassResult &endPass();
    void deepBoards(TRandomGenerator &aDraws, const TDeepOptions &aOptions, IEngineCallback *aPump);

    const IPassInput &fInput;
    const TCutParams &fP;
    // Told every cut while a chosen result is rebuilt; null for the passes of a run.
    IPassRecorder *fRecorder = nullptr;
    TRandomGenerator &fRandom;
    // The word whose remainders pick the construction's ways: the pass seed, or a deep scheme's G.
    std::int32_t modeSeed() const { return fResult.Deep ? fModeSeed : fResult.Seed; }
    std::int32_t fModeSeed = 0;
    TEntryCollection::TState fEntryState;
    TRectanglePool fPool;
    TEntryCollection fEntries;
    TRectangleCollection fMaterials;
    TPassResult fResult;
    double fTotalFlatsArea = 0;
    std::int32_t fRepeatBudget = 0;
    // The scheme's default orientation and the current rectangle's forced direction.
    int fR = 0;
    bool fForced = false;
    int fFdir = 0;
    std::vector<std::unique_ptr<TEngineScheme>> fSchemePool;
    std::size_t fSchemesUsed = 0;
    TBlockShapeList fShapes;
    // Whether a piece that is longer than a rectangle can be turned away without the full test (it can
    // whenever kerf and minimum cut are not negative).
    bool fQuickReject;
    bool fEntryIndex = true;
};

} // namespace kestrix
