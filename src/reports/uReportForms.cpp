/*
 * Builds the default table of report makers. Each TReportId maps to a maker that constructs a new
 * report object of its class on every call. Several ids share a class and differ only in a
 * constructor argument. The four element tables all use TListOfElementsTableReport with different
 * TSource values. SolutionValues and ValueList both make a TValuesReport.
 */
#include "reports/uReportForms.h"

#include "reports/uCutSchemeReport.h"
#include "reports/uCutSequenceReport.h"
#include "reports/uEticketsReport.h"
#include "reports/uTableReports.h"

namespace kestrix {

namespace {

// The lambda captures the constructor arguments by value, so every call of the returned maker
// builds a new shared report from the same arguments.
template <class TReport, class... TArgs> TReportMaker maker(TArgs... aArgs)
{
    return [=] { return std::make_shared<TReport>(aArgs...); };
}

} // namespace

std::map<TReportId, TReportMaker> InstalledReportForms()
{
    using TSource = TListOfElementsTableReport::TSource;
    // One entry per TReportId enumerator, and the std::map holds one maker per id.
    return {
        {TReportId::Schemes, maker<TCutSchemeReport>()},
        {TReportId::CutSequence, maker<TCutSequenceReport>()},
        {TReportId::SolutionValues, maker<TValuesReport>()},
        {TReportId::SchemeList, maker<TSchemeReport>()},
        {TReportId::ElementsInList, maker<TListOfElementsTableReport>(TSource::TaskElements)},
        {TReportId::ElementsOnSheets, maker<TListOfElementsTableReport>(TSource::OnSheets)},
        {TReportId::ElementsOnOffCuts, maker<TListOfElementsTableReport>(TSource::OnOffCuts)},
        {TReportId::ElementsOnScheme, maker<TElementReport>()},
        {TReportId::WasteList, maker<TWasteReport>()},
        {TReportId::Etickets, maker<TEticketsReport>()},
        {TReportId::ListOfElements, maker<TListOfElementsTableReport>(TSource::List)},
        {TReportId::ListOfWastes, maker<TListOfWastesTableReport>()},
        {TReportId::ElementSets, maker<TListOfElementSetsTableReport>()},
        {TReportId::SheetList, maker<TListOfSheetsTableReport>()},
        {TReportId::ValueList, maker<TValuesReport>()},
    };
}

} // namespace kestrix
