/*
 * Tallies the edge veneers used by a set of elements. Both constructors and OfPieces pass each
 * non-null element to addElement, which hands its four edges to addEdge with the edge length and a
 * multiplicity. addEdge looks each veneer identifier up in the global veneer list. Veneers found
 * there are kept in fKnown, sorted by display position through the parallel fKnownPositions.
 * Identifiers not found are kept in fMissing. Each edge adds its count and both lengths to its
 * entry and to the running totals.
 */
#include "solution/uVeneerUsage.h"

#include "base/uResourceStrings.h"
#include "model/uGlobalLists.h"

#include <algorithm>

namespace kestrix {

// Each element counts GetCount times, so its edges are multiplied by the element's piece count.
TSearchVeneersInList::TSearchVeneersInList(const std::vector<ICutElementPtr> &aElements, bool aLeaveOutNoVeneer)
{
    for (const ICutElementPtr &element : aElements)
        if (element)
            addElement(element, element->GetCount(), aLeaveOutNoVeneer);
}

// A null list adds nothing, and null elements are skipped.
TSearchVeneersInList::TSearchVeneersInList(const IListOfElementsPtr &aElements, bool aLeaveOutNoVeneer)
{
    for (int i = 0; aElements && i < aElements->Count(); ++i)
        if (const ICutElementPtr element = aElements->GetElement(i))
            addElement(element, element->GetCount(), aLeaveOutNoVeneer);
}

// Uses the private default constructor, then counts each piece once, whatever its GetCount.
TSearchVeneersInList TSearchVeneersInList::OfPieces(const std::vector<ICutElementPtr> &aPieces, bool aLeaveOutNoVeneer)
{
    TSearchVeneersInList usage;
    for (const ICutElementPtr &piece : aPieces)
        if (piece)
            usage.addElement(piece, 1, aLeaveOutNoVeneer);
    return usage;
}

void TSearchVeneersInList::addElement(const ICutElementPtr &aElement, std::int64_t aCount, bool aLeaveOutNoVeneer)
{
    // An element without a veneer record adds nothing to any entry or total.
    const IElementVeneerPtr veneer = aElement->GetElementVeneer();
    if (!veneer)
        return;
    const std::int64_t width = aElement->GetWidth();
    const std::int64_t height = aElement->GetHeight();
    // The right and left edges run along the height and the top and bottom along the width: a 600
    // × 400 element adds 400 to each side veneer and 600 to the top and bottom ones.
    addEdge(veneer->GetRightVeneerGUID(), height, aCount, aLeaveOutNoVeneer);
    addEdge(veneer->GetLeftVeneerGUID(), height, aCount, aLeaveOutNoVeneer);
    addEdge(veneer->GetTopVeneerGUID(), width, aCount, aLeaveOutNoVeneer);
    addEdge(veneer->GetBottomVeneerGUID(), width, aCount, aLeaveOutNoVeneer);
}

void TSearchVeneersInList::addEdge(const QUuid &aID, std::int64_t aLength, std::int64_t aCount, bool aLeaveOutNoVeneer)
{
    const IListOfVeneerPtr veneers = GlobalVeneerList();
    // Without a global veneer list, every identifier is listed as missing.
    const int index = veneers ? veneers->IndexOfVeneerID(aID) : -1;
    // Only list index 0 is left out; an identifier that is not in the list is still listed as
    // missing.
    if (index == 0 && aLeaveOutNoVeneer)
        return;
    TVeneerReportItem *item = nullptr;
    if (index >= 0) {
        const auto found =
            std::find_if(fKnown.begin(), fKnown.end(), [&](const TVeneerReportItem &aItem) { return aItem.ID == aID; });
        if (found != fKnown.end()) {
            item = &*found;
        } else {
            const IVeneerPtr veneer = veneers->GetVeneerIdx(index);
            const IIntegerArrayPtr mapper = veneers->Mapper();
            // Without a mapper, the list index is the display position; with one, the position is
            // the mapper's index of this list index.
            const int position = mapper ? mapper->IndexOfValue(index) : index;
            TVeneerReportItem entry;
            entry.ID = aID;
            entry.RepAdd = veneer->GetReportAdd();
            entry.Width = veneer->GetWidth();
            entry.Name = veneer->GetName();
            // In the veneer list's display order: before the first entry shown at the same place or later.
            const auto at = std::find_if(fKnownPositions.begin(), fKnownPositions.end(),
                                         [&](int aPosition) { return aPosition >= position; });
            const auto offset = at - fKnownPositions.begin();
            // fKnownPositions and fKnown keep the same length and order, so the offset found in
            // one is the insertion point in the other: positions {2, 5} and a new 3 give offset 1
            // and {2, 3, 5}.
            fKnownPositions.insert(at, position);
            // The pointer is used at once below, before a later insert can move the vector's
            // elements.
            item = &*fKnown.insert(fKnown.begin() + offset, entry);
        }
    } else {
        const auto found = std::find_if(fMissing.begin(), fMissing.end(),
                                        [&](const TVeneerReportItem &aItem) { return aItem.ID == aID; });
        if (found != fMissing.end()) {
            item = &*found;
        } else {
            TVeneerReportItem entry;
            entry.ID = aID;
            // Unknown identifiers are numbered in order of first use: the second one gets the
            // number 2.
            entry.Name = ResString(TResString::VeneerNoExist) + QLatin1Char(' ') + QString::number(fMissing.size() + 1);
            fMissing.push_back(entry);
            item = &fMissing.back();
        }
    }
    item->Count += aCount;
    item->LengthN += aLength * aCount;
    // Missing veneers keep RepAdd 0, so their LengthB equals their LengthN.
    item->LengthB += (aLength + item->RepAdd) * aCount;
    fTotalCount += aCount;
    fTotalLengthN += aLength * aCount;
    fTotalLengthB += (aLength + item->RepAdd) * aCount;
}

} // namespace kestrix
