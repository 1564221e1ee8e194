/*
 * The navigator stacks five solution views and shows one at a time, chosen with five exclusive
 * tool buttons. Button i, captions[i] and TSolutionViewStyle(i) correspond by index. viewOf maps a
 * style to its page by pointer, so switching never relies on the stack's order. SetViewsCursor
 * gives one cursor to the frame and to all five views, so that they share a selection.
 * SetPreviewOnly reaches only the three views that take that mode, and RefreshViews redraws all
 * five. CursorChanged is empty because the frame itself draws nothing from the cursor.
 */
#include "ui/uSolutionViewFrame.h"

#include "base/uResourceStrings.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrix {

TSolutionViewFrame::TSolutionViewFrame(QWidget *aParent) : TSolutionVirtualFrame(aParent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    auto *buttonRow = new QHBoxLayout();
    buttonRow->setContentsMargins(2, 2, 2, 0);
    buttonRow->setSpacing(2);
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    // The pairs are text and tool tip, ordered as TSolutionViewStyle, because the loop below turns
    // index i into style i.
    const std::array<std::pair<TResString, TResString>, 5> captions{{
        {TResString::SdfViewThumbnails, TResString::SdfViewThumbnailsHint},
        {TResString::SdfViewList, TResString::SdfSchemesList},
        {TResString::SdfViewTree, TResString::CutSeqViewHint},
        {TResString::SdfViewElements, TResString::SdfViewElements},
        {TResString::SdfViewWastes, TResString::SdfViewWastes},
    }};
    for (std::size_t i = 0; i < fButtons.size(); ++i) {
        auto *button = new QToolButton(this);
        button->setText(ResString(captions[i].first));
        button->setToolTip(ResString(captions[i].second));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The group is exclusive, so checking one button unchecks the others.
        group->addButton(button, int(i));
        buttonRow->addWidget(button);
        fButtons[i] = button;
        // i is captured by value, so each button keeps its own style.
        connect(button, &QToolButton::clicked, this, [this, i] { SetViewStyle(TSolutionViewStyle(i)); });
    }
    layout->addLayout(buttonRow);

    fStack = new QStackedWidget(this);
    MiniatureSchemesFrame = new TSolutionListFrame(fStack);
    SchemesListFrame = new TSolutionListViewFrame(fStack);
    TreeViewFrame = new TSolutionTreeViewFrame(fStack);
    ElementsSolutionItemViewFrame = new TSolutionItemViewFrame(stlShowElements, fStack);
    WastesSolutionItemViewFrame = new TSolutionItemViewFrame(stlShowWaste, fStack);
    fStack->addWidget(MiniatureSchemesFrame);
    fStack->addWidget(SchemesListFrame);
    fStack->addWidget(TreeViewFrame);
    fStack->addWidget(ElementsSolutionItemViewFrame);
    fStack->addWidget(WastesSolutionItemViewFrame);
    layout->addWidget(fStack, 1);
    // Starts on the thumbnails, which also checks that button.
    SetViewStyle(svThumbnails);
}

void TSolutionViewFrame::SetViewsCursor(const ISolutionCursorPtr &aCursor)
{
    // The frame observes the cursor too, though its own CursorChanged does nothing.
    SetSolutionCursor(aCursor);
    MiniatureSchemesFrame->SetSolutionCursor(aCursor);
    SchemesListFrame->SetSolutionCursor(aCursor);
    TreeViewFrame->SetSolutionCursor(aCursor);
    ElementsSolutionItemViewFrame->SetSolutionCursor(aCursor);
    WastesSolutionItemViewFrame->SetSolutionCursor(aCursor);
}

void TSolutionViewFrame::SetPreviewOnly(bool aValue)
{
    MiniatureSchemesFrame->SetPreviewOnly(aValue);
    ElementsSolutionItemViewFrame->SetPreviewOnly(aValue);
    WastesSolutionItemViewFrame->SetPreviewOnly(aValue);
}

void TSolutionViewFrame::RefreshViews()
{
    MiniatureSchemesFrame->Refresh();
    SchemesListFrame->Refresh();
    TreeViewFrame->Refresh();
    ElementsSolutionItemViewFrame->Refresh();
    WastesSolutionItemViewFrame->Refresh();
}

QWidget *TSolutionViewFrame::viewOf(TSolutionViewStyle aStyle) const
{
    switch (aStyle) {
    case svThumbnails: return MiniatureSchemesFrame;
    case svReport: return SchemesListFrame;
    case svElements: return ElementsSolutionItemViewFrame;
    case svWastes: return WastesSolutionItemViewFrame;
    case svTree: return TreeViewFrame;
    }
    // A value outside the enum gives null, which SetViewStyle treats as a refusal.
    return nullptr;
}

void TSolutionViewFrame::SetViewStyle(TSolutionViewStyle aStyle)
{
    QWidget *view = viewOf(aStyle);
    // For an unknown style, the current style's button is checked again and the page stays as it
    // was.
    if (!view) {
        fButtons[std::size_t(fSolutionViewStyle)]->setChecked(true);
        return;
    }
    fSolutionViewStyle = aStyle;
    fStack->setCurrentWidget(view);
    fButtons[std::size_t(aStyle)]->setChecked(true);
}

QWidget *TSolutionViewFrame::CurrentView() const
{
    // The visible page of the stack.
    return fStack->currentWidget();
}

} // namespace kestrix
