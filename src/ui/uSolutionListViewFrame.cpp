/*
 * Lists a solution's schemes as a table, one row per scheme with its material name, waste percent,
 * count and material size, and keeps the current row on the cursor's current scheme. fill rebuilds
 * the rows when the solution changes, and followCursor selects the row of the current scheme. A
 * row chosen by the user sets the cursor's scheme, and fLock keeps the view's own changes from
 * going back to the cursor.
 */
#include "ui/uSolutionListViewFrame.h"

#include "base/uResourceStrings.h"
#include "model/uDimensionCalc.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kestrix {

TSolutionListViewFrame::TSolutionListViewFrame(QWidget *aParent) : TSolutionVirtualFrame(aParent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *caption = new QLabel(ResString(TResString::SdfSchemesList), this);
    caption->setFont(HeaderFont());
    caption->setContentsMargins(6, 3, 6, 3);
    layout->addWidget(caption);
    fView = new QTreeWidget(this);
    fView->setRootIsDecorated(false);
    fView->setUniformRowHeights(true);
    fView->setAlternatingRowColors(true);
    fView->setSelectionMode(QAbstractItemView::SingleSelection);
    fView->setHeaderLabels({ResString(TResString::SdfColName), ResString(TResString::SdfColWaste),
                            ResString(TResString::SdfColCount), ResString(TResString::SdfColWidth),
                            ResString(TResString::SdfColHeight)});
    fView->header()->setFont(HeaderFont());
    fView->header()->setStretchLastSection(false);
    fView->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Columns 1 to 4 are numeric and right aligned, while the name column stretches.
    for (int column = 1; column < 5; ++column) {
        fView->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        fView->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
    layout->addWidget(fView);
    connect(fView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *aItem) {
        // A null item arrives when the view is cleared; changes made under fLock come from this
        // frame itself.
        if (fLock || !aItem || !SolutionCursor())
            return;
        SolutionCursor()->SetCurrentCutSchemeIndex(fView->indexOfTopLevelItem(aItem));
    });
}

void TSolutionListViewFrame::CursorChanged(int aKind)
{
    if (aKind == sccSolution)
        fill();
    else
        followCursor();
}

void TSolutionListViewFrame::fill()
{
    fLock = true;
    fView->clear();
    const ICutSolutionPtr solution = SolutionCursor() ? SolutionCursor()->GetCutSolution() : nullptr;
    const IDimensionCalcPtr calc = GetDimensionCalc();
    const int count = solution ? solution->GetSchemeCount() : 0;
    for (int i = 0; i < count; ++i) {
        const ICutSchemePtr scheme = solution->GetScheme(i);
        const ICutMaterialPtr material = scheme->GetMaterial();
        const QString name =
            material && !material->GetName().isEmpty() ? material->GetName() : ResString(TResString::SdfNoName);
        const QString space(u' ');
        // The name column reads the scheme number, a dot and the material name, or the no-name
        // string. The waste percent uses four significant digits; e.g., 12.3456 becomes 12.35.
        auto *item = new QTreeWidgetItem(
            fView, {QString::number(i + 1) + QStringLiteral(". ") + name,
                    QString::number(scheme->GetTrashPercent(), 'g', 4) + space + ResString(TResString::SdfPercent),
                    QString::number(scheme->GetSchemeValues().Count) + space + ResString(TResString::SdfPcs),
                    material ? calc->LengthText(material->GetWidth()) : QString(),
                    material ? calc->LengthText(material->GetHeight()) : QString()});
        for (int column = 1; column < 5; ++column)
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
    fLock = false;
    followCursor();
}

void TSolutionListViewFrame::followCursor()
{
    if (!SolutionCursor())
        return;
    const int index = SolutionCursor()->GetCurrentCutSchemeIndex();
    // topLevelItem returns null for an out-of-range index such as -1, so in that case no row is
    // chosen.
    QTreeWidgetItem *item = fView->topLevelItem(index);
    if (!item || fView->currentItem() == item)
        return;
    fLock = true;
    fView->setCurrentItem(item);
    fView->scrollToItem(item);
    fLock = false;
}

} // namespace kestrix
