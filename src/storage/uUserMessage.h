#pragma once
// The one routine through which the program shows the user a message box. The desktop program installs
// its dialog, the command-line tool prints to standard error, tests install an answerer; without a
// handler the message goes to Qt's warning output.

#include <QString>

#include <cstdint>
#include <functional>

namespace kestrix {

// mbQuitWithoutSavingCancel: the program's end when something could not be saved, "Quit without saving"
// (mrQuitWithoutSaving) or "Cancel". mbReloadOverwriteKeepBoth, mbReloadOverwrite: what to do with a file
// someone else changed since it was read (with Cancel: nothing now).
enum TMessageButtons : std::uint8_t {
    mbOK,
    mbOKCancel,
    mbYesNo,
    mbYesNoCancel,
    mbQuitWithoutSavingCancel,
    mbReloadOverwriteKeepBoth,
    mbReloadOverwrite
};
enum TMessageIcon : std::uint8_t { miNone, miInformation, miWarning, miError, miQuestion };
enum TMessageResult : std::uint8_t {
    mrNone,
    mrOK,
    mrCancel,
    mrYes,
    mrNo,
    mrQuitWithoutSaving,
    mrReload,
    mrOverwrite,
    mrKeepBoth
};

struct TUserMessage
{
    QString Caption; // empty: the program's title
    QString Text;
    TMessageButtons Buttons = mbOK;
    TMessageIcon Icon = miWarning;
};

// Shows a text and gives no answer (the command-line tool, older tests).
using TMessageHandler = std::function<void(const QString &aCaption, const QString &aText)>;
// Shows a message box and returns the button the user chose.
using TMessageBoxHandler = std::function<TMessageResult(const TUserMessage &aMessage)>;

// Installs aHandler and returns the one it replaces. A message-box handler, when installed, is asked
// before the plain one.
TMessageHandler SetMessageHandler(TMessageHandler aHandler);
TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler aHandler);

// True when a message-box handler is installed: a question gets an answer from someone.
bool CanAskUser();

// The answer given when nobody can be asked: the one that changes nothing (OK for a plain message,
// Cancel or No for a question), so that a question never confirms a deletion by itself.
TMessageResult SafeAnswer(TMessageButtons aButtons);

TMessageResult ShowMessageBox(const TUserMessage &aMessage);
// A warning with an OK button.
void ShowUserMessage(const QString &aCaption, const QString &aText);

} // namespace kestrix
