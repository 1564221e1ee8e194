#pragma once
// The program's one top-level window. It holds the overlay windows in a stack and shows the current one;
// its title-bar close is passed to the current window's close request, which saves every changed list
// before the program ends (uProgramEnd.h). One per program: the message
// routine and the dialogs use it as their owner. It opens where the user left it: its placement (the
// main window settings of the application settings) is read when it is made, its bounds are stored
// whenever it is moved or resized in the normal state, and its state (maximised or not) when it goes.

#include <QHash>
#include <QMainWindow>
#include <QPointer>

class QLabel;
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
    // The owner of a window's dialogs: the master window, or aWindow itself when there is none (a
    // window tested on its own).
    static QWidget *DialogOwner(QWidget *aWindow);

    // Makes aForm the current window: the previous one is deactivated and hidden, aForm is put into
    // the stack (when it is not there yet), activated and shown.
    void SetCurrent(TOverlayLForm *aForm);
    TOverlayLForm *Current() const { return fCurrent; }

    // Lets the next close event through (the program is ending).
    void AllowClose() { fCloseAllowed = true; }
    // The program is told to end by someone who cannot be asked (a signal): the window closes the
    // normal way, but its close saves every changed list it can, logs what it could not save, and ends
    // the program without a question.
    void CloseWithoutAsking();

    // Another start of the program asked for this one: restored when minimised, raised and activated.
    void BringToFront();

    // Who else has the library open ("Also open on HOST by USER since TIME"), in the status bar; empty
    // hides it.
    void ShowOtherCopies(const QString &aText);
    QString OtherCopiesText() const;

protected:
    void closeEvent(QCloseEvent *aEvent) override;
    void moveEvent(QMoveEvent *aEvent) override;
    void resizeEvent(QResizeEvent *aEvent) override;

private:
    void readPlacement();
    void storeBounds();
    void storeState();

    QStackedWidget *fStack = nullptr;
    TOverlayLForm *fCurrent = nullptr;
    bool fCloseAllowed = false;
    bool fNobodyToAsk = false;
    // Where each window had the keyboard when it was last left; hiding a window clears its own memory.
    QHash<const QWidget *, QPointer<QWidget>> fLastFocus;
    QLabel *fOtherCopies = nullptr;
};

} // namespace kestrix
