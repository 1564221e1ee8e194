#include "storage/uSaveSetManager.h"

#include "base/uResourceStrings.h"
#include "model/uCutItem.h"
#include "model/uCutTool.h"
#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"
#include "model/uSheetSettings.h"
#include "model/uStorageSheet.h"
#include "settings/uGlobalSettings.h"
#include "storage/uErrorLogFile.h"
#include "storage/uFileStamp.h"
#include "storage/uFileTransaction.h"
#include "storage/uLibraryTextFile.h"
#include "storage/uLoadReport.h"
#include "storage/uSetFolder.h"
#include "storage/uSetTextFile.h"
#include "storage/uSheetFiles.h"
#include "storage/uUserMessage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <utility>

namespace kestrix {

namespace {

const QString kSheetFolderExtension = QStringLiteral(".MAT/");

QString fileIn(const QString &aFolder, const char *aName)
{
    return aFolder + QLatin1String(aName);
}

// ---- Loading a sheet --------------------------------------------------------------------------------

// The values "Matryca.set" starts from, for the lines an older file lacks.
TSheetSettingsRecord settingsDefaults(const TSheetMatrixRecord &aMatrix)
{
    const TDefaultStorageSheetValues defaults = GetGlobalSettings()->GetDefaultStorageSheetValues();
    TSheetSettingsRecord record;
    record.AutoWaste = defaults.AutoWaste;
    record.ExactKerf = aMatrix.Kerf;
    record.ItsReel = defaults.ItsReel;
    record.WastePreCut = defaults.WastePreCut;
    record.StripBaseValue = defaults.StripBaseValue;
    record.SetCount = -1;
    record.AddCurfWidthToSheetBase = defaults.AddCurfWidthToSheetBase;
    record.AddCurfWidthToWasteBase = defaults.AddCurfWidthToWasteBase;
    return record;
}

// A copy of a file that was read well, kept beside it; only a failure to write it is logged. A copy that
// holds these bytes already is left alone: most starts find every copy as the last one left it, and
// writing a file safely (to disk before it replaces the old one) is what would make the start slow.
void writeBackup(const QString &aPath, const QByteArray &aContent)
{
    if (!QFileInfo(aPath).isSymLink())
        if (const std::optional<QByteArray> kept = ReadLibraryFile(aPath); kept && *kept == aContent)
            return;
    if (!WriteLibraryBytes(aPath, aContent))
        WriteErrorLog(kErrorSheetBackup, aPath);
}

std::optional<TSheetMatrixRecord> readMatrixFile(const QString &aFolder, const TLibraryLoadOptions &aOptions)
{
    const QString path = fileIn(aFolder, kMatrixFileName);
    TReadFault fault;
    const std::optional<QByteArray> content = ReadLibraryFile(path, &fault.Reason);
    bool whole = false;
    const std::optional<TSheetMatrixRecord> record = content ? ParseMatrixFile(*content, &whole, &fault) : std::nullopt;
    if (!record) {
        ReportSkippedFile(kErrorSheetFilesRead, path, fault.Reason, fault.Line);
        return std::nullopt;
    }
    // A copy is what the sheet is restored from: a file that did not read whole must not replace it.
    if (aOptions.KeepBackups && whole && record->Width > 0 && record->Height > 0)
        writeBackup(fileIn(aFolder, kMatrixBackupFileName), *content);
    return record;
}

// The number of lines read (0 without the file); empty when the file is damaged.
std::optional<int> readSettingsFile(const QString &aFolder, TSheetSettingsRecord &aRecord,
                                    const TLibraryLoadOptions &aOptions)
{
    const QString path = fileIn(aFolder, kSettingsFileName);
    if (!QFileInfo::exists(path))
        return 0;
    TReadFault fault;
    const std::optional<QByteArray> content = ReadLibraryFile(path, &fault.Reason);
    bool whole = false;
    const std::optional<int> lines = content ? ParseSettingsFile(*content, aRecord, &whole, &fault) : std::nullopt;
    if (!lines) {
        ReportSkippedFile(kErrorSheetFilesRead, path, fault.Reason, fault.Line);
        return std::nullopt;
    }
    if (aOptions.KeepBackups && whole && aRecord.AutoWaste.SufWastePrecent > 0)
        writeBackup(fileIn(aFolder, kSettingsBackupFileName), *content);
    return lines;
}

ICutToolPtr makeSheetTool(const TSheetMatrixRecord &aMatrix, const TSheetSettingsRecord &aSettings)
{
    IPtr<TCutTool> tool = New<TCutTool>();
    tool->SetCurfWidth(aSettings.ExactKerf);
    tool->SetMaxDistanceOfCut(aMatrix.MaxDistanceOfCut);
    tool->SetMaxWidthCutDistance(aMatrix.MaxWidthCutDistance);
    tool->SetMinWidthCutDistance(aMatrix.MinWidthCutDistance);
    tool->SetMultiSchemeCutting(aMatrix.MultiSchemeCutting);
    tool->SetPacketCutting(aMatrix.PacketCutting);
    tool->SetCutStripeKind(aMatrix.CutStripeKind);
    tool->SetVisible(false);
    tool->SetName(ResString(TResString::StandardCutTool) + aMatrix.Name);
    const ICutToolPtr result(tool.get());
    GlobalCutTools()->AddCutTool(result, true);
    return result;
}

ISheetSettingsPtr makeSheetSettings(const TSheetMatrixRecord &aMatrix, const TSheetSettingsRecord &aSettings)
{
    IPtr<TSheetSettings> settings = New<TSheetSettings>();
    settings->SetSheetStructur(aMatrix.Structure);
    settings->SetUseWasteStorage(aMatrix.UseWasteStorage);
    settings->SetUseSheetRegistry(aMatrix.UseSheetRegistry);
    settings->SetWasteStoragePrecent(aMatrix.WasteStoragePrecent);
    settings->SetSheetPreCutValues(aMatrix.SheetPreCut);
    settings->SetAutoWasteValues(aSettings.AutoWaste);
    settings->SetItsReel(aSettings.ItsReel);
    settings->SetWastePreCutValues(aSettings.WastePreCut);
    settings->SetStripBaseValue(aSettings.StripBaseValue);
    settings->SetAddCurfWidthToSheetBase(aSettings.AddCurfWidthToSheetBase);
    settings->SetAddCurfWidthToWasteBase(aSettings.AddCurfWidthToWasteBase);
    return ISheetSettingsPtr(settings.get());
}

// Adds the off-cuts of the file aPath (when it is there) to aWastes, which is then not modified.
void readWastesInto(const QString &aPath, IListOfWastes &aWastes)
{
    if (QFileInfo::exists(aPath)) {
        TReadFault fault;
        QList<TReadFault> skipped;
        const std::optional<QByteArray> content = ReadLibraryFile(aPath, &fault.Reason);
        const std::optional<QList<ICutWastePtr>> read =
            content ? ParseWastesFile(*content, &fault, &skipped) : std::nullopt;
        if (!read)
            ReportSkippedFile(kErrorSheetFilesRead, aPath, fault.Reason, fault.Line);
        for (const TReadFault &line : std::as_const(skipped))
            ReportSkippedLine(aPath, line.Line, line.Reason);
        aWastes.Lock();
        for (const ICutWastePtr &waste : read.value_or(QList<ICutWastePtr>()))
            aWastes.Add(waste);
        aWastes.Unlock();
    }
    aWastes.SetModified(false);
}

// Reads aSheet's orders and off-cuts from aFolder into its lists.
void fillSheetFromFolder(const QString &aFolder, IStorageSheet &aSheet)
{
    const IListOfElementSetsPtr sets = aSheet.ElementSets();
    sets->Lock();
    for (const IListOfElementsPtr &set : ReadSetsOfFolder(aFolder, kErrorSheetFilesRead))
        sets->Add(set);
    sets->Unlock();

    readWastesInto(fileIn(aFolder, kWastesFileName), *aSheet.ProductionWastes());
}

// The sheet's own first use reads from the root the sheet was loaded from.
TStorageSheet::TSetsLoader setsLoaderFor(const QString &aRoot)
{
    return [aRoot](TStorageSheet &aSheet) { fillSheetFromFolder(aRoot + aSheet.GetFolder(), aSheet); };
}

QString relativeSheetFolder(const QString &aRoot, const QString &aFolder)
{
    QString relative = aFolder;
    if (relative.startsWith(aRoot, Qt::CaseInsensitive))
        relative = relative.mid(aRoot.size());
    if (relative.isEmpty())
        return QStringLiteral("/");
    return WithTrailingSlash(relative);
}

// Reads the settings files of the sheet folder aFolder into aSheet: its material, settings and cut tool.
// The number of sets the settings file names (-1: none); empty when the files cannot be read.
std::optional<int> readSheetFiles(const QString &aFolder, IStorageSheet &aSheet, const TLibraryLoadOptions &aOptions)
{
    const std::optional<TSheetMatrixRecord> matrix = readMatrixFile(aFolder, aOptions);
    if (!matrix)
        return std::nullopt;
    TSheetSettingsRecord settings = settingsDefaults(*matrix);
    const std::optional<int> linesRead = readSettingsFile(aFolder, settings, aOptions);
    if (!linesRead)
        return std::nullopt;
    TSheetMatrixRecord values = *matrix;
    ApplySettingsFileCompatibility(*linesRead, values.SheetPreCut, settings.WastePreCut);

    aSheet.SetMaterial(
        ICutMaterialPtr(New<TCutMaterial>(values.Name, values.Width, values.Height, values.Count, true)));
    aSheet.SetSettings(makeSheetSettings(values, settings));
    aSheet.SetCutTool(makeSheetTool(values, settings));
    return settings.SetCount;
}

IStorageSheetPtr loadSheet(const QString &aRoot, const QString &aFolder, bool aReadSetsNow, bool *aSetsRead,
                           const TLibraryLoadOptions &aOptions)
{
    if (aSetsRead)
        *aSetsRead = false;
    // A save of the sheet's files that was stopped halfway is finished, or undone, before they are read.
    RecoverFileUnit(aFolder);
    IPtr<TStorageSheet> sheet = New<TStorageSheet>(false, true);
    const std::optional<int> setCount = readSheetFiles(aFolder, *sheet, aOptions);
    if (!setCount)
        return nullptr;
    sheet->SetFolder(relativeSheetFolder(aRoot, aFolder));
    sheet->SetSetsLoader(setsLoaderFor(aRoot));

    if (aReadSetsNow || *setCount < 0) {
        sheet->ElementSets();
        if (aSetsRead)
            *aSetsRead = true;
    } else {
        sheet->SetCountOfSetsOnlyBeforReadFromaDisk(*setCount);
    }
    return IStorageSheetPtr(sheet.get());
}

bool isSheetFolder(const QFileInfo &aFolder)
{
    return aFolder.fileName().endsWith(QLatin1String(".MAT"), Qt::CaseInsensitive)
           && QFileInfo(fileIn(WithTrailingSlash(aFolder.filePath()), kMatrixFileName)).isFile();
}

// ---- Saving a sheet ---------------------------------------------------------------------------------

// One save of one or all sheets. When a sheet's settings could not be written the user hears of it
// once per save: the program was built to stop then rather than go on with settings it cannot keep.
struct TSaveGuard
{
    bool Warned = false;

    void SettingsFailed()
    {
        if (Warned)
            return;
        Warned = true;
        ShowUserMessage(ResString(TResString::SaveProtectionCaption), ResString(TResString::SaveProtection));
    }
};

bool refuseSheet(const QString &aReason, const QString &aFolder)
{
    WriteErrorLog(kErrorStorageSheetSave, aReason + aFolder);
    return false;
}

// Why a sheet cannot be saved, or empty.
QString refusalOf(const IStorageSheet &aSheet)
{
    const ICutMaterialPtr material = aSheet.GetMaterial();
    if (!material)
        return QStringLiteral("SaveSheetSettings wywolywane wew, aSheet.Material unAssigned, folder: ");
    if (!aSheet.GetSettings())
        return QStringLiteral("SaveSheetSettings wywolywane wew, aSheet.Settings unAssigned, folder: ");
    if (!aSheet.GetCutTool())
        return QStringLiteral("SaveSheetSettings wywolywane wew, aSheet.CutTool unAssigned, folder: ");
    if (material->GetWidth() < 1 || material->GetHeight() < 1)
        return QStringLiteral("SaveSheetSettings wywolywane wew, wymiary arkusza zerowe, folder: ");
    return {};
}

// An emptied off-cut stock goes to the trash. The unit removes the file only once the whole save is
// decided, so the trash gets a copy of it first, through a folder of its own that lets the copy keep
// the file's name. No trash, no save: the stock stays where it is.
bool trashCopyOf(const QString &aFolder, const QString &aPath)
{
    QTemporaryDir staging(aFolder + QStringLiteral(".kxu-trash-XXXXXX"));
    if (!staging.isValid())
        return false;
    const QString copy = staging.filePath(QFileInfo(aPath).fileName());
    return QFile::copy(aPath, copy) && DeleteToRecycleBin(copy);
}

// Adds the off-cut stock to the unit: its file, or (for an emptied stock) the file's removal. False
// when the old stock could not go to the trash.
bool addWastes(TFileTransaction &aUnit, const QString &aFolder, const IListOfWastes &aWastes, bool &aAny)
{
    const QString path = fileIn(aFolder, kWastesFileName);
    if (aWastes.Count() > 0) {
        aUnit.Write(QLatin1String(kWastesFileName), LibraryFileContent(WastesFileLines(aWastes)));
        aAny = true;
        return true;
    }
    if (!QFileInfo::exists(path))
        return true;
    if (!trashCopyOf(aFolder, path)) {
        // The old stock would come back at the next start: the save has not done its work.
        WriteErrorLog(kErrorWastesDelete, path);
        return false;
    }
    aUnit.Remove(QLatin1String(kWastesFileName));
    aAny = true;
    return true;
}

// ---- Sheet files someone else changed ---------------------------------------------------------------

enum class TSheetWrite { Write, Leave, Refuse };

using TOwnFiles = QList<std::pair<QString, QByteArray>>;

// When someone else changed the files aOwn names since they were read here: content that differs in
// nothing from what was read here is no edit, and leaves their files as they are; an edit asks, without
// the offer of a copy (a sheet's files have no other name to live under). aReload reads their files
// into the item.
TSheetWrite settleChangedSheetFiles(const QString &aItemName, const TOwnFiles &aOwn,
                                    const std::function<bool()> &aReload)
{
    QStringList paths;
    for (const auto &own : aOwn)
        paths.append(own.first);
    const QStringList changed = FilesChangedOnDisk(paths);
    if (changed.isEmpty())
        return TSheetWrite::Write;
    if (std::none_of(aOwn.begin(), aOwn.end(),
                     [](const auto &aFile) { return DiffersFromKnown(aFile.first, aFile.second); }))
        return TSheetWrite::Leave;
    switch (AskAboutChangedFiles(aItemName, changed, false)) {
    case TChangedFileAnswer::Overwrite: return TSheetWrite::Write;
    case TChangedFileAnswer::Reload:
        if (aReload())
            return TSheetWrite::Leave;
        break;
    case TChangedFileAnswer::KeepBoth:
    case TChangedFileAnswer::Cancel: break;
    }
    WriteErrorLog(kErrorStorageSheetSave, changed.join(u' '));
    return TSheetWrite::Refuse;
}

QString sheetName(const IStorageSheet &aSheet)
{
    const ICutMaterialPtr material = aSheet.GetMaterial();
    return material ? material->GetName() : aSheet.GetFolder();
}

TSheetWrite settleChangedSettingsFiles(const QString &aFolder, IStorageSheet &aSheet)
{
    const TOwnFiles own{
        {fileIn(aFolder, kMatrixFileName), LibraryFileContent(MatrixFileLines(MatrixRecordOf(aSheet)))},
        {fileIn(aFolder, kSettingsFileName), LibraryFileContent(SettingsFileLines(SettingsRecordOf(aSheet)))},
    };
    return settleChangedSheetFiles(sheetName(aSheet), own,
                                   [&] { return readSheetFiles(aFolder, aSheet, TLibraryLoadOptions()).has_value(); });
}

// The off-cuts of their file in place of those in aWastes.
bool reloadWastes(const QString &aPath, IListOfWastes &aWastes)
{
    aWastes.Lock();
    while (aWastes.Count() > 0)
        aWastes.Remove(aWastes.GetWaste(aWastes.Count() - 1));
    aWastes.Unlock();
    readWastesInto(aPath, aWastes);
    return true;
}

// Writes the sheet's own files into aFolder (which exists) as one unit: "Matryca.roz" and
// "Matryca.set" when aSettings, the off-cut stock when aWastes is given. All are replaced or none.
// aStockFailed tells whether a failure was the stock's (the settings files could have been written).
bool saveSheetUnit(const QString &aFolder, IStorageSheet &aSheet, bool aSettings, IListOfWastes *aWastes,
                   bool &aStockFailed)
{
    aStockFailed = false;
    // Files someone else changed since they were read here are settled first: the user's answer may
    // leave them to their writer (or read them in), or refuse the save.
    if (aSettings) {
        switch (settleChangedSettingsFiles(aFolder, aSheet)) {
        case TSheetWrite::Write: break;
        case TSheetWrite::Leave: aSettings = false; break;
        case TSheetWrite::Refuse: return false;
        }
    }
    if (aWastes) {
        const QString path = fileIn(aFolder, kWastesFileName);
        const QByteArray own = aWastes->Count() == 0 ? QByteArray() : LibraryFileContent(WastesFileLines(*aWastes));
        switch (settleChangedSheetFiles(sheetName(aSheet), {{path, own}}, [&] { return reloadWastes(path, *aWastes); })) {
        case TSheetWrite::Write: break;
        case TSheetWrite::Leave: aWastes = nullptr; break;
        case TSheetWrite::Refuse: aStockFailed = true; return false;
        }
    }
    TFileTransaction unit(aFolder);
    bool any = false;
    if (aSettings) {
        unit.Write(QLatin1String(kMatrixFileName), LibraryFileContent(MatrixFileLines(MatrixRecordOf(aSheet))));
        unit.Write(QLatin1String(kSettingsFileName), LibraryFileContent(SettingsFileLines(SettingsRecordOf(aSheet))));
        any = true;
    }
    if (aWastes && !addWastes(unit, aFolder, *aWastes, any)) {
        aStockFailed = true;
        return false;
    }
    if (!any)
        return true;
    if (!unit.Commit()) {
        const QString path = aFolder + unit.FailedName();
        aStockFailed = unit.FailedName().compare(QLatin1String(kWastesFileName), Qt::CaseInsensitive) == 0;
        if (aStockFailed)
            WriteErrorLog(kErrorWastesSave, path);
        else
            WriteErrorLog(kErrorSheetSettingsSave,
                          QStringLiteral("SheetSave - I/O Error przy: ") + path + QStringLiteral(": ") + unit.Error());
        return false;
    }
    if (aWastes)
        aWastes->SetModified(false);
    return true;
}

// Makes the sheet's folder; logged as the settings files' failure, which it is first of all.
bool makeSheetFolder(const QString &aFolder)
{
    if (!aFolder.isEmpty() && QDir().mkpath(aFolder))
        return true;
    WriteErrorLog(kErrorSheetSettingsSave, QStringLiteral("SheetSave - I/O Error 0 przy kreacji AssigneFile dla: ")
                                               + aFolder + QStringLiteral("Matryca.roz"));
    return false;
}

bool saveSheetSettingsIn(const QString &aFolder, IStorageSheet &aSheet)
{
    if (const QString refusal = refusalOf(aSheet); !refusal.isEmpty())
        return refuseSheet(refusal, aFolder);
    bool stockFailed = false;
    return makeSheetFolder(aFolder) && saveSheetUnit(aFolder, aSheet, true, nullptr, stockFailed);
}

bool saveStorageSheet(const QString &aFolder, const IStorageSheetPtr &aSheet, TSaveGuard &aGuard)
{
    if (!aSheet) {
        WriteErrorLog(kErrorStorageSheetSave, QStringLiteral("SaveStorageSheet w wywolaniu wew dla listy arkuszy, Sheet unAssigned"));
        return false;
    }
    const QString folder = aFolder.isEmpty() ? SheetFolder(*aSheet) : WithTrailingSlash(aFolder);
    // A sheet saved into a folder of the library by name keeps that folder from now on.
    if (!aFolder.isEmpty() && aSheet->GetFolder().isEmpty() && folder.startsWith(SheetsRootFolder(), Qt::CaseInsensitive))
        aSheet->SetFolder(relativeSheetFolder(SheetsRootFolder(), folder));
    const bool modified = aSheet->IsModified();
    const QString refusal = refusalOf(*aSheet);
    if (!refusal.isEmpty())
        refuseSheet(refusal, folder);
    // The settings and the off-cut stock change together: a sheet never comes back with the one new and
    // the other old.
    const bool withSettings = refusal.isEmpty();
    const bool folderMade = (withSettings || modified) && makeSheetFolder(folder);
    bool stockFailed = false;
    const bool unitSaved = folderMade
                           && saveSheetUnit(folder, *aSheet, withSettings,
                                            modified ? aSheet->ProductionWastes().get() : nullptr, stockFailed);
    const bool settingsSaved = withSettings && unitSaved;
    // Settings that stayed unwritten only because the stock beside them failed are not at risk: the user
    // hears of the failed save, not of settings the program cannot keep.
    if (!settingsSaved && (!withSettings || !stockFailed)) {
        WriteErrorLog(kErrorStorageSheetSave, QStringLiteral("SaveStorageSheet po wywolaniu SaveSheetSettings dla folderu: ") + folder);
        aGuard.SettingsFailed();
    }
    if (!modified)
        return settingsSaved;

    const bool setsSaved = !folder.isEmpty() && SaveSetsToFolder(*aSheet->ElementSets(), folder, true);
    if (!setsSaved)
        WriteErrorLog(kErrorStorageSheetSave,
                      QStringLiteral("SaveStorageSheet po wywolaniu SaveSetsOfElements dla folderu: ") + folder);
    if (!unitSaved)
        WriteErrorLog(kErrorStorageSheetSave,
                      QStringLiteral("SaveStorageSheet po wywolaniu SaveSheetWaste dla folderu: ") + folder);
    return settingsSaved && setsSaved && unitSaved;
}

bool folderExists(const QString &aPath)
{
    return QFileInfo(aPath).isDir();
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
// The desktop trash lives in the user's data folder. When Qt (6.4) cannot find or make a trash folder
// it moves the file into "files" under the working folder and reports success, so the home trash is
// made first, and without one nothing is moved.
bool trashReady()
{
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataFolder.isEmpty())
        return false;
    const QString trash = dataFolder + QStringLiteral("/Trash");
    QDir().mkpath(trash);
    return QFileInfo(trash).isDir();
}
#else
bool trashReady()
{
    return true;
}
#endif

} // namespace

// ---- Folders ----------------------------------------------------------------------------------------

QString SheetsRootFolder()
{
    return WithTrailingSlash(GetGlobalSettings()->GetDirectories()->GetSheetsFolder());
}

QString ElementSetsRootFolder()
{
    return WithTrailingSlash(GetGlobalSettings()->GetDirectories()->GetElementSetsFolder());
}

QString SheetFolder(IStorageSheet &aSheet)
{
    const QString root = SheetsRootFolder();
    if (!aSheet.GetFolder().isEmpty())
        return root + aSheet.GetFolder();
    const ICutMaterialPtr material = aSheet.GetMaterial();
    const QString base = LibraryFileBaseName(material ? material->GetName() : QString(),
                                             ResString(TResString::DefaultSheetFolderName));
    const QString folder = UniqueLibraryPath(root + base, kSheetFolderExtension);
    if (folder.isEmpty())
        return {};
    aSheet.SetFolder(relativeSheetFolder(root, folder));
    return folder;
}

// ---- Loading ----------------------------------------------------------------------------------------

bool LoadStorageSheetsInto(IListOfStorageSheets &aList, bool aReadSetsNow, const QString &aRootFolder,
                           const TLibraryLoadOptions &aOptions)
{
    const QString root = WithTrailingSlash(aRootFolder.isEmpty() ? SheetsRootFolder() : aRootFolder);
    const QDir dir(root);
    if (root.isEmpty() || !dir.exists() || !dir.isReadable())
        return false;
    // Hidden folders too: a material whose name starts with "." must find its sheet again.
    QList<QFileInfo> folders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
    std::sort(folders.begin(), folders.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return QString::compare(a.fileName(), b.fileName(), Qt::CaseInsensitive) < 0;
    });
    aList.Lock();
    for (const QFileInfo &folder : std::as_const(folders)) {
        if (!isSheetFolder(folder))
            continue;
        if (const IStorageSheetPtr sheet =
                loadSheet(root, WithTrailingSlash(folder.filePath()), aReadSetsNow, nullptr, aOptions))
            aList.Add(sheet);
    }
    aList.Unlock();
    return true;
}

bool LoadListOfStorageSheets(IListOfStorageSheetsPtr &aList, bool aReadSetsNow, const QString &aRootFolder,
                             const TLibraryLoadOptions &aOptions)
{
    if (!aList)
        aList = New<TListOfStorageSheets>();
    return LoadStorageSheetsInto(*aList, aReadSetsNow, aRootFolder, aOptions);
}

IStorageSheetPtr LoadStorageSheet(const QString &aFolder, bool aReadSetsNow, bool *aSetsRead,
                                  const TLibraryLoadOptions &aOptions)
{
    const QString folder = WithTrailingSlash(QFileInfo(aFolder).absoluteFilePath());
    const QString root = WithTrailingSlash(QFileInfo(folder.chopped(1)).path());
    return loadSheet(root, folder, aReadSetsNow, aSetsRead, aOptions);
}

void LoadSheetSetsAndWastes(IStorageSheet &aSheet)
{
    auto *sheet = dynamic_cast<TStorageSheet *>(&aSheet);
    if (!sheet) {
        if (!aSheet.GetFolder().isEmpty())
            fillSheetFromFolder(SheetsRootFolder() + aSheet.GetFolder(), aSheet);
        return;
    }
    if (sheet->GetSetsReadFromDisk())
        return;
    sheet->SetSetsLoader(setsLoaderFor(SheetsRootFolder()));
    sheet->ElementSets();
}

bool LoadElementSetsInto(IListOfElementSets &aList, const QString &aFolder)
{
    const QString folder = WithTrailingSlash(aFolder.isEmpty() ? ElementSetsRootFolder() : aFolder);
    if (folder.isEmpty() || !folderExists(folder))
        return false;
    aList.Lock();
    for (const IListOfElementsPtr &set : ReadSetsOfFolder(folder, kErrorLibraryLoad))
        aList.Add(set);
    aList.Unlock();
    return true;
}

IListOfElementSetsPtr LoadListOfElementSets(const QString &aFolder)
{
    IListOfElementSetsPtr list = New<TListOfElementSets>();
    if (!LoadElementSetsInto(*list, aFolder))
        return nullptr;
    return list;
}

IListOfElementsPtr LoadElementSetText(const QString &aPath, int aFailureCode)
{
    return ReadLibrarySetText(aPath, aFailureCode);
}

// ---- Saving -----------------------------------------------------------------------------------------

bool SaveSheetSettings(const IStorageSheetPtr &aSheet)
{
    if (!aSheet) {
        WriteErrorLog(kErrorStorageSheetSave, QStringLiteral("SaveSheetSettings wywolywane zewnetrznie, Sheet unAssigned"));
        return false;
    }
    // A sheet that cannot be saved gets no folder made for it.
    if (const QString refusal = refusalOf(*aSheet); !refusal.isEmpty())
        return refuseSheet(refusal, SheetsRootFolder() + aSheet->GetFolder());
    return saveSheetSettingsIn(SheetFolder(*aSheet), *aSheet);
}

bool SaveStorageSheet(const QString &aFolder, const IStorageSheetPtr &aSheet)
{
    TSaveGuard guard;
    return saveStorageSheet(aFolder, aSheet, guard);
}

bool SaveListOfStorageSheets(const IListOfStorageSheetsPtr &aList)
{
    if (!aList) {
        WriteErrorLog(kErrorSheetListMissing, QStringLiteral("aListOfStorageSheets unAssigned"));
        return false;
    }
    TSaveGuard guard;
    const QString root = SheetsRootFolder();
    bool ok = true;
    QList<IStorageSheetPtr> homeless;
    for (int i = 0; i < aList->Count(); ++i) {
        const IStorageSheetPtr sheet = aList->GetSheet(i);
        if (sheet && !sheet->GetFolder().isEmpty() && folderExists(root + sheet->GetFolder()))
            ok = saveStorageSheet(root + sheet->GetFolder(), sheet, guard) && ok;
        else
            homeless.append(sheet);
    }
    for (const IStorageSheetPtr &sheet : std::as_const(homeless)) {
        if (!ok)
            break;
        if (sheet)
            sheet->SetFolder(QString());
        ok = saveStorageSheet(QString(), sheet, guard);
    }
    return ok;
}

bool SaveListOfElementSets(const IListOfElementSetsPtr &aList, const QString &aFolder)
{
    const QString folder = WithTrailingSlash(aFolder.isEmpty() ? ElementSetsRootFolder() : aFolder);
    // The library folder does not exist before the first library set is saved.
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        WriteErrorLog(kErrorLibraryFolder, folder);
        return false;
    }
    if (!aList)
        return false;
    return SaveSetsToFolder(*aList, folder, false);
}

bool SaveGlobalStorageSheets()
{
    if (SaveListOfStorageSheets(GlobalStorageSheets()))
        return true;
    WriteErrorLog(kErrorStorageSave, SheetsRootFolder());
    return false;
}

bool SaveGlobalLibrarySets()
{
    if (SaveListOfElementSets(GlobalLibrarySets()))
        return true;
    WriteErrorLog(kErrorLibrarySave, ElementSetsRootFolder());
    ShowUserMessage(ResString(TResString::SaveLibraryErrorCaption), ResString(TResString::SaveLibraryError));
    return false;
}

// ---- Files ------------------------------------------------------------------------------------------

bool DeleteToRecycleBin(const QString &aPath)
{
    if (!QFileInfo::exists(aPath))
        return false;
    if (!trashReady())
        return false;
    QString pathInTrash;
    if (!QFile::moveToTrash(aPath, &pathInTrash))
        return false;
    // A trash that could not be found still "succeeds", into a folder relative to the working folder:
    // that is no trash, so the file goes back where it was.
    if (QFileInfo(pathInTrash).isRelative()) {
        QFile::rename(pathInTrash, aPath);
        return false;
    }
    ForgetFileContent(aPath);
    return true;
}

// ---- Start-up ---------------------------------------------------------------------------------------

void InstallLibraryLoaders(const TLibraryLoadOptions &aOptions)
{
    TGlobalListLoaders loaders = GlobalListLoaders();
    loaders.StorageSheets = [aOptions](IListOfStorageSheets &aList) {
        if (LoadStorageSheetsInto(aList, false, {}, aOptions))
            return;
        ShowUserMessage(ResString(TResString::NoStorageFileCaption), ResString(TResString::NoStorageFile));
        WriteErrorLog(kErrorStorageLoad, SheetsRootFolder());
    };
    loaders.LibrarySets = [](IListOfElementSets &aList) {
        if (LoadElementSetsInto(aList))
            return;
        ShowUserMessage(ResString(TResString::NoLibraryFileCaption), ResString(TResString::NoLibraryFile));
        WriteErrorLog(kErrorLibraryLoad, ElementSetsRootFolder());
    };
    SetGlobalListLoaders(loaders);
}

} // namespace kestrix
