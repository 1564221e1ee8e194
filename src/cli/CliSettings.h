#pragma once
// The settings the tool runs with: the program's ini (or the one named by --ini), read once and never
// written, with the library folders that --library points elsewhere changed in memory only.

#include <QString>

namespace kestrix::cli {

// Reads the settings from aIniFile, or from the ini beside the program when it is empty. Returns false
// with aError set to a one-line reason when the named file does not exist or a value does not convert.
// A value that is not taken as written (an unknown name, a thread count out of range) is named on
// standard error, "kestrix-cli: warning: ...", and in the error log; the run goes on.
bool OpenSettings(const QString &aIniFile, QString &aError);

// Messages the core would show in a box go to standard error as "caption: text".
void InstallMessageHandler();

// Every file or line a load of the library leaves out is named on standard error as it happens, one
// line each: "kestrix-cli: warning: file:line: reason".
void InstallLoadWarnings();

// Makes aFolder the root of the sheet library, with the library of element sets in its "Baza" folder,
// and its veneer list and exporters when it has them.
// False with aError set when aFolder is not an existing folder.
bool UseLibraryFolder(const QString &aFolder, QString &aError);

// Drops the process-wide lists and the settings without writing anything.
void CloseSettings();

} // namespace kestrix::cli
