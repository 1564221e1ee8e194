#pragma once
// The elements or the off-cuts of a solution as a table, one row per piece on a scheme, sorted as the
// user last chose. Choosing a row makes its piece the current node; in the off-cut table the user also
// decides which off-cuts go to production (not when an archived solution is only looked at).

#include "base/uCutTypes.h"
#include "ui/uSolutionVirtualFrame.h"

class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace kestrix {

enum TSolutionItemsType { stlShowElements, stlShowWaste };

struct TSolutionItemRow
{
    ICutItemPtr Item;
    ICutSchemeNodePtr Node;
    int SchemeIndex = -1;
};

// The element or off-cut pieces of aSolution, scheme by scheme, each scheme's tree walked first part
// before second.
std::vector<TSolutionItemRow> SolutionItemRows(const ICutSolutionPtr &aSolution, TSolutionItemsType aType);

class TSolutionItemViewFrame : public TSolutionVirtualFrame
{
    Q_OBJECT

public:
    explicit TSolutionItemViewFrame(TSolutionItemsType aType, QWidget *aParent = nullptr);

    void SetPreviewOnly(bool aValue);
    QTreeWidget *View() const { return fView; }
    const std::vector<TSolutionItemRow> &Rows() const { return fCutItems; }
    TCutItemSortKind SortKind() const { return fSortKind; }
    bool SortReverse() const { return fSortReverse; }
    // Sorts and stores the sort in the application settings; the focused row keeps its piece.
    void Sort(TCutItemSortKind aKind, bool aReverse);
    // As a click on the header of aColumn: the same kind again reverses the order.
    void SortByColumn(int aColumn);
    // The menu of an off-cut row ("To production", "To waste"), prepared for row aRow; null elsewhere.
    QMenu *PrepareContextMenu(int aRow);
    // Sets the production flag of the off-cut in row aRow.
    void SetUseInProduction(int aRow, bool aValue);

protected:
    void CursorChanged(int aKind) override;

private:
    void fill();
    void followCursor();
    void storeSort() const;
    bool offersProduction() const { return fTypeList == stlShowWaste && !fPreviewOnly; }
    QTreeWidgetItem *rowItem(int aRow) const;
    void syncProductionChecks();

    TSolutionItemsType fTypeList;
    std::vector<TSolutionItemRow> fCutItems;
    TCutItemSortKind fSortKind = ciskSchemeIndex;
    bool fSortReverse = false;
    bool fPreviewOnly = false;
    bool fLock = false;
    QTreeWidget *fView = nullptr;
    QMenu *fMenu = nullptr;
    QAction *fToProduction = nullptr;
    QAction *fToWaste = nullptr;
    int fMenuRow = -1;
};

} // namespace kestrix
