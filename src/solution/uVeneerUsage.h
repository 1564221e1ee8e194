#pragma once
// Which edge veneers a list of elements uses and how much of each: the table behind the veneer legend
// of a scheme and the veneer rows of the reports.

#include "model/Kestrix_TLB.h"

#include <QString>
#include <QUuid>

#include <cstdint>
#include <vector>

namespace kestrix {

struct TVeneerReportItem
{
    QUuid ID;
    int RepAdd = 0;
    int Width = 0;
    QString Name;
    std::int64_t Count = 0;
    std::int64_t LengthN = 0; // edge length × count
    std::int64_t LengthB = 0; // (edge length + report addition) × count
};

class TSearchVeneersInList
{
public:
    // The veneers on the edges of aElements, each piece counted aElement count times. With
    // aLeaveOutNoVeneer the "no veneer" entry (the first of the veneer list) is not listed and adds
    // nothing to the totals.
    TSearchVeneersInList(const std::vector<ICutElementPtr> &aElements, bool aLeaveOutNoVeneer);
    // The same for an element list.
    TSearchVeneersInList(const IListOfElementsPtr &aElements, bool aLeaveOutNoVeneer);
    // The same for the leaves of a scheme, one piece per leaf.
    static TSearchVeneersInList OfPieces(const std::vector<ICutElementPtr> &aPieces, bool aLeaveOutNoVeneer);

    // Veneers of the veneer list, in its display order.
    const std::vector<TVeneerReportItem> &Known() const { return fKnown; }
    // Veneers missing from the veneer list, in order of first use, named "veneer no exist 1", ...
    const std::vector<TVeneerReportItem> &Missing() const { return fMissing; }
    std::int64_t TotalCount() const { return fTotalCount; }
    std::int64_t TotalLengthN() const { return fTotalLengthN; }
    std::int64_t TotalLengthB() const { return fTotalLengthB; }

private:
    TSearchVeneersInList() = default;
    void addElement(const ICutElementPtr &aElement, std::int64_t aCount, bool aLeaveOutNoVeneer);
    void addEdge(const QUuid &aID, std::int64_t aLength, std::int64_t aCount, bool aLeaveOutNoVeneer);

    std::vector<TVeneerReportItem> fKnown;
    std::vector<int> fKnownPositions;
    std::vector<TVeneerReportItem> fMissing;
    std::int64_t fTotalCount = 0;
    std::int64_t fTotalLengthN = 0;
    std::int64_t fTotalLengthB = 0;
};

} // namespace kestrix
