#pragma once
// The base of every list window (the sheet list, the set lists, the element and off-cut lists): one list
// of rows over a QTreeView, a title panel, a tool bar, a search bar, a status bar, a host for the
// navigation bar above and one for an information frame below.
//
// The derived window supplies the columns, the row filler (AddRow for each item in display order; the
// base appends the placeholder row that stands for "add a new one"), the cell texts, the row painting,
// its commands and the placeholder's text. The base owns the update bracket, the selection list
// (fSelects, in display order, mirroring the view's selection), sorting with the sort menu and the
// column headers, select all, searching, in-place renaming and the close request.

#include "base/uCutTypes.h"
#include "base/uInterface.h"
#include "ui/uOverlayLForm.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

class QAction;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QModelIndex;
class QPainter;
class QStatusBar;
class QStyleOptionViewItem;
class QToolBar;
class QToolButton;
class QTreeView;
class QVBoxLayout;

namespace kestrix {

class TListOfRowsModel;
class TListRowDelegate;
class TListRowsView;

// One row of a list window. Item is null for the placeholder row; Flags belong to the derived window
// (what it found out about the item while filling, e.g. which cells are marked).
struct TListRow
{
    IInterfacePtr Item;
    std::uint32_t Flags = 0;
    bool IsPlaceholder() const { return !Item; }
};

struct TListColumn
{
    QString Caption;
    Qt::Alignment Alignment = Qt::AlignLeft;
    // What clicking its header sorts by.
    TCutItemSortKind SortKind = ciskTime;
    int Width = 80; // pixels; the first column takes the rest of the view's width
};

// What the program fills in for every list window: the options dialog, the help file, the program
// information window and the veneer list window. Unset hooks do nothing (Help: no help file).
struct TListWindowHooks
{
    // Shows the application options dialog modally over aOwner; true when confirmed (values applied).
    std::function<bool(QWidget *aOwner)> Options;
    // Whether the help file exists; Help is enabled only then.
    std::function<bool()> HelpFileExists;
    std::function<void()> Help;
    // The program information window, modeless.
    std::function<void(QWidget *aOwner)> About;
    // The veneer list window with the process-wide veneer cursor, modally.
    std::function<void(QWidget *aOwner)> Veneers;
};
TListWindowHooks &ListWindowHooks();

class TMeOverlayLFormWithListOfItems : public TOverlayLForm
{
    Q_OBJECT

public:
    explicit TMeOverlayLFormWithListOfItems(QWidget *aParent = nullptr);
    ~TMeOverlayLFormWithListOfItems() override;

    // ---- update bracket and rows ----
    // A refresh asked for inside a bracket happens once, when the outermost bracket ends.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return fUpdateCount; }
    // Inside a bracket only marks the need; otherwise rebuilds the rows, updates the commands and fits
    // the columns.
    void RefreshList();
    // With fLock set: resets the over-precision widths, asks the derived window for its rows, appends the
    // placeholder, restores the selection and the focused item (or, with rows and nothing selected,
    // selects and focuses the first item).
    void RebuildRows();

    int RowCount() const { return int(fRows.size()); } // the placeholder included
    const TListRow &Row(int aRow) const { return fRows[std::size_t(aRow)]; }
    // The row of an item, or -1.
    int RowOf(IInterface *aItem) const;
    // The number of item rows (the placeholder not counted).
    int ItemRowCount() const { return RowCount() > 0 ? RowCount() - 1 : 0; }
    int PlaceholderRow() const { return RowCount() - 1; }

    // ---- selection ----
    const std::vector<IInterfacePtr> &Selects() const { return fSelects; }
    int SelectedCount() const { return int(fSelects.size()); }
    bool IsSelected(IInterface *aItem) const;
    bool IsPlaceholderSelected() const;
    // Empties fSelects and the view's selection (inside a bracket of its own).
    void ClearSelection();
    // Adds or removes one item (the view follows).
    void SelectItem(IInterface *aItem, bool aSelect);
    // Clears the selection, selects aItem, focuses its row and updates the commands.
    void SelectAsOnly(IInterface *aItem);
    // The focused row's item; null when no row or the placeholder is focused.
    IInterface *FocusedItem() const;
    int FocusedRow() const;
    void FocusRow(int aRow);
    // Selects every item row; with nothing focused the last item is focused first.
    virtual void SelectAll();

    // ---- sorting ----
    TCutItemSortKind SortKind() const { return fSortKind; }
    bool SortReverse() const { return fSortReverse; }
    // Stores the sort, marks the sort menu and rebuilds the rows.
    void Sort(TCutItemSortKind aKind, bool aReverse);
    // As a click on the header of aColumn: the current kind reverses, another kind sorts ascending.
    void SortByColumn(int aColumn);
    // Opens the sort popup at the right edge of the title panel.
    void ShowSortMenu();
    QMenu *SortPopupMenu() const { return fSortPopupMenu; }
    // The menu's entry for aKind (carrying its ascending or descending action), null when not offered.
    QAction *SortMenuEntry(TCutItemSortKind aKind) const;

    // ---- searching ----
    void ShowSearch();
    // From the focused item (aIncludeFocused) or the one after / before it; no wrapping. An empty text
    // selects the first item. Returns whether an item was found.
    bool Search(const QString &aText, bool aForward, bool aIncludeFocused);
    void SearchNext();
    void SearchPrevious();

    // ---- in-place rename ----
    // Starts the edit of the focused row's name (F2), unless it is the placeholder.
    void EditFocusedName();
    // Whether an in-place edit of aRow may start now; clears fColumnToEditAllow.
    bool AllowEdit(int aRow);
    bool IsEditingName() const;

    // ---- the close request (the master window's close) ----
    void CloseRequest() override;

    // ---- parts of the window ----
    QTreeView *ListView() const;
    QToolBar *ToolBar() const { return fToolBar; }
    QMenu *ContextMenu() const { return fContextMenu; }
    QStatusBar *StatusBar() const { return fStatusBar; }
    QLabel *StatusPanel(int aIndex) const;
    QLabel *TitlePanel() const { return fTitlePanel; }
    QLineEdit *SearchEdit() const { return fSearchEdit; }
    QToolBar *SearchToolBar() const { return fSearchToolBar; }
    QToolButton *HelpButton() const { return fHelpButton; }
    // Empty hosts with a layout: the navigation bar goes above the title panel, the information frame
    // under the list.
    QWidget *NaviHost() const { return fNaviHost; }
    QWidget *BottomHost() const { return fBottomHost; }
    // The row that holds the list view, for panels beside it.
    QHBoxLayout *ListAreaLayout() const { return fListArea; }

    QAction *SearchAction() const { return fSearchAction; }
    QAction *SearchNextAction() const { return fSearchNextAction; }
    QAction *SearchPreviousAction() const { return fSearchPreviousAction; }
    QAction *SortAction() const { return fSortAction; }
    QAction *SelectAllAction() const { return fSelectAllAction; }
    QAction *OptionsAction() const { return fOptionsAction; }
    QAction *HelpAction() const { return fHelpAction; }
    QAction *ShowInfoAction() const { return fShowInfoAction; }
    QAction *VeneersAction() const { return fVeneersAction; }

    void SetTitle(const QString &aTitle);

    // Called by the view and its delegate.
    void PaintRowCell(QPainter &aPainter, const QStyleOptionViewItem &aOption, int aRow, int aColumn) const;
    QString RowCellText(int aRow, int aColumn) const;
    void RowNameEdited(int aRow, const QString &aText);

    // The enabling rules of the commands; the base sets its own (select all, search, sort: list not
    // empty; help: help file exists).
    virtual void UpdateCommands();

protected:
    // ---- what the derived window supplies ----
    // Adds one row per item in display order (sorting the list first), through AddRow.
    virtual void FillRows() = 0;
    virtual QString PlaceholderText() const = 0;
    // The text of a cell (the placeholder row is handled by the base).
    virtual QString CellText(const TListRow &aRow, int aColumn) const = 0;
    // Paints one cell of a row, background included; the default paints the background of the base's
    // colours and the cell text inset 4 pixels left and 6 right, aligned as the column.
    virtual void PaintCell(QPainter &aPainter, const QStyleOptionViewItem &aOption, const TListRow &aRow,
                           int aColumn) const;
    // Whether aItem matches the search text; the default compares the cell texts case-insensitively.
    virtual bool ItemMatches(IInterface *aItem, const QString &aText) const;
    // The in-place edit of the name of aRow's item ended with aText.
    virtual void NameEdited(const TListRow &aRow, const QString &aText);
    // A key pressed in the list; true when handled. The base handles Ctrl+A and F2 after this.
    virtual bool ListKeyPressed(QKeyEvent *aEvent);
    // A double click on a row (aRow -1: below the rows).
    virtual void ListDoubleClicked(int aRow);
    // The mouse moves over the list (aRow -1: over no row); aPos in the view's viewport.
    virtual void ListMouseMoved(int aRow, const QPoint &aPos);
    // Before the context menu opens: the place to hide entries.
    virtual void PrepareContextMenu() {}
    // After the selection or the focused row changed (not while fLock is set).
    virtual void SelectionChanged() {}
    virtual void FocusedRowChanged() {}
    // After a sort command changed the kind or the direction.
    virtual void SortChanged() {}
    // "Selected items: N pcs" in panel 1.
    virtual void UpdateStatusText();

    // ---- what the derived window uses ----
    void AddRow(const IInterfacePtr &aItem, std::uint32_t aFlags = 0);
    void SetColumns(const std::vector<TListColumn> &aColumns);
    const std::vector<TListColumn> &Columns() const { return fColumns; }
    int ColumnCount() const { return int(fColumns.size()); }
    // Column widths as shown now.
    int ColumnWidth(int aColumn) const;
    void SetColumnWidth(int aColumn, int aWidth);
    // Gives the first column the rest of the view's width minus 2 pixels.
    void FitFirstColumn();
    // Offers aKind in the sort menu ("Sort by ..." unless a caption is given); SetSortKindVisible hides
    // or shows an offered kind.
    void AddSortKind(TCutItemSortKind aKind, const QString &aCaption = {});
    void SetSortKindVisible(TCutItemSortKind aKind, bool aVisible);
    // Sets the sort without rebuilding (a window taking its sort from the settings before a refresh).
    void SetSortState(TCutItemSortKind aKind, bool aReverse);
    // Redraws one row / every row.
    void UpdateRow(int aRow);
    void UpdateAllRows();
    // F3 and Shift+F3 live only while the search bar has the focus (for a window that uses F3 itself).
    void SetSearchKeysInSearchBarOnly(bool aValue);
    // Colours of the plain rows: the background of a row as the base paints it.
    QColor RowBackground(const QStyleOptionViewItem &aOption, bool aSelected, bool aValid) const;

    bool fLock = false;
    bool fClearReferanceLock = false;
    bool fColumnToEditAllow = false;
    int fOverPrecisionW = 0;
    int fOverPrecisionH = 0;

private:
    friend class TListRowsView;

    void buildLayout();
    void buildActions();
    void buildSearchBar();
    void markSortMenu();
    void selectionModelChanged();
    void applySelectionToView();
    void sortSelects();
    bool hasFocusInList() const;
    void searchEdited(const QString &aText);
    bool searchKey(QKeyEvent *aEvent);
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;
    void resizeEvent(QResizeEvent *aEvent) override;
    void showContextMenu(const QPoint &aPos);

    TListRowsView *fListView = nullptr;
    TListOfRowsModel *fModel = nullptr;
    TListRowDelegate *fDelegate = nullptr;
    QVBoxLayout *fLayout = nullptr;
    QWidget *fNaviHost = nullptr;
    QWidget *fBottomHost = nullptr;
    QHBoxLayout *fListArea = nullptr;
    QLabel *fTitlePanel = nullptr;
    QToolButton *fSortButton = nullptr;
    QToolButton *fHelpButton = nullptr;
    QToolBar *fToolBar = nullptr;
    QToolBar *fSearchToolBar = nullptr;
    QLineEdit *fSearchEdit = nullptr;
    QStatusBar *fStatusBar = nullptr;
    QLabel *fStatusPanels[2] = {nullptr, nullptr};
    QMenu *fContextMenu = nullptr;
    QMenu *fSortPopupMenu = nullptr;

    QAction *fSearchAction = nullptr;
    QAction *fSearchNextAction = nullptr;
    QAction *fSearchPreviousAction = nullptr;
    QAction *fSortAction = nullptr;
    QAction *fSelectAllAction = nullptr;
    QAction *fOptionsAction = nullptr;
    QAction *fHelpAction = nullptr;
    QAction *fShowInfoAction = nullptr;
    QAction *fVeneersAction = nullptr;

    struct TSortEntry
    {
        TCutItemSortKind Kind;
        QString Caption;
        QAction *Ascending = nullptr;
        QAction *Descending = nullptr;
        bool Visible = true;
    };
    std::vector<TSortEntry> fSortEntries;

    std::vector<TListColumn> fColumns;
    std::vector<TListRow> fRows;
    std::unordered_map<IInterface *, int> fRowOfItem;
    std::vector<IInterfacePtr> fSelects;
    int fUpdateCount = 0;
    bool fNeedUpdate = false;
    TCutItemSortKind fSortKind = ciskTime;
    bool fSortReverse = false;
};

} // namespace kestrix
