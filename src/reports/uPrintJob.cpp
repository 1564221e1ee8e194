/*
 * Turns a print request into a job: the report entries to print are chosen from the request and
 * the print settings. Each entry is made through the registry of report makers and prepared with
 * the paper, margins and colour of its kind's printer. TakePrintSettings runs before any report is
 * prepared, so layouts follow the printers the settings name. A scheme printout can be split into
 * single pages with each page's cut tables put between them. The job is then handed to
 * PrintReports. TPrintJobGuard keeps a second job from starting while one runs and shows a busy
 * cursor meanwhile.
 */
#include "reports/uPrintJob.h"

#include "base/uResourceStrings.h"
#include "reports/uCutSchemeReport.h"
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
    // Filled from InstalledReportForms on first use; RegisterReportMaker edits this same table.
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
    // Without global settings a default-constructed TPrintSettings is used.
    return global ? global->GetSolutionPrintSettings()->GetPrintSettings() : TPrintSettings();
}

IDrawingSchemeSettingsPtr printDrawingSettings()
{
    const IGlobalSettingsPtr global = GetGlobalSettings();
    return global ? global->GetSolutionPrintSettings()->GetPrintDrawingSettings() : IDrawingSchemeSettingsPtr();
}

// One page of another report, so that a job can put other reports between that report's pages.
class TReportPage : public TCutReport
{
public:
    // The wrapper is prepared once here with a context copied from the wrapped report's layout and
    // colour.
    TReportPage(TCutReportPtr aReport, int aPage)
        : TCutReport(aReport->Kind(), aReport->Title()),
          fReport(std::move(aReport)),
          fPage(aPage)
    {
        // The page keeps its report's paper and colour.
        TReportContext context;
        context.PageLayout = fReport->PageLayout();
        context.Color = !fReport->BlackAndWhite();
        Prepare(context);
    }

    int PageCount() const override { return 1; }
    // The page argument is ignored: this wrapper's only page is page fPage of the wrapped report.
    void PaintPage(int, const TPageCanvas &aCanvas) const override { fReport->PaintPage(fPage, aCanvas); }

protected:
    // Left empty so preparing the wrapper never prepares the wrapped report again.
    void prepare(const TReportContext &) override {}

private:
    TCutReportPtr fReport;
    int fPage;
};

// The scheme printout page by page, each page followed by the cut tables of the schemes on it, so that
// the operator has a scheme and its cuts together.
void appendSchemesWithCuts(const TCutReportPtr &aSchemes, const TPrintRequest &aRequest,
                           const TPrintSettings &aSettings, std::vector<TCutReportPtr> &aReports)
{
    const auto *printout = dynamic_cast<const TCutSchemeReport *>(aSchemes.get());
    // Any other report type is kept whole.
    if (!printout) {
        aReports.push_back(aSchemes);
        return;
    }
    const std::vector<int> &schemes = printout->Schemes();
    for (int p = 0; p < printout->PageCount(); ++p) {
        aReports.push_back(std::make_shared<TReportPage>(aSchemes, p));
        const TSchemePage &page = printout->Pages()[std::size_t(p)];
        // The page's scheme range is clamped to the scheme list: with 5 schemes, First 4 and Count
        // 3 give one scheme (index 4), and a First of 7 gives none.
        const auto first = schemes.begin() + std::min<std::ptrdiff_t>(page.First, std::ssize(schemes));
        const auto last = first + std::min<std::ptrdiff_t>(page.Count, schemes.end() - first);
        TPrintRequest request = aRequest;
        request.SelectedSchemes = std::vector<int>(first, last);
        TPrintSettings settings = aSettings;
        // Cleared so the cut report covers only the schemes selected for this page.
        settings.PrintAllScheme = false;
        if (TCutReportPtr cuts =
                PrepareReport({TReportId::CutSequence, ResString(TResString::CutSeqReportTitle)}, request, settings))
            aReports.push_back(std::move(cuts));
    }
}

bool hasSolution(const TPrintRequest &aRequest)
{
    return aRequest.Cursor && aRequest.Cursor->GetCutSolution();
}

std::vector<TJobEntry> jobEntries(const TPrintRequest &aRequest, const TPrintSettings &aSettings)
{
    // Lists have their own entries; the solution settings only apply to a solution.
    if (aRequest.SourceKind != TPrintSourceKind::Solution)
        return ListJobEntries(aRequest);
    if (!hasSolution(aRequest))
        return {};
    // A request naming one report prints just that one.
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
    // Every report other than schemes and labels goes to the table printer.
    default: return kmpTable;
    }
}

TReportMaker RegisterReportMaker(TReportId aId, TReportMaker aMaker)
{
    TReportMaker &slot = makers()[aId];
    // The previous maker is returned so a caller can put it back later.
    return std::exchange(slot, std::move(aMaker));
}

TCutReportPtr MakeReport(TReportId aId)
{
    const auto found = makers().find(aId);
    if (found != makers().end() && found->second)
        if (TCutReportPtr report = found->second())
            return report;
    // A missing maker, or one that makes nothing, gives an empty report of the entry's kind
    // instead of null.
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
        // Entries keep the fixed order of the array: schemes, then the tables, then labels.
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
    // List reports get no title here.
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
    // Maps a job-wide page to {report, page in report}; e.g. with reports of 3 and 2 pages, page 4
    // is {1, 1}. Negative or past-the-end pages give {-1, -1}.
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
    // Colour and layout come from the printer of the report's kind, so the report must know its
    // kind before it is prepared.
    context.Color = printers.SupportsColor(report->Kind());
    context.PageLayout = printers.PageLayout(report->Kind());
    report->Prepare(context);
    const int pages = report->PageCount();
    // A report with no pages is null, and BuildPrintJob skips it.
    if (pages <= 0)
        return nullptr;
    // A multi-page report that prints its total page count is prepared a second time, once it
    // knows that total; single-page reports are prepared once.
    if (auto *counted = dynamic_cast<ICutReportPageCount *>(report.get()); counted && pages > 1) {
        counted->SetTotalPageCount(pages);
        report->Prepare(context);
    }
    return report;
}

bool BuildPrintJob(const TPrintRequest &aRequest, TPrintJob &aJob)
{
    // The job is reset first, so a failed build leaves no reports from an earlier one.
    aJob = TPrintJob();
    aJob.ExportName = aRequest.ExportName;
    TPrintSettings settings = currentPrintSettings();
    // Works on a copy: names and indexes resolved here apply to this job and are not written back
    // to the global settings object.
    TListOfMyPrinters::Instance().TakePrintSettings(settings);
    for (const TJobEntry &entry : jobEntries(aRequest, settings)) {
        TCutReportPtr report = PrepareReport(entry, aRequest, settings);
        if (!report)
            continue;
        if (entry.Id == TReportId::Schemes && settings.PrintCutSequence)
            appendSchemesWithCuts(report, aRequest, settings, aJob.Reports);
        else
            aJob.Reports.push_back(std::move(report));
    }
    if (aJob.Reports.empty()) {
        // Tells the user before returning false when no entry produced a page.
        nothingToPrint();
        return false;
    }
    return true;
}

bool PrintJob(const TPrintRequest &aRequest)
{
    const TPrintJobGuard guard;
    // A job already running makes this call return false at once.
    if (!guard.Entered())
        return false;
    TPrintJob job;
    if (!BuildPrintJob(aRequest, job))
        return false;
    return PrintReports(job.Reports, TPageRange(), job.ExportName);
}

TPrintJobGuard::TPrintJobGuard()
{
    // Only the guard that set the flag clears it, so a nested guard leaves the outer job marked as
    // running.
    if (jobRunning())
        return;
    jobRunning() = true;
    fEntered = true;
    // The cursor is changed only under a GUI application; fCursor records it so it is restored
    // exactly once.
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
    // Lets a caller restore the cursor before the guard ends; later calls and the destructor then
    // do nothing.
    if (!fCursor)
        return;
    QGuiApplication::restoreOverrideCursor();
    fCursor = false;
}

} // namespace kestrix
