#include "ui/uMasterForm.h"

#include "base/uResourceStrings.h"
#include "settings/uGlobalSettings.h"
#include "ui/uOverlayLForm.h"
#include "ui/uProgramEnd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>

namespace kestrix {

namespace {

TMasterForm *gMasterForm = nullptr;

// Bounds stored on another monitor, or on a larger screen than the one there is now, would open the
// window where nobody sees it: such a window opens at the top left of the primary screen instead.
QRect visibleBounds(const QRect &aBounds)
{
    constexpr int kVisible = 48;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect common = screen->availableGeometry().intersected(aBounds);
        if (common.width() >= kVisible && common.height() >= kVisible)
            return aBounds;
    }
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary)
        return aBounds;
    return QRect(primary->availableGeometry().topLeft() + QPoint(20, 20), aBounds.size());
}

} // namespace

TMasterForm::TMasterForm(QWidget *aParent) : QMainWindow(aParent), fStack(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("MasterForm"));
    setWindowTitle(ResString(TResString::ApplicationTitle));
    setCentralWidget(fStack);
    readPlacement();
    gMasterForm = this;
}

TMasterForm::~TMasterForm()
{
    storeState();
    if (gMasterForm == this)
        gMasterForm = nullptr;
}

TMasterForm *TMasterForm::Instance()
{
    return gMasterForm;
}

QWidget *TMasterForm::DialogOwner(QWidget *aWindow)
{
    if (gMasterForm)
        return gMasterForm;
    return aWindow;
}

void TMasterForm::SetCurrent(TOverlayLForm *aForm)
{
    if (aForm == fCurrent)
        return;
    if (aForm && fStack->indexOf(aForm) < 0)
        fStack->addWidget(aForm);
    if (fCurrent) {
        QWidget *focused = QApplication::focusWidget();
        if (focused && fCurrent->isAncestorOf(focused))
            fLastFocus.insert(fCurrent, focused);
        fCurrent->SetActive(false);
        fCurrent->hide();
    }
    fCurrent = aForm;
    if (!aForm)
        return;
    fStack->setCurrentWidget(aForm);
    aForm->SetActive(true);
    aForm->show();
    // The window that went took the keyboard focus with it. Without handing it on, the keys of the new
    // window (Enter, F9, the arrows) would do nothing until the user clicked into it.
    QWidget *last = fLastFocus.take(aForm);
    if (last && last->isVisible() && last->isEnabled())
        last->setFocus(Qt::OtherFocusReason);
    else
        aForm->setFocus(Qt::OtherFocusReason);
}

void TMasterForm::BringToFront()
{
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void TMasterForm::moveEvent(QMoveEvent *aEvent)
{
    QMainWindow::moveEvent(aEvent);
    storeBounds();
}

void TMasterForm::resizeEvent(QResizeEvent *aEvent)
{
    QMainWindow::resizeEvent(aEvent);
    storeBounds();
}

void TMasterForm::readPlacement()
{
    const TWindowSettings placement = GetGlobalSettings()->GetApplicationSettings()->GetWindowSettings();
    if (placement.Width > 0 && placement.Height > 0)
        setGeometry(visibleBounds(QRect(placement.Left, placement.Top, placement.Width, placement.Height)));
    if (placement.WindowState == wsMaximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

// Only the normal state's bounds are kept: they are what a maximised window returns to.
void TMasterForm::storeBounds()
{
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    const IApplicationSettingsPtr settings = GetGlobalSettings()->GetApplicationSettings();
    TWindowSettings placement = settings->GetWindowSettings();
    const QRect bounds = geometry();
    placement.Left = bounds.x();
    placement.Top = bounds.y();
    placement.Width = bounds.width();
    placement.Height = bounds.height();
    settings->SetWindowSettings(placement);
}

void TMasterForm::storeState()
{
    const IApplicationSettingsPtr settings = GetGlobalSettings()->GetApplicationSettings();
    TWindowSettings placement = settings->GetWindowSettings();
    placement.WindowState = isMaximized() ? wsMaximized : wsNormal;
    settings->SetWindowSettings(placement);
}

void TMasterForm::CloseWithoutAsking()
{
    fNobodyToAsk = true;
    close();
}

void TMasterForm::closeEvent(QCloseEvent *aEvent)
{
    if (fNobodyToAsk && !fCloseAllowed) {
        SaveBeforeProgramEnds(false);
        fCloseAllowed = true;
        aEvent->accept();
        // Queued: the close of this window is still under way, and a dialog open now ends with the loops.
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return;
    }
    if (fCloseAllowed || !fCurrent) {
        aEvent->accept();
        return;
    }
    aEvent->ignore();
    fCurrent->CloseRequest();
}

void TMasterForm::ShowOtherCopies(const QString &aText)
{
    if (!fOtherCopies) {
        if (aText.isEmpty())
            return;
        fOtherCopies = new QLabel(this);
        fOtherCopies->setObjectName(QStringLiteral("OtherCopiesLabel"));
        statusBar()->addPermanentWidget(fOtherCopies, 1);
    }
    fOtherCopies->setText(aText);
    statusBar()->setVisible(!aText.isEmpty());
}

QString TMasterForm::OtherCopiesText() const
{
    return fOtherCopies ? fOtherCopies->text() : QString();
}

} // namespace kestrix
