/*
 * Clones any interface object through its IMyClone side, throwing std::logic_error when the object
 * lacks it.
 */
#include "base/uMyClone.h"

#include <stdexcept>

namespace kestrix {

IInterfacePtr CloneObject(IInterface *aSource)
{
    auto *clonable = dynamic_cast<IMyClone *>(aSource);
    if (!clonable)
        throw std::logic_error("CloneObject: the object does not implement IMyClone");
    return clonable->Clone();
}

} // namespace kestrix
