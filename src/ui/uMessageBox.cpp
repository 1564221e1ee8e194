#include "ui/uMessageBox.h"

#include "base/uResourceStrings.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace kestrix {

namespace {

QMessageBox::StandardButtons buttonsOf(TMessageButtons aButtons)
{
    switch (aButtons) {
    case mbOKCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case mbYesNo: return QMessageBox::Yes | QMessageBox::No;
    case mbYesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case mbQuitWithoutSavingCancel: return QMessageBox::Discard | QMessageBox::Cancel;
    case mbOK: break;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon iconOf(TMessageIcon aIcon)
{
    switch (aIcon) {
    case miInformation: return QMessageBox::Information;
    case miWarning: return QMessageBox::Warning;
    case miError: return QMessageBox::Critical;
    case miQuestion: return QMessageBox::Question;
    case miNone: break;
    }
    return QMessageBox::NoIcon;
}

TMessageResult resultOf(int aButton, TMessageButtons aButtons)
{
    switch (aButton) {
    case QMessageBox::Ok: return mrOK;
    case QMessageBox::Cancel: return mrCancel;
    case QMessageBox::Yes: return mrYes;
    case QMessageBox::No: return mrNo;
    case QMessageBox::Discard: return mrQuitWithoutSaving;
    default: return SafeAnswer(aButtons);
    }
}

// The answer Esc and the close button give: the safe one.
QMessageBox::StandardButton escapeOf(TMessageButtons aButtons)
{
    switch (SafeAnswer(aButtons)) {
    case mrNo: return QMessageBox::No;
    case mrCancel: return QMessageBox::Cancel;
    default: return QMessageBox::Ok;
    }
}

} // namespace

TMessageResult ExecMessageBox(const TUserMessage &aMessage)
{
    const QString caption = aMessage.Caption.isEmpty() ? QApplication::applicationDisplayName() : aMessage.Caption;
    QMessageBox box(iconOf(aMessage.Icon), caption, aMessage.Text, buttonsOf(aMessage.Buttons),
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("UserMessageBox"));
    box.setEscapeButton(escapeOf(aMessage.Buttons));
    // Losing what could not be saved is never the button Enter presses.
    if (aMessage.Buttons == mbQuitWithoutSavingCancel) {
        box.button(QMessageBox::Discard)->setText(ResString(TResString::EndQuitWithoutSaving));
        box.setDefaultButton(QMessageBox::Cancel);
    }
    return resultOf(box.exec(), aMessage.Buttons);
}

TMessageBoxHandler InstallMessageBoxDialog()
{
    return SetMessageBoxHandler(ExecMessageBox);
}

} // namespace kestrix
