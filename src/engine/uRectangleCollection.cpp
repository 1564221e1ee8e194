#include "engine/uRectangleCollection.h"

#include <algorithm>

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

void TRectangleCollection::AppendUnordered(TRectangle *aItem)
{
    // The list grows by half of itself rather than by its delta, so that many appends cost no more
    // than one copy of the list each.
    if (Count() == Limit())
        SetLimit(std::max(Limit() + Delta(), Limit() + Limit() / 2));
    if (Count() == Limit())
        CollectionError(-2);
    Items().push_back(aItem);
}

void TRectangleCollection::PlaceAppended(std::int32_t aFirst)
{
    std::vector<TRectangle *> &items = Items();
    if (aFirst < 0 || aFirst > Count())
        CollectionError(-1);
    const auto larger = [this](const TRectangle *a, const TRectangle *b) { return KeyOf(*a) > KeyOf(*b); };
    const auto first = items.begin() + aFirst;
    // Each insertion goes in front of the equal ones before it: among equal keys the latest comes
    // first, so the appended run is reversed and then sorted stably (it mostly is in order already:
    // an entry's pieces are of one size).
    std::reverse(first, items.end());
    if (!std::is_sorted(first, items.end(), larger))
        std::stable_sort(first, items.end(), larger);
    if (aFirst == 0)
        return;
    // The new ones also go in front of equal ones that were there before them.
    std::rotate(items.begin(), first, items.end());
    std::inplace_merge(items.begin(), items.begin() + (Count() - aFirst), items.end(), larger);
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
