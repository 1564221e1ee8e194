#pragma once
// The veneer list on disk: "veneer.ini" in the veneer folder and its copy "Backup/veneer.ini". One
// section per stored kind, named by its identifier; the two built-in kinds every list starts with are
// never stored. The copy is written only after the main file was, so it always holds a complete
// earlier or equal state, and the loader falls back to it when the main file cannot be read.

#include "model/Kestrix_TLB.h"

#include <QString>

namespace kestrix {

// The files, in the folder setting VeneerList.
QString VeneerListFilePath();
QString VeneerListBackupFilePath();

// How a value is stored: a backslash becomes two, a line break "\n", a carriage return "\r", an
// apostrophe "\'" and a double quote "\"". Unescaping reverses exactly that and leaves any other
// backslash as it stands.
QString EscapeVeneerValue(const QString &aValue);
QString UnescapeVeneerValue(const QString &aValue);

// Appends the kinds stored in one file to aList, skipping identifiers it already holds. False when
// the file is missing or unreadable, holds text but not one usable kind, or is larger than
// kMaxVeneerListFileSize or holds more than kMaxVeneerKinds sections (nothing is added then; the load
// report says why).
// A damaged section or value is skipped or read as its default; the file is then logged as a bad file.
bool ReadVeneerListFile(const QString &aPath, IListOfVeneer &aList);
// Writes every kind except the built-in ones, in storage order, through a temporary file.
bool WriteVeneerListFile(const QString &aPath, const IListOfVeneer &aList, QString *aError = nullptr);

// Fills a list that holds the built-in kinds: from the main file, else from the copy; sorts it by the
// application's veneer sort settings when one was read. When neither could be read, the list keeps the
// built-in kinds, the user is told and false is returned.
bool LoadVeneerList(IListOfVeneer &aList);
// Writes the main file and then the copy. On failure the user is told, the change flag stays set and
// false is returned; a file that could not be written keeps its previous content. When someone else
// changed the main file since it was read here, an edited list asks first (storage/uFileStamp.h):
// reload (the list takes the file's kinds), overwrite, or write nothing (false).
bool SaveVeneerList(IListOfVeneer &aList);

// Makes the process-wide veneer list load itself with LoadVeneerList; the other loaders stay as they are.
void InstallVeneerListLoader();

} // namespace kestrix
