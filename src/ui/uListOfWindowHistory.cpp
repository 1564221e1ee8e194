/*
 * Keeps the visits of the list windows in a vector, with a cursor on the current visit (-1 when
 * there is none). Each visit holds only the sheet and set its window case needs. Add cuts off the
 * forward part, replaces an equal current visit and trims to the limit. Back and Forward move the
 * cursor. ForgetSheet and ForgetSet remove or thin out visits of deleted objects and then merge
 * equal neighbours. Each removal drops the visit's references before erasing it, and changes are
 * reported to observers through Changed.
 */
#include "ui/uListOfWindowHistory.h"

#include <algorithm>

namespace kestrix {

namespace {

bool keepsSheet(TSWCase aType)
{
    return aType == swSheetList || aType == swSheetedSets || aType == swSheetedItems || aType == swSheetedWastes;
}

bool keepsSet(TSWCase aType)
{
    return aType == swSheetedSets || aType == swSheetedItems || aType == swLibrabrySets || aType == swLibraryItems;
}

// Sheets are told apart by their identifier; a copy read again from disk is the same sheet.
bool sameSheet(const IStorageSheetPtr &a, const IStorageSheetPtr &b)
{
    // Identical pointers match, two nulls included; a null never matches a non-null, and a sheet
    // with a null identifier matches only itself.
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    return !a->GetSheetGUID().isNull() && a->GetSheetGUID() == b->GetSheetGUID();
}

} // namespace

// ---- TListOfWindowHistoryItem ------------------------------------------------------------------------

TListOfWindowHistoryItem::TListOfWindowHistoryItem(TSWCase aType, const TListWindowData &aData) : fType(aType)
{
    // A visit keeps only the references its case uses, so equality and forgetting never see
    // leftovers from aData.
    if (keepsSheet(aType))
        fSheet = aData.Sheet;
    if (keepsSet(aType))
        fSet = aData.Set;
}

bool TListOfWindowHistoryItem::IsEqual(const TListOfWindowHistoryItem &aOther) const
{
    if (fType != aOther.fType)
        return false;
    // Only the cases that return here compare references; every other case matches any visit of
    // the same case.
    switch (fType) {
    case swSheetedSets:
    case swSheetedWastes: return sameSheet(fSheet, aOther.fSheet);
    case swSheetedItems: return sameSheet(fSheet, aOther.fSheet) && fSet == aOther.fSet;
    case swLibraryItems: return fSet == aOther.fSet;
    case swNone:
    case swSheetList:
    case swLibrabrySets: break;
    }
    return true;
}

bool TListOfWindowHistoryItem::ForgetSheet(const IStorageSheet *aSheet)
{
    // A visit that does not hold this sheet, or a null argument, is kept unchanged.
    if (!aSheet || fSheet.get() != aSheet)
        return true;
    // Only the sheet list holds the sheet as a mere selection; every other case that keeps it
    // shows it, so the visit goes.
    if (fType != swSheetList)
        return false;
    fSheet = nullptr;
    return true;
}

bool TListOfWindowHistoryItem::ForgetSet(const IListOfElements *aSet)
{
    if (!aSet || fSet.get() != aSet)
        return true;
    // Elements visits show the set, so they go; the sheet's set list and the library only lose
    // their selection.
    if (fType == swSheetedItems || fType == swLibraryItems)
        return false;
    fSet = nullptr;
    return true;
}

void TListOfWindowHistoryItem::DropReferences()
{
    fSheet = nullptr;
    fSet = nullptr;
}

// ---- TListOfWindowHistory ----------------------------------------------------------------------------

const TListOfWindowHistoryItem *TListOfWindowHistory::getItem(int aIndex) const
{
    if (aIndex < 0 || aIndex >= ListCount())
        return nullptr;
    return &fList[std::size_t(aIndex)];
}

void TListOfWindowHistory::Add(const TListOfWindowHistoryItem &aItem)
{
    // Adding after going back discards the visits ahead of the cursor; with the cursor at -1,
    // every visit goes.
    while (ListCount() > fCursor + 1)
        removeAt(ListCount() - 1);
    // Revisiting the current window replaces its entry, so a changed selection does not leave a
    // duplicate entry.
    if (fCursor >= 0 && fList[std::size_t(fCursor)].IsEqual(aItem))
        removeAt(fCursor);
    fList.push_back(aItem);
    fCursor = ListCount() - 1;
    // Trimmed after the new visit is in, so that the limit is never exceeded between two visits.
    applyLimit();
    Changed();
}

std::optional<TListOfWindowHistoryItem> TListOfWindowHistory::Back()
{
    if (fCursor >= 0) {
        --fCursor;
        Changed();
    }
    return itemAtCursor();
}

std::optional<TListOfWindowHistoryItem> TListOfWindowHistory::Forward()
{
    if (fCursor < ListCount() - 1) {
        ++fCursor;
        Changed();
    }
    return itemAtCursor();
}

bool TListOfWindowHistory::CanBack() const
{
    // This needs a visit before the current one, so at index 0 it is false even though Back would
    // still step to -1.
    return fCursor > 0 && fCursor < ListCount();
}

bool TListOfWindowHistory::CanForward() const
{
    // True only when there are at least two visits and one lies after the cursor.
    return fCursor < ListCount() - 1 && ListCount() > 1;
}

void TListOfWindowHistory::Clear()
{
    for (TListOfWindowHistoryItem &item : fList)
        item.DropReferences();
    fList.clear();
    fCursor = -1;
    Changed();
}

void TListOfWindowHistory::ForgetSheet(const IStorageSheetPtr &aSheet)
{
    forget([&](TListOfWindowHistoryItem &aItem) { return aItem.ForgetSheet(aSheet.get()); });
}

void TListOfWindowHistory::ForgetSet(const IListOfElementsPtr &aSet)
{
    forget([&](TListOfWindowHistoryItem &aItem) { return aItem.ForgetSet(aSet.get()); });
}

void TListOfWindowHistory::SetItemsLimit(int aLimit)
{
    // Limits below 1 are raised to 1.
    fLimit = std::max(aLimit, 1);
    if (applyLimit())
        Changed();
}

std::optional<TListOfWindowHistoryItem> TListOfWindowHistory::itemAtCursor() const
{
    if (const TListOfWindowHistoryItem *item = getItem(fCursor))
        return *item;
    return std::nullopt;
}

void TListOfWindowHistory::removeAt(int aIndex)
{
    fList[std::size_t(aIndex)].DropReferences();
    fList.erase(fList.begin() + aIndex);
    // The current visit gone, the one before it becomes current (the first when it was the first).
    if (aIndex < fCursor || (aIndex == fCursor && fCursor > 0))
        --fCursor;
    // Example: with the cursor on 2, removing visit 1 or visit 2 moves it to 1. Removing the only
    // visit leaves the cursor at -1 through this min.
    fCursor = std::min(fCursor, ListCount() - 1);
}

bool TListOfWindowHistory::applyLimit()
{
    if (ListCount() <= fLimit)
        return false;
    // At least the newest visit stays, also with the smallest limits.
    const int keep = std::max(fLimit * 80 / 100, 1);
    // Example: with limit 20, a 21st visit trims the list to 16, removing the 5 oldest; limit 1
    // keeps one visit, because 80 % of 1 truncates to 0.
    const int removed = ListCount() - keep;
    for (int i = 0; i < removed; ++i)
        fList[std::size_t(i)].DropReferences();
    fList.erase(fList.begin(), fList.begin() + removed);
    // A cursor that stood on a removed visit ends at -1.
    fCursor = std::max(fCursor - removed, -1);
    return true;
}

void TListOfWindowHistory::mergeEqualNeighbours()
{
    // After an erase, i stays put, so the visit now at i is compared with its new left neighbour
    // and whole runs collapse.
    for (int i = 1; i < ListCount();) {
        if (!fList[std::size_t(i - 1)].IsEqual(fList[std::size_t(i)])) {
            ++i;
            continue;
        }
        // The older of the two goes; a cursor on it moves to the newer one, which takes its place.
        fList[std::size_t(i - 1)].DropReferences();
        fList.erase(fList.begin() + (i - 1));
        // A cursor on the erased older visit keeps its index, which now holds the newer one; a
        // cursor at i or beyond moves down by one.
        if (fCursor >= i)
            --fCursor;
    }
}

template <class TForget> void TListOfWindowHistory::forget(TForget aForget)
{
    // Walking from the end keeps the indices still to visit valid while removeAt erases entries.
    for (int i = ListCount() - 1; i >= 0; --i)
        if (!aForget(fList[std::size_t(i)]))
            removeAt(i);
    mergeEqualNeighbours();
    // Changed is sent even when nothing was forgotten.
    Changed();
}

} // namespace kestrix
