// The deep search pass: the classic construction of a scheme, tried many times on each board from
// different starts, keeping the try that places the most area, then going on with the rest of the
// order. Every scheme kept is rebuilt from its start, so the result is an ordinary classic
// construction, scheme by scheme, and its starts are all a replay needs.

#include "engine/uEngineCallback.h"
#include "engine/uSolverPass.h"

#include <limits>

namespace kestrix {

namespace {

// A scheme start drawn from the pass's own generator: a non-zero state (0 reads as "nothing stored"
// in the seed store) and a marked word whose remainder by 24 picks the construction's ways.
TSchemeStart drawStart(TRandomGenerator &aDraws)
{
    TSchemeStart start;
    start.F = 1 + aDraws.Random(std::numeric_limits<std::int32_t>::max() - 1);
    start.G = kDeepStartMark + aDraws.Random(24);
    // The two halves of a stored pair are equal only where nothing was stored.
    if (start.F == start.G)
        start.F ^= 1;
    return start;
}

} // namespace

// The share of the board that the pieces take.
double TSolverPass::schemeScore(const TEngineScheme &aScheme) const
{
    const double board = aScheme.Material.Area();
    if (aScheme.CutFlats.IsEmpty() || board <= 0)
        return -1;
    return aScheme.FlatsArea / board;
}

double TSolverPass::tryScheme(TRectangle *aMaterial, const TSchemeStart &aStart, const TEntryCollection::TState &aState)
{
    const std::size_t poolMark = fPool.Used();
    fRandom.SetRandSeed(aStart.F);
    fModeSeed = aStart.G;
    TEngineScheme &scheme = StartScheme(aMaterial);
    double score = -2;
    if (FillScheme(scheme)) {
        FinishScheme(scheme);
        // An off-cut that the rules would not take is worth less than any board they take.
        score = AcceptScheme(scheme) ? schemeScore(scheme) : -1;
    }
    fEntries.RestoreState(aState);
    if (fSchemesUsed > 0 && fSchemePool[fSchemesUsed - 1].get() == &scheme)
        --fSchemesUsed;
    fPool.Rewind(poolMark);
    return score;
}

void TSolverPass::deepBoards(TRandomGenerator &aDraws, const TDeepOptions &aOptions, IEngineCallback *aPump)
{
    const std::int32_t trials = std::max(aOptions.Trials, 1);
    while (fResult.Ok && !fEntries.IsEmpty()) {
        if (fMaterials.IsEmpty()) {
            fResult.Ok = false;
            break;
        }
        TRectangle *material = fMaterials.Last();
        fEntries.SaveState(fEntryState);
        TSchemeStart best;
        double bestScore = -std::numeric_limits<double>::infinity();
        for (std::int32_t t = 0; t < trials && fResult.Ok; ++t) {
            const TSchemeStart start = drawStart(aDraws);
            const double score = tryScheme(material, start, fEntryState);
            if (score > bestScore) {
                bestScore = score;
                best = start;
            }
            pumpStops(aPump);
        }
        if (!fResult.Ok)
            break;
        // No try that the rules take: the material is passed over, as a rejected scheme would be.
        if (bestScore == -1)
            best = TSchemeStart{1, kDeepSkipMark};
        fResult.Starts.push_back(best);
        fResult.Ok = buildFrom(best);
    }
}

const TPassResult &TSolverPass::RunDeep(std::int32_t aSeed, const TDeepOptions &aOptions, IEngineCallback *aPump)
{
    fRecorder = nullptr;
    beginPass(aSeed);
    fResult.Deep = true;
    TRandomGenerator draws(aSeed);
    deepBoards(draws, aOptions, aPump);
    return endPass();
}

bool TSolverPass::buildFrom(const TSchemeStart &aStart)
{
    if (aStart.G == kDeepSkipMark) {
        TRectangle *material = fMaterials.Last();
        fMaterials.Delete(material);
        fResult.ToSave.Insert(material);
        return true;
    }
    fRandom.SetRandSeed(aStart.F);
    fModeSeed = aStart.G;
    return buildScheme();
}

const TPassResult &TSolverPass::ReplayDeep(std::int32_t aSeed, const std::vector<TSchemeStart> &aStarts,
                                           IPassRecorder *aRecorder)
{
    fRecorder = aRecorder;
    beginPass(aSeed);
    fResult.Deep = true;
    std::size_t next = 0;
    while (fResult.Ok && !fEntries.IsEmpty()) {
        // A store that holds fewer starts than the result had schemes cannot rebuild it.
        if (next == aStarts.size()) {
            fResult.Ok = false;
            break;
        }
        if (fMaterials.IsEmpty()) {
            fResult.Ok = false;
            break;
        }
        const TSchemeStart start = aStarts[next++];
        fResult.Starts.push_back(start);
        fResult.Ok = buildFrom(start);
    }
    return endPass();
}

} // namespace kestrix
