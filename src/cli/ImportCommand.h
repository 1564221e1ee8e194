#pragma once
// `kestrix-cli import`: reads a CSV list of parts into an order of a library sheet, creating the order
// when the sheet has none of that name, and writes the order as the program saves it. Every line must
// be a part: when one is rejected, all rejected lines are listed and nothing is written.

#include <QString>
#include <QStringList>

namespace kestrix::cli {

struct TImportOptions
{
    QString Library; // empty: the folders of the settings
    QString Sheet;
    QString Order;
    QString File;
    QString Delimiter; // empty: guessed; ",", ";" or "tab"
    QString Decimal;   // empty: guessed; "point" or "comma"
};

// False with aError set to a one-line reason for an unknown or missing option or a bad choice.
bool ParseImportOptions(const QStringList &aArguments, TImportOptions &aOptions, QString &aError);

// Runs the command on the settings already read; returns the exit code.
int RunImportCommand(const TImportOptions &aOptions);

} // namespace kestrix::cli
