#pragma once
// Reference-counted interfaces and the small smart pointer that holds them.
//
// Every model object is reached through abstract interface classes that all derive virtually from
// IInterface, so one object can answer for several interfaces and "supports" is a dynamic_cast.
// Lifetime is an intrusive reference count (TSafeInterfacedObject); IPtr<T> holds one reference.

#include <cstdint>
#include <utility>

namespace kestrix {

class IInterface
{
public:
    virtual void _AddRef() noexcept = 0;
    virtual void _Release() noexcept = 0;

protected:
    virtual ~IInterface() = default;
};

// Holds one counted reference to an interface (or to an implementing class).
template <class T>
class IPtr
{
public:
    IPtr() noexcept = default;
    IPtr(std::nullptr_t) noexcept {}
    IPtr(T *aObject) noexcept : fPtr(aObject) { acquire(); }
    IPtr(const IPtr &aOther) noexcept : fPtr(aOther.fPtr) { acquire(); }
    IPtr(IPtr &&aOther) noexcept : fPtr(std::exchange(aOther.fPtr, nullptr)) {}
    template <class U>
    IPtr(const IPtr<U> &aOther) noexcept : fPtr(aOther.get()) { acquire(); }
    ~IPtr() { release(); }

    IPtr &operator=(const IPtr &aOther) noexcept { return reset(aOther.fPtr); }
    IPtr &operator=(IPtr &&aOther) noexcept
    {
        if (this != &aOther) {
            release();
            fPtr = std::exchange(aOther.fPtr, nullptr);
        }
        return *this;
    }
    IPtr &operator=(std::nullptr_t) noexcept { return reset(nullptr); }

    IPtr &reset(T *aObject = nullptr) noexcept
    {
        T *old = fPtr;
        fPtr = aObject;
        acquire();
        if (old)
            old->_Release();
        return *this;
    }

    T *get() const noexcept { return fPtr; }
    T *operator->() const noexcept { return fPtr; }
    T &operator*() const noexcept { return *fPtr; }
    explicit operator bool() const noexcept { return fPtr != nullptr; }

    friend bool operator==(const IPtr &a, const IPtr &b) noexcept { return a.fPtr == b.fPtr; }
    friend bool operator==(const IPtr &a, std::nullptr_t) noexcept { return a.fPtr == nullptr; }

private:
    void acquire() noexcept
    {
        if (fPtr)
            fPtr->_AddRef();
    }
    void release() noexcept
    {
        if (fPtr)
            std::exchange(fPtr, nullptr)->_Release();
    }

    T *fPtr = nullptr;
};

using IInterfacePtr = IPtr<IInterface>;

// "Supports": asks an object for another of its interfaces; null when it does not implement it.
template <class I, class T>
IPtr<I> Supports(T *aObject) noexcept
{
    return IPtr<I>(dynamic_cast<I *>(aObject));
}

template <class I, class T>
IPtr<I> Supports(const IPtr<T> &aObject) noexcept
{
    return Supports<I>(aObject.get());
}

// Creates a reference-counted object and hands out its first reference. The object's count is 1
// while its constructors run and drops to 0 (without destroying it) once they are done, so references
// taken and released inside a constructor never destroy the object under construction.
template <class T, class... Args>
IPtr<T> New(Args &&...aArgs)
{
    T *object = new T(std::forward<Args>(aArgs)...);
    object->AfterConstruction();
    return IPtr<T>(object);
}

} // namespace kestrix
