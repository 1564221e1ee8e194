/*
 * Wraps the list report frame in an application report window. SetListOfItems stores the list and
 * the sheet name and passes the list on to the frame, which builds the statistics once. Saving
 * reads those statistics back from the frame, turns them into text lines and writes them to a file
 * the user picks under a proposed name. Printing and previewing hand the stored list and sheet
 * name to the shared item-list print commands. The window's placement is read from and written to
 * the global application settings, and ShowListOfItemsReport runs the window modally.
 */
#include "ui/uListOfItemsReportForm.h"

#include "base/uResourceStrings.h"
#include "model/uListOfItems.h"
#include "settings/uGlobalSettings.h"
#include "ui/uItemListCommands.h"

#include <QVBoxLayout>

namespace kestrix {

namespace {

// The remembered placement lives in the sets-report window slot of the application settings;
// QSize(720, 520) goes into the placement store along with the getter and the setter.
TAppReportForm::TPlacementStore listReportPlacement()
{
    return {[] { return GetGlobalSettings()->GetApplicationSettings()->GetSetsReportWindowSettings(); },
            [](const TWindowSettings &aPlacement) {
                GetGlobalSettings()->GetApplicationSettings()->SetSetsReportWindowSettings(aPlacement);
            },
            QSize(720, 520)};
}

} // namespace

TListOfItemsReportForm::TListOfItemsReportForm(QWidget *aParent) : TAppReportForm(listReportPlacement(), aParent)
{
    fFrame = new TListOfItemsReportFrame(this);
    ContentLayout()->addWidget(fFrame);
}

void TListOfItemsReportForm::SetListOfItems(const IListOfItemsPtr &aList, const QString &aSheetName)
{
    fListOfItems = aList;
    fSheetName = aSheetName;
    fFrame->SetListOfItems(aList);
}

QStringList TListOfItemsReportForm::ReportLines() const
{
    // Without statistics (no list set) there are no lines, and DoSave then returns without asking
    // for a file.
    const IListOfCutItemReportPtr report = fFrame->ItemStatistics();
    if (!report)
        return {};
    const bool elements = fFrame->IsElementList();
    // The first line is the caption the frame shows. Each report row follows as one line, header
    // and summary included, built from the same fields as the on-screen table.
    QStringList lines{ResString(elements ? TResString::ReportFormElements : TResString::ReportFormWastes)};
    for (int i = 0; i < report->Count(); ++i)
        if (const ICutItemReportItemPtr row = report->Get(i))
            lines << ReportLine(ItemReportFields(*row, elements));
    const IElementsVeneerReportItemsPtr veneers = fFrame->VeneerStatistics();
    // An off-cut list never gets the veneer block, and an element list without veneer statistics
    // also stops here.
    if (!elements || !veneers)
        return lines;
    // The veneer lines keep a single space in their second and fourth fields, where the element lines
    // have count and periphery: as the files this program has always written do.
    lines << ResString(TResString::ReportFormVeneers);
    const QString space = QStringLiteral(" ");
    for (int i = 0; i < veneers->Count(); ++i)
        if (const IElementVeneersReportItemPtr row = veneers->Get(i))
            lines << ReportLine(
                {row->GetName(), space, row->GetCount(), space, row->GetVeneerLengthN(), row->GetVeneerLengthB()});
    return lines;
}

QString TListOfItemsReportForm::ProposedFileName() const
{
    // An element list is named after itself; any other list is named after the sheet's material
    // name given to SetListOfItems.
    if (const IListOfElementsPtr elements = Supports<IListOfElements>(fListOfItems))
        return elements->GetName() + QLatin1Char(' ') + ResString(TResString::ReportFormElementsFileSuffix)
               + QStringLiteral(".txt");
    return fSheetName + QLatin1Char(' ') + ResString(TResString::ReportFormWastesFileSuffix) + QStringLiteral(".txt");
}

void TListOfItemsReportForm::DoPrint(bool aPreview)
{
    // Without a list there is nothing to print or preview.
    if (!fListOfItems)
        return;
    if (aPreview)
        PreviewItemListForMaterial(fListOfItems, fSheetName, this);
    else
        PrintItemListForMaterial(fListOfItems, fSheetName, this);
}

void TListOfItemsReportForm::DoSave()
{
    const QStringList lines = ReportLines();
    if (lines.isEmpty())
        return;
    // An empty path means the file choice was cancelled, so nothing is written.
    const QString path = ChooseReportFile(ProposedFileName());
    if (!path.isEmpty())
        WriteReportFile(path, lines);
}

void ShowListOfItemsReport(const IListOfItemsPtr &aList, const QString &aSheetName, QWidget *aParent)
{
    // The form lives on the stack, so exec's modal loop has to end before the form is destroyed
    // when the function returns.
    TListOfItemsReportForm form(aParent);
    form.SetListOfItems(aList, aSheetName);
    form.exec();
}

} // namespace kestrix
