#pragma once
// The balloon that points at a field to say why its value was refused. The program has one, shared by
// every form, made on first use and freed when the application ends.

#include <QPointer>
#include <QString>
#include <QStyle>
#include <QTimer>
#include <QWidget>

class QLabel;

namespace kestrix {

class TBalloonHint : public QWidget
{
    Q_OBJECT

public:
    // How long a balloon stays when nothing else hides it.
    static constexpr int kHideAfterMs = 15000;

    TBalloonHint();

    // Shows aTitle and aText beside the icon, the tip of the balloon at aGlobalAnchor (screen
    // coordinates), on behalf of aControl: the balloon goes when the control does, or by itself after
    // aHideAfterMs.
    void ShowAt(QWidget *aControl, const QPoint &aGlobalAnchor, const QString &aTitle, const QString &aText,
                int aHideAfterMs = kHideAfterMs);
    // The icon beside the title: the warning sign of a refusal unless a balloon that only informs asks
    // for another.
    void SetIcon(QStyle::StandardPixmap aIcon);
    // Hides the balloon; nothing happens when it is hidden already.
    void HideBalloon();

    QString Title() const;
    QString Text() const;
    QPoint Anchor() const { return fAnchor; }
    QWidget *Control() const { return fControl; }

protected:
    void paintEvent(QPaintEvent *aEvent) override;
    // While the balloon shows, the next key or mouse press anywhere in the program hides it.
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    void placeAt(const QPoint &aGlobalAnchor);

    QLabel *fIcon;
    QLabel *fTitle;
    QLabel *fText;
    QPointer<QWidget> fControl;
    QPoint fAnchor;
    int fTipX = 0; // the tip's distance from the balloon's left edge
    QTimer fHideTimer;
    bool fFiltering = false;
};

// The program's balloon; made on first use, deleted when the application object goes.
TBalloonHint *ApplicationBalloonHint();
// Hides the program's balloon when there is one (a form that closes takes its balloon with it).
void HideApplicationBalloonHint();

} // namespace kestrix
