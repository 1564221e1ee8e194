#pragma once
// The commands of the element and off-cut list windows that act on the selection or the whole list:
// copy, cut and paste through the item clipboard, aggregation, precision reduction, the bulk veneer
// change, printing and previewing. Each takes the list, the selected items in display order and the
// window that owns the command, does its work, and returns what the window has to show afterwards; the
// window keeps its own rows, selection and enabling. A command that changes several items holds the
// list's notifications until it is done, so a window that observes the list refreshes once.

#include "model/Kestrix_TLB.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace kestrix {

using TItems = std::vector<IInterfacePtr>;

// What the window shows after a command.
struct TListCommandResult
{
    // The command ran to its end (nothing was cancelled or refused).
    bool Done = false;
    // The selection afterwards, in display order; the window replaces its own with it.
    TItems Selection;
    // The item to focus; null: keep the focus where it is.
    IInterfacePtr Focus;
};

// ---- The item clipboard ----------------------------------------------------------------------------

// Copies aSelected to the item clipboard, and as text to the system clipboard (ItemsClipboardText).
void CopyItems(const TItems &aSelected);
// The same as a cut out of aList: the items stay there, drawn as cut, until a paste completes.
// aSourceDir is the folder of the sets' files when element sets are cut; empty for elements and off-cuts.
void CutItems(const IListOfItemsPtr &aList, const TItems &aSelected, const QString &aSourceDir = {});
// Whether the clipboard holds only items aList takes (elements for an element list, off-cuts for an
// off-cut list). A stale clipboard is emptied by the question.
bool CanPasteItems(const IListOfItems &aList);
// Pastes clones of the held items into aList: elements at the storage index of aFocused (at the end when
// aFocused is null or not in the list), off-cuts at the end. The clones become the selection and the
// last one the focus; the originals of a cut leave their source list.
TListCommandResult PasteItems(const IListOfItemsPtr &aList, const IInterfacePtr &aFocused);
// Pastes held element sets into aSets, whose files live in aFolder: each clone forgets its used flag and
// its file names and is saved at once into aFolder under new names (with its seed file when aWithSeeds,
// as orders of a sheet have). Cut sets then leave their source list, their files going to the recycle
// bin. A clone that could not be saved is still added (modified, so the next save writes it).
TListCommandResult PasteElementSets(const IListOfElementSetsPtr &aSets, const QString &aFolder, bool aWithSeeds);

// ---- Aggregate -------------------------------------------------------------------------------------

// Saves the list as the window does when it is left.
using TSaveList = std::function<void()>;

// Asks, and then sums the counts of equal items: of the whole list when nothing is selected, of the
// selected items among themselves when two or more are; one selected item changes nothing. Equal
// elements compare with their additive and XML extras, counts aside; off-cuts as the list compares
// them. aSave runs afterwards (unless the user said Cancel).
TListCommandResult AggregateListItems(const IListOfItemsPtr &aList, const TItems &aSelected, QWidget *aOwner,
                                      const TSaveList &aSave);

// ---- Reduce precision ------------------------------------------------------------------------------

// Chooses how to round; empty when cancelled.
using TReduceMethodChooser = std::function<std::optional<TOverPrecisionAction>(QWidget *aOwner)>;
// The "Reduce precisions" dialog.
std::optional<TOverPrecisionAction> AskReduceMethod(QWidget *aOwner);

// Rounds the sizes of the selected items, or of all items when nothing is selected, to the display
// precision with the chosen method. True when they were rounded: the window then measures its
// dimension columns again and refreshes.
bool ReduceItemsPrecision(const IListOfItemsPtr &aList, const TItems &aSelected, QWidget *aOwner,
                          const TReduceMethodChooser &aChoose = AskReduceMethod);

// ---- Change veneers --------------------------------------------------------------------------------

// Shows the veneer changer for aElements (the elements to change, in a list of their own).
using TVeneersChangerRunner = std::function<void(QWidget *aOwner, const IListOfElementsPtr &aElements)>;
// The "Veneers changer" dialog, modally, where it stood the last time.
void RunVeneersChanger(QWidget *aOwner, const IListOfElementsPtr &aElements);

// Lets the user exchange the veneers of the selected elements, or of all when nothing is selected.
void ChangeVeneers(const IListOfElementsPtr &aList, const TItems &aSelected, QWidget *aOwner,
                   const TVeneersChangerRunner &aRun = RunVeneersChanger);

// ---- Print -----------------------------------------------------------------------------------------

// Prints the table of an element list (with its veneers) or of an off-cut list, titled with the sheet's
// material name (none without a sheet), and activates aOwner again. False when nothing was printed
// (the reason was shown).
bool PrintItemList(const IListOfItemsPtr &aList, const IStorageSheetPtr &aSheet, QWidget *aOwner);
// The same with the material's name given (a report window knows the name, not the sheet).
bool PrintItemListForMaterial(const IListOfItemsPtr &aList, const QString &aMaterialName, QWidget *aOwner);
// The same table in the print preview; returns once the preview is closed.
void PreviewItemList(const IListOfItemsPtr &aList, const IStorageSheetPtr &aSheet, QWidget *aOwner);
void PreviewItemListForMaterial(const IListOfItemsPtr &aList, const QString &aMaterialName, QWidget *aOwner);

// ---- Saving ----------------------------------------------------------------------------------------

// Saves an order of aSheet into the sheet's folder with its seeds, as leaving the order's window does.
// A failure is told to the user; the order stays in memory, still marked as changed, so the next save
// tries again. True when it was saved.
bool SaveSheetOrder(const IListOfElementsPtr &aOrder, IStorageSheet &aSheet);

} // namespace kestrix
