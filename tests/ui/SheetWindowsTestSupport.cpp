/*
 * Gives the sheet, set-list and archive window tests a fixture and two fakes. SetUp copies the
 * sample library into a temporary folder and points the directory settings at it. It also saves
 * and overrides the list settings and swaps in recording hooks for message boxes, the window
 * manager, the clipboard and the sheet editor. TearDown undoes these steps in roughly reverse
 * order. The error log is shared by every run, so a lock file serialises the tests, and the log
 * size at SetUp lets NewLog return only what this test wrote. TFakeClipboard holds items between
 * Take and Paste, and a paste of sets taken from a set list also removes them and their files from
 * that list.
 */
#include "SheetWindowsTestSupport.h"

#include "base/uMyClone.h"
#include "model/uGlobalLists.h"
#include "settings/uGlobalSettings.h"
#include "storage/uLoadReport.h"
#include "storage/uSaveSetManager.h"
#include "storage/uSetFolder.h"
#include "storage/uVeneerListFile.h"
#include "support/TestSupport.h"
#include "ui/uBalloonHint.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace kestrix::test {

namespace {

const QString kSample = QStringLiteral(KESTRIX_SOURCE_DIR "/examples/library");

// The log sits beside the executable and is named after it, e.g. "/build/ui_tests" gives
// "/build/ui_tests.log".
QString logPath()
{
    const QString baseName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return QCoreApplication::applicationDirPath() + u'/' + baseName + QStringLiteral(".log");
}

// aTo must end in "/" because the relative path is appended directly. Only files are visited, so
// empty folders are not copied. The copy stops at the first failure and leaves a partial tree;
// QFile::copy also fails when the target already exists.
bool copyTree(const QString &aFrom, const QString &aTo)
{
    QDirIterator it(aFrom, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = aTo + QDir(aFrom).relativeFilePath(file);
        // QFile::copy does not create missing parent folders.
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(file, target))
            return false;
    }
    return true;
}

} // namespace

// ---- the clipboard ---------------------------------------------------------------------------------

void TFakeClipboard::Take(const std::vector<IInterfacePtr> &aItems, const IListOfItemsPtr &aSource,
                          const QString &aSourceFolder)
{
    Items = aItems;
    Source = aSource;
    SourceFolder = aSourceFolder;
}

bool TFakeClipboard::HoldsOnly(const std::function<bool(IInterface *)> &aIsKind)
{
    // An empty clipboard holds no kind at all; std::all_of alone would return true for it.
    return !Items.empty()
           && std::all_of(Items.begin(), Items.end(), [&](const IInterfacePtr &aItem) { return aIsKind(aItem.get()); });
}

void TFakeClipboard::Paste(const std::function<void(const IInterfacePtr &)> &aEach)
{
    // Both loops work on a copy, so a callback that calls Take or otherwise changes Items cannot
    // disturb them.
    const std::vector<IInterfacePtr> held = Items;
    for (const IInterfacePtr &item : held)
        aEach(CloneObject(item.get()));
    // A paste only moves when the source is a set list. Held items that are not element lists are
    // skipped there, and after a Take with no source the paste only clones.
    if (const IListOfElementSetsPtr sets = Supports<IListOfElementSets>(Source)) {
        for (const IInterfacePtr &item : held) {
            const IListOfElementsPtr set = Supports<IListOfElements>(item);
            if (!set)
                continue;
            // An empty folder means the sets have no files to delete.
            if (!SourceFolder.isEmpty())
                DeleteSetFiles(SourceFolder, *set);
            if (IWindowManager *manager = WindowManager())
                manager->ForgetSet(set);
            sets->Remove(set);
        }
    }
    // The clipboard is emptied after every paste, so a second paste delivers nothing.
    Items.clear();
    Source = nullptr;
    SourceFolder.clear();
}

bool TFakeClipboard::IsCut(IInterface *aItem) const
{
    // Items are matched by pointer, so a clone of a held item is not reported as cut, and nothing
    // is cut when Take got no source.
    return Source
           && std::any_of(Items.begin(), Items.end(), [&](const IInterfacePtr &aHeld) { return aHeld.get() == aItem; });
}

// ---- the fixture -----------------------------------------------------------------------------------

struct SheetWindowsFixture::TSavedSettings
{
    // These fields hold every setting the fixture or a test may change. The archive sort and
    // archive window settings are left alone by SetUp but are still written back by TearDown.
    QString Sheets, Sets, Veneers, Bad, Archive;
    bool LogError = false;
    bool ShowTime = false;
    bool ShowUnit = true;
    bool Group = true;
    TCutItemSortKind SheetKind = ciskName, SetsKind = ciskTime, LibraryKind = ciskTime, ArchiveKind = ciskTime;
    bool SheetReverse = false, SetsReverse = false, LibraryReverse = false, ArchiveReverse = false;
    TSheetColumnSize SheetColumns;
    TSetsColumnSize SetsColumns, LibraryColumns;
    TWindowSettings ArchiveWindow;
};

SheetWindowsFixture::SheetWindowsFixture() : fLogLock(logPath() + QStringLiteral(".lock")) {}

void SheetWindowsFixture::SetUp()
{
    WindowFixture::SetUp();
    // The error log is one file for every run of this program: tests that read it take turns.
    ASSERT_TRUE(fLogLock.tryLock(120000));
    fOldLocale = QLocale();
    // The C locale makes number and date texts independent of the machine's locale.
    QLocale::setDefault(QLocale::c());

    const IGlobalSettingsPtr global = GetGlobalSettings();
    const IDirectoriesPtr dirs = global->GetDirectories();
    const IApplicationSettingsPtr app = global->GetApplicationSettings();
    fSaved = std::make_shared<TSavedSettings>();
    TSavedSettings &saved = *fSaved;
    saved.Sheets = dirs->GetSheetsFolder();
    saved.Sets = dirs->GetElementSetsFolder();
    saved.Veneers = dirs->GetVeneerListFolder();
    saved.Bad = dirs->GetLogBadFileFolder();
    saved.Archive = dirs->GetArchiwumFolder();
    saved.LogError = app->GetLogError();
    saved.ShowTime = app->GetShowTimeColumForSets();
    saved.ShowUnit = app->GetShowUnitOnList();
    saved.Group = app->GetSetsGrupenCuted();
    saved.SheetKind = app->GetSheetSortKind();
    saved.SheetReverse = app->GetSheetSortRevers();
    saved.SetsKind = app->GetSetsSortKind();
    saved.SetsReverse = app->GetSetsSortRevers();
    saved.LibraryKind = app->GetLibrarySortKind();
    saved.LibraryReverse = app->GetLibrarySortRevers();
    saved.ArchiveKind = app->GetArchiwumSortKind();
    saved.ArchiveReverse = app->GetArchiwumSortRevers();
    saved.SheetColumns = app->GetSheetColumnSize();
    saved.SetsColumns = app->GetSheetSetsColumnSize();
    saved.LibraryColumns = app->GetLibSetsColumnSize();
    saved.ArchiveWindow = app->GetArchiWindowSettings();

    // The copy's root ends in "/" so that copyTree, SheetFolder and LibraryFolder can append to it
    // directly.
    fRoot = fTemp.filePath(QStringLiteral("library")) + QLatin1Char('/');
    ASSERT_TRUE(copyTree(kSample, fRoot));
    dirs->SetSheetsFolder(fRoot);
    dirs->SetElementSetsFolder(LibraryFolder());
    dirs->SetVeneerListFolder(fRoot);
    dirs->SetLogBadFileFolder(fTemp.filePath(QStringLiteral("bad")) + QLatin1Char('/'));
    dirs->SetArchiwumFolder(ArchiveFolder());
    app->SetLogError(true);
    app->SetShowTimeColumForSets(false);
    app->SetShowUnitOnList(false);
    app->SetSetsGrupenCuted(false);
    app->SetSheetSortKind(ciskName);
    app->SetSheetSortRevers(false);
    app->SetSetsSortKind(ciskName);
    app->SetSetsSortRevers(false);
    app->SetLibrarySortKind(ciskName);
    app->SetLibrarySortRevers(false);
    app->SetSheetColumnSize({});
    app->SetSheetSetsColumnSize({});
    app->SetLibSetsColumnSize({});
    app->SetDecimalPlacesPrecsionSheetsEle(0);

    // XDG_DATA_HOME is redirected so the desktop trash lands in the temporary folder, where
    // Trashed reads it. Whether the variable was set is recorded, so TearDown can unset it rather
    // than leave it empty.
    fOldTrashHome = qgetenv("XDG_DATA_HOME");
    fHadTrashHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", fTemp.filePath(QStringLiteral("xdg")).toLocal8Bit());
    // A log that does not exist yet has size 0, so NewLog then returns the whole file.
    fLogStart = QFileInfo(logPath()).size();

    // Every message is recorded. Boxes that offer only OK are answered mrOK whatever fAnswer
    // holds.
    fOldBox = SetMessageBoxHandler([this](const TUserMessage &aMessage) {
        fAsked.push_back(aMessage);
        return aMessage.Buttons == mbOK ? mrOK : fAnswer;
    });
    fOldManager = SetWindowManager(&fManager);
    fOldClipboard = SetListClipboard(&fClipboard);
    fOldEditor = SetSheetEditor([this](const IStorageSheetPtr &aSheet, const QString &aCaption, QWidget *) {
        fEditorCalls.push_back({aSheet, aCaption});
        if (fEditorChange)
            fEditorChange(aSheet);
        return fEditorAnswer;
    });

    // Lists loaded earlier are released and the load report is taken before the loaders are
    // installed for the copy.
    ReleaseGlobalLists();
    LibraryLoadReport().Take();
    InstallVeneerListLoader();
    InstallLibraryLoaders();
}

void SheetWindowsFixture::TearDown()
{
    // The hooks are restored in the reverse order of SetUp, the settings after them, and the lock
    // is released only after that.
    HideApplicationBalloonHint();
    LibraryLoadReport().Take();
    ReleaseGlobalLists();
    SetGlobalListLoaders({});
    SetSheetEditor(fOldEditor);
    SetListClipboard(fOldClipboard);
    SetWindowManager(fOldManager);
    SetMessageBoxHandler(fOldBox);
    if (fHadTrashHome)
        qputenv("XDG_DATA_HOME", fOldTrashHome);
    else
        qunsetenv("XDG_DATA_HOME");

    const IGlobalSettingsPtr global = GetGlobalSettings();
    const IDirectoriesPtr dirs = global->GetDirectories();
    const IApplicationSettingsPtr app = global->GetApplicationSettings();
    const TSavedSettings &saved = *fSaved;
    dirs->SetSheetsFolder(saved.Sheets);
    dirs->SetElementSetsFolder(saved.Sets);
    dirs->SetVeneerListFolder(saved.Veneers);
    dirs->SetLogBadFileFolder(saved.Bad);
    dirs->SetArchiwumFolder(saved.Archive);
    app->SetLogError(saved.LogError);
    app->SetShowTimeColumForSets(saved.ShowTime);
    app->SetShowUnitOnList(saved.ShowUnit);
    app->SetSetsGrupenCuted(saved.Group);
    app->SetSheetSortKind(saved.SheetKind);
    app->SetSheetSortRevers(saved.SheetReverse);
    app->SetSetsSortKind(saved.SetsKind);
    app->SetSetsSortRevers(saved.SetsReverse);
    app->SetLibrarySortKind(saved.LibraryKind);
    app->SetLibrarySortRevers(saved.LibraryReverse);
    app->SetArchiwumSortKind(saved.ArchiveKind);
    app->SetArchiwumSortRevers(saved.ArchiveReverse);
    app->SetSheetColumnSize(saved.SheetColumns);
    app->SetSheetSetsColumnSize(saved.SetsColumns);
    app->SetLibSetsColumnSize(saved.LibraryColumns);
    app->SetArchiWindowSettings(saved.ArchiveWindow);
    QLocale::setDefault(fOldLocale);
    fLogLock.unlock();
    WindowFixture::TearDown();
}

QStringList SheetWindowsFixture::Trashed() const
{
    // The result holds only top-level names, sorted by name.
    return QDir(fTemp.filePath(QStringLiteral("xdg/Trash/files")))
        .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList SheetWindowsFixture::LibrarySnapshot() const
{
    QStringList files;
    // Folders are listed as well. The modification time includes milliseconds, so a rewrite that
    // keeps the size still changes the entry, and sorting makes the list independent of iteration
    // order.
    QDirIterator it(fRoot, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        files << QDir(fRoot).relativeFilePath(info.filePath()) + QLatin1Char(' ') + QString::number(info.size())
                     + QLatin1Char(' ') + info.lastModified().toString(Qt::ISODateWithMs);
    }
    files.sort();
    return files;
}

QByteArray SheetWindowsFixture::NewLog() const
{
    // If the log is shorter than it was at SetUp, mid returns an empty array.
    return ReadFile(logPath()).mid(fLogStart);
}

IStorageSheetPtr SheetWindowsFixture::Sheet(const QString &aName)
{
    const IListOfStorageSheetsPtr sheets = GlobalStorageSheets();
    for (int i = 0; i < sheets->Count(); ++i)
        if (sheets->GetSheet(i)->GetMaterial()->GetName() == aName)
            return sheets->GetSheet(i);
    return nullptr;
}

IListOfElementsPtr SheetWindowsFixture::SetNamed(const IListOfElementSetsPtr &aSets, const QString &aName)
{
    // A null list behaves like an empty one and gives null.
    for (int i = 0; aSets && i < aSets->Count(); ++i)
        if (aSets->GetSet(i)->GetName() == aName)
            return aSets->GetSet(i);
    return nullptr;
}

::testing::AssertionResult SheetWindowsFixture::ShowActive(QWidget &aWindow)
{
    aWindow.show();
    QApplication::setActiveWindow(&aWindow);
    aWindow.activateWindow();
    // qWaitForWindowActive waits up to its default of 5 seconds.
    if (!QTest::qWaitForWindowActive(&aWindow))
        return ::testing::AssertionFailure() << "the window did not become active";
    return ::testing::AssertionSuccess();
}

void SheetWindowsFixture::WhenModal(std::function<void(QWidget *)> aAction, int aTries)
{
    // The check runs every 10 ms and re-arms itself until a modal widget appears or the tries run
    // out. With 400 tries that is about 4 seconds. Parenting the timers to fTimers destroys any
    // pending ones with the fixture, so they never fire in a later test.
    QTimer::singleShot(10, &fTimers, [this, aAction = std::move(aAction), aTries]() mutable {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            aAction(dialog);
            return;
        }
        if (aTries > 0)
            WhenModal(std::move(aAction), aTries - 1);
    });
}

} // namespace kestrix::test
