#pragma once
// `kestrix-cli show FILE.sol` and `kestrix-cli render FILE.sol`: a solution file of the archive (or one
// written with --sol) read back, its statistics reported or its schemes drawn.

#include <QString>
#include <QStringList>

namespace kestrix::cli {

struct TSolutionFileOptions
{
    QString File;
    // The library whose sheets and cut tools the solution names; empty: the folders of the settings.
    QString Library;
    bool Json = false; // show
    bool Cuts = false; // show: the cut sequence of every scheme instead of the statistics
    QString PngDir;    // render
    QString DxfDir;    // render
    QString PdfFile;   // render
    QString Printer;   // render
};

// False with aError set to a one-line reason for an unknown or missing argument.
bool ParseShowOptions(const QStringList &aArguments, TSolutionFileOptions &aOptions, QString &aError);
bool ParseRenderOptions(const QStringList &aArguments, TSolutionFileOptions &aOptions, QString &aError);

// Exit codes as for the other commands: 0 done, 1 a file that cannot be read or written.
int RunShowCommand(const TSolutionFileOptions &aOptions);
int RunRenderCommand(const TSolutionFileOptions &aOptions);

} // namespace kestrix::cli
