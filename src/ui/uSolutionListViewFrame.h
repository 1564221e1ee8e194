#pragma once
// The schemes of a solution as a table: name, waste, count and the material's size.

#include "ui/uSolutionVirtualFrame.h"

class QTreeWidget;

namespace kestrix {

class TSolutionListViewFrame : public TSolutionVirtualFrame
{
    Q_OBJECT

public:
    explicit TSolutionListViewFrame(QWidget *aParent = nullptr);

    QTreeWidget *View() const { return fView; }

protected:
    void CursorChanged(int aKind) override;

private:
    void fill();
    void followCursor();

    QTreeWidget *fView = nullptr;
    bool fLock = false;
};

} // namespace kestrix
