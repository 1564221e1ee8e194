#include "base/uSafeInterfacedObject.h"

#include <QtGlobal>

namespace kestrix {

void TSafeInterfacedObject::_AddRef() noexcept
{
    fRefCount.fetch_add(1);
}

void TSafeInterfacedObject::_Release() noexcept
{
    if (fRefCount.fetch_sub(1) != 1)
        return;
    // The count went to 0: take it back to 1 and down once more, so that a reference acquired by
    // another holder in between keeps the object alive.
    fRefCount.store(1);
    if (fRefCount.fetch_sub(1) != 1)
        return;
    // Destructors may take and drop references to this object (an item leaving its veneer, say);
    // a count of 1 for the whole destruction keeps those from starting a second one.
    fDestroying = true;
    fRefCount.store(1);
    delete this;
}

void TSafeInterfacedObject::AfterConstruction() noexcept
{
    fConstructed = true;
    fRefCount.fetch_sub(1);
}

TSafeInterfacedObject::~TSafeInterfacedObject()
{
    // A constructor that threw leaves the construction count behind; that is no error.
    if (fConstructed && !fDestroying && fRefCount.load() != 0)
        qFatal("Invalid pointer operation: an object was destroyed while %d references to it were live",
               int(fRefCount.load()));
}

} // namespace kestrix
