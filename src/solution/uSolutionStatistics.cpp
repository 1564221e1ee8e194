/*
 * Builds the statistics lines of a whole solution. wasteTotals sums, over every scheme, the
 * material area, kerf area and waste counts, each weighted by how often that scheme is cut.
 * BuildSolutionStatistics combines those sums with the solution's own values into a flat, ordered
 * list of caption-value-unit items. TRows collects the items and looks each caption up through
 * captionOf. Empty lines and heading items, whose value and unit are empty, group the items into
 * solution, parts, veneers and waste sections. IsReportValueHeading lets views and printers tell a
 * heading from a data line by the item's shape alone.
 */
#include "solution/uSolutionStatistics.h"

#include "base/uResourceStrings.h"
#include "model/uDimensionCalc.h"
#include "solution/uItemStatistics.h"
#include "solution/uSolutionObserver.h"

namespace kestrix {

namespace {

// Sums over all schemes of a solution, each scheme's share multiplied by its TSchemeValues::Count,
// the number of times it is cut.
struct TWasteTotals
{
    double MaterialArea = 0;
    double KerfArea = 0;
    std::int64_t WasteCount = 0;
    double WasteArea = 0;
    std::int64_t ProductionCount = 0;
    double ProductionArea = 0;
};

TWasteTotals wasteTotals(const ICutSolutionPtr &aSolution)
{
    TWasteTotals totals;
    for (int s = 0; s < aSolution->GetSchemeCount(); ++s) {
        const ICutSchemePtr scheme = aSolution->GetScheme(s);
        const TSchemeValues values = scheme->GetSchemeValues();
        // Count is taken as a double so the area products are computed in floating point; the
        // integer counts below use values.Count directly.
        const double count = values.Count;
        const ICutMaterialPtr material = scheme->GetMaterial();
        // A scheme without a material adds no area, but its wastes are still counted below.
        const double area = material ? material->GetArea() : 0.0;
        totals.MaterialArea += count * area;
        // The kerf area comes from the scheme's kerf percentage of its board area: count 3, 2.5
        // percent and area 2.0 give 3 × 2.5 × 2.0 / 100 = 0.15.
        totals.KerfArea += count * values.TrashCurfPercent * area / 100;
        // Widened to 64 bits before multiplying, so cuts × wastes per scheme is not computed in
        // int.
        totals.WasteCount += std::int64_t(values.Count) * scheme->GetWasteCount();
        for (int w = 0; w < scheme->GetWasteCount(); ++w) {
            const ICutWastePtr waste = scheme->GetWaste(w);
            totals.WasteArea += count * waste->GetArea();
            if (waste->GetUseInProduction()) {
                // A waste marked for use in production counts once for every cut of its scheme.
                totals.ProductionCount += values.Count;
                totals.ProductionArea += count * waste->GetArea();
            }
        }
    }
    return totals;
}

// Kinds without a case, such as rvaEmptyLine and rvaVeneersItem, fall back to the solution
// caption; those two kinds are added through Empty and AddNamed, which do not call this.
TResString captionOf(TReportValue aKind)
{
    switch (aKind) {
    case rvaSolution:
        return TResString::StatSolution;
    case rvaSchemeCount:
        return TResString::StatSchemeCount;
    case rvaMaterialCount:
        return TResString::StatMaterialCount;
    case rvaSheetCount:
        return TResString::StatSheetCount;
    case rvaMaterialArea:
        return TResString::StatMaterialArea;
    case rvaPerformance:
        return TResString::StatPerformance;
    case rvaTrashPrecent:
        return TResString::StatTrashPrecent;
    case rvaCurfTrashPrecent:
        return TResString::StatCurfTrashPrecent;
    case rvaCutCount:
        return TResString::StatCutCount;
    case rvaCutLength:
        return TResString::StatCutLength;
    case rvaPackageCount:
        return TResString::StatPackageCount;
    case rvaParts:
        return TResString::StatParts;
    case rvaPartsCount:
        return TResString::StatPartsCount;
    case rvaPartsArea:
        return TResString::StatPartsArea;
    case rvaPartsAreaNetto:
        return TResString::StatPartsAreaNetto;
    case rvaVeneers:
        return TResString::StatVeneers;
    case rvaVeneerCount:
        return TResString::StatVeneerCount;
    case rvaVeneerLengthN:
        return TResString::StatVeneerLengthN;
    case rvaVeneerLengthB:
        return TResString::StatVeneerLengthB;
    case rvaWaste:
        return TResString::StatWaste;
    case rvaWasteCount:
        return TResString::StatWasteCount;
    case rvaWasteArea:
        return TResString::StatWasteArea;
    case rvaWasteProductionCount:
        return TResString::StatWasteProductionCount;
    case rvaWasteProductionArea:
        return TResString::StatWasteProductionArea;
    default:
        return TResString::StatSolution;
    }
}

// Appends report items in the order of the calls; Take moves the list out and leaves the collector
// empty.
class TRows
{
public:
    // An empty line has an empty caption, so IsReportValueHeading is false for it.
    void Empty() { fRows.append({rvaEmptyLine, {}, {}, {}}); }
    // Called without a value and a unit, this adds a heading line.
    void Add(TReportValue aKind, const QString &aValue = {}, const QString &aUnit = {})
    {
        fRows.append({aKind, ResString(captionOf(aKind)), aValue, aUnit});
    }
    // The caption comes from the caller instead of the resource table; it is used for the
    // per-veneer lines.
    void AddNamed(TReportValue aKind, const QString &aCaption, const QString &aValue, const QString &aUnit)
    {
        fRows.append({aKind, aCaption, aValue, aUnit});
    }
    TReportValueItems Take() { return std::move(fRows); }

private:
    TReportValueItems fRows;
};

} // namespace

// A veneer line is never a heading, even with an empty value and unit, because its caption is a
// veneer name, not a group title.
bool IsReportValueHeading(const TReportValueItem &aItem)
{
    return aItem.rviRecordValue.isEmpty() && aItem.rviRecordUnit.isEmpty() && aItem.rviRecordKind != rvaVeneersItem
           && !aItem.rviRecordCaption.isEmpty();
}

TReportValueItems BuildSolutionStatistics(const ICutSolutionPtr &aSolution)
{
    if (!aSolution)
        return {};
    const IDimensionCalcPtr calc = GetDimensionCalc();
    const QString pcs = ResString(TResString::Pieces);
    const QString squareMetres = calc->UnitSymbol(duSqM);
    const QString metres = calc->UnitSymbol(duM);
    const QString percent = QStringLiteral("%");
    const TSolutionValues values = aSolution->GetSolutionValues();
    const TWasteTotals totals = wasteTotals(aSolution);
    // The kerf share is the summed kerf area over the summed material area, so schemes weigh by
    // their area and count. A total material area of zero gives 0.
    const double kerfPercent = totals.MaterialArea != 0 ? totals.KerfArea * 100 / totals.MaterialArea : 0.0;
    // The task may be null: the part rows then show zeros, and there are no veneer lines.
    const ICutTaskPtr task = aSolution->GetCutTask();

    TRows rows;
    rows.Empty();
    rows.Add(rvaSolution);
    rows.Empty();
    rows.Add(rvaSchemeCount, QString::number(aSolution->GetSchemeCount()));
    rows.Add(rvaMaterialCount, QString::number(values.MaterialCount), pcs);
    rows.Add(rvaSheetCount, QString::number(values.SheetCount), pcs);
    rows.Add(rvaMaterialArea, calc->AreaText(totals.MaterialArea), squareMetres);
    rows.Add(rvaPerformance, PercentText(aSolution->GetYieldPercent()), percent);
    rows.Add(rvaTrashPrecent, PercentText(aSolution->GetSolutionTrashPercent()), percent);
    rows.Add(rvaCurfTrashPrecent, PercentText(kerfPercent), percent);
    rows.Add(rvaCutCount, QString::number(values.CutCount), pcs);
    // The cut length is a 64-bit value shown in metres.
    rows.Add(rvaCutLength, calc->LengthTextInUnit64(duM, values.CutLenght), metres);
    rows.Add(rvaPackageCount, QString::number(values.PackageCount), pcs);
    rows.Empty();
    rows.Add(rvaParts);
    rows.Empty();
    rows.Add(rvaPartsCount, QString::number(task ? task->GetTotalElementsCount() : 0), pcs);
    rows.Add(rvaPartsArea, calc->AreaText(task ? task->GetElementsArea() : 0.0), squareMetres);
    rows.Add(rvaPartsAreaNetto, calc->AreaText(task ? task->GetElementsAreaNetto() : 0.0), squareMetres);
    rows.Empty();
    rows.Add(rvaVeneers);
    rows.Empty();
    if (const IElementsVeneerReportItemsPtr veneers =
            MakeVeneerStatistics(task ? task->GetElements() : nullptr, false, false)) {
        const int count = veneers->Count();
        // The empty lines go after the last two items. With count 4 they follow items 2 and 3.
        // With count 1 one follows item 0, since i >= -1 holds.
        for (int i = 0; i < count; ++i) {
            const IElementVeneersReportItemPtr row = veneers->Get(i);
            // Each veneer line shows the item's name and its GetVeneerLengthB text, with the metre
            // symbol as its unit.
            rows.AddNamed(rvaVeneersItem, row->GetName(), row->GetVeneerLengthB(), metres);
            // The summary stands apart from the veneers above it and from what follows.
            if (i >= count - 2)
                rows.Empty();
        }
    }
    // Without veneer lines, the waste heading follows the empty line under the veneers heading.
    rows.Add(rvaWaste);
    rows.Empty();
    rows.Add(rvaWasteCount, QString::number(totals.WasteCount), pcs);
    rows.Add(rvaWasteArea, calc->AreaText(totals.WasteArea), squareMetres);
    rows.Add(rvaWasteProductionCount, QString::number(totals.ProductionCount), pcs);
    rows.Add(rvaWasteProductionArea, calc->AreaText(totals.ProductionArea), squareMetres);
    return rows.Take();
}

} // namespace kestrix
