/*
 * Lists the current scheme's cut sequence as rows nested by strip and keeps the current row in
 * step with the cursor's node. CursorChanged rebuilds everything for a new solution or a different
 * scheme index, and otherwise only moves the current row. fill computes fCuts with the solution's
 * kerf and keeps fItems parallel to it, so a cut and its row share one index. fLock is set around
 * every programmatic row change, so chooseRow reacts only to the user and never writes the cursor
 * back while the view follows it. A chosen cut's node is looked up again in the scheme's tree by
 * its id.
 */
#include "ui/uSolutionTreeViewFrame.h"

#include "base/uResourceStrings.h"
#include "model/uDimensionCalc.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kestrix {

namespace {

// colCount is the number of columns and bounds the column loops.
enum TColumn { colNumber, colDirection, colPosition, colLength, colFrees, colRemainder, colCount };

// The node of aScheme's tree that carries aId; null when there is none.
TCutSchemeNode *nodeOf(const ICutSchemePtr &aScheme, const QUuid &aId)
{
    const TCutScheme *scheme = AsScheme(aScheme.get());
    if (!scheme)
        return nullptr;
    TCutSchemeNode *found = nullptr;
    // WalkNodes visits the whole tree even after a match; only the first matching node is kept.
    WalkNodes(scheme->Root(), BoardRect(*scheme), 0, [&](TCutSchemeNode *aNode, const TNodeRect &) {
        if (!found && aNode->CompareMeGUIDTo(aId))
            found = aNode;
    });
    return found;
}

QString directionText(const TSequenceCut &aCut)
{
    const QString note = CutNoteText(aCut);
    const QString direction = CutDirectionText(aCut.Orientation);
    // Without a note the text is the direction alone; with one it reads direction, a comma, then
    // the note.
    return note.isEmpty() ? direction : direction + QStringLiteral(", ") + note;
}

} // namespace

TSolutionTreeViewFrame::TSolutionTreeViewFrame(QWidget *aParent) : TSolutionVirtualFrame(aParent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *caption = new QLabel(ResString(TResString::CutSeqViewTitle), this);
    caption->setFont(HeaderFont());
    caption->setContentsMargins(6, 3, 6, 3);
    layout->addWidget(caption);
    fView = new QTreeWidget(this);
    fView->setUniformRowHeights(true);
    fView->setAlternatingRowColors(true);
    fView->setSelectionMode(QAbstractItemView::SingleSelection);
    fView->setHeaderLabels({ResString(TResString::CutSeqColNumber), ResString(TResString::CutSeqColDirection),
                            ResString(TResString::CutSeqColPosition), ResString(TResString::CutSeqColLength),
                            ResString(TResString::CutSeqColFrees), ResString(TResString::CutSeqColRemainder)});
    fView->header()->setFont(HeaderFont());
    fView->header()->setStretchLastSection(false);
    for (int column = 0; column < colCount; ++column)
        fView->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    for (const int column : {colPosition, colLength})
        fView->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(fView);
    // currentItemChanged also fires on programmatic changes and on clear, which is why chooseRow
    // checks fLock and null.
    connect(fView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *aItem) { chooseRow(aItem); });
}

QTreeWidgetItem *TSolutionTreeViewFrame::ItemOfCut(int aIndex) const
{
    // Any index outside fItems, negative ones included, gives null.
    if (aIndex < 0 || std::size_t(aIndex) >= fItems.size())
        return nullptr;
    return fItems[std::size_t(aIndex)];
}

void TSolutionTreeViewFrame::CursorChanged(int aKind)
{
    // Without a cursor the scheme index counts as -1, the same value fill stores when there is no
    // cursor.
    const int scheme = SolutionCursor() ? SolutionCursor()->GetCurrentCutSchemeIndex() : -1;
    // Example: a node change that also moves the cursor from scheme 2 to scheme 3 finds
    // fSchemeIndex 2, not 3, so the tree is rebuilt rather than followed.
    if (aKind == sccSolution || scheme != fSchemeIndex)
        fill();
    else
        followCursor();
}

void TSolutionTreeViewFrame::fill()
{
    // Clearing and inserting rows moves the current item and emits currentItemChanged; the lock
    // keeps chooseRow from acting on those signals.
    fLock = true;
    fView->clear();
    fItems.clear();
    fCuts.clear();
    const ICutSolutionPtr solution = SolutionCursor() ? SolutionCursor()->GetCutSolution() : nullptr;
    const ICutSchemePtr scheme = SolutionCursor() ? SolutionCursor()->GetCurrentCutScheme() : nullptr;
    // Stored so that CursorChanged can tell a scheme switch from a move within the scheme.
    fSchemeIndex = SolutionCursor() ? SolutionCursor()->GetCurrentCutSchemeIndex() : -1;
    if (scheme)
        fCuts = CutSequence(scheme.get(), SolutionKerf(solution.get()));
    const IDimensionCalcPtr calc = GetDimensionCalc();
    for (const TSequenceCut &cut : fCuts) {
        // A cut made on a strip goes under the row at index Strip, which must already be in
        // fItems, so the freeing cut has to come earlier in the sequence; a negative Strip puts
        // the row at top level.
        QTreeWidgetItem *parent = cut.Strip >= 0 ? fItems[std::size_t(cut.Strip)] : nullptr;
        const QStringList texts{
            QString::number(cut.Number),      directionText(cut),
            calc->LengthText64(cut.Position), calc->LengthText64(cut.Length),
            CutPieceText(cut.Frees),          cut.Remainder.Kind == cpkStrip ? QString() : CutPieceText(cut.Remainder)};
        auto *item = parent ? new QTreeWidgetItem(parent, texts) : new QTreeWidgetItem(fView, texts);
        for (const int column : {colPosition, colLength})
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        // The navigator is narrow: the whole line stays readable as the row's hint.
        const QString hint = texts.join(QStringLiteral("  "));
        for (int column = 0; column < colCount; ++column)
            item->setToolTip(column, hint.trimmed());
        // Pushed in step with fCuts so that index i of fItems is always the row of fCuts[i].
        fItems.push_back(item);
    }
    // A scheme without cuts gets a placeholder row that is not in fItems, so chooseRow ignores it.
    if (scheme && fCuts.empty())
        new QTreeWidgetItem(fView, {QString(), ResString(TResString::CutSeqNoCuts)});
    fView->expandAll();
    fLock = false;
    // Called after unlocking; followCursor sets its own lock while it selects the row of the
    // cursor's node.
    followCursor();
}

void TSolutionTreeViewFrame::followCursor()
{
    const ICutSchemeNodePtr node = SolutionCursor() ? SolutionCursor()->CurrentNode() : nullptr;
    QTreeWidgetItem *item = nullptr;
    // A linear search: the first cut whose node id matches the cursor's node gives the row; no
    // node or no match leaves item null.
    for (std::size_t i = 0; node && i < fCuts.size() && !item; ++i)
        if (node->CompareMeGUIDTo(fCuts[i].Node))
            item = fItems[i];
    // Returning early avoids resetting and rescrolling a row that is already current.
    if (fView->currentItem() == item)
        return;
    fLock = true;
    if (item) {
        fView->setCurrentItem(item);
        fView->scrollToItem(item);
    } else {
        // With no matching cut, nothing stays current or selected.
        fView->setCurrentItem(nullptr);
        fView->clearSelection();
    }
    fLock = false;
}

void TSolutionTreeViewFrame::chooseRow(QTreeWidgetItem *aItem)
{
    // Ignores changes made under the lock, null items from clearing, and a frame without a cursor.
    if (fLock || !aItem || !SolutionCursor())
        return;
    const auto found = std::find(fItems.begin(), fItems.end(), aItem);
    // The placeholder row and any other row not in fItems stop here.
    if (found == fItems.end())
        return;
    const TSequenceCut &cut = fCuts[std::size_t(found - fItems.begin())];
    // The node is found by id in the current scheme; if it is no longer there, the cursor is left
    // unchanged.
    if (TCutSchemeNode *node = nodeOf(SolutionCursor()->GetCurrentCutScheme(), cut.Node))
        SolutionCursor()->SetCurrentNode(node);
}

} // namespace kestrix
