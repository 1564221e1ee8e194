#pragma once
// Display unit and precisions, list and window preferences, sort orders, column widths and window
// placements.

#include "settings/uSettingsIO.h"
#include "settings/uSettingsTypes.h"
#include "settings/uTSettingsUnit.h"

#include <QSize>

namespace kestrix {

// The defaults of the code-page and password settings, which solution files depend on: the cipher's key
// is derived from the password as the default ANSI code page writes it, whatever the setting says, and a
// reader falls back on the default password.
inline constexpr char16_t kDefaultAnsiCodePage[] = u"windows-1250";
inline constexpr char16_t kDefaultSolutionFilePassword[] = u"TSurifomekavobitunx\u00e9w";

class TApplicationSettings : public TSettings
{
public:
    TApplicationSettings();

    // Reads or writes the window sections, "ApplicationSettings", the description sections and the
    // column-width sections; the root calls them in file order.
    void ExchangeWindows(TSettingsIO &aIO);
    void ExchangeApplication(TSettingsIO &aIO);
    void ExchangeDescript(TSettingsIO &aIO);
    void ExchangeColumns(TSettingsIO &aIO);

    // Keeps the previous unit, which the lists use to convert what they show.
    void SetDimensionUnit(TDimensionUnit aValue);
    TDimensionUnit GetDimensionUnit() const { return fDimensionUnit; }
    TDimensionUnit GetPrevDimensionUnit() const { return fPrevDimensionUnit; }

    KESTRIX_REPORTED_SETTING(bool, ShowUnitOnList);
    KESTRIX_REPORTED_SETTING(int, DecimalPlacesPrecsionSheetsEle);
    KESTRIX_REPORTED_SETTING(int, DecimalPlacesPrecsionVeneers);
    KESTRIX_REPORTED_SETTING(bool, BlendPlacesOnRightOfDelimiter);
    KESTRIX_REPORTED_SETTING(bool, SummaryWastePrct);

    KESTRIX_SETTING(TWindowSettings, WindowSettings);
    KESTRIX_SETTING(TWindowSettings, ArchiWindowSettings);
    KESTRIX_SETTING(TWindowSettings, VeneerChangeWindowSettings);
    KESTRIX_SETTING(TWindowSettings, VeneerListWindowsSettings);
    KESTRIX_SETTING(TWindowSettings, SolutionReportWindowSettings);
    KESTRIX_SETTING(TWindowSettings, SetsReportWindowSettings);

    KESTRIX_SETTING(bool, LogError);
    KESTRIX_SETTING(bool, VeneerChanged);
    KESTRIX_SETTING(bool, CutToolsChanged);
    KESTRIX_SETTING(bool, DescriptChanged);
    KESTRIX_SETTING(int, SpinIncrement);
    KESTRIX_SETTING(QString, ColorForTitlePanel);
    KESTRIX_SETTING(bool, UseMinusSheetCount);
    KESTRIX_SETTING(bool, BoldNewLibrarySets);
    KESTRIX_SETTING(int, QR_Width);
    KESTRIX_SETTING(int, QR_Height);
    KESTRIX_SETTING(bool, WinBeep);
    KESTRIX_SETTING(bool, OldElementFrame);
    KESTRIX_SETTING(bool, ShowTimeColumForSets);
    KESTRIX_SETTING(int, AddThickToVeneeredItem);
    KESTRIX_SETTING(int, ButtonWidth);
    KESTRIX_SETTING(bool, DoControlsTestOnOldEleFrame);

    KESTRIX_SETTING(TCutItemSortKind, SheetSortKind);
    KESTRIX_SETTING(TCutItemSortKind, SetsSortKind);
    KESTRIX_SETTING(TCutItemSortKind, SheetedItemsSortKind);
    KESTRIX_SETTING(TCutItemSortKind, SheetedWastesSortKind);
    KESTRIX_SETTING(TCutItemSortKind, LibraryItemsSortKind);
    KESTRIX_SETTING(TCutItemSortKind, VeneerSortKind);
    KESTRIX_SETTING(TCutItemSortKind, LibrarySortKind);
    KESTRIX_SETTING(TCutItemSortKind, LibraryPanelSortKind);
    KESTRIX_SETTING(TCutItemSortKind, ArchiwumSortKind);
    KESTRIX_SETTING(TCutItemSortKind, WastesSolutionItemsFrameSortKind);
    KESTRIX_SETTING(TCutItemSortKind, ElementsSolutionItemsFrameSortKind);
    KESTRIX_SETTING(TCutItemSortKind, SolutionSchemesFrameSortKind);
    KESTRIX_SETTING(bool, SetsGrupenCuted);
    KESTRIX_SETTING(bool, SheetSortRevers);
    KESTRIX_SETTING(bool, SetsSortRevers);
    KESTRIX_SETTING(bool, SheetedItemsSortRevers);
    KESTRIX_SETTING(bool, SheetedWastesSortRevers);
    KESTRIX_SETTING(bool, LibraryItemsSortRevers);
    KESTRIX_SETTING(bool, VeneerSortRevers);
    KESTRIX_SETTING(bool, LibrarySortRevers);
    KESTRIX_SETTING(bool, LibraryPanelSortRevers);
    KESTRIX_SETTING(bool, WastesSolutionItemsFrameSortRevers);
    KESTRIX_SETTING(bool, ElementsSolutionItemsFrameSortRevers);
    KESTRIX_SETTING(bool, SolutionSchemesFrameSortRevers);
    KESTRIX_SETTING(bool, ArchiwumSortRevers);
    KESTRIX_SETTING(bool, ShowDiskFileNamesForSheetsAndSets);
    KESTRIX_SETTING(bool, InvertKeysOnElementVeneerComboBoxes);
    KESTRIX_SETTING(bool, DoValidateOnExitControlsForElements);
    KESTRIX_SETTING(bool, ShowBaseWasteOnSolutionList);
    KESTRIX_SETTING(int, LeftPanelWidthOnSolutionForm);
    KESTRIX_SETTING(int, LastApplicationFontHeight);
    KESTRIX_SETTING(int, MaximumVeneerThickness);
    // Code pages of names in the library's text files (OEM) and of plain text files (ANSI).
    KESTRIX_SETTING(QString, OemCodePage);
    KESTRIX_SETTING(QString, AnsiCodePage);
    // The password solution files are enciphered with; files written with one password only read back
    // with the same one.
    KESTRIX_SETTING(QString, SolutionFilePassword);

    KESTRIX_SETTING(TDescriptSettings, DescriptSettings);

    KESTRIX_SETTING(TSheetColumnSize, SheetColumnSize);
    KESTRIX_SETTING(TSetsColumnSize, SheetSetsColumnSize);
    KESTRIX_SETTING(TSetsColumnSize, LibSetsColumnSize);
    KESTRIX_SETTING(TEleColumnSize, EleColumnSize);
    KESTRIX_SETTING(TEleColumnSize, LibColumnSize);
    KESTRIX_SETTING(TWasteColumnSize, WasteColumnSize);
    KESTRIX_SETTING(TSolutionItemsFrameColumnSize, EleSolutionColumnSize);
    KESTRIX_SETTING(TSolutionItemsFrameColumnSize, WasSolutionColumnSize);
    KESTRIX_SETTING(TSolutionSchemesFrameColumnSize, SolutionSchemesFrameColumnSize);
    KESTRIX_SETTING(TValuesPanelCollapsed, ValuesPanelCollapsed);

    // Run-time values, not kept in the file: the size of the navigation bar's drop-down lists as the
    // user last left it (empty: as large as the list needs).
    KESTRIX_SETTING(QSize, NaviPopupSize);

private:
    TDimensionUnit fDimensionUnit = duMm;
    TDimensionUnit fPrevDimensionUnit = duMm;
};

using IApplicationSettings = TApplicationSettings;
using IApplicationSettingsPtr = IPtr<TApplicationSettings>;

// Font sizes of scheme descriptions are kept in a usable range after reading.
void NormaliseFontSettings(TCutDisplayFontSettings &aFont);

} // namespace kestrix
