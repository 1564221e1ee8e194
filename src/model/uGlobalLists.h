#pragma once
// The four process-wide lists, each made on first request inside a cursor and kept to the end of the
// program. They start as the program knows them before anything is loaded: no sheets, no library
// sets, the built-in veneers and the standard cut tool.

#include "model/Kestrix_TLB.h"

#include <functional>

namespace kestrix {

IListOfItemsCursorPtr GetStorageSheetsCursor();
IListOfItemsCursorPtr GetCutToolsCursor();
IListOfItemsCursorPtr GetVeneersCursor();
IListOfItemsCursorPtr GetLibrarySetsCursor();

// The lists themselves, typed.
IListOfStorageSheetsPtr GlobalStorageSheets();
IListOfCutToolsPtr GlobalCutTools();
IListOfVeneerPtr GlobalVeneerList();
IListOfElementSetsPtr GlobalLibrarySets();

// How the lists are filled when they are first made. The library store installs these at start-up;
// without them the lists stay as the model makes them (which is what the model's tests rely on).
struct TGlobalListLoaders
{
    std::function<void(IListOfCutTools &)> CutTools;
    std::function<void(IListOfVeneer &)> Veneers;
    std::function<void(IListOfElementSets &)> LibrarySets;
    std::function<void(IListOfStorageSheets &)> StorageSheets;
};
void SetGlobalListLoaders(const TGlobalListLoaders &aLoaders);
const TGlobalListLoaders &GlobalListLoaders();

// Makes a cursor over a newly made process-wide list: stores it in aSlot first (so a loader that asks
// for the list again finds it), runs aLoad, then points the cursor at the first item when there is one.
IListOfItemsCursorPtr MakeGlobalListCursor(IListOfItemsCursorPtr &aSlot, const IListOfItemsPtr &aList,
                                           const std::function<void()> &aLoad);

// Drops the process-wide lists at program end (and between tests): the next request makes new ones.
void ReleaseGlobalLists();

} // namespace kestrix
