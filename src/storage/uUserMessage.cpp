/*
 * Routes user messages through two replaceable process-wide handlers held in function-local
 * statics: ShowMessageBox returns the box handler's answer when one is installed, otherwise shows
 * the text through the plain handler or Qt's warning output and returns SafeAnswer for the
 * buttons.
 */
#include "storage/uUserMessage.h"

#include <QtGlobal>

namespace kestrix {

namespace {

TMessageHandler &plainHandler()
{
    static TMessageHandler instance;
    return instance;
}

TMessageBoxHandler &boxHandler()
{
    static TMessageBoxHandler instance;
    return instance;
}

} // namespace

TMessageHandler SetMessageHandler(TMessageHandler aHandler)
{
    // std::exchange stores the new handler and returns the old one for the caller to restore;
    // passing an empty function uninstalls.
    return std::exchange(plainHandler(), std::move(aHandler));
}

TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler aHandler)
{
    return std::exchange(boxHandler(), std::move(aHandler));
}

bool CanAskUser()
{
    return bool(boxHandler());
}

TMessageResult SafeAnswer(TMessageButtons aButtons)
{
    switch (aButtons) {
    case mbOK: return mrOK;
    case mbYesNo: return mrNo;
    case mbOKCancel:
    case mbYesNoCancel:
    case mbQuitWithoutSavingCancel:
    case mbReloadOverwriteKeepBoth:
    case mbReloadOverwrite: break;
    }
    return mrCancel;
}

TMessageResult ShowMessageBox(const TUserMessage &aMessage)
{
    if (boxHandler())
        return boxHandler()(aMessage);
    if (plainHandler())
        plainHandler()(aMessage.Caption, aMessage.Text);
    else
        qWarning("%s: %s", qUtf8Printable(aMessage.Caption), qUtf8Printable(aMessage.Text));
    return SafeAnswer(aMessage.Buttons);
}

void ShowUserMessage(const QString &aCaption, const QString &aText)
{
    ShowMessageBox({aCaption, aText, mbOK, miWarning});
}

} // namespace kestrix
