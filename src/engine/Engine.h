#pragma once
// The optimiser: turns a cut task into pieces and materials, tests it, and runs passes (strategies 0
// to 4 once each, then strategy 5 again and again) keeping the best result under each criterion.
//
// The engine does not seed the generator: its caller does (from the clock, or from a given seed so that
// a run can be repeated). Replaying the stored solution seed of a criterion rebuilds its best result.

#include "engine/uBestScheme.h"
#include "engine/uCutParams.h"
#include "engine/uEngineCallback.h"
#include "engine/uPassInput.h"
#include "engine/uPassWorkers.h"
#include "engine/uRectangleCollection.h"
#include "engine/uSolverPass.h"
#include "model/uCutTask.h"
#include "settings/uSettingsTypes.h"
#include "solution/uCutSolution.h"

#include <QString>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace kestrix {

// Test results of a task, as the engine reports them.
enum TEngineStatus : int {
    esOk = 0,
    esMaxCutBelowSheet = 1,
    esNoElements = 2,
    esElementTooBig = 3,
    esWasteLargerThanSheet = 4,
    esSetAreaTooBig = 5,
    esNoSheetFile = 6,
    esNoSet = 7,
    esNoPrinterConfig = 8,
    esVeneerNotExist = 9,
    esVeneerTooBig = 10,
    esElementTooSmall = 11,
    esBaseTooNarrow = 12,
};

// The message shown for a status; empty for 0 and unknown codes.
QString EngineStatusText(int aStatus);

class TEngine;
// Sets the search mode and the threads of aEngine from the engine settings, as the program runs it.
void ApplySearchSettings(TEngine &aEngine);

class TEngine : public IPassInput
{
public:
    // An engine over the task in the process-wide current-task slot.
    TEngine();
    // An engine over aTask. Loads and tests it; a task whose storage sheet or cut tool is not in the
    // process-wide lists is a programming error (std::invalid_argument).
    explicit TEngine(const ICutTaskPtr &aTask);
    ~TEngine() override;

    TEngine(const TEngine &) = delete;
    TEngine &operator=(const TEngine &) = delete;

    int GetStatus() const { return fStatus; }
    const TCutParams &Params() const override { return fParams; }
    const ICutTaskPtr &Task() const { return fTask; }
    const TRectangleCollection &Flats() const override { return fFlats; }
    const TRectangleCollection &Materials() const override { return fMaterials; }

    // Runs passes until aCallback stops the run or the pass budget is spent; returns the status. Without
    // a callback, or with a status other than 0, nothing runs. The callback is asked after every pass,
    // the last one of the budget included; the budget is tested after a pass, so 0 still runs one. A
    // pass the callback stops half-way ends the run and counts for nothing (see IEngineCallback).
    int Run(IEngineCallback *aCallback);
    // Passes still allowed; -1 is no limit.
    void SetPassBudget(int aBudget) { fPassBudget = aBudget; }
    int PassBudget() const { return fPassBudget; }
    int RandomPasses() const { return fRandomPasses; }
    void SetReplaySeeds(bool aValue) { fReplaySeeds = aValue; }

    // The classic passes, or the deep search that builds every board as the best of many tries.
    void SetSearchMode(TSearchMode aMode) { fSearchMode = aMode; }
    TSearchMode SearchMode() const { return fSearchMode; }
    // 0: the classic chain on the calling thread, each pass going on from the generator state the one
    // before it left (so a seed gives what it always gave). 1 or more: every pass starts from a state
    // derived from the run's seed and its pass number, on that many threads (no more than the machine
    // has cores), with the same result for any number of threads. The deep search always runs that way (0 counts as 1).
    void SetThreads(int aThreads) { fThreads = std::clamp(aThreads, 0, kMaxOptimiserThreads); }
    int Threads() const { return fThreads; }

    // Whether a pass of the run has cut every part, so that every criterion but the latest pass has a
    // result.
    bool HasPlan() const { return fBest[bsTrashPct].Valid; }

    // The best result of criterion aIndex (0 .. 4) and the latest pass (5).
    const TBestInfo &Best(int aIndex) const { return fBest.at(std::size_t(aIndex)); }
    const TBestTable &BestTable() const { return fBest; }

    // Runs the pass of criterion aCriterion again from its stored seed, as rebuilding a chosen result
    // does: replaying switched on for it and the generator state kept around it. aRecorder, when given,
    // is told every cut of the pass.
    const TPassResult &RegeneratePass(int aCriterion, IPassRecorder *aRecorder = nullptr);
    // Runs one pass of strategy aStrategy as the run loop would, without selection or seed storage.
    const TPassResult &RunSinglePass(int aStrategy);

    // The solution of criterion aCriterion: its pass run again from the stored seed with the cuts
    // recorded, then laid out, reels split into parts, anything else put into the usual cut order when
    // aNormalise is set (the desktop program clears it while Shift is held), and its statistics worked
    // out. Null when the task was refused or the pass does not come to a complete result.
    ICutSolutionPtr BuildResult(int aCriterion, bool aNormalise);

    // The pass object the engine reuses (null before the first pass).
    const TSolverPass *Pass() const { return fPass.get(); }

    // The test of the loaded task; sets and returns the status.
    int TestTask();

    bool IsMatrix(const TRectangle &aRect) const override;
    bool FitsSheetFormat(const TRectangle &aRect) const;
    bool PieceFitsAnyMaterial(const TRectangle &aPiece);
    // One axis of a piece against a material: b the usable length after both pre-cuts, c after the
    // first one.
    bool AxisFits(std::int64_t aPiece, std::int64_t aB, std::int64_t aC) const;

    // Seeds (the criterion index is clamped: 0 .. 4 stay, anything else is 5).
    std::int32_t SolutionSeed(int aCriterion) const override;
    std::int32_t SchemeSeed(int aSchemeIndex, int aCriterion) const override;
    void SetSolutionSeed(std::int32_t aSeed, int aCriterion);
    void StoreSeeds(const TPassResult &aResult, int aCriterion);
    void StoreSeeds(const TPassSummary &aSummary, int aCriterion);
    // The starts stored for criterion aCriterion when its result came from the deep search; empty for
    // a classic result.
    std::vector<TSchemeStart> StoredStarts(int aCriterion) const;

    // The engine settings that say whether schemes and solutions are cleared up afterwards (they change
    // no result).
    bool ClearCutSchemes() const { return fClearCutSchemes; }
    bool ClearCutSolution() const { return fClearCutSolution; }

protected:
    void LoadTask();

private:
    void construct();
    void fillParams(const IStorageSheetPtr &aSheet, const ICutToolPtr &aTool);
    void loadMaterials(const ICutToolPtr &aTool);
    void loadPieces();
    TSolverPass &pass();
    int runChain(IEngineCallback *aCallback);
    int runNumbered(IEngineCallback *aCallback);
    TPassJob numberedJob(std::int32_t aRunSeed, std::int64_t aNumber) const;
    // Random passes are counted up to the largest 32-bit count, never wrapped.
    void countRandomPass();

    ICutTaskPtr fTask;
    TCutParams fParams;
    TRectanglePool fInputPool;
    TRectangleCollection fFlats;
    TRectangleCollection fMaterials;
    int fStatus = 0;
    int fRandomPasses = 0;
    int fPassBudget = -1;
    bool fClearCutSchemes = false;
    bool fClearCutSolution = false;
    bool fReplaySeeds = false;
    TSearchMode fSearchMode = smClassic;
    int fThreads = 0;
    TBestTable fBest{};
    // The materials behind the material rectangles and whether each is a full sheet.
    std::vector<std::pair<const ICutItem *, bool>> fMatrixSources;
    std::unique_ptr<TSolverPass> fPass;
    // The numbered passes' workers, kept from run to run with their pools.
    std::unique_ptr<TPassWorkers> fWorkers;
};

} // namespace kestrix
