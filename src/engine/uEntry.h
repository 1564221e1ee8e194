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
    // The same for many pieces: JoinUnordered adds each at the end of Flats, then PlaceJoined puts them
    // where Join after Join would have put them.
    void JoinUnordered(const TRectangle &aPiece, TRectanglePool &aPool);
    void PlaceJoined() { Flats.PlaceAppended(0); }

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

    // Empties both lists and makes the entries of aPieces (taken in list order) from the pools: each
    // piece joins the first entry of the list that matches it, else a new entry goes in by its area.
    void Build(const TRectangleCollection &aPieces, TRectanglePool &aPool);

    // Puts aEntry in its place by area and returns its index.
    std::int32_t Insert(TEntry *aEntry);

    // The entry whose records hold aRecord (in Flats), or null.
    TEntry *EntryOfRecord(const TRectangle *aRecord) const;

    TItemCollection<TEntry> Exhausted;

    // The entries between two schemes: their order, counts and piece records. A scheme tried and given
    // up is undone by restoring it, which puts back exactly the state the next try starts from.
    struct TState
    {
        std::vector<TEntry *> Order;
        std::vector<std::int32_t> Remaining;
        std::vector<std::vector<TRectangle *>> Records;
        std::vector<std::int32_t> RecordCounts;
    };
    void SaveState(TState &aState) const;
    void RestoreState(const TState &aState);

    // Entry objects made so far, in use or not.
    std::size_t PoolSize() const { return fPool.size(); }
    // Whether every entry of the last Build is longer than 0 both ways (an engine's task always is).
    bool SizesPositive() const { return fSizesPositive; }

private:
    TEntry *newEntry();
    void groupBySize(const TRectangleCollection &aPieces);
    TEntry *matchingEntry(const TRectangle &aPiece, std::int32_t aGroup) const;
    void sortByArea();

    const TCutParams *fParams;
    // Entry objects reused from pass to pass; the first fUsed of them are in use, in the order made.
    std::vector<std::unique_ptr<TEntry>> fPool;
    std::size_t fUsed = 0;
    bool fSizesPositive = true;

    // Build's index by size, so that a piece is tried against the entries of its size only rather
    // than against the whole list: the size group of each piece, the entry made last in each group
    // and, for each entry, the one made before it in its group (-1: none). Kept from pass to pass.
    struct TSizeKey
    {
        bool Rotatable = false;
        std::int32_t Shorter = 0;
        std::int32_t Longer = 0;
        std::int32_t Piece = 0;
        friend auto operator<=>(const TSizeKey &, const TSizeKey &) = default;
    };
    std::vector<TSizeKey> fSizeKeys;
    std::vector<std::int32_t> fGroupOfPiece;
    std::vector<std::int32_t> fLastOfGroup;
    std::vector<std::int32_t> fBeforeInGroup;
    // The entries made, in the order of the list.
    std::vector<std::int32_t> fOrder;
};

} // namespace kestrix
