/*
 * Turns a TOptimiseResult into the command's output: a JSON document, or a text summary with a
 * table holding one row per best criterion. It also builds the messages for runs without a valid
 * result. Both outputs walk every criterion index from 0 to kBestCount−1, pairing each TBestInfo
 * with the seed at the same index, and lengths held in micrometres are shown in millimetres. The
 * no-result messages read the engine, not the result: its parameters and materials tell whether
 * counted stock or saw limits could explain the failure.
 */
#include "cli/OptimiseReport.h"

#include "cli/ListCommand.h"
#include "cli/OptimiseOptions.h"
#include "cli/TextTable.h"

#include <QJsonObject>

namespace kestrix::cli {

namespace {

double millimetres(double aLength)
{
    // Micrometres to millimetres: a cut length of 1234567 becomes 1234.567.
    return aLength / 1000.0;
}

QJsonObject bestJson(const TBestInfo &aBest, std::int32_t aSeed)
{
    // Invalid bests still carry every field with "valid" false, so a JSON reader must check
    // "valid" before using the numbers.
    return QJsonObject{{QStringLiteral("valid"), aBest.Valid},
                       {QStringLiteral("num"), aBest.Num},
                       {QStringLiteral("schemes"), aBest.SchemesCount},
                       {QStringLiteral("sheets"), aBest.MatrixCount},
                       {QStringLiteral("materials"), aBest.MaterialCount},
                       {QStringLiteral("waste_percent"), aBest.TrashPct},
                       {QStringLiteral("yield_percent"), aBest.YieldPct},
                       {QStringLiteral("cut_length_mm"), millimetres(aBest.CutLength)},
                       {QStringLiteral("cuts"), aBest.CutCount},
                       {QStringLiteral("packets"), aBest.Packets},
                       {QStringLiteral("points"), aBest.IlPkt},
                       {QStringLiteral("seed"), aSeed}};
}

QString percentText(double aValue)
{
    // Always two decimals: 7.5 becomes "7.50".
    return QString::number(aValue, 'f', 2);
}

QStringList bestRow(const TOptimiseResult &aResult, int aCriterion)
{
    // aCriterion indexes Best and Seeds directly, so it must lie in 0..kBestCount−1. An invalid
    // best gives a row of just the name and "-".
    const TBestInfo &best = aResult.Best[std::size_t(aCriterion)];
    QString name = CriterionName(aCriterion);
    if (aCriterion == aResult.Criterion)
        name += QStringLiteral(" *");
    if (!best.Valid)
        return {name, QStringLiteral("-")};
    return {name,
            QString::number(best.SchemesCount),
            QString::number(best.MatrixCount),
            QString::number(best.MaterialCount),
            percentText(best.TrashPct),
            percentText(best.YieldPct),
            QString::number(millimetres(best.CutLength), 'f', 1),
            QString::number(best.CutCount),
            QString::number(best.Packets),
            QString::number(aResult.Seeds[std::size_t(aCriterion)])};
}

QString countText(std::int64_t aCount, const char *aOne, const char *aMany)
{
    // countText(1, "board", "boards") gives "1 board", 3 gives "3 boards", and 0 takes the plural,
    // "0 boards".
    return QStringLiteral("%1 %2").arg(aCount).arg(QLatin1String(aCount == 1 ? aOne : aMany));
}

// "the stock (2 boards and 1 off-cut) is too small ..." when the boards are counted, else empty.
QString stockReason(const TEngine &aEngine)
{
    // Only counted stock (sheet registry on) can be too small; uncounted stock gives no stock
    // reason.
    if (!aEngine.Params().UseSheetRegistry)
        return {};
    std::int64_t boards = 0;
    std::int64_t offcuts = 0;
    for (const TRectangle *material : aEngine.Materials())
        (aEngine.IsMatrix(*material) ? boards : offcuts) += material->Count;
    QString stock = countText(boards, "board", "boards");
    if (offcuts > 0)
        stock += QStringLiteral(" and ") + countText(offcuts, "off-cut", "off-cuts");
    return QStringLiteral("the stock (%1) is too small for every part").arg(stock);
}

// "the saw's limits (max cut 2000 mm, max rip 100 mm) ..." when the saw has any, else empty; named as
// the options that set them.
QString sawReason(const TEngine &aEngine)
{
    const TCutParams &p = aEngine.Params();
    QStringList limits;
    // kMaxInt means no maximum, and a minimum cut of 0 means none. Each limit that is set adds one
    // phrase in mm.
    if (p.MaxCutLen < kMaxInt)
        limits << QStringLiteral("max cut %1 mm").arg(MillimetreText(p.MaxCutLen));
    if (p.MaxRip < kMaxInt)
        limits << QStringLiteral("max rip %1 mm").arg(MillimetreText(p.MaxRip));
    if (p.MinCut > 0)
        limits << QStringLiteral("min cut %1 mm").arg(MillimetreText(p.MinCut));
    if (limits.isEmpty())
        return {};
    return QStringLiteral("the saw's limits (%1) leave parts that cannot be cut")
        .arg(limits.join(QStringLiteral(", ")));
}

QString threadsText(int aThreads)
{
    // Zero threads means the classic single chain; any other count is worded as "1 thread" or "4
    // threads".
    if (aThreads == 0)
        return QStringLiteral("single chain");
    return countText(aThreads, "thread", "threads");
}

QString bestTable(const TOptimiseResult &aResult)
{
    TTextTable table({{QStringLiteral("Criterion")},
                      {QStringLiteral("Schemes"), true},
                      {QStringLiteral("Sheets"), true},
                      {QStringLiteral("Materials"), true},
                      {QStringLiteral("Waste % excl. leftover"), true},
                      {QStringLiteral("Yield %"), true},
                      {QStringLiteral("Cut length (mm)"), true},
                      {QStringLiteral("Cuts"), true},
                      {QStringLiteral("Packets"), true},
                      {QStringLiteral("Seed"), true}});
    // Invalid criteria still get a row, so the table always has kBestCount rows in criterion
    // order.
    for (int i = 0; i < kBestCount; ++i)
        table.AddRow(bestRow(aResult, i));
    return table.Text();
}

} // namespace

double PassesPerSecond(const TOptimiseResult &aResult)
{
    // A zero or negative elapsed time gives 0 instead of dividing by zero.
    return aResult.Seconds > 0 ? aResult.Passes / aResult.Seconds : 0.0;
}

bool HasValidResult(const TOptimiseResult &aResult)
{
    // Only the chosen criterion counts, so this can be false while other criteria hold valid
    // results.
    return aResult.Best[std::size_t(aResult.Criterion)].Valid;
}

QString NoValidResultMessage(const TEngine &aEngine, int aCriterion)
{
    const QString prefix = QStringLiteral("no valid result: ");
    // The latest pass is the only one "current" looks at; the others may have found a plan.
    if (aCriterion == bsCurrent && aEngine.Best(bsTrashPct).Valid)
        return prefix + QStringLiteral("the latest pass cut no complete plan; the other criteria have one");
    // Stock and saw reasons are alternatives joined by ", or ". With neither present, the generic
    // reason is used.
    QStringList reasons;
    for (const QString &reason : {stockReason(aEngine), sawReason(aEngine)})
        if (!reason.isEmpty())
            reasons << reason;
    if (reasons.isEmpty())
        return prefix + QStringLiteral("no pass found a way to cut every part");
    return prefix + reasons.join(QStringLiteral(", or "));
}

QString TimeRanOutMessage(double aSeconds, double aSetUpSeconds)
{
    const QString prefix = QStringLiteral("no valid result: the time ran out (--seconds %1) ").arg(aSeconds);
    // If setting up used the whole budget (for example 3.10 s of a 3 s run), the optimiser never
    // started; otherwise it started but no pass finished in time.
    if (aSetUpSeconds >= aSeconds)
        return prefix
               + QStringLiteral("before the optimiser started: reading and setting up the order took %1 s; "
                                "give the run more time")
                     .arg(aSetUpSeconds, 0, 'f', 2);
    return prefix
           + QStringLiteral("before the first pass was complete: a pass of this order takes longer; give the run "
                            "more time");
}

QJsonDocument OptimiseJson(const TOptimiseResult &aResult)
{
    QJsonObject best;
    for (int i = 0; i < kBestCount; ++i)
        best.insert(CriterionName(i), bestJson(aResult.Best[std::size_t(i)], aResult.Seeds[std::size_t(i)]));
    // "valid" reflects only the chosen criterion, while "best" has one key per criterion name,
    // including invalid ones.
    return QJsonDocument(QJsonObject{{QStringLiteral("status"), aResult.Status},
                                     {QStringLiteral("message"), aResult.Message},
                                     {QStringLiteral("valid"), HasValidResult(aResult)},
                                     {QStringLiteral("passes"), aResult.Passes},
                                     {QStringLiteral("seconds"), aResult.Seconds},
                                     {QStringLiteral("passes_per_second"), PassesPerSecond(aResult)},
                                     {QStringLiteral("search"), SearchModeName(aResult.Search)},
                                     {QStringLiteral("threads"), aResult.Threads},
                                     {QStringLiteral("criterion"), CriterionName(aResult.Criterion)},
                                     {QStringLiteral("best"), best},
                                     {QStringLiteral("solution"), aResult.Solution}});
}

QString OptimiseSummary(const TOptimiseResult &aResult)
{
    // Names pass through TerminalText, and the micrometre sheet sizes become millimetre text
    // through MillimetreText.
    QString text = QStringLiteral("Order \"%1\" on sheet \"%2\" (%3 x %4 mm)\n")
                       .arg(TerminalText(aResult.OrderName), TerminalText(aResult.SheetName),
                            MillimetreText(aResult.SheetWidth), MillimetreText(aResult.SheetHeight));
    text += QStringLiteral("%1 passes in %2 s (%3 passes per second)\n")
                .arg(aResult.Passes)
                .arg(aResult.Seconds, 0, 'f', 2)
                .arg(PassesPerSecond(aResult), 0, 'f', 1);
    text += QStringLiteral("Search: %1, %2\n\n").arg(SearchModeName(aResult.Search), threadsText(aResult.Threads));
    text += bestTable(aResult);
    text += QStringLiteral("* the chosen criterion\n");
    // The criterion's waste, which decides between results, leaves the rest of the last board out;
    // the solution's statistics (show) count it, and the two differ by that rest.
    text += QStringLiteral("leftover: the unused rest of the last board, which can go back into stock; show counts "
                           "it as waste\n");
    return text;
}

} // namespace kestrix::cli
