#pragma once
// Print jobs: the reports of a source (a solution, a list), each prepared on the printer of its kind,
// then printed one after another or shown together in the preview.
//
// The report forms are made through a table of makers, one per report; a report whose form is not
// installed yet makes no page and is left out of its job, so that a new form only has to be registered.

#include "reports/uCutReport.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace kestrix {

// Every report a job can hold.
enum class TReportId {
    // A solution's, in the order its job prints them.
    Schemes,
    // The cuts of the printed schemes; with PrintCutSequence each scheme page is followed by its schemes'.
    CutSequence,
    SolutionValues,
    SchemeList,
    ElementsInList,
    ElementsOnSheets,
    ElementsOnOffCuts,
    ElementsOnScheme,
    WasteList,
    Etickets,
    // Of the other sources.
    ListOfElements,
    ListOfWastes,
    ElementSets,
    SheetList,
    ValueList,
};

// The kind of printer a report prints on.
TKindOfMyPrinters ReportKind(TReportId aId);

using TReportMaker = std::function<TCutReportPtr()>;
// Installs the form of report aId and returns the maker it replaces (null for none). Until a form is
// installed, the report has no page. The program's forms (reports/uReportForms.h) are installed from the
// start.
TReportMaker RegisterReportMaker(TReportId aId, TReportMaker aMaker);
// A new report of aId: its form, or an empty report.
TCutReportPtr MakeReport(TReportId aId);

// One report of a job, before it is made.
struct TJobEntry
{
    TReportId Id;
    QString Title;
};

// What to print.
struct TPrintRequest
{
    TPrintSourceKind SourceKind = TPrintSourceKind::Solution;
    ISolutionCursorPtr Cursor;
    IInterfacePtr List;
    // For a list of report values: which table shows it.
    TReportId ValueListReport = TReportId::ValueList;
    QString ExtraText;
    // The name the PDF of the job is proposed under.
    QString ExportName;
    // The schemes chosen in the print settings (from 0); none: all or the current one, as the settings say.
    std::optional<std::vector<int>> SelectedSchemes;
    // A solution job of this one report, whatever the print settings switch on: a report window prints
    // the table it shows and nothing else.
    std::optional<TJobEntry> OnlyReport;
};

// The reports of a solution job, in order, as aSettings switch them on: the schemes, then (only with
// PrintTable) the tables whose own switch is on, then the labels. Empty when nothing is switched on. The
// cut sequence is not an entry of its own: BuildPrintJob puts it between the scheme pages.
std::vector<TJobEntry> SolutionJobEntries(const TPrintSettings &aSettings);
// The report of a list source.
std::vector<TJobEntry> ListJobEntries(const TPrintRequest &aRequest);

// A prepared job: the reports that have pages, in order, and the pages of all of them as one sequence.
struct TPrintJob
{
    std::vector<TCutReportPtr> Reports;
    QString ExportName;

    int PageCount() const;
    // The report holding page aPage of the sequence (from 0) and the page's index in it; {-1, -1}
    // outside the sequence.
    std::pair<int, int> Locate(int aPage) const;
};

// Prepares one report for aRequest on its kind's printer: the printer store's page layout and colour,
// the print settings and the printout's drawing settings of the settings root. A report with more than
// one page that shows the total is prepared again with the total known. Null when it has no page.
TCutReportPtr PrepareReport(const TJobEntry &aEntry, const TPrintRequest &aRequest, const TPrintSettings &aSettings);

// Builds the job of aRequest with the print settings of the settings root (the printer store follows
// their printers first). When nothing is chosen, there is no solution, or no report has a page, shows
// "Its nothing to print! Please check the print settings." and returns false.
bool BuildPrintJob(const TPrintRequest &aRequest, TPrintJob &aJob);

// The print entry point: builds the job and prints every report on its printer. False when nothing was
// printed (the reason was shown), or a second job was asked for while one runs.
bool PrintJob(const TPrintRequest &aRequest);

// One print job at a time: a guard made while another lives is not entered. While entered, the
// application shows its busy cursor.
class TPrintJobGuard
{
public:
    TPrintJobGuard();
    ~TPrintJobGuard();
    TPrintJobGuard(const TPrintJobGuard &) = delete;
    TPrintJobGuard &operator=(const TPrintJobGuard &) = delete;

    bool Entered() const { return fEntered; }
    // Shows no busy cursor while a window of the job (the preview) waits for the user.
    void Idle();

private:
    bool fEntered = false;
    bool fCursor = false;
};

} // namespace kestrix
