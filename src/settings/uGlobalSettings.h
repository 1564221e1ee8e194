#pragma once
// The settings root: every settings group of the program, read from the initialisation file when the
// root is made and written back to it when the program ends.

#include "settings/uApplicationSettings.h"
#include "settings/uDirectories.h"
#include "settings/uDrawingSchemeSettings.h"
#include "settings/uEngineSettings.h"
#include "settings/uSolutionPrintSettings.h"

namespace kestrix {

// Where the root reads from and what it needs to know of the machine.
struct TGlobalSettingsConfig
{
    QString IniFile;       // the executable's path with ".ini"
    QString ProgramFolder; // what "%PROGRAM%\" stands for
    int Dpi = 96;          // scales the default window sizes
    TPrinterEnvironment Printers;
};

class TGlobalSettings : public TSafeInterfacedObject
{
public:
    // Reads aConfig.IniFile; a missing file or missing keys give the defaults.
    // Throws ESettingsError, naming file, section, key and value, when a value does not convert.
    explicit TGlobalSettings(const TGlobalSettingsConfig &aConfig);
    ~TGlobalSettings() override;

    // Writes every key of every group into the file, keeping what else the file holds. Returns false
    // with aError set when the file cannot be written; the old file is then left as it was.
    bool Save(QString *aError = nullptr) const;

    const TGlobalSettingsConfig &Config() const { return fConfig; }
    // The values the file held that were not taken as written, in the order they were read; empty when
    // all were.
    const std::vector<TSettingsNotice> &ReadNotices() const { return fReadNotices; }

    // The scheme window's and the list views' drawing settings; the printout's are held by the solution
    // print settings (GetSolutionPrintSettings()->GetPrintDrawingSettings()) and follow the screen's.
    IDrawingSchemeSettingsPtr GetDrawingSettings() const { return fDrawingSettings; }
    IDrawingSchemeSettingsPtr GetListViewDrawingSettings() const { return fListViewDrawingSettings; }
    IApplicationSettingsPtr GetApplicationSettings() const { return fApplicationSettings; }
    ISolutionPrintSettingsPtr GetSolutionPrintSettings() const { return fSolutionPrintSettings; }
    IDirectoriesPtr GetDirectories() const { return fDirectories; }
    IEngineSettingsPtr GetEngineSettings() const { return fEngineSettings; }

    TDefaultStorageSheetValues GetDefaultStorageSheetValues() const { return fDefaultStorageSheetValues; }
    TDefaultCutElementValues GetDefaultCutElementValues() const { return fDefaultCutElementValues; }
    TDefaultCutWasteValues GetDefaultCutWasteValues() const { return fDefaultCutWasteValues; }
    void SetDefaultStorageSheetValues(const TDefaultStorageSheetValues &aValue) { fDefaultStorageSheetValues = aValue; }
    void SetDefaultCutElementValues(const TDefaultCutElementValues &aValue) { fDefaultCutElementValues = aValue; }
    void SetDefaultCutWasteValues(const TDefaultCutWasteValues &aValue) { fDefaultCutWasteValues = aValue; }

private:
    void exchange(TSettingsIO &aIO);
    void exchangeDrawingSettings(TSettingsIO &aIO);
    void exchangeDefaultSheet(TSettingsIO &aIO);
    static void exchangeDefaultItem(TSettingsIO &aIO, const QString &aSection, TDefaultCutItemValues &aValues,
                                    const QString &aDefaultName);

    TGlobalSettingsConfig fConfig;
    TDrawingSchemeSettingsPtr fDrawingSettings;
    TListViewDrawingSchemeSettingsPtr fListViewDrawingSettings;
    IApplicationSettingsPtr fApplicationSettings;
    IEngineSettingsPtr fEngineSettings;
    ISolutionPrintSettingsPtr fSolutionPrintSettings;
    IDirectoriesPtr fDirectories;
    TCopyDrawSettingsPtr fCopyDrawSettings;
    TDefaultStorageSheetValues fDefaultStorageSheetValues;
    TDefaultCutElementValues fDefaultCutElementValues;
    TDefaultCutWasteValues fDefaultCutWasteValues;
    std::vector<TSettingsNotice> fReadNotices;
};

using IGlobalSettings = TGlobalSettings;
using IGlobalSettingsPtr = IPtr<TGlobalSettings>;

// The configuration of the process-wide root: the ini beside the executable, the program's folder.
TGlobalSettingsConfig DefaultGlobalSettingsConfig();

// Sets what the process-wide root will read; only before its first request (the command-line tool's
// --ini, the program's screen resolution, the tests).
void ConfigureGlobalSettings(const TGlobalSettingsConfig &aConfig);

// The process-wide root, made and read on first request. Throws ESettingsError from that first request
// when the file holds a value that does not convert.
IGlobalSettingsPtr GetGlobalSettings();

// Ends the process-wide root at program end: writes the file when aWrite is set and the root exists.
// Returns false with aError set when the write failed.
bool ReleaseGlobalSettings(bool aWrite, QString *aError = nullptr);

} // namespace kestrix
