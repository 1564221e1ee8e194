#pragma once
// The navigator of the scheme window: the solution seen as scheme thumbnails, as a scheme list, as the
// cut sequence of the current scheme, or as its elements or off-cuts, one view at a time, chosen with a row of tool
// buttons.

#include "ui/uSolutionItemViewFrame.h"
#include "ui/uSolutionListFrame.h"
#include "ui/uSolutionListViewFrame.h"
#include "ui/uSolutionTreeViewFrame.h"

#include <array>

class QStackedWidget;
class QToolButton;

namespace kestrix {

enum TSolutionViewStyle { svThumbnails, svReport, svTree, svElements, svWastes };

class TSolutionViewFrame : public TSolutionVirtualFrame
{
    Q_OBJECT

public:
    explicit TSolutionViewFrame(QWidget *aParent = nullptr);

    // Gives the cursor to every view.
    void SetViewsCursor(const ISolutionCursorPtr &aCursor);
    void SetPreviewOnly(bool aValue);
    void RefreshViews();
    // Shows the view of aStyle.
    void SetViewStyle(TSolutionViewStyle aStyle);
    TSolutionViewStyle ViewStyle() const { return fSolutionViewStyle; }
    QWidget *CurrentView() const;
    QToolButton *StyleButton(TSolutionViewStyle aStyle) const { return fButtons[std::size_t(aStyle)]; }

    TSolutionListFrame *MiniatureSchemesFrame = nullptr;
    TSolutionListViewFrame *SchemesListFrame = nullptr;
    TSolutionTreeViewFrame *TreeViewFrame = nullptr;
    TSolutionItemViewFrame *ElementsSolutionItemViewFrame = nullptr;
    TSolutionItemViewFrame *WastesSolutionItemViewFrame = nullptr;

protected:
    void CursorChanged(int) override {}

private:
    QWidget *viewOf(TSolutionViewStyle aStyle) const;

    TSolutionViewStyle fSolutionViewStyle = svThumbnails;
    QStackedWidget *fStack = nullptr;
    std::array<QToolButton *, 5> fButtons{};
};

} // namespace kestrix
