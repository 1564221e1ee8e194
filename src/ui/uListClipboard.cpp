/*
 * Keeps the installed clipboard in one file-level pointer; installing swaps it and returns the
 * previous, unowned one.
 */
#include "ui/uListClipboard.h"

namespace kestrix {

namespace {
IListClipboard *gListClipboard = nullptr;
}

IListClipboard *ListClipboard()
{
    return gListClipboard;
}

IListClipboard *SetListClipboard(IListClipboard *aClipboard)
{
    IListClipboard *old = gListClipboard;
    gListClipboard = aClipboard;
    return old;
}

} // namespace kestrix
