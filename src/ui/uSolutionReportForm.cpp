/*
 * Shows a solution's statistics as caption, value and unit rows in a read-only three-column tree,
 * and prints, previews or saves them. SetCutSolution stores the solution, builds the rows once and
 * fills the view. ReportLines and DoSave reuse those stored rows. DoPrint instead builds a new
 * cursor on the stored solution and hands it to the print job. The window's placement is read from
 * and written to the application settings through the store built in solutionReportPlacement.
 */
#include "ui/uSolutionReportForm.h"

#include "base/uResourceStrings.h"
#include "model/uCutTask.h"
#include "reports/uPrintJob.h"
#include "settings/uGlobalSettings.h"
#include "solution/uSolutionObserver.h"
#include "ui/uPreviewForm.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kestrix {

namespace {

// The getter and setter let the base form restore and remember the window placement in the
// application settings; the 480 by 560 size is handed to the base form along with them.
TAppReportForm::TPlacementStore solutionReportPlacement()
{
    return {[] { return GetGlobalSettings()->GetApplicationSettings()->GetSolutionReportWindowSettings(); },
            [](const TWindowSettings &aPlacement) {
                GetGlobalSettings()->GetApplicationSettings()->SetSolutionReportWindowSettings(aPlacement);
            },
            QSize(480, 560)};
}

} // namespace

TSolutionReportForm::TSolutionReportForm(QWidget *aParent) : TAppReportForm(solutionReportPlacement(), aParent)
{
    // Read-only look: no header, no selection and no focus, so the tree behaves as a plain
    // display.
    fValueView = new QTreeWidget(this);
    fValueView->setColumnCount(3);
    fValueView->setHeaderHidden(true);
    fValueView->setRootIsDecorated(false);
    fValueView->setSelectionMode(QAbstractItemView::NoSelection);
    fValueView->setFocusPolicy(Qt::NoFocus);
    fValueView->header()->setStretchLastSection(true);
    ContentLayout()->addWidget(fValueView);
}

void TSolutionReportForm::SetCutSolution(const ICutSolutionPtr &aSolution)
{
    fCutSolution = aSolution;
    // Rows are built here once, not in fillRows, so the view, ReportLines and DoSave all work from
    // the same rows.
    fRows = BuildSolutionStatistics(aSolution);
    fillRows();
}

QStringList TSolutionReportForm::ReportLines() const
{
    QStringList lines;
    for (const TReportValueItem &item : fRows)
        lines << ReportLine({item.rviRecordCaption, item.rviRecordValue, item.rviRecordUnit});
    return lines;
}

QString TSolutionReportForm::ProposedFileName() const
{
    // A null solution or task gives an empty name, so the proposed name then starts with the
    // space.
    const ICutTaskPtr task = fCutSolution ? fCutSolution->GetCutTask() : nullptr;
    const QString name = task ? task->GetName() : QString();
    return name + QLatin1Char(' ') + ResString(TResString::ReportFormSolutionFileSuffix) + QStringLiteral(".txt");
}

void TSolutionReportForm::DoPrint(bool aPreview)
{
    if (!fCutSolution)
        return;
    // The print job works through a cursor, so a fresh one is made over the stored solution rather
    // than borrowing another window's cursor.
    const IPtr<TSolutionCursor> cursor = New<TSolutionCursor>();
    cursor->SetCutSolution(fCutSolution);
    TPrintRequest request;
    request.Cursor = ISolutionCursorPtr(cursor.get());
    // OnlyReport limits the job to the solution values report.
    request.OnlyReport = TJobEntry{TReportId::SolutionValues, ResString(TResString::ReportTitleSolutionValues)};
    if (const ICutTaskPtr task = fCutSolution->GetCutTask())
        request.ExportName = task->GetName();
    if (aPreview)
        PreviewPrintJob(this, request);
    else
        PrintJob(request);
    activateWindow();
}

void TSolutionReportForm::DoSave()
{
    // Nothing is written without a solution or with no rows; an empty path from the chooser writes
    // nothing either.
    if (!fCutSolution || fRows.isEmpty())
        return;
    const QString path = ChooseReportFile(ProposedFileName());
    if (!path.isEmpty())
        WriteReportFile(path, ReportLines());
}

void TSolutionReportForm::fillRows()
{
    fValueView->clear();
    for (const TReportValueItem &item : fRows) {
        auto *row = new QTreeWidgetItem(fValueView, {item.rviRecordCaption, item.rviRecordValue, item.rviRecordUnit});
        // The value column is right-aligned so that figures line up.
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        // Heading rows get a bold caption to separate the groups of values.
        if (IsReportValueHeading(item)) {
            QFont bold = row->font(0);
            bold.setBold(true);
            row->setFont(0, bold);
        }
    }
    for (int column = 0; column < 3; ++column)
        fValueView->resizeColumnToContents(column);
}

void ShowSolutionReport(const ICutSolutionPtr &aSolution, QWidget *aParent)
{
    // The form lives on the stack: exec blocks until it closes, and the form is destroyed on
    // return.
    TSolutionReportForm form(aParent);
    form.SetCutSolution(aSolution);
    form.exec();
}

} // namespace kestrix
