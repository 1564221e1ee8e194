#include "solution/uItemStatistics.h"

#include "base/uResourceStrings.h"
#include "model/uDimensionCalc.h"
#include "solution/uQuickSort.h"
#include "solution/uVeneerUsage.h"

#include <QCollator>

namespace kestrix {

namespace {

QString metres(long double aValue)
{
    return GetDimensionCalc()->LongLengthText(duM, double(aValue));
}

QString withUnit(TResString aCaption, const QString &aUnit)
{
    return ResString(aCaption) + QLatin1Char(' ') + aUnit;
}

QString metreUnit()
{
    return GetDimensionCalc()->UnitSymbol(duM);
}

} // namespace

// ---- Rows -----------------------------------------------------------------------------------------

TReportItem::TReportItem(const QString &aName, const QString &aVeneerLengthBrutto, const QString &aVeneerLengthNetto,
                         const QString &aCount)
    : fName(aName),
      fCount(aCount),
      fVeneerLengthN(aVeneerLengthNetto),
      fVeneerLengthB(aVeneerLengthBrutto)
{
}

TCutItemReportItem::TCutItemReportItem(const QString &aName, const QString &aVeneerLengthBrutto,
                                       const QString &aVeneerLengthNetto, const QString &aPeriphery,
                                       const QString &aArea, const QString &aCount)
    : TReportItem(aName, aVeneerLengthBrutto, aVeneerLengthNetto, aCount),
      fArea(aArea),
      fPeriphery(aPeriphery)
{
}

// ---- Groups ---------------------------------------------------------------------------------------

namespace {

struct TGroup
{
    QString Name;
    std::int64_t Count = 0;
    long double Area = 0;
    long double Periphery = 0;
    long double VeneerN = 0;
    long double VeneerB = 0;
};

} // namespace

TListOfCutItemReport::TListOfCutItemReport(const IListOfItemsPtr &aListOfItems)
{
    if (const IListOfElementsPtr elements = Supports<IListOfElements>(aListOfItems))
        fTotalArea = elements->GlobalArea();
    else if (const IListOfWastesPtr wastes = Supports<IListOfWastes>(aListOfItems))
        fTotalArea = wastes->GlobalArea();

    std::vector<TGroup> groups;
    for (int i = 0; aListOfItems && i < aListOfItems->Count(); ++i) {
        const IPtr<ICutItem> item = Supports<ICutItem>(aListOfItems->Get(i));
        if (!item)
            continue;
        // Names group exactly: "Door" and "door" are two groups.
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const TGroup &aGroup) { return aGroup.Name == item->GetName(); });
        if (group == groups.end()) {
            groups.push_back({item->GetName()});
            group = groups.end() - 1;
        }
        const std::int64_t n = item->GetCount();
        group->Count += n;
        group->Area += n * (long double)item->GetArea();
        group->Periphery += n * (long double)item->GetPeriphery();
        if (const IPtr<ICutElement> element = Supports<ICutElement>(item)) {
            group->VeneerN += n * (long double)element->GetLenghtOfVeneerN();
            group->VeneerB += n * (long double)element->GetLenghtOfVeneerB();
        }
    }
    const IDimensionCalcPtr calc = GetDimensionCalc();
    for (const TGroup &group : groups) {
        Add(New<TCutItemReportItem>(group.Name, metres(group.VeneerB), metres(group.VeneerN), metres(group.Periphery),
                                    calc->AreaText(double(group.Area)), QString::number(group.Count)));
        fTotalCount = int(fTotalCount + group.Count);
        fTotalPeriphery += group.Periphery;
        fTotalVeneerNetto += group.VeneerN;
        fTotalVeneerbrutto += group.VeneerB;
    }
}

void TListOfCutItemReport::Exchange(int aIndex1, int aIndex2)
{
    if (aIndex1 < 0 || aIndex2 < 0 || aIndex1 >= Count() || aIndex2 >= Count())
        return;
    std::swap(fCutItemReportItemList[std::size_t(aIndex1)], fCutItemReportItemList[std::size_t(aIndex2)]);
}

ICutItemReportItemPtr TListOfCutItemReport::Get(int aIndex) const
{
    if (aIndex < 0 || aIndex >= Count())
        return nullptr;
    return fCutItemReportItemList[std::size_t(aIndex)];
}

void TListOfCutItemReport::Insert(int aIndex, const ICutItemReportItemPtr &aItem)
{
    const int index = std::clamp(aIndex, 0, Count());
    fCutItemReportItemList.insert(fCutItemReportItemList.begin() + index, aItem);
}

void TListOfCutItemReport::Add(const ICutItemReportItemPtr &aItem)
{
    fCutItemReportItemList.push_back(aItem);
}

// ---- The list report's table ----------------------------------------------------------------------

TListOfCutItemReportItems::TListOfCutItemReportItems(const IListOfItemsPtr &aListOfItems)
{
    IPtr<TListOfCutItemReport> list = New<TListOfCutItemReport>(aListOfItems);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<ICutItemReportItemPtr> &rows = list->Rows();
    QuickSortRange(rows, 0, int(rows.size()) - 1, [&](const ICutItemReportItemPtr &a, const ICutItemReportItemPtr &b) {
        const int result = collator.compare(a->GetName(), b->GetName());
        return result < 0 ? -1 : (result > 0 ? 1 : 0);
    });
    const IDimensionCalcPtr calc = GetDimensionCalc();
    list->Insert(0, New<TCutItemReportItem>(ResString(TResString::ReportName),
                                            withUnit(TResString::ReportVeneerWithAdditing, metreUnit()),
                                            withUnit(TResString::ReportVeneer, metreUnit()),
                                            withUnit(TResString::ReportPeriphery, metreUnit()),
                                            withUnit(TResString::ReportArea, calc->AreaUnitText()),
                                            withUnit(TResString::ReportCount, ResString(TResString::Pieces))));
    list->Add(New<TCutItemReportItem>(ResString(TResString::ReportSummary), metres(list->TotalVeneerBrutto()),
                                      metres(list->TotalVeneerNetto()), metres(list->TotalPeriphery()),
                                      calc->AreaText(double(list->TotalArea())), QString::number(list->TotalCount())));
    fList = list;
}

// ---- Veneer rows ----------------------------------------------------------------------------------

TElementsVeneerReportItems::TElementsVeneerReportItems(const IListOfElementsPtr &aElements, bool aWithHeader,
                                                       bool aHeaderWithUnits)
{
    if (aWithHeader) {
        const QString metre = aHeaderWithUnits ? QLatin1Char(' ') + metreUnit() : QString();
        const QString count = ResString(TResString::ReportCount)
                              + (aHeaderWithUnits ? QLatin1Char(' ') + ResString(TResString::Pieces) : QString());
        fReportItemList.push_back(New<TElementVeneersReportItem>(
            ResString(TResString::ReportName), ResString(TResString::ReportVeneerWithAdditing) + metre,
            ResString(TResString::ReportVeneer) + metre, count));
    }
    const TSearchVeneersInList usage(aElements, true);
    const auto addRow = [&](const TVeneerReportItem &aItem) {
        fReportItemList.push_back(New<TElementVeneersReportItem>(aItem.Name, metres(aItem.LengthB),
                                                                 metres(aItem.LengthN), QString::number(aItem.Count)));
    };
    for (const TVeneerReportItem &item : usage.Missing())
        addRow(item);
    for (const TVeneerReportItem &item : usage.Known())
        addRow(item);
    fReportItemList.push_back(New<TElementVeneersReportItem>(ResString(TResString::ReportSummary),
                                                             metres(usage.TotalLengthB()), metres(usage.TotalLengthN()),
                                                             QString::number(usage.TotalCount())));
}

IElementVeneersReportItemPtr TElementsVeneerReportItems::Get(int aIndex) const
{
    if (aIndex < 0 || aIndex >= Count())
        return nullptr;
    return fReportItemList[std::size_t(aIndex)];
}

// ---- Makers ---------------------------------------------------------------------------------------

IListOfCutItemReportItemsPtr MakeElementStatistics(const IListOfItemsPtr &aList)
{
    if (!Supports<IListOfElements>(aList))
        return nullptr;
    return New<TListOfElementsReportItems>(aList);
}

IListOfCutItemReportItemsPtr MakeWasteStatistics(const IListOfItemsPtr &aList)
{
    if (!Supports<IListOfWastes>(aList))
        return nullptr;
    return New<TListOfWastesReportItems>(aList);
}

IListOfCutItemReportItemsPtr MakeItemStatistics(const IListOfItemsPtr &aList)
{
    if (IListOfCutItemReportItemsPtr elements = MakeElementStatistics(aList))
        return elements;
    return MakeWasteStatistics(aList);
}

IElementsVeneerReportItemsPtr MakeVeneerStatistics(const IListOfElementsPtr &aElements, bool aWithHeader,
                                                   bool aHeaderWithUnits)
{
    if (!aElements)
        return nullptr;
    return New<TElementsVeneerReportItems>(aElements, aWithHeader, aHeaderWithUnits);
}

} // namespace kestrix
