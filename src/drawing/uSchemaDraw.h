#pragma once
// Draws one cutting scheme onto a cut canvas inside a pixel rectangle: the sheet outline, every element
// and waste with its fill, the cuts as lines or kerf bands, names and dimensions fitted into the pieces,
// veneer marks along element edges, element index numbers, the pre-cut annotations around the sheet,
// the description band at the bottom and the repetition mark; and the veneer legend drawn above it.
//
// Everything inside the scheme is placed in model lengths (micrometres) and drawn through a scaler, so
// a scheme looks alike on the screen, in a bitmap and on paper.

#include "drawing/uCutCanvas.h"
#include "drawing/uCutSchemeDrawHoverTable.h"
#include "settings/uDrawingSchemeSettings.h"
#include "solution/uCutSolution.h"
#include "solution/uVeneerUsage.h"

#include <QString>

#include <cstdint>

namespace kestrix {

// Everything one drawing of a scheme needs.
struct TDrawSchemeParams
{
    ICutSchemePtr Scheme;
    // Gives the library sheet (its pre-cuts and material name), the kerf, the set name and the element
    // list that index numbers count in.
    ICutTaskPtr CutTask;
    ICutCanvasPtr Canvas;
    // The target rectangle in surface pixels.
    TCanvasRect Rect;
    IDrawingSchemeSettingsPtr Settings;
    // The largest material of the solution: all its schemes share one scale when the settings say so.
    TMaterialSize ReferenceSize;
    // The kerf is already part of the pre-cut widths (the solution's flag for the scheme's kind of
    // material: sheets or off-cuts).
    bool CurfWasAddedToBase = false;
    // For the description band.
    int CurrentSchemeIndex = 0;
    int SchemeCount = 0;
    int MaterialCount = 0;
    TOptimalizationType Optimalization = otPercent;
    // Thickness of the veneer marks in screen pixels.
    int VeneerThickness = 3;
    // Cleared first, then given one item per drawn piece and cut; may be null.
    ICutSchemeDrawHoverTablePtr HoverTable;
    // Printing: lengths given in screen pixels are converted to the device, and veneer marks follow the
    // settings' draw-in-black.
    bool DeviceSizes = false;
    // Printed report layout (where the repetition mark goes).
    bool ReportLayout = false;
};

// The parameters for drawing scheme aSchemeIndex of aSolution with the solution's reference size,
// kerf flag and description values; the caller adds the canvas, rectangle, settings and hover table.
TDrawSchemeParams SchemeParamsOf(const ICutSolution &aSolution, int aSchemeIndex);

// Draws one scheme. Odd data (no scheme, no root, a zero-size rectangle or material) draws what it can
// and never fails.
void DrawScheme(const TDrawSchemeParams &aParams);

// Where the texts of one piece went, so that equal pieces of one scheme are fitted once. Positions and
// sizes are model lengths from the top-left corner of the piece's text area.
struct TCutItemTextPlace
{
    bool DrawItem = false; // a layout was found
    // The key.
    QString CutItemName;
    std::int32_t CutItemWidth = 0;
    std::int32_t CutItemHeight = 0;
    QString CutItemWidthText;
    QString CutItemHeightText;
    std::int64_t AreaWidth = 0;
    std::int64_t AreaHeight = 0;
    bool SmallerStart = false;
    // The outcome.
    QString WriteName;
    QString WriteWidth;
    QString WriteHeight;
    int WriteNameFontIdx = 0;
    int WriteDimFontIdx = 0;
    std::int64_t WriteNamePixelL = 0, WriteNamePixelT = 0, WriteNamePixelW = 0, WriteNamePixelH = 0;
    std::int64_t WriteWidthPixelL = 0, WriteWidthPixelT = 0, WriteWidthPixelW = 0, WriteWidthPixelH = 0;
    std::int64_t WriteHeightPixelL = 0, WriteHeightPixelT = 0, WriteHeightPixelW = 0, WriteHeightPixelH = 0;
};

// The annotation of one pre-cut: empty unless aWidth > 0, or aWidth = 0 and the kerf is not yet part of
// it; the kerf added when it is not; "label: +width unit", "label: -number" or "label: 0 (curf only)".
QString BuildPrecutText(const QString &aLabel, std::int32_t aWidth, std::int32_t aKerf, bool aKerfAlreadyAdded);

// A light colour made from a name: equal names give equal colours.
TColor ColorFromName(const QString &aName);

// Draws the legend of aUsage's veneers (the ones of the veneer list, in its order) in rows centred in
// aRect: a design sample aSampleHeight high and 50 wide, then the name. Sizes are screen pixels,
// converted to the surface when aConvert. aInBlack paints the samples black (printing in black).
// Returns the height used, 0 when no veneer is used.
int DrawVeneerLegend(ICutCanvas &aCanvas, const TCanvasRect &aRect, const TSearchVeneersInList &aUsage, bool aConvert,
                     int aSampleHeight, bool aInBlack, int aLineWidthIndex, bool aTopGap);

// The veneers on the element leaves of aScheme ("no veneer" left out), for the legend.
TSearchVeneersInList SchemeVeneerUsage(const ICutScheme &aScheme);

} // namespace kestrix
