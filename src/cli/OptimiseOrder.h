#pragma once
// The order and sheet that `kestrix-cli optimise` cuts: an order of the sheet library, or an ad-hoc
// order set up from a parts file on a new sheet described by the command line. Either way the sheet
// and its cut tool stand in the process-wide lists, where the cut task looks them up.

#include "cli/OptimiseOptions.h"
#include "model/Kestrix_TLB.h"

#include <QString>

#include <vector>

namespace kestrix::cli {

struct TOrderOnSheet
{
    IListOfElementsPtr Order;
    IStorageSheetPtr Sheet;
};

// The shown sheet whose material is named aName; false with aError set when none or several are.
bool FindLibrarySheet(const QString &aName, IStorageSheetPtr &aSheet, QString &aError);

// The shown orders of aSheet named aName (reading them loads the sheet's orders).
std::vector<IListOfElementsPtr> SheetOrdersNamed(IStorageSheet &aSheet, const QString &aName);

// Finds the order aOptions.Order of the sheet whose material is named aOptions.Sheet among the shown
// sheets of the library. False with aError set when either is missing or the name is not unique.
bool FindLibraryOrder(const TOptimiseOptions &aOptions, TOrderOnSheet &aResult, QString &aError);

// Reads the parts (and off-cuts) files and makes the order, a new sheet with the size and options of
// aOptions, and its cut tool (the standard cut tool's values changed by the options); lists the tool
// and the sheet. False with aError set when a file cannot be read or has a bad line.
bool MakeAdHocOrder(const TOptimiseOptions &aOptions, TOrderOnSheet &aResult, QString &aError);

// The first element of aOrder, in storage order, whose unrounded net width or height has more decimal
// places than the machine precision allows in the display unit; null when every element fits.
ICutElementPtr FirstElementBeyondMachinePrecision(const IListOfElements &aOrder, int aMachinePrecision);

} // namespace kestrix::cli
