#pragma once
// The runner that `kestrix-cli optimise` hands the order processing: no window, a pass budget or a time
// from the command line, and nobody to preview the result, so nothing counts as cut. It seeds the
// generator as the progress window does (the given seed, else the clock), searches as the options or
// else the ini say, and keeps what the report needs, the chosen criterion's solution included, before
// the processing disposes of the engine.

#include "cli/OptimiseOptions.h"
#include "cli/OptimiseReport.h"
#include "engine/uOptimisationRunner.h"
#include "engine/uRunLimit.h"
#include "solution/uCutSolution.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kestrix::cli {

class TOptimiseRunner final : public IOptimisationRunner
{
public:
    // aClock counts the --seconds budget; aResult receives the status, the passes and seconds, the best
    // table, the seeds and the solution's statistics.
    TOptimiseRunner(const TOptimiseOptions &aOptions, TRunLimit::TClock aClock, TOptimiseResult &aResult);
    ~TOptimiseRunner() override;

    int InitEngineAndTestTask(const ICutTaskPtr &aTask) override;
    void RunEngine() override;
    int GetStatus() const override { return fStatus; }
    bool IsCutting() const override { return false; }
    void DisposeEngine() override { fEngine.reset(); }

    // The chosen criterion's result rebuilt as cut trees; null when the run found none or was refused.
    const ICutSolutionPtr &Solution() const { return fSolution; }

private:
    // A result built for a criterion, with what it was built from.
    struct TBuilt
    {
        TBestInfo Best;
        std::int32_t Seed = 0;
        std::vector<TSchemeStart> Starts;
        ICutSolutionPtr Solution;
    };

    void applySearchOptions();
    void keepBestAndSeeds();
    TBuilt builtNow(int aCriterion) const;
    void buildEarly();
    void buildSolution(const TRunLimit &aLimit);

    const TOptimiseOptions &fOptions;
    TRunLimit::TClock fClock;
    TOptimiseResult &fResult;
    std::unique_ptr<TEngine> fEngine;
    ICutSolutionPtr fSolution;
    // The first plan of a timed run, built as soon as it was found.
    TBuilt fEarly;
    // When the run started, on the budget's clock: reading the order and setting up the task took that.
    double fSetUpSeconds = 0;
    int fStatus = 0;
};

} // namespace kestrix::cli
