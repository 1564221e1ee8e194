#pragma once
// The cut sequence of the current scheme as the saw operator works through it: one row per cut,
// numbered in order, the cuts made on a freed strip nested under the cut that freed it. Choosing a row
// makes its cut the current node, so that the drawing shows where it runs.

#include "solution/uCutSequence.h"
#include "ui/uSolutionVirtualFrame.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace kestrix {

class TSolutionTreeViewFrame : public TSolutionVirtualFrame
{
    Q_OBJECT

public:
    explicit TSolutionTreeViewFrame(QWidget *aParent = nullptr);

    QTreeWidget *View() const { return fView; }
    // The cuts shown, in sequence order.
    const TCutSequence &Cuts() const { return fCuts; }
    // The row of cut aIndex of Cuts().
    QTreeWidgetItem *ItemOfCut(int aIndex) const;

protected:
    void CursorChanged(int aKind) override;

private:
    void fill();
    void followCursor();
    void chooseRow(QTreeWidgetItem *aItem);

    QTreeWidget *fView = nullptr;
    TCutSequence fCuts;
    std::vector<QTreeWidgetItem *> fItems;
    int fSchemeIndex = -1;
    bool fLock = false;
};

} // namespace kestrix
