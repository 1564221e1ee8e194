/*
 * Tracks which list window is shown, creates those windows on demand from factories, and records
 * each shown window with its sheet and set in a history used for back and forward. The Show
 * methods, and GoUp through them, go through switchTo, which prepares the old window for hiding,
 * hands the new one its data and shows it; an entry is then added to the history. GoBack and
 * GoForward switch windows without recording. Observers and the Changed signal hear of changes,
 * and a BeginUpdate/EndUpdate pair folds all announcements inside it into one at the end.
 */
#include "ui/uWindowManager.h"

#include "ui/uCallbackObserver.h"
#include "ui/uListOfWindowHistory.h"
#include "ui/uOverlayLForm.h"

namespace kestrix {

namespace {
IWindowManager *gWindowManager = nullptr;
}

IWindowManager *WindowManager()
{
    return gWindowManager;
}

IWindowManager *SetWindowManager(IWindowManager *aManager)
{
    IWindowManager *old = gWindowManager;
    // Returns the previous manager so the caller can put it back later.
    gWindowManager = aManager;
    return old;
}

// ---- TWindowManager ----------------------------------------------------------------------------------

TWindowManager::TWindowManager(QObject *aParent)
    : QObject(aParent),
      fHistory(New<TListOfWindowHistory>()),
      fObservers(New<TObserved>()),
      fHistoryObserver(New<TCallbackObserver>([this](IInterface *) { announce(); }))
{
    // Every change the history reports reaches this manager's observers through announce.
    fHistory->AddObserver(fHistoryObserver.get());
}

TWindowManager::~TWindowManager()
{
    fHistory->RemoveObserver(fHistoryObserver.get());
    fHistoryObserver->Detach();
    // The global pointer is cleared only when it points at this manager, so a manager set in its
    // place is left alone.
    if (gWindowManager == this)
        gWindowManager = nullptr;
}

void TWindowManager::SetWindowFactory(TSWCase aCase, TWindowFactory aFactory)
{
    fFactories.at(aCase) = std::move(aFactory);
}

IListWindow *TWindowManager::ListWindow(TSWCase aCase)
{
    if (aCase == swNone)
        return nullptr;
    // A reference into fWindows, so a window made by the factory is kept and reused by later
    // calls; with no factory the result stays null.
    IListWindow *&window = fWindows.at(aCase);
    if (!window && fFactories.at(aCase))
        window = fFactories.at(aCase)();
    return window;
}

void TWindowManager::SetShowedWindow(TSWCase aCase)
{
    fShowedWindow = aCase;
    announce();
}

void TWindowManager::ShowSheetList(const IStorageSheetPtr &aSheet)
{
    showAndRecord(swSheetList, {aSheet, nullptr});
}

void TWindowManager::ShowSheetedSets(const IListOfElementsPtr &aSet, const IStorageSheetPtr &aSheet)
{
    // A sheeted set needs a sheet; without one nothing changes.
    if (!aSheet)
        return;
    showAndRecord(swSheetedSets, {aSheet, aSet});
}

void TWindowManager::ShowSheetedItems(const IListOfElementsPtr &aItems, const IStorageSheetPtr &aSheet)
{
    showAndRecord(swSheetedItems, {aSheet, aItems});
}

void TWindowManager::ShowSheetedWastes(const IStorageSheetPtr &aSheet)
{
    showAndRecord(swSheetedWastes, {aSheet, nullptr});
}

void TWindowManager::ShowLibrarySets(const IListOfElementsPtr &aSet)
{
    showAndRecord(swLibrabrySets, {nullptr, aSet});
}

void TWindowManager::ShowLibraryItems(const IListOfElementsPtr &aItems)
{
    showAndRecord(swLibraryItems, {nullptr, aItems});
}

void TWindowManager::GoUp()
{
    switch (fShowedWindow) {
    case swSheetedSets: ShowSheetList(dataOf(swSheetedSets).Sheet); break;
    case swSheetedItems: {
        // The items window goes up to its set, within the sheet it shows.
        const TListWindowData data = dataOf(swSheetedItems);
        ShowSheetedSets(data.Set, data.Sheet);
        break;
    }
    // The sets window is opened for the sheet with no set.
    case swSheetedWastes: ShowSheetedSets(nullptr, dataOf(swSheetedWastes).Sheet); break;
    // The sheet list comes back with the sheet it had selected.
    case swLibrabrySets: ShowSheetList(dataOf(swSheetList).Sheet); break;
    case swLibraryItems: ShowLibrarySets(dataOf(swLibraryItems).Set); break;
    case swNone:
    case swSheetList: break;
    }
}

void TWindowManager::GoBack()
{
    BeginUpdate();
    // Replays the visit without adding it to the history; the update bracket folds the switch's
    // announcements into one.
    if (const auto visit = fHistory->Back())
        showVisit(visit->Type(), visit->Data());
    EndUpdate();
}

void TWindowManager::GoForward()
{
    BeginUpdate();
    if (const auto visit = fHistory->Forward())
        showVisit(visit->Type(), visit->Data());
    EndUpdate();
}

bool TWindowManager::CanGoBack() const
{
    return fHistory->CanBack();
}

bool TWindowManager::CanGoForward() const
{
    return fHistory->CanForward();
}

bool TWindowManager::IsListWindow() const
{
    return fShowedWindow != swNone && fShowedWindow != swSheetList;
}

void TWindowManager::ForgetSheet(const IStorageSheetPtr &aSheet)
{
    fHistory->ForgetSheet(aSheet);
}

void TWindowManager::ForgetSet(const IListOfElementsPtr &aSet)
{
    fHistory->ForgetSet(aSet);
}

void TWindowManager::ClearHistory()
{
    fHistory->Clear();
}

void TWindowManager::BeginUpdate()
{
    ++fUpdateCount;
}

void TWindowManager::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored, so the count never goes below zero.
    if (fUpdateCount == 0)
        return;
    if (--fUpdateCount == 0 && fPendingChange)
        announce();
}

IListOfWindowHistory *TWindowManager::GetHistory() const
{
    return fHistory.get();
}

void TWindowManager::AddObserver(IInterface *aObserver)
{
    fObservers->AddObserver(aObserver);
}

void TWindowManager::RemoveObserver(IInterface *aObserver)
{
    fObservers->RemoveObserver(aObserver);
}

bool TWindowManager::switchTo(TSWCase aCase, const TListWindowData &aData)
{
    IListWindow *target = ListWindow(aCase);
    if (!target)
        return false;
    const bool alreadyShown = fShowedWindow == aCase;
    // The window being left is told first, even when it is the target itself.
    if (IListWindow *shown = fShowedWindow == swNone ? nullptr : fWindows.at(fShowedWindow))
        shown->Form()->DoActionBeforeHide();
    // alreadyShown tells the window whether it was already the shown one.
    target->SetWindowData(aData, alreadyShown);
    // A window that is the shown list window but was covered by another (the scheme window) comes back.
    if (!alreadyShown || !target->Form()->IsActive())
        target->Form()->ShowMe();
    // Each window reports itself when shown; one that does not is still the shown one.
    if (fShowedWindow != aCase)
        SetShowedWindow(aCase);
    return true;
}

void TWindowManager::recordHistory()
{
    if (fShowedWindow == swNone)
        return;
    // Records the data the shown window reports after the switch, not the data that was passed in.
    fHistory->Add(TListOfWindowHistoryItem(fShowedWindow, dataOf(fShowedWindow)));
}

void TWindowManager::showAndRecord(TSWCase aCase, const TListWindowData &aData)
{
    BeginUpdate();
    if (switchTo(aCase, aData))
        recordHistory();
    EndUpdate();
}

void TWindowManager::showVisit(TSWCase aCase, const TListWindowData &aData)
{
    // switchTo announces only when the shown case changes, so this also announces a visit to the
    // window that was already shown.
    if (switchTo(aCase, aData) && fShowedWindow == aCase)
        announce();
}

TListWindowData TWindowManager::dataOf(TSWCase aCase) const
{
    const IListWindow *window = aCase == swNone ? nullptr : fWindows.at(aCase);
    // No case, or no window created yet, gives empty data.
    return window ? window->WindowData() : TListWindowData{};
}

void TWindowManager::announce()
{
    // Inside an update only a flag is set, and the last EndUpdate then announces once.
    if (fUpdateCount > 0) {
        fPendingChange = true;
        return;
    }
    fPendingChange = false;
    fObservers->Changed(nullptr);
    Q_EMIT Changed();
}

} // namespace kestrix
