/*
 * Gives edit dialogs their key handling: the constructor installs the dialog as an
 * application-wide event filter, so it sees each key press before the focused control does.
 * eventFilter picks out Enter at the control focused inside this dialog and hands it to
 * handleEnter. That method either clicks a default or cancel button, lets the control keep the
 * key, or moves the focus on. Default and cancel buttons are recognised by dynamic properties set
 * by MarkDefaultButton and MarkCancelButton, usually through ButtonRow. TValidatingForm runs the
 * shared validation with a balloon UI.
 */
#include "ui/uEasyForm.h"

#include "ui/uBalloonHint.h"
#include "ui/uValidate.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace kestrix {

namespace {

// Dynamic property names. Because the marks live on the buttons themselves, any widget pointer can
// be tested for them without a list kept in the dialog.
const char *const kDefaultProperty = "kestrixDefaultButton";
const char *const kCancelProperty = "kestrixCancelButton";

bool isEnterKey(const QKeyEvent &aEvent)
{
    return aEvent.key() == Qt::Key_Return || aEvent.key() == Qt::Key_Enter;
}

// Check boxes and radio buttons are fields here: Enter moves on from them like from an edit.
bool isButton(const QWidget *aWidget)
{
    // QCheckBox and QRadioButton both derive from QAbstractButton, so they must be excluded
    // explicitly.
    return qobject_cast<const QAbstractButton *>(aWidget) && !qobject_cast<const QCheckBox *>(aWidget)
           && !qobject_cast<const QRadioButton *>(aWidget);
}

// Multi-line editors take Enter as a new line.
bool wantsEnter(const QWidget *aWidget)
{
    // A read-only editor has no use for Enter, so Enter moves on from it like from a line edit.
    if (const auto *text = qobject_cast<const QTextEdit *>(aWidget))
        return !text->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(aWidget))
        return !plain->isReadOnly();
    return false;
}

QAbstractButton *findDefaultOrCancel(const QWidget *aParent)
{
    // Walks direct children in order and recurses into each one, giving a depth-first search. A
    // hidden or disabled child is skipped together with everything inside it, and a child window
    // is skipped so buttons of another window are never found.
    for (QWidget *child : aParent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || !child->isVisible() || !child->isEnabled())
            continue;
        if (TEasyForm::IsDefaultOrCancelButton(child))
            return qobject_cast<QAbstractButton *>(child);
        if (QAbstractButton *found = findDefaultOrCancel(child))
            return found;
    }
    return nullptr;
}

} // namespace

TEasyForm::TEasyForm(QWidget *aParent) : QDialog(aParent)
{
    // Filtering on qApp means this dialog's eventFilter runs for every object's events while it
    // exists, which is why eventFilter narrows to key presses of its own focused control.
    qApp->installEventFilter(this);
}

void TEasyForm::MarkDefaultButton(QPushButton *aButton)
{
    aButton->setProperty(kDefaultProperty, true);
    // Without setAutoDefault(false), whichever push button had the focus would become the default;
    // setDefault then pins the default to this button.
    aButton->setAutoDefault(false);
    aButton->setDefault(true);
}

void TEasyForm::MarkCancelButton(QPushButton *aButton)
{
    aButton->setProperty(kCancelProperty, true);
    aButton->setAutoDefault(false);
    // Clicking the cancel button ends the dialog through QDialog::reject.
    connect(aButton, &QPushButton::clicked, this, &QDialog::reject);
}

bool TEasyForm::IsDefaultOrCancelButton(const QWidget *aWidget)
{
    // The property alone is not enough: only a QPushButton counts, which is what lets handleEnter
    // cast the widget to a button.
    return aWidget && qobject_cast<const QPushButton *>(aWidget)
           && (aWidget->property(kDefaultProperty).toBool() || aWidget->property(kCancelProperty).toBool());
}

QHBoxLayout *TEasyForm::ButtonRow(QPushButton *aDefault, QPushButton *aCancel, QPushButton *aExtra)
{
    aDefault->setObjectName(QStringLiteral("OKButton"));
    aCancel->setObjectName(QStringLiteral("CancelButton"));
    // The buttons are named and marked here, so callers of ButtonRow need not mark them again.
    MarkDefaultButton(aDefault);
    MarkCancelButton(aCancel);
    auto *row = new QHBoxLayout;
    if (aExtra)
        row->addWidget(aExtra);
    row->addStretch(1);
    row->addWidget(aDefault);
    row->addWidget(aCancel);
    return row;
}

QAbstractButton *TEasyForm::FirstDefaultOrCancelButton() const
{
    return findDefaultOrCancel(this);
}

void TEasyForm::done(int aResult)
{
    // The balloon is hidden before the base class closes the dialog, on every path: accept, reject
    // or a custom result.
    HideApplicationBalloonHint();
    QDialog::done(aResult);
}

bool TEasyForm::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    if (aEvent->type() != QEvent::KeyPress)
        return QDialog::eventFilter(aWatched, aEvent);
    // aWatched may be an object that is not a widget, in which case the cast yields null and the
    // event passes on.
    auto *focused = qobject_cast<QWidget *>(aWatched);
    // Only once per key, at the control that has the focus in this dialog (the key then travels up
    // through its parents, and every step passes the application's filters again).
    if (!focused || focused != QApplication::focusWidget() || focused->window() != this)
        return QDialog::eventFilter(aWatched, aEvent);
    const auto &key = static_cast<const QKeyEvent &>(*aEvent);
    // Any key other than Enter, and any Enter that handleEnter declines, goes on to the normal
    // handling.
    if (isEnterKey(key) && handleEnter(focused, key))
        return true;
    return QDialog::eventFilter(aWatched, aEvent);
}

bool TEasyForm::handleEnter(QWidget *aFocused, const QKeyEvent &aEvent)
{
    // With Ctrl, the focused control does not matter. When no default or cancel button is visible
    // and enabled, false lets the key travel on unchanged.
    if (aEvent.modifiers() & Qt::ControlModifier) {
        QAbstractButton *button = FirstDefaultOrCancelButton();
        if (!button)
            return false;
        button->click();
        return true;
    }
    // Enter on a focused OK or Cancel presses that very button, never another one.
    if (IsDefaultOrCancelButton(aFocused)) {
        // IsDefaultOrCancelButton has already checked that aFocused is a QPushButton, which is
        // what this cast relies on.
        static_cast<QAbstractButton *>(aFocused)->click();
        return true;
    }
    // Returning false lets a multi-line editor insert its line break and lets a plain button
    // handle Enter itself.
    if (wantsEnter(aFocused) || isButton(aFocused))
        return false;
    // Moves the focus the way Tab would and consumes the key.
    focusNextChild();
    return true;
}

bool TValidatingForm::IsFormDataValid(bool aRecursionFirst)
{
    // The UI object lives only for this one check; each call makes its own.
    TBalloonValidateUI ui(true);
    return ValidateAllControls(this, &ui, aRecursionFirst);
}

bool TValidatingForm::ValidateControl(QWidget *aControl)
{
    TBalloonValidateUI ui(true);
    return ValidateOneControl(this, aControl, &ui);
}

} // namespace kestrix
