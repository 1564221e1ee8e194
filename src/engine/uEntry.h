#pragma once
// An entry groups the pieces of one size (and rotatability) across the order's elements: one prototype
// rectangle and a piece record per element with the count still to place. The entries of a pass are
// kept largest first.

#include "engine/uRectangleCollection.h"

#include <memory>
#include <vector>

namespace kestrix {

class TEntry
{
public:
    explicit TEntry(const TCutParams &aParams);

    // Makes the entry over a first piece; rotatable prototypes are stored landscape.
    void Init(const TRectangle &aPrototype);

    // Whether a piece belongs to this entry: same rotatability, the same size and bases, turned
    // when it may be turned.
    bool Matches(const TRectangle &aPiece) const;

    // Adds a copy of the piece record (turned like the prototype) from aPool; the count joins Remaining.
    void Join(const TRectangle &aPiece, TRectanglePool &aPool);

    // Takes one piece from the last record into a new rectangle from aPool at the origin, turned when
    // aRotated. A record whose count runs out waits in FlatCache until the scheme is decided.
    TRectangle *TakeOne(bool aRotated, TRectanglePool &aPool);

    void StartScheme();
    // The scheme is dropped: the pieces taken count as remaining again and every record returns.
    void Restore();

    TRectangle Rect;
    std::int32_t Remaining = 0;
    std::int32_t TakenThisScheme = 0;
    std::int32_t RepeatBound = kMaxInt;
    TRectangleCollection Flats;
    TRectangleCollection FlatCache;
};

// The entries of a pass, largest gross area first (a new entry goes in front of equal ones), and the
// entries whose pieces the scheme under construction has used up.
class TEntryCollection : public TItemCollection<TEntry>
{
public:
    explicit TEntryCollection(const TCutParams &aParams);

    // Empties both lists and makes the entries of aPieces (taken in list order) from the pools.
    void Build(const TRectangleCollection &aPieces, TRectanglePool &aPool);

    // Puts aEntry in its place by area and returns its index.
    std::int32_t Insert(TEntry *aEntry);

    // The entry whose records hold aRecord (in Flats), or null.
    TEntry *EntryOfRecord(const TRectangle *aRecord) const;

    TItemCollection<TEntry> Exhausted;

    // Entry objects made so far, in use or not.
    std::size_t PoolSize() const { return fPool.size(); }

private:
    TEntry *newEntry();

    const TCutParams *fParams;
    // Entry objects reused from pass to pass; the first fUsed of them are in use.
    std::vector<std::unique_ptr<TEntry>> fPool;
    std::size_t fUsed = 0;
};

} // namespace kestrix
