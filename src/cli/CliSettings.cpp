#include "cli/CliSettings.h"

#include "cli/TextTable.h"
#include "model/uGlobalLists.h"
#include "settings/uGlobalSettings.h"
#include "storage/uErrorLogFile.h"
#include "storage/uListOfDescription.h"
#include "storage/uLoadReport.h"
#include "storage/uUserMessage.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace kestrix::cli {

bool OpenSettings(const QString &aIniFile, QString &aError)
{
    if (!aIniFile.isEmpty()) {
        const QFileInfo file(aIniFile);
        // A mistyped name must not quietly run the tool on the default settings.
        if (!file.isFile()) {
            aError = QStringLiteral("the settings file \"%1\" does not exist").arg(aIniFile);
            return false;
        }
        TGlobalSettingsConfig config = DefaultGlobalSettingsConfig();
        config.IniFile = file.absoluteFilePath();
        ConfigureGlobalSettings(config);
    }
    IGlobalSettingsPtr settings;
    try {
        settings = GetGlobalSettings();
    } catch (const ESettingsError &e) {
        aError = e.Message();
        return false;
    }
    // A value the run does not take as written would otherwise change the run without a word.
    QTextStream err(stderr);
    for (const TSettingsNotice &notice : settings->ReadNotices())
        err << "kestrix-cli: warning: " << TerminalText(SettingsNoticeText(notice)) << "\n";
    LogSettingsNotices(settings->ReadNotices());
    return true;
}

void InstallMessageHandler()
{
    SetMessageHandler([](const QString &aCaption, const QString &aText) {
        QTextStream err(stderr);
        // A message box may hold several lines; here each message is one.
        QString text = aText;
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        err << TerminalText(aCaption) << ": " << TerminalText(text) << "\n";
    });
}

void InstallLoadWarnings()
{
    LibraryLoadReport().SetListener([](const TLoadProblem &aProblem) {
        QTextStream err(stderr);
        err << "kestrix-cli: warning: " << LoadProblemText(aProblem) << "\n";
    });
}

bool UseLibraryFolder(const QString &aFolder, QString &aError)
{
    const QFileInfo folder(aFolder);
    if (!folder.isDir()) {
        aError = QStringLiteral("the library folder \"%1\" does not exist").arg(aFolder);
        return false;
    }
    QString root = QDir::cleanPath(folder.absoluteFilePath());
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    const IDirectoriesPtr directories = GetGlobalSettings()->GetDirectories();
    directories->SetSheetsFolder(root);
    directories->SetElementSetsFolder(root + QStringLiteral("Baza/"));
    // A library copied from elsewhere brings its own edge bands and exporters: its orders name those
    // bands, so drawings and exports must find them there.
    if (QFileInfo(root + QStringLiteral("veneer.ini")).isFile())
        directories->SetVeneerListFolder(root);
    if (QFileInfo(root + QStringLiteral("@_SetExporters")).isDir())
        directories->SetSetExportersFolder(root + QStringLiteral("@_SetExporters/"));
    return true;
}

void CloseSettings()
{
    ReleaseGlobalLists();
    ReleaseListOfDescription(false);
    ReleaseGlobalSettings(false);
}

} // namespace kestrix::cli
