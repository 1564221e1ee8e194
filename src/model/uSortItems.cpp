// Display-order sorts of the lists. Only the mapper is permuted: storage order, and with it Find, Get and
// the files, stay as they are.

#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"

#include <QCollator>

#include <algorithm>
#include <functional>
#include <vector>

namespace kestrix {

namespace {

template <class T>
int compareValues(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Names sort as a reader of the user's language expects, without regard to letter case.
class TNameOrder
{
public:
    TNameOrder() { fCollator.setCaseSensitivity(Qt::CaseInsensitive); }
    int operator()(const QString &a, const QString &b) const { return compareValues(fCollator.compare(a, b), 0); }

private:
    QCollator fCollator;
};

// Key of one kind for the items at two storage indexes; 0 when the kind does not tell them apart.
using TKeyCompare = std::function<int(TCutItemSortKind, IInterface *, int, IInterface *, int)>;

// The item's key of the chosen kind; ties are broken by every other kind in ascending order.
int compareItems(const TKeyCompare &aKey, TCutItemSortKind aKind, IInterface *a, int aIndex, IInterface *b, int bIndex)
{
    int result = aKey(aKind, a, aIndex, b, bIndex);
    for (int kind = ciskName; result == 0 && kind <= ciskModificationTime; ++kind)
        if (kind != aKind)
            result = aKey(TCutItemSortKind(kind), a, aIndex, b, bIndex);
    return result;
}

using TItemCompare = std::function<int(IInterface *, int, IInterface *, int)>;

// Quicksort over the display positions low .. high, exchanging mapper entries.
void quickSort(IListOfItems *aList, int aLow, int aHigh, const TItemCompare &aCompare)
{
    const IIntegerArrayPtr mapper = aList->Mapper();
    auto at = [&](int aPosition) { return aList->Get(mapper->Get(aPosition)); };
    int low = aLow;
    while (low < aHigh) {
        int i = low;
        int j = aHigh;
        const int pivotIndex = mapper->Get((low + aHigh) / 2);
        const IInterfacePtr pivot = aList->Get(pivotIndex);
        do {
            while (aCompare(at(i).get(), mapper->Get(i), pivot.get(), pivotIndex) < 0)
                ++i;
            while (aCompare(at(j).get(), mapper->Get(j), pivot.get(), pivotIndex) > 0)
                --j;
            if (i <= j) {
                mapper->Exchange(i, j);
                ++i;
                --j;
            }
        } while (i <= j);
        if (low < j)
            quickSort(aList, low, j, aCompare);
        low = i;
    }
}

void sortList(IListOfItems *aList, int aFirstPosition, const TItemCompare &aCompare)
{
    if (!aList || !aList->Mapper())
        return;
    quickSort(aList, aFirstPosition, aList->Mapper()->Length() - 1, aCompare);
}

// Sorts display positions aFirstPosition .. end by the key of aKind with its tie-breaks.
void sortByKey(IListOfItems *aList, int aFirstPosition, const TKeyCompare &aKey, TCutItemSortKind aKind, bool aReverse)
{
    sortList(aList, aFirstPosition, [&](IInterface *a, int aIndex, IInterface *b, int bIndex) {
        const int result = compareItems(aKey, aKind, a, aIndex, b, bIndex);
        return aReverse ? -result : result;
    });
}

int veneerEdgeKey(TCutItemSortKind aKind, ICutElement *a, ICutElement *b)
{
    auto edge = [aKind](ICutElement *aElement) {
        const IElementVeneerPtr veneer = aElement->GetElementVeneer();
        if (!veneer)
            return QUuid();
        switch (aKind) {
        case ciskVeneerTop:
            return veneer->GetTopVeneerGUID();
        case ciskVeneerBottom:
            return veneer->GetBottomVeneerGUID();
        case ciskVeneerRight:
            return veneer->GetRightVeneerGUID();
        default:
            return veneer->GetLeftVeneerGUID();
        }
    };
    const IListOfVeneerPtr veneers = GlobalVeneerList();
    const int indexA = veneers->IndexOfVeneerID(edge(a));
    const int indexB = veneers->IndexOfVeneerID(edge(b));
    if (indexA >= 0 && indexB >= 0)
        return compareValues(indexA, indexB);
    if (indexA >= 0)
        return 1;
    return indexB >= 0 ? -1 : 0;
}

} // namespace

void SortCutItems(IListOfItems *aList, TCutItemSortKind aKind, bool aReverse)
{
    if (!aList || !aList->Mapper())
        return;
    // The order is total (ties end at the storage index), so any sort gives the same permutation: each
    // item is looked up and cast once, not at every comparison, which a list of thousands needs.
    struct TEntry
    {
        IInterfacePtr Holder;
        ICutItem *Item = nullptr;
        ICutElement *Element = nullptr;
    };
    std::vector<TEntry> entries(std::size_t(aList->Count()));
    for (int i = 0; i < aList->Count(); ++i) {
        TEntry &entry = entries[std::size_t(i)];
        entry.Holder = aList->Get(i);
        entry.Item = dynamic_cast<ICutItem *>(entry.Holder.get());
        entry.Element = dynamic_cast<ICutElement *>(entry.Holder.get());
    }
    const TNameOrder names;
    const auto key = [&](int aK, int aIndexA, int aIndexB) {
        const TEntry &entryA = entries[std::size_t(aIndexA)];
        const TEntry &entryB = entries[std::size_t(aIndexB)];
        ICutItem *a = entryA.Item;
        ICutItem *b = entryB.Item;
        if (!a || !b)
            return 0;
        ICutElement *elementA = entryA.Element;
        ICutElement *elementB = entryB.Element;
        switch (aK) {
        case ciskName: return names(a->GetName(), b->GetName());
        case ciskWidth: return compareValues(a->GetWidth(), b->GetWidth());
        case ciskHeight: return compareValues(a->GetHeight(), b->GetHeight());
        case ciskStructure:
            return elementA && elementB ? compareValues(elementA->GetStructure(), elementB->GetStructure()) : 0;
        case ciskCount: return compareValues(a->GetCount(), b->GetCount());
        case ciskArea: return compareValues(a->GetArea(), b->GetArea());
        case ciskTime: return compareValues(aIndexA, aIndexB);
        case ciskVeneerTop:
        case ciskVeneerBottom:
        case ciskVeneerRight:
        case ciskVeneerLeft: return elementA && elementB ? veneerEdgeKey(TCutItemSortKind(aK), elementA, elementB) : 0;
        default: return 0;
        }
    };
    const auto compare = [&](int aIndexA, int aIndexB) {
        int result = key(aKind, aIndexA, aIndexB);
        for (int kind = ciskName; result == 0 && kind <= ciskModificationTime; ++kind)
            if (kind != aKind)
                result = key(kind, aIndexA, aIndexB);
        return aReverse ? -result : result;
    };
    const IIntegerArrayPtr mapper = aList->Mapper();
    std::vector<int> order;
    order.reserve(std::size_t(mapper->Length()));
    for (int position = 0; position < mapper->Length(); ++position) {
        const int index = mapper->Get(position);
        if (index < 0 || index >= aList->Count())
            return; // a mapper that does not match its list is left as it is
        order.push_back(index);
    }
    std::sort(order.begin(), order.end(), [&](int a, int b) { return compare(a, b) < 0; });
    mapper->Clear();
    for (int index : order)
        mapper->Add(index);
}

void SortStorageSheets(IListOfStorageSheets *aList, TCutItemSortKind aKind, bool aReverse)
{
    const TNameOrder names;
    const TKeyCompare key = [&](TCutItemSortKind aK, IInterface *aA, int aIndexA, IInterface *aB, int aIndexB) {
        auto *sheetA = dynamic_cast<IStorageSheet *>(aA);
        auto *sheetB = dynamic_cast<IStorageSheet *>(aB);
        if (!sheetA || !sheetB)
            return 0;
        const ICutMaterialPtr a = sheetA->GetMaterial();
        const ICutMaterialPtr b = sheetB->GetMaterial();
        switch (aK) {
        case ciskName:
            return a && b ? names(a->GetName(), b->GetName()) : 0;
        case ciskWidth:
            return a && b ? compareValues(a->GetWidth(), b->GetWidth()) : 0;
        case ciskHeight:
            return a && b ? compareValues(a->GetHeight(), b->GetHeight()) : 0;
        case ciskStructure: {
            const ISheetSettingsPtr settingsA = sheetA->GetSettings();
            const ISheetSettingsPtr settingsB = sheetB->GetSettings();
            return settingsA && settingsB
                       ? compareValues(settingsA->GetSheetStructur(), settingsB->GetSheetStructur())
                       : 0;
        }
        case ciskCount:
            return a && b ? compareValues(a->GetCount(), b->GetCount()) : 0;
        case ciskArea:
            return a && b ? compareValues(a->GetArea(), b->GetArea()) : 0;
        case ciskCountOfOders:
            return compareValues(sheetA->ElementSetCount(), sheetB->ElementSetCount());
        case ciskTime:
            return compareValues(aIndexA, aIndexB);
        default:
            return 0;
        }
    };
    sortByKey(aList, 0, key, aKind, aReverse);
}

void SortVeneers(IListOfVeneer *aList, TCutItemSortKind aKind, bool aReverse)
{
    if (!aList || aList->Count() < 3)
        return;
    const TNameOrder names;
    const TKeyCompare key = [&](TCutItemSortKind aK, IInterface *aA, int, IInterface *aB, int) {
        auto *a = dynamic_cast<IVeneer *>(aA);
        auto *b = dynamic_cast<IVeneer *>(aB);
        if (!a || !b)
            return 0;
        switch (aK) {
        case ciskName:
            return names(a->GetName(), b->GetName());
        case ciskWidth:
            return compareValues(a->GetWidth(), b->GetWidth());
        case ciskHeight:
            return compareValues(a->GetReportAdd(), b->GetReportAdd());
        case ciskCount:
            return compareValues(a->GetDesignIndex(), b->GetDesignIndex());
        default:
            return 0;
        }
    };
    // The "no veneer" entry and the default veneer keep the first two places.
    sortByKey(aList, 2, key, aKind, aReverse);
}

void SortElementSets(IListOfElementSets *aList, TCutItemSortKind aKind, bool aUsedLast, bool aByFileTimes,
                     bool aReverse)
{
    const TNameOrder names;
    const TKeyCompare key = [&](TCutItemSortKind aK, IInterface *aA, int aIndexA, IInterface *aB, int aIndexB) {
        auto *a = dynamic_cast<IListOfElements *>(aA);
        auto *b = dynamic_cast<IListOfElements *>(aB);
        if (!a || !b)
            return 0;
        switch (aK) {
        case ciskName:
            return names(a->GetName(), b->GetName());
        case ciskCount:
            return compareValues(a->Count(), b->Count());
        case ciskTime:
            // Later files first.
            return aByFileTimes ? compareValues(b->GetFileCreationTime(), a->GetFileCreationTime())
                                : compareValues(aIndexA, aIndexB);
        case ciskModificationTime:
            return aByFileTimes ? compareValues(b->GetFileLastModificationTime(), a->GetFileLastModificationTime())
                                : compareValues(aIndexA, aIndexB);
        default:
            return 0;
        }
    };
    sortList(aList, 0, [&](IInterface *a, int aIndex, IInterface *b, int bIndex) {
        int result = 0;
        if (aUsedLast && aByFileTimes) {
            auto *setA = dynamic_cast<IListOfElements *>(a);
            auto *setB = dynamic_cast<IListOfElements *>(b);
            if (setA && setB)
                result = compareValues(setA->GetUsed(), setB->GetUsed());
        }
        if (result == 0)
            result = compareItems(key, aKind, a, aIndex, b, bIndex);
        return aReverse ? -result : result;
    });
}

} // namespace kestrix
