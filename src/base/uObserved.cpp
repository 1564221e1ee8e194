#include "base/uObserved.h"

#include <algorithm>

namespace kestrix {

void TObserved::Changed()
{
    Changed(nullptr);
}

void TObserved::Changed(IInterface *aSender)
{
    if (fUpdateCount != 0) {
        fHasChanges = true;
        return;
    }
    // Walk a copy: an observer added by a notification waits for the next one, and one removed by
    // another observer's Notify (and possibly destroyed) is skipped rather than called.
    const std::vector<IInterface *> snapshot = fObservers;
    for (IInterface *entry : snapshot) {
        if (!isRegistered(entry))
            continue;
        if (auto *observer = dynamic_cast<IObserver *>(entry))
            observer->Notify(aSender);
    }
    fHasChanges = false;
}

void TObserved::AddObserver(IInterface *aObserver)
{
    RemoveObserver(aObserver);
    fObservers.push_back(aObserver);
}

void TObserved::RemoveObserver(IInterface *aObserver)
{
    auto it = std::find(fObservers.begin(), fObservers.end(), aObserver);
    if (it != fObservers.end())
        fObservers.erase(it);
}

void TObserved::BeginUpdate()
{
    ++fUpdateCount;
}

void TObserved::EndUpdate()
{
    const std::int32_t before = fUpdateCount--;
    if (before == 1 && fHasChanges)
        Changed();
}

bool TObserved::isRegistered(IInterface *aObserver) const
{
    return std::find(fObservers.begin(), fObservers.end(), aObserver) != fObservers.end();
}

} // namespace kestrix
