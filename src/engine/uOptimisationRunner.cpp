/*
 * Runs a TEngine without windows. InitEngineAndTestTask makes and tests it, RunEngine applies the
 * fixed budget before each run and does nothing without an engine, and the runner serves as its
 * own callback.
 */
#include "engine/uOptimisationRunner.h"

#include <algorithm>

namespace kestrix {

TEngineRunner::TEngineRunner(int aPassBudget, bool aCutting) : fPassBudget(std::max(aPassBudget, 1)), fCutting(aCutting)
{
}

TEngineRunner::~TEngineRunner() = default;

int TEngineRunner::InitEngineAndTestTask(const ICutTaskPtr &aTask)
{
    fEngine = std::make_unique<TEngine>(aTask);
    fStatus = fEngine->GetStatus();
    return fStatus;
}

void TEngineRunner::RunEngine()
{
    if (!fEngine)
        return;
    fEngine->SetPassBudget(fPassBudget);
    fStatus = fEngine->Run(this);
}

bool TEngineRunner::Continue(bool /*aImproved*/)
{
    // The engine's own budget ends the run.
    return true;
}

} // namespace kestrix
