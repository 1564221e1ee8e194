#pragma once
// The progress window's side of a run.

namespace kestrix {

class IEngineCallback
{
public:
    virtual ~IEngineCallback() = default;
    // After every pass: whether to go on; aImproved tells that a best result changed.
    virtual bool Continue(bool aImproved) = 0;
    // After every scheme: keep the user interface alive.
    virtual void Pump() = 0;
    // After every scheme, right after Pump: whether to abandon the pass under way, because the user
    // stopped the run or its time is up. A long pass would otherwise hold the run until it ends. The
    // abandoned pass ends the run and counts for nothing: it is not a pass of the budget and changes
    // no best result and no stored seed.
    virtual bool StopPass() { return false; }
};

} // namespace kestrix
