#include "ui/uCuttingConfirmation.h"

#include "base/uResourceStrings.h"
#include "storage/uConfirmSolution.h"
#include "storage/uUserMessage.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace kestrix {

namespace {

// The busy cursor and a disabled window while the solution is written; both come back however the
// confirmation ends, and a window that went away meanwhile is left alone.
class TBusyWindow
{
public:
    explicit TBusyWindow(QWidget *aWindow) : fWindow(aWindow)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (fWindow)
            fWindow->setEnabled(false);
    }
    ~TBusyWindow()
    {
        if (fWindow)
            fWindow->setEnabled(true);
        QApplication::restoreOverrideCursor();
    }
    TBusyWindow(const TBusyWindow &) = delete;
    TBusyWindow &operator=(const TBusyWindow &) = delete;

private:
    QPointer<QWidget> fWindow;
};

bool confirm(const ICutSolutionPtr &aSolution, QWidget *aWindow)
{
    const TBusyWindow busy(aWindow);
    return ConfirmSolution(aSolution);
}

} // namespace

TCloseChoice AskCuttingOnClose(const ICutSolutionPtr &aSolution, QWidget *aWindow)
{
    if (!aSolution)
        return TCloseChoice::Close;
    const TUserMessage question{ResString(TResString::CuttingConfirmationCaption),
                                ResString(TResString::CuttingConfirmationQuestion), mbYesNoCancel, miQuestion};
    switch (ShowMessageBox(question)) {
    case mrNo: return TCloseChoice::Close;
    case mrYes: break;
    default: return TCloseChoice::Stay;
    }
    if (!confirm(aSolution, aWindow))
        return TCloseChoice::Stay;
    aSolution->SetItsCutting(true);
    return TCloseChoice::Close;
}

} // namespace kestrix
