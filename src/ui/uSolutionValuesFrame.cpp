/*
 * TSolutionValuesFrame shows caption, value and unit rows for the current node, scheme or
 * solution, chosen once by the kind given at construction. Every cursor change and every
 * preview-mode change rebuilds the rows from scratch in refresh. The view hides itself when it has
 * no rows, and its height is fixed to fit its rows. TCategoryPanel puts a content widget under a
 * bold caption button. A click toggles the collapsed state, hides or shows the content, flips the
 * arrow and emits CollapsedChanged, but only on an actual change.
 */
#include "ui/uSolutionValuesFrame.h"

#include <QHeaderView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kestrix {

TSolutionValuesFrame::TSolutionValuesFrame(TSolutionValuesKind aKind, QWidget *aParent)
    : TSolutionVirtualFrame(aParent),
      fKind(aKind)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    fView = new QTreeWidget(this);
    // Three columns, caption, value and unit, with only the value column stretching.
    fView->setColumnCount(3);
    fView->setHeaderHidden(true);
    fView->setRootIsDecorated(false);
    fView->setSelectionMode(QAbstractItemView::NoSelection);
    fView->setFocusPolicy(Qt::NoFocus);
    fView->setAlternatingRowColors(true);
    fView->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    fView->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    fView->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    fView->header()->setStretchLastSection(false);
    layout->addWidget(fView);
}

void TSolutionValuesFrame::SetPreviewOnly(bool aValue)
{
    fPreviewOnly = aValue;
    // Refreshed at once, so that the node panel reflects the new mode without waiting for a cursor
    // change.
    refresh();
}

void TSolutionValuesFrame::CursorChanged(int)
{
    refresh();
}

void TSolutionValuesFrame::refresh()
{
    const ISolutionCursorPtr &cursor = SolutionCursor();
    // Rows are cleared first, so without a cursor the panel ends up empty and hidden.
    fRows.clear();
    if (cursor) {
        switch (fKind) {
        case TSolutionValuesKind::Node: fRows = NodePanelRows(cursor->CurrentNode().get(), fPreviewOnly); break;
        case TSolutionValuesKind::Scheme: fRows = SchemePanelRows(cursor->GetCurrentCutScheme().get()); break;
        case TSolutionValuesKind::Solution: fRows = SolutionPanelRows(cursor->GetCutSolution().get()); break;
        }
    }
    fView->clear();
    for (const TPanelRow &row : fRows) {
        auto *item = new QTreeWidgetItem(fView, {row.Caption, row.Value, row.Unit});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    fView->setVisible(!fRows.empty());
    // The panel is as tall as its rows, so that the panels below it move up and down with it.
    const int rowHeight = fView->sizeHintForRow(0) > 0 ? fView->sizeHintForRow(0) : fontMetrics().height() + 4;
    // Example: 3 rows of height 20 and a frame width of 1 give 20 * 3 + 2 = 62; zero rows still
    // count as one row.
    fView->setFixedHeight(rowHeight * int(std::max<std::size_t>(fRows.size(), 1)) + 2 * fView->frameWidth());
}

TCategoryPanel::TCategoryPanel(const QString &aCaption, QWidget *aContent, QWidget *aParent)
    : QWidget(aParent),
      fContent(aContent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    fButton = new QToolButton(this);
    fButton->setText(aCaption);
    fButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    fButton->setArrowType(Qt::DownArrow);
    fButton->setAutoRaise(true);
    fButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont bold = fButton->font();
    bold.setBold(true);
    fButton->setFont(bold);
    fButton->setAutoFillBackground(true);
    fButton->setBackgroundRole(QPalette::Midlight);
    layout->addWidget(fButton);
    // The panel takes ownership of the content, so the content goes with the panel.
    aContent->setParent(this);
    layout->addWidget(aContent);
    connect(fButton, &QToolButton::clicked, this, [this] { SetCollapsed(!fCollapsed); });
}

void TCategoryPanel::SetCollapsed(bool aValue)
{
    // An unchanged value does nothing and emits no signal.
    if (aValue == fCollapsed)
        return;
    fCollapsed = aValue;
    fContent->setVisible(!aValue);
    fButton->setArrowType(aValue ? Qt::RightArrow : Qt::DownArrow);
    Q_EMIT CollapsedChanged(aValue);
}

} // namespace kestrix
