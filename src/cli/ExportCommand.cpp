/*
 * Runs the export command: it lists the set exporters of the exporters folder, or runs one of them
 * on an order of the library and writes its bytes to --out. ParseExportOptions fills
 * TExportOptions. RunExportCommand first applies --library, because UseLibraryFolder can move the
 * exporters folder that the exporter list is read from. Only when an exporter is named are the
 * library loaders installed and the sheet and order looked up, so listing needs no library load.
 */
#include "cli/ExportCommand.h"

#include "cli/CliArguments.h"
#include "cli/CliSettings.h"
#include "cli/OptimiseOrder.h"
#include "cli/OutputFile.h"
#include "cli/TextTable.h"
#include "settings/uGlobalSettings.h"
#include "storage/uSaveSetManager.h"
#include "storage/uSetExporter.h"
#include "storage/uVeneerListFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <utility>
#include <vector>

namespace kestrix::cli {

namespace {

QString exportersFolder()
{
    return GetGlobalSettings()->GetDirectories()->GetSetExportersFolder();
}

QString listExporters(const TListOfSetsExporters &aExporters)
{
    // An empty list names the folder that was searched, so a wrong --library or settings path
    // shows at once.
    if (aExporters.Count() == 0)
        return QStringLiteral("No exporters in %1.\n").arg(TerminalText(QDir::toNativeSeparators(exportersFolder())));
    TTextTable table({{QStringLiteral("Exporter")}, {QStringLiteral("File")}, {QStringLiteral("Output")}});
    for (const ISetExporterPtr &exporter : aExporters.Exporters())
        table.AddRow(
            {exporter->GetName(), QFileInfo(exporter->GetSourceIniFile()).fileName(), exporter->GetFileExtension()});
    return table.Text();
}

// The exporter whose name is aName or, when none is, whose file is named aName (without ".ini").
ISetExporterPtr findExporter(const TListOfSetsExporters &aExporters, const QString &aName, QString &aError)
{
    // Exporter names are compared exactly and with case.
    std::vector<ISetExporterPtr> named;
    for (const ISetExporterPtr &exporter : aExporters.Exporters())
        if (exporter->GetName() == aName)
            named.push_back(exporter);
    // Only when no name matches are the ini files' base names tried, without case: "cnc" finds
    // "CNC.ini".
    if (named.empty())
        for (const ISetExporterPtr &exporter : aExporters.Exporters())
            if (QFileInfo(exporter->GetSourceIniFile()).completeBaseName().compare(aName, Qt::CaseInsensitive) == 0)
                named.push_back(exporter);
    // Two matches of either kind are an error rather than a pick of one.
    if (named.size() == 1)
        return named.front();
    aError =
        named.empty()
            ? QStringLiteral("no exporter named \"%1\" in %2").arg(aName, QDir::toNativeSeparators(exportersFolder()))
            : QStringLiteral("more than one exporter is named \"%1\"").arg(aName);
    return nullptr;
}

int exportOrder(const TExportOptions &aOptions, const TListOfSetsExporters &aExporters)
{
    QString error;
    // The exporter is resolved before the library loads, so a wrong exporter name fails without
    // reading the library.
    const ISetExporterPtr exporter = findExporter(aExporters, aOptions.Exporter, error);
    if (!exporter)
        return Failure(error);
    InstallLibraryLoaders();
    InstallVeneerListLoader();
    TOptimiseOptions find;
    find.Sheet = aOptions.Sheet;
    find.Order = aOptions.Order;
    TOrderOnSheet target;
    if (!FindLibraryOrder(find, target, error))
        return Failure(error);
    QString problem;
    const QByteArray bytes = exporter->ExportBytes(target.Order, target.Sheet, &problem);
    // The bytes are written even when the exporter reports a problem; the failure is returned only
    // after the write.
    if (!WriteCliOutput(aOptions.Out, bytes, QStringLiteral("the export"), error))
        return Failure(error);
    // The file holds the problem, as the program writes it; a script must not take it for an export.
    if (!problem.isEmpty())
        return Failure(QStringLiteral("the exporter \"%1\" wrote no data: %2").arg(exporter->GetName(), problem));
    // Standard output carries the export alone.
    if (IsStandardOutput(aOptions.Out))
        return 0;
    QTextStream(stdout) << QStringLiteral("Exported \"%1\" of \"%2\" with \"%3\" to %4\n")
                               .arg(TerminalText(aOptions.Order), TerminalText(aOptions.Sheet),
                                    TerminalText(exporter->GetName()),
                                    TerminalText(QDir::toNativeSeparators(aOptions.Out)));
    return 0;
}

} // namespace

bool ParseExportOptions(const QStringList &aArguments, TExportOptions &aOptions, QString &aError)
{
    // The options are reset, so nothing from an earlier parse stays.
    aOptions = {};
    const std::pair<const char *, QString TExportOptions::*> options[] = {
        {"--library", &TExportOptions::Library}, {"--exporter", &TExportOptions::Exporter},
        {"--sheet", &TExportOptions::Sheet},     {"--order", &TExportOptions::Order},
        {"--out", &TExportOptions::Out},
    };
    qsizetype i = 0;
    while (i < aArguments.size()) {
        // TakeTextOption returning true has already moved i past the option; returning false with
        // aError set means an option lacked its value; any other argument is refused, since export
        // takes no positional arguments.
        if (TakeTextOption(aArguments, i, options, aOptions, aError))
            continue;
        if (!aError.isEmpty())
            return false;
        aError = aArguments[i].startsWith(u'-')
                     ? QStringLiteral("unknown option \"%1\" for export").arg(aArguments[i])
                     : QStringLiteral("unexpected argument \"%1\" for export").arg(aArguments[i]);
        return false;
    }
    // --sheet, --order and --out come all together with --exporter or not at all. They are checked
    // in that order, so "--exporter X --sheet S" fails naming --order, and "--sheet S" alone fails
    // asking for --exporter.
    const bool exporting = !aOptions.Exporter.isEmpty();
    const std::pair<const char *, QString> needed[] = {
        {"--sheet", aOptions.Sheet}, {"--order", aOptions.Order}, {"--out", aOptions.Out}};
    for (const auto &[name, value] : needed) {
        if (exporting && value.isEmpty()) {
            aError = QStringLiteral("export needs %1 with --exporter").arg(QString::fromLatin1(name));
            return false;
        }
        if (!exporting && !value.isEmpty()) {
            aError = QStringLiteral("export needs --exporter with %1").arg(QString::fromLatin1(name));
            return false;
        }
    }
    return true;
}

int RunExportCommand(const TExportOptions &aOptions)
{
    QString error;
    if (!aOptions.Library.isEmpty() && !UseLibraryFolder(aOptions.Library, error))
        return Failure(error);
    // Read after --library is applied, so a library with its own "@_SetExporters" folder lists
    // those exporters.
    const TListOfSetsExporters exporters(exportersFolder());
    if (aOptions.Exporter.isEmpty()) {
        QTextStream(stdout) << listExporters(exporters);
        return 0;
    }
    return exportOrder(aOptions, exporters);
}

} // namespace kestrix::cli
