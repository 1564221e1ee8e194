#pragma once
// Records and enumerations held by the settings groups, with the names under which the enumerations
// are stored in the initialisation file.

#include "base/uCutTypes.h"

#include <QString>

#include <array>

namespace kestrix {

enum TWindowState : std::uint8_t { wsNormal, wsMaximized };
enum TPrinterOrientation : std::uint8_t { poPortrait, poLandscape };
enum TTrimNameKind : std::uint8_t { tkNone, tkLeft, tkRight };
enum TDescriptFormatCase : std::uint8_t { dfcMinima, dfcMinimum, dfcMaximum, dfcDescriptOrv };
enum TTextAlign : std::uint8_t {
    taLeftTop,
    taCenterTop,
    taRightTop,
    taLeftCenter,
    taCenterCenter,
    taRightCenter,
    taLeftBottom,
    taCenterBottom,
    taRightBottom,
};

inline constexpr std::array<const char *, 2> kWindowStateNames{"wsNormal", "wsMax"};
inline constexpr std::array<const char *, 2> kOrientationNames{"poPortrait", "poLandscape"};
inline constexpr std::array<const char *, 9> kDimensionUnitNames{
    "duMm", "duCm", "duM", "duInches", "duFeet", "duYard", "duServiceNoUnit", "duSqM", "duSqYard"};
// The file says "Lower" and "Higher" for rounding down and up.
inline constexpr std::array<const char *, 4> kOverPrecisionActionNames{"opaDoNothing", "opaRoundMath",
                                                                      "opaRoundLower", "opaRoundHigher"};
// How the optimiser searches: the classic passes, or the deep search that spends its time on using fewer
// boards.
enum TSearchMode : std::uint8_t { smClassic, smDeep };
inline constexpr std::array<const char *, 2> kSearchModeNames{"smClassic", "smDeep"};
// The most optimiser threads a setting or an option may ask for.
inline constexpr int kMaxOptimiserThreads = 64;
inline constexpr std::array<const char *, 3> kTrimNameKindNames{"tkNone", "tkLeft", "tkRight"};
inline constexpr std::array<const char *, 4> kDescriptFormatNames{"Minima", "Minimum", "Maximum", "DescriptOrv"};
inline constexpr std::array<const char *, 9> kTextAlignNames{
    "taLeftTop",    "taCenterTop",   "taRightTop",    "taLeftCenter", "taCenterCenter",
    "taRightCenter", "taLeftBottom", "taCenterBottom", "taRightBottom"};
inline constexpr std::array<const char *, 15> kSortKindNames{
    "ciskName",  "ciskWidth",         "ciskHeight",         "ciskStructure",    "ciskCount",
    "ciskArea",  "ciskCountOfOders",  "ciskTime",           "ciskVeneerTop",    "ciskVeneerBottom",
    "ciskVeneerRight", "ciskVeneerLeft", "ciskSchemeIndex", "ciskMaterialName", "ciskModificationTime"};

struct TWindowSettings
{
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    TWindowState WindowState = wsNormal;
    int MonitorIndex = 0;
    int LibPanelWidth = -1;
    bool operator==(const TWindowSettings &) const = default;
};

// Pre-cuts trimmed from the edges of a board; negative means none.
struct TPreCutValues
{
    int RightWidth = -1000;
    int LeftWidth = -1000;
    int TopWidth = -1000;
    int BottomWidth = -1000;
    bool operator==(const TPreCutValues &) const = default;
};

// The rule for which leftovers are worth keeping as off-cuts.
struct TSheetAutoWasteValues
{
    bool UseWasteAutomat = false;
    bool UseAreaCriterium = true;
    bool UsePrecentCriterium = true;
    bool UseProportionalCriterium = true;
    double SufWasteArea = 0.09;
    int SufWastePrecent = 10;
    int NominatorRelation = 10;
    int DeNominatorRelation = 1;
    bool operator==(const TSheetAutoWasteValues &) const = default;
};

struct TDefaultStorageSheetValues
{
    QString Name;
    int Width = 0;
    int Height = 0;
    bool Structure = true;
    bool UseWasteStorage = false;
    bool UseSheetRegistry = false;
    bool ItsReel = false;
    int Count = 1;
    int Precent = 20;
    TPreCutValues SheetPreCut;
    TPreCutValues WastePreCut;
    bool AddCurfWidthToSheetBase = true;
    bool AddCurfWidthToWasteBase = false;
    int StripBaseValue = 0;
    TSheetAutoWasteValues AutoWaste;
    bool operator==(const TDefaultStorageSheetValues &) const = default;
};

// The values a new element or off-cut starts with.
struct TDefaultCutItemValues
{
    QString Name;
    int Width = 0;
    int Height = 0;
    int Count = 1;
    bool operator==(const TDefaultCutItemValues &) const = default;
};
using TDefaultCutElementValues = TDefaultCutItemValues;
using TDefaultCutWasteValues = TDefaultCutItemValues;

// Column widths of the list windows; -1 is automatic width.
struct TSheetColumnSize
{
    int LengthWidth = -1, HeightWidth = -1, StructureWidth = -1, CountWidth = -1, CountOfOrdersWidth = -1;
};
struct TSetsColumnSize
{
    int OrdersCountWidth = -1, WasCutWidth = -1, TimeWidth = -1;
};
struct TEleColumnSize
{
    int LengthWidth = -1, HeightWidth = -1, StructureWidth = -1, CountWidth = -1;
    int VeneerTopWidth = -1, VeneerBottomWidth = -1, VeneerLeftWidth = -1, VeneerRightWidth = -1;
};
struct TWasteColumnSize
{
    int LengthWidth = -1, HeightWidth = -1, CountWidth = -1;
};
struct TSolutionItemsFrameColumnSize
{
    int LengthWidth = -1, HeightWidth = -1, SchemeIndexWidth = -1, AreaWidth = -1;
};
struct TSolutionSchemesFrameColumnSize
{
    int WasteWidth = -1, CountWidth = -1, LengthWidth = -1, HeightWidth = -1;
};
struct TValuesPanelCollapsed
{
    bool CutNodeValuesPanelCollapsed = false;
    bool SchemeValuesPanelCollapsed = false;
    bool SolutionValuesPanelCollapsed = false;
};

struct TCutDisplayFontSettings
{
    QString FontName;
    int MinimalFontSize = 6;
    int MaxFontSize = 12;
    int FontSizeCount = 5;
    TTextAlign TextAlign = taCenterCenter;
};

struct TDescriptSettings
{
    TCutDisplayFontSettings FontSettings;
    bool DecreseFont = true;
    TTrimNameKind TrimNameKind = tkNone;
    TDescriptFormatCase DescriptFormat = dfcMinimum;
};

} // namespace kestrix
