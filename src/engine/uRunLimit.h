#pragma once
// A run with a time budget, as the command line gives it. The time comes from a clock that its owner
// started where the budget is to count from: the command line starts it before it reads the order, so
// reading the files and setting up the task use up the budget as well. The time is looked at after
// every pass and after every scheme, so a long pass is abandoned when the time runs out instead of
// holding the run until it ends.
//
// The result a run keeps is built after it, by running its pass again with every cut recorded and
// laying it out, which on a large order takes several times as long as the pass. So that the budget
// holds that too, the first plan is built as soon as the engine has one (by the owner's builder, which
// may keep it), and from then on the run ends early enough to leave as much time again. Before there
// is a plan the whole budget goes to finding one; a pass still under way when the time is up is
// abandoned and the run ends without a plan, which RanOutBeforeAPlan tells. A first plan found in time
// is always kept, even when building it takes the run past its budget.

#include "engine/uEngineCallback.h"

#include <functional>
#include <optional>

namespace kestrix {

class TEngine;

class TRunLimit final : public IEngineCallback
{
public:
    // Seconds on the clock since the budget started.
    using TClock = std::function<double()>;
    // Builds the engine's first plan; called between two passes.
    using TBuilder = std::function<void()>;

    // The time kept for the last build is this much more than the first build took: the last one may
    // have more to build, and letting go of what was built takes time too.
    static constexpr double kBuildMargin = 1.25;

    // Without aSeconds the run is left to the engine's pass budget and aBuilder is never called.
    // aEngine, when given, is the engine the limit runs, asked whether it has a plan.
    TRunLimit(std::optional<double> aSeconds, TClock aClock, const TEngine *aEngine = nullptr, TBuilder aBuilder = {});

    bool Continue(bool aImproved) override;
    void Pump() override {}
    bool StopPass() override;

    // Passes completed.
    int Passes() const { return fPasses; }
    double Seconds() const { return fClock(); }
    // The seconds kept at the end of the budget for building the result: what building the first plan
    // took, with the margin; 0 before.
    double Reserve() const { return fReserve; }
    // Whether the time ran out while the engine had no plan yet.
    bool RanOutBeforeAPlan() const { return fRanOutBeforeAPlan; }

private:
    bool timeIsUp();
    bool hasPlan() const;
    void buildFirstPlan();

    std::optional<double> fSeconds;
    TClock fClock;
    const TEngine *fEngine;
    TBuilder fBuilder;
    int fPasses = 0;
    bool fBuilt = false;
    double fReserve = 0;
    bool fRanOutBeforeAPlan = false;
};

} // namespace kestrix
