#pragma once
// Which list window is shown, and the one object that switches between them and keeps the back and
// forward history. The list windows reach it through IWindowManager (WindowManager()), so that a
// window can be driven in a test without the whole program behind it.

#include "model/Kestrix_TLB.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <functional>

namespace kestrix {

class IListOfWindowHistory;
class TCallbackObserver;
class TListOfWindowHistory;
class TObserved;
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

    // The list window of aCase, made on first use; null for swNone or when none can be made.
    virtual IListWindow *ListWindow(TSWCase /*aCase*/) { return nullptr; }
    // The history the Back and Next buttons walk; null when there is none.
    virtual IListOfWindowHistory *GetHistory() const { return nullptr; }
    // Observers (IObserver, not owned) hear of every change: the shown window, the history. Each
    // registers once and unregisters before it goes.
    virtual void AddObserver(IInterface * /*aObserver*/) {}
    virtual void RemoveObserver(IInterface * /*aObserver*/) {}
};

// The program's window manager. It makes each list window on first use through the factory registered
// for its case (so it needs to know nothing of the windows' classes) and keeps it to the end of the
// program; the window's form belongs to the master window. Every change is announced to the observers
// and as the Changed signal.
class TWindowManager : public QObject, public IWindowManager
{
    Q_OBJECT

public:
    using TWindowFactory = std::function<IListWindow *()>;

    explicit TWindowManager(QObject *aParent = nullptr);
    ~TWindowManager() override;

    // aFactory makes the window of aCase when it is first needed; a window already made stays.
    void SetWindowFactory(TSWCase aCase, TWindowFactory aFactory);

    IListWindow *ListWindow(TSWCase aCase) override;
    IListWindow *GetListOfSheetForm() { return ListWindow(swSheetList); }
    IListWindow *GetListOfSheetedSetsForm() { return ListWindow(swSheetedSets); }
    IListWindow *GetListOfSheetedItemsForm() { return ListWindow(swSheetedItems); }
    IListWindow *GetListOfSheetedWastesForm() { return ListWindow(swSheetedWastes); }
    IListWindow *GetListOfLibrarySetsForm() { return ListWindow(swLibrabrySets); }
    IListWindow *GetListOfLibraryItemsForm() { return ListWindow(swLibraryItems); }

    TSWCase GetShowedWindow() const override { return fShowedWindow; }
    void SetShowedWindow(TSWCase aCase) override;

    void ShowSheetList(const IStorageSheetPtr &aSheet) override;
    // Without a sheet nothing happens: there is no set list to show.
    void ShowSheetedSets(const IListOfElementsPtr &aSet, const IStorageSheetPtr &aSheet) override;
    void ShowSheetedItems(const IListOfElementsPtr &aItems, const IStorageSheetPtr &aSheet) override;
    void ShowSheetedWastes(const IStorageSheetPtr &aSheet) override;
    void ShowLibrarySets(const IListOfElementsPtr &aSet) override;
    void ShowLibraryItems(const IListOfElementsPtr &aItems) override;

    void GoUp() override;
    void GoBack() override;
    void GoForward() override;
    bool CanGoBack() const override;
    bool CanGoForward() const override;
    bool IsListWindow() const override;

    void ForgetSheet(const IStorageSheetPtr &aSheet) override;
    void ForgetSet(const IListOfElementsPtr &aSet) override;
    void ClearHistory() override;

    void BeginUpdate() override;
    void EndUpdate() override;

    IListOfWindowHistory *GetHistory() const override;
    void AddObserver(IInterface *aObserver) override;
    void RemoveObserver(IInterface *aObserver) override;

Q_SIGNALS:
    void Changed();

private:
    // Hides the shown window's work, gives the window of aCase its data and shows it. False when that
    // window cannot be made.
    bool switchTo(TSWCase aCase, const TListWindowData &aData);
    // Adds what the shown window shows now to the history.
    void recordHistory();
    void showAndRecord(TSWCase aCase, const TListWindowData &aData);
    // Shows the visit the history moved to (nothing when it moved before the first one).
    void showVisit(TSWCase aCase, const TListWindowData &aData);
    TListWindowData dataOf(TSWCase aCase) const;
    void announce();

    std::array<TWindowFactory, 7> fFactories;
    std::array<IListWindow *, 7> fWindows{};
    TSWCase fShowedWindow = swNone;
    IPtr<TListOfWindowHistory> fHistory;
    IPtr<TObserved> fObservers;
    IPtr<TCallbackObserver> fHistoryObserver;
    int fUpdateCount = 0;
    bool fPendingChange = false;
};

// The program's window manager; null until the program installs one (window tests may install a fake).
IWindowManager *WindowManager();
// Installs aManager (not owned) and returns the one it replaces.
IWindowManager *SetWindowManager(IWindowManager *aManager);

} // namespace kestrix
