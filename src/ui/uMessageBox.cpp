/*
 * Shows a TUserMessage as a modal QMessageBox over the active window and turns the pressed button
 * into a TMessageResult. The message's button set and icon are mapped to QMessageBox standard
 * buttons and icons, push buttons are added for the reload, overwrite and keep-both choices, and
 * Esc is bound to the answer SafeAnswer gives. After exec a click on an added button decides the
 * result; otherwise the standard button is mapped back. InstallMessageBoxDialog hands
 * ExecMessageBox to SetMessageBoxHandler and returns what that call returns.
 */
#include "ui/uMessageBox.h"

#include "base/uResourceStrings.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <utility>
#include <vector>

namespace kestrix {

namespace {

QMessageBox::StandardButtons buttonsOf(TMessageButtons aButtons)
{
    switch (aButtons) {
    case mbOKCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case mbYesNo: return QMessageBox::Yes | QMessageBox::No;
    case mbYesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case mbQuitWithoutSavingCancel: return QMessageBox::Discard | QMessageBox::Cancel;
    case mbReloadOverwriteKeepBoth:
    // For both reload sets Cancel is the only standard button; addOwnButtons adds the other
    // choices.
    case mbReloadOverwrite: return QMessageBox::Cancel;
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
    // Any other code falls back to SafeAnswer for the button set.
    default: return SafeAnswer(aButtons);
    }
}

// The answer Esc and the close button give: the safe one.
QMessageBox::StandardButton escapeOf(TMessageButtons aButtons)
{
    // A safe answer other than No or Cancel makes Ok the escape button.
    switch (SafeAnswer(aButtons)) {
    case mrNo: return QMessageBox::No;
    case mrCancel: return QMessageBox::Cancel;
    default: return QMessageBox::Ok;
    }
}

using TOwnButtons = std::vector<std::pair<QAbstractButton *, TMessageResult>>;

// The buttons QMessageBox has no standard one for, each named for tests that press it.
TOwnButtons addOwnButtons(QMessageBox &aBox, TMessageButtons aButtons)
{
    // Every other button set gets no added buttons, so ExecMessageBox's loop over them matches
    // nothing.
    if (aButtons != mbReloadOverwriteKeepBoth && aButtons != mbReloadOverwrite)
        return {};
    const auto add = [&aBox](TResString aText, const char *aName, QMessageBox::ButtonRole aRole) {
        QPushButton *button = aBox.addButton(ResString(aText), aRole);
        button->setObjectName(QLatin1String(aName));
        return button;
    };
    TOwnButtons buttons{
        {add(TResString::ChangedFileReload, "ReloadButton", QMessageBox::DestructiveRole), mrReload},
        {add(TResString::ChangedFileOverwrite, "OverwriteButton", QMessageBox::AcceptRole), mrOverwrite},
    };
    // Keep both is a third choice only in the larger set.
    if (aButtons == mbReloadOverwriteKeepBoth)
        buttons.emplace_back(add(TResString::ChangedFileKeepBoth, "KeepBothButton", QMessageBox::AcceptRole),
                             mrKeepBoth);
    return buttons;
}

} // namespace

TMessageResult ExecMessageBox(const TUserMessage &aMessage)
{
    // An empty caption falls back to the application's display name.
    const QString caption = aMessage.Caption.isEmpty() ? QApplication::applicationDisplayName() : aMessage.Caption;
    QMessageBox box(iconOf(aMessage.Icon), caption, aMessage.Text, buttonsOf(aMessage.Buttons),
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("UserMessageBox"));
    const TOwnButtons own = addOwnButtons(box, aMessage.Buttons);
    box.setEscapeButton(escapeOf(aMessage.Buttons));
    // Losing what could not be saved is never the button Enter presses.
    if (aMessage.Buttons == mbQuitWithoutSavingCancel) {
        box.button(QMessageBox::Discard)->setText(ResString(TResString::EndQuitWithoutSaving));
        box.setDefaultButton(QMessageBox::Cancel);
    }
    const int chosen = box.exec();
    // The added buttons are checked before resultOf, because exec does not return a standard
    // button code for them.
    for (const auto &[button, result] : own)
        if (box.clickedButton() == button)
            return result;
    return resultOf(chosen, aMessage.Buttons);
}

TMessageBoxHandler InstallMessageBoxDialog()
{
    return SetMessageBoxHandler(ExecMessageBox);
}

} // namespace kestrix
