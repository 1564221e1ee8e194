/*
 * Edits a vector of ints used as an order map of storage indices; requests with indices out of
 * range are ignored rather than failing.
 */
#include "model/uListOfItems.h"

#include <algorithm>

namespace kestrix {

void TIntegerArray::SortValues()
{
    std::stable_sort(fTable.begin(), fTable.end());
}

void TIntegerArray::RemoveDuplicateValues()
{
    // Keeps the first occurrence of each value in its original order; the lookup is linear, so the
    // pass is quadratic.
    std::vector<int> unique;
    unique.reserve(fTable.size());
    for (int value : fTable)
        if (std::find(unique.begin(), unique.end(), value) == unique.end())
            unique.push_back(value);
    fTable = std::move(unique);
}

// Bounds may come in either order and both are included: AddRange(5, 3) appends 3, 4, 5. The long
// long counter lets high be INT_MAX without ++ overflowing.
void TIntegerArray::AddRange(int aFrom, int aTo)
{
    const int low = std::min(aFrom, aTo);
    const int high = std::max(aFrom, aTo);
    for (long long value = low; value <= high; ++value)
        fTable.push_back(int(value));
}

// Every stored value at or above aValue moves up one before aValue goes in at aIndex: [0, 1, 3]
// with value 1 at index 1 becomes [0, 1, 2, 4]. aIndex may equal Length() to append.
void TIntegerArray::InsertShifting(int aValue, int aIndex)
{
    if (aIndex < 0 || aIndex > Length())
        return;
    for (int &value : fTable)
        if (value >= aValue)
            ++value;
    fTable.insert(fTable.begin() + aIndex, aValue);
}

// Both ends are inclusive; if either falls outside the table, nothing is erased.
void TIntegerArray::DeleteRange(int aFrom, int aTo)
{
    const int low = std::min(aFrom, aTo);
    const int high = std::max(aFrom, aTo);
    if (low < 0 || high >= Length())
        return;
    fTable.erase(fTable.begin() + low, fTable.begin() + high + 1);
}

void TIntegerArray::Exchange(int aIndex1, int aIndex2)
{
    if (aIndex1 < 0 || aIndex2 < 0 || aIndex1 >= Length() || aIndex2 >= Length())
        return;
    std::swap(fTable[std::size_t(aIndex1)], fTable[std::size_t(aIndex2)]);
}

int TIntegerArray::IndexOfValue(int aValue) const
{
    auto it = std::find(fTable.begin(), fTable.end(), aValue);
    return it == fTable.end() ? -1 : int(it - fTable.begin());
}

int TIntegerArray::Get(int aIndex) const
{
    // Out-of-range reads give -1, which cannot be told apart from a stored -1.
    if (aIndex < 0 || aIndex >= Length())
        return -1;
    return fTable[std::size_t(aIndex)];
}

} // namespace kestrix
