#pragma once
// The list report window: the statistics of an element or off-cut list, printed or previewed as the
// list's table report and saved as a tab-separated text file.

#include "ui/uAppReportForm.h"
#include "ui/uListOfItemsReportFrame.h"

namespace kestrix {

class TListOfItemsReportForm : public TAppReportForm
{
    Q_OBJECT

public:
    explicit TListOfItemsReportForm(QWidget *aParent = nullptr);

    // The list shown (an element or off-cut list) and the material name of its sheet (empty without).
    void SetListOfItems(const IListOfItemsPtr &aList, const QString &aSheetName);
    IListOfItemsPtr GetListOfItems() const { return fListOfItems; }
    QString GetSheetName() const { return fSheetName; }

    // The lines a save writes: the title line, the report table, and for an element list "Veneers"
    // with the veneer rows.
    QStringList ReportLines() const;
    // For an element list its name, a space, "- elements raport" and ".txt"; for an off-cut list the
    // sheet's material name, a space, "- wastes raport" and ".txt".
    QString ProposedFileName() const;

    TListOfItemsReportFrame *Frame() const { return fFrame; }

protected:
    void DoPrint(bool aPreview) override;
    void DoSave() override;

private:
    IListOfItemsPtr fListOfItems;
    QString fSheetName;
    TListOfItemsReportFrame *fFrame = nullptr;
};

// Shows the report of aList modally over aParent; returns once it is closed.
void ShowListOfItemsReport(const IListOfItemsPtr &aList, const QString &aSheetName, QWidget *aParent);

} // namespace kestrix
