#include "engine/uCollections.h"

namespace kestrix {

void CollectionError(int aCode)
{
    switch (aCode) {
    case -1:
        throw ECollectionIndexError();
    case -2:
        throw ECollectionOverFlow();
    case -3:
        throw ECollectionIndexErrorToSmall();
    case -4:
        throw ECollectionIndexErrorToBig();
    default:
        throw ECollection();
    }
}

} // namespace kestrix
