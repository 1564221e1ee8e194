#pragma once
// The base of every edit dialog: Enter walks through the fields like Tab, Ctrl+Enter confirms from
// anywhere, and a validating dialog checks its fields through the controls that can check themselves.

#include <QDialog>

class QAbstractButton;
class QHBoxLayout;
class QKeyEvent;
class QPushButton;

namespace kestrix {

class TEasyForm : public QDialog
{
    Q_OBJECT

public:
    explicit TEasyForm(QWidget *aParent = nullptr);

    // The default button (the dialog's OK) and the cancel button (closes the dialog as Cancel). Plain
    // buttons of an edit dialog never become default on their own.
    static void MarkDefaultButton(QPushButton *aButton);
    void MarkCancelButton(QPushButton *aButton);
    static bool IsDefaultOrCancelButton(const QWidget *aWidget);

    // The first visible, enabled default or cancel button of the dialog, depth first; null when none.
    QAbstractButton *FirstDefaultOrCancelButton() const;

    // Closing takes the balloon of a refused field with it.
    void done(int aResult) override;

protected:
    // The row at the bottom of an edit dialog: aExtra (when given) on the left, then OK and Cancel on
    // the right, marked as the dialog's default and cancel buttons.
    QHBoxLayout *ButtonRow(QPushButton *aDefault, QPushButton *aCancel, QPushButton *aExtra = nullptr);
    // Sees every Enter before the focused control does (see handleEnter).
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    // Ctrl+Enter clicks the first default or cancel button; Enter on such a button clicks that button;
    // Enter on a field that has no use for it moves to the next field. Returns whether it was used.
    bool handleEnter(QWidget *aFocused, const QKeyEvent &aEvent);
};

class TValidatingForm : public TEasyForm
{
    Q_OBJECT

public:
    using TEasyForm::TEasyForm;

    // Checks the whole dialog and shows the first refusal in a balloon at its field, which gets the
    // focus. With aRecursionFirst the controls inside a frame are asked before the frame.
    bool IsFormDataValid(bool aRecursionFirst = false);
    // The same for one control.
    bool ValidateControl(QWidget *aControl);
};

} // namespace kestrix
