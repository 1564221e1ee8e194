#pragma once
// Confirming a solution: the user says the solution is what will be cut. It is written, enciphered,
// into the archive folder under a name made of the date and the task's name, and the sheet's stock is
// brought up to date: the boards and off-cuts the schemes use are taken out of it and the off-cuts they
// produce go into it.
//
// The stock follows the archive: when the solution file cannot be written nothing in the stock changes,
// so that what is in stock never tells of a cut the archive does not know.

#include "solution/uCutSolution.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <functional>

namespace kestrix {

// The error log codes of the archive writer.
inline constexpr int kErrorArchiveFolder = 43;
inline constexpr int kErrorArchiveWrite = 44;

inline constexpr char kSolutionFileExtension[] = ".sol";

// The name of a new archive file, without folder and extension: aPrefix, the date of aWhen as aLocale's
// short date text, with aWithTime "_" and its short time text with ":" made "-", then a space and
// aTaskName. Characters a file name cannot hold (/ \ : * ? " < > | and control characters) become "_".
QString ArchiveFileBaseName(const QString &aTaskName, const QString &aPrefix, bool aWithTime, const QDateTime &aWhen,
                            const QLocale &aLocale);

// The path a new archive file of aBaseName gets in aFolder: the name and ".sol", or, while that exists,
// the name, "_1", "_2" ... and ".sol". aFolder is made with its parents; empty when that fails.
QString NewArchiveFilePath(const QString &aFolder, const QString &aBaseName);

// Writes aSolution enciphered into aFolder (made when missing) under a new name of today's date in the
// system's formats. False, logged, when there is no solution, no folder, the folder cannot be made or
// the file cannot be written; aWrittenPath (when given) receives the file's path on success.
bool SaveSolutionToArchive(const ICutSolutionPtr &aSolution, const QString &aFolder, const QString &aPrefix = {},
                           bool aWithTime = false, QString *aWrittenPath = nullptr);

// Takes what aSolution cuts out of aSheet's stock and puts in what it produces: the boards of the schemes
// cut from the full sheet come off the material's count (never below 0); each scheme cut from an off-cut
// uses up that many of the stock's off-cuts of the same name, width and height, in list order, removing
// those that reach 0; each off-cut a scheme keeps for production is added with its count times the
// scheme's count. The produced off-cuts go in last, so none of them is taken for a board of the same cut.
void UpdateSheetStock(const ICutSolution &aSolution, IStorageSheet &aSheet);

// Shown while a confirmed solution is being written: called with true and the text to show before the
// write starts, with false when it has ended.
using TPleaseWaitHook = std::function<void(bool aShow, const QString &aText)>;

// Installs aHook (none: nothing is shown) and returns the one it replaces.
TPleaseWaitHook SetPleaseWaitHook(TPleaseWaitHook aHook);

// Archives aSolution in the archive folder of the settings and updates the stock of its task's sheet.
// The file is written on a thread of idle priority while this thread goes on processing its events;
// then the stock is updated here and the sheet saved through the library store. When the file cannot be
// written the user is told, the stock stays as it was and the result is false. aWrittenPath (when given)
// receives the archive file's path on success.
bool ConfirmSolution(const ICutSolutionPtr &aSolution, QString *aWrittenPath = nullptr);

} // namespace kestrix
