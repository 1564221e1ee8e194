#pragma once
// What a copy or a cut of elements or off-cuts puts on the system clipboard, so that the user can paste
// the rows into a spreadsheet: tab-separated text, one line per item, lengths as numbers in the display
// unit with the decimal mark of the user's locale.
//
// Elements: name, length, width, count, grain, and the veneers of the top, bottom, left and right edge.
// Grain is "1" or "0": a number a spreadsheet can filter and count, never mistaken for a formula (a
// lone "+" is one to a spreadsheet) and never mistaken for a missing value (as an empty cell would be);
// the program's CSV part list writes the same. An edge without veneer is empty; a veneer that is not in
// the veneer list reads as the lists show it. Off-cuts: name, length, width, count.
//
// Names are kept on one cell: tabs and line breaks in them become blanks, and a name that a spreadsheet
// would run as a formula (starting with "=", "+", "-" or "@") gets an apostrophe in front.

#include "model/Kestrix_TLB.h"

#include <QString>

#include <vector>

namespace kestrix {

// The text of aItems when all are elements or all are off-cuts; empty otherwise (sets, a mixture,
// nothing).
QString ItemsClipboardText(const std::vector<IInterfacePtr> &aItems);

// Puts ItemsClipboardText(aItems) on the system clipboard when there is such a text; the clipboard is
// left alone otherwise.
void PutItemsOnSystemClipboard(const std::vector<IInterfacePtr> &aItems);

} // namespace kestrix
