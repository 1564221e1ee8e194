#pragma once
// Which list window is shown, and the one object that switches between them and keeps the back and
// forward history. The list windows reach it through IWindowManager (WindowManager()), so that a
// window can be driven in a test without the whole program behind it.

#include "model/Kestrix_TLB.h"

#include <cstdint>

namespace kestrix {

class TOverlayLForm;

// The list windows, in this order: no window, the list of sheets, the orders of one sheet, the
// elements of one order, the off-cuts of one sheet, the library of element sets, the elements of one
// library set.
enum TSWCase : std::uint8_t {
    swNone,
    swSheetList,
    swSheetedSets,
    swSheetedItems,
    swSheetedWastes,
    swLibrabrySets,
    swLibraryItems
};

// What a list window shows, as the window manager hands it over and as the history remembers it.
// Sheet: the sheet of the window (for the sheet list: the selected sheet). Set: for the set lists the
// selected set, for the element lists the set whose elements are shown (null for the off-cuts).
struct TListWindowData
{
    IStorageSheetPtr Sheet;
    IListOfElementsPtr Set;
};

// What the window manager needs from each of the six list windows.
class IListWindow
{
public:
    virtual ~IListWindow() = default;
    virtual TOverlayLForm *Form() = 0;
    virtual TSWCase WindowCase() const = 0;
    // Gives the window its data before it is shown. aAlreadyShown: it is the window shown now, so it
    // keeps its sort and grouping instead of taking them from the settings.
    virtual void SetWindowData(const TListWindowData &aData, bool aAlreadyShown) = 0;
    // What the history records for the window as it stands (see TListWindowData).
    virtual TListWindowData WindowData() const = 0;
};

class IWindowManager
{
public:
    virtual ~IWindowManager() = default;

    virtual TSWCase GetShowedWindow() const = 0;
    // Each list window reports its own case here when it is shown.
    virtual void SetShowedWindow(TSWCase aCase) = 0;

    virtual void ShowSheetList(const IStorageSheetPtr &aSheet) = 0;
    virtual void ShowSheetedSets(const IListOfElementsPtr &aSet, const IStorageSheetPtr &aSheet) = 0;
    virtual void ShowSheetedItems(const IListOfElementsPtr &aItems, const IStorageSheetPtr &aSheet) = 0;
    virtual void ShowSheetedWastes(const IStorageSheetPtr &aSheet) = 0;
    virtual void ShowLibrarySets(const IListOfElementsPtr &aSet) = 0;
    virtual void ShowLibraryItems(const IListOfElementsPtr &aItems) = 0;

    virtual void GoUp() = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    virtual bool CanGoBack() const = 0;
    virtual bool CanGoForward() const = 0;
    // A window other than none and the sheet list is shown.
    virtual bool IsListWindow() const = 0;

    // The history forgets a deleted sheet or set.
    virtual void ForgetSheet(const IStorageSheetPtr &aSheet) = 0;
    virtual void ForgetSet(const IListOfElementsPtr &aSet) = 0;
    virtual void ClearHistory() = 0;

    // A burst of changes (deleting several sheets or sets) announces itself once at the end.
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
};

// The program's window manager; null until the program installs one (window tests may install a fake).
IWindowManager *WindowManager();
// Installs aManager (not owned) and returns the one it replaces.
IWindowManager *SetWindowManager(IWindowManager *aManager);

} // namespace kestrix
