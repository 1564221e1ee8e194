#pragma once
// The statistics of a whole solution as caption-value-unit lines, for the solution values report and
// the solution report view.

#include "solution/uCutSolution.h"

#include <QList>
#include <QString>

namespace kestrix {

enum TReportValue : std::uint8_t {
    rvaEmptyLine,
    rvaSolution,
    rvaSchemeCount,
    rvaMaterialCount,
    rvaSheetCount,
    rvaMaterialArea,
    rvaPerformance,
    rvaTrashPrecent,
    rvaCurfTrashPrecent,
    rvaCutCount,
    rvaCutLength,
    rvaPackageCount,
    rvaParts,
    rvaPartsCount,
    rvaPartsArea,
    rvaPartsAreaNetto,
    rvaVeneers,
    rvaVeneersItem,
    rvaVeneerCount,
    rvaVeneerLengthN,
    rvaVeneerLengthB,
    rvaWaste,
    rvaWasteCount,
    rvaWasteArea,
    rvaWasteProductionCount,
    rvaWasteProductionArea,
};

struct TReportValueItem
{
    TReportValue rviRecordKind = rvaEmptyLine;
    QString rviRecordCaption;
    QString rviRecordValue;
    QString rviRecordUnit;
    friend bool operator==(const TReportValueItem &, const TReportValueItem &) = default;
};

using TReportValueItems = QList<TReportValueItem>;

// A group caption: it stands alone on its line and heads the lines below it (printed and shown bold).
bool IsReportValueHeading(const TReportValueItem &aItem);

// The lines of aSolution: totals of the solution, the order's parts, its veneers and the waste. Empty
// for no solution.
TReportValueItems BuildSolutionStatistics(const ICutSolutionPtr &aSolution);

} // namespace kestrix
