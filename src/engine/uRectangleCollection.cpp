#include "engine/uRectangleCollection.h"

namespace kestrix {

std::int32_t TRectangleCollection::Search(double aKey, bool &aFound) const
{
    // Larger keys come first: a binary search for the first item whose key is not larger than aKey.
    const auto &items = Items();
    std::int32_t low = 0;
    std::int32_t high = Count() - 1;
    aFound = false;
    while (low <= high) {
        const std::int32_t middle = (low + high) / 2;
        const double key = KeyOf(*items[std::size_t(middle)]);
        if (key > aKey) {
            low = middle + 1;
        } else {
            high = middle - 1;
            if (key == aKey)
                aFound = true;
        }
    }
    return low;
}

std::int32_t TRectangleCollection::Insert(TRectangle *aItem)
{
    bool found = false;
    const std::int32_t index = Search(KeyOf(*aItem), found);
    AtInsert(index, aItem);
    return index;
}

std::int32_t TRectangleCollection::IndexOf(const TRectangle *aItem) const
{
    bool found = false;
    std::int32_t index = Search(KeyOf(*aItem), found);
    if (!found)
        return -1;
    const auto &items = Items();
    for (; index < Count(); ++index)
        if (items[std::size_t(index)] == aItem)
            return index;
    return -1;
}

double TRectangleCollection::TotalArea() const
{
    double total = 0;
    for (const TRectangle *item : Items())
        total += item->Area() * double(item->Count);
    return total;
}

} // namespace kestrix
