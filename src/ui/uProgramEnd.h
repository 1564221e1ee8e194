#pragma once
// The end of the program: whatever way it ends (the title bar's close, the close command, the end of the
// desktop session, a signal), every list changed since it was last saved is saved first. A save that
// fails stops an end the user asked for, and the user is told which lists would lose what; with nobody
// to ask, what could not be saved goes to the error log and the program ends anyway.

#include <QString>

#include <vector>

class QSessionManager;

namespace kestrix {

// The error log code of a list that could not be saved when the program ended.
inline constexpr int kErrorNotSavedAtEnd = 61;

// A list that could not be saved: the name the user knows it by and the folder it belongs in.
struct TUnsavedList
{
    QString Name;
    QString Folder;
};

// Saves every changed list the program holds: the one the shown list window shows, those of the window
// history's visits, the orders and off-cuts of every sheet whose orders were read, and the library sets.
// Each list is tried once; a failure is logged by the store and returned. Nothing more is shown than
// the stores show themselves (a sheet's settings files that could not be written, written with its
// off-cuts): what to do about the failures is the caller's.
std::vector<TUnsavedList> SaveChangedLists();

// Saves every changed list before the program ends. aCanAsk: a user is there. Then a list that could
// not be saved stops the end unless the user, told which lists would lose their changes, chooses "Quit
// without saving"; true when the program may end. Without a user, the messages the stores show meanwhile
// and each list that could not be saved go to the error log and to standard error, and true is returned.
bool SaveBeforeProgramEnds(bool aCanAsk);

// The desktop session ends: every changed list is saved; when one cannot be and the session lets the
// program ask, the user may cancel the end of the session.
void SaveForSessionEnd(QSessionManager &aManager);

// Ends the program without another question: the master window lets its close through and the message
// loops end.
void QuitProgram();

} // namespace kestrix
