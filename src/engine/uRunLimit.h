#pragma once
// A run with a time budget, as the command line gives it. The time comes from a clock that its owner
// started where the budget is to count from: the command line starts it before it reads the order, so
// reading the files and setting up the task use up the budget as well. The time is looked at after
// every pass and after every scheme, so a long pass is abandoned when the time runs out instead of
// holding the run until it ends.

#include "engine/uEngineCallback.h"

#include <functional>
#include <optional>

namespace kestrix {

class TRunLimit final : public IEngineCallback
{
public:
    // Seconds on the clock since the budget started.
    using TClock = std::function<double()>;

    // Without aSeconds the run is left to the engine's pass budget.
    TRunLimit(std::optional<double> aSeconds, TClock aClock);

    bool Continue(bool aImproved) override;
    void Pump() override {}
    bool StopPass() override;

    // Passes completed.
    int Passes() const { return fPasses; }
    double Seconds() const { return fClock(); }

private:
    bool timeIsUp() const;

    std::optional<double> fSeconds;
    TClock fClock;
    int fPasses = 0;
};

} // namespace kestrix
