#pragma once
// Cloning: a new, independent object of the same class with the same content and no observers.

#include "base/uInterface.h"

namespace kestrix {

class IMyClone : public virtual IInterface
{
public:
    virtual IInterfacePtr Clone() const = 0;
};

// Clones an object through IMyClone; an object without it is a programming error (std::logic_error).
IInterfacePtr CloneObject(IInterface *aSource);

// Clones and asks the copy for the interface the caller needs.
template <class I, class T>
IPtr<I> CloneAs(const IPtr<T> &aSource)
{
    return Supports<I>(CloneObject(aSource.get()));
}

} // namespace kestrix
