/*
 * Shows a topmost frameless window that closes on its own or on user input. showEvent starts the
 * two single-shot timers and installs an application-wide event filter; hideEvent stops them and
 * removes it. eventFilter decides, for each event anywhere in the program, whether to close at
 * once, defer the close until forcedTimeEnded, or do nothing.
 */
#include "ui/uShadowForm.h"

#include <QApplication>
#include <QKeyEvent>

namespace kestrix {

TShadowForm::TShadowForm(QWidget *aParent)
    : QWidget(aParent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    fAutoHideTimer.setSingleShot(true);
    fForcedTimer.setSingleShot(true);
    connect(&fAutoHideTimer, &QTimer::timeout, this, &QWidget::close);
    connect(&fForcedTimer, &QTimer::timeout, this, &TShadowForm::forcedTimeEnded);
}

TShadowForm::~TShadowForm()
{
    // Removes the application-wide filter when the form is destroyed while still shown.
    if (fFiltering)
        qApp->removeEventFilter(this);
}

void TShadowForm::showEvent(QShowEvent *aEvent)
{
    QWidget::showEvent(aEvent);
    // Each show starts fresh: a close deferred during an earlier show does not carry over, and
    // both timers restart.
    fCloseWhenForcedEnds = false;
    if (fAutoHideTime > 0)
        fAutoHideTimer.start(fAutoHideTime);
    if (fForcedTime > 0)
        fForcedTimer.start(fForcedTime);
    if (!fFiltering) {
        qApp->installEventFilter(this);
        fFiltering = true;
    }
}

void TShadowForm::hideEvent(QHideEvent *aEvent)
{
    fAutoHideTimer.stop();
    fForcedTimer.stop();
    if (fFiltering) {
        qApp->removeEventFilter(this);
        fFiltering = false;
    }
    QWidget::hideEvent(aEvent);
}

bool TShadowForm::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    if (!isVisible())
        return false;
    switch (aEvent->type()) {
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    // Returning false lets the click or key still reach its target; the window closes without
    // consuming the event.
    case QEvent::Wheel: close(); return false;
    case QEvent::KeyPress: {
        // A key that types a character, or one held with Alt, closes it as it goes down; others when
        // they are released.
        const auto *key = static_cast<QKeyEvent *>(aEvent);
        if (!key->text().isEmpty() || key->modifiers().testFlag(Qt::AltModifier))
            close();
        return false;
    }
    case QEvent::Shortcut:
    case QEvent::Close:
        if (!isOthersWidget(aWatched))
            return false;
        if (!fForcedTimer.isActive()) {
            close();
            return false;
        }
        // The event is swallowed while the forced time runs, and the close waits for
        // forcedTimeEnded.
        fCloseWhenForcedEnds = true;
        aEvent->ignore();
        return true;
    default: return false;
    }
}

// The window system's side of a window (QWindow) hears of its widget's close too: only the widgets count.
bool TShadowForm::isOthersWidget(QObject *aWatched) const
{
    const auto *widget = qobject_cast<const QWidget *>(aWatched);
    return widget && widget != this && !isAncestorOf(widget);
}

void TShadowForm::forcedTimeEnded()
{
    // Does nothing when no command came during the forced time; the auto-hide timer or the user
    // closes the window later.
    if (fCloseWhenForcedEnds)
        close();
}

} // namespace kestrix
