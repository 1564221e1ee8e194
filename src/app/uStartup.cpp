#include "app/uStartup.h"

#include "app/uEndSignals.h"
#include "app/uListWindows.h"
#include "base/uResourceStrings.h"
#include "drawing/uFontChangeManager.h"
#include "model/uGlobalLists.h"
#include "reports/uListOfPrinters.h"
#include "settings/uGlobalSettings.h"
#include "storage/uErrorLogFile.h"
#include "storage/uListOfDescription.h"
#include "storage/uLoadReport.h"
#include "storage/uSaveSetManager.h"
#include "storage/uUserMessage.h"
#include "storage/uVeneerListFile.h"
#include "ui/uLibraryLockWatcher.h"
#include "ui/uMasterForm.h"
#include "ui/uMessageBox.h"
#include "ui/uMyClipboard.h"
#include "ui/uOverlayLForm.h"
#include "ui/uPleaseWaitForm.h"
#include "ui/uPreviewForm.h"
#include "ui/uProgramEnd.h"
#include "ui/uSingleInstance.h"
#include "ui/uWelcomForm.h"
#include "ui/uWindowManager.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QTextStream>

namespace kestrix {

namespace {

constexpr int kSplashTime = 3000;
// More lines than this would make the message taller than the screen.
constexpr int kReportLines = 20;

// The folders the ini names for the library, put back before the ini is written when the command
// line pointed the run at another library.
struct TIniLibraryFolders
{
    bool Replaced = false;
    QString Sheets;
    QString ElementSets;
};

TIniLibraryFolders &iniLibraryFolders()
{
    static TIniLibraryFolders folders;
    return folders;
}

QString folderPath(const QString &aFolder)
{
    QString path = QDir::cleanPath(QFileInfo(aFolder).absoluteFilePath());
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

void useLibraryFolder(const QString &aFolder)
{
    if (aFolder.isEmpty())
        return;
    const IDirectoriesPtr directories = GetGlobalSettings()->GetDirectories();
    TIniLibraryFolders &ini = iniLibraryFolders();
    ini = {true, directories->GetSheetsFolder(), directories->GetElementSetsFolder()};
    const QString root = folderPath(aFolder);
    directories->SetSheetsFolder(root);
    directories->SetElementSetsFolder(root + QStringLiteral("Baza/"));
}

void restoreIniFolders()
{
    TIniLibraryFolders &ini = iniLibraryFolders();
    if (!ini.Replaced)
        return;
    const IDirectoriesPtr directories = GetGlobalSettings()->GetDirectories();
    directories->SetSheetsFolder(ini.Sheets);
    directories->SetElementSetsFolder(ini.ElementSets);
    ini = {};
}

TPrinterEnvironment machinePrinters()
{
    const TListOfMyPrinters &printers = TListOfMyPrinters::Instance();
    return {printers.Count(), printers.Installed(printers.DefaultPrinterIndex()).Name};
}

} // namespace

bool ParseProgramArguments(const QStringList &aArguments, TProgramOptions &aOptions, QString &aError)
{
    for (qsizetype i = 0; i < aArguments.size(); ++i) {
        const QString &argument = aArguments[i];
        if (argument != u"--ini" && argument != u"--library") {
            aError = QStringLiteral("unknown option \"%1\"").arg(argument);
            return false;
        }
        if (i + 1 >= aArguments.size()) {
            aError = QStringLiteral("%1 needs a value").arg(argument);
            return false;
        }
        const QString value = aArguments[++i];
        if (argument == u"--library") {
            if (!QFileInfo(value).isDir()) {
                aError = QStringLiteral("the library folder \"%1\" does not exist").arg(value);
                return false;
            }
            aOptions.LibraryFolder = value;
            continue;
        }
        // A new settings file is fine (it is written at the end), a folder that is not there is not.
        if (!QFileInfo(QFileInfo(value).absolutePath()).isDir() || QFileInfo(value).isDir()) {
            aError = QStringLiteral("the settings file \"%1\" cannot be made").arg(value);
            return false;
        }
        aOptions.IniFile = value;
    }
    return true;
}

QString ProgramUsage()
{
    return QStringLiteral(
        "usage: kestrix [--ini FILE] [--library DIR]\n"
        "  --ini FILE     the settings file (default: kestrix.ini beside the program)\n"
        "  --library DIR  work on the library in DIR in this run (the settings file keeps its folders)\n");
}

bool OpenProgramSettings(const TProgramOptions &aOptions)
{
    TGlobalSettingsConfig config = DefaultGlobalSettingsConfig();
    if (!aOptions.IniFile.isEmpty())
        config.IniFile = QFileInfo(aOptions.IniFile).absoluteFilePath();
    if (!aOptions.LibraryFolder.isEmpty())
        config.ProgramFolder = folderPath(aOptions.LibraryFolder);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        config.Dpi = qRound(screen->logicalDotsPerInch());
    // Without printers the print settings are not read at all; the "PDF file" printer is always there.
    config.Printers = machinePrinters();
    ConfigureGlobalSettings(config);
    IGlobalSettingsPtr settings;
    try {
        settings = GetGlobalSettings();
    } catch (const ESettingsError &e) {
        ShowMessageBox({ResString(TResString::StartupSettingsErrorCaption), e.Message(), mbOK, miError});
        return false;
    }
    // A value not taken as written changes what the program does: it is named, and the start goes on.
    QTextStream err(stderr);
    for (const TSettingsNotice &notice : settings->ReadNotices())
        err << "kestrix: warning: " << SettingsNoticeText(notice) << Qt::endl;
    LogSettingsNotices(settings->ReadNotices());
    useLibraryFolder(aOptions.LibraryFolder);
    InstallLibraryLoaders(TLibraryLoadOptions{.KeepBackups = true});
    InstallVeneerListLoader();
    return true;
}

void OpenGlobalLists()
{
    GlobalCutTools();
    GlobalVeneerList();
    GlobalLibrarySets();
    GlobalStorageSheets();
}

void ShowLibraryLoadReport()
{
    const std::vector<TLoadProblem> problems = LibraryLoadReport().Take();
    if (problems.empty())
        return;
    QStringList lines;
    for (std::size_t i = 0; i < problems.size() && i < std::size_t(kReportLines); ++i)
        lines << LoadProblemText(problems[i]);
    if (problems.size() > std::size_t(kReportLines))
        lines << ResString(TResString::StartupLoadReportMore).arg(problems.size() - std::size_t(kReportLines));
    const QString text = ResString(TResString::StartupLoadReport) + QStringLiteral("\n\n") + lines.join(u'\n');
    ShowMessageBox({ResString(TResString::StartupLoadReportCaption), text, mbOK, miWarning});
}

bool CloseProgramData(bool aWriteSettings)
{
    ReleaseCutClipboard();
    QString fontError;
    const bool fontsWritten = ReleaseFontChangeManager(aWriteSettings, &fontError);
    if (!fontsWritten)
        ShowMessageBox({ResString(TResString::WriteErrorCaption), fontError, mbOK, miError});
    ReleaseGlobalLists();
    ReleaseListOfDescription(aWriteSettings);
    restoreIniFolders();
    QString error;
    if (ReleaseGlobalSettings(aWriteSettings, &error))
        return fontsWritten;
    ShowMessageBox({ResString(TResString::WriteErrorCaption), error, mbOK, miError});
    return false;
}

void TraceProgram(const QString &aText)
{
    if (!qEnvironmentVariableIsSet("KESTRIX_TRACE"))
        return;
    QTextStream(stderr) << "kestrix: " << aText << Qt::endl;
}

int RunProgram(const TProgramOptions &aOptions, TSingleInstance &aInstance)
{
    QApplication::setApplicationDisplayName(ResString(TResString::ApplicationTitle));
    InstallMessageBoxDialog();
    if (!OpenProgramSettings(aOptions)) {
        CloseProgramData(false);
        return 1;
    }
    InstallPdfFileDialog();
    // A confirmed cut is written to the archive behind a small please-wait window.
    InstallPleaseWaitForm();

    TWelcomForm splash;
    splash.SetAutoHideTime(kSplashTime);
    splash.show();
    QApplication::processEvents();
    OpenGlobalLists();
    ShowLibraryLoadReport();

    int result = 0;
    {
        // The manager outlives the master window and the list windows in it.
        TWindowManager manager;
        SetWindowManager(&manager);
        TMasterForm master;
        RegisterListWindows(manager, master);
        QObject::connect(&aInstance, &TSingleInstance::ShowRequested, &master, [&master] {
            master.BringToFront();
            TraceProgram(QStringLiteral("brought to the front by another start"));
        });
        // This copy's mark in the library, and who else has it open, for as long as the window is there.
        TLibraryLockWatcher libraryLock(SheetsRootFolder());
        QObject::connect(&libraryLock, &TLibraryLockWatcher::OthersChanged, &master, [&master](const QString &aText) {
            master.ShowOtherCopies(aText);
            TraceProgram(QStringLiteral("others: ") + (aText.isEmpty() ? QStringLiteral("none") : aText));
        });
        libraryLock.Start();
        manager.ShowSheetList(nullptr);
        master.show();
        if (splash.isVisible())
            splash.raise();
        // Every way out saves the changed lists before the loop ends (uProgramEnd.h): the title bar's close
        // and the close command through the shown window, the end of the desktop session here, and a
        // signal by closing the master window as the title bar does, without a question.
        const TEndSignals endSignals;
        QObject::connect(&endSignals, &TEndSignals::EndRequested, &master, [&master](int aSignal) {
            TraceProgram(QStringLiteral("asked to end by signal %1").arg(aSignal));
            master.CloseWithoutAsking();
        });
        QObject::connect(qApp, &QGuiApplication::commitDataRequest, &master, SaveForSessionEnd, Qt::DirectConnection);
        TraceProgram(QStringLiteral("running"));
        result = QApplication::exec();
    }
    return CloseProgramData(true) ? result : 1;
}

} // namespace kestrix
