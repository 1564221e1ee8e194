#pragma once
// Where the program's list windows are made: one factory per window case, registered with the window
// manager before the first window is shown.

namespace kestrix {

class TMasterForm;
class TWindowManager;

// Points the list windows' Options, Help, About and Veneers commands at the program's dialogs.
void InstallListWindowHooks();

// Registers the factory of each list window with aManager; the windows are parented to aMaster.
void RegisterListWindows(TWindowManager &aManager, TMasterForm &aMaster);

} // namespace kestrix
