// Kept apart from the accessors so that code using one list does not link the others.

#include "model/uCutTool.h"
#include "model/uGlobalLists.h"
#include "model/uVeneer.h"

namespace kestrix {

// The sheet and library-set slots are dropped by their accessors' unit.
void ReleaseStorageSheetAndLibraryLists();

void ReleaseGlobalLists()
{
    // Sheets first: they refer to cut tools and veneers by identifier only, but may observe tools.
    ReleaseStorageSheetAndLibraryLists();
    ReleaseCutToolList();
    ReleaseVeneerList();
}

} // namespace kestrix
