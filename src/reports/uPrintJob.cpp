#include "reports/uPrintJob.h"

#include "base/uResourceStrings.h"
#include "reports/uListOfPrinters.h"
#include "reports/uReportForms.h"
#include "reports/uReportOutput.h"
#include "settings/uGlobalSettings.h"
#include "storage/uUserMessage.h"

#include <QCursor>
#include <QGuiApplication>

#include <map>

namespace kestrix {

namespace {

std::map<TReportId, TReportMaker> &makers()
{
    static std::map<TReportId, TReportMaker> table = InstalledReportForms();
    return table;
}

bool &jobRunning()
{
    static bool running = false;
    return running;
}

void nothingToPrint()
{
    ShowUserMessage(ResString(TResString::ApplicationTitle), ResString(TResString::NothingToPrint));
}

TPrintSettings currentPrintSettings()
{
    const IGlobalSettingsPtr global = GetGlobalSettings();
    return global ? global->GetSolutionPrintSettings()->GetPrintSettings() : TPrintSettings();
}

IDrawingSchemeSettingsPtr printDrawingSettings()
{
    const IGlobalSettingsPtr global = GetGlobalSettings();
    return global ? global->GetSolutionPrintSettings()->GetPrintDrawingSettings() : IDrawingSchemeSettingsPtr();
}

bool hasSolution(const TPrintRequest &aRequest)
{
    return aRequest.Cursor && aRequest.Cursor->GetCutSolution();
}

std::vector<TJobEntry> jobEntries(const TPrintRequest &aRequest, const TPrintSettings &aSettings)
{
    if (aRequest.SourceKind != TPrintSourceKind::Solution)
        return ListJobEntries(aRequest);
    if (!hasSolution(aRequest))
        return {};
    if (aRequest.OnlyReport)
        return {*aRequest.OnlyReport};
    return SolutionJobEntries(aSettings);
}

} // namespace

TKindOfMyPrinters ReportKind(TReportId aId)
{
    switch (aId) {
    case TReportId::Schemes: return kmpScheme;
    case TReportId::Etickets: return kmpEtickiets;
    default: return kmpTable;
    }
}

TReportMaker RegisterReportMaker(TReportId aId, TReportMaker aMaker)
{
    TReportMaker &slot = makers()[aId];
    return std::exchange(slot, std::move(aMaker));
}

TCutReportPtr MakeReport(TReportId aId)
{
    const auto found = makers().find(aId);
    if (found != makers().end() && found->second)
        if (TCutReportPtr report = found->second())
            return report;
    return std::make_shared<TEmptyReport>(ReportKind(aId), QString());
}

std::vector<TJobEntry> SolutionJobEntries(const TPrintSettings &aSettings)
{
    std::vector<TJobEntry> entries;
    if (aSettings.PrintScheme)
        entries.push_back({TReportId::Schemes, ResString(TResString::ReportTitleSchemes)});
    // Every table of the solution, the off-cut list too, belongs to the table group of the settings and
    // prints only while that group is switched on.
    if (aSettings.PrintTable) {
        const std::pair<bool, TJobEntry> tables[] = {
            {aSettings.PrintSolutionValues,
             {TReportId::SolutionValues, ResString(TResString::ReportTitleSolutionValues)}},
            {aSettings.PrintSchemeValues, {TReportId::SchemeList, ResString(TResString::ReportTitleSchemeList)}},
            {aSettings.PrintElementsInList, {TReportId::ElementsInList, ResString(TResString::ReportTitleElementList)}},
            {aSettings.PrintElementsOnSheets,
             {TReportId::ElementsOnSheets, ResString(TResString::ReportTitleElementList)}},
            {aSettings.PrintElementsOnOffCuts,
             {TReportId::ElementsOnOffCuts, ResString(TResString::ReportTitleElementList)}},
            {aSettings.PrintElementsOnScheme,
             {TReportId::ElementsOnScheme, ResString(TResString::ReportTitleElementReport)}},
            {aSettings.PrintWaste, {TReportId::WasteList, ResString(TResString::ReportTitleWasteList)}},
        };
        for (const auto &[on, entry] : tables)
            if (on)
                entries.push_back(entry);
    }
    if (aSettings.PrintEtickets)
        entries.push_back({TReportId::Etickets, ResString(TResString::ReportTitleEticketList)});
    return entries;
}

std::vector<TJobEntry> ListJobEntries(const TPrintRequest &aRequest)
{
    if (!aRequest.List)
        return {};
    switch (aRequest.SourceKind) {
    case TPrintSourceKind::ElementList: return {{TReportId::ListOfElements, QString()}};
    case TPrintSourceKind::WasteList: return {{TReportId::ListOfWastes, QString()}};
    case TPrintSourceKind::SheetSets: return {{TReportId::ElementSets, QString()}};
    case TPrintSourceKind::SheetList: return {{TReportId::SheetList, QString()}};
    case TPrintSourceKind::ValueList: return {{aRequest.ValueListReport, QString()}};
    case TPrintSourceKind::Solution: break;
    }
    return {};
}

int TPrintJob::PageCount() const
{
    int total = 0;
    for (const TCutReportPtr &report : Reports)
        total += report->PageCount();
    return total;
}

std::pair<int, int> TPrintJob::Locate(int aPage) const
{
    if (aPage < 0)
        return {-1, -1};
    int first = 0;
    for (std::size_t i = 0; i < Reports.size(); ++i) {
        const int count = Reports[i]->PageCount();
        if (aPage < first + count)
            return {int(i), aPage - first};
        first += count;
    }
    return {-1, -1};
}

TCutReportPtr PrepareReport(const TJobEntry &aEntry, const TPrintRequest &aRequest, const TPrintSettings &aSettings)
{
    TListOfMyPrinters &printers = TListOfMyPrinters::Instance();
    const TCutReportPtr report = MakeReport(aEntry.Id);
    TReportContext context;
    context.SourceKind = aRequest.SourceKind;
    context.Cursor = aRequest.Cursor;
    context.List = aRequest.List;
    context.ExtraText = aRequest.ExtraText;
    context.Title = aEntry.Title;
    context.SelectedSchemes = aRequest.SelectedSchemes;
    context.PrintSettings = aSettings;
    context.PrintDrawingSettings = printDrawingSettings();
    context.Color = printers.SupportsColor(report->Kind());
    context.PageLayout = printers.PageLayout(report->Kind());
    report->Prepare(context);
    const int pages = report->PageCount();
    if (pages <= 0)
        return nullptr;
    if (auto *counted = dynamic_cast<ICutReportPageCount *>(report.get()); counted && pages > 1) {
        counted->SetTotalPageCount(pages);
        report->Prepare(context);
    }
    return report;
}

bool BuildPrintJob(const TPrintRequest &aRequest, TPrintJob &aJob)
{
    aJob = TPrintJob();
    aJob.ExportName = aRequest.ExportName;
    TPrintSettings settings = currentPrintSettings();
    TListOfMyPrinters::Instance().TakePrintSettings(settings);
    for (const TJobEntry &entry : jobEntries(aRequest, settings))
        if (TCutReportPtr report = PrepareReport(entry, aRequest, settings))
            aJob.Reports.push_back(std::move(report));
    if (aJob.Reports.empty()) {
        nothingToPrint();
        return false;
    }
    return true;
}

bool PrintJob(const TPrintRequest &aRequest)
{
    const TPrintJobGuard guard;
    if (!guard.Entered())
        return false;
    TPrintJob job;
    if (!BuildPrintJob(aRequest, job))
        return false;
    return PrintReports(job.Reports, TPageRange(), job.ExportName);
}

TPrintJobGuard::TPrintJobGuard()
{
    if (jobRunning())
        return;
    jobRunning() = true;
    fEntered = true;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
        fCursor = true;
    }
}

TPrintJobGuard::~TPrintJobGuard()
{
    Idle();
    if (fEntered)
        jobRunning() = false;
}

void TPrintJobGuard::Idle()
{
    if (!fCursor)
        return;
    QGuiApplication::restoreOverrideCursor();
    fCursor = false;
}

} // namespace kestrix
