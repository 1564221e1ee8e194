/*
 * A popup list with a size grip. SetItems fills the QListWidget, and Popup sizes, places and shows
 * it. A click or activation of an entry hides the popup and emits Chosen with the entry's row.
 * Popup uses the given size or, when that is empty, a size fitted to the entries, and keeps the
 * list on the screen. fPlacing marks the resize Popup makes itself, so Resized reports only sizes
 * set while the list is open.
 */
#include "ui/uListPopupForm.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QSizeGrip>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrix {

namespace {
// With more than 16 entries, the fitted height stops growing and the list has to scroll.
constexpr int kMaxRows = 16;
}

TListPopupForm::TListPopupForm(QWidget *aParent) : QFrame(aParent, Qt::Popup), fList(new QListWidget(this))
{
    setObjectName(QStringLiteral("ListPopupForm"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    fList->setFrameStyle(QFrame::NoFrame);
    fList->setUniformItemSizes(true);
    layout->addWidget(fList);
    layout->addWidget(new QSizeGrip(this), 0, Qt::AlignRight | Qt::AlignBottom);
    // Both signals lead to choose, so a mouse click and keyboard activation both close the list
    // and report the choice.
    connect(fList, &QListWidget::itemClicked, this, &TListPopupForm::choose);
    connect(fList, &QListWidget::itemActivated, this, &TListPopupForm::choose);
}

void TListPopupForm::SetItems(const QStringList &aItems, int aCurrent)
{
    fList->clear();
    fList->addItems(aItems);
    // An out-of-range aCurrent leaves no current row, and Popup then makes the first entry
    // current.
    if (aCurrent >= 0 && aCurrent < fList->count())
        fList->setCurrentRow(aCurrent);
}

QStringList TListPopupForm::Items() const
{
    QStringList items;
    for (int i = 0; i < fList->count(); ++i)
        items << fList->item(i)->text();
    return items;
}

void TListPopupForm::Popup(QWidget *aButton, const QSize &aSize)
{
    // A size with a zero or negative width or height counts as none, and the entries decide the
    // size instead.
    const QSize size = aSize.isValid() && !aSize.isEmpty() ? aSize : fittingSize(aButton);
    QPoint at = aButton->mapToGlobal(QPoint(0, aButton->height()));
    // Kept on the screen: a button near the right or bottom edge opens the list to its left or above.
    if (const QScreen *screen = aButton->screen()) {
        const QRect area = screen->availableGeometry();
        // Example: with the screen's right edge at 1919 and a 300-wide list at x 1700, the list
        // moves to x 1619; it never starts left of the screen.
        if (at.x() + size.width() > area.right())
            at.setX(std::max(area.left(), area.right() - size.width()));
        if (at.y() + size.height() > area.bottom())
            at.setY(std::max(area.top(), aButton->mapToGlobal(QPoint(0, 0)).y() - size.height()));
    }
    fPlacing = true;
    resize(size);
    move(at);
    fPlacing = false;
    show();
    fList->setFocus();
    // A current first entry gives keyboard navigation a starting row.
    if (fList->currentRow() < 0 && fList->count() > 0)
        fList->setCurrentRow(0);
}

void TListPopupForm::keyPressEvent(QKeyEvent *aEvent)
{
    if (aEvent->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QFrame::keyPressEvent(aEvent);
}

void TListPopupForm::resizeEvent(QResizeEvent *aEvent)
{
    QFrame::resizeEvent(aEvent);
    // Resizes made while placing or while hidden are not reported.
    if (!fPlacing && isVisible())
        Q_EMIT Resized(size());
}

void TListPopupForm::choose(QListWidgetItem *aItem)
{
    // The row is read before hide; a row of -1 emits nothing.
    const int index = fList->row(aItem);
    hide();
    if (index >= 0)
        Q_EMIT Chosen(index);
}

QSize TListPopupForm::fittingSize(const QWidget *aButton) const
{
    const int rows = std::clamp(fList->count(), 1, kMaxRows);
    const int rowHeight = std::max(fList->sizeHintForRow(0), fontMetrics().height());
    // The width is the largest of the button's width, the widest entry plus the list's frames and
    // 24 pixels, and 160.
    const int width = std::max({aButton->width(), fList->sizeHintForColumn(0) + 2 * fList->frameWidth() + 24, 160});
    const int frames = 2 * frameWidth() + 2 + 16; // the frame, the layout's margins and the size grip
    return {width, rows * rowHeight + frames};
}

} // namespace kestrix
