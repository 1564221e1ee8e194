// The element list window's commands on the list as a whole: the item clipboard, aggregate, reduce,
// change veneers, the set exporters, printing, cutting the order and the library panel. Each is one of
// the list commands with the window's selection going in and the selection and focus it leaves coming
// back.

#include "ui/uItemListForm.h"

#include "base/uResourceStrings.h"
#include "storage/uLibraryLimits.h"
#include "storage/uPartsImport.h"
#include "storage/uSetExporter.h"
#include "storage/uUserMessage.h"
#include "ui/uCutOrderCommand.h"
#include "ui/uItemListCommands.h"
#include "ui/uLibraryPanel.h"
#include "ui/uListOfItemsReportForm.h"
#include "ui/uMasterForm.h"
#include "ui/uMyClipboard.h"
#include "ui/uPartsImportForm.h"
#include "ui/uSetExporterActions.h"

#include <QHBoxLayout>
#include <QSplitter>
#include <QTreeView>

namespace kestrix {

void TItemListForm::applyCommandResult(const TListCommandResult &aResult)
{
    if (!aResult.Done)
        return;
    BeginUpdate();
    ClearSelection();
    for (const IInterfacePtr &item : aResult.Selection)
        SelectItem(item.get(), true);
    EndUpdate();
    if (aResult.Focus)
        FocusRow(RowOf(aResult.Focus.get()));
    UpdateCommands();
}

void TItemListForm::OnCopyAction()
{
    CopyItems(Selects());
    UpdateCommands();
    UpdateAllRows();
}

void TItemListForm::OnCutAction()
{
    CutItems(fItems, Selects());
    UpdateCommands();
    UpdateAllRows();
}

void TItemListForm::OnPasteAction()
{
    if (!fItems || !ClipboardHoldsItemsOfMyKind())
        return;
    const IInterfacePtr focused(FocusedItem());
    BeginUpdate();
    const TListCommandResult result = PasteItems(fItems, focused);
    EndUpdate();
    applyCommandResult(result);
}

bool TItemListForm::IsItemCut(IInterface *aItem) const
{
    return CutClipboard()->IsCut(aItem);
}

bool TItemListForm::ClipboardHoldsItemsOfMyKind() const
{
    return fItems && CanPasteItems(*fItems);
}

void TItemListForm::OnAggregateAction()
{
    BeginUpdate();
    const TListCommandResult result =
        AggregateListItems(fItems, Selects(), TMasterForm::DialogOwner(this), [this] { DoActionBeforeHide(); });
    EndUpdate();
    applyCommandResult(result);
}

void TItemListForm::OnReduceAction()
{
    if (!ReduceItemsPrecision(fItems, Selects(), TMasterForm::DialogOwner(this)))
        return;
    fOverPrecisionW = 0;
    fOverPrecisionH = 0;
    RefreshList();
}

void TItemListForm::OnVeneersChangeAction()
{
    const auto elements = Supports<IListOfElements>(fItems);
    if (!elements)
        return;
    ChangeVeneers(elements, Selects(), TMasterForm::DialogOwner(this));
    RefreshList();
}

void TItemListForm::OnExporterAction(int aIndex)
{
    const TListOfSetsExporters exporters;
    const ISetExporterPtr exporter = exporters.Get(aIndex);
    const auto set = Supports<IListOfElements>(fItems);
    if (!exporter || !set)
        return;
    RunSetExporter(*exporter, set, fStorageSheet, TMasterForm::DialogOwner(this));
}

void TItemListForm::OnPrintAction()
{
    PrintItemList(fItems, fStorageSheet, TMasterForm::DialogOwner(this));
    activateWindow();
}

void TItemListForm::OnPrintPreviewAction()
{
    const bool keep = std::exchange(fClearReferanceLock, true);
    PreviewItemList(fItems, fStorageSheet, TMasterForm::DialogOwner(this));
    fClearReferanceLock = keep;
    activateWindow();
}

// The run shows other windows over this one; the window keeps its sheet and order meanwhile, and shows
// the used flag and whatever else the run changed afterwards.
void TItemListForm::OnProcessTask()
{
    const auto order = Supports<IListOfElements>(fItems);
    if (fMyItemsType != sitSheetedElements || !fProcessTask->isVisible() || !order || !fStorageSheet)
        return;
    const IStorageSheetPtr sheet = fStorageSheet;
    const bool keep = std::exchange(fClearReferanceLock, true);
    RunCutOrder(order, sheet, TMasterForm::DialogOwner(this));
    fClearReferanceLock = keep;
    RefreshList();
    activateWindow();
}

// The list must not drop its items while its report shows them.
void TItemListForm::OnReportAction()
{
    const ICutMaterialPtr material = fStorageSheet ? fStorageSheet->GetMaterial() : nullptr;
    const bool keep = std::exchange(fClearReferanceLock, true);
    ShowListOfItemsReport(fItems, material ? material->GetName() : QString(), TMasterForm::DialogOwner(this));
    fClearReferanceLock = keep;
    activateWindow();
}

// The parts join the list one by one as the element dialog adds them, so that the list, its modified
// flag and its saving treat them as typed parts; they come in selected, in the file's order.
void TItemListForm::OnImportAction()
{
    const auto list = Supports<IListOfElements>(fItems);
    if (!list)
        return;
    TPartsImportForm form(TMasterForm::DialogOwner(this));
    if (form.exec() != QDialog::Accepted || form.AcceptedParts().empty())
        return;
    const std::vector<ICutElementPtr> elements = MakeImportedElements(form.AcceptedParts());
    if (!WithinLimitsOrTell(GrownSetExcess(*list, elements)))
        return;
    for (const ICutElementPtr &element : elements)
        list->Add(element);
    // The rows must stand before they can be selected.
    RefreshList();
    BeginUpdate();
    ClearSelection();
    for (const ICutElementPtr &element : elements)
        SelectItem(element.get(), true);
    EndUpdate();
    FocusRow(RowOf(elements.back().get()));
    UpdateCommands();
    if (form.SkippedLines() > 0)
        ShowMessageBox({ResString(TResString::PiImportedCaption),
                        ResString(TResString::PiImportedSkipped).arg(elements.size()).arg(form.SkippedLines()), mbOK,
                        miInformation});
    activateWindow();
}

// ---- the library panel ------------------------------------------------------------------------------

// The panel sits beside the list in a splitter, so that the user can give it the width they like.
void TItemListForm::makeLibraryPanel()
{
    if (fLibraryPanel)
        return;
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    delete ListAreaLayout()->replaceWidget(ListView(), splitter);
    splitter->addWidget(ListView());
    fLibraryPanel = new TLibraryPanel(splitter);
    splitter->addWidget(fLibraryPanel);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    connect(fLibraryPanel, &TLibraryPanel::ElementsAdded, this,
            [this](const TAddedElements &aElements) { libraryElementsAdded(aElements); });
    connect(fLibraryPanel, &TLibraryPanel::PanelHidden, this, [this] { ListView()->setFocus(); });
}

void TItemListForm::OnOpenLibrary()
{
    if (fMyItemsType == sitSheetedWastes)
        return;
    makeLibraryPanel();
    fLibraryPanel->SetTargetList(Supports<IListOfElements>(fItems));
    fLibraryPanel->Toggle();
}

bool TItemListForm::IsLibraryPanelVisible() const
{
    return fLibraryPanel && fLibraryPanel->isVisible();
}

void TItemListForm::libraryElementsAdded(const TAddedElements &aElements)
{
    if (aElements.empty())
        return;
    BeginUpdate();
    ClearSelection();
    for (const ICutElementPtr &element : aElements)
        SelectItem(element.get(), true);
    EndUpdate();
    FocusRow(RowOf(aElements.back().get()));
    UpdateCommands();
}

} // namespace kestrix
