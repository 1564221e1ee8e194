/*
 * Builds a table of the element or off-cut pieces of a solution, one row per piece, and keeps it
 * in step with a shared solution cursor. SolutionItemRows walks each scheme's cut tree into rows.
 * fill sorts those rows with compareRows and stores them in fCutItems in the same order as the
 * tree widget's rows, so one row number indexes both. Clicks and check boxes write to the cursor
 * or to the off-cut, and cursor changes come back through CursorChanged into fill or followCursor.
 * fLock is set around every change the code makes to the widget, so the widget's own signals do
 * not echo back into the cursor.
 */
#include "ui/uSolutionItemViewFrame.h"

#include "base/uResourceStrings.h"
#include "model/uDimensionCalc.h"
#include "settings/uGlobalSettings.h"

#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrix {

namespace {

// Column indexes in header order; icArea exists only in the off-cut table, which has five columns
// where the elements table has four.
enum TItemColumn { icName, icScheme, icLength, icWidth, icArea };

// Depth-first walk in which a cut node adds its left subtree's rows before its right subtree's. A
// leaf adds a row only when it matches aType and carries a non-null item; any other leaf adds
// nothing, and a null node ends the branch.
void collect(const ICutSchemeNodePtr &aNode, int aScheme, TSolutionItemsType aType,
             std::vector<TSolutionItemRow> &aRows)
{
    if (!aNode)
        return;
    if (const auto cut = Supports<ICutSchemeCutNode>(aNode)) {
        collect(cut->GetLeftNode(), aScheme, aType, aRows);
        collect(cut->GetRightNode(), aScheme, aType, aRows);
        return;
    }
    // Each branch tests only for its own node interface, so the elements table skips waste leaves
    // and the off-cut table skips element leaves.
    if (aType == stlShowElements) {
        if (const auto element = Supports<ICutSchemeElementNode>(aNode); element && element->GetElement())
            aRows.push_back({ICutItemPtr(element->GetElement()), aNode, aScheme});
        return;
    }
    if (const auto waste = Supports<ICutSchemeWasteNode>(aNode); waste && waste->GetWaste())
        aRows.push_back({ICutItemPtr(waste->GetWaste()), aNode, aScheme});
}

// Negative, zero or positive as aLeft comes before, with or after aRight for aKind; ties fall back on the
// scheme, so that equal pieces keep their place on the schemes.
int compareRows(const TSolutionItemRow &aLeft, const TSolutionItemRow &aRight, TCutItemSortKind aKind)
{
    // Three-way comparison built only on operator<, giving -1, 0 or 1.
    const auto sign = [](auto aA, auto aB) { return aA < aB ? -1 : (aB < aA ? 1 : 0); };
    int result = 0;
    switch (aKind) {
    case ciskName: result = QString::localeAwareCompare(aLeft.Item->GetName(), aRight.Item->GetName()); break;
    case ciskWidth: result = sign(aLeft.Item->GetWidth(), aRight.Item->GetWidth()); break;
    case ciskHeight: result = sign(aLeft.Item->GetHeight(), aRight.Item->GetHeight()); break;
    case ciskArea: result = sign(aLeft.Item->GetArea(), aRight.Item->GetArea()); break;
    // ciskSchemeIndex and any other kind leave 0 here, so ordering falls to the scheme alone;
    // e.g., rows on schemes 2, 0, 1 come out as 0, 1, 2.
    default: break;
    }
    return result != 0 ? result : sign(aLeft.SchemeIndex, aRight.SchemeIndex);
}

// True when the row's item is an off-cut; only such rows get a production check box.
bool isWasteRow(const TSolutionItemRow &aRow)
{
    return bool(Supports<ICutWaste>(aRow.Item));
}

} // namespace

std::vector<TSolutionItemRow> SolutionItemRows(const ICutSolutionPtr &aSolution, TSolutionItemsType aType)
{
    std::vector<TSolutionItemRow> rows;
    // A null solution gives an empty list, which fill turns into an empty table.
    if (!aSolution)
        return rows;
    for (int i = 0; i < aSolution->GetSchemeCount(); ++i)
        collect(aSolution->GetScheme(i)->GetRootNode(), i, aType, rows);
    return rows;
}

TSolutionItemViewFrame::TSolutionItemViewFrame(TSolutionItemsType aType, QWidget *aParent)
    : TSolutionVirtualFrame(aParent),
      fTypeList(aType)
{
    // The elements and off-cut tables keep separate sort settings, read here and written back by
    // storeSort.
    const IApplicationSettingsPtr settings = GetGlobalSettings()->GetApplicationSettings();
    fSortKind = aType == stlShowElements ? settings->GetElementsSolutionItemsFrameSortKind()
                                         : settings->GetWastesSolutionItemsFrameSortKind();
    fSortReverse = aType == stlShowElements ? settings->GetElementsSolutionItemsFrameSortRevers()
                                            : settings->GetWastesSolutionItemsFrameSortRevers();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    fView = new QTreeWidget(this);
    fView->setRootIsDecorated(false);
    fView->setUniformRowHeights(true);
    fView->setAlternatingRowColors(true);
    fView->setSelectionMode(QAbstractItemView::SingleSelection);
    fView->setContextMenuPolicy(Qt::CustomContextMenu);
    QStringList headers{ResString(TResString::SdfColName), ResString(TResString::SdfColScheme),
                        ResString(TResString::SdfColLength), ResString(TResString::SdfColWidth)};
    if (aType == stlShowWaste)
        headers << ResString(TResString::SdfColArea);
    fView->setHeaderLabels(headers);
    QHeaderView *header = fView->header();
    header->setFont(HeaderFont());
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(icName, QHeaderView::Stretch);
    // Every column after the name is numeric and right aligned; the bound follows the header
    // count, so the off-cut table's area column is included.
    for (int column = icScheme; column < headers.size(); ++column) {
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        fView->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
    layout->addWidget(fView);

    fMenu = new QMenu(this);
    fToProduction = fMenu->addAction(ResString(TResString::SdfToProduction));
    fToWaste = fMenu->addAction(ResString(TResString::SdfToWaste));
    // Both actions act on fMenuRow, which PrepareContextMenu sets just before the menu is shown.
    connect(fToProduction, &QAction::triggered, this, [this] { SetUseInProduction(fMenuRow, true); });
    connect(fToWaste, &QAction::triggered, this, [this] { SetUseInProduction(fMenuRow, false); });

    connect(header, &QHeaderView::sectionClicked, this, [this](int aColumn) { SortByColumn(aColumn); });
    // The selection, not the current row, says what the user chose: the current row also stands at the
    // current scheme when no piece of this table is chosen.
    connect(fView, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem *> selected = fView->selectedItems();
        // fLock skips selections the code makes itself, e.g., while fill clears and refills the
        // view.
        if (fLock || selected.isEmpty() || !SolutionCursor())
            return;
        const int row = fView->indexOfTopLevelItem(selected.first());
        SolutionCursor()->SetCurrentNode(fCutItems[std::size_t(row)].Node.get());
    });
    connect(fView, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *aItem, int aColumn) {
        // Only the name column holds the check box, and only an off-cut table outside preview has
        // one; the new check state becomes the off-cut's flag.
        if (fLock || aColumn != icName || !offersProduction())
            return;
        SetUseInProduction(fView->indexOfTopLevelItem(aItem), aItem->checkState(icName) == Qt::Checked);
    });
    connect(fView, &QWidget::customContextMenuRequested, this, [this](const QPoint &aPos) {
        QTreeWidgetItem *item = fView->itemAt(aPos);
        // PrepareContextMenu returns null for element rows and in preview, so no menu pops up
        // there; a click on empty space finds no item at all.
        if (QMenu *menu = item ? PrepareContextMenu(fView->indexOfTopLevelItem(item)) : nullptr)
            menu->popup(fView->viewport()->mapToGlobal(aPos));
    });
}

void TSolutionItemViewFrame::SetPreviewOnly(bool aValue)
{
    fPreviewOnly = aValue;
    fill();
}

void TSolutionItemViewFrame::CursorChanged(int aKind)
{
    // A solution change rebuilds the rows; any other kind of change only moves the view to the
    // cursor.
    if (aKind == sccSolution)
        fill();
    else
        followCursor();
}

QTreeWidgetItem *TSolutionItemViewFrame::rowItem(int aRow) const
{
    return fView->topLevelItem(aRow);
}

void TSolutionItemViewFrame::Sort(TCutItemSortKind aKind, bool aReverse)
{
    // The sort is stored before the rebuild, so the choice outlasts this frame.
    fSortKind = aKind;
    fSortReverse = aReverse;
    storeSort();
    fill();
}

void TSolutionItemViewFrame::SortByColumn(int aColumn)
{
    // The scheme column and any unknown column sort by scheme. Example: with fSortKind ciskWidth
    // and fSortReverse false, a click on the length column gives ciskWidth reversed, and a second
    // click sorts ascending again; a click on another column always starts ascending.
    TCutItemSortKind kind = ciskSchemeIndex;
    switch (aColumn) {
    case icName: kind = ciskName; break;
    case icLength: kind = ciskWidth; break;
    case icWidth: kind = ciskHeight; break;
    case icArea: kind = ciskArea; break;
    default: break;
    }
    Sort(kind, kind == fSortKind ? !fSortReverse : false);
}

void TSolutionItemViewFrame::storeSort() const
{
    const IApplicationSettingsPtr settings = GetGlobalSettings()->GetApplicationSettings();
    if (fTypeList == stlShowElements) {
        settings->SetElementsSolutionItemsFrameSortKind(fSortKind);
        settings->SetElementsSolutionItemsFrameSortRevers(fSortReverse);
    } else {
        settings->SetWastesSolutionItemsFrameSortKind(fSortKind);
        settings->SetWastesSolutionItemsFrameSortRevers(fSortReverse);
    }
}

void TSolutionItemViewFrame::fill()
{
    // The focused row keeps its piece through a new sort.
    const int focusedRow = fView->currentItem() ? fView->indexOfTopLevelItem(fView->currentItem()) : -1;
    const ICutSchemeNode *focusedNode = focusedRow >= 0 && std::size_t(focusedRow) < fCutItems.size()
                                            ? fCutItems[std::size_t(focusedRow)].Node.get()
                                            : nullptr;
    const ICutSolutionPtr solution = SolutionCursor() ? SolutionCursor()->GetCutSolution() : nullptr;
    std::vector<TSolutionItemRow> rows = SolutionItemRows(solution, fTypeList);
    const TCutItemSortKind kind = fSortKind;
    const bool reverse = fSortReverse;
    // stable_sort keeps rows that compare fully equal (same key and same scheme) in tree order.
    // Reversing also flips the scheme tie-break, so equal keys then run from the last scheme back
    // to the first.
    std::stable_sort(rows.begin(), rows.end(), [kind, reverse](const TSolutionItemRow &aA, const TSolutionItemRow &aB) {
        const int order = compareRows(aA, aB, kind);
        return reverse ? order > 0 : order < 0;
    });

    // Held while the widget is cleared and filled, so the selection and check-state signals from
    // that work reach no handler.
    fLock = true;
    fView->clear();
    fCutItems = std::move(rows);
    const IDimensionCalcPtr calc = GetDimensionCalc();
    int focusRow = -1;
    for (std::size_t i = 0; i < fCutItems.size(); ++i) {
        const TSolutionItemRow &row = fCutItems[i];
        QStringList texts{row.Item->GetName(), QString::number(row.SchemeIndex + 1),
                          calc->LengthText(row.Item->GetWidth()), calc->LengthText(row.Item->GetHeight())};
        if (fTypeList == stlShowWaste)
            texts << calc->AreaText(row.Item->GetArea());
        auto *item = new QTreeWidgetItem(fView, texts);
        for (int column = icScheme; column < texts.size(); ++column)
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        // Check boxes appear only in an editable off-cut table.
        if (offersProduction() && isWasteRow(row)) {
            const bool use = Supports<ICutWaste>(row.Item)->GetUseInProduction();
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(icName, use ? Qt::Checked : Qt::Unchecked);
        }
        if (row.Node.get() == focusedNode)
            focusRow = int(i);
    }
    // Puts the focus back on the same piece in its new place; followCursor runs afterwards and may
    // move it to the cursor's node.
    if (focusRow >= 0)
        fView->setCurrentItem(rowItem(focusRow));
    fLock = false;
    followCursor();
}

void TSolutionItemViewFrame::followCursor()
{
    if (!SolutionCursor())
        return;
    syncProductionChecks();
    const ICutSchemeNodePtr node = SolutionCursor()->CurrentNode();
    const int scheme = SolutionCursor()->GetCurrentCutSchemeIndex();
    int row = -1;
    int firstOfScheme = -1;
    // One pass looks for the cursor's node and for the first row of the current scheme; the loop
    // stops once the node is found, since the scheme row is not needed then.
    for (std::size_t i = 0; i < fCutItems.size() && row < 0; ++i) {
        if (node && fCutItems[i].Node.get() == node.get())
            row = int(i);
        if (firstOfScheme < 0 && fCutItems[i].SchemeIndex == scheme)
            firstOfScheme = int(i);
    }
    fLock = true;
    if (row >= 0) {
        QTreeWidgetItem *item = rowItem(row);
        // An item that is already current is not set again, so no extra selection signal is sent.
        if (fView->currentItem() != item)
            fView->setCurrentItem(item);
        fView->scrollToItem(item);
    } else if (const int place = firstOfScheme >= 0 ? firstOfScheme : 0; place < int(fCutItems.size())) {
        // Without a piece of ours current, the view still stands at the current scheme, unselected: a view
        // with no current row would take its first row when it gets the focus, and so move the cursor to
        // another scheme just because the user looked at this view.
        fView->selectionModel()->setCurrentIndex(fView->model()->index(place, 0), QItemSelectionModel::NoUpdate);
        fView->clearSelection();
        fView->scrollToItem(rowItem(place));
    }
    fLock = false;
}

// An off-cut's production flag is also switched elsewhere (Alt+click in the drawing); the check boxes
// show it as it is now.
void TSolutionItemViewFrame::syncProductionChecks()
{
    // Elements tables and previews have no check boxes to sync.
    if (!offersProduction())
        return;
    fLock = true;
    for (std::size_t i = 0; i < fCutItems.size(); ++i) {
        const auto waste = Supports<ICutWaste>(fCutItems[i].Item);
        QTreeWidgetItem *item = rowItem(int(i));
        // Rows that fill left without a box are skipped, and a box is set only when its state
        // differs.
        if (!waste || !item || !(item->flags() & Qt::ItemIsUserCheckable))
            continue;
        const Qt::CheckState state = waste->GetUseInProduction() ? Qt::Checked : Qt::Unchecked;
        if (item->checkState(icName) != state)
            item->setCheckState(icName, state);
    }
    fLock = false;
}

QMenu *TSolutionItemViewFrame::PrepareContextMenu(int aRow)
{
    // Returns null for row indexes outside fCutItems, for element rows and when production cannot
    // be chosen; nothing is changed in those cases.
    if (!offersProduction() || aRow < 0 || std::size_t(aRow) >= fCutItems.size())
        return nullptr;
    const auto waste = Supports<ICutWaste>(fCutItems[std::size_t(aRow)].Item);
    if (!waste)
        return nullptr;
    fMenuRow = aRow;
    // Only the action that would change the flag is enabled; e.g., an off-cut already in
    // production enables only the waste action.
    fToProduction->setEnabled(!waste->GetUseInProduction());
    fToWaste->setEnabled(waste->GetUseInProduction());
    return fMenu;
}

void TSolutionItemViewFrame::SetUseInProduction(int aRow, bool aValue)
{
    if (!offersProduction() || aRow < 0 || std::size_t(aRow) >= fCutItems.size())
        return;
    // Taken by value, so it does not refer into fCutItems, which fill replaces.
    const TSolutionItemRow row = fCutItems[std::size_t(aRow)];
    const auto waste = Supports<ICutWaste>(row.Item);
    if (!waste)
        return;
    // The off-cut is written only when its flag differs.
    if (waste->GetUseInProduction() != aValue)
        waste->SetUseInProduction(aValue);
    // Under fLock, the check box update does not fire itemChanged back into this method.
    fLock = true;
    if (QTreeWidgetItem *item = rowItem(aRow))
        item->setCheckState(icName, aValue ? Qt::Checked : Qt::Unchecked);
    fLock = false;
    // Choosing the off-cut refreshes every view, so the drawing and the panels show the new flag.
    if (SolutionCursor())
        SolutionCursor()->SetCurrentNode(row.Node.get());
}

} // namespace kestrix
