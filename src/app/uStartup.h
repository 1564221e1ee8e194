#pragma once
// The program's start-up and end, in steps that tests can run one by one: the command line, the
// settings with the machine's printers, the library's loaders, the process-wide lists with a message
// for each missing file, the library's load report, and RunProgram, which does all of it with the
// splash, the master window and the message loop.

#include <QString>
#include <QStringList>

namespace kestrix {

class TSingleInstance;

struct TProgramOptions
{
    // The settings file; empty: the ini beside the program.
    QString IniFile;
    // The library to work on in this run: "%PROGRAM%" stands for it, and the sheets and element sets
    // are read from it whatever the ini says; the ini keeps its own folders. Empty: as the ini says.
    QString LibraryFolder;
};

// Reads "--ini FILE" and "--library DIR". False with aError set to a one-line reason for anything else,
// a missing value, a settings file or library folder that does not exist.
bool ParseProgramArguments(const QStringList &aArguments, TProgramOptions &aOptions, QString &aError);
QString ProgramUsage();

// The settings of the run: the machine's printers (the "PDF file" printer always among them), the
// screen's resolution, the ini, the library folder; then the library's loaders (keeping back-up copies
// of the sheet files read). False, after the reason went through the message routine, when the settings
// file holds a value that does not convert. A value not taken as written (an unknown name, a thread count
// out of range) is named in the error log and on standard error, and the start goes on.
bool OpenProgramSettings(const TProgramOptions &aOptions);

// Makes and loads the process-wide lists in the order the program needs them: cut tools, veneers,
// library sets, sheets. A missing or unreadable file is reported through the message routine as its
// list is loaded, and the list stays empty (the veneers keep "<no veneer>").
void OpenGlobalLists();

// What the loads left out, as one message (nothing when everything was read).
void ShowLibraryLoadReport();

// The end of a run: the lists dropped, the settings written when aWriteSettings is set (with the folders
// the ini had). False when the settings could not be written (the reason was shown).
bool CloseProgramData(bool aWriteSettings);

// A line "kestrix: aText" on standard error when KESTRIX_TRACE is set: how a test follows the program.
void TraceProgram(const QString &aText);

// The whole program after the single-instance check, with the QApplication made: returns the exit code.
int RunProgram(const TProgramOptions &aOptions, TSingleInstance &aInstance);

} // namespace kestrix
