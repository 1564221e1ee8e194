// kestrix-cli: the workshop's batch door to the optimiser and the file formats.

#include "cli/CliArguments.h"
#include "cli/CliSettings.h"
#include "cli/ExportCommand.h"
#include "cli/ImportCommand.h"
#include "cli/ListCommand.h"
#include "cli/OptimiseCommand.h"
#include "cli/OptimiseOptions.h"
#include "cli/SolutionCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

#include <memory>

#include <unistd.h>

using namespace kestrix::cli;

namespace {

// Every command reads its arguments, then the settings, runs, and drops the settings unwritten.
template <class TOptions>
int runCommand(const TCliArguments &aArguments, bool (*aParse)(const QStringList &, TOptions &, QString &),
               int (*aRun)(const TOptions &))
{
    TOptions options;
    QString error;
    if (!aParse(aArguments.CommandArguments, options, error))
        return UsageError(error);
    if (!OpenSettings(aArguments.IniFile, error))
        return Failure(error);
    const int result = aRun(options);
    CloseSettings();
    return result;
}

// Painting needs a GUI application (fonts, image formats); every other command stays a plain console
// program that needs no platform at all.
bool paints(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView argument(argv[i]);
        if (argument == "render" || argument == "--png" || argument == "--pdf" || argument == "--printer")
            return true;
    }
    return false;
}

// Outside a desktop session the platform picks a runtime folder of its own and says so on standard
// error, which scripts would read as a failure; we name that same private folder ourselves.
void useRuntimeFolder()
{
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        return;
    const QString folder = QDir::tempPath() + QStringLiteral("/runtime-") + QString::number(::getuid());
    if (!QDir().mkpath(folder))
        return;
    const QFileInfo info(folder);
    if (info.ownerId() != ::getuid())
        return;
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
}

std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv)
{
    if (!paints(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
    // Images are painted without a display: the offscreen platform unless the caller chose another.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    useRuntimeFolder();
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

int main(int argc, char **argv)
{
    const std::unique_ptr<QCoreApplication> application = makeApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kestrix-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KESTRIX_VERSION));

    TCliArguments arguments;
    QString error;
    if (!ParseCliArguments(QCoreApplication::arguments().mid(1), arguments, error))
        return UsageError(error);

    QTextStream out(stdout);
    if (arguments.Help) {
        out << UsageText();
        return 0;
    }
    if (arguments.Version) {
        out << "kestrix-cli " << KESTRIX_VERSION << "\n";
        return 0;
    }
    if (arguments.Command.isEmpty()) {
        if (!arguments.CommandArguments.isEmpty())
            return UsageError(QStringLiteral("unknown option \"%1\"").arg(arguments.CommandArguments.first()));
        out << UsageText();
        return 1;
    }

    InstallMessageHandler();
    InstallLoadWarnings();
    if (arguments.Command == u"list")
        return runCommand(arguments, ParseListOptions, RunListCommand);
    if (arguments.Command == u"optimise")
        return runCommand(arguments, ParseOptimiseOptions, RunOptimiseCommand);
    if (arguments.Command == u"show")
        return runCommand(arguments, ParseShowOptions, RunShowCommand);
    if (arguments.Command == u"render")
        return runCommand(arguments, ParseRenderOptions, RunRenderCommand);
    if (arguments.Command == u"export")
        return runCommand(arguments, ParseExportOptions, RunExportCommand);
    if (arguments.Command == u"import")
        return runCommand(arguments, ParseImportOptions, RunImportCommand);
    return UsageError(QStringLiteral("unknown command \"%1\"").arg(arguments.Command));
}
