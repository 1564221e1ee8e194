#pragma once
// The base of every settings group: observers told when the group changes, with update nesting so that
// a batch of changes gives one notification.

#include "base/uSafeInterfacedObject.h"

#include <vector>

namespace kestrix {

class ISettingsObserver : public virtual IInterface
{
public:
    virtual void SettingsChanged() = 0;
};

class ISettings : public virtual IInterface
{
public:
    virtual void AddObserver(IInterface *aObserver) = 0;
    virtual void RemoveObserver(IInterface *aObserver) = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
};

class TSettings : public TSafeInterfacedObject, public virtual ISettings
{
public:
    // A repeated registration moves the observer to the end of the notification order.
    void AddObserver(IInterface *aObserver) override;
    void RemoveObserver(IInterface *aObserver) override;
    void BeginUpdate() override;
    void EndUpdate() override;

protected:
    // Reports a change: told now, or at the end of the outermost update bracket.
    void Changed();

private:
    std::vector<IInterface *> fObservers;
    int fLock = 0;
    bool fNeedUpdate = false;
};

// A field with a getter and a setter that only stores.
#define KESTRIX_SETTING(Type, Name)                                                                                   \
public:                                                                                                               \
    const Type &Get##Name() const { return f##Name; }                                                                 \
    void Set##Name(const Type &aValue) { f##Name = aValue; }                                                          \
                                                                                                                      \
private:                                                                                                              \
    Type f##Name {}

// A field whose setter reports a change to the observers when the value really changes.
#define KESTRIX_REPORTED_SETTING(Type, Name)                                                                          \
public:                                                                                                               \
    const Type &Get##Name() const { return f##Name; }                                                                 \
    void Set##Name(const Type &aValue)                                                                                \
    {                                                                                                                 \
        if (f##Name == aValue)                                                                                        \
            return;                                                                                                   \
        f##Name = aValue;                                                                                             \
        Changed();                                                                                                    \
    }                                                                                                                 \
                                                                                                                      \
private:                                                                                                              \
    Type f##Name {}

} // namespace kestrix
