#include "settings/uGlobalSettings.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace kestrix {

TGlobalSettings::TGlobalSettings(const TGlobalSettingsConfig &aConfig)
    : fConfig(aConfig)
    , fDrawingSettings(New<TDrawingSchemeSettings>())
    , fListViewDrawingSettings(New<TListViewDrawingSchemeSettings>())
    , fApplicationSettings(New<TApplicationSettings>())
    , fEngineSettings(New<TEngineSettings>())
    , fSolutionPrintSettings(New<TSolutionPrintSettings>(aConfig.Printers))
    , fDirectories(New<TDirectories>(aConfig.ProgramFolder))
{
    TIniFile ini;
    QString error;
    if (!ini.Load(fConfig.IniFile, &error))
        throw ESettingsError(fConfig.IniFile, QString(), QString(), QString(),
                             QStringLiteral("readable (%1)").arg(error));
    TSettingsIO io(ini, TSettingsIO::Reading, fConfig.IniFile, fConfig.ProgramFolder, fConfig.Dpi);
    exchange(io);
    fReadNotices = io.Notices();
    fCopyDrawSettings = New<TCopyDrawSettings>(IDrawingSchemeSettingsPtr(fDrawingSettings),
                                               fSolutionPrintSettings->GetPrintDrawingSettings());
}

TGlobalSettings::~TGlobalSettings()
{
    // Unregisters the copier from the screen settings before they go.
    fCopyDrawSettings = nullptr;
}

bool TGlobalSettings::Save(QString *aError) const
{
    // Start from the file as it is now, so sections kept by other parts of the program survive.
    TIniFile ini;
    if (!ini.Load(fConfig.IniFile, aError))
        return false;
    TSettingsIO io(ini, TSettingsIO::Writing, fConfig.IniFile, fConfig.ProgramFolder, fConfig.Dpi);
    const_cast<TGlobalSettings *>(this)->exchange(io);
    return ini.Save(fConfig.IniFile, aError);
}

void TGlobalSettings::exchange(TSettingsIO &io)
{
    fApplicationSettings->ExchangeWindows(io);
    fApplicationSettings->ExchangeApplication(io);
    fEngineSettings->Exchange(io);
    // While the program runs the screen's drawing settings hold the description settings (the options
    // dialog edits them there); the application settings keep the record for the file.
    if (!io.IsReading())
        fApplicationSettings->SetDescriptSettings(fDrawingSettings->GetDescriptSettings());
    fApplicationSettings->ExchangeDescript(io);
    exchangeDrawingSettings(io);
    fSolutionPrintSettings->Exchange(io);
    exchangeDefaultSheet(io);
    exchangeDefaultItem(io, u"DefaultCutElementValues"_qs, fDefaultCutElementValues, u"<element name>"_qs);
    exchangeDefaultItem(io, u"DefaultCutWasteValues"_qs, fDefaultCutWasteValues, u"<off-cut name>"_qs);
    fDirectories->Exchange(io);
    fApplicationSettings->ExchangeColumns(io);
}

void TGlobalSettings::exchangeDrawingSettings(TSettingsIO &io)
{
    fDrawingSettings->Exchange(io);
    fListViewDrawingSettings->Exchange(io);
    if (!io.IsReading())
        return;
    // Reading sets the fields quietly: nobody observes the groups yet.
    fDrawingSettings->SetDescriptSettings(fApplicationSettings->GetDescriptSettings());
    // The printout starts as the screen shows; its own keys in "PrintSettings", read next, then
    // replace what belongs to it (the scale switch among them).
    TCopyDrawSettings::CopyDrawSettings(*fDrawingSettings, *fSolutionPrintSettings->GetPrintDrawingSettings());
}

void TGlobalSettings::exchangeDefaultSheet(TSettingsIO &io)
{
    const QString section(u"DefaultStorageSheet"_qs);
    TDefaultStorageSheetValues &v = fDefaultStorageSheetValues;
    io.String(section, u"Name"_qs, v.Name, u"Sheet name"_qs);
    io.Millimetres(section, u"Width"_qs, v.Width, 2500);
    io.Millimetres(section, u"Height"_qs, v.Height, 1870);
    io.Boolean(section, u"Structure"_qs, v.Structure, true);
    io.Boolean(section, u"UseWasteStorage"_qs, v.UseWasteStorage, false);
    io.Boolean(section, u"UseSheetStorage"_qs, v.UseSheetRegistry, false);
    // Reels are not offered: the key is neither read nor written.
    v.ItsReel = false;
    io.Integer(section, u"Count"_qs, v.Count, 1);
    io.Integer(section, u"Precent"_qs, v.Precent, 20);
    io.Integer(section, u"SheetPreCutRight"_qs, v.SheetPreCut.RightWidth, -1000);
    io.Integer(section, u"SheetPreCutLeft"_qs, v.SheetPreCut.LeftWidth, -1000);
    io.Integer(section, u"SheetPreCutTop"_qs, v.SheetPreCut.TopWidth, -1000);
    io.Integer(section, u"SheetPreCutBottom"_qs, v.SheetPreCut.BottomWidth, -1000);
    io.Boolean(section, u"AddCurfWidth"_qs, v.AddCurfWidthToSheetBase, true);
    io.Integer(section, u"OffCutsPreCutRight"_qs, v.WastePreCut.RightWidth, -1000);
    io.Integer(section, u"OffCutsPreCutLeft"_qs, v.WastePreCut.LeftWidth, -1000);
    io.Integer(section, u"OffCutsPreCutTop"_qs, v.WastePreCut.TopWidth, -1000);
    io.Integer(section, u"OffCutsPreCutBottom"_qs, v.WastePreCut.BottomWidth, -1000);
    io.Boolean(section, u"OffCutsAddCurfWidth"_qs, v.AddCurfWidthToWasteBase, false);
    io.Integer(section, u"StripBaseValue"_qs, v.StripBaseValue, 0);
    TSheetAutoWasteValues &a = v.AutoWaste;
    io.Boolean(section, u"UseWasteAutomat"_qs, a.UseWasteAutomat, false);
    io.Boolean(section, u"UseAreaCriterium"_qs, a.UseAreaCriterium, true);
    io.Boolean(section, u"UsePrecentCriterium"_qs, a.UsePrecentCriterium, true);
    io.Boolean(section, u"UseProportionalCriterium"_qs, a.UseProportionalCriterium, true);
    io.Real(section, u"SufWasteArea"_qs, a.SufWasteArea, u"0,09"_qs);
    io.Integer(section, u"SufWastePrecent"_qs, a.SufWastePrecent, 10);
    io.Integer(section, u"NominatorRelation"_qs, a.NominatorRelation, 10);
    io.Integer(section, u"DenominatorRelation"_qs, a.DeNominatorRelation, 1);
    io.EndSection(section);
}

void TGlobalSettings::exchangeDefaultItem(TSettingsIO &io, const QString &aSection, TDefaultCutItemValues &aValues,
                                          const QString &aDefaultName)
{
    io.String(aSection, u"Name"_qs, aValues.Name, aDefaultName);
    io.Millimetres(aSection, u"Width"_qs, aValues.Width, 0);
    io.Millimetres(aSection, u"Height"_qs, aValues.Height, 0);
    io.Integer(aSection, u"Count"_qs, aValues.Count, 1);
    io.EndSection(aSection);
}

namespace {

struct TGlobalSettingsSlot
{
    bool configured = false;
    TGlobalSettingsConfig config;
    IGlobalSettingsPtr root;
};

TGlobalSettingsSlot &slot()
{
    static TGlobalSettingsSlot instance;
    return instance;
}

} // namespace

TGlobalSettingsConfig DefaultGlobalSettingsConfig()
{
    const QFileInfo executable(QCoreApplication::applicationFilePath());
    TGlobalSettingsConfig config;
    config.ProgramFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    config.IniFile = config.ProgramFolder + executable.completeBaseName() + QLatin1String(".ini");
    return config;
}

void ConfigureGlobalSettings(const TGlobalSettingsConfig &aConfig)
{
    slot().configured = true;
    slot().config = aConfig;
}

IGlobalSettingsPtr GetGlobalSettings()
{
    TGlobalSettingsSlot &s = slot();
    if (!s.root)
        s.root = New<TGlobalSettings>(s.configured ? s.config : DefaultGlobalSettingsConfig());
    return s.root;
}

bool ReleaseGlobalSettings(bool aWrite, QString *aError)
{
    TGlobalSettingsSlot &s = slot();
    if (!s.root)
        return true;
    const bool saved = !aWrite || s.root->Save(aError);
    s.root = nullptr;
    return saved;
}

} // namespace kestrix
