/*
 * Keeps the storage-sheet and library-set lists as process-wide singletons. Each accessor builds
 * its list on the first call and wraps it in a cursor held in a function-local static slot. It
 * then fills the list through the installed loader, if there is one, and returns the same cursor
 * until the slot is cleared. Loaders are read only when a list is created, so they must be set
 * before the first request. The typed Global functions fetch a cursor and query its list for the
 * wanted interface.
 */
#include "model/uGlobalLists.h"

#include "model/uListOfItems.h"

namespace kestrix {

namespace {

TGlobalListLoaders &loaders()
{
    // A function-local static is built on first call, so the order of static initialisation across
    // units does not matter.
    static TGlobalListLoaders instance;
    return instance;
}

IListOfItemsCursorPtr &storageSheetsSlot()
{
    static IListOfItemsCursorPtr cursor;
    return cursor;
}

IListOfItemsCursorPtr &librarySetsSlot()
{
    static IListOfItemsCursorPtr cursor;
    return cursor;
}

} // namespace

void SetGlobalListLoaders(const TGlobalListLoaders &aLoaders)
{
    loaders() = aLoaders;
}

const TGlobalListLoaders &GlobalListLoaders()
{
    return loaders();
}

IListOfItemsCursorPtr MakeGlobalListCursor(IListOfItemsCursorPtr &aSlot, const IListOfItemsPtr &aList,
                                           const std::function<void()> &aLoad)
{
    aSlot = New<TListOfItemsCursor>(aList);
    // This local reference keeps the cursor alive and returnable even if the loader clears the
    // slot.
    const IListOfItemsCursorPtr cursor = aSlot;
    if (aLoad)
        aLoad();
    // Starts on the first stored item when loading produced any, otherwise on no item (-1).
    cursor->SetCurrentIndex(aList->Count() > 0 ? 0 : -1);
    return cursor;
}

IListOfItemsCursorPtr GetStorageSheetsCursor()
{
    IListOfItemsCursorPtr &slot = storageSheetsSlot();
    if (slot)
        return slot;
    const IPtr<TListOfStorageSheets> list = New<TListOfStorageSheets>();
    // The lambda captures list by reference; that holds because MakeGlobalListCursor runs it
    // before this function returns.
    return MakeGlobalListCursor(slot, IListOfItemsPtr(list.get()), [&] {
        if (loaders().StorageSheets)
            loaders().StorageSheets(*list);
    });
}

IListOfItemsCursorPtr GetLibrarySetsCursor()
{
    IListOfItemsCursorPtr &slot = librarySetsSlot();
    if (slot)
        return slot;
    const IPtr<TListOfElementSets> list = New<TListOfElementSets>();
    return MakeGlobalListCursor(slot, IListOfItemsPtr(list.get()), [&] {
        if (loaders().LibrarySets)
            loaders().LibrarySets(*list);
    });
}

IListOfStorageSheetsPtr GlobalStorageSheets()
{
    return Supports<IListOfStorageSheets>(GetStorageSheetsCursor()->ListOfItems());
}

IListOfElementSetsPtr GlobalLibrarySets()
{
    return Supports<IListOfElementSets>(GetLibrarySetsCursor()->ListOfItems());
}

IListOfCutToolsPtr GlobalCutTools()
{
    return Supports<IListOfCutTools>(GetCutToolsCursor()->ListOfItems());
}

IListOfVeneerPtr GlobalVeneerList()
{
    return Supports<IListOfVeneer>(GetVeneersCursor()->ListOfItems());
}

void ReleaseStorageSheetAndLibraryLists()
{
    // Only the slots are cleared; cursors already handed out keep their lists.
    storageSheetsSlot() = nullptr;
    librarySetsSlot() = nullptr;
}

} // namespace kestrix
