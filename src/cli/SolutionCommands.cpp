/*
 * Parses the arguments of the show and render commands and runs them on one solution file. Both
 * commands share one argument parser, each with its own lists of options, and one reader that sets
 * up the library and the loaders before it reads the file. Show turns the solution into a JSON
 * object, or the cut sequence, and prints it compact or as a terminal table. Render writes PNG
 * images, then DXF drawings, then the print outputs, stopping at the first failure.
 */
#include "cli/SolutionCommands.h"

#include "cli/CliArguments.h"
#include "cli/CliSettings.h"
#include "cli/CutsOutput.h"
#include "cli/DxfOutput.h"
#include "cli/ListCommand.h"
#include "cli/PrintOutputs.h"
#include "cli/SolutionOutputs.h"
#include "cli/TextTable.h"
#include "model/uCutTask.h"
#include "solution/uSolutionJson.h"
#include "storage/uSaveSetManager.h"
#include "storage/uSolutionFile.h"
#include "storage/uVeneerListFile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace kestrix::cli {

namespace {

// Takes FILE and the options of aValueOptions (each with a value) and aFlags; false with aError set.
bool parseFileCommand(const QStringList &aArguments, const QStringList &aValueOptions, const QStringList &aFlags,
                      TSolutionFileOptions &aOptions, QString &aError)
{
    for (qsizetype i = 0; i < aArguments.size(); ++i) {
        const QString &argument = aArguments[i];
        // Only --json and --cuts are ever passed as flags, so any flag other than --cuts sets
        // Json.
        if (aFlags.contains(argument)) {
            if (argument == u"--cuts")
                aOptions.Cuts = true;
            else
                aOptions.Json = true;
            continue;
        }
        if (aValueOptions.contains(argument)) {
            // A value option as the last argument has nothing to take.
            if (i + 1 >= aArguments.size()) {
                aError = QStringLiteral("the option %1 needs a value").arg(argument);
                return false;
            }
            const QString value = aArguments[++i];
            if (argument == u"--library")
                aOptions.Library = value;
            else if (argument == u"--png")
                aOptions.PngDir = value;
            else if (argument == u"--dxf")
                aOptions.DxfDir = value;
            else if (argument == u"--pdf")
                aOptions.PdfFile = value;
            else if (argument == u"--printer")
                aOptions.Printer = value;
            else {
                aError = QStringLiteral("the output %1 is not available in this build yet").arg(argument);
                return false;
            }
            continue;
        }
        // An option outside both lists, including one that belongs to the other command, is
        // refused here, and so is a second file name, also reported as an unknown option.
        if (argument.startsWith(u"--") || !aOptions.File.isEmpty()) {
            aError = QStringLiteral("unknown option \"%1\"").arg(argument);
            return false;
        }
        aOptions.File = argument;
    }
    // The file is the only argument every command needs.
    if (aOptions.File.isEmpty()) {
        aError = QStringLiteral("name the solution file to read");
        return false;
    }
    return true;
}

// The solution of aOptions.File with the library's sheets and cut tools at hand; null with aError set.
ICutSolutionPtr readSolution(const TSolutionFileOptions &aOptions, QString &aError)
{
    // The library folder is chosen before the loaders are installed and the file is read, so the
    // sheets and cut tools the solution names are looked up there.
    if (!aOptions.Library.isEmpty() && !UseLibraryFolder(aOptions.Library, aError))
        return {};
    InstallLibraryLoaders();
    InstallVeneerListLoader();
    const QString path = QDir::toNativeSeparators(aOptions.File);
    // Checked first so that a missing path or a folder gets its own message, instead of the
    // not-a-solution one.
    if (!QFileInfo(aOptions.File).isFile()) {
        aError = QStringLiteral("the solution file \"%1\" does not exist").arg(path);
        return {};
    }
    ICutSolutionPtr solution = ReadSolutionFile(aOptions.File, SolutionFilePassword(), true);
    if (!solution)
        aError = QStringLiteral("the file \"%1\" is not a solution file of this program, or it is damaged").arg(path);
    return solution;
}

// An empty name when the solution has no task.
QString taskName(const ICutSolution &aSolution)
{
    const ICutTaskPtr task = aSolution.GetCutTask();
    return task ? task->GetName() : QString();
}

// Each missing link (task, sheet, material) gives an empty name rather than failing.
QString sheetName(const ICutSolution &aSolution)
{
    const ICutTaskPtr task = aSolution.GetCutTask();
    const IStorageSheetPtr sheet = task ? task->GetStorageSheet() : IStorageSheetPtr();
    const ICutMaterialPtr material = sheet ? sheet->GetMaterial() : ICutMaterialPtr();
    return material ? material->GetName() : QString();
}

QJsonObject showJson(const TSolutionFileOptions &aOptions, const ICutSolution &aSolution)
{
    QJsonObject json;
    json.insert(QStringLiteral("file"), QDir::toNativeSeparators(aOptions.File));
    json.insert(QStringLiteral("order"), taskName(aSolution));
    json.insert(QStringLiteral("sheet"), sheetName(aSolution));
    json.insert(QStringLiteral("solution"), SolutionToJson(&aSolution));
    return json;
}

QString number(const QJsonValue &aValue, int aDecimals)
{
    return QString::number(aValue.toDouble(), 'f', aDecimals);
}

QString millimetres(const QJsonValue &aValue)
{
    // The JSON millimetres are scaled by 1000 and rounded before formatting, e.g. 600.5 becomes
    // 600500.
    return MillimetreText(qRound(aValue.toDouble() * 1000.0));
}

// The statistics as the terminal shows them: totals, then a table of the schemes.
QString showText(const QJsonObject &aJson)
{
    // Reads back the object built by showJson; a missing key reads as 0 or as an empty string.
    const QJsonObject solution = aJson.value(u"solution").toObject();
    QString text =
        QStringLiteral("Order \"%1\" on sheet \"%2\"\n")
            .arg(TerminalText(aJson.value(u"order").toString()), TerminalText(aJson.value(u"sheet").toString()));
    // The solution's waste is all but the parts; optimise shows the criterion's, without the leftover.
    text += QStringLiteral("%1 sheets and off-cuts of %2 materials, waste %3 % (all but the parts, leftover "
                           "included), %4 cuts, cut length %5 m\n\n")
                .arg(solution.value(u"sheets").toInt())
                .arg(solution.value(u"materials").toInt())
                .arg(number(solution.value(u"waste_percent"), 2))
                .arg(solution.value(u"cuts").toInt())
                .arg(number(QJsonValue(solution.value(u"cut_length_mm").toDouble() / 1000.0), 2));
    TTextTable table({{QStringLiteral("Scheme"), true},
                      {QStringLiteral("Count"), true},
                      {QStringLiteral("Material")},
                      {QStringLiteral("Size mm"), true},
                      {QStringLiteral("Waste %"), true},
                      {QStringLiteral("Cuts"), true},
                      {QStringLiteral("Parts"), true}});
    const QJsonArray schemes = solution.value(u"schemes").toArray();
    // Schemes are numbered from 1 in the order the JSON array lists them.
    for (qsizetype i = 0; i < schemes.size(); ++i) {
        const QJsonObject scheme = schemes[i].toObject();
        table.AddRow(
            {QString::number(i + 1), QString::number(scheme.value(u"count").toInt()),
             scheme.value(u"material").toString(),
             millimetres(scheme.value(u"width_mm")) + QStringLiteral(" x ") + millimetres(scheme.value(u"height_mm")),
             number(scheme.value(u"waste_percent"), 2), QString::number(scheme.value(u"cuts").toInt()),
             QString::number(scheme.value(u"elements").toInt())});
    }
    return text + table.Text();
}

} // namespace

bool ParseShowOptions(const QStringList &aArguments, TSolutionFileOptions &aOptions, QString &aError)
{
    // Show takes only --library as a value option, plus the two flags.
    return parseFileCommand(aArguments, {QStringLiteral("--library")},
                            {QStringLiteral("--json"), QStringLiteral("--cuts")}, aOptions, aError);
}

bool ParseRenderOptions(const QStringList &aArguments, TSolutionFileOptions &aOptions, QString &aError)
{
    if (!parseFileCommand(aArguments,
                          {QStringLiteral("--library"), QStringLiteral("--png"), QStringLiteral("--dxf"),
                           QStringLiteral("--pdf"), QStringLiteral("--printer")},
                          {}, aOptions, aError))
        return false;
    // Render with no output named is refused before the file is read.
    if (aOptions.PngDir.isEmpty() && aOptions.DxfDir.isEmpty() && aOptions.PdfFile.isEmpty()
        && aOptions.Printer.isEmpty()) {
        aError = QStringLiteral("name the output: --png DIR, --dxf DIR, --pdf FILE or --printer NAME");
        return false;
    }
    return true;
}

int RunShowCommand(const TSolutionFileOptions &aOptions)
{
    QString error;
    const ICutSolutionPtr solution = readSolution(aOptions, error);
    if (!solution)
        return Failure(error);
    // With --cuts, the cut sequence replaces the statistics, and --json then only chooses between
    // compact JSON and text.
    const QJsonObject json = aOptions.Cuts ? CutSequenceJson(*solution) : showJson(aOptions, *solution);
    QTextStream out(stdout);
    if (aOptions.Cuts) {
        // Compact JSON is a single line, so a newline is added to end it.
        out << (aOptions.Json ? QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)) + u'\n'
                              : CutSequenceText(json));
        return 0;
    }
    if (aOptions.Json)
        out << QJsonDocument(json).toJson(QJsonDocument::Compact) << "\n";
    else
        out << showText(json);
    return 0;
}

int RunRenderCommand(const TSolutionFileOptions &aOptions)
{
    QString error;
    const ICutSolutionPtr solution = readSolution(aOptions, error);
    if (!solution)
        return Failure(error);
    // Images are written first, then drawings, then the print outputs; a failure stops the rest,
    // and the files already written stay.
    if (!aOptions.PngDir.isEmpty() && !WriteSchemeImages(*solution, aOptions.PngDir, error))
        return Failure(error);
    if (!aOptions.DxfDir.isEmpty() && !WriteSchemeDrawings(*solution, aOptions.DxfDir, error))
        return Failure(error);
    // Called unconditionally: it returns true at once when neither --pdf nor --printer was given.
    if (!WritePrintOutputs(solution, {aOptions.PdfFile, aOptions.Printer}, error))
        return Failure(error);
    return 0;
}

} // namespace kestrix::cli
