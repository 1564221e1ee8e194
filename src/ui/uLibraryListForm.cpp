#include "ui/uLibraryListForm.h"

#include "base/uResourceStrings.h"
#include "ui/uNaviButtonsBarFrame.h"
#include "ui/uWindowManager.h"

#include <QAction>
#include <QKeyEvent>
#include <QLayout>
#include <QTimer>
#include <QTreeView>

namespace kestrix {

TLibraryListForm::TLibraryListForm(QWidget *aParent) : TMeOverlayLFormWithListOfItems(aParent)
{
    fNaviBar = new TNaviButtonsBarFrame(NaviHost());
    NaviHost()->layout()->addWidget(fNaviBar);
    fPrint = AddCommand(ResString(TResString::LibListPrint), {QKeySequence(Qt::CTRL | Qt::Key_P)});
    fPrintPreView = AddCommand(ResString(TResString::LibListPreview), {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P)});
    connect(fPrint, &QAction::triggered, this, [this] { PrintItems(); });
    connect(fPrintPreView, &QAction::triggered, this, [this] { PreviewItems(); });
    new TEventHook(ListView(), [this](QEvent *aEvent) {
        return aEvent->type() == QEvent::KeyPress && listViewKey(static_cast<QKeyEvent *>(aEvent));
    });
    // The name column takes what the others leave, also after the view got its final size.
    new TEventHook(ListView()->viewport(), [this](QEvent *aEvent) {
        if (aEvent->type() == QEvent::Resize)
            FitFirstColumn();
        return false;
    });
}

void TLibraryListForm::SelectIfListed(IInterface *aItem)
{
    if (aItem && RowOf(aItem) >= 0)
        SelectAsOnly(aItem);
}

QAction *TLibraryListForm::AddCommand(const QString &aCaption, const QList<QKeySequence> &aKeys)
{
    return AddWindowCommand(this, aCaption, aKeys);
}

void TLibraryListForm::UpdateCommands()
{
    TMeOverlayLFormWithListOfItems::UpdateCommands();
    const bool printable = ItemRowCount() > 0 && PrintersAvailable();
    fPrint->setEnabled(printable);
    fPrintPreView->setEnabled(printable);
}

void TLibraryListForm::PrintItems()
{
    if (fPrint->isEnabled())
        PrintJob(PrintRequest());
}

void TLibraryListForm::PreviewItems()
{
    if (fPrintPreView->isEnabled())
        PreviewListReport(PrintRequest());
}

void TLibraryListForm::NameEdited(const TListRow &aRow, const QString &aText)
{
    SelectItem(aRow.Item.get(), true);
    const QString name = aText.trimmed();
    if (name.isEmpty())
        return;
    // The rows are rebuilt once the view has closed the editor that gave the name.
    QTimer::singleShot(0, this, [this, name] {
        BeginUpdate();
        for (const IInterfacePtr &item : std::vector<IInterfacePtr>(Selects()))
            RenameItem(item, name);
        RefreshList();
        EndUpdate();
    });
}

bool TLibraryListForm::ListKeyPressed(QKeyEvent *aEvent)
{
    // The Enter that ends an in-place rename reaches the list as well.
    if (IsEditingName())
        return false;
    const bool enter = aEvent->key() == Qt::Key_Return || aEvent->key() == Qt::Key_Enter;
    if (!enter || aEvent->modifiers() != Qt::NoModifier)
        return false;
    OpenItem();
    return true;
}

// Tab edits the current item; the list view would pass it on to the next control.
bool TLibraryListForm::listViewKey(QKeyEvent *aEvent)
{
    if (aEvent->key() != Qt::Key_Tab || aEvent->modifiers() != Qt::NoModifier)
        return false;
    EditItem();
    return true;
}

// The row double-clicked is the one meant, whatever the first click did to the focus.
void TLibraryListForm::ListDoubleClicked(int aRow)
{
    if (aRow < 0)
        return;
    if (aRow == PlaceholderRow())
        FocusRow(aRow);
    else
        SelectAsOnly(Row(aRow).Item.get());
    OpenItem();
}

TLibraryListForm::TChangeBracket::TChangeBracket(TLibraryListForm &aWindow)
    : fWindow(aWindow),
      fManager(WindowManager())
{
    if (fManager)
        fManager->BeginUpdate();
    fWindow.BeginUpdate();
}

TLibraryListForm::TChangeBracket::~TChangeBracket()
{
    fWindow.RefreshList();
    fWindow.EndUpdate();
    if (fManager)
        fManager->EndUpdate();
}

} // namespace kestrix
