#include "settings/uTSettingsUnit.h"

#include <algorithm>

namespace kestrix {

void TSettings::AddObserver(IInterface *aObserver)
{
    RemoveObserver(aObserver);
    fObservers.push_back(aObserver);
}

void TSettings::RemoveObserver(IInterface *aObserver)
{
    auto it = std::find(fObservers.begin(), fObservers.end(), aObserver);
    if (it != fObservers.end())
        fObservers.erase(it);
}

void TSettings::BeginUpdate()
{
    ++fLock;
}

void TSettings::EndUpdate()
{
    if (--fLock == 0 && fNeedUpdate)
        Changed();
}

void TSettings::Changed()
{
    if (fLock > 0) {
        fNeedUpdate = true;
        return;
    }
    fNeedUpdate = false;
    // A copy, so an observer that registers or unregisters others while being told cannot upset the walk.
    const std::vector<IInterface *> snapshot = fObservers;
    for (IInterface *entry : snapshot) {
        if (std::find(fObservers.begin(), fObservers.end(), entry) == fObservers.end())
            continue;
        if (auto *observer = dynamic_cast<ISettingsObserver *>(entry))
            observer->SettingsChanged();
    }
}

} // namespace kestrix
