#pragma once
// Where the program's list windows are made: one factory per window case, registered with the window
// manager before the first window is shown.

namespace kestrix {

class TMasterForm;
class TWindowManager;

// Registers the factory of each list window with aManager; the windows are parented to aMaster.
void RegisterListWindows(TWindowManager &aManager, TMasterForm &aMaster);

} // namespace kestrix
