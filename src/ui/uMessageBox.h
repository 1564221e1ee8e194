#pragma once
// The desktop program's face of the one message routine (storage/uUserMessage.h): a message box over
// the active window. Tests answer the routine through its handler instead.

#include "storage/uUserMessage.h"

namespace kestrix {

// Makes the routine show a QMessageBox; returns the handler it replaces.
TMessageBoxHandler InstallMessageBoxDialog();

// Shows aMessage in a modal QMessageBox over the active window (the program's title when the caption is
// empty) and returns the button chosen; closing the box counts as its safe answer.
TMessageResult ExecMessageBox(const TUserMessage &aMessage);

} // namespace kestrix
