#pragma once
// The windows that take turns inside the master window (the sheet list, the set and element lists, the
// scheme window, the print preview). Exactly one is current: it is shown and enabled, and only its
// commands and shortcuts are live; the others are hidden and disabled. A window can also be shown
// modally: the previous window comes back when it ends.

#include <QKeySequence>
#include <QList>
#include <QWidget>

class QAction;
class QEventLoop;

namespace kestrix {

class TOverlayLForm : public QWidget
{
    Q_OBJECT

public:
    explicit TOverlayLForm(QWidget *aParent = nullptr);
    ~TOverlayLForm() override;

    // Makes this window the master window's current one (or, without a master window, shows it on its
    // own, which is how the window tests see it).
    virtual void ShowMe();
    // Hides it; a modal show ends with Cancel.
    virtual void HideMe();
    // Called by the window manager before another window replaces this one: the place to save.
    virtual void DoActionBeforeHide() {}
    // The master window's close command while this window is current. The list windows ask "Close the
    // program?"; the default ends the program at once. Either way every changed list is saved first, and
    // a list that could not be saved keeps the program open unless the user quits without it.
    virtual void CloseRequest();

    // Shows this window modally: runs until EndModal (or HideMe), then brings the window that was
    // current before back. Returns the code given to EndModal (QDialog::Rejected when hidden).
    int ShowModal();
    void EndModal(int aResult);
    bool IsShownModally() const { return fModalLoop != nullptr; }

    // Called by the master window when this window becomes current or stops being current.
    virtual void SetActive(bool aActive);
    bool IsActive() const { return fActive; }

private:
    QEventLoop *fModalLoop = nullptr;
    int fModalResult = 0;
    bool fActive = false;
};

// A command of aWindow with aCaption and aKeys. Its shortcuts are live only while the focus is inside the
// window, so the windows stacked in the master window never take each other's keys.
QAction *AddWindowCommand(QWidget *aWindow, const QString &aCaption, const QList<QKeySequence> &aKeys = {});

} // namespace kestrix
