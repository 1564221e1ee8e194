#pragma once
// Observable model objects and their observers, with update brackets that fold a batch of changes
// into one notification.

#include "base/uSafeInterfacedObject.h"

#include <vector>

namespace kestrix {

class IObserver : public virtual IInterface
{
public:
    // aSender is the interface of the object that changed, or null (lists notify without a sender).
    virtual void Notify(IInterface *aSender) = 0;
};

// A list's observers are plain observers: one interface, so an object registered as either is both.
using IListOfItemsObserver = IObserver;

class IObserved : public virtual IInterface
{
public:
    virtual void Changed() = 0;
    virtual void Changed(IInterface *aSender) = 0;
    virtual void AddObserver(IInterface *aObserver) = 0;
    virtual void RemoveObserver(IInterface *aObserver) = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
};

using IObservedPtr = IPtr<IObserved>;
using IObserverPtr = IPtr<IObserver>;

// Observer lists hold plain pointers: what is observed never keeps its observers alive, and every
// observer unregisters itself before it goes away.
class TObserved : public TSafeInterfacedObject, public virtual IObserved
{
public:
    // Derived classes override the parameterless form to name their own main interface as sender.
    void Changed() override;
    void Changed(IInterface *aSender) override;
    void AddObserver(IInterface *aObserver) override;
    void RemoveObserver(IInterface *aObserver) override;
    void BeginUpdate() override;
    void EndUpdate() override;

    int ObserverCount() const { return int(fObservers.size()); }

private:
    bool isRegistered(IInterface *aObserver) const;

    std::vector<IInterface *> fObservers;
    std::int32_t fUpdateCount = 0;
    bool fHasChanges = false;
};

class TObserver : public TSafeInterfacedObject, public virtual IObserver
{
};

// Scoped update bracket for any object with BeginUpdate/EndUpdate.
template <class T>
class TUpdateBracket
{
public:
    explicit TUpdateBracket(T *aObject) : fObject(aObject) { fObject->BeginUpdate(); }
    ~TUpdateBracket() { fObject->EndUpdate(); }
    TUpdateBracket(const TUpdateBracket &) = delete;
    TUpdateBracket &operator=(const TUpdateBracket &) = delete;

private:
    T *fObject;
};

} // namespace kestrix
