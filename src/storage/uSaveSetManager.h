#pragma once
// The library store: the sheet library (one folder per storage sheet under the Sheets folder, with its
// settings files, its orders and its off-cut stock) and the library of element sets (set files in the
// ElementSets folder). It loads and saves both, fills the process-wide lists when they are first
// asked for, and logs every file failure to the error log.
//
// Damaged files never stop a load: a sheet whose settings files cannot be read is left out, a set
// file that cannot be read is skipped; both are logged with a copy kept in the bad-file folder, and
// named, like every line left out of a file, in the library's load report (uLoadReport.h). A failed
// or killed save leaves the old files: the files of one item change together (uFileTransaction.h).

#include "model/Kestrix_TLB.h"

#include <QString>

namespace kestrix {

class TStorageSheet;

// The error log codes of this store.
inline constexpr int kErrorStorageLoad = 9;
inline constexpr int kErrorStorageSave = 17;
inline constexpr int kErrorLibraryLoad = 32;
inline constexpr int kErrorLibrarySave = 33;
inline constexpr int kErrorLibraryFolder = 35;
inline constexpr int kErrorSetTextSave = 36;
inline constexpr int kErrorStorageSheetSave = 37;
inline constexpr int kErrorSheetSettingsSave = 38;
inline constexpr int kErrorWastesSave = 39;
inline constexpr int kErrorSeedFileSave = 42;
inline constexpr int kErrorWastesDelete = 45;
inline constexpr int kErrorSheetListMissing = 50;
inline constexpr int kErrorSheetFilesRead = 51;
inline constexpr int kErrorSheetBackup = 52;

// The folders of the library from the settings, absolute and ending in "/".
QString SheetsRootFolder();
QString ElementSetsRootFolder();

// ---- Loading ----------------------------------------------------------------------------------------

// How the library is loaded. Reading writes nothing into the library unless asked, but for finishing a
// save that was stopped halfway: the program keeps back-up copies of the sheet files it read.
struct TLibraryLoadOptions
{
    // Each sheet file that read completely is copied beside it, to "Matryca.~roz" and "Matryca.~set".
    bool KeepBackups = false;
};

// Loads every sheet folder of aRootFolder (empty: the Sheets folder) into aList (made when null): the
// sub-folders whose name ends in ".MAT" (in any case) and that hold "Matryca.roz", in name order.
// Sets are read now only when aReadSetsNow is set (or a sheet's file does not say how many it has);
// otherwise each sheet reads them on first use. False only when the root folder cannot be listed.
// Sheets read from another root than the Sheets folder read their sets from there, but are saved, like
// every sheet, into the Sheets folder.
bool LoadListOfStorageSheets(IListOfStorageSheetsPtr &aList, bool aReadSetsNow, const QString &aRootFolder = {},
                             const TLibraryLoadOptions &aOptions = {});
bool LoadStorageSheetsInto(IListOfStorageSheets &aList, bool aReadSetsNow, const QString &aRootFolder = {},
                           const TLibraryLoadOptions &aOptions = {});

// Loads the sheet of one sheet folder (its folder name is the sheet's fFolder, the folder above it its
// root); null when its files cannot be read. aSetsRead tells whether its sets were read already.
IStorageSheetPtr LoadStorageSheet(const QString &aFolder, bool aReadSetsNow, bool *aSetsRead = nullptr,
                                  const TLibraryLoadOptions &aOptions = {});

// The on-demand load of a sheet: reads its orders and off-cuts from its folder under the Sheets
// folder, through the sheet's own first use, so that a sheet is never filled twice. A sheet that has
// read them already is left as it is.
void LoadSheetSetsAndWastes(IStorageSheet &aSheet);

// The library sets of aFolder (empty: the ElementSets folder); null when the folder does not exist.
IListOfElementSetsPtr LoadListOfElementSets(const QString &aFolder = {});
bool LoadElementSetsInto(IListOfElementSets &aList, const QString &aFolder = {});

// One set from its text file, with its veneer and seed files; null when the file is missing, cannot
// be read or is damaged (then logged with aFailureCode and named in the library's load report).
IListOfElementsPtr LoadElementSetText(const QString &aPath, int aFailureCode = kErrorSheetFilesRead);

// ---- Saving -----------------------------------------------------------------------------------------

// The absolute folder of a sheet: the Sheets folder and fFolder. A sheet that has none yet gets a new
// folder named after its material (made unique and created), and fFolder is set. Empty when the folder
// could not be made.
QString SheetFolder(IStorageSheet &aSheet);

// Saves every sheet: those whose folder exists into it, then the others into new folders while every
// save so far succeeded. True when every sheet was saved. When a sheet's settings files could not be
// written the user is told once that data is at risk; what to do then is the program's decision.
bool SaveListOfStorageSheets(const IListOfStorageSheetsPtr &aList);

// Saves a sheet into aFolder (empty: its own folder, made when it has none): its settings files and,
// when its orders were read and something changed, its orders and its off-cuts. True when all three
// were saved. A failure to write the settings files is shown to the user, as above.
bool SaveStorageSheet(const QString &aFolder, const IStorageSheetPtr &aSheet);

// Writes "Matryca.roz" and then "Matryca.set" into the sheet's folder. Refuses a sheet without
// material, settings or cut tool, or with a material narrower or lower than 1 µm.
bool SaveSheetSettings(const IStorageSheetPtr &aSheet);

// Saves the library sets into aFolder (empty: the ElementSets folder), which is made when missing.
bool SaveListOfElementSets(const IListOfElementSetsPtr &aList, const QString &aFolder = {});

// Saves the process-wide sheet list and the process-wide library sets; failures are logged (and the
// library's shown to the user, whose sets are at stake).
bool SaveGlobalStorageSheets();
bool SaveGlobalLibrarySets();

// ---- Files ------------------------------------------------------------------------------------------

// Moves a file to the recycle bin (the desktop's trash). False when it could not be moved; the file is
// then where it was.
bool DeleteToRecycleBin(const QString &aPath);

// ---- Start-up ---------------------------------------------------------------------------------------

// Makes the process-wide sheet list load the sheet library (without their sets, as aOptions say) and the
// process-wide library sets load the ElementSets folder when they are first asked for. Keeps the other
// loaders.
void InstallLibraryLoaders(const TLibraryLoadOptions &aOptions = {});

} // namespace kestrix
