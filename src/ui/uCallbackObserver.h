#pragma once
// An observer of model objects that passes each notification to a function: how a window hears of
// changes without becoming a reference-counted object itself.

#include "base/uObserved.h"
#include "model/Kestrix_TLB.h"

#include <functional>
#include <utility>

namespace kestrix {

class TCallbackObserver : public TObserver
{
public:
    using TCallback = std::function<void(IInterface *aSender)>;

    explicit TCallbackObserver(TCallback aCallback) : fCallback(std::move(aCallback)) {}

    void Notify(IInterface *aSender) override
    {
        if (fCallback)
            fCallback(aSender);
    }
    // After this nothing is passed on (the window behind the function is going).
    void Detach() { fCallback = nullptr; }

private:
    TCallback fCallback;
};

using TCallbackObserverPtr = IPtr<TCallbackObserver>;

// The same for a list cursor: each change of its list or of its current item is passed to a function.
class TCursorCallbackObserver : public TSafeInterfacedObject, public virtual IListOfItemsCursorObserver
{
public:
    using TCallback = std::function<void(IListOfItemsCursor *aCursor, bool aIndexChanged)>;

    explicit TCursorCallbackObserver(TCallback aCallback) : fCallback(std::move(aCallback)) {}

    void CursorChanged(IListOfItemsCursor *aCursor, bool aIndexChanged) override
    {
        if (fCallback)
            fCallback(aCursor, aIndexChanged);
    }
    void Detach() { fCallback = nullptr; }

private:
    TCallback fCallback;
};

using TCursorCallbackObserverPtr = IPtr<TCursorCallbackObserver>;

} // namespace kestrix
