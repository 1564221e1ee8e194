/*
 * Groups an order's pieces into entries and hands them out while a scheme is built. Build sorts
 * the pieces into size groups and looks for a match only among its group's entries, from the
 * newest back. It joins the records unordered, places them afterwards, then lays the list out
 * largest area first. TakeOne draws from an entry's last record, Restore undoes a scheme's takes,
 * and SaveState and RestoreState snapshot and rewrite the whole list between schemes.
 */
#include "engine/uEntry.h"

#include <algorithm>
#include <numeric>

namespace kestrix {

TEntry::TEntry(const TCutParams &aParams) : Flats("TEntry.Flats", aParams), FlatCache("TEntry.FlatCache", aParams)
{
}

void TEntry::Init(const TRectangle &aPrototype)
{
    Rect = aPrototype;
    // Only a rotatable prototype is turned: a rotatable 200×500 is stored as 500×200, while a
    // fixed one stays 200×500.
    if (Rect.CanRotate(Flats.Params()) && Rect.Height() > Rect.Width())
        Rect.Rotate();
    Remaining = 0;
    TakenThisScheme = 0;
    RepeatBound = kMaxInt;
    Flats.DeleteAll();
    FlatCache.DeleteAll();
}

bool TEntry::Matches(const TRectangle &aPiece) const
{
    const TCutParams &params = Flats.Params();
    const bool rotatable = Rect.CanRotate(params);
    if (rotatable != aPiece.CanRotate(params))
        return false;
    const bool sameSize = Rect.Width() == aPiece.Width() && Rect.Height() == aPiece.Height();
    const bool turnedSize = Rect.Width() == aPiece.Height() && Rect.Height() == aPiece.Width();
    if (!sameSize && !(rotatable && turnedSize))
        return false;
    const bool sameBases = Rect.LeftBase == aPiece.LeftBase && Rect.TopBase == aPiece.TopBase
                           && Rect.RightBase == aPiece.RightBase && Rect.BottomBase == aPiece.BottomBase;
    // Turned, the piece's right base must equal the prototype's bottom, its left the top, its top
    // the right and its bottom the left.
    const bool turnedBases = Rect.BottomBase == aPiece.RightBase && Rect.TopBase == aPiece.LeftBase
                             && Rect.RightBase == aPiece.TopBase && Rect.LeftBase == aPiece.BottomBase;
    return sameBases || (rotatable && turnedBases);
}

void TEntry::Join(const TRectangle &aPiece, TRectanglePool &aPool)
{
    TRectangle *record = aPool.Alloc(aPiece);
    // When the widths are equal there is no turn, so a square piece keeps its orientation.
    if (record->Width() != Rect.Width())
        record->Rotate();
    Flats.Insert(record);
    Remaining += aPiece.Count;
}

void TEntry::JoinUnordered(const TRectangle &aPiece, TRectanglePool &aPool)
{
    TRectangle *record = aPool.Alloc(aPiece);
    if (record->Width() != Rect.Width())
        record->Rotate();
    Flats.AppendUnordered(record);
    Remaining += aPiece.Count;
}

TRectangle *TEntry::TakeOne(bool aRotated, TRectanglePool &aPool)
{
    // Needs at least one record in Flats; the last record is drawn from first.
    TRectangle *record = Flats.Last();
    --record->Count;
    // An emptied record leaves Flats at once, so the next take draws from the record before it.
    if (record->Count == 0) {
        Flats.AtDelete(Flats.Count() - 1);
        FlatCache.Insert(record);
    }
    --Remaining;
    ++TakenThisScheme;
    // Example: a record of count 10 leaves 9 after one take (bound 9/1 = 9) and 8 after a second
    // (bound min(9, 8/2) = 4), by integer division.
    RepeatBound = std::min(RepeatBound, record->Count / TakenThisScheme);

    TRectangle *piece = aPool.Alloc(*record);
    piece->Move(-piece->X1, -piece->Y1);
    piece->Link = record;
    piece->Count = 1;
    if (aRotated)
        piece->Rotate();
    return piece;
}

void TEntry::StartScheme()
{
    TakenThisScheme = 0;
    RepeatBound = kMaxInt;
    // Records emptied before this point drop out of the cache, so Restore can no longer return
    // them.
    FlatCache.DeleteAll();
}

void TEntry::Restore()
{
    // Record counts stay as they are; the returned records keep the counts they hold now.
    Remaining += TakenThisScheme;
    for (TRectangle *record : FlatCache)
        Flats.Insert(record);
    FlatCache.DeleteAll();
}

TEntryCollection::TEntryCollection(const TCutParams &aParams) : TItemCollection<TEntry>(10, 10), fParams(&aParams) {}

TEntry *TEntryCollection::newEntry()
{
    // A new entry object is made only when every pooled one is in use; Init clears what a reused
    // one held.
    if (fUsed == fPool.size())
        fPool.push_back(std::make_unique<TEntry>(*fParams));
    return fPool[fUsed++].get();
}

void TEntryCollection::Build(const TRectangleCollection &aPieces, TRectanglePool &aPool)
{
    DeleteAll();
    Exhausted.DeleteAll();
    fUsed = 0;
    groupBySize(aPieces);
    fBeforeInGroup.clear();
    for (std::int32_t i = 0; i < aPieces.Count(); ++i) {
        const TRectangle &piece = *aPieces.Items()[std::size_t(i)];
        const std::int32_t group = fGroupOfPiece[std::size_t(i)];
        TEntry *entry = matchingEntry(piece, group);
        if (!entry) {
            entry = newEntry();
            entry->Init(piece);
            // The new entry's made index is fUsed - 1, the slot this push_back fills; it links to
            // the group's previous newest entry, or to -1.
            fBeforeInGroup.push_back(fLastOfGroup[std::size_t(group)]);
            fLastOfGroup[std::size_t(group)] = std::int32_t(fUsed - 1);
        }
        entry->JoinUnordered(piece, aPool);
    }
    for (std::size_t made = 0; made < fUsed; ++made)
        fPool[made]->PlaceJoined();
    sortByArea();
}

// Pieces that can share an entry have the same rotatability and the same two side lengths: that is
// their group.
void TEntryCollection::groupBySize(const TRectangleCollection &aPieces)
{
    fSizeKeys.clear();
    fSizesPositive = true;
    for (std::int32_t i = 0; i < aPieces.Count(); ++i) {
        const TRectangle &piece = *aPieces.Items()[std::size_t(i)];
        const std::int32_t width = piece.Width();
        const std::int32_t height = piece.Height();
        fSizesPositive = fSizesPositive && width > 0 && height > 0;
        fSizeKeys.push_back({piece.CanRotate(*fParams), std::min(width, height), std::max(width, height), i});
    }
    std::sort(fSizeKeys.begin(), fSizeKeys.end());
    fGroupOfPiece.assign(fSizeKeys.size(), 0);
    std::int32_t groups = 0;
    // Example: a rotatable 300×200, a rotatable 200×300 and a fixed 200×300 sort with the fixed
    // one first, so it gets group 0 and both rotatable ones get group 1.
    for (std::size_t k = 0; k < fSizeKeys.size(); ++k) {
        const TSizeKey &key = fSizeKeys[k];
        if (k > 0) {
            const TSizeKey &before = fSizeKeys[k - 1];
            if (key.Rotatable != before.Rotatable || key.Shorter != before.Shorter || key.Longer != before.Longer)
                ++groups;
        }
        fGroupOfPiece[std::size_t(key.Piece)] = groups;
    }
    fLastOfGroup.assign(std::size_t(groups) + 1, -1);
}

// The list keeps the entries of one size together, the later made first (they have the same area and a
// new entry goes in front of equal ones): the first of the list that matches is the latest of the group
// that matches.
TEntry *TEntryCollection::matchingEntry(const TRectangle &aPiece, std::int32_t aGroup) const
{
    for (std::int32_t made = fLastOfGroup[std::size_t(aGroup)]; made >= 0; made = fBeforeInGroup[std::size_t(made)])
        if (fPool[std::size_t(made)]->Matches(aPiece))
            return fPool[std::size_t(made)].get();
    return nullptr;
}

// The order that inserting each new entry in front of those of equal area gives: largest area first,
// among equal areas the later made first.
void TEntryCollection::sortByArea()
{
    fOrder.resize(fUsed);
    std::iota(fOrder.begin(), fOrder.end(), 0);
    std::sort(fOrder.begin(), fOrder.end(), [this](std::int32_t a, std::int32_t b) {
        const double areaA = fPool[std::size_t(a)]->Rect.Area();
        const double areaB = fPool[std::size_t(b)]->Rect.Area();
        // Made indices are distinct, so this is a strict total order and the instability of
        // std::sort cannot change the result.
        return areaA != areaB ? areaA > areaB : a > b;
    });
    SetLimit(std::max<std::int32_t>(Limit(), std::int32_t(fUsed)));
    std::vector<TEntry *> &items = Items();
    items.clear();
    for (const std::int32_t made : fOrder)
        items.push_back(fPool[std::size_t(made)].get());
}

std::int32_t TEntryCollection::Insert(TEntry *aEntry)
{
    // Larger gross area first; the new entry in front of equal ones.
    const double key = aEntry->Rect.Area();
    const auto &items = Items();
    std::int32_t low = 0;
    std::int32_t high = Count() - 1;
    while (low <= high) {
        const std::int32_t middle = (low + high) / 2;
        // Skips every entry of strictly larger area: areas 6, 4, 4, 2 and key 4 give index 1,
        // ahead of both 4s.
        if (items[std::size_t(middle)]->Rect.Area() > key)
            low = middle + 1;
        else
            high = middle - 1;
    }
    AtInsert(low, aEntry);
    return low;
}

void TEntryCollection::SaveState(TState &aState) const
{
    // Counts go into one flat list, entry by entry and record by record; RestoreState must read
    // them in the same order.
    aState.Order = Items();
    aState.Remaining.clear();
    aState.Records.resize(aState.Order.size());
    aState.RecordCounts.clear();
    for (std::size_t i = 0; i < aState.Order.size(); ++i) {
        const TEntry *entry = aState.Order[i];
        aState.Remaining.push_back(entry->Remaining);
        aState.Records[i] = entry->Flats.Items();
        for (const TRectangle *record : entry->Flats)
            aState.RecordCounts.push_back(record->Count);
    }
}

void TEntryCollection::RestoreState(const TState &aState)
{
    Items() = aState.Order;
    Exhausted.DeleteAll();
    std::size_t count = 0;
    for (std::size_t i = 0; i < aState.Order.size(); ++i) {
        TEntry *entry = aState.Order[i];
        entry->Remaining = aState.Remaining[i];
        // The saved record list goes back before the counts are read, so the loop below walks the
        // records SaveState walked; StartScheme also empties FlatCache.
        entry->Flats.Items() = aState.Records[i];
        entry->StartScheme();
        for (TRectangle *record : entry->Flats)
            record->Count = aState.RecordCounts[count++];
    }
}

TEntry *TEntryCollection::EntryOfRecord(const TRectangle *aRecord) const
{
    // Searches the main list only, not Exhausted; a record parked in FlatCache is not found.
    for (TEntry *entry : Items())
        if (entry->Flats.IndexOfPointer(aRecord) >= 0)
            return entry;
    return nullptr;
}

} // namespace kestrix
