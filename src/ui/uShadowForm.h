#pragma once
// A borderless window that stays on top for a while and gets out of the way: it closes by itself after
// its auto-hide time, and at once when the user presses a key or a mouse button anywhere in the program.
// A command (a shortcut) or the close of another window closes it too, unless its forced time is still
// running: then the command is swallowed and the window closes when the forced time ends.

#include <QTimer>
#include <QWidget>

namespace kestrix {

class TShadowForm : public QWidget
{
    Q_OBJECT

public:
    explicit TShadowForm(QWidget *aParent = nullptr);
    ~TShadowForm() override;

    // Milliseconds from showing to closing by itself; 0: it stays until the user closes it.
    void SetAutoHideTime(int aMilliseconds) { fAutoHideTime = aMilliseconds; }
    int AutoHideTime() const { return fAutoHideTime; }
    // Milliseconds from showing during which commands cannot close it; 0: none.
    void SetForcedTime(int aMilliseconds) { fForcedTime = aMilliseconds; }
    int ForcedTime() const { return fForcedTime; }
    bool IsForcedTimeRunning() const { return fForcedTimer.isActive(); }

protected:
    void showEvent(QShowEvent *aEvent) override;
    void hideEvent(QHideEvent *aEvent) override;
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    bool isOthersWidget(QObject *aWatched) const;
    void forcedTimeEnded();

    int fAutoHideTime = 0;
    int fForcedTime = 0;
    QTimer fAutoHideTimer;
    QTimer fForcedTimer;
    bool fCloseWhenForcedEnds = false;
    bool fFiltering = false;
};

} // namespace kestrix
