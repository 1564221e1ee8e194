/*
 * Packs the pieces of the input (the entries) onto boards (the materials), one scheme per board,
 * and adds up the statistics of the pass. Run and RunFrom call beginPass, then build schemes until
 * the entries run out or a step fails, then call endPass. For each scheme, StartScheme takes the
 * last material and makes its whole area the first free rectangle. FillScheme then fills or
 * discards free rectangles until none is left, and the scheme is finished and either committed or
 * rejected. Every choice is made with draws from fRandom, so the order of those draws is part of
 * what a seed produces. An optional recorder receives each geometric step.
 */
#include "engine/uSolverPass.h"

#include "engine/uEngineCallback.h"

#include <algorithm>

namespace kestrix {

namespace {

// Clamps a pre-cut or length to zero and widens it to 64 bits, so a negative pre-cut counts as
// none (-5 gives 0) and the sums built from it cannot overflow 32 bits.
std::int64_t positive(std::int32_t aValue)
{
    return std::max<std::int64_t>(aValue, 0);
}

// A count of cuts over repeated boards, held at the largest 32-bit count: wrapped, it would turn
// negative and win the criterion of the fewest cuts.
std::int32_t cutTotal(std::int64_t aCount)
{
    return std::int32_t(std::min<std::int64_t>(aCount, kMaxInt));
}

// The remainder with the sign of the dividend, as the selection of strategies expects of negative seeds.
std::int32_t signedMod(std::int32_t aValue, std::int32_t aDivisor)
{
    // C++ truncates the quotient toward zero, so -9 % 8 is -1, not 7. A test such as
    // signedMod(seed, 8) == 0 therefore holds only for multiples of 8, of either sign.
    return aValue % aDivisor;
}

} // namespace

// Uses the generator that RandomGenerator() returns; the other constructor lets a caller pass its
// own.
TSolverPass::TSolverPass(const IPassInput &aInput) : TSolverPass(aInput, RandomGenerator()) {}

// fQuickReject holds only when the kerf and the minimum cut are both non-negative. The early
// turn-aways in tooLargeEntries and chooseOrientation are used only then.
TSolverPass::TSolverPass(const IPassInput &aInput, TRandomGenerator &aRandom)
    : fInput(aInput),
      fP(aInput.Params()),
      fRandom(aRandom),
      fEntries(aInput.Params()),
      fMaterials("Materials", aInput.Params()),
      fResult(aInput.Params()),
      fQuickReject(fP.Curf >= 0 && fP.MinCut >= 0)
{
}

// ---- The pass -------------------------------------------------------------------------------------

void TSolverPass::Prepare()
{
    // Every pass starts again from the input. The pool is reset first, because the entries and
    // material copies built below are allocated from it.
    fPool.Reset();
    // The schemes in fSchemePool are handed out again from the first one.
    fSchemesUsed = 0;
    fResult.Reset();
    fEntries.Build(fInput.Flats(), fPool);
    // A deep copy in the engine's own order.
    fMaterials.DeleteAll();
    for (const TRectangle *material : fInput.Materials())
        fMaterials.Append(fPool.Alloc(*material));
    // The area of all input pieces, kept for the yield and waste percentages that FinishPass
    // computes.
    fTotalFlatsArea = fInput.Flats().TotalArea();
}

void TSolverPass::beginPass(std::int32_t aSeed)
{
    // Prepare runs before the seed is set, and the pass seed is kept in fModeSeed. In Run, fRandom
    // is reseeded for every scheme, so fModeSeed is what StartScheme stores for a deep search
    // scheme.
    Prepare();
    fRandom.SetRandSeed(aSeed);
    fResult.Ok = true;
    fResult.Seed = aSeed;
    fModeSeed = aSeed;
}

// Lets the callback do its work. When it asks the pass to stop, Ok is cleared, and that ends the
// loops in Run and RunFrom. Their callers ignore the return value.
bool TSolverPass::pumpStops(IEngineCallback *aPump)
{
    if (!aPump)
        return false;
    aPump->Pump();
    if (!aPump->StopPass())
        return false;
    fResult.Ok = false;
    fResult.Stopped = true;
    return true;
}

// Returns false when no material is left or FillScheme fails, and both end the pass. A rejected
// scheme still returns true: RejectScheme takes its material out of fMaterials, so the next loop
// tries the material before it.
bool TSolverPass::buildScheme()
{
    if (fMaterials.IsEmpty())
        return false;
    TEngineScheme &scheme = StartScheme(fMaterials.Last());
    if (!FillScheme(scheme))
        return false;
    FinishScheme(scheme);
    if (AcceptScheme(scheme))
        CommitScheme(scheme);
    else
        RejectScheme(scheme);
    return true;
}

const TPassResult &TSolverPass::endPass()
{
    // Only a pass that is still Ok gets its final totals; a stopped or failed pass returns its
    // result as it stands. The recorder pointer is cleared so no later call reaches it.
    if (fResult.Ok)
        FinishPass();
    fRecorder = nullptr;
    return fResult;
}

const TPassResult &TSolverPass::Run(int aStrategy, IEngineCallback *aPump, IPassRecorder *aRecorder)
{
    fRecorder = aRecorder;
    // Each scheme is reseeded from its index, and the index is the number of committed schemes.
    // Rejected schemes are not counted, so after a rejection the next board starts from the same
    // seed the rejected scheme had. For example, if schemes 0 and 1 are committed and the next one
    // is rejected, the scheme after it is seeded with index 2 again.
    beginPass(fInput.SolutionSeed(aStrategy));
    while (fResult.Ok && !fEntries.IsEmpty()) {
        fRandom.SetRandSeed(fInput.SchemeSeed(std::int32_t(fResult.Schemes.size()), aStrategy));
        fResult.Ok = buildScheme();
        pumpStops(aPump);
    }
    return endPass();
}

const TPassResult &TSolverPass::RunFrom(std::int32_t aSeed, IEngineCallback *aPump)
{
    // Runs with no recorder and seeds only once, so one random stream runs through all schemes of
    // the pass.
    fRecorder = nullptr;
    beginPass(aSeed);
    while (fResult.Ok && !fEntries.IsEmpty()) {
        fResult.Ok = buildScheme();
        pumpStops(aPump);
    }
    return endPass();
}

TEngineScheme *TSolverPass::acquireScheme()
{
    // The pool grows only when every scheme in it is in use. The schemes sit behind unique_ptr, so
    // growing the vector moves the pointers but not the schemes, and the raw pointers kept in
    // fResult.Schemes stay valid.
    if (fSchemesUsed == fSchemePool.size())
        fSchemePool.push_back(std::make_unique<TEngineScheme>(fP));
    TEngineScheme *scheme = fSchemePool[fSchemesUsed++].get();
    scheme->Reset();
    return scheme;
}

// ---- StartScheme ----------------------------------------------------------------------------------

TEngineScheme &TSolverPass::StartScheme(TRectangle *aMaterial)
{
    // Material keeps a copy of the board for the statistics. SourceMaterial points at the list
    // item whose Count CommitScheme lowers, or which RejectScheme moves to ToSave.
    TEngineScheme &scheme = *acquireScheme();
    scheme.SourceMaterial = aMaterial;
    scheme.Material = *aMaterial;

    TRectangle first = *aMaterial;
    // Boards for which IsMatrix holds take the sheet pre-cuts; every other material takes the
    // waste pre-cuts.
    const bool matrix = fInput.IsMatrix(*aMaterial);
    const auto base = [&](TBaseSide aSide) { return matrix ? fP.SheetBase(aSide, 1) : fP.WasteBase(aSide, 1); };
    first.TopBase = base(bsTop);
    first.LeftBase = base(bsLeft);
    first.RightBase = base(bsRight);
    first.BottomBase = base(bsBottom);
    // The first free rectangle is the whole board at cut level 0. forceDirection and placeBlock
    // treat level 0 as an untouched board whose edges still need trimming.
    first.CameFrom = kFromMaterial;
    first.CutLevel = 0;
    first.Count = 1;
    first.Link = nullptr;
    TRectangle *rect = fPool.Alloc(first);
    scheme.ToUse.Insert(rect);
    // The recorder sees the first rectangle with its pre-cuts already set.
    if (fRecorder)
        fRecorder->BeginScheme(scheme, *rect);

    // Each entry is told that a scheme starts; if the scheme is rejected, RejectScheme calls
    // Restore on the entries.
    for (TEntry *entry : fEntries)
        entry->StartScheme();
    // With multi-scheme cutting, the scheme may be repeated on the other boards of the same
    // material: a material with Count 5 allows up to 4 repeats. useEntry then lowers this budget.
    fRepeatBudget = fP.MultiSchemeCutting ? aMaterial->Count - 1 : 0;
    // StartSeed is the generator's state before any draw made to fill this scheme.
    scheme.StartSeed = fRandom.GetRandSeed();
    // A deep search scheme keeps the word that picked its construction's ways.
    scheme.SchemeSeed = fResult.Deep ? fModeSeed : fRandom.GetRandSeed();
    return scheme;
}

// ---- FillScheme -----------------------------------------------------------------------------------

bool TSolverPass::FillScheme(TEngineScheme &aScheme)
{
    // fR is the orientation a rotatable piece takes when chooseOrientation does not draw one for
    // it. It is drawn once per scheme.
    fR = fRandom.Random(2);
    bool ok = true;
    // Always works on the last free rectangle. placeBlock puts P and Q in its place, and
    // discardFree removes it. The loop ends when the entries run out, when no free rectangle is
    // left, or when discardFree refuses. Rectangles still free at the end stay in ToUse for
    // FinishScheme.
    while (ok && !fEntries.IsEmpty() && !aScheme.ToUse.IsEmpty()) {
        TRectangle *free = aScheme.ToUse.Last();
        TBlockChoice choice;
        if (ChooseBlock(*free, choice))
            placeBlock(aScheme, choice, free);
        else
            ok = discardFree(aScheme, free);
    }
    return ok;
}

// ---- ChooseBlock ----------------------------------------------------------------------------------

bool TSolverPass::ChooseBlock(const TRectangle &aFree, TBlockChoice &aChoice)
{
    // The steps run in a fixed order because that order fixes the random draws: forced direction,
    // entry and orientation, block size, then open direction. cutLevels may still overwrite Dir
    // when the block fits the rectangle exactly along one axis only.
    int dir = initialDirection(aFree);
    forceDirection(aFree, dir);
    int rot = 0;
    TEntry *chosen = chooseEntry(aFree, rot);
    if (!chosen)
        return false;
    aChoice.Entry = chosen;
    aChoice.Rot = rot;
    blockSize(aFree, aChoice, fForced, fFdir);
    aChoice.Dir = completeDirection(aFree, dir);
    cutLevels(aFree, aChoice);
    return true;
}

// A side longer than the saw can cut decides which cut comes first.
int TSolverPass::initialDirection(const TRectangle &aFree) const
{
    // With MaxCutLen 2000, a rectangle 2500 wide and 1500 high gives kDirVerticalFirst. The
    // CameFrom tests come first, so a rectangle too long both ways follows the axis it came from:
    // one that came from below gives kDirHorizontalFirst.
    if (fP.MaxCutLen >= kMaxInt)
        return kDirUndecided;
    if (aFree.CameFrom == kFromRight && aFree.Width() > fP.MaxCutLen)
        return kDirVerticalFirst;
    if (aFree.CameFrom == kFromBelow && aFree.Height() > fP.MaxCutLen)
        return kDirHorizontalFirst;
    if (aFree.Width() > fP.MaxCutLen)
        return kDirVerticalFirst;
    if (aFree.Height() > fP.MaxCutLen)
        return kDirHorizontalFirst;
    return kDirUndecided;
}

// The first cuts of a board follow the tool's strips (on some seeds, a direction drawn at random); the
// cuts right after them sometimes cross the strips. Sets fForced and fFdir, and aDir to a forced one.
void TSolverPass::forceDirection(const TRectangle &aFree, int &aDir)
{
    fForced = false;
    fFdir = kDirUndecided;
    // Rectangles at levels 0 and 1 are always marked forced, even when no direction is set. Deeper
    // levels are never forced.
    if (aFree.CutLevel == 0) {
        if (fP.StripKind == skHorizontal)
            fFdir = kDirHorizontalFirst;
        else if (fP.StripKind == skVertical)
            fFdir = kDirVerticalFirst;
        else if (signedMod(modeSeed(), 8) == 0)
            fFdir = fRandom.Random(2) == 0 ? kDirHorizontalFirst : kDirVerticalFirst;
        fForced = true;
    } else if (aFree.CutLevel == 1) {
        // This draw is made for every level-1 rectangle, whatever the strip kind, even when it
        // changes nothing.
        if (fRandom.Random(4) == 0) {
            if (fP.StripKind == skHorizontal)
                fFdir = kDirVerticalFirst;
            else if (fP.StripKind == skVertical)
                fFdir = kDirHorizontalFirst;
        }
        fForced = true;
    }
    if (fFdir != kDirUndecided)
        aDir = fFdir;
}

// The first entry that fits exactly; else a fitting entry picked along the list at random. Sets aRot
// to the entry's orientation.
TEntry *TSolverPass::chooseEntry(const TRectangle &aFree, int &aRot)
{
    // Makes two sweeps over the entries that are not skipped as too large. Both sweeps first call
    // drawForTooLarge, so the draws the skipped entries would have made are still used up.
    // chooseOrientation draws in both sweeps as well. The first sweep returns the first entry that
    // fits exactly.
    const TFreeAxes axes = freeAxes(aFree);
    const auto &entries = fEntries.Items();
    const std::size_t tooLarge = tooLargeEntries(axes);
    bool exact = false;
    drawForTooLarge(tooLarge);
    for (std::size_t i = tooLarge; i < entries.size(); ++i) {
        int rot = 0;
        if (chooseOrientation(entries[i]->Rect, aFree, axes, rot, exact) && exact) {
            aRot = rot;
            return entries[i];
        }
    }
    TEntry *chosen = nullptr;
    drawForTooLarge(tooLarge);
    for (std::size_t i = tooLarge; i < entries.size(); ++i) {
        int rot = 0;
        if (!chooseOrientation(entries[i]->Rect, aFree, axes, rot, exact))
            continue;
        chosen = entries[i];
        aRot = rot;
        // When the mode seed mod 4 is 2 or 3, the first fitting entry is taken. Negative seeds
        // give a remainder of 0 or less and never take this exit. Otherwise, each fitting entry
        // stops the search unless Random(range) draws 0, so with a range of 4 a later entry
        // replaces the current one one time in four.
        if (signedMod(modeSeed(), 4) >= 2)
            break;
        // The range is 14 when the mode seed is a multiple of 3, so the search then goes on past a
        // fitting entry one time in fourteen.
        const std::int32_t range = signedMod(modeSeed(), 3) == 0 ? 14 : 4;
        if (fRandom.Random(range) > 0)
            break;
    }
    // Returns null when nothing fits; ChooseBlock then reports false, and FillScheme discards the
    // rectangle.
    return chosen;
}

// How many entries at the front of the list (the largest) are larger in area than the rectangle's
// usable part: those fit in neither orientation, so ChooseOrientation would turn each of them away. On
// small rectangles they are most of the list.
std::size_t TSolverPass::tooLargeEntries(const TFreeAxes &aAxes) const
{
    // If a piece has w ≤ X and h ≤ Y, then w·h ≤ X·Y, so a piece with a larger area than the
    // usable part fits in neither orientation. partition_point assumes the entries are sorted by
    // area, largest first. For example, with a usable 1000×500 (500000), an entry of 800×800
    // (640000) is skipped and one of 600×600 (360000) ends the run, giving 1.
    if (!fEntryIndex || !fQuickReject || !fEntries.SizesPositive())
        return 0;
    const double usable =
        double(std::max<std::int64_t>(aAxes.AlongX, 0)) * double(std::max<std::int64_t>(aAxes.AlongY, 0));
    const auto &entries = fEntries.Items();
    const auto end = std::partition_point(entries.begin(), entries.end(),
                                          [usable](const TEntry *aEntry) { return aEntry->Rect.Area() > usable; });
    return std::size_t(end - entries.begin());
}

// The draws that ChooseOrientation makes for the first aCount entries before it turns them away: one
// for the orientation of each piece that may turn, when packets are cut and the direction is not locked.
void TSolverPass::drawForTooLarge(std::size_t aCount)
{
    // Mirrors chooseOrientation, which draws only when packets are cut and the direction is not
    // locked. With rotation allowed, every skipped entry counts; without it, only those whose
    // Rotatable() holds. Skip is given the range 2 of those draws and their number.
    if (!fP.PacketCutting || (fForced && fFdir != 0))
        return;
    std::size_t draws = aCount;
    if (!fP.RotationAllowed) {
        const auto &entries = fEntries.Items();
        draws = std::size_t(std::count_if(entries.begin(), entries.begin() + std::ptrdiff_t(aCount),
                                          [](const TEntry *aEntry) { return aEntry->Rect.Rotatable(); }));
    }
    fRandom.Skip(2, draws);
}

// An open direction goes on along the cut that made the rectangle half of the time (the lower part of
// a split was cut off horizontally, the right part vertically); otherwise it is drawn.
int TSolverPass::completeDirection(const TRectangle &aFree, int aDir)
{
    // The first draw is made only for an open direction. A second draw is made when that draw is
    // 0, or when the rectangle came neither from below nor from the right.
    if (aDir != kDirUndecided)
        return aDir;
    if (fRandom.Random(2) > 0)
        aDir = aFree.CameFrom == kFromBelow ? kDirHorizontalFirst
               : aFree.CameFrom == kFromRight ? kDirVerticalFirst
                                              : kDirUndecided;
    if (aDir == kDirUndecided)
        aDir = fRandom.Random(2) == 0 ? kDirHorizontalFirst : kDirVerticalFirst;
    return aDir;
}

// Counts how many pieces of a given pitch (piece plus kerf) fit in a net length. The grid may fill
// the length exactly, with no trailing kerf: a net of 1004 with kerf 4 and pitch 252 gives 1008 /
// 252 = 4. Otherwise the count leaves at least MinCut: net 1000 and MinCut 10 give 990 / 252 = 3.
// A limited cut length also caps the count, and the result is never below 1.
std::int64_t TSolverPass::maxBlockCount(std::int64_t aNet, std::int64_t aPitch) const
{
    std::int64_t count = 0;
    if (fP.MaxCutLen >= aNet && (aNet + fP.Curf) % aPitch == 0)
        count = (aNet + fP.Curf) / aPitch;
    else if (fP.MaxCutLen < kMaxInt)
        count = std::min<std::int64_t>(aNet - fP.MinCut, std::int64_t(fP.MaxCutLen) + fP.Curf) / aPitch;
    else
        count = (aNet - fP.MinCut) / aPitch;
    return count <= 0 ? 1 : count;
}

void TSolverPass::blockSize(const TRectangle &aFree, TBlockChoice &aChoice, bool aForced, int aFdir)
{
    const TRectangle &piece = aChoice.Entry->Rect;
    const std::int64_t pitchX = std::int64_t(aChoice.Rot ? piece.Height() : piece.Width()) + fP.Curf;
    const std::int64_t pitchY = std::int64_t(aChoice.Rot ? piece.Width() : piece.Height()) + fP.Curf;
    if (!fP.PacketCutting) {
        aChoice.Nx = 1;
        aChoice.Ny = 1;
        return;
    }
    // A forced horizontal-first direction allows a single row, and a forced vertical-first one a
    // single column.
    std::int64_t netW = aFree.NetWidth(fP);
    std::int64_t netH = aFree.NetHeight(fP);
    // A rectangle whose pre-cuts are trimmed right before the block is placed leaves the width and
    // height without both pre-cuts: the block is sized to that, not to the longer net length that a
    // last piece cutting off the far pre-cut itself would have.
    if (!fP.MoveBasingToStrip && aFree.CutLevel == 0 && fP.ExactLastBase) {
        netW = std::int64_t(aFree.Width()) - positive(aFree.LeftBase) - positive(aFree.RightBase);
        netH = std::int64_t(aFree.Height()) - positive(aFree.TopBase) - positive(aFree.BottomBase);
    }
    std::int64_t nxMax = maxBlockCount(netW, pitchX);
    std::int64_t nyMax = maxBlockCount(netH, pitchY);
    if (aForced && aFdir == kDirHorizontalFirst)
        nyMax = 1;
    if (aForced && aFdir == kDirVerticalFirst)
        nxMax = 1;
    const std::int64_t remaining = aChoice.Entry->Remaining;
    // If the entry has enough pieces left, it takes the largest grid; 3×2 needs 6 remaining.
    if (remaining >= nxMax * nyMax) {
        aChoice.Nx = std::int32_t(nxMax);
        aChoice.Ny = std::int32_t(nyMax);
        return;
    }
    // When the net length exceeds MaxRip, the grid needs at least (MaxRip + kerf) / pitch strips
    // along it: MaxRip 600, kerf 4 and pitch 252 give 2. BlockShapes then lists the shapes within
    // these bounds for the remaining count, and one is drawn. Only this case makes a draw.
    const std::int64_t minX = fP.MaxRip < netW ? (std::int64_t(fP.MaxRip) + fP.Curf) / pitchX : 1;
    const std::int64_t minY = fP.MaxRip < netH ? (std::int64_t(fP.MaxRip) + fP.Curf) / pitchY : 1;
    BlockShapes(remaining, minX, nxMax, minY, nyMax, fShapes);
    const TBlockShape shape = fShapes.Items[std::size_t(fRandom.Random(fShapes.Count))];
    aChoice.Nx = shape.X;
    aChoice.Ny = shape.Y;
}

// Sets the cut levels of P, Q and the block, using the same exactness test as blockGeometry. An
// exact fit along one axis only forces the direction. For example, a level-1 rectangle that came
// from the right, with an exact width and Nx 3, gives LevelP 2 and LevelBlock 3.
void TSolverPass::cutLevels(const TRectangle &aFree, TBlockChoice &aChoice) const
{
    const TRectangle &piece = aChoice.Entry->Rect;
    const std::int64_t pitchX = std::int64_t(aChoice.Rot ? piece.Height() : piece.Width()) + fP.Curf;
    const std::int64_t pitchY = std::int64_t(aChoice.Rot ? piece.Width() : piece.Height()) + fP.Curf;
    const bool exactW = aFree.RightBase == 0
                        && std::int64_t(aFree.Width()) - positive(aFree.LeftBase) == aChoice.Nx * pitchX - fP.Curf;
    const bool exactH = aFree.BottomBase == 0
                        && std::int64_t(aFree.Height()) - positive(aFree.TopBase) == aChoice.Ny * pitchY - fP.Curf;
    const std::int32_t level = aFree.CutLevel;
    const bool fromBelow = aFree.CameFrom == kFromBelow;
    const bool fromRight = aFree.CameFrom == kFromRight;
    aChoice.LevelP = 0;
    aChoice.LevelQ = 0;
    aChoice.LevelBlock = 0;
    if (exactW && !exactH) {
        aChoice.Dir = kDirVerticalFirst;
        aChoice.LevelP = level + (fromRight ? 1 : 0);
        aChoice.LevelBlock = aChoice.LevelP + (aChoice.Nx > 1 ? 1 : 0);
    } else if (exactH && !exactW) {
        aChoice.Dir = kDirHorizontalFirst;
        aChoice.LevelQ = level + (fromBelow ? 1 : 0);
        aChoice.LevelBlock = aChoice.LevelQ + (aChoice.Ny > 1 ? 1 : 0);
    } else if (exactW && exactH) {
        aChoice.LevelBlock = level + (aChoice.Dir == kDirHorizontalFirst && aChoice.Nx > 1 ? 1 : 0)
                             + (aChoice.Dir == kDirVerticalFirst && aChoice.Ny > 1 ? 1 : 0);
    } else if (aChoice.Dir == kDirHorizontalFirst) {
        aChoice.LevelP = level + (fromRight ? 1 : 0);
        aChoice.LevelQ = level + (fromRight ? 2 : 1);
        aChoice.LevelBlock = aChoice.LevelQ + (aChoice.Ny > 1 ? 1 : 0);
    } else {
        aChoice.LevelQ = level + (fromBelow ? 1 : 0);
        aChoice.LevelP = level + (fromBelow ? 2 : 1);
        aChoice.LevelBlock = aChoice.LevelP + (aChoice.Nx > 1 ? 1 : 0);
    }
}

// ---- ChooseOrientation and Fits -------------------------------------------------------------------

inline bool TSolverPass::axisFits(std::int64_t aA, std::int64_t aBase, std::int64_t aPiece, bool &aExact) const
{
    // aA is the length after the near pre-cut, and aBase is the far pre-cut on this axis. aExact
    // is only ever set here, never cleared, so fitsAxes clears it first and then reports an exact
    // fit on either axis.
    const std::int64_t curf = fP.Curf;
    const std::int64_t withKerf = aPiece + curf;
    // Example with a far pre-cut: A 1000, base 10, kerf 4. Without exact last base, a piece of up
    // to 990 fits, since 994 ≤ 1000 - 6. With it, a piece of 990 fits exactly, because 990 = 1000
    // - 10.
    if (aBase > 0) {
        if (!fP.ExactLastBase || fP.ReduceRedundBaseCut) {
            if (withKerf > aA - (aBase - curf))
                return false;
        } else {
            const bool exactHere = aPiece == aA - aBase;
            if (withKerf > aA - aBase && !exactHere)
                return false;
            if (exactHere)
                aExact = true;
        }
        // A pre-cut wider than the kerf leaves a strip that must be at least MinCut wide.
        if (aBase > curf && withKerf > aA - fP.MinCut)
            return false;
        return true;
    }
    // With no far pre-cut, a piece equal to the length is exact. Any other piece must leave
    // MinCut: with A 1000, MinCut 20 and kerf 4, pieces of up to 976 fit.
    const bool exactHere = aPiece == aA;
    if (withKerf > aA - fP.MinCut && !exactHere)
        return false;
    if (exactHere)
        aExact = true;
    return true;
}

TSolverPass::TFreeAxes TSolverPass::freeAxes(const TRectangle &aFree) const
{
    TFreeAxes axes;
    // A pre-cut wider than the kerf but leaving less than MinCut rules out the whole rectangle.
    // For example, a pre-cut of 15 with kerf 4 leaves 11, which is below a MinCut of 20.
    for (const std::int32_t base : {aFree.BottomBase, aFree.LeftBase, aFree.RightBase, aFree.TopBase})
        if (base > fP.Curf && std::int64_t(base) - fP.Curf < fP.MinCut)
            axes.BasesOk = false;
    // The lengths are measured from past the near pre-cuts and still include the far pre-cuts,
    // which axisFits takes off itself.
    axes.AlongX = std::int64_t(aFree.Width()) - positive(aFree.LeftBase);
    axes.AlongY = std::int64_t(aFree.Height()) - positive(aFree.TopBase);
    axes.Right = positive(aFree.RightBase);
    axes.Bottom = positive(aFree.BottomBase);
    return axes;
}

inline bool TSolverPass::fitsAxes(const TFreeAxes &aAxes, std::int64_t aPieceW, std::int64_t aPieceH, int aRot,
                                  bool &aExact) const
{
    aExact = false;
    if (!aAxes.BasesOk)
        return false;
    // Rotation swaps the free axis that the piece's width runs along, together with that axis's
    // far pre-cut.
    const std::int64_t A = aRot ? aAxes.AlongY : aAxes.AlongX;
    const std::int64_t a = aRot ? aAxes.Bottom : aAxes.Right;
    const std::int64_t B = aRot ? aAxes.AlongX : aAxes.AlongY;
    const std::int64_t b = aRot ? aAxes.Right : aAxes.Bottom;
    if (!axisFits(A, a, aPieceW, aExact) || !axisFits(B, b, aPieceH, aExact))
        return false;
    // Under a rip limit, each side of the piece must either be within MaxRip itself or leave a
    // remainder within MaxRip.
    if (fP.MaxRip < kMaxInt) {
        const std::int64_t pw = aPieceW + fP.Curf;
        const std::int64_t ph = aPieceH + fP.Curf;
        if (!(aPieceW <= fP.MaxRip || A - pw <= fP.MaxRip))
            return false;
        if (!(aPieceH <= fP.MaxRip || B - ph <= fP.MaxRip))
            return false;
    }
    return true;
}

bool TSolverPass::Fits(const TRectangle &aPiece, const TRectangle &aFree, int aRot, bool &aExact) const
{
    return fitsAxes(freeAxes(aFree), aPiece.Width(), aPiece.Height(), aRot, aExact);
}

bool TSolverPass::chooseOrientation(const TRectangle &aPiece, const TRectangle &aFree, const TFreeAxes &aAxes,
                                    int &aRot, bool &aExact)
{
    // The draw for a rotatable piece comes before the early turn-away. Turning a piece away
    // therefore uses up the same draw as the full test would, and drawForTooLarge relies on that.
    const std::int64_t width = aPiece.Width();
    const std::int64_t height = aPiece.Height();
    // A piece longer than the rectangle along either axis fits in no way: most entries tried on small
    // rectangles are turned away here, after the same draws as the full test would make.
    const bool mayFitAsIs = width <= aAxes.AlongX && height <= aAxes.AlongY;
    // A piece that may not turn draws nothing and is tried only as it is.
    if (!aPiece.CanRotate(fP)) {
        aRot = 0;
        if (!mayFitAsIs && fQuickReject)
            return false;
        return fitsAxes(aAxes, width, height, 0, aExact);
    }
    const bool locked = fForced && fFdir != 0;
    int rot = fR;
    if (fP.PacketCutting && !locked)
        rot = fRandom.Random(2);
    if (fQuickReject && !mayFitAsIs && !(width <= aAxes.AlongY && height <= aAxes.AlongX))
        return false;
    bool exact = false;
    // If the chosen orientation fails, the other one is tried, unless the direction is locked.
    if (!fitsAxes(aAxes, width, height, rot, exact)) {
        if (locked)
            return false;
        rot = 1 - rot;
        aRot = rot;
        return fitsAxes(aAxes, width, height, rot, aExact);
    }
    // An exact fit keeps this orientation. Otherwise, an exact fit in the other orientation wins.
    aRot = rot;
    aExact = exact;
    if (exact)
        return true;
    bool otherExact = false;
    if (!fitsAxes(aAxes, width, height, 1 - rot, otherExact))
        return true;
    if (otherExact) {
        aRot = 1 - rot;
        aExact = true;
        return true;
    }
    // When both orientations fit loosely, the choice is flipped relative to the drawn one. From
    // below, a piece narrower than it is tall is flipped; from the right, a piece shorter than it
    // is wide is flipped. Any other origin draws the orientation again.
    aExact = false;
    switch (aFree.CameFrom) {
    case kFromBelow:
        if (aPiece.Width() < aPiece.Height())
            aRot = 1 - rot;
        break;
    case kFromRight:
        if (aPiece.Height() < aPiece.Width())
            aRot = 1 - rot;
        break;
    default:
        aRot = fRandom.Random(2);
        break;
    }
    return true;
}

// ---- PlaceBlock -----------------------------------------------------------------------------------

void TSolverPass::trimCut(TEngineScheme &aScheme, std::int64_t aLength, std::int32_t aBase) const
{
    aScheme.CutLength += aLength;
    aScheme.CutCount += 1;
    if (aBase > 0 && aBase < fP.Curf)
        aScheme.KerfOutsideArea += double(fP.Curf - aBase) * double(aLength);
}

void TSolverPass::addTrash(TEngineScheme &aScheme, std::int64_t aX1, std::int64_t aY1, std::int64_t aX2,
                           std::int64_t aY2)
{
    // Empty or inverted bands are not recorded; a pre-cut exactly as wide as the kerf gives a band
    // of zero width.
    if (!(aX1 < aX2 && aY1 < aY2))
        return;
    TRectangle waste;
    waste.X1 = std::int32_t(aX1);
    waste.Y1 = std::int32_t(aY1);
    waste.X2 = std::int32_t(aX2);
    waste.Y2 = std::int32_t(aY2);
    waste.Count = 1;
    TRectangle *rect = fPool.Alloc(waste);
    aScheme.TrashBin.Insert(rect);
    aScheme.TrashArea += rect->Area();
}

// Each trimmed band is the pre-cut minus the kerf, which the cut takes: a left pre-cut of 10 with
// kerf 4 leaves waste from x1 to x1+6. The first pair of sides runs the full length, and the other
// pair only between them (b, c, t, d). Far edges are trimmed only with exact last base.
void TSolverPass::trimSheetEdges(TEngineScheme &aScheme, const TRectangle &aFree, bool aSidesFirst)
{
    const std::int64_t x1 = aFree.X1, y1 = aFree.Y1, x2 = aFree.X2, y2 = aFree.Y2;
    const std::int64_t curf = fP.Curf;
    const std::int32_t left = aFree.LeftBase, right = aFree.RightBase;
    const std::int32_t top = aFree.TopBase, bottom = aFree.BottomBase;
    const bool exactLast = fP.ExactLastBase;
    if (aSidesFirst) {
        std::int64_t b = 0, c = 0;
        if (left > 0) {
            addTrash(aScheme, x1, y1, x1 + left - curf, y2);
            trimCut(aScheme, y2 - y1, left);
            b = left;
        }
        if (exactLast && right > 0) {
            addTrash(aScheme, x2 + curf - right, y1, x2, y2);
            trimCut(aScheme, y2 - y1, right);
            c = right;
        }
        if (top > 0) {
            addTrash(aScheme, x1 + b, y1, x2 - c, y1 + top - curf);
            trimCut(aScheme, x2 - x1 - b - c, top);
        }
        if (exactLast && bottom > 0) {
            addTrash(aScheme, x1 + b, y2 + curf - bottom, x2 - c, y2);
            trimCut(aScheme, x2 - x1 - b - c, bottom);
        }
        return;
    }
    std::int64_t t = 0, d = 0;
    if (top > 0) {
        addTrash(aScheme, x1, y1, x2, y1 + top - curf);
        trimCut(aScheme, x2 - x1, top);
        t = top;
    }
    if (exactLast && bottom > 0) {
        addTrash(aScheme, x1, y2 + curf - bottom, x2, y2);
        trimCut(aScheme, x2 - x1, bottom);
        d = bottom;
    }
    if (left > 0) {
        addTrash(aScheme, x1, y1 + t, x1 + left - curf, y2 - d);
        trimCut(aScheme, y2 - y1 - t - d, left);
    }
    if (exactLast && right > 0) {
        addTrash(aScheme, x2 + curf - right, y1 + t, x2, y2 - d);
        trimCut(aScheme, y2 - y1 - t - d, right);
    }
}

// Trims the pre-cuts the rectangle still carries around the block. For an exact block, one pre-cut
// is trimmed along the whole rectangle and the crossing one once per strip, each piece pitch minus
// kerf long. Otherwise, the crossing pre-cut is trimmed only beside the block's rows or columns.
void TSolverPass::trimStrips(TEngineScheme &aScheme, const TRectangle &aFree, const TBlockChoice &aChoice,
                             bool aExact, std::int64_t aPitchX, std::int64_t aPitchY)
{
    const std::int64_t x1 = aFree.X1, y1 = aFree.Y1, x2 = aFree.X2, y2 = aFree.Y2;
    const std::int64_t curf = fP.Curf;
    const std::int32_t left = aFree.LeftBase, top = aFree.TopBase;
    const std::int64_t lf = positive(left), tf = positive(top);
    const std::int64_t nx = aChoice.Nx, ny = aChoice.Ny;
    const auto trimLeftAlong = [&] {
        if (left > 0) {
            addTrash(aScheme, x1, y1, x1 + left - curf, y2);
            trimCut(aScheme, y2 - y1, left);
        }
    };
    const auto trimTopAlong = [&] {
        if (top > 0) {
            addTrash(aScheme, x1, y1, x2, y1 + top - curf);
            trimCut(aScheme, x2 - x1, top);
        }
    };
    if (aExact && aChoice.Dir == kDirHorizontalFirst) {
        trimLeftAlong();
        if (top > 0) {
            for (std::int64_t k = 0; k < nx; ++k) {
                addTrash(aScheme, x1 + lf + k * aPitchX, y1, x1 + lf + (k + 1) * aPitchX - curf, y1 + top - curf);
                trimCut(aScheme, aPitchX - curf, top);
            }
            // The band above the right remainder belongs to no strip: it is waste as well.
            addTrash(aScheme, x1 + lf + nx * aPitchX, y1, x2, y1 + tf);
        }
    } else if (aExact) {
        trimTopAlong();
        if (left > 0) {
            for (std::int64_t k = 0; k < ny; ++k) {
                addTrash(aScheme, x1, y1 + tf + k * aPitchY, x1 + left - curf, y1 + tf + (k + 1) * aPitchY - curf);
                trimCut(aScheme, aPitchY - curf, left);
            }
            // The band beside the lower remainder belongs to no strip: it is waste as well.
            addTrash(aScheme, x1, y1 + tf + ny * aPitchY, x1 + lf, y2);
        }
    } else if (aChoice.Dir == kDirHorizontalFirst) {
        trimTopAlong();
        if (left > 0) {
            addTrash(aScheme, x1, y1 + tf, x1 + left - curf, y1 + tf + ny * aPitchY - curf);
            trimCut(aScheme, ny * aPitchY - curf, left);
        }
    } else {
        trimLeftAlong();
        if (top > 0) {
            addTrash(aScheme, x1 + lf, y1, x1 + lf + nx * aPitchX - curf, y1 + top - curf);
            trimCut(aScheme, nx * aPitchX - curf, top);
        }
    }
}

// The near corners move back by one kerf unless they lie at 0, so they meet the far corners of the
// neighbouring piece: a piece at x 254 with kerf 4 gives 250. FinishScheme counts how often the
// corners coincide.
void TSolverPass::addCornerPoints(TEngineScheme &aScheme, const TRectangle &aPiece) const
{
    const std::int32_t x1 = aPiece.X1 > 0 ? aPiece.X1 - fP.Curf : aPiece.X1;
    const std::int32_t y1 = aPiece.Y1 > 0 ? aPiece.Y1 - fP.Curf : aPiece.Y1;
    aScheme.Points.Add(x1, y1);
    aScheme.Points.Add(aPiece.X2, y1);
    aScheme.Points.Add(x1, aPiece.Y2);
    aScheme.Points.Add(aPiece.X2, aPiece.Y2);
}

// The block is exact on an axis when no far pre-cut remains and the grid ends at the edge: a width
// of 1004, no left pre-cut, Nx 4 and pitch 252 give 4·252 - 4 = 1004.
TSolverPass::TBlockGeometry TSolverPass::blockGeometry(const TRectangle &aFree, const TBlockChoice &aChoice) const
{
    const TRectangle &piece = aChoice.Entry->Rect;
    TBlockGeometry block;
    block.ExtentX = aChoice.Rot ? piece.Height() : piece.Width();
    block.ExtentY = aChoice.Rot ? piece.Width() : piece.Height();
    block.PitchX = block.ExtentX + fP.Curf;
    block.PitchY = block.ExtentY + fP.Curf;
    block.Nx = aChoice.Nx;
    block.Ny = aChoice.Ny;
    block.Left = positive(aFree.LeftBase);
    block.Top = positive(aFree.TopBase);
    block.ExactW =
        aFree.RightBase == 0 && std::int64_t(aFree.Width()) - block.Left == block.Nx * block.PitchX - fP.Curf;
    block.ExactH =
        aFree.BottomBase == 0 && std::int64_t(aFree.Height()) - block.Top == block.Ny * block.PitchY - fP.Curf;
    return block;
}

// The cuts inside the block: rows first, then each row into pieces.
void TSolverPass::countBlockCuts(TEngineScheme &aScheme, const TBlockGeometry &aBlock) const
{
    // With Nx 3 and Ny 2: one cut across, Nx·pitchX - kerf long, parts the rows, and each row
    // takes 2 cuts of the piece height. That makes 5 cuts, which is Nx·Ny - 1.
    const std::int64_t curf = fP.Curf;
    aScheme.CutLength += aBlock.Ny * (aBlock.PitchY - curf) * (aBlock.Nx - 1)
                         + (aBlock.Ny - 1) * (aBlock.Nx * aBlock.PitchX - curf);
    aScheme.CutCount += std::int32_t(aBlock.Nx * aBlock.Ny - 1);
    aScheme.Blocks += 1;
}

// A rectangle no cut has touched yet is a whole board: its edges are trimmed first, and the block is
// then measured against what the trims leave.
void TSolverPass::trimUntouched(TEngineScheme &aScheme, TRectangle &aFree, int aDir, TBlockGeometry &aBlock)
{
    // The recorder gets the rectangle before its edges move, together with the exact flags
    // measured before trimming. Exactness is then measured again on the trimmed rectangle.
    const bool exact = aBlock.ExactW || aBlock.ExactH;
    const bool sidesFirst = exact ? aDir == kDirVerticalFirst : aDir == kDirHorizontalFirst;
    trimSheetEdges(aScheme, aFree, sidesFirst);
    if (fRecorder)
        fRecorder->RecordBaseCuts(aFree, aDir, aBlock.ExactH, aBlock.ExactW);
    if (aFree.LeftBase > 0)
        aFree.X1 += aFree.LeftBase;
    if (aFree.TopBase > 0)
        aFree.Y1 += aFree.TopBase;
    aFree.LeftBase = 0;
    aFree.TopBase = 0;
    aBlock.Left = 0;
    aBlock.Top = 0;
    if (fP.ExactLastBase) {
        if (aFree.RightBase > 0)
            aFree.X2 -= aFree.RightBase;
        if (aFree.BottomBase > 0)
            aFree.Y2 -= aFree.BottomBase;
        aFree.RightBase = 0;
        aFree.BottomBase = 0;
    }
    aBlock.ExactW = aFree.RightBase == 0 && std::int64_t(aFree.Width()) == aBlock.Nx * aBlock.PitchX - fP.Curf;
    aBlock.ExactH = aFree.BottomBase == 0 && std::int64_t(aFree.Height()) == aBlock.Ny * aBlock.PitchY - fP.Curf;
}

// Takes the block's pieces from the entry, row by row, and returns the index of the first one.
std::int32_t TSolverPass::placePieces(TEngineScheme &aScheme, const TBlockChoice &aChoice, const TRectangle &aFree,
                                      const TBlockGeometry &aBlock)
{
    // firstPiece lets RecordBlock receive just this block's pieces, stored row by row: piece (row,
    // column) is at firstPiece + row·Nx + column.
    const std::int32_t firstPiece = aScheme.CutFlats.Count();
    const std::int64_t x0 = aFree.X1 + aBlock.Left;
    const std::int64_t y0 = aFree.Y1 + aBlock.Top;
    for (std::int64_t row = 0; row < aBlock.Ny; ++row)
        for (std::int64_t column = 0; column < aBlock.Nx; ++column) {
            TRectangle *piece = aChoice.Entry->TakeOne(aChoice.Rot != 0, fPool);
            piece->Move(std::int32_t(x0 + column * aBlock.PitchX), std::int32_t(y0 + row * aBlock.PitchY));
            aScheme.CutFlats.Append(piece);
            addCornerPoints(aScheme, *piece);
            aScheme.FlatsArea += piece->Area();
        }
    // How far along a reel the scheme reaches.
    if (fP.ItsReel)
        aScheme.ReelLength = std::max<std::int32_t>(aScheme.ReelLength,
                                                    std::int32_t(x0 + aBlock.Nx * aBlock.PitchX - fP.Curf));
    return firstPiece;
}

// The rest of the rectangle split into the part below the block (P) and the part right of it (Q):
// horizontal first, P spans the whole width; vertical first, Q spans the whole height.
void TSolverPass::splitRest(const TRectangle &aFree, int aDir, const TBlockGeometry &aBlock, TRectangle &aP,
                            TRectangle &aQ) const
{
    // right and below each include one trailing kerf, so Q starts one kerf past the last column:
    // with X1 0, no left pre-cut, Nx 3 and pitch 252, the block ends at 752 and Q starts at 756. A
    // block that ends exactly at the edge puts Q's start past X2.
    const std::int64_t right = aFree.X1 + aBlock.Left + aBlock.Nx * aBlock.PitchX;
    const std::int64_t below = aFree.Y1 + aBlock.Top + aBlock.Ny * aBlock.PitchY;
    aP.Y1 = std::int32_t(below);
    aP.Y2 = aFree.Y2;
    aP.BottomBase = aFree.BottomBase;
    aQ.X1 = std::int32_t(right);
    aQ.X2 = aFree.X2;
    aQ.RightBase = aFree.RightBase;
    if (aDir == kDirHorizontalFirst) {
        aP.X1 = aFree.X1;
        aP.X2 = aFree.X2;
        aP.LeftBase = aFree.LeftBase;
        aP.RightBase = aFree.RightBase;
        aQ.Y1 = std::int32_t(aFree.Y1 + aBlock.Top);
        aQ.Y2 = std::int32_t(below - fP.Curf);
    } else {
        aP.X1 = std::int32_t(aFree.X1 + aBlock.Left);
        aP.X2 = std::int32_t(right - fP.Curf);
        aQ.Y1 = aFree.Y1;
        aQ.Y2 = aFree.Y2;
        aQ.TopBase = aFree.TopBase;
        aQ.BottomBase = aFree.BottomBase;
    }
    aP.Count = 1;
    aQ.Count = 1;
    if (fP.ItsReel)
        aQ.IsReel = aFree.IsReel;
}

// The two cuts that part P and Q from the block, unless the block reaches that edge exactly. A cut
// closer to the edge than a kerf runs partly beside the board.
void TSolverPass::countSplitCuts(TEngineScheme &aScheme, const TRectangle &aFree, const TBlockGeometry &aBlock,
                                 const TRectangle &aP, const TRectangle &aQ) const
{
    // Q starting past the rectangle's edge puts part of the cut beside the board: X2 1000, Q.X1
    // 1002 and kerf 4 give 2 units of kerf outside per unit of Q's height.
    const std::int64_t curf = fP.Curf;
    if (!aBlock.ExactW) {
        aScheme.CutLength += aQ.Height();
        aScheme.CutCount += 1;
        const std::int64_t outside = std::min<std::int64_t>(std::int64_t(aQ.X1) - aFree.X2, curf);
        if (outside > 0)
            aScheme.KerfOutsideArea += double(outside) * double(aQ.Height());
    }
    if (!aBlock.ExactH) {
        aScheme.CutLength += aP.Width();
        aScheme.CutCount += 1;
        const std::int64_t outside = std::min<std::int64_t>(std::int64_t(aP.Y1) - aFree.Y2, curf);
        if (outside > 0)
            aScheme.KerfOutsideArea += double(outside) * double(aP.Width());
    }
}

// P and Q take the place of the rectangle among the free ones, P first.
void TSolverPass::replaceFree(TEngineScheme &aScheme, const TBlockChoice &aChoice, TRectangle *aFree,
                              TRectangle *aP, TRectangle *aQ)
{
    // P is inserted before Q, and the old rectangle is removed only after both are in. The
    // CameFrom tags steer the direction choices made later for these rectangles.
    if (aP) {
        aP->CameFrom = kFromBelow;
        aP->CutLevel = aChoice.LevelP;
        aScheme.ToUse.Insert(aP);
    }
    if (aQ) {
        aQ->CameFrom = kFromRight;
        aQ->CutLevel = aChoice.LevelQ;
        aScheme.ToUse.Insert(aQ);
    }
    aScheme.ToUse.Delete(aFree);
}

// The entry is used up, or limits how often the scheme can be repeated.
void TSolverPass::useEntry(TEntry &aEntry)
{
    // A used-up entry is parked in Exhausted so RejectScheme can put it back, and the scheme can
    // then no longer repeat. Otherwise, the entry's RepeatBound caps the repeats.
    if (aEntry.Remaining == 0) {
        fEntries.Delete(&aEntry);
        fEntries.Exhausted.Append(&aEntry);
        fRepeatBudget = 0;
    } else {
        fRepeatBudget = std::min(fRepeatBudget, aEntry.RepeatBound);
    }
}

// The cuts inside the block are counted from the geometry before any trimming. The edges of an
// untouched board are trimmed only when pre-cuts are not moved to the strips. The recorder
// receives the trimmed rectangle, with null for an empty P or Q, before replaceFree removes it.
void TSolverPass::placeBlock(TEngineScheme &aScheme, const TBlockChoice &aChoice, TRectangle *aFree)
{
    TRectangle &free = *aFree;
    TBlockGeometry block = blockGeometry(free, aChoice);
    countBlockCuts(aScheme, block);
    if (!fP.MoveBasingToStrip && free.CutLevel == 0)
        trimUntouched(aScheme, free, aChoice.Dir, block);
    // The pre-cuts the rectangle still carries, trimmed as strips beside the block.
    trimStrips(aScheme, free, aChoice, block.ExactW || block.ExactH, block.PitchX, block.PitchY);
    const std::int32_t firstPiece = placePieces(aScheme, aChoice, free, block);
    TRectangle p;
    TRectangle q;
    splitRest(free, aChoice.Dir, block, p, q);
    countSplitCuts(aScheme, free, block, p, q);
    TRectangle *newP = p.IsEmpty() ? nullptr : fPool.Alloc(p);
    TRectangle *newQ = q.IsEmpty() ? nullptr : fPool.Alloc(q);
    if (fRecorder)
        fRecorder->RecordBlock(free, aChoice.Dir, block.ExactH, block.ExactW, aChoice.Ny, aChoice.Nx,
                               std::int32_t(block.ExtentY), std::int32_t(block.ExtentX),
                               aScheme.CutFlats.Items().data() + firstPiece, aScheme.CutFlats.Count() - firstPiece,
                               newQ, newP);
    aScheme.MaxLevel = std::max({aScheme.MaxLevel, aChoice.LevelQ, aChoice.LevelP, aChoice.LevelBlock});
    replaceFree(aScheme, aChoice, aFree, newP, newQ);
    useEntry(*aChoice.Entry);
}

// ---- DiscardFree ----------------------------------------------------------------------------------

bool TSolverPass::discardFree(TEngineScheme &aScheme, TRectangle *aFree)
{
    // When IsMatrix holds for the rectangle, it stays in place and false ends FillScheme.
    // buildScheme then fails and the pass ends with Ok cleared.
    if (fInput.IsMatrix(*aFree))
        return false;
    aScheme.ToUse.Delete(aFree);
    // The recorder sees the rectangle before trimDiscarded moves its edges. Whatever is left after
    // the trims goes to the trash, unless it is empty.
    if (fRecorder)
        fRecorder->RecordDiscard(*aFree);
    trimDiscarded(aScheme, *aFree);
    aScheme.DiscardLevelSum += aFree->CutLevel;
    aScheme.DiscardCount += 1;
    aScheme.MaxLevel = std::max(aScheme.MaxLevel, aFree->CutLevel);
    if (!aFree->IsEmpty()) {
        aScheme.TrashBin.Insert(aFree);
        aScheme.TrashArea += aFree->Area();
    }
    return true;
}

void TSolverPass::trimDiscarded(TEngineScheme &aScheme, TRectangle &aRect)
{
    // Trims happen only with exact last base and never on reel rectangles. With
    // ExactBaseOnUnUsedMaterial, any pre-cut is trimmed. Otherwise only a rectangle with no near
    // pre-cuts and a far one is trimmed.
    if (!fP.ExactLastBase || aRect.IsReel != 0)
        return;
    if (fP.ExactBaseOnUnUsedMaterial) {
        if (aRect.LeftBase > 0 || aRect.TopBase > 0 || aRect.RightBase > 0 || aRect.BottomBase > 0)
            trimWaste(aScheme, aRect);
        return;
    }
    if (aRect.LeftBase == 0 && aRect.TopBase == 0 && (aRect.RightBase > 0 || aRect.BottomBase > 0))
        trimWaste(aScheme, aRect);
}

void TSolverPass::trimWaste(TEngineScheme &aScheme, TRectangle &aRect)
{
    if (fP.ItsReel && aRect.IsReel)
        return;
    // The pre-cuts along the cut that made the rectangle are trimmed first. If any crossing trim
    // follows, the rectangle counts as coming from the other side, one level deeper.
    if (aRect.CameFrom == kFromBelow) {
        trimTop(aScheme, aRect);
        trimBottom(aScheme, aRect);
        const bool left = trimLeft(aScheme, aRect);
        const bool right = trimRight(aScheme, aRect);
        if (left || right) {
            aRect.CameFrom = kFromRight;
            aRect.CutLevel += 1;
        }
    } else if (aRect.CameFrom == kFromRight) {
        trimLeft(aScheme, aRect);
        trimRight(aScheme, aRect);
        const bool top = trimTop(aScheme, aRect);
        const bool bottom = trimBottom(aScheme, aRect);
        if (top || bottom) {
            aRect.CameFrom = kFromBelow;
            aRect.CutLevel += 1;
        }
    }
}

bool TSolverPass::trimTop(TEngineScheme &aScheme, TRectangle &aRect)
{
    const std::int32_t base = aRect.TopBase;
    // The band must lie within the rectangle's height.
    if (!(base > 0 && aRect.Height() >= base))
        return false;
    addTrash(aScheme, aRect.X1, aRect.Y1, aRect.X2, std::int64_t(aRect.Y1) + base - fP.Curf);
    trimCut(aScheme, aRect.Width(), base);
    aRect.Y1 += base;
    aRect.TopBase = 0;
    return true;
}

bool TSolverPass::trimBottom(TEngineScheme &aScheme, TRectangle &aRect)
{
    const std::int32_t base = aRect.BottomBase;
    // A far pre-cut may exceed the height by less than one kerf: height 8, base 10 and kerf 4 pass
    // because 6 < 8. ReduceRedundBaseCut then skips such a trim.
    if (!(base > 0 && std::int64_t(base) - fP.Curf < aRect.Height()))
        return false;
    if (aRect.Height() < base && fP.ReduceRedundBaseCut)
        return false;
    addTrash(aScheme, aRect.X1, std::int64_t(aRect.Y2) + fP.Curf - base, aRect.X2, aRect.Y2);
    trimCut(aScheme, aRect.Width(), base);
    aRect.Y2 -= base;
    aRect.BottomBase = 0;
    return true;
}

bool TSolverPass::trimLeft(TEngineScheme &aScheme, TRectangle &aRect)
{
    const std::int32_t base = aRect.LeftBase;
    if (!(base > 0 && aRect.Width() >= base))
        return false;
    addTrash(aScheme, aRect.X1, aRect.Y1, std::int64_t(aRect.X1) + base - fP.Curf, aRect.Y2);
    trimCut(aScheme, aRect.Height(), base);
    aRect.X1 += base;
    aRect.LeftBase = 0;
    return true;
}

bool TSolverPass::trimRight(TEngineScheme &aScheme, TRectangle &aRect)
{
    const std::int32_t base = aRect.RightBase;
    // Same rule as trimBottom, on the width.
    if (!(base > 0 && std::int64_t(base) - fP.Curf < aRect.Width()))
        return false;
    if (aRect.Width() < base && fP.ReduceRedundBaseCut)
        return false;
    addTrash(aScheme, std::int64_t(aRect.X2) + fP.Curf - base, aRect.Y1, aRect.X2, aRect.Y2);
    trimCut(aScheme, aRect.Height(), base);
    aRect.X2 -= base;
    aRect.RightBase = 0;
    return true;
}

// ---- Finishing, accepting, committing and rejecting -----------------------------------------------

double TSolverPass::curfPct(const TEngineScheme &aScheme) const
{
    // Kerf area is the cut length times the kerf, less what fell beside the board, as a percentage
    // of the board area: 10000 × 4 - 2000 over 1000000 gives 3.8.
    const double area = aScheme.Material.Area();
    if (area == 0)
        return 0;
    return (double(aScheme.CutLength) * double(fP.Curf) - aScheme.KerfOutsideArea) / area * 100;
}

void TSolverPass::FinishScheme(TEngineScheme &aScheme)
{
    // Free rectangles still left count as waste pieces and waste area.
    aScheme.WastePieces = aScheme.TrashBin.Count() + aScheme.ToUse.Count();
    aScheme.TrashArea += aScheme.ToUse.TotalArea();
    const double area = aScheme.Material.Area();
    aScheme.YieldPct = area != 0 ? aScheme.FlatsArea / area * 100 : 0;
    aScheme.TrashPct = area != 0 ? aScheme.TrashArea / area * 100 : 0;
    aScheme.CurfPct = curfPct(aScheme);
    aScheme.AvgTrashArea = aScheme.WastePieces > 0 ? aScheme.TrashArea / aScheme.WastePieces : 0;
    aScheme.LargestWasteW = 0;
    aScheme.LargestWasteH = 0;
    // The first rectangle of TrashBin and the first of ToUse are compared, and the one with the
    // larger area gives the largest waste.
    if (!aScheme.TrashBin.IsEmpty()) {
        aScheme.LargestWasteW = aScheme.TrashBin.First()->Width();
        aScheme.LargestWasteH = aScheme.TrashBin.First()->Height();
    }
    if (!aScheme.ToUse.IsEmpty()) {
        const TRectangle *free = aScheme.ToUse.First();
        if (free->Area() > double(aScheme.LargestWasteW) * double(aScheme.LargestWasteH)) {
            aScheme.LargestWasteW = free->Width();
            aScheme.LargestWasteH = free->Height();
        }
    }
    aScheme.AvgDiscardLevel =
        aScheme.DiscardCount > 0 ? double(aScheme.DiscardLevelSum) / double(aScheme.DiscardCount) : 0;
    // The corner points are cleared once they are counted.
    aScheme.Points1 = aScheme.Points.Distinct();
    aScheme.Points2 = aScheme.Points.SharedBy(2);
    aScheme.Points3 = aScheme.Points.SharedBy(3);
    aScheme.Points4 = aScheme.Points.SharedBy(4);
    aScheme.Points.Clear();
}

// A scheme with no pieces is always rejected and a matrix board is always kept. Any other board is
// kept when waste plus kerf stay within the limit: 12% and 3% pass a limit of 15.
bool TSolverPass::AcceptScheme(const TEngineScheme &aScheme) const
{
    if (aScheme.CutFlats.IsEmpty())
        return false;
    if (fInput.IsMatrix(aScheme.Material))
        return true;
    return aScheme.TrashPct + aScheme.CurfPct <= fP.WasteStoragePercent;
}

void TSolverPass::takeMaterials(TRectangle *aMaterial, std::int32_t aCount)
{
    // A material with Count 5 drops to 2 when 3 are taken; taking 5 or more removes it from the
    // list.
    if (aCount < aMaterial->Count)
        aMaterial->Count -= aCount;
    else
        fMaterials.Delete(aMaterial);
}

void TSolverPass::CommitScheme(TEngineScheme &aScheme)
{
    TPassResult &r = fResult;
    // Each repeat takes one more piece of every piece's record. A record holding exactly n pieces
    // is removed, and the entry leaves the list when its remaining count reaches 0.
    const std::int32_t n = fRepeatBudget;
    // Every group on the scheme gives its pieces for the repeated boards as well.
    if (n > 0) {
        for (const TRectangle *piece : aScheme.CutFlats) {
            TRectangle *record = piece->Link;
            TEntry *entry = fEntries.EntryOfRecord(record);
            if (!entry)
                continue;
            if (record->Count == n)
                entry->Flats.Delete(record);
            else
                record->Count -= n;
            entry->Remaining -= n;
            if (entry->Remaining == 0)
                fEntries.Delete(entry);
        }
    }
    // Entries used up by a committed scheme are dropped for good.
    fEntries.Exhausted.DeleteAll();

    // The boards the scheme is cut from.
    aScheme.Repeat += n;
    const std::int64_t repeat = aScheme.Repeat;
    takeMaterials(aScheme.SourceMaterial, aScheme.Repeat);

    // Areas.
    const double area = aScheme.Material.Area();
    // A reel is measured by how far along it the scheme reaches, not by the board's width. The
    // extra lengthwise trims for the top and bottom sheet pre-cuts are added to the scheme's cut
    // length before the totals below multiply it by the repeat count.
    if (fInput.IsMatrix(aScheme.Material)) {
        r.SheetCount = std::int32_t(r.SheetCount + repeat);
        if (fP.ItsReel) {
            const double reelArea = double(aScheme.Material.Height()) * double(aScheme.ReelLength) * double(repeat);
            r.SheetArea += reelArea;
            r.MaterialArea += reelArea;
            if (!fP.MoveBasingToStrip) {
                if (fP.SheetBase(bsTop, 1) > 0)
                    aScheme.CutLength += aScheme.ReelLength;
                if (fP.SheetBase(bsBottom, 1) > 0)
                    aScheme.CutLength += aScheme.ReelLength;
            }
        } else {
            r.SheetArea += area * double(repeat);
            r.MaterialArea += area * double(repeat);
        }
        r.SheetFlatsArea += aScheme.FlatsArea * double(repeat);
    } else {
        r.MaterialArea += area * double(repeat);
    }

    // Totals.
    r.MaterialCount = std::int32_t(r.MaterialCount + repeat);
    r.CutCount = cutTotal(r.CutCount + std::int64_t(aScheme.CutCount) * repeat);
    r.DiscardLevelSum += std::int64_t(aScheme.DiscardLevelSum) * repeat;
    r.DiscardCount += std::int64_t(aScheme.DiscardCount) * repeat;
    r.MaxLevel = std::max(r.MaxLevel, aScheme.MaxLevel);
    r.Packets += aScheme.Blocks;
    r.CutLength += double(aScheme.CutLength) * double(repeat);
    r.FlatsArea += aScheme.FlatsArea * double(repeat);
    r.Schemes.push_back(&aScheme);
    if (fRecorder)
        fRecorder->EndScheme(aScheme);
    r.Points1 += aScheme.Points1;
    r.Points2 += aScheme.Points2;
    r.Points3 += aScheme.Points3;
    r.Points4 += aScheme.Points4;
    r.TrashArea += aScheme.TrashArea * double(repeat);
    r.TrashCount += std::int64_t(aScheme.TrashBin.Count()) * repeat;
    if (!aScheme.TrashBin.IsEmpty()) {
        const TRectangle *largest = aScheme.TrashBin.First();
        // The comparison uses >=, so on a tie the later scheme gives the largest waste.
        if (largest->Area() >= double(r.LargestW) * double(r.LargestH)) {
            r.LargestW = largest->Width();
            r.LargestH = largest->Height();
        }
    }
}

// Undoes the scheme: each placed piece is given back to its record, parked entries are put back,
// and every entry is restored. The board goes to ToSave, so the next scheme starts from the
// material before it.
void TSolverPass::RejectScheme(TEngineScheme &aScheme)
{
    if (fRecorder)
        fRecorder->DropScheme();
    for (const TRectangle *piece : aScheme.CutFlats)
        if (piece->Link)
            piece->Link->Count += 1;
    for (TEntry *entry : fEntries.Exhausted)
        fEntries.Insert(entry);
    fEntries.Exhausted.DeleteAll();
    for (TEntry *entry : fEntries)
        entry->Restore();
    fMaterials.Delete(aScheme.SourceMaterial);
    fResult.ToSave.Insert(aScheme.SourceMaterial);
    // The scheme was the last one taken from the pool: it is free again.
    if (fSchemesUsed > 0 && fSchemePool[fSchemesUsed - 1].get() == &aScheme)
        --fSchemesUsed;
}

// YieldLastScheme is a fraction, unlike the percentages. For a reel sheet, the last board is
// measured only as far as the scheme reaches.
void TSolverPass::FinishPass()
{
    TPassResult &r = fResult;
    if (r.Schemes.empty())
        return;
    TEngineScheme &last = *r.Schemes.back();
    const bool reelSheet = fP.ItsReel && fInput.IsMatrix(last.Material);
    const double lastArea =
        reelSheet ? double(last.Material.Height()) * double(last.ReelLength) : last.Material.Area();
    r.YieldLastScheme = lastArea != 0 ? last.FlatsArea / lastArea : 0;

    // The far pre-cuts of the leftover rectangles are trimmed, and each new cut is counted once
    // per repeat of the last scheme.
    if (fP.ExactLastBase) {
        const std::int64_t cutLength = last.CutLength;
        const std::int32_t cutCount = last.CutCount;
        for (TRectangle *free : last.ToUse) {
            if (free->IsReel != 0)
                continue;
            if (fRecorder)
                fRecorder->RecordDiscard(*free);
            trimDiscarded(last, *free);
        }
        r.CutLength += double(last.CutLength - cutLength) * double(last.Repeat);
        r.CutCount = cutTotal(r.CutCount + std::int64_t(last.CutCount - cutCount) * last.Repeat);
        last.CurfPct = curfPct(last);
    }

    // The free areas of the last scheme are what is left over; they keep their order.
    for (TRectangle *free : last.ToUse)
        r.SolToUse.Append(free);
    last.ToUse.DeleteAll();
    r.LeftoverArea = r.SolToUse.TotalArea();
    // Waste is everything that is neither a piece nor leftover: 10 m² of material with 7 m² of
    // pieces and 1 m² left over gives 20%.
    if (r.MaterialArea != 0) {
        r.TrashPct = 100 - (r.LeftoverArea + fTotalFlatsArea) / r.MaterialArea * 100;
        r.YieldPct = fTotalFlatsArea / r.MaterialArea * 100;
    }
    r.AvgTrashArea = r.TrashCount > 0 ? r.TrashArea / double(r.TrashCount) : 0;

    // Materials never cut are handed back unchanged through ToSave.
    for (TRectangle *material : fMaterials)
        r.ToSave.Insert(material);
    fMaterials.DeleteAll();
}

} // namespace kestrix
