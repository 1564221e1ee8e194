#pragma once
// Where the tool puts a file the user named for an output: "-" is standard output, and so is a path to
// the very file standard output (or standard error) is open on, such as /dev/stdout when the shell
// sent it into a file; those are written through the open stream, after what it already holds.
// Anything else is written by WriteOutputFile: a plain file whole or not at all, a device or a pipe
// straight into.

#include <QByteArray>
#include <QString>

namespace kestrix::cli {

// Whether writing to aPath means writing to standard output.
bool IsStandardOutput(const QString &aPath);

// Writes aContent to aPath. False with aError set to a one-line reason that names aWhat ("the solution
// file"), the file and why.
bool WriteCliOutput(const QString &aPath, const QByteArray &aContent, const QString &aWhat, QString &aError);

} // namespace kestrix::cli
