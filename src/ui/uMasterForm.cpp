#include "ui/uMasterForm.h"

#include "ui/uOverlayLForm.h"

#include <QCloseEvent>
#include <QStackedWidget>

namespace kestrix {

namespace {
TMasterForm *gMasterForm = nullptr;
}

TMasterForm::TMasterForm(QWidget *aParent) : QMainWindow(aParent), fStack(new QStackedWidget(this))
{
    setCentralWidget(fStack);
    gMasterForm = this;
}

TMasterForm::~TMasterForm()
{
    if (gMasterForm == this)
        gMasterForm = nullptr;
}

TMasterForm *TMasterForm::Instance()
{
    return gMasterForm;
}

void TMasterForm::SetCurrent(TOverlayLForm *aForm)
{
    if (aForm == fCurrent)
        return;
    if (aForm && fStack->indexOf(aForm) < 0)
        fStack->addWidget(aForm);
    if (fCurrent) {
        fCurrent->SetActive(false);
        fCurrent->hide();
    }
    fCurrent = aForm;
    if (!aForm)
        return;
    fStack->setCurrentWidget(aForm);
    aForm->SetActive(true);
    aForm->show();
}

void TMasterForm::closeEvent(QCloseEvent *aEvent)
{
    if (fCloseAllowed || !fCurrent) {
        aEvent->accept();
        return;
    }
    aEvent->ignore();
    fCurrent->CloseRequest();
}

} // namespace kestrix
