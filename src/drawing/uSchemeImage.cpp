/*
 * Renders one scheme of a solution into a white RGB32 image. The first overload uses a 10-pixel
 * margin on every side. The second draws inside the given margins, puts the veneer legend at the
 * top when veneers are shown, and hands the remaining rectangle, the settings and the hover table
 * to DrawScheme.
 */
#include "drawing/uSchemeImage.h"

#include "drawing/uSchemaDraw.h"

namespace kestrix {

namespace {

// The margin around the drawing and the thickness of veneer marks, in screen pixels.
constexpr int kMargin = 10;
constexpr int kVeneerThickness = 3;

} // namespace

QImage RenderSchemeImage(const ICutSolution &aSolution, int aSchemeIndex, QSize aSize,
                         const IDrawingSchemeSettings &aSettings, const ICutSchemeDrawHoverTablePtr &aHoverTable)
{
    return RenderSchemeImage(aSolution, aSchemeIndex, aSize, QMargins(kMargin, kMargin, kMargin, kMargin), aSettings,
                             aHoverTable);
}

QImage RenderSchemeImage(const ICutSolution &aSolution, int aSchemeIndex, QSize aSize, const QMargins &aMargins,
                         const IDrawingSchemeSettings &aSettings, const ICutSchemeDrawHoverTablePtr &aHoverTable)
{
    // expandedTo keeps the image at least 1 by 1 pixel for zero or negative sizes; the drawing
    // rectangle is still taken from aSize.
    QImage image(aSize.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    const IPtr<TImageCutCanvas> canvas = New<TImageCutCanvas>(image);
    TCanvasRect rect{aMargins.left(), aMargins.top(), aSize.width() - aMargins.right(),
                     aSize.height() - aMargins.bottom()};

    TDrawSchemeParams params = SchemeParamsOf(aSolution, aSchemeIndex);
    // The legend's returned height moves the scheme's top down, so the scheme is drawn below the
    // legend.
    if (aSettings.GetShowVeneer() && params.Scheme)
        rect.Top += DrawVeneerLegend(*canvas, rect, SchemeVeneerUsage(*params.Scheme), false, kVeneerThickness, false,
                                     aSettings.GetVeneerLineWidthIndex(), false);
    params.Canvas = canvas;
    params.Rect = rect;
    params.Settings = IDrawingSchemeSettingsPtr(const_cast<IDrawingSchemeSettings *>(&aSettings));
    params.VeneerThickness = kVeneerThickness;
    params.HoverTable = aHoverTable;
    DrawScheme(params);
    return image;
}

} // namespace kestrix
