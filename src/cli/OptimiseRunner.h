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

#include <memory>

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
    void applySearchOptions();
    void keepBestAndSeeds();
    void buildSolution();

    const TOptimiseOptions &fOptions;
    TRunLimit::TClock fClock;
    TOptimiseResult &fResult;
    std::unique_ptr<TEngine> fEngine;
    ICutSolutionPtr fSolution;
    int fStatus = 0;
};

} // namespace kestrix::cli
