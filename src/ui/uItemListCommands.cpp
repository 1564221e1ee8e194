/*
 * Carries out the list windows' bulk commands on the model. Each public function takes the list
 * and the selection and then works through one of these: the item clipboard, the list's own
 * Aggregate or ReducePrecision, the veneer changer dialog, or the print job. It fills a
 * TListCommandResult for the window. A command that touches several items wraps its work in a
 * TListNotificationHold, so Lock and Unlock bracket it. Where a list-wide operation must act on
 * only part of a list, the command builds a TGatheredItems of the same kind, runs the operation on
 * it and empties it on exit. Printing and preview share listPrintRequest, and saving an order goes
 * through saveSetInto.
 */
#include "ui/uItemListCommands.h"

#include "base/uResourceStrings.h"
#include "model/uListOfItems.h"
#include "reports/uPrintJob.h"
#include "storage/uLibraryLimits.h"
#include "storage/uSaveSetManager.h"
#include "storage/uSetFolder.h"
#include "storage/uUserMessage.h"
#include "ui/uItemsClipboardText.h"
#include "ui/uMyClipboard.h"
#include "ui/uPreviewForm.h"
#include "ui/uReducePrecisionForm.h"
#include "ui/uVeneersChangerForm.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

namespace kestrix {

namespace {

// Holds back a list's notifications while a command changes several of its items: the observers hear
// of all of it once, at the end.
class TListNotificationHold
{
public:
    // A null list is allowed; then neither Lock nor Unlock is ever called.
    explicit TListNotificationHold(IListOfItems *aList) : fList(aList)
    {
        if (fList)
            fList->Lock();
    }
    // Pairs with the constructor. Unlock runs on every way out of the scope, early returns
    // included.
    ~TListNotificationHold()
    {
        if (fList)
            fList->Unlock();
    }
    // Copying is forbidden, so one Lock can never be matched by two Unlocks.
    TListNotificationHold(const TListNotificationHold &) = delete;
    TListNotificationHold &operator=(const TListNotificationHold &) = delete;

private:
    IListOfItems *fList;
};

// A list of the same kind as another that gathers some of its items for a command which works on a
// whole list. It shares the items and lets go of every one of them before it goes.
class TGatheredItems
{
public:
    // The kind comes from aKind's interface. An element list gathers only the elements of aItems
    // and an off-cut list only the off-cuts; items of the other kind are skipped. For any other
    // list both pointers stay null and Count is 0.
    TGatheredItems(const IListOfItems &aKind, const TItems &aItems)
    {
        if (dynamic_cast<const IListOfElements *>(&aKind)) {
            fElements = New<TListOfElements>();
            for (const IInterfacePtr &item : aItems)
                if (const ICutElementPtr element = Supports<ICutElement>(item))
                    fElements->Add(element);
        } else if (dynamic_cast<const IListOfWastes *>(&aKind)) {
            fWastes = New<TListOfWastes>();
            for (const IInterfacePtr &item : aItems)
                if (const ICutWastePtr waste = Supports<ICutWaste>(item))
                    fWastes->Add(waste);
        }
    }
    // Takes the front item out until each gathered list is empty. The items leave only this
    // temporary list; they stay in the window's list.
    ~TGatheredItems()
    {
        while (fElements && fElements->Count() > 0)
            fElements->Remove(fElements->GetElement(0));
        while (fWastes && fWastes->Count() > 0)
            fWastes->Remove(fWastes->GetWaste(0));
    }
    TGatheredItems(const TGatheredItems &) = delete;
    TGatheredItems &operator=(const TGatheredItems &) = delete;

    // Elements are checked first; with neither list built the count is 0.
    int Count() const { return fElements ? fElements->Count() : fWastes ? fWastes->Count() : 0; }
    const IListOfElementsPtr &Elements() const { return fElements; }
    const IListOfWastesPtr &Wastes() const { return fWastes; }

private:
    IListOfElementsPtr fElements;
    IListOfWastesPtr fWastes;
};

// The items a command works on: the selected ones, or every item of the list in display order.
TItems selectedOrAll(const IListOfItems &aList, const TItems &aSelected)
{
    // A non-empty selection is returned as given, in its own order.
    if (!aSelected.empty())
        return aSelected;
    TItems all;
    // The mapper holds the display order as storage indices: with order [2, 0, 1] the result is
    // items 2, 0, 1. Without a mapper the storage order is used, and null entries are left out.
    const IIntegerArrayPtr order = aList.Mapper();
    const int count = order ? order->Length() : aList.Count();
    for (int position = 0; position < count; ++position)
        if (IInterfacePtr item = aList.Get(order ? order->Get(position) : position))
            all.push_back(std::move(item));
    return all;
}

// Shows the busy cursor for its lifetime and restores the previous cursor on every exit from the
// scope.
class TBusyCursor
{
public:
    TBusyCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor &) = delete;
    TBusyCursor &operator=(const TBusyCursor &) = delete;
};

// The items are added to the clipboard operation one by one, then handed as a whole to the system
// clipboard.
void fillClipboard(const ICopyOperationPtr &aOperation, const TItems &aSelected)
{
    for (const IInterfacePtr &item : aSelected)
        aOperation->Add(item);
    PutItemsOnSystemClipboard(aSelected);
}

// aSelection picks the question: about the selected items or about the whole list. Only OK counts
// as consent.
bool askAggregate(bool aSelection)
{
    TUserMessage message;
    message.Caption = ResString(TResString::ApplicationTitle);
    message.Text = ResString(aSelection ? TResString::AggregateSelectedQuestion : TResString::AggregateAllQuestion);
    message.Buttons = mbOKCancel;
    message.Icon = miQuestion;
    return ShowMessageBox(message) == mrOK;
}

// An off-cut list compares through its own AreEqualWastes. Any other list compares the two as
// elements and gives false when either one is not an element.
bool equalForAggregation(const IListOfItems &aList, IInterface *aFirst, IInterface *aSecond)
{
    if (auto *wastes = dynamic_cast<const IListOfWastes *>(&aList))
        return wastes->AreEqualWastes(dynamic_cast<ICutWaste *>(aFirst), dynamic_cast<ICutWaste *>(aSecond));
    auto *first = dynamic_cast<ICutElement *>(aFirst);
    auto *second = dynamic_cast<ICutElement *>(aSecond);
    return first && second && first->CompareMeTo(second, false, true, true);
}

// Removes through the list's typed Remove; a list of neither kind is left unchanged.
void removeItem(IListOfItems &aList, const IInterfacePtr &aItem)
{
    if (auto *elements = dynamic_cast<IListOfElements *>(&aList))
        elements->Remove(Supports<ICutElement>(aItem));
    else if (auto *wastes = dynamic_cast<IListOfWastes *>(&aList))
        wastes->Remove(Supports<ICutWaste>(aItem));
}

// The selected items among themselves: each later equal item gives its count to the first and goes.
TItems aggregateSelected(IListOfItems &aList, TItems aSelected)
{
    // Example: selection A, B, A2, C, A3 where A2 and A3 equal A. At i=0, A2 and A3 add their
    // counts to A and are erased from both the selection and the list, leaving A, B, C. j is not
    // advanced after an erase because the next item has moved into slot j.
    for (std::size_t i = 0; i < aSelected.size(); ++i) {
        auto *first = dynamic_cast<ICutItem *>(aSelected[i].get());
        std::size_t j = i + 1;
        // A selected entry that is not a cut item gathers nothing, and the loop moves on.
        while (first && j < aSelected.size()) {
            if (!equalForAggregation(aList, aSelected[i].get(), aSelected[j].get())) {
                ++j;
                continue;
            }
            first->SetCount(first->GetCount() + dynamic_cast<ICutItem *>(aSelected[j].get())->GetCount());
            // Kept in a local before the erase, so the list is still handed a live reference when
            // it removes the item.
            const IInterfacePtr gone = aSelected[j];
            aSelected.erase(aSelected.begin() + std::ptrdiff_t(j));
            removeItem(aList, gone);
        }
    }
    return aSelected;
}

// Sets aKind from the list's interface. Any other list yields null, and the print functions then
// print nothing.
IPtr<IListOfItems> printableList(const IListOfItemsPtr &aList, TPrintSourceKind &aKind)
{
    if (Supports<IListOfElements>(aList)) {
        aKind = TPrintSourceKind::ElementList;
        return aList;
    }
    if (Supports<IListOfWastes>(aList)) {
        aKind = TPrintSourceKind::WasteList;
        return aList;
    }
    return nullptr;
}

QString materialNameOf(const IStorageSheetPtr &aSheet)
{
    const ICutMaterialPtr material = aSheet ? aSheet->GetMaterial() : nullptr;
    return material ? material->GetName() : QString();
}

// The export name is the set's own name for an element list, otherwise the material name.
TPrintRequest listPrintRequest(const IListOfItemsPtr &aList, const QString &aMaterialName)
{
    TPrintRequest request;
    request.List = printableList(aList, request.SourceKind);
    request.ExtraText = aMaterialName;
    const IListOfElementsPtr set = Supports<IListOfElements>(aList);
    request.ExportName = set ? set->GetName() : request.ExtraText;
    return request;
}

// A null owner does nothing; otherwise its top-level window is activated again.
void activateAgain(QWidget *aOwner)
{
    if (aOwner)
        aOwner->window()->activateWindow();
}

// An empty folder, or one that cannot be created, fails at once. The set is put into a one-entry
// set list only for SaveSetsToFolder and taken out again, whatever the save returned.
bool saveSetInto(const IListOfElementsPtr &aSet, const QString &aFolder, bool aWithSeeds)
{
    if (aFolder.isEmpty() || !QDir().mkpath(aFolder))
        return false;
    const IListOfElementSetsPtr one = New<TListOfElementSets>();
    one->Add(aSet);
    const bool saved = SaveSetsToFolder(*one, aFolder, aWithSeeds);
    one->Remove(aSet);
    return saved;
}

} // namespace

// ---- The item clipboard ----------------------------------------------------------------------------

void CopyItems(const TItems &aSelected)
{
    // StartCopy begins a new clipboard operation, which the selection then fills.
    fillClipboard(CutClipboard()->StartCopy(), aSelected);
}

void CutItems(const IListOfItemsPtr &aList, const TItems &aSelected, const QString &aSourceDir)
{
    // Unlike a copy, the cut operation is given the source list and folder.
    fillClipboard(CutClipboard()->StartCut(aList, aSourceDir), aSelected);
}

// The list's interface is checked in this order. A set list accepts only element sets, and any
// other list accepts nothing.
bool CanPasteItems(const IListOfItems &aList)
{
    if (dynamic_cast<const IListOfElements *>(&aList))
        return CutClipboard()->HoldsOnly<ICutElement>();
    if (dynamic_cast<const IListOfWastes *>(&aList))
        return CutClipboard()->HoldsOnly<ICutWaste>();
    if (dynamic_cast<const IListOfElementSets *>(&aList))
        return CutClipboard()->HoldsOnly<IListOfElements>();
    return false;
}

namespace {

// Empty when the list with the clipboard's elements pasted stays within the limits. Elements cut from
// this very list only move within it.
QString pastedExcess(const IListOfElements &aList)
{
    // Starts from the list as it stands and adds each element on the clipboard, except cut
    // elements already in this list. Cutting 3 of 10 elements and pasting them back into the same
    // list measures 10, not 13.
    const ICutClipboardPtr clipboard = CutClipboard();
    TSetMeasure measure(aList);
    for (int i = 0; i < clipboard->Count(); ++i) {
        const IInterfacePtr item = clipboard->Item(i);
        const ICutElementPtr element = Supports<ICutElement>(item);
        if (element && !(clipboard->IsCut(item.get()) && aList.IndexOf(item.get()) >= 0))
            measure.Add(*element);
    }
    return measure.Excess();
}

} // namespace

// All checks come before anything changes. A list of another kind, a clipboard holding other
// items, or a paste over the limits returns Done false with an empty selection.
TListCommandResult PasteItems(const IListOfItemsPtr &aList, const IInterfacePtr &aFocused)
{
    TListCommandResult result;
    const IListOfElementsPtr elements = Supports<IListOfElements>(aList);
    const IListOfWastesPtr wastes = Supports<IListOfWastes>(aList);
    if ((!elements && !wastes) || !CanPasteItems(*aList))
        return result;
    if (elements && !WithinLimitsOrTell(pastedExcess(*elements)))
        return result;
    // index counts up after each insert, so the pasted elements keep their clipboard order. With
    // the focused element at storage index 4, pasting A and B puts A at 4 and B at 5, and the
    // focused element moves to 6.
    int index = elements && aFocused ? elements->IndexOf(aFocused.get()) : -1;
    {
        TListNotificationHold hold(aList.get());
        const IPasteOperationPtr paste = CutClipboard()->StartPaste();
        IInterfacePtr item;
        // Each item handed out by Next is added and appended to the new selection in paste order.
        while (paste->Next(item)) {
            if (elements && index >= 0)
                elements->Insert(index++, Supports<ICutElement>(item));
            else if (elements)
                elements->Add(Supports<ICutElement>(item));
            else
                wastes->Add(Supports<ICutWaste>(item));
            result.Selection.push_back(item);
        }
        // The operation goes here, inside the hold: the originals of a cut leave their list now.
    }
    // Done only when at least one item arrived; the last pasted item takes the focus.
    result.Done = !result.Selection.empty();
    if (result.Done)
        result.Focus = result.Selection.back();
    return result;
}

TListCommandResult PasteElementSets(const IListOfElementSetsPtr &aSets, const QString &aFolder, bool aWithSeeds)
{
    TListCommandResult result;
    // Refused for a null set list or when the clipboard holds anything but element sets.
    if (!aSets || !CutClipboard()->HoldsOnly<IListOfElements>())
        return result;
    {
        TListNotificationHold hold(aSets.get());
        const IPasteOperationPtr paste = CutClipboard()->StartPaste();
        IInterfacePtr item;
        while (paste->Next(item)) {
            const IListOfElementsPtr set = Supports<IListOfElements>(item);
            // The used flag and both file names are cleared before the save, so the save does not
            // write to the source set's files.
            set->SetUsed(false);
            set->SetFileNameHASH(QString());
            set->SetFileNameXML(QString());
            // A failed save is in the error log; the set keeps its modified flag for the next save.
            saveSetInto(set, aFolder, aWithSeeds);
            // Added after the save attempt, whether or not the save succeeded.
            aSets->Add(set);
            result.Selection.push_back(item);
        }
    }
    result.Done = !result.Selection.empty();
    if (result.Done)
        result.Focus = result.Selection.back();
    return result;
}

// ---- Aggregate -------------------------------------------------------------------------------------

TListCommandResult AggregateListItems(const IListOfItemsPtr &aList, const TItems &aSelected, QWidget *,
                                      const TSaveList &aSave)
{
    // The selection goes back unchanged unless aggregating the selection removes some of it.
    TListCommandResult result;
    result.Selection = aSelected;
    // A null list or Cancel returns Done false, and the save is skipped.
    if (!aList || !askAggregate(!aSelected.empty()))
        return result;
    {
        TListNotificationHold hold(aList.get());
        // With nothing selected, the list aggregates all its items itself. One selected item falls
        // through both branches and changes nothing, yet the save still runs and Done is true.
        if (aSelected.empty()) {
            if (const IListOfElementsPtr elements = Supports<IListOfElements>(aList))
                elements->Aggregate(true, true);
            else if (const IListOfWastesPtr wastes = Supports<IListOfWastes>(aList))
                wastes->Aggregate(true, true);
        } else if (aSelected.size() > 1) {
            result.Selection = aggregateSelected(*aList, aSelected);
        }
    }
    // The save runs after the hold is released, so the observers have already heard of the change.
    if (aSave)
        aSave();
    result.Done = true;
    return result;
}

// ---- Reduce precision ------------------------------------------------------------------------------

std::optional<TOverPrecisionAction> AskReduceMethod(QWidget *aOwner)
{
    // Returns the chosen method only when the dialog was accepted.
    TReducePrecisionForm form(aOwner);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.Method();
}

bool ReduceItemsPrecision(const IListOfItemsPtr &aList, const TItems &aSelected, QWidget *aOwner,
                          const TReduceMethodChooser &aChoose)
{
    // A null list or chooser changes nothing and returns false, as does a cancelled choice.
    if (!aList || !aChoose)
        return false;
    const std::optional<TOverPrecisionAction> method = aChoose(aOwner);
    if (!method)
        return false;
    // These three are destroyed in reverse order: first the gathered list empties, then the hold
    // unlocks the list, and last the cursor is restored.
    const TBusyCursor busy;
    const TListNotificationHold hold(aList.get());
    const TGatheredItems gathered(*aList, selectedOrAll(*aList, aSelected));
    // The gathered list holds the same item objects as the window's list, so its list-wide
    // rounding changes only the chosen items. The result is true even when nothing was gathered.
    if (gathered.Count() > 0) {
        if (gathered.Elements())
            gathered.Elements()->ReducePrecision(*method);
        else
            gathered.Wastes()->ReducePrecision(*method);
    }
    return true;
}

// ---- Change veneers --------------------------------------------------------------------------------

void RunVeneersChanger(QWidget *aOwner, const IListOfElementsPtr &aElements)
{
    // The placement is restored before the elements are set and the dialog runs modally.
    TVeneersChangerForm form(aOwner);
    form.RestorePlacement();
    form.SetElements(aElements);
    form.exec();
}

void ChangeVeneers(const IListOfElementsPtr &aList, const TItems &aSelected, QWidget *aOwner,
                   const TVeneersChangerRunner &aRun)
{
    if (!aList || !aRun)
        return;
    // The window hears of the changed elements once, when the dialog is closed.
    const TListNotificationHold hold(aList.get());
    // The gathered list lives until the runner returns, so the dialog works on its own list of the
    // window's elements.
    const TGatheredItems gathered(*aList, selectedOrAll(*aList, aSelected));
    aRun(aOwner, gathered.Elements());
}

// ---- Print -----------------------------------------------------------------------------------------

bool PrintItemList(const IListOfItemsPtr &aList, const IStorageSheetPtr &aSheet, QWidget *aOwner)
{
    // With no sheet, or a sheet without material, the title is empty.
    return PrintItemListForMaterial(aList, materialNameOf(aSheet), aOwner);
}

bool PrintItemListForMaterial(const IListOfItemsPtr &aList, const QString &aMaterialName, QWidget *aOwner)
{
    const TPrintRequest request = listPrintRequest(aList, aMaterialName);
    // A list of neither kind skips the print job and returns false. The owner is activated again
    // either way.
    const bool printed = request.List && PrintJob(request);
    activateAgain(aOwner);
    return printed;
}

void PreviewItemList(const IListOfItemsPtr &aList, const IStorageSheetPtr &aSheet, QWidget *aOwner)
{
    PreviewItemListForMaterial(aList, materialNameOf(aSheet), aOwner);
}

void PreviewItemListForMaterial(const IListOfItemsPtr &aList, const QString &aMaterialName, QWidget *aOwner)
{
    const TPrintRequest request = listPrintRequest(aList, aMaterialName);
    // A list of neither kind shows no preview, but the owner is still activated again.
    if (request.List)
        PreviewPrintJob(aOwner, request);
    activateAgain(aOwner);
}

// ---- Saving ----------------------------------------------------------------------------------------

bool SaveSheetOrder(const IListOfElementsPtr &aOrder, IStorageSheet &aSheet)
{
    // A null order returns false without any message.
    if (!aOrder)
        return false;
    // The order is saved with its seeds. On failure the message names the order and the folder, in
    // native separators.
    const QString folder = SheetFolder(aSheet);
    if (saveSetInto(aOrder, folder, true))
        return true;
    ShowMessageBox({ResString(TResString::WriteErrorCaption),
                    ResString(TResString::IlSaveFailed).arg(aOrder->GetName(), QDir::toNativeSeparators(folder)), mbOK,
                    miError});
    return false;
}

} // namespace kestrix
