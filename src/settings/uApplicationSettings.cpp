/*
 * Reads and writes the application settings through a TSettingsIO, one named section at a time.
 * Small helpers tie a key and its default to a field, and each Exchange method walks its group of
 * sections and closes each one with EndSection. The same code serves both reading and writing.
 * Steps that apply only on reading check io.IsReading(): seeding the previous unit, the change
 * flags and the font normalisation. The constructor runs all four Exchange methods in reading mode
 * over an empty file, so every field starts at the default written here.
 */
#include "settings/uApplicationSettings.h"

#include <algorithm>

namespace kestrix {

namespace {



// Reads or writes a window's four position and size keys, each named by the prefix plus a fixed
// suffix, e.g. "Archi_Top". It does not end the section, so the caller must call EndSection after
// it.
void window(TSettingsIO &io, const QString &aSection, const QString &aPrefix, TWindowSettings &w,
            const TWindowSettings &aDefault)
{
    // "Letf" and "Heigth" are how the file has always spelt them.
    io.Integer(aSection, aPrefix + u"Letf"_qs, w.Left, aDefault.Left);
    io.Integer(aSection, aPrefix + u"Top"_qs, w.Top, aDefault.Top);
    io.Integer(aSection, aPrefix + u"Width"_qs, w.Width, aDefault.Width);
    io.Integer(aSection, aPrefix + u"Heigth"_qs, w.Height, aDefault.Height);
}

// The default is passed as text, the name kSortKindNames gives aDefault, while the value argument
// is always ciskTime whatever aDefault is.
void sortKind(TSettingsIO &io, const QString &aKey, TCutItemSortKind &aField, TCutItemSortKind aDefault)
{
    io.Enumeration(u"ApplicationSettings"_qs, aKey, aField, kSortKindNames, ciskTime,
                   QLatin1String(kSortKindNames[aDefault]));
}

// Both this helper and the next fix the section to "ApplicationSettings", so they only serve keys
// of that section.
void flag(TSettingsIO &io, const QString &aKey, bool &aField, bool aDefault)
{
    io.Boolean(u"ApplicationSettings"_qs, aKey, aField, aDefault);
}

void integer(TSettingsIO &io, const QString &aKey, int &aField, int aDefault)
{
    io.Integer(u"ApplicationSettings"_qs, aKey, aField, aDefault);
}

// Every width defaults to -1. The section is closed here, so the caller passes a section holding
// only these eight keys.
void eleColumns(TSettingsIO &io, const QString &aSection, TEleColumnSize &c)
{
    io.Integer(aSection, u"EleLengthWidth"_qs, c.LengthWidth, -1);
    io.Integer(aSection, u"EleHeightWidth"_qs, c.HeightWidth, -1);
    io.Integer(aSection, u"EleStructureWidth"_qs, c.StructureWidth, -1);
    io.Integer(aSection, u"EleCountWidth"_qs, c.CountWidth, -1);
    io.Integer(aSection, u"EleVeneerTopWidth"_qs, c.VeneerTopWidth, -1);
    io.Integer(aSection, u"EleVeneerBottomWidth"_qs, c.VeneerBottomWidth, -1);
    io.Integer(aSection, u"EleVeneerLeftWidth"_qs, c.VeneerLeftWidth, -1);
    io.Integer(aSection, u"EleVeneerRightWidth"_qs, c.VeneerRightWidth, -1);
    io.EndSection(aSection);
}

// Shared by the elements and the wastes frame sections, which therefore use identical key names
// under different sections.
void solutionItemColumns(TSettingsIO &io, const QString &aSection, TSolutionItemsFrameColumnSize &c)
{
    io.Integer(aSection, u"SolutionItemsFrameColumnSize_LengthWidth"_qs, c.LengthWidth, -1);
    io.Integer(aSection, u"SolutionItemsFrameColumnSize_HeightWidth"_qs, c.HeightWidth, -1);
    io.Integer(aSection, u"SolutionItemsFrameColumnSize_SchemeIndexWidth"_qs, c.SchemeIndexWidth, -1);
    io.Integer(aSection, u"SolutionItemsFrameColumnSize_AreaWidth"_qs, c.AreaWidth, -1);
    io.EndSection(aSection);
}

} // namespace

TApplicationSettings::TApplicationSettings()
{
    // A group made without a file holds the file's defaults.
    TIniFile empty;
    // Reading from a file with no keys makes every Integer, Boolean, String and Enumeration call
    // store its default into the field.
    TSettingsIO io(empty, TSettingsIO::Reading, QString(), QString());
    ExchangeWindows(io);
    ExchangeApplication(io);
    ExchangeDescript(io);
    ExchangeColumns(io);
}

void TApplicationSettings::SetDimensionUnit(TDimensionUnit aValue)
{
    // The previous unit is recorded before the equality check. Setting duMm and then duMm again
    // leaves both values at duMm, while going from duMm to another unit keeps duMm as the previous
    // one and calls Changed. A repeated call with the same unit still makes previous equal
    // current, without calling Changed.
    fPrevDimensionUnit = fDimensionUnit;
    if (fDimensionUnit == aValue)
        return;
    fDimensionUnit = aValue;
    Changed();
}

void TApplicationSettings::ExchangeWindows(TSettingsIO &io)
{
    // The main window's section name starts with a space, as the dialog sections built below do.
    const QString main(u" WindowSettings"_qs);
    // Only Left, Top, Width and Height come from these defaults. WindowState and MonitorIndex are
    // exchanged next with their own defaults (wsNormal, 1).
    window(io, main, QString(), fWindowSettings, {20, 20, 1100, 740, wsNormal, 1, -1});
    io.Enumeration(main, u"WindowState"_qs, fWindowSettings.WindowState, kWindowStateNames, wsNormal,
                   u"wsNormal"_qs);
    io.Integer(main, u"MonitorIndex"_qs, fWindowSettings.MonitorIndex, 1);
    io.Integer(main, u"LibraryPanelWidth"_qs, fWindowSettings.LibPanelWidth, -1);
    io.EndSection(main);

    // One row per dialog window: its key prefix, the field it fills, and its unscaled default
    // width and height.
    struct TDialogWindow
    {
        const char16_t *prefix;
        TWindowSettings *field;
        int width, height;
    };
    const TDialogWindow dialogs[] = {
        {u"Archi_", &fArchiWindowSettings, 540, 700},
        {u"ChangeVeneer_", &fVeneerChangeWindowSettings, 445, 531},
        {u"ListVeneer_", &fVeneerListWindowsSettings, 445, 531},
        {u"SolutionReport_", &fSolutionReportWindowSettings, 535, 631},
        {u"SetsReport_", &fSetsReportWindowSettings, 583, 613},
    };
    for (const TDialogWindow &d : dialogs) {
        const QString prefix = QString::fromUtf16(d.prefix);
        // Builds names such as " Archi_WindowSettings", whose keys then become "Archi_Letf",
        // "Archi_Width" and so on.
        const QString section = u" "_qs + prefix + u"WindowSettings"_qs;
        // Dialogs default to position 230,30. Their width and height go through io.DpiScaled, so
        // the Archi default of 540 by 700 grows with the display scaling, while the main window's
        // 1100 by 740 above is used unscaled.
        TWindowSettings defaults{230, 30, io.DpiScaled(d.width), io.DpiScaled(d.height), wsNormal, 0, -1};
        window(io, section, prefix, *d.field, defaults);
        io.EndSection(section);
    }
}

void TApplicationSettings::ExchangeApplication(TSettingsIO &io)
{
    const QString section(u"ApplicationSettings"_qs);
    io.Enumeration(section, u"DimensionUnit"_qs, fDimensionUnit, kDimensionUnitNames, duMm, u"duMm"_qs);
    // On reading, the previous unit is set equal to the loaded one, so no conversion from an
    // earlier unit is pending right after a load.
    if (io.IsReading())
        fPrevDimensionUnit = fDimensionUnit;
    flag(io, u"ShowUnitOnList"_qs, fShowUnitOnList, true);
    flag(io, u"LogError"_qs, fLogError, false);
    // The change flags are set by other tools and only read here.
    if (io.IsReading()) {
        flag(io, u"Veneer"_qs, fVeneerChanged, false);
        flag(io, u"CutTools"_qs, fCutToolsChanged, false);
        flag(io, u"Descript"_qs, fDescriptChanged, false);
    }
    integer(io, u"SpinIncrement"_qs, fSpinIncrement, 10);
    // The key names keep their spelling ("Precsion"), since the key text is what is looked up in
    // the file.
    integer(io, u"DecimalPrecsionFromMMSheetsAndElements"_qs, fDecimalPlacesPrecsionSheetsEle, 0);
    integer(io, u"DecimalPrecsionFromMMVeneers"_qs, fDecimalPlacesPrecsionVeneers, 0);
    flag(io, u"BlendPlacesOnRightOfDelimiter"_qs, fBlendPlacesOnRightOfDelimiter, false);
    io.String(section, u"ColorForTitlePanelHexInString"_qs, fColorForTitlePanel, u"F0CFB6"_qs);
    flag(io, u"UseMinusSheetCount"_qs, fUseMinusSheetCount, false);
    flag(io, u"BoldNewLibrarySets"_qs, fBoldNewLibrarySets, false);
    integer(io, u"BMP_QR_Width"_qs, fQR_Width, 350);
    integer(io, u"BMP_QR_Height"_qs, fQR_Height, 120);
    flag(io, u"WinBeep"_qs, fWinBeep, true);
    flag(io, u"OldElementFrame"_qs, fOldElementFrame, false);
    flag(io, u"ShowTimeColumForSets"_qs, fShowTimeColumForSets, false);
    integer(io, u"AddThickToVeneeredItem"_qs, fAddThickToVeneeredItem, 0);
    integer(io, u"ButtonWidth"_qs, fButtonWidth, -1);
    flag(io, u"DoControlsTestOnOldEleFrame"_qs, fDoControlsTestOnOldEleFrame, true);

    // Most sort kinds default to ciskTime. The sheet list defaults to name order and the three
    // solution frames default to scheme-index order.
    sortKind(io, u"SheetSortKind"_qs, fSheetSortKind, ciskName);
    sortKind(io, u"SetsSortKind"_qs, fSetsSortKind, ciskTime);
    sortKind(io, u"ItemsSortKind"_qs, fSheetedItemsSortKind, ciskTime);
    sortKind(io, u"WastesItemsSortKind"_qs, fSheetedWastesSortKind, ciskTime);
    sortKind(io, u"LibraryItemsSortKind"_qs, fLibraryItemsSortKind, ciskTime);
    sortKind(io, u"VeneerSortKind"_qs, fVeneerSortKind, ciskTime);
    sortKind(io, u"LibrarySortKind"_qs, fLibrarySortKind, ciskTime);
    sortKind(io, u"LibraryPanelSortKind"_qs, fLibraryPanelSortKind, ciskTime);
    sortKind(io, u"ArchiwumSortKind"_qs, fArchiwumSortKind, ciskTime);
    sortKind(io, u"WastesSolutionItemsFrameSortKind"_qs, fWastesSolutionItemsFrameSortKind, ciskSchemeIndex);
    sortKind(io, u"ElementsSolutionItemsFrameSortKind"_qs, fElementsSolutionItemsFrameSortKind, ciskSchemeIndex);
    sortKind(io, u"SolutionSchemesFrameSortKind"_qs, fSolutionSchemesFrameSortKind, ciskSchemeIndex);
    flag(io, u"SetsGrupenCuted"_qs, fSetsGrupenCuted, true);

    flag(io, u"SheetSortRevers"_qs, fSheetSortRevers, false);
    flag(io, u"SetsSortRevers"_qs, fSetsSortRevers, false);
    flag(io, u"ItemsSortRevers"_qs, fSheetedItemsSortRevers, false);
    flag(io, u"SheetedWastesSortRevers"_qs, fSheetedWastesSortRevers, false);
    flag(io, u"LibraryItemsSortRevers"_qs, fLibraryItemsSortRevers, false);
    flag(io, u"VeneerSortRevers"_qs, fVeneerSortRevers, false);
    flag(io, u"LibrarySortRevers"_qs, fLibrarySortRevers, false);
    flag(io, u"LibraryPanelSortRevers"_qs, fLibraryPanelSortRevers, false);
    flag(io, u"WastesSolutionItemsFrameSortRevers"_qs, fWastesSolutionItemsFrameSortRevers, false);
    flag(io, u"ElementsSolutionItemsFrameSortRevers"_qs, fElementsSolutionItemsFrameSortRevers, false);
    flag(io, u"SolutionSchemesFrameSortRevers"_qs, fSolutionSchemesFrameSortRevers, false);
    flag(io, u"ArchiwumSortRevers"_qs, fArchiwumSortRevers, false);

    flag(io, u"ShowDiskFileNamesForSheetsAndSets"_qs, fShowDiskFileNamesForSheetsAndSets, false);
    flag(io, u"InvertKeysOnElementVeneerComboBoxes"_qs, fInvertKeysOnElementVeneerComboBoxes, false);
    flag(io, u"DoValidateOnExitControlsForElements"_qs, fDoValidateOnExitControlsForElements, false);
    flag(io, u"ShowBaseWasteOnSolutionList"_qs, fShowBaseWasteOnSolutionList, false);
    integer(io, u"LeftPanelWidthOnSolutionForm"_qs, fLeftPanelWidthOnSolutionForm, -1);
    integer(io, u"LastApplicationFontHeight"_qs, fLastApplicationFontHeight, -11);
    integer(io, u"MaximumVeneerThickness_In_MM"_qs, fMaximumVeneerThickness, 10);
    io.String(section, u"OemCodePage"_qs, fOemCodePage, u"IBM852"_qs);
    // Both defaults come from the constants in the header, which solution files rely on.
    io.String(section, u"AnsiCodePage"_qs, fAnsiCodePage, QString::fromUtf16(kDefaultAnsiCodePage));
    io.String(section, u"SolutionFilePassword"_qs, fSolutionFilePassword,
              QString::fromUtf16(kDefaultSolutionFilePassword));
    io.EndSection(section);
}

void TApplicationSettings::ExchangeDescript(TSettingsIO &io)
{
    const QString section(u"DescriptSettings"_qs);
    io.Boolean(section, u"Descript_DecreseFont"_qs, fDescriptSettings.DecreseFont, true);
    io.Enumeration(section, u"Descript_TrimNameKind"_qs, fDescriptSettings.TrimNameKind, kTrimNameKindNames, tkNone,
                   u"tkNone"_qs);
    io.Enumeration(section, u"Descript_DescriptFormatCase"_qs, fDescriptSettings.DescriptFormat, kDescriptFormatNames,
                   dfcMaximum, u"Minimum"_qs);
    io.EndSection(section);

    const QString fontSection(u"DescriptionSettingsFont"_qs);
    TCutDisplayFontSettings &font = fDescriptSettings.FontSettings;
    io.String(fontSection, u"FontName"_qs, font.FontName, u"Arial"_qs);
    io.Integer(fontSection, u"MinFontSize"_qs, font.MinimalFontSize, 6);
    io.Integer(fontSection, u"MaxFontSize"_qs, font.MaxFontSize, 12);
    io.Integer(fontSection, u"FontSizeCount"_qs, font.FontSizeCount, 5);
    io.Enumeration(fontSection, u"TextAlign"_qs, font.TextAlign, kTextAlignNames, taLeftCenter,
                   u"taCenterCenter"_qs);
    io.EndSection(fontSection);
    // Normalisation only follows a read. On writing, the font values are stored exactly as they
    // are held.
    if (io.IsReading())
        NormaliseFontSettings(font);
}

void TApplicationSettings::ExchangeColumns(TSettingsIO &io)
{
    // One QString is reused and reassigned for each section that follows. Each group is closed
    // before the name changes.
    QString section(u"ListOfSheetWindow_ColumnsWidth"_qs);
    io.Integer(section, u"LengthWidth"_qs, fSheetColumnSize.LengthWidth, -1);
    io.Integer(section, u"HeightWidth"_qs, fSheetColumnSize.HeightWidth, -1);
    io.Integer(section, u"StructureWidth"_qs, fSheetColumnSize.StructureWidth, -1);
    io.Integer(section, u"CountWidth_Sheets"_qs, fSheetColumnSize.CountWidth, -1);
    io.Integer(section, u"CountOfOrdersWidth"_qs, fSheetColumnSize.CountOfOrdersWidth, -1);
    io.EndSection(section);

    section = u"SheetOrdersWindow_ColumnsWidth"_qs;
    io.Integer(section, u"CountWidth_Orders"_qs, fSheetSetsColumnSize.OrdersCountWidth, -1);
    io.Integer(section, u"WasOrToCutWidth"_qs, fSheetSetsColumnSize.WasCutWidth, -1);
    io.Integer(section, u"TimeOfModificationWidth"_qs, fSheetSetsColumnSize.TimeWidth, -1);
    io.EndSection(section);

    section = u"LibOrdersWindow_ColumnsWidth"_qs;
    io.Integer(section, u"CountWidth_Orders"_qs, fLibSetsColumnSize.OrdersCountWidth, -1);
    io.EndSection(section);

    // The sheet and library element tables use the same key names and differ only by section.
    eleColumns(io, u"SheetsElementsWindow_ColumnsWidth"_qs, fEleColumnSize);
    eleColumns(io, u"LibraryElementsWindow_ColumnsWidth"_qs, fLibColumnSize);

    section = u"WastesWindow_ColumnsWidth"_qs;
    io.Integer(section, u"WasteLengthWidth"_qs, fWasteColumnSize.LengthWidth, -1);
    io.Integer(section, u"WasteHeightWidth"_qs, fWasteColumnSize.HeightWidth, -1);
    io.Integer(section, u"WasteCountWidth"_qs, fWasteColumnSize.CountWidth, -1);
    io.EndSection(section);

    solutionItemColumns(io, u"SolutionElementsFrameColumnSize"_qs, fEleSolutionColumnSize);
    solutionItemColumns(io, u"SolutionWastesFrameColumnSize"_qs, fWasSolutionColumnSize);

    section = u"SolutionSchemesFrameColumnSize"_qs;
    TSolutionSchemesFrameColumnSize &s = fSolutionSchemesFrameColumnSize;
    io.Integer(section, u"SolutionSchemesFrameColumnSize_WasteWidth"_qs, s.WasteWidth, -1);
    io.Integer(section, u"SolutionSchemesFrameColumnSize_CountWidth"_qs, s.CountWidth, -1);
    io.Integer(section, u"SolutionSchemesFrameColumnSize_LengthWidth"_qs, s.LengthWidth, -1);
    io.Integer(section, u"SolutionSchemesFrameColumnSize_HeightWidth"_qs, s.HeightWidth, -1);
    io.EndSection(section);

    section = u"ValuesPanelCollapsedStatus"_qs;
    io.Boolean(section, u"CutNodeValuesPanelCollapsed"_qs, fValuesPanelCollapsed.CutNodeValuesPanelCollapsed, false);
    io.Boolean(section, u"SchemeValuesPanelCollapsed"_qs, fValuesPanelCollapsed.SchemeValuesPanelCollapsed, false);
    io.Boolean(section, u"SolutionValuesPanelCollapsed"_qs, fValuesPanelCollapsed.SolutionValuesPanelCollapsed,
               false);
    io.EndSection(section);
}

void NormaliseFontSettings(TCutDisplayFontSettings &aFont)
{
    // When the maximum is below the minimum, nothing is changed, not even a minimum below 1.
    if (aFont.MaxFontSize < aFont.MinimalFontSize)
        return;
    // The minimum is raised to 1 before the difference is taken, so the count below is computed
    // against the adjusted minimum.
    aFont.MinimalFontSize = std::max(aFont.MinimalFontSize, 1);
    // The count is at least max - min - 1 and is then held to 1..5. With min 6, max 12 and count
    // 5, the floor is 5 and the count stays 5. With min 6, max 20 and count 2, the floor is 13,
    // which is clamped to 5. With min 0, max 3 and count 0, min becomes 1, the floor is 1 and the
    // count ends at 1.
    aFont.FontSizeCount = std::max(aFont.FontSizeCount, aFont.MaxFontSize - aFont.MinimalFontSize - 1);
    aFont.FontSizeCount = std::clamp(aFont.FontSizeCount, 1, 5);
}

} // namespace kestrix
