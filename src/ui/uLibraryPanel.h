#pragma once
// The library panel of the element list windows: the library of element sets beside the order, from
// which whole sets are added to the order as many times as the user asks. The window puts the panel
// into its splitter, gives it the list to add to, toggles it with its Library command and, when the
// panel has added elements, makes them its selection and focuses the last one.

#include "model/Kestrix_TLB.h"
#include "ui/uCallbackObserver.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QMenu;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kestrix {

using TAddedElements = std::vector<ICutElementPtr>;

class TLibraryPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kDefaultWidth = 300;
    static constexpr int kCountColumnWidth = 80;

    // Starts hidden, with the sort of the settings.
    explicit TLibraryPanel(QWidget *aParent = nullptr);
    ~TLibraryPanel() override;

    // The list copies are added to; without one nothing is added.
    void SetTargetList(const IListOfElementsPtr &aList) { fTarget = aList; }
    IListOfElementsPtr TargetList() const { return fTarget; }

    // Shows the panel (its list refreshed, its stored width) or hides it; nothing happens without a
    // library. Returns whether it is shown now.
    bool Toggle();
    void ShowPanel();
    void HidePanel();

    // The width the panel is shown with: the stored one, 300 when none is stored.
    static int StoredWidth();
    // Stores a width the user gave the panel; exactly 300 is stored as "none" (-1).
    static void StoreWidth(int aWidth);

    // Lists the library sets again, keeping the current one.
    void Refresh();
    // Saves the library, reads it again from its folder and lists it (ReloadLibrarySets).
    bool Reload();

    TCutItemSortKind SortKind() const { return fSortKind; }
    bool SortReverse() const { return fSortReverse; }
    void SetSort(TCutItemSortKind aKind, bool aReverse);
    // Writes the sort back to the settings; the element list window of a sheet does so when it goes.
    void StoreSortSettings() const;

    // The sets in the order the panel lists them, and the one its cursor is on.
    const std::vector<IListOfElementsPtr> &ShownSets() const { return fShown; }
    IListOfElementsPtr CurrentSet() const;
    void SetCurrentSet(const IListOfElementsPtr &aSet);

    // Asks how many copies of a set to add; none when cancelled. The program asks with "Count of
    // set"; tests answer in its place.
    using TCountAsker = std::function<std::optional<int>(QWidget *aParent, const QString &aSetName)>;
    void SetCountAsker(TCountAsker aAsker) { fAskCount = std::move(aAsker); }

    // What a double-click, Enter or Space on a set does: asks for the number of copies and adds them.
    TAddedElements AddCopiesOf(const IListOfElementsPtr &aSet);
    // Adds a copy of each element of aSet, in the set's own order, with its count times aCopies; marks
    // the set used and saves it; announces the elements with ElementsAdded.
    TAddedElements InsertSet(const IListOfElementsPtr &aSet, int aCopies);

    QTreeWidget *View() const { return fView; }
    QToolButton *ReloadButton() const { return fReload; }
    QToolButton *SortButton() const { return fSort; }
    QToolButton *CloseButton() const { return fClose; }

Q_SIGNALS:
    // Elements were added to the target list: the window selects them and focuses the last.
    void ElementsAdded(const kestrix::TAddedElements &aElements);
    // The panel was closed with its own button.
    void PanelHidden();

protected:
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    void buildSortMenu();
    void updateSortMenu();
    void applyStoredWidth();
    void splitterMoved();
    void scrollToSet(const IListOfElementsPtr &aSet);
    void observeLibrary(bool aObserve);
    void activated(QTreeWidgetItem *aItem);

    IListOfElementsPtr fTarget;
    std::vector<IListOfElementsPtr> fShown;
    TCutItemSortKind fSortKind;
    bool fSortReverse;
    TCountAsker fAskCount;
    TCallbackObserverPtr fLibraryObserver;
    IListOfElementSetsPtr fObservedLibrary;
    QSplitter *fSplitter = nullptr;

    QTreeWidget *fView;
    QToolButton *fReload;
    QToolButton *fSort;
    QToolButton *fClose;
    QMenu *fSortMenu;
};

// Saves the library of element sets and reads it again from its folder into the program's library
// list. When the save fails (the user is told) nothing is read, so no unsaved change is lost. The
// navigation history forgets the sets that were replaced. False when the library was not read again.
bool ReloadLibrarySets();

} // namespace kestrix
