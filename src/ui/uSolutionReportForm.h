#pragma once
// The solution report window: the statistics of a solution as caption, value and unit lines, printed
// or previewed as the solution values report and saved as a tab-separated text file.

#include "solution/uSolutionStatistics.h"
#include "ui/uAppReportForm.h"

class QTreeWidget;

namespace kestrix {

class TSolutionReportForm : public TAppReportForm
{
    Q_OBJECT

public:
    explicit TSolutionReportForm(QWidget *aParent = nullptr);

    // The solution shown; its statistics are made once here.
    void SetCutSolution(const ICutSolutionPtr &aSolution);
    ICutSolutionPtr GetCutSolution() const { return fCutSolution; }
    const TReportValueItems &Rows() const { return fRows; }

    // The lines a save writes: caption, value and unit of each row, tab-separated.
    QStringList ReportLines() const;
    // The cut task's name, a space, "- solution raport" and ".txt".
    QString ProposedFileName() const;

    QTreeWidget *ValueView() const { return fValueView; }

protected:
    void DoPrint(bool aPreview) override;
    void DoSave() override;

private:
    void fillRows();

    ICutSolutionPtr fCutSolution;
    TReportValueItems fRows;
    QTreeWidget *fValueView = nullptr;
};

// Shows the report of aSolution modally over aParent; returns once it is closed.
void ShowSolutionReport(const ICutSolutionPtr &aSolution, QWidget *aParent);

} // namespace kestrix
