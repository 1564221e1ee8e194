#pragma once
// A named list of rectangles kept in order of net area, largest first. Equal net areas are allowed;
// a rectangle inserted among equal ones goes in front of them, so the last item is the smallest and,
// among the smallest, the one that came first. The list does not own its rectangles.

#include "engine/uCollections.h"
#include "engine/uRectangle.h"

#include <string>

namespace kestrix {

class TRectangleCollection : public TItemCollection<TRectangle>
{
public:
    TRectangleCollection(std::string aName, const TCutParams &aParams)
        : TItemCollection<TRectangle>(50, 10), fName(std::move(aName)), fParams(&aParams)
    {
    }

    const std::string &Name() const { return fName; }
    const TCutParams &Params() const { return *fParams; }

    // The net area the order is kept by.
    double KeyOf(const TRectangle &aItem) const { return aItem.NetArea(*fParams); }

    // The index where a rectangle of net area aKey belongs: in front of every equal one. aFound tells
    // whether an equal one exists.
    std::int32_t Search(double aKey, bool &aFound) const;

    // Puts aItem in its place and returns its index.
    std::int32_t Insert(TRectangle *aItem);

    // Many rectangles at once: AppendUnordered puts each at the end, then PlaceAppended(aFirst) gives
    // the items from aFirst on the places that inserting them one after another, in the order they
    // were appended, would have given. Inserting a hundred thousand equal pieces one by one moves the
    // whole list each time (every new one goes in front); this costs one sort at most.
    void AppendUnordered(TRectangle *aItem);
    void PlaceAppended(std::int32_t aFirst);

    // The index of aItem (by identity) found through its key, -1 when absent.
    std::int32_t IndexOf(const TRectangle *aItem) const;

    // Sum of area × count.
    double TotalArea() const;

private:
    std::string fName;
    const TCutParams *fParams;
};

} // namespace kestrix
