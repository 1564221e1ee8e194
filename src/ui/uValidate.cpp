/*
 * Validates a form by walking its widget tree and asking each widget that offers IValidateData to
 * check itself, stopping at the first refusal. ValidateAllControls asks parents before children,
 * or after them with aChildrenFirst. ValidateOneControl always asks children first and passes the
 * control being checked. A null root passes, and a null UI is replaced by a silent dummy. Every
 * TBalloonValidateUI display goes through ShowMessageAtNoFocus, which supplies a default title,
 * shows the application balloon at a screen point and beeps.
 */
#include "ui/uValidate.h"

#include "base/uResourceStrings.h"
#include "ui/uBalloonHint.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QWidget>

namespace kestrix {

namespace {

// The direct child widgets in their order (layouts and other objects are not controls).
QList<QWidget *> childControls(QWidget *aParent)
{
    // Direct children only; the recursive callers reach deeper levels themselves.
    return aParent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
}

bool validateAll(QWidget *aControl, IValidateUI &aUI, bool aChildrenFirst)
{
    auto *data = dynamic_cast<IValidateData *>(aControl);
    // Parent first: a refusal here stops the walk before any child is asked.
    if (!aChildrenFirst && data && !data->ValidateAll(aUI))
        return false;
    for (QWidget *child : childControls(aControl))
        if (!validateAll(child, aUI, aChildrenFirst))
            return false;
    // Children first: the parent is asked only after every child has passed.
    return !aChildrenFirst || !data || data->ValidateAll(aUI);
}

bool validateOne(QWidget *aNode, QWidget *aControl, IValidateUI &aUI)
{
    for (QWidget *child : childControls(aNode))
        if (!validateOne(child, aControl, aUI))
            return false;
    auto *data = dynamic_cast<IValidateData *>(aNode);
    // Asked after all its children; a widget without IValidateData passes.
    return !data || data->ValidateControl(aControl, aUI);
}

} // namespace

bool RefuseControl(QWidget *aControl, const QString &aTitle, const QString &aText, IValidateUI &aUI)
{
    aUI.ShowMessage(aControl, aTitle, aText);
    // The text is selected so that the user can type over it; other controls only get the message.
    if (auto *edit = qobject_cast<QLineEdit *>(aControl))
        edit->selectAll();
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(aControl))
        spin->selectAll();
    return false;
}

QPoint MessageAnchor(const QWidget &aControl)
{
    // Example: a 120 by 24 control gives (120, 12), in the control's own coordinates.
    return {aControl.width(), aControl.height() / 2};
}

void TBalloonValidateUI::ShowMessage(QWidget *aControl, const QString &aTitle, const QString &aText)
{
    // A null control shows nothing.
    if (aControl)
        ShowMessageAt(aControl, MessageAnchor(*aControl), aTitle, aText);
}

void TBalloonValidateUI::ShowMessageNoFocus(QWidget *aControl, const QString &aTitle, const QString &aText)
{
    if (aControl)
        ShowMessageAtNoFocus(aControl, MessageAnchor(*aControl), aTitle, aText);
}

void TBalloonValidateUI::ShowMessageAt(QWidget *aControl, const QPoint &aPoint, const QString &aTitle,
                                       const QString &aText)
{
    // The focus moves first, so the balloon appears over a control that already has the focus.
    if (aControl && fAutoFocus)
        aControl->setFocus(Qt::OtherFocusReason);
    ShowMessageAtNoFocus(aControl, aPoint, aTitle, aText);
}

void TBalloonValidateUI::ShowMessageAtNoFocus(QWidget *aControl, const QPoint &aPoint, const QString &aTitle,
                                              const QString &aText)
{
    if (!aControl)
        return;
    const QString title = aTitle.isEmpty() ? ResString(TResString::InvalidDataTitle) : aTitle;
    // The point is mapped from the control's coordinates to the screen for the balloon.
    ApplicationBalloonHint()->ShowAt(aControl, aControl->mapToGlobal(aPoint), title, aText);
    QApplication::beep();
}

bool ValidateAllControls(QWidget *aRoot, IValidateUI *aUI, bool aChildrenFirst)
{
    TDummyValidateUI silent;
    // The silent display lives only for this call, which is enough because the walk finishes
    // before returning.
    return !aRoot || validateAll(aRoot, aUI ? *aUI : silent, aChildrenFirst);
}

bool ValidateOneControl(QWidget *aRoot, QWidget *aControl, IValidateUI *aUI)
{
    TDummyValidateUI silent;
    return !aRoot || validateOne(aRoot, aControl, aUI ? *aUI : silent);
}

} // namespace kestrix
