/*
 * Counts passes, builds the first plan once the engine has one, and ends the run when the clock
 * reaches the budget less the reserve that build set; Continue checks between passes, StopPass
 * within them.
 */
#include "engine/uRunLimit.h"

#include "engine/Engine.h"

#include <algorithm>
#include <utility>

namespace kestrix {

TRunLimit::TRunLimit(std::optional<double> aSeconds, TClock aClock, const TEngine *aEngine, TBuilder aBuilder)
    : fSeconds(aSeconds),
      fClock(std::move(aClock)),
      fEngine(aEngine),
      fBuilder(std::move(aBuilder))
{
}

bool TRunLimit::Continue(bool)
{
    ++fPasses;
    buildFirstPlan();
    return !timeIsUp();
}

bool TRunLimit::StopPass()
{
    return timeIsUp();
}

bool TRunLimit::hasPlan() const
{
    return fEngine && fEngine->HasPlan();
}

void TRunLimit::buildFirstPlan()
{
    if (fBuilt || !fSeconds || !hasPlan())
        return;
    fBuilt = true;
    const double started = fClock();
    if (fBuilder)
        fBuilder();
    // A build of 4 s keeps 5 s, so a 60 s budget then ends at 55 s.
    fReserve = kBuildMargin * std::max(fClock() - started, 0.0);
}

bool TRunLimit::timeIsUp()
{
    if (!fSeconds)
        return false;
    const bool plan = hasPlan();
    if (fClock() < *fSeconds - fReserve)
        return false;
    fRanOutBeforeAPlan = !plan;
    return true;
}

} // namespace kestrix
