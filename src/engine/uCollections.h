#pragma once
// The optimiser's small collection library: growable lists of pointers that do not own what they
// hold (the optimiser's pools do), with checked indexing that raises the collection errors.

#include <cstdint>
#include <exception>
#include <vector>

namespace kestrix {

class EObjects : public std::exception
{
public:
    const char *what() const noexcept override { return "engine collection error"; }
};
class ECollection : public EObjects
{
};
class ECollectionIndexError : public ECollection
{
};
class ECollectionOverFlow : public ECollection
{
};
class ECollectionIndexErrorToSmall : public ECollectionIndexError
{
};
class ECollectionIndexErrorToBig : public ECollectionIndexError
{
};

// Raises the error of a collection error code: -1 index error, -2 overflow, -3 index too small,
// -4 index too big, anything else a plain collection error.
[[noreturn]] void CollectionError(int aCode);

// The largest number of items a collection may hold.
inline constexpr std::int32_t kMaxCollectionSize = 0x1FFFFFFF;

// A list of item pointers in insertion order. Limit is the capacity the list admits before it grows
// by Delta; the storage behind it keeps its memory when the list is emptied, so a list reused from
// pass to pass stops allocating once it has reached its working size.
template <class T>
class TItemCollection
{
public:
    explicit TItemCollection(std::int32_t aLimit = 10, std::int32_t aDelta = 10) : fDelta(aDelta)
    {
        SetLimit(aLimit);
    }

    std::int32_t Count() const { return std::int32_t(fItems.size()); }
    std::int32_t Limit() const { return fLimit; }
    std::int32_t Delta() const { return fDelta; }
    bool IsEmpty() const { return fItems.empty(); }

    T *At(std::int32_t aIndex) const
    {
        checkIndex(aIndex);
        return fItems[std::size_t(aIndex)];
    }
    T *First() const { return At(0); }
    T *Last() const { return At(Count() - 1); }

    void AtDelete(std::int32_t aIndex)
    {
        checkIndex(aIndex);
        fItems.erase(fItems.begin() + aIndex);
    }

    void AtInsert(std::int32_t aIndex, T *aItem)
    {
        if (aIndex < 0)
            CollectionError(-3);
        if (aIndex > Count())
            CollectionError(-4);
        if (Count() == fLimit) {
            SetLimit(fLimit + fDelta);
            if (Count() == fLimit)
                CollectionError(-2);
        }
        fItems.insert(fItems.begin() + aIndex, aItem);
    }

    void Append(T *aItem) { AtInsert(Count(), aItem); }

    // The index of aItem by identity, -1 when absent.
    std::int32_t IndexOfPointer(const T *aItem) const
    {
        for (std::size_t i = 0; i < fItems.size(); ++i)
            if (fItems[i] == aItem)
                return std::int32_t(i);
        return -1;
    }

    // Removes aItem (by identity); the item itself is left alone.
    void Delete(const T *aItem) { AtDelete(IndexOfPointer(aItem)); }

    // Empties the list without touching the items.
    void DeleteAll() { fItems.clear(); }

    void SetLimit(std::int32_t aLimit)
    {
        if (aLimit < Count())
            aLimit = Count();
        if (aLimit > kMaxCollectionSize)
            aLimit = kMaxCollectionSize;
        fLimit = aLimit;
        if (std::size_t(aLimit) > fItems.capacity() && aLimit <= kReserveCeiling)
            fItems.reserve(std::size_t(aLimit));
    }

    typename std::vector<T *>::const_iterator begin() const { return fItems.begin(); }
    typename std::vector<T *>::const_iterator end() const { return fItems.end(); }
    std::vector<T *> &Items() { return fItems; }
    const std::vector<T *> &Items() const { return fItems; }

private:
    // Memory is reserved ahead only up to this size; beyond it the storage grows on demand.
    static constexpr std::int32_t kReserveCeiling = 1 << 16;

    void checkIndex(std::int32_t aIndex) const
    {
        if (aIndex < 0)
            CollectionError(-3);
        if (aIndex >= Count())
            CollectionError(-4);
    }

    std::vector<T *> fItems;
    std::int32_t fLimit = 0;
    std::int32_t fDelta;
};

} // namespace kestrix
