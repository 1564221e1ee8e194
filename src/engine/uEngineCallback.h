#pragma once
// The progress window's side of a run.

namespace kestrix {

class IEngineCallback
{
public:
    virtual ~IEngineCallback() = default;
    // After every pass: whether to go on; aImproved tells that a best result changed.
    virtual bool Continue(bool aImproved) = 0;
    // After every scheme: keep the user interface alive (never stops the pass).
    virtual void Pump() = 0;
};

} // namespace kestrix
