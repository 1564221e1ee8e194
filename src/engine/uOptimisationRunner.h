#pragma once
// Who runs the optimiser for an order: the progress window in the desktop program, a plain runner with
// a fixed pass budget elsewhere. The engine layer has no windows, so the order processing talks to the
// runner only through this interface.

#include "engine/Engine.h"
#include "engine/uEngineCallback.h"
#include "model/uCutTask.h"

#include <memory>

namespace kestrix {

class IOptimisationRunner
{
public:
    virtual ~IOptimisationRunner() = default;
    // Creates the engine over aTask and tests the task; returns the status (0 when it may run).
    virtual int InitEngineAndTestTask(const ICutTaskPtr &aTask) = 0;
    // Runs the engine until the run ends (the user stops it, its time or budget is spent).
    virtual void RunEngine() = 0;
    // The status of the latest test or run; a run may change it.
    virtual int GetStatus() const = 0;
    // Whether the run ended with the choice to cut the previewed solution.
    virtual bool IsCutting() const = 0;
    // Lets go of the engine; safe to call without one.
    virtual void DisposeEngine() = 0;
};

// Runs the real engine for a fixed number of passes, without windows: for tests and the command-line
// tool. Nobody previews the result, so whether it counts as cut is fixed up front. The caller seeds the
// generator, as with the engine itself. A budget below 1 is taken as 1: without a window nothing else
// would ever stop the run.
class TEngineRunner : public IOptimisationRunner, private IEngineCallback
{
public:
    explicit TEngineRunner(int aPassBudget, bool aCutting = true);
    ~TEngineRunner() override;

    int InitEngineAndTestTask(const ICutTaskPtr &aTask) override;
    void RunEngine() override;
    int GetStatus() const override { return fStatus; }
    bool IsCutting() const override { return fCutting; }
    void DisposeEngine() override { fEngine.reset(); }

    // The engine between InitEngineAndTestTask and DisposeEngine, else null.
    TEngine *Engine() const { return fEngine.get(); }

private:
    bool Continue(bool aImproved) override;
    void Pump() override {}

    int fPassBudget;
    bool fCutting;
    int fStatus = 0;
    std::unique_ptr<TEngine> fEngine;
};

} // namespace kestrix
