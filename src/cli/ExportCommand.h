#pragma once
// `kestrix-cli export`: runs a set exporter on an order of the library, as the order's Save button
// does, or lists the exporters there are.

#include <QString>
#include <QStringList>

namespace kestrix::cli {

struct TExportOptions
{
    QString Library;  // empty: the folders of the settings
    QString Exporter; // empty: list the exporters
    QString Sheet;
    QString Order;
    QString Out;
};

// False with aError set to a one-line reason for an unknown or incomplete option, or when --exporter
// and the options that go with it (--sheet, --order, --out) do not come together.
bool ParseExportOptions(const QStringList &aArguments, TExportOptions &aOptions, QString &aError);

// Runs the command on the settings already read; returns the exit code.
int RunExportCommand(const TExportOptions &aOptions);

} // namespace kestrix::cli
