/*
 * The shared base of the list windows. A derived window fills its rows through FillRows and
 * AddRow; the base adds one placeholder row after the item rows and shows them through a table
 * model, a painting delegate and a tree view, all of which call back into the window. The selected
 * items live in fSelects, kept in row order and mirrored both ways with the view's selection.
 * fLock stops the view's selection signals from writing back into fSelects while the window
 * changes the view itself. BeginUpdate and EndUpdate hold back refreshes, and sorting, searching,
 * in-place renaming and the close request are built on top.
 */
#include "ui/uMeOverlayLFormWithListOfItems.h"

#include "base/uResourceStrings.h"
#include "storage/uUserMessage.h"
#include "ui/uBalloonHint.h"
#include "ui/uDimensionTiles.h"
#include "ui/uProgramEnd.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrix {

// A function-local static built on first use and shared by every list window; callers test each
// hook for emptiness before they call it, so hooks left unset simply do nothing.
TListWindowHooks &ListWindowHooks()
{
    static TListWindowHooks hooks;
    return hooks;
}

// ---- the model: the window's rows as Qt's view reads them ------------------------------------------

class TListOfRowsModel : public QAbstractTableModel
{
public:
    // The window is the parent, so Qt deletes the model together with the window.
    explicit TListOfRowsModel(TMeOverlayLFormWithListOfItems *aWindow) : QAbstractTableModel(aWindow), fWindow(aWindow)
    {
    }

    // A flat table: only the invisible root has rows, so the tree view never shows children. The
    // count is read from the window on every call, so any change to fRows must sit between
    // BeginReset and EndReset.
    int rowCount(const QModelIndex &aParent = {}) const override { return aParent.isValid() ? 0 : fWindow->RowCount(); }
    // The column count is the one SetColumns stored, not one asked of the window.
    int columnCount(const QModelIndex &aParent = {}) const override { return aParent.isValid() ? 0 : fColumns; }

    QVariant data(const QModelIndex &aIndex, int aRole) const override
    {
        // After Detach the model answers every cell with an empty value.
        if (!aIndex.isValid() || !fWindow)
            return {};
        // EditRole returns the display text, so the in-place editor opens holding the current
        // name.
        if (aRole == Qt::DisplayRole || aRole == Qt::EditRole)
            return fWindow->RowCellText(aIndex.row(), aIndex.column());
        return {};
    }

    // Only the name column accepts edits. The text goes to RowNameEdited, which ignores rows out
    // of range and passes the rest to NameEdited. The return is true even when the window does
    // nothing with it.
    bool setData(const QModelIndex &aIndex, const QVariant &aValue, int aRole) override
    {
        if (aRole != Qt::EditRole || aIndex.column() != 0 || !fWindow)
            return false;
        fWindow->RowNameEdited(aIndex.row(), aValue.toString());
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex &aIndex) const override
    {
        Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Only column 0 of item rows is editable; the placeholder row, which sits at or after
        // ItemRowCount, never is.
        if (fWindow && aIndex.column() == 0 && aIndex.row() < fWindow->ItemRowCount())
            result |= Qt::ItemIsEditable;
        return result;
    }

    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole) const override
    {
        // Captions exist only for horizontal sections inside the stored column list; any other
        // request gets an empty value.
        if (aOrientation != Qt::Horizontal || aSection < 0 || aSection >= int(fCaptions.size()))
            return {};
        if (aRole == Qt::DisplayRole)
            return fCaptions[std::size_t(aSection)];
        // The stored alignment holds only the horizontal bits (see SetColumns), so vertical
        // centring is added here.
        if (aRole == Qt::TextAlignmentRole)
            return QVariant::fromValue(fAlignments[std::size_t(aSection)] | Qt::AlignVCenter);
        return {};
    }

    // A full reset, because the number of columns and their captions change together.
    void SetColumns(const std::vector<TListColumn> &aColumns)
    {
        beginResetModel();
        fColumns = int(aColumns.size());
        fCaptions.clear();
        fAlignments.clear();
        for (const TListColumn &column : aColumns) {
            fCaptions.push_back(column.Caption);
            // Vertical bits are masked off so that headerData can add its own vertical centring.
            fAlignments.push_back(column.Alignment & Qt::AlignHorizontal_Mask);
        }
        endResetModel();
    }

    // The window is going: from now on the model is empty.
    void Detach()
    {
        // The reset brackets the pointer change, so the view drops every index it held while the
        // window is going.
        beginResetModel();
        fWindow = nullptr;
        endResetModel();
    }
    // These expose the protected reset calls so the window can bracket its own changes to fRows.
    void BeginReset() { beginResetModel(); }
    void EndReset() { endResetModel(); }

private:
    TMeOverlayLFormWithListOfItems *fWindow;
    int fColumns = 0;
    std::vector<QString> fCaptions;
    std::vector<Qt::Alignment> fAlignments;
};

// ---- the delegate: every cell is painted by the window ----------------------------------------------

class TListRowDelegate : public QStyledItemDelegate
{
public:
    // The window is the parent; Detach is called by the window's destructor.
    explicit TListRowDelegate(TMeOverlayLFormWithListOfItems *aWindow) : QStyledItemDelegate(aWindow), fWindow(aWindow)
    {
    }

    void paint(QPainter *aPainter, const QStyleOptionViewItem &aOption, const QModelIndex &aIndex) const override
    {
        // Every cell, placeholder included, is painted by the window; after Detach the delegate
        // paints nothing.
        if (fWindow)
            fWindow->PaintRowCell(*aPainter, aOption, aIndex.row(), aIndex.column());
    }

    QSize sizeHint(const QStyleOptionViewItem &aOption, const QModelIndex &) const override
    {
        // A fixed row height of the font height plus 6; with uniform row heights the view takes
        // this from one row. The width of 40 only matters as a minimum, since the header sets the
        // column widths.
        return QSize(40, aOption.fontMetrics.height() + 6);
    }
    void Detach() { fWindow = nullptr; }

private:
    TMeOverlayLFormWithListOfItems *fWindow;
};

// ---- the view: keys, clicks and the in-place edit go to the window ---------------------------------

class TListRowsView : public QTreeView
{
public:
    explicit TListRowsView(TMeOverlayLFormWithListOfItems *aWindow) : QTreeView(aWindow), fWindow(aWindow)
    {
        // The view is used as a flat multi-column list: no expand decoration, whole-row extended
        // selection, and edits only from F2 or a click on an already selected row, both of which
        // pass through the edit override below.
        setRootIsDecorated(false);
        setItemsExpandable(false);
        setUniformRowHeights(true);
        setAllColumnsShowFocus(true);
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
        setMouseTracking(true);
        // Right clicks become customContextMenuRequested, which the window's constructor connects
        // to showContextMenu.
        setContextMenuPolicy(Qt::CustomContextMenu);
        // Tab does not move between cells; see TEventHook for how the list windows receive Tab.
        setTabKeyNavigation(false);
        header()->setStretchLastSection(false);
        header()->setSectionsClickable(true);
        header()->setSectionsMovable(false);
        // The indicator is drawn but the model never sorts: header clicks reach the window through
        // sectionClicked, and the window sets the indicator itself in markSortMenu.
        header()->setSortIndicatorShown(true);
    }

    // True while the in-place name editor is open.
    bool Editing() const { return state() == QAbstractItemView::EditingState; }
    using QTreeView::edit;

protected:
    // User edit gestures, and the public edit(index) that EditFocusedName uses (it arrives as
    // AllEditTriggers), must pass AllowEdit, which consumes the one-shot permission. An allowed
    // edit is redirected to column 0, so the name is what gets edited whichever cell was hit.
    bool edit(const QModelIndex &aIndex, EditTrigger aTrigger, QEvent *aEvent) override
    {
        if (aTrigger == QAbstractItemView::EditKeyPressed || aTrigger == QAbstractItemView::SelectedClicked
            || aTrigger == QAbstractItemView::AllEditTriggers) {
            if (!aIndex.isValid() || !fWindow->AllowEdit(aIndex.row()))
                return false;
            return QTreeView::edit(aIndex.sibling(aIndex.row(), 0), aTrigger, aEvent);
        }
        // Any other trigger reaches the base unchanged.
        return QTreeView::edit(aIndex, aTrigger, aEvent);
    }

    void keyPressEvent(QKeyEvent *aEvent) override
    {
        // The Enter that ends an in-place rename comes on to the view from the editor: it finishes the
        // rename and must not open the item as well.
        if (state() == QAbstractItemView::EditingState) {
            QTreeView::keyPressEvent(aEvent);
            return;
        }
        // The derived window gets the first pick of each key; the base implementation takes none.
        if (fWindow->ListKeyPressed(aEvent))
            return;
        // Ctrl+A and F2 are handled here, so they act even when the derived window lets them pass.
        if (aEvent->key() == Qt::Key_A && aEvent->modifiers() == Qt::ControlModifier) {
            fWindow->SelectAll();
            return;
        }
        if (aEvent->key() == Qt::Key_F2 && aEvent->modifiers() == Qt::NoModifier) {
            fWindow->EditFocusedName();
            return;
        }
        QTreeView::keyPressEvent(aEvent);
    }

    // Records whether the press landed in the name column. The SelectedClicked edit that can
    // follow this click is allowed only when that flag is set.
    void mousePressEvent(QMouseEvent *aEvent) override
    {
        const QModelIndex index = indexAt(aEvent->position().toPoint());
        // A click into the name column lets the view's edit gesture (a click on a selected row) rename.
        fWindow->fColumnToEditAllow = index.isValid() && index.column() == 0;
        QTreeView::mousePressEvent(aEvent);
    }

    // The base handler is never called, so Qt's own double-click behaviour does not happen.
    // Clearing the flag keeps the second click of a double click from opening a rename. Empty
    // space is reported as row -1.
    void mouseDoubleClickEvent(QMouseEvent *aEvent) override
    {
        const QModelIndex index = indexAt(aEvent->position().toPoint());
        fWindow->fColumnToEditAllow = false;
        if (aEvent->button() == Qt::LeftButton)
            fWindow->ListDoubleClicked(index.isValid() ? index.row() : -1);
    }

    // Reports the row under the pointer, or -1 over empty space; the viewport's Leave event is
    // turned into -1 in eventFilter.
    void mouseMoveEvent(QMouseEvent *aEvent) override
    {
        const QPoint pos = aEvent->position().toPoint();
        const QModelIndex index = indexAt(pos);
        fWindow->ListMouseMoved(index.isValid() ? index.row() : -1, pos);
        QTreeView::mouseMoveEvent(aEvent);
    }

private:
    TMeOverlayLFormWithListOfItems *fWindow;
};

// ---- the window --------------------------------------------------------------------------------------

namespace {

// The caption a sort entry gets when AddSortKind is given none; a kind not listed here yields an
// empty caption.
QString defaultSortCaption(TCutItemSortKind aKind)
{
    switch (aKind) {
    case ciskName: return ResString(TResString::LwSortByName);
    case ciskWidth: return ResString(TResString::LwSortByLength);
    case ciskHeight: return ResString(TResString::LwSortByWidth);
    case ciskStructure: return ResString(TResString::LwSortByStructure);
    case ciskCount: return ResString(TResString::LwSortByCount);
    case ciskArea: return ResString(TResString::LwSortByArea);
    case ciskCountOfOders: return ResString(TResString::LwSortByCountOfSets);
    case ciskTime: return ResString(TResString::LwSortByTime);
    case ciskVeneerTop: return ResString(TResString::LwSortByVeneerTop);
    case ciskVeneerBottom: return ResString(TResString::LwSortByVeneerBottom);
    case ciskVeneerRight: return ResString(TResString::LwSortByVeneerRight);
    case ciskVeneerLeft: return ResString(TResString::LwSortByVeneerLeft);
    case ciskSchemeIndex: return ResString(TResString::LwSortBySchemeIndex);
    case ciskMaterialName: return ResString(TResString::LwSortByMaterialName);
    case ciskModificationTime: return ResString(TResString::LwSortByModificationTime);
    }
    return {};
}

// An empty key sequence gives the command no shortcut at all, rather than an empty one.
QAction *makeAction(QWidget *aOwner, const QString &aCaption, const QKeySequence &aKey = {})
{
    return AddWindowCommand(aOwner, aCaption, aKey.isEmpty() ? QList<QKeySequence>{} : QList<QKeySequence>{aKey});
}

} // namespace

// The order matters: the selection model exists only after setModel, so the connections below must
// come later. The actions are built before the layout, which gives fSortAction to the sort button,
// and the search bar is built after it, because the layout creates fSearchToolBar.
TMeOverlayLFormWithListOfItems::TMeOverlayLFormWithListOfItems(QWidget *aParent) : TOverlayLForm(aParent)
{
    fModel = new TListOfRowsModel(this);
    fDelegate = new TListRowDelegate(this);
    fListView = new TListRowsView(this);
    fListView->setModel(fModel);
    fListView->setItemDelegate(fDelegate);
    // The window hands the keyboard to its list whenever it is given the focus.
    setFocusProxy(fListView);
    buildActions();
    buildLayout();
    buildSearchBar();

    // Only the signal's timing is used; selectionModelChanged reads the whole selection again.
    connect(fListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { selectionModelChanged(); });
    // Focus moves made under fLock, as during a rebuild, do not reach FocusedRowChanged;
    // SelectAsOnly calls it itself once it is done.
    connect(fListView->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!fLock)
            FocusedRowChanged();
    });
    // A header click sorts by that column's sort kind (see SortByColumn).
    connect(fListView->header(), &QHeaderView::sectionClicked, this, [this](int aColumn) { SortByColumn(aColumn); });
    connect(fListView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &aPos) { showContextMenu(aPos); });
    // The viewport is filtered for Leave and Resize (see eventFilter).
    fListView->viewport()->installEventFilter(this);
    // Even before any FillRows the list holds one row, the placeholder.
    fModel->BeginReset();
    fRows.push_back({});
    fModel->EndReset();
}

TMeOverlayLFormWithListOfItems::~TMeOverlayLFormWithListOfItems()
{
    // The view and the model outlive this part of the window (they are its children): they must not ask
    // it for rows any more.
    fLock = true;
    // The model and the delegate stop calling back, and the view is deleted here, while this
    // class's overrides still exist, instead of later by QObject's cleanup of children. A null
    // fListView also makes eventFilter skip its viewport check.
    fModel->Detach();
    fDelegate->Detach();
    fListView->viewport()->removeEventFilter(this);
    delete fListView;
    fListView = nullptr;
}

void TMeOverlayLFormWithListOfItems::buildActions()
{
    // Each command is built with its caption and key (F3 and Shift+F3 for the next and previous
    // match, F6 for the sort menu). The sort and select-all actions are enabled or disabled later
    // by UpdateCommands.
    fSearchAction = makeAction(this, ResString(TResString::LwSearch), QKeySequence(Qt::CTRL | Qt::Key_F));
    fSearchNextAction = makeAction(this, ResString(TResString::LwSearchNext), QKeySequence(Qt::Key_F3));
    fSearchPreviousAction =
        makeAction(this, ResString(TResString::LwSearchPrevious), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    fSortAction = makeAction(this, ResString(TResString::LwSort), QKeySequence(Qt::Key_F6));
    fSelectAllAction = makeAction(this, ResString(TResString::LwSelectAll), QKeySequence(Qt::CTRL | Qt::Key_A));
    fOptionsAction = makeAction(this, ResString(TResString::LwOptions));
    fHelpAction = makeAction(this, ResString(TResString::LwHelp), QKeySequence(Qt::Key_F1));
    fShowInfoAction = makeAction(this, ResString(TResString::LwInfo));
    fVeneersAction = makeAction(this, ResString(TResString::LwVeneers), QKeySequence(Qt::Key_F8));
    // Both menus start empty: markSortMenu fills the sort menu, and PrepareContextMenu in the
    // derived window fills the context menu.
    fSortPopupMenu = new QMenu(this);
    fContextMenu = new QMenu(this);

    connect(fSearchAction, &QAction::triggered, this, [this] { ShowSearch(); });
    connect(fSearchNextAction, &QAction::triggered, this, [this] { SearchNext(); });
    connect(fSearchPreviousAction, &QAction::triggered, this, [this] { SearchPrevious(); });
    connect(fSortAction, &QAction::triggered, this, [this] { ShowSortMenu(); });
    connect(fSelectAllAction, &QAction::triggered, this, [this] { SelectAll(); });
    connect(fOptionsAction, &QAction::triggered, this, [this] {
        const auto &hook = ListWindowHooks().Options;
        if (!hook)
            return;
        // Inside the update bracket, the confirming refresh and any refresh the hook causes are
        // merged into one at EndUpdate.
        BeginUpdate();
        const bool confirmed = hook(this);
        if (confirmed)
            RefreshList();
        EndUpdate();
    });
    connect(fHelpAction, &QAction::triggered, this, [] {
        if (ListWindowHooks().Help)
            ListWindowHooks().Help();
    });
    connect(fShowInfoAction, &QAction::triggered, this, [this] {
        if (ListWindowHooks().About)
            ListWindowHooks().About(this);
    });
    connect(fVeneersAction, &QAction::triggered, this, [this] {
        if (ListWindowHooks().Veneers)
            ListWindowHooks().Veneers(this);
        // The list is refreshed after the Veneers command whether or not a hook is set.
        RefreshList();
    });
}

void TMeOverlayLFormWithListOfItems::buildLayout()
{
    // The window is built from top to bottom: navigation host, title bar, toolbar, hidden search
    // bar, the list (the only stretching part), bottom host and status bar.
    fLayout = new QVBoxLayout(this);
    fLayout->setContentsMargins(0, 0, 0, 0);
    fLayout->setSpacing(0);

    fNaviHost = new QWidget(this);
    auto *naviLayout = new QHBoxLayout(fNaviHost);
    naviLayout->setContentsMargins(0, 0, 0, 0);
    fLayout->addWidget(fNaviHost);

    auto *title = new QWidget(this);
    title->setAutoFillBackground(true);
    title->setBackgroundRole(QPalette::Mid);
    auto *titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(6, 2, 2, 2);
    fTitlePanel = new QLabel(title);
    QFont titleFont = fTitlePanel->font();
    titleFont.setBold(true);
    fTitlePanel->setFont(titleFont);
    titleLayout->addWidget(fTitlePanel, 1);
    fSortButton = new QToolButton(title);
    // The sort button shows fSortAction, so it is enabled and disabled with that action.
    fSortButton->setDefaultAction(fSortAction);
    fSortButton->setAutoRaise(true);
    titleLayout->addWidget(fSortButton);
    fHelpButton = new QToolButton(title);
    fHelpButton->setAutoRaise(true);
    // No action yet: UpdateCommands gives the button either the help or the info action.
    titleLayout->addWidget(fHelpButton);
    fLayout->addWidget(title);

    fToolBar = new QToolBar(this);
    fToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    fLayout->addWidget(fToolBar);

    fSearchToolBar = new QToolBar(this);
    fLayout->addWidget(fSearchToolBar);

    fListArea = new QHBoxLayout();
    fListArea->setContentsMargins(0, 0, 0, 0);
    fListArea->setSpacing(0);
    fListArea->addWidget(fListView, 1);
    fLayout->addLayout(fListArea, 1);

    fBottomHost = new QWidget(this);
    auto *bottomLayout = new QVBoxLayout(fBottomHost);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    fLayout->addWidget(fBottomHost);

    fStatusBar = new QStatusBar(this);
    fStatusBar->setSizeGripEnabled(false);
    // Each status panel gets stretch 1, so all of them share the bar's width equally.
    for (QLabel *&panel : fStatusPanels) {
        panel = new QLabel(fStatusBar);
        fStatusBar->addWidget(panel, 1);
    }
    fLayout->addWidget(fStatusBar);
}

void TMeOverlayLFormWithListOfItems::buildSearchBar()
{
    // The search bar holds a label, the field, and the next and previous actions; it stays hidden
    // until ShowSearch.
    fSearchEdit = new QLineEdit(fSearchToolBar);
    fSearchEdit->setClearButtonEnabled(false);
    fSearchEdit->setMaximumWidth(260);
    fSearchToolBar->addWidget(new QLabel(ResString(TResString::LwSearch) + QStringLiteral(": "), fSearchToolBar));
    fSearchToolBar->addWidget(fSearchEdit);
    fSearchToolBar->addAction(fSearchNextAction);
    fSearchToolBar->addAction(fSearchPreviousAction);
    fSearchToolBar->setVisible(false);
    // The filter lets searchKey see the field's keys before the field does.
    fSearchEdit->installEventFilter(this);
    // textEdited, not textChanged, so that the clear() in searchKey does not start another search.
    connect(fSearchEdit, &QLineEdit::textEdited, this, [this](const QString &aText) { searchEdited(aText); });
}

// ---- update bracket and rows -----------------------------------------------------------------------

void TMeOverlayLFormWithListOfItems::BeginUpdate()
{
    // The bracket nests: only the outermost BeginUpdate turns off the view's painting.
    if (fUpdateCount == 0)
        fListView->setUpdatesEnabled(false);
    ++fUpdateCount;
}

void TMeOverlayLFormWithListOfItems::EndUpdate()
{
    // An EndUpdate with no matching BeginUpdate is ignored, so the count never goes below zero.
    if (fUpdateCount <= 0)
        return;
    --fUpdateCount;
    if (fUpdateCount == 0) {
        // A refresh asked for inside the bracket runs once, before painting is turned back on, so
        // the user never sees the stale rows.
        if (fNeedUpdate) {
            fNeedUpdate = false;
            RefreshList();
        }
        fListView->setUpdatesEnabled(true);
    }
}

void TMeOverlayLFormWithListOfItems::RefreshList()
{
    // While the bracket is open the refresh is only noted down; EndUpdate runs it.
    if (fUpdateCount > 0) {
        fNeedUpdate = true;
        return;
    }
    RebuildRows();
    UpdateCommands();
    UpdateStatusText();
    // Widths are fitted last, after the rows and commands are set.
    FitFirstColumn();
}

void TMeOverlayLFormWithListOfItems::RebuildRows()
{
    // Under the lock, the signals that the model reset sends through the selection model cannot
    // overwrite fSelects. The focused item is kept by pointer, because its row number may change.
    const bool oldLock = fLock;
    fLock = true;
    const IInterfacePtr focused(FocusedItem());
    fOverPrecisionW = 0;
    fOverPrecisionH = 0;
    fModel->BeginReset();
    fRows.clear();
    fRowOfItem.clear();
    // The derived window adds its items through AddRow; the placeholder is appended afterwards, so
    // it is always the last row.
    FillRows();
    fRows.push_back({});
    fModel->EndReset();
    // The placeholder row's text spans all columns.
    fListView->setFirstColumnSpanned(PlaceholderRow(), QModelIndex(), true);

    // Selected items that are no longer listed are dropped, and the rest are put back in their new
    // row order before the view is told.
    std::erase_if(fSelects, [this](const IInterfacePtr &aItem) { return RowOf(aItem.get()) < 0; });
    sortSelects();
    applySelectionToView();
    auto *selection = fListView->selectionModel();
    const int focusedRow = RowOf(focused.get());
    // Focus follows the item to its new row. Otherwise, when there are items and none is selected,
    // the first item becomes selected and focused, as happens when the focused item was deleted
    // and nothing else was selected.
    if (focusedRow >= 0) {
        selection->setCurrentIndex(fModel->index(focusedRow, 0), QItemSelectionModel::NoUpdate);
        fListView->scrollTo(fModel->index(focusedRow, 0));
    } else if (ItemRowCount() > 0 && fSelects.empty()) {
        fSelects.push_back(fRows.front().Item);
        applySelectionToView();
        selection->setCurrentIndex(fModel->index(0, 0), QItemSelectionModel::NoUpdate);
    }
    // The previous lock state is restored rather than cleared, so a caller that already holds the
    // lock keeps it.
    fLock = oldLock;
}

int TMeOverlayLFormWithListOfItems::RowOf(IInterface *aItem) const
{
    // A null item, or one not in the current rows, gives -1.
    if (!aItem)
        return -1;
    const auto found = fRowOfItem.find(aItem);
    return found == fRowOfItem.end() ? -1 : found->second;
}

void TMeOverlayLFormWithListOfItems::AddRow(const IInterfacePtr &aItem, std::uint32_t aFlags)
{
    if (!aItem)
        return;
    // The row is the current size of fRows, so rows are numbered in the order they are added.
    // emplace leaves an existing entry alone: an item added twice is shown twice, but RowOf gives
    // its first row.
    fRowOfItem.emplace(aItem.get(), int(fRows.size()));
    fRows.push_back({aItem, aFlags});
}

// ---- selection -------------------------------------------------------------------------------------

bool TMeOverlayLFormWithListOfItems::IsSelected(IInterface *aItem) const
{
    // A linear scan comparing pointers, used to decide whether an item is selected.
    return std::any_of(fSelects.begin(), fSelects.end(),
                       [aItem](const IInterfacePtr &aSelected) { return aSelected.get() == aItem; });
}

bool TMeOverlayLFormWithListOfItems::IsPlaceholderSelected() const
{
    // The placeholder's selection is read from the view, because fSelects holds items only.
    return RowCount() > 0 && fListView->selectionModel()->isRowSelected(PlaceholderRow(), QModelIndex());
}

void TMeOverlayLFormWithListOfItems::sortSelects()
{
    // A stable sort by current row; an item without a row would get -1 and go first.
    std::stable_sort(fSelects.begin(), fSelects.end(), [this](const IInterfacePtr &a, const IInterfacePtr &b) {
        return RowOf(a.get()) < RowOf(b.get());
    });
}

// Makes the view's selection what fSelects says (the placeholder stays as it is when alone).
void TMeOverlayLFormWithListOfItems::applySelectionToView()
{
    // Consecutive rows are merged into one range covering every column; for example, rows 2, 3, 4
    // and 7 become the ranges 2 to 4 and 7 to 7. This relies on fSelects being in row order, which
    // every caller ensures. The lock keeps selectionModelChanged from rebuilding fSelects out of
    // this partial change.
    const bool oldLock = fLock;
    fLock = true;
    QItemSelection selection;
    // With no columns the ranges still cover column 0.
    const int last = ColumnCount() > 0 ? ColumnCount() - 1 : 0;
    int runStart = -1;
    int runEnd = -1;
    for (const IInterfacePtr &item : fSelects) {
        const int row = RowOf(item.get());
        if (row < 0)
            continue;
        if (runStart >= 0 && row == runEnd + 1) {
            runEnd = row;
            continue;
        }
        if (runStart >= 0)
            selection.select(fModel->index(runStart, 0), fModel->index(runEnd, last));
        runStart = runEnd = row;
    }
    if (runStart >= 0)
        selection.select(fModel->index(runStart, 0), fModel->index(runEnd, last));
    // Checked before ClearAndSelect wipes it: a placeholder that was selected alone stays
    // selected.
    const bool keepPlaceholder = fSelects.empty() && IsPlaceholderSelected();
    fListView->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (keepPlaceholder)
        fListView->selectionModel()->select(fModel->index(PlaceholderRow(), 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    fLock = oldLock;
    fListView->viewport()->update();
}

void TMeOverlayLFormWithListOfItems::selectionModelChanged()
{
    // Changes the window makes itself are ignored here.
    if (fLock)
        return;
    HideApplicationBalloonHint();
    auto *model = fListView->selectionModel();
    // The view's selection is copied into fSelects. The placeholder is noted separately, because
    // it is never stored as an item.
    const QModelIndexList rows = model->selectedRows();
    bool placeholder = false;
    fSelects.clear();
    for (const QModelIndex &index : rows) {
        if (index.row() >= ItemRowCount()) {
            placeholder = true;
            continue;
        }
        fSelects.push_back(fRows[std::size_t(index.row())].Item);
    }
    sortSelects();
    // The placeholder may be selected only on its own. For example, a Shift+click from item row 5
    // down to the placeholder keeps rows 5 and after, but drops the placeholder.
    if (placeholder && !fSelects.empty()) {
        fLock = true;
        model->select(fModel->index(PlaceholderRow(), 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        fLock = false;
    }
    fListView->viewport()->update();
    UpdateCommands();
    UpdateStatusText();
    // The derived window's hook comes last, after the commands and the status text match the new
    // selection.
    SelectionChanged();
}

void TMeOverlayLFormWithListOfItems::ClearSelection()
{
    // The bracket holds back painting, and the lock keeps the clear from reaching
    // selectionModelChanged, so SelectionChanged is not called from here.
    BeginUpdate();
    fSelects.clear();
    const bool oldLock = fLock;
    fLock = true;
    fListView->selectionModel()->clearSelection();
    fLock = oldLock;
    EndUpdate();
    UpdateCommands();
    UpdateStatusText();
}

void TMeOverlayLFormWithListOfItems::SelectItem(IInterface *aItem, bool aSelect)
{
    // Items that are not listed are ignored. An item already selected is removed first, so
    // selecting twice never duplicates it.
    const int row = RowOf(aItem);
    if (row < 0)
        return;
    std::erase_if(fSelects, [aItem](const IInterfacePtr &aSelected) { return aSelected.get() == aItem; });
    if (aSelect) {
        // Before the first selected item whose display position is not smaller.
        const auto place = std::find_if(fSelects.begin(), fSelects.end(),
                                        [&](const IInterfacePtr &aSelected) { return RowOf(aSelected.get()) >= row; });
        fSelects.insert(place, fRows[std::size_t(row)].Item);
    }
    applySelectionToView();
    UpdateStatusText();
}

void TMeOverlayLFormWithListOfItems::SelectAsOnly(IInterface *aItem)
{
    // Under the lock the view's signals stay quiet; this method sends the follow-up calls itself
    // afterwards. For an item that is not listed, the selection ends up empty and the focus does
    // not move.
    const bool oldLock = fLock;
    fLock = true;
    fSelects.clear();
    fListView->selectionModel()->clearSelection();
    const int row = RowOf(aItem);
    if (row >= 0) {
        fSelects.push_back(fRows[std::size_t(row)].Item);
        applySelectionToView();
        fListView->selectionModel()->setCurrentIndex(fModel->index(row, 0), QItemSelectionModel::NoUpdate);
        fListView->scrollTo(fModel->index(row, 0));
    }
    fLock = oldLock;
    // With row -1, UpdateRow does nothing. FocusedRowChanged is called in either case.
    UpdateRow(row);
    UpdateCommands();
    UpdateStatusText();
    FocusedRowChanged();
}

IInterface *TMeOverlayLFormWithListOfItems::FocusedItem() const
{
    const int row = FocusedRow();
    // The placeholder row, or no current row, gives null.
    if (row < 0 || row >= ItemRowCount())
        return nullptr;
    return fRows[std::size_t(row)].Item.get();
}

int TMeOverlayLFormWithListOfItems::FocusedRow() const
{
    const QModelIndex current = fListView->selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TMeOverlayLFormWithListOfItems::FocusRow(int aRow)
{
    // A row out of range clears the current index. NoUpdate moves the focus without touching the
    // selection.
    if (aRow < 0 || aRow >= RowCount()) {
        fListView->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    fListView->selectionModel()->setCurrentIndex(fModel->index(aRow, 0), QItemSelectionModel::NoUpdate);
    fListView->scrollTo(fModel->index(aRow, 0));
}

void TMeOverlayLFormWithListOfItems::SelectAll()
{
    if (ItemRowCount() == 0)
        return;
    BeginUpdate();
    // When the focus is on the placeholder or on nothing, it moves to the last item so that it
    // rests on a selected row.
    if (!FocusedItem())
        FocusRow(ItemRowCount() - 1);
    fSelects.clear();
    for (int row = 0; row < ItemRowCount(); ++row)
        fSelects.push_back(fRows[std::size_t(row)].Item);
    // Deferred by the bracket to EndUpdate, where the rebuild applies the full fSelects to the
    // view.
    RefreshList();
    EndUpdate();
    UpdateCommands();
    UpdateStatusText();
}

// ---- sorting ---------------------------------------------------------------------------------------

void TMeOverlayLFormWithListOfItems::AddSortKind(TCutItemSortKind aKind, const QString &aCaption)
{
    // Each kind gets two actions with the same caption, one sorting ascending and one sorting
    // descending; markSortMenu decides which of them the menu shows.
    TSortEntry entry{aKind, aCaption.isEmpty() ? defaultSortCaption(aKind) : aCaption};
    entry.Ascending = new QAction(entry.Caption, this);
    entry.Descending = new QAction(entry.Caption, this);
    connect(entry.Ascending, &QAction::triggered, this, [this, aKind] {
        Sort(aKind, false);
        // SortChanged tells the derived window after the rows have been rebuilt in the new order.
        SortChanged();
    });
    connect(entry.Descending, &QAction::triggered, this, [this, aKind] {
        Sort(aKind, true);
        SortChanged();
    });
    fSortEntries.push_back(entry);
    markSortMenu();
}

void TMeOverlayLFormWithListOfItems::SetSortKindVisible(TCutItemSortKind aKind, bool aVisible)
{
    for (TSortEntry &entry : fSortEntries)
        if (entry.Kind == aKind)
            entry.Visible = aVisible;
    markSortMenu();
}

QAction *TMeOverlayLFormWithListOfItems::SortMenuEntry(TCutItemSortKind aKind) const
{
    // Finds the action the menu currently shows for the kind; null when the kind is hidden or was
    // never added.
    for (QAction *action : fSortPopupMenu->actions())
        for (const TSortEntry &entry : fSortEntries)
            if (entry.Kind == aKind && (action == entry.Ascending || action == entry.Descending))
                return action;
    return nullptr;
}

// One entry per offered kind; the current kind's entry carries the reverse of the current direction and
// an arrow, the others sort ascending.
void TMeOverlayLFormWithListOfItems::markSortMenu()
{
    fSortPopupMenu->clear();
    for (const TSortEntry &entry : fSortEntries) {
        if (!entry.Visible)
            continue;
        const bool current = entry.Kind == fSortKind;
        // For example, if the current kind is sorted ascending, its menu entry is the Descending
        // action with an up arrow, so choosing it reverses the order. Other kinds show the
        // Ascending action and no icon.
        QAction *action = current && !fSortReverse ? entry.Descending : entry.Ascending;
        action->setIcon(current ? style()->standardIcon(fSortReverse ? QStyle::SP_ArrowDown : QStyle::SP_ArrowUp)
                                : QIcon());
        // Set on both actions, because either one may be the one shown next time.
        entry.Ascending->setIconVisibleInMenu(true);
        entry.Descending->setIconVisibleInMenu(true);
        fSortPopupMenu->addAction(action);
    }
    int column = -1;
    for (int i = 0; i < ColumnCount(); ++i)
        if (fColumns[std::size_t(i)].SortKind == fSortKind) {
            column = i;
            break;
        }
    // Column -1, when no column has the current kind, makes the header draw no sort indicator.
    fListView->header()->setSortIndicator(column, fSortReverse ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TMeOverlayLFormWithListOfItems::SetSortState(TCutItemSortKind aKind, bool aReverse)
{
    // Only records the sort state and redraws the menu and header; Sort is what rebuilds the rows.
    fSortKind = aKind;
    fSortReverse = aReverse;
    markSortMenu();
}

void TMeOverlayLFormWithListOfItems::Sort(TCutItemSortKind aKind, bool aReverse)
{
    // The rebuild runs FillRows again and keeps the focus and the selection by item, not by row
    // number.
    SetSortState(aKind, aReverse);
    RebuildRows();
    UpdateCommands();
    UpdateStatusText();
}

void TMeOverlayLFormWithListOfItems::SortByColumn(int aColumn)
{
    if (aColumn < 0 || aColumn >= ColumnCount())
        return;
    const TCutItemSortKind kind = fColumns[std::size_t(aColumn)].SortKind;
    // A click on the column already sorted flips the direction; a click on any other column starts
    // ascending.
    Sort(kind, kind == fSortKind ? !fSortReverse : false);
    SortChanged();
}

void TMeOverlayLFormWithListOfItems::ShowSortMenu()
{
    if (!fSortAction->isEnabled() || fSortPopupMenu->isEmpty())
        return;
    QWidget *title = fTitlePanel->parentWidget();
    // The menu opens just under the title bar, with its right edge lined up with the bar's right
    // edge.
    const QPoint at = title->mapToGlobal(QPoint(title->width() - fSortPopupMenu->sizeHint().width(), title->height()));
    fSortPopupMenu->popup(at);
}

// ---- searching -------------------------------------------------------------------------------------

void TMeOverlayLFormWithListOfItems::ShowSearch()
{
    fSearchToolBar->setVisible(true);
    fSearchEdit->setFocus(Qt::ShortcutFocusReason);
    // Any text already there is selected, so typing replaces it.
    fSearchEdit->selectAll();
}

bool TMeOverlayLFormWithListOfItems::Search(const QString &aText, bool aForward, bool aIncludeFocused)
{
    if (ItemRowCount() == 0)
        return false;
    // An empty search text selects the first item and counts as found.
    if (aText.isEmpty()) {
        SelectAsOnly(fRows.front().Item.get());
        return true;
    }
    // The search starts at the focused item, or at the first or last item when the focus is not on
    // an item. When the focused item is excluded it moves one step; for example, with focus on row
    // 3 going forward, rows 4 onwards are tried. The search stops at the end of the list without
    // wrapping round.
    int start = FocusedItem() ? FocusedRow() : (aForward ? 0 : ItemRowCount() - 1);
    if (FocusedItem() && !aIncludeFocused)
        start += aForward ? 1 : -1;
    const int step = aForward ? 1 : -1;
    for (int row = start; row >= 0 && row < ItemRowCount(); row += step) {
        if (ItemMatches(fRows[std::size_t(row)].Item.get(), aText)) {
            SelectAsOnly(fRows[std::size_t(row)].Item.get());
            return true;
        }
    }
    return false;
}

void TMeOverlayLFormWithListOfItems::SearchNext()
{
    Search(fSearchEdit->text(), true, false);
}

void TMeOverlayLFormWithListOfItems::SearchPrevious()
{
    Search(fSearchEdit->text(), false, false);
}

void TMeOverlayLFormWithListOfItems::searchEdited(const QString &aText)
{
    // Typing includes the focused row, so the current match stays selected as long as the growing
    // text still matches it.
    Search(aText, true, true);
}

bool TMeOverlayLFormWithListOfItems::searchKey(QKeyEvent *aEvent)
{
    switch (aEvent->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Esc and Enter both close the bar and return to the list; clear() does not start a
        // search, because only textEdited is connected.
        fSearchEdit->clear();
        fSearchToolBar->setVisible(false);
        fListView->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_F3:
        if (aEvent->modifiers() & Qt::ShiftModifier)
            SearchPrevious();
        else
            SearchNext();
        return true;
    // Every other key goes on to the field.
    default: return false;
    }
}

void TMeOverlayLFormWithListOfItems::SetSearchKeysInSearchBarOnly(bool aValue)
{
    // The search field handles F3 itself (searchKey); the window-wide shortcuts are the only difference.
    for (QAction *action : {fSearchNextAction, fSearchPreviousAction}) {
        // Removing an action the window does not hold does nothing, and adding it after the
        // removal avoids holding it twice.
        removeAction(action);
        if (!aValue)
            addAction(action);
    }
}

bool TMeOverlayLFormWithListOfItems::ItemMatches(IInterface *aItem, const QString &aText) const
{
    const int row = RowOf(aItem);
    if (row < 0)
        return false;
    // An item matches when any of its column texts contains the search text, ignoring case.
    for (int column = 0; column < ColumnCount(); ++column)
        if (CellText(fRows[std::size_t(row)], column).contains(aText, Qt::CaseInsensitive))
            return true;
    return false;
}

// ---- in-place rename -------------------------------------------------------------------------------

void TMeOverlayLFormWithListOfItems::EditFocusedName()
{
    const int row = FocusedRow();
    if (row < 0 || row >= ItemRowCount())
        return;
    // This grants the one-shot permission that the view's edit override asks AllowEdit for.
    fColumnToEditAllow = true;
    fListView->edit(fModel->index(row, 0));
}

bool TMeOverlayLFormWithListOfItems::AllowEdit(int aRow)
{
    // The permission is consumed on every query, whether it was granted or not, so it never
    // carries over to a later gesture.
    const bool allowed = fColumnToEditAllow && aRow >= 0 && aRow < ItemRowCount();
    fColumnToEditAllow = false;
    return allowed;
}

bool TMeOverlayLFormWithListOfItems::IsEditingName() const
{
    return fListView->Editing();
}

void TMeOverlayLFormWithListOfItems::RowNameEdited(int aRow, const QString &aText)
{
    // Edits of the placeholder row, or of rows out of range, are dropped.
    if (aRow < 0 || aRow >= ItemRowCount())
        return;
    NameEdited(fRows[std::size_t(aRow)], aText);
}

// The base window ignores renames; derived windows override this to apply them.
void TMeOverlayLFormWithListOfItems::NameEdited(const TListRow &, const QString &) {}

// ---- events handed to the derived window -----------------------------------------------------------

bool TMeOverlayLFormWithListOfItems::ListKeyPressed(QKeyEvent *)
{
    // By default the window takes no key, so the view's own handling runs.
    return false;
}

void TMeOverlayLFormWithListOfItems::ListDoubleClicked(int) {}

void TMeOverlayLFormWithListOfItems::ListMouseMoved(int, const QPoint &) {}

bool TMeOverlayLFormWithListOfItems::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    // Keys in the search field are consumed only when searchKey handles them.
    if (aWatched == fSearchEdit && aEvent->type() == QEvent::KeyPress)
        return searchKey(static_cast<QKeyEvent *>(aEvent));
    if (fListView && aWatched == fListView->viewport()) {
        // Leaving the viewport is reported as no row at all; a resize of the viewport refits the
        // first column.
        if (aEvent->type() == QEvent::Leave)
            ListMouseMoved(-1, QPoint(-1, -1));
        else if (aEvent->type() == QEvent::Resize)
            FitFirstColumn();
    }
    // Every event, handled or not, also goes on to the base window's filter.
    return TOverlayLForm::eventFilter(aWatched, aEvent);
}

void TMeOverlayLFormWithListOfItems::showContextMenu(const QPoint &aPos)
{
    // The derived window fills the menu first; an empty menu is not shown. aPos is in viewport
    // coordinates.
    PrepareContextMenu();
    if (!fContextMenu->isEmpty())
        fContextMenu->popup(fListView->viewport()->mapToGlobal(aPos));
}

// ---- commands and status ---------------------------------------------------------------------------

void TMeOverlayLFormWithListOfItems::UpdateCommands()
{
    // These commands need at least one item; the placeholder does not count as one.
    const bool notEmpty = ItemRowCount() > 0;
    fSelectAllAction->setEnabled(notEmpty);
    fSearchAction->setEnabled(notEmpty);
    fSortAction->setEnabled(notEmpty);
    const bool help = ListWindowHooks().HelpFileExists && ListWindowHooks().HelpFileExists();
    fHelpAction->setEnabled(help);
    // The help button offers help when the help-file hook reports a file, and otherwise the info
    // command.
    fHelpButton->setDefaultAction(help ? fHelpAction : fShowInfoAction);
}

void TMeOverlayLFormWithListOfItems::UpdateStatusText()
{
    // Panel 1 shows the count of selected items, followed by the pieces unit.
    fStatusPanels[1]->setText(ResString(TResString::LwSelectedItems) + QLatin1Char(' ')
                              + QString::number(SelectedCount()) + QLatin1Char(' ') + ResString(TResString::Pieces));
}

QLabel *TMeOverlayLFormWithListOfItems::StatusPanel(int aIndex) const
{
    // Only panels 0 and 1 are given out; any other index gets null.
    return aIndex >= 0 && aIndex < 2 ? fStatusPanels[aIndex] : nullptr;
}

void TMeOverlayLFormWithListOfItems::SetTitle(const QString &aTitle)
{
    fTitlePanel->setText(aTitle);
}

void TMeOverlayLFormWithListOfItems::CloseRequest()
{
    TUserMessage message;
    message.Caption = ResString(TResString::ApplicationTitle);
    message.Text = ResString(TResString::LwCloseProgram);
    message.Buttons = mbOKCancel;
    message.Icon = miQuestion;
    // Anything other than OK leaves the program running and the window as it is.
    if (ShowMessageBox(message) != mrOK)
        return;
    // Saved while the window still shows its list: a save that fails keeps the program, and the window,
    // as they were.
    if (!SaveBeforeProgramEnds(true))
        return;
    // The window is hidden and the program ended only after the save has succeeded.
    HideMe();
    QuitProgram();
}

// ---- columns ---------------------------------------------------------------------------------------

void TMeOverlayLFormWithListOfItems::SetColumns(const std::vector<TListColumn> &aColumns)
{
    const bool oldLock = fLock;
    // The model reset runs under the lock, so its selection signals do not clear fSelects.
    fLock = true;
    fColumns = aColumns;
    fModel->SetColumns(aColumns);
    for (int i = 0; i < ColumnCount(); ++i)
        fListView->header()->resizeSection(i, fColumns[std::size_t(i)].Width);
    // Interactive resize lets the user drag column widths; ColumnWidth reads the header back for
    // that reason.
    fListView->header()->setSectionResizeMode(QHeaderView::Interactive);
    fLock = oldLock;
    // The sort indicator's column is looked up again for the new columns, and then the first
    // column is fitted to the space left.
    markSortMenu();
    FitFirstColumn();
}

int TMeOverlayLFormWithListOfItems::ColumnWidth(int aColumn) const
{
    // The header's current size, which may differ from the stored width after the user has dragged
    // the column.
    return fListView->header()->sectionSize(aColumn);
}

void TMeOverlayLFormWithListOfItems::SetColumnWidth(int aColumn, int aWidth)
{
    if (aColumn < 0 || aColumn >= ColumnCount())
        return;
    // Stored as well as applied, so the width holds after the next SetColumns.
    fColumns[std::size_t(aColumn)].Width = aWidth;
    fListView->header()->resizeSection(aColumn, aWidth);
    FitFirstColumn();
}

void TMeOverlayLFormWithListOfItems::FitFirstColumn()
{
    if (ColumnCount() == 0)
        return;
    int others = 0;
    for (int i = 1; i < ColumnCount(); ++i)
        others += fListView->header()->sectionSize(i);
    // The first column takes what is left of the viewport, minus 2, but never less than 40. For
    // example, a viewport of 600 with other columns of 100 and 150 gives 348; a viewport of 200
    // with 300 of other columns gives 40.
    const int rest = fListView->viewport()->width() - others - 2;
    fListView->header()->resizeSection(0, std::max(rest, 40));
}

void TMeOverlayLFormWithListOfItems::resizeEvent(QResizeEvent *aEvent)
{
    TOverlayLForm::resizeEvent(aEvent);
    // The viewport's Resize event (see eventFilter) also calls FitFirstColumn.
    FitFirstColumn();
}

void TMeOverlayLFormWithListOfItems::UpdateRow(int aRow)
{
    if (aRow < 0 || aRow >= RowCount())
        return;
    const QRect rect = fListView->visualRect(fModel->index(aRow, 0));
    // Repaints the row's band across the full width of the viewport, so every column of the row is
    // redrawn.
    fListView->viewport()->update(QRect(0, rect.top(), fListView->viewport()->width(), rect.height()));
}

void TMeOverlayLFormWithListOfItems::UpdateAllRows()
{
    fListView->viewport()->update();
}

QTreeView *TMeOverlayLFormWithListOfItems::ListView() const
{
    return fListView;
}

bool TMeOverlayLFormWithListOfItems::hasFocusInList() const
{
    return fListView->hasFocus();
}

// ---- painting --------------------------------------------------------------------------------------

QString TMeOverlayLFormWithListOfItems::RowCellText(int aRow, int aColumn) const
{
    if (aRow < 0 || aRow >= RowCount())
        return {};
    const TListRow &row = fRows[std::size_t(aRow)];
    // The placeholder shows PlaceholderText in its first column and nothing in the others.
    if (row.IsPlaceholder())
        return aColumn == 0 ? PlaceholderText() : QString();
    return CellText(row, aColumn);
}

void TMeOverlayLFormWithListOfItems::PaintRowCell(QPainter &aPainter, const QStyleOptionViewItem &aOption, int aRow,
                                                  int aColumn) const
{
    if (aRow < 0 || aRow >= RowCount())
        return;
    // The painter goes to the overridable PaintCell together with the row's record.
    PaintCell(aPainter, aOption, fRows[std::size_t(aRow)], aColumn);
}

QColor TMeOverlayLFormWithListOfItems::RowBackground(const QStyleOptionViewItem &aOption, bool aSelected,
                                                     bool aValid) const
{
    const QPalette &palette = aOption.palette;
    // Selection is not shown while a name is being edited; without focus in the list, a selected
    // row gets the button colour.
    if (aSelected && !IsEditingName()) {
        if (hasFocusInList())
            return palette.color(QPalette::Active, QPalette::Highlight);
        return palette.color(QPalette::Button);
    }
    const QColor window = palette.color(QPalette::Base);
    if (aValid)
        return window;
    // Rows flagged invalid are tinted by blending the base colour with red through BlendColors,
    // with the weights 15 and 1; PaintCell here always passes true.
    return BlendColors(window, 15, QColor(255, 0, 0), 1);
}

void TMeOverlayLFormWithListOfItems::PaintCell(QPainter &aPainter, const QStyleOptionViewItem &aOption,
                                               const TListRow &aRow, int aColumn) const
{
    const bool selected = aOption.state & QStyle::State_Selected;
    aPainter.fillRect(aOption.rect, RowBackground(aOption, selected, true));
    QColor text = aOption.palette.color(QPalette::Text);
    // Highlighted text is used only while the list has focus, to match the highlight background.
    if (selected && hasFocusInList())
        text = aOption.palette.color(QPalette::Active, QPalette::HighlightedText);
    QFont font = aOption.font;
    // The placeholder row is drawn in italics.
    font.setItalic(aRow.IsPlaceholder());
    aPainter.setFont(font);
    aPainter.setPen(text);
    // The text keeps 4 pixels from the cell's left edge and 6 from its right edge.
    const QRect cell = aOption.rect.adjusted(4, 0, -6, 0);
    const Qt::Alignment alignment =
        aRow.IsPlaceholder() || aColumn >= ColumnCount() ? Qt::AlignLeft : fColumns[std::size_t(aColumn)].Alignment;
    const QString value =
        aRow.IsPlaceholder() ? (aColumn == 0 ? PlaceholderText() : QString()) : CellText(aRow, aColumn);
    // Text that is too wide is cut at the right end with an ellipsis, to fit the inset width.
    const QString elided = aPainter.fontMetrics().elidedText(value, Qt::ElideRight, cell.width());
    aPainter.drawText(cell, int(alignment | Qt::AlignVCenter) | Qt::TextSingleLine, elided);
}

} // namespace kestrix
