#pragma once
// The reference-counted base of every model object.

#include "base/uInterface.h"

#include <atomic>

namespace kestrix {

// Empty root class of the model's object hierarchy.
class TSafeBaseObject
{
public:
    virtual ~TSafeBaseObject() = default;
};

// Implements the counting of IInterface. Objects are made by New<T>() and destroyed by the release
// that drops the last reference; destroying one that is still referenced is a fatal programming error.
class TSafeInterfacedObject : public TSafeBaseObject, public virtual IInterface
{
public:
    void _AddRef() noexcept override;
    void _Release() noexcept override;

    // Ends the construction phase: the count set to 1 by the constructor drops to 0.
    void AfterConstruction() noexcept;
    std::int32_t RefCount() const noexcept { return fRefCount.load(); }

protected:
    TSafeInterfacedObject() = default;
    ~TSafeInterfacedObject() override;

    TSafeInterfacedObject(const TSafeInterfacedObject &) = delete;
    TSafeInterfacedObject &operator=(const TSafeInterfacedObject &) = delete;

private:
    std::atomic<std::int32_t> fRefCount{1};
    bool fConstructed = false;
    bool fDestroying = false;
};

} // namespace kestrix
