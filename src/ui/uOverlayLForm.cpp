/*
 * Shows, hides and modally runs the windows that take turns in the master window, and scopes a
 * command's shortcuts to one window. ShowModal runs a local event loop whose address is kept in
 * fModalLoop; EndModal, HideMe and the destructor exit it, and when exec returns the window that
 * was current before is shown again.
 */
#include "ui/uOverlayLForm.h"

#include "ui/uMasterForm.h"
#include "ui/uProgramEnd.h"

#include <QAction>
#include <QDialog>
#include <QEventLoop>
#include <QPointer>

namespace kestrix {

TOverlayLForm::TOverlayLForm(QWidget *aParent) : QWidget(aParent)
{
    // Starts disabled; SetActive(true) enables it once it becomes current.
    setEnabled(false);
}

TOverlayLForm::~TOverlayLForm()
{
    // Exits a still-running modal loop so ShowModal's exec returns rather than waiting on a
    // destroyed window.
    if (fModalLoop)
        fModalLoop->exit(QDialog::Rejected);
}

void TOverlayLForm::ShowMe()
{
    // A form made a window of its own (over a modal dialog, which blocks the master window) stays one.
    auto *master = TMasterForm::Instance();
    if (master && !isWindow()) {
        master->SetCurrent(this);
        return;
    }
    SetActive(true);
    show();
}

void TOverlayLForm::HideMe()
{
    if (fModalLoop)
        EndModal(QDialog::Rejected);
    SetActive(false);
    hide();
}

void TOverlayLForm::CloseRequest()
{
    if (SaveBeforeProgramEnds(true))
        QuitProgram();
}

int TOverlayLForm::ShowModal()
{
    auto *master = TMasterForm::Instance();
    // The window to come back to is taken before this one becomes current; the QPointer skips it
    // if it is destroyed meanwhile.
    QPointer<TOverlayLForm> previous = master && !isWindow() ? master->Current() : nullptr;
    QEventLoop loop;
    fModalLoop = &loop;
    fModalResult = QDialog::Rejected;
    ShowMe();
    const int result = loop.exec();
    fModalLoop = nullptr;
    if (previous && previous != this)
        previous->ShowMe();
    return result;
}

void TOverlayLForm::EndModal(int aResult)
{
    fModalResult = aResult;
    if (fModalLoop)
        fModalLoop->exit(aResult);
}

void TOverlayLForm::SetActive(bool aActive)
{
    fActive = aActive;
    setEnabled(aActive);
}

QAction *AddWindowCommand(QWidget *aWindow, const QString &aCaption, const QList<QKeySequence> &aKeys)
{
    auto *action = new QAction(aCaption, aWindow);
    action->setShortcuts(aKeys);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    aWindow->addAction(action);
    return action;
}

} // namespace kestrix
