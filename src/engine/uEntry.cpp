#include "engine/uEntry.h"

#include <algorithm>

namespace kestrix {

TEntry::TEntry(const TCutParams &aParams) : Flats("TEntry.Flats", aParams), FlatCache("TEntry.FlatCache", aParams)
{
}

void TEntry::Init(const TRectangle &aPrototype)
{
    Rect = aPrototype;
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
    const bool turnedBases = Rect.BottomBase == aPiece.RightBase && Rect.TopBase == aPiece.LeftBase
                             && Rect.RightBase == aPiece.TopBase && Rect.LeftBase == aPiece.BottomBase;
    return sameBases || (rotatable && turnedBases);
}

void TEntry::Join(const TRectangle &aPiece, TRectanglePool &aPool)
{
    TRectangle *record = aPool.Alloc(aPiece);
    if (record->Width() != Rect.Width())
        record->Rotate();
    Flats.Insert(record);
    Remaining += aPiece.Count;
}

TRectangle *TEntry::TakeOne(bool aRotated, TRectanglePool &aPool)
{
    TRectangle *record = Flats.Last();
    --record->Count;
    if (record->Count == 0) {
        Flats.AtDelete(Flats.Count() - 1);
        FlatCache.Insert(record);
    }
    --Remaining;
    ++TakenThisScheme;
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
    FlatCache.DeleteAll();
}

void TEntry::Restore()
{
    Remaining += TakenThisScheme;
    for (TRectangle *record : FlatCache)
        Flats.Insert(record);
    FlatCache.DeleteAll();
}

TEntryCollection::TEntryCollection(const TCutParams &aParams) : TItemCollection<TEntry>(10, 10), fParams(&aParams) {}

TEntry *TEntryCollection::newEntry()
{
    if (fUsed == fPool.size())
        fPool.push_back(std::make_unique<TEntry>(*fParams));
    return fPool[fUsed++].get();
}

void TEntryCollection::Build(const TRectangleCollection &aPieces, TRectanglePool &aPool)
{
    DeleteAll();
    Exhausted.DeleteAll();
    fUsed = 0;
    for (const TRectangle *piece : aPieces) {
        TEntry *entry = nullptr;
        for (TEntry *candidate : Items())
            if (candidate->Matches(*piece)) {
                entry = candidate;
                break;
            }
        if (!entry) {
            entry = newEntry();
            entry->Init(*piece);
            Insert(entry);
        }
        entry->Join(*piece, aPool);
    }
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
        if (items[std::size_t(middle)]->Rect.Area() > key)
            low = middle + 1;
        else
            high = middle - 1;
    }
    AtInsert(low, aEntry);
    return low;
}

TEntry *TEntryCollection::EntryOfRecord(const TRectangle *aRecord) const
{
    for (TEntry *entry : Items())
        if (entry->Flats.IndexOfPointer(aRecord) >= 0)
            return entry;
    return nullptr;
}

} // namespace kestrix
