#include "engine/uCornerPoints.h"

namespace kestrix {

namespace {

constexpr std::size_t kInitialSlots = 1024;

std::uint64_t keyOf(std::int32_t aX, std::int32_t aY)
{
    return (std::uint64_t(std::uint32_t(aX)) << 32) | std::uint32_t(aY);
}

std::size_t hashOf(std::uint64_t aKey)
{
    aKey ^= aKey >> 33;
    aKey *= 0xff51afd7ed558ccdULL;
    aKey ^= aKey >> 33;
    return std::size_t(aKey);
}

} // namespace

TCornerPoints::TCornerPoints() : fSlots(kInitialSlots) {}

TCornerPoints::TSlot &TCornerPoints::find(std::uint64_t aKey)
{
    const std::size_t mask = fSlots.size() - 1;
    std::size_t index = hashOf(aKey) & mask;
    while (fSlots[index].Generation == fGeneration && fSlots[index].Key != aKey)
        index = (index + 1) & mask;
    return fSlots[index];
}

void TCornerPoints::grow()
{
    std::vector<TSlot> old;
    old.swap(fSlots);
    fSlots.assign(old.size() * 2, TSlot());
    for (const TSlot &slot : old)
        if (slot.Generation == fGeneration) {
            TSlot &target = find(slot.Key);
            target = slot;
        }
}

void TCornerPoints::Add(std::int32_t aX, std::int32_t aY)
{
    if (std::size_t(fDistinct + 1) * 2 > fSlots.size())
        grow();
    const std::uint64_t key = keyOf(aX, aY);
    TSlot &slot = find(key);
    if (slot.Generation != fGeneration) {
        slot.Key = key;
        slot.Generation = fGeneration;
        slot.Count = 1;
        ++fDistinct;
        return;
    }
    if (slot.Count >= 2 && slot.Count <= 4)
        --fShared[slot.Count];
    ++slot.Count;
    if (slot.Count <= 4)
        ++fShared[slot.Count];
}

void TCornerPoints::Clear()
{
    fDistinct = 0;
    for (auto &shared : fShared)
        shared = 0;
    if (++fGeneration == 0) {
        // After 2^32 schemes the stamps wrap round: start the table afresh.
        for (TSlot &slot : fSlots)
            slot.Generation = 0;
        fGeneration = 1;
    }
}

} // namespace kestrix
