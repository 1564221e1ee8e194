#pragma once
// A drop-down list that opens under a button, as the navigation bar's levels use it: a click or Enter
// chooses an entry, Esc or a click elsewhere closes it without a choice. The user can resize it; the
// size it was left with is what it opens with next time.

#include <QFrame>
#include <QStringList>

class QListWidget;
class QListWidgetItem;

namespace kestrix {

class TListPopupForm : public QFrame
{
    Q_OBJECT

public:
    explicit TListPopupForm(QWidget *aParent = nullptr);

    // The entries, and the one marked as current (-1: none).
    void SetItems(const QStringList &aItems, int aCurrent = -1);
    QStringList Items() const;
    QListWidget *List() const { return fList; }

    // Opens with its top left corner at the bottom left of aButton. aSize: the size to open with; an
    // empty size fits the entries (at least as wide as the button, at most 16 rows high).
    void Popup(QWidget *aButton, const QSize &aSize);

Q_SIGNALS:
    // An entry was chosen; the list is closed already.
    void Chosen(int aIndex);
    // The user resized the open list.
    void Resized(const QSize &aSize);

protected:
    void keyPressEvent(QKeyEvent *aEvent) override;
    void resizeEvent(QResizeEvent *aEvent) override;

private:
    void choose(QListWidgetItem *aItem);
    QSize fittingSize(const QWidget *aButton) const;

    QListWidget *fList = nullptr;
    bool fPlacing = false;
};

} // namespace kestrix
