#pragma once
// The program's one top-level window. It holds the overlay windows in a stack and shows the current one;
// its title-bar close is passed to the current window's close request. One per program: the message
// routine and the dialogs use it as their owner.

#include <QMainWindow>

class QStackedWidget;

namespace kestrix {

class TOverlayLForm;

class TMasterForm : public QMainWindow
{
    Q_OBJECT

public:
    explicit TMasterForm(QWidget *aParent = nullptr);
    ~TMasterForm() override;

    // The master window of the program, or null before it is made and after it is gone.
    static TMasterForm *Instance();

    // Makes aForm the current window: the previous one is deactivated and hidden, aForm is put into
    // the stack (when it is not there yet), activated and shown.
    void SetCurrent(TOverlayLForm *aForm);
    TOverlayLForm *Current() const { return fCurrent; }

    // Lets the next close event through (the program is ending).
    void AllowClose() { fCloseAllowed = true; }

protected:
    void closeEvent(QCloseEvent *aEvent) override;

private:
    QStackedWidget *fStack = nullptr;
    TOverlayLForm *fCurrent = nullptr;
    bool fCloseAllowed = false;
};

} // namespace kestrix
