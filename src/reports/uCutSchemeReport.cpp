/*
 * Chooses which schemes of a solution are printed, splits them into pages and finds for each page
 * the grid that gives the drawings the largest scale. prepare fixes the scheme list, the pages and
 * a copy of the drawing settings, and PaintPage only reads them. PaintPage lays a page out twice.
 * The first layout gives the area in which the veneer legend is painted. The second is made with
 * the legend's height and gives the cells. Then the frame and the unit footer are painted and each
 * scheme is drawn into its cell.
 */
#include "reports/uCutSchemeReport.h"

#include "base/uResourceStrings.h"
#include "drawing/uCutCanvas.h"
#include "drawing/uSchemaDraw.h"
#include "model/uDimensionCalc.h"
#include "reports/uPrintLimits.h"

#include <QFont>
#include <QFontMetrics>

#include <algorithm>

namespace kestrix {

namespace {

// The drawing keeps this far from the paper's left and top edges, in screen pixels.
constexpr int kMinimumEdge = 15;
// Thickness of veneer marks and legend samples, in screen pixels.
constexpr int kVeneerThickness = 3;
constexpr int kFooterPointSize = 8;

// A scheme counts as on a full sheet only when its material exists and GetIsMatrix is true; a
// scheme without a material falls under the off-cut setting.
bool wanted(const ICutScheme &aScheme, const TPrintSettings &aSettings)
{
    const ICutMaterialPtr material = aScheme.GetMaterial();
    const bool sheet = material && material->GetIsMatrix();
    return sheet ? aSettings.PrintSchemeForSheets : aSettings.PrintSchemeForOffCuts;
}

// A copy of the printout's drawing settings, so that the pages paint alike whenever they are painted and
// the settings themselves never change for a printout.
IDrawingSchemeSettingsPtr snapshot(const IDrawingSchemeSettingsPtr &aSource, bool aInBlack, bool aColorPrinter)
{
    const IPtr<TPrintDrawingSchemeSettings> copy = New<TPrintDrawingSchemeSettings>();
    // Without a source the copy keeps its own defaults, and only the black-and-white overrides
    // below apply.
    if (aSource) {
        TCopyDrawSettings::CopyDrawSettings(*aSource, *copy);
        copy->SetLineWidthIndex(aSource->GetLineWidthIndex());
        copy->SetVeneerLineWidthIndex(aSource->GetVeneerLineWidthIndex());
        copy->SetDrawLineInBlack(aSource->GetDrawLineInBlack());
        copy->SetColorForIndex(aSource->GetColorForIndex());
        copy->SetShowBlocks(aSource->GetShowBlocks());
    }
    // These overrides come after the copy, so they win over the source. Black printing drops only
    // the colours. A printer without colour also forces black lines.
    if (aInBlack)
        copy->SetShowColors(false);
    if (!aColorPrinter) {
        copy->SetShowColors(false);
        copy->SetDrawLineInBlack(true);
    }
    return IDrawingSchemeSettingsPtr(copy.get());
}

TCanvasRect canvasRect(const QRect &aRect)
{
    // TCanvasRect takes right and bottom as left + width and top + height, one past QRect's
    // inclusive right() and bottom(). For example, QRect(10, 20, 100, 50) gives {10, 20, 110, 70}.
    return {aRect.left(), aRect.top(), aRect.left() + aRect.width(), aRect.top() + aRect.height()};
}

QFont footerFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(kFooterPointSize);
    return font;
}

int screenToDevice(int aValue, const TPageCanvas &aCanvas)
{
    // The product is taken in 64 bits and the division truncates. If ScreenDPI() is 96, then
    // kMinimumEdge 15 at 600 dpi gives 15 × 600 ÷ 96 = 93.75, so 93 pixels.
    return int(std::int64_t(aValue) * aCanvas.Dpi.x() / ScreenDPI());
}

} // namespace

std::vector<int> SchemesToPrint(const ICutSolution &aSolution, const TPrintSettings &aSettings, int aCurrentScheme,
                                const std::optional<std::vector<int>> &aSelection)
{
    const int count = aSolution.GetSchemeCount();
    std::vector<int> schemes;
    // PrintAllScheme overrides both the selection and the current scheme. Schemes for which
    // GetScheme returns null are skipped.
    if (aSettings.PrintAllScheme) {
        for (int i = 0; i < count; ++i)
            if (const ICutSchemePtr scheme = aSolution.GetScheme(i); scheme && wanted(*scheme, aSettings))
                schemes.push_back(i);
        return schemes;
    }
    if (aSelection) {
        // The selection keeps its order and its duplicates; only out-of-range indexes are dropped.
        // With 5 schemes, {3, −1, 3} gives {3, 3}.
        for (const int index : *aSelection)
            if (index >= 0 && index < count)
                schemes.push_back(index);
        return schemes;
    }
    if (aCurrentScheme >= 0 && aCurrentScheme < count)
        schemes.push_back(aCurrentScheme);
    return schemes;
}

std::vector<TSchemePage> SchemePages(int aSchemeCount, int aPerPage, bool aOptimalizeLastSheet)
{
    // A count of 0 or less per page is taken as 1, so the loop always advances. With 7 schemes, 3
    // per page and optimising, the pages are {0,3,3}, {3,3,3} and {6,1,1}. Without optimising, the
    // last page is {6,1,3}.
    const int perPage = std::max(1, aPerPage);
    std::vector<TSchemePage> pages;
    for (int first = 0; first < aSchemeCount; first += perPage) {
        const int count = std::min(perPage, aSchemeCount - first);
        // With one scheme per page every page is full, so only grids of more than one cell can
        // shrink.
        const bool ownGrid = aOptimalizeLastSheet && perPage > 1 && count < perPage;
        pages.push_back({first, count, ownGrid ? count : perPage});
    }
    return pages;
}

int SchemeGridColumns(int aCount, QSize aArea, TMaterialSize aMaterial)
{
    // One scheme, an unknown material size or an empty area gives a single column.
    if (aCount <= 1 || aMaterial.Width <= 0 || aMaterial.Height <= 0 || aArea.width() <= 0 || aArea.height() <= 0)
        return 1;
    // Pixels × 10⁶ ÷ micrometres gives the scale in pixels per metre as an integer, precise enough
    // to compare grids.
    constexpr std::int64_t kMicrometresPerMetre = 1000000;
    int best = 1;
    long double bestCover = -1;
    for (int columns = 1; columns <= aCount; ++columns) {
        // The rows are rounded up: 5 schemes in 2 columns need 3 rows.
        const int rows = (aCount + columns - 1) / columns;
        const std::int64_t byHeight = aArea.height() * kMicrometresPerMetre / (std::int64_t(aMaterial.Height) * rows);
        const std::int64_t byWidth = aArea.width() * kMicrometresPerMetre / (std::int64_t(aMaterial.Width) * columns);
        const long double scale = std::min(byHeight, byWidth);
        // The covered part of one cell is proportional to scale² × columns × rows.
        const long double cover = scale * scale * columns * rows;
        // The >= hands ties to the larger column count. Take 2 schemes, an area of 200×100 px and
        // a material of 2 m × 1 m. One column with 2 rows gives min(50, 100) = 50, and a cover of
        // 5000. Two columns with 1 row gives min(100, 50) = 50, also 5000. So 2 columns win.
        if (cover >= bestCover) {
            bestCover = cover;
            best = columns;
        }
    }
    return best;
}

std::vector<QRect> SchemeGridCells(const QRect &aArea, int aCount, int aColumns, int aMarginPercent)
{
    std::vector<QRect> cells;
    if (aCount <= 0)
        return cells;
    // Columns are clamped to 1..aCount, so no column stays empty and no division is by zero.
    const std::int64_t c = std::clamp(aColumns, 1, aCount);
    const std::int64_t r = (aCount + c - 1) / c;
    const std::int64_t p = std::clamp(aMarginPercent, 0, 100);
    const std::int64_t width = std::max(0, aArea.width());
    const std::int64_t height = std::max(0, aArea.height());
    // The c cells and c − 1 gaps fill the width. For width 1000, c = 3 and p = 5, a cell is 1000 ×
    // 280 ÷ 900 = 311 and a gap is 10000 ÷ 300 = 33, so 3 × 311 + 2 × 33 = 999.
    const std::int64_t cellWidth = std::max<std::int64_t>(0, width * (100 * c - 2 * p * (c - 1)) / (100 * c * c));
    // A large margin makes the numerator negative. For example, p = 100 with 3 rows gives 300 −
    // 400; the size is then clamped to 0.
    const std::int64_t cellHeight = std::max<std::int64_t>(0, height * (100 * r - 2 * p * (r - 1)) / (100 * r * r));
    const std::int64_t gapWidth = 2 * p * width / (100 * c);
    const std::int64_t gapHeight = 2 * p * height / (100 * r);
    for (int i = 0; i < aCount; ++i) {
        const std::int64_t column = i % c;
        const std::int64_t row = i / c;
        // Cells go row by row from the area's top left, so the last row may be only partly filled.
        cells.emplace_back(int(aArea.left() + column * (cellWidth + gapWidth)),
                           int(aArea.top() + row * (cellHeight + gapHeight)), int(cellWidth), int(cellHeight));
    }
    return cells;
}

TCutSchemeReport::TCutSchemeReport() : TCutReport(kmpScheme, ResString(TResString::ReportTitleSchemes)) {}

void TCutSchemeReport::prepare(const TReportContext &aContext)
{
    // Clearing first means a second prepare, or one without a solution, never keeps the pages of
    // an earlier one; without a solution PageCount is 0.
    fSchemes.clear();
    fPages.clear();
    fSolution = aContext.Cursor ? aContext.Cursor->GetCutSolution() : ICutSolutionPtr();
    if (!fSolution)
        return;
    const TPrintSettings &settings = aContext.PrintSettings;
    fSchemes =
        SchemesToPrint(*fSolution, settings, aContext.Cursor->GetCurrentCutSchemeIndex(), aContext.SelectedSchemes);
    // Pages count positions in fSchemes, not scheme indexes of the solution.
    fPages = SchemePages(int(fSchemes.size()), SaneSchemesOnPage(settings.SchemeOnSheet), settings.OptimalizeLastSheet);
    fDrawingSettings = snapshot(aContext.PrintDrawingSettings, settings.PrintSchemeInBlack, aContext.Color);
    fPrintFrame = settings.PrintFrame;
    fMarginPercent = settings.SchemePrintMargin;
    // When the drawing shows descriptions, fUnit stays empty and paintFooter draws no text, only
    // the frame.
    fUnit = fDrawingSettings->GetShowDescript()
                ? QString()
                : QStringLiteral("[") + GetDimensionCalc()->DisplayUnitSymbol() + QStringLiteral("]");
}

TCutSchemeReport::TLayout TCutSchemeReport::LayoutPage(int aIndex, const TPageCanvas &aCanvas, int aLegendHeight) const
{
    TLayout layout;
    // The footer height is measured for the painter's device, so it is in the same pixels as the
    // canvas.
    layout.FooterHeight = QFontMetrics(footerFont(), aCanvas.Painter ? aCanvas.Painter->device() : nullptr).height();
    layout.Detail = aCanvas.Printable.adjusted(0, 0, 0, -layout.FooterHeight);
    layout.Drawing = layout.Detail;
    if (fPrintFrame) {
        // The frame sits one pixel less than a footer height inside Detail, and the drawing 1.5
        // footer heights inside it. With a 40-pixel footer that is 39 and 60.
        const int inset = layout.FooterHeight - 1;
        layout.Frame = layout.Detail.adjusted(inset, inset, -inset, -inset);
        const int drawingInset = layout.FooterHeight * 3 / 2;
        layout.Drawing = layout.Detail.adjusted(drawingInset, drawingInset, -drawingInset, -drawingInset);
    }
    const int edge = screenToDevice(kMinimumEdge, aCanvas);
    // The minimum edge is measured from the paper, not from the printable area. The legend's
    // height is added after it, so the legend sits between the edge and the drawings.
    layout.Drawing.setLeft(std::max(layout.Drawing.left(), aCanvas.Paper.left() + edge));
    layout.Drawing.setTop(std::max(layout.Drawing.top(), aCanvas.Paper.top() + edge));
    layout.Drawing.setTop(layout.Drawing.top() + aLegendHeight);
    // For an index outside the pages the frame, detail and drawing areas are still given, but no
    // cells.
    if (aIndex < 0 || aIndex >= PageCount() || !fSolution)
        return layout;
    const TSchemePage &page = fPages[std::size_t(aIndex)];
    const int columns = SchemeGridColumns(page.GridCount, layout.Drawing.size(), fSolution->GetMaxMaterial());
    layout.Cells = SchemeGridCells(layout.Drawing, page.GridCount, columns, fMarginPercent);
    // The grid is laid out for GridCount cells and the unused ones are dropped. A short last page
    // that is not optimised therefore keeps the cell size of a full page.
    layout.Cells.resize(std::size_t(page.Count));
    return layout;
}

int TCutSchemeReport::paintLegend(int aIndex, const TPageCanvas &aCanvas, const QRect &aArea) const
{
    // Without veneers the legend is 0 high, and the second layout equals the first.
    if (!fDrawingSettings->GetShowVeneer())
        return 0;
    const TSchemePage &page = fPages[std::size_t(aIndex)];
    // Only the elements of this page's schemes are collected, so each page's legend shows only its
    // own veneers.
    std::vector<ICutElementPtr> pieces;
    for (int i = page.First; i < page.First + page.Count; ++i) {
        const ICutSchemePtr scheme = fSolution->GetScheme(fSchemes[std::size_t(i)]);
        for (int e = 0; scheme && e < scheme->GetElementCount(); ++e)
            if (ICutElementPtr element = scheme->GetElement(e))
                pieces.push_back(element);
    }
    const IPtr<TReportCutCanvas> canvas = New<TReportCutCanvas>(aCanvas.Painter, aCanvas.Paper);
    // PaintPage takes the value returned here as the legend's height in canvas pixels.
    return DrawVeneerLegend(*canvas, canvasRect(aArea), TSearchVeneersInList::OfPieces(pieces, true), true,
                            kVeneerThickness, fDrawingSettings->GetDrawLineInBlack(),
                            fDrawingSettings->GetVeneerLineWidthIndex(), false);
}

void TCutSchemeReport::paintFooter(const TPageCanvas &aCanvas, const TLayout &aLayout) const
{
    QPainter &painter = *aCanvas.Painter;
    // A default QRect is empty, so no frame is drawn when fPrintFrame was off.
    if (!aLayout.Frame.isEmpty()) {
        painter.setPen(QPen(Qt::black, LineWidthPixels(aCanvas.Dpi.x(), fDrawingSettings->GetLineWidthIndex())));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(aLayout.Frame);
    }
    if (fUnit.isEmpty())
        return;
    painter.setFont(footerFont());
    painter.setPen(Qt::black);
    // Detail was shortened by FooterHeight from Printable, so this band fills the bottom of the
    // printable area.
    const QRect footer(aLayout.Detail.left(), aLayout.Detail.bottom() + 1, aLayout.Detail.width(),
                       aLayout.FooterHeight);
    painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, fUnit);
}

void TCutSchemeReport::PaintPage(int aIndex, const TPageCanvas &aCanvas) const
{
    if (aIndex < 0 || aIndex >= PageCount() || !fSolution || !aCanvas.Painter)
        return;
    // The legend needs the drawing area before it knows its own height, so the page is laid out
    // once without it and once with it.
    const TLayout withoutLegend = LayoutPage(aIndex, aCanvas, 0);
    const int legend = paintLegend(aIndex, aCanvas, withoutLegend.Drawing);
    const TLayout layout = LayoutPage(aIndex, aCanvas, legend);
    paintFooter(aCanvas, layout);

    const IPtr<TReportCutCanvas> canvas = New<TReportCutCanvas>(aCanvas.Painter, aCanvas.Paper);
    const TSchemePage &page = fPages[std::size_t(aIndex)];
    for (int i = 0; i < page.Count; ++i) {
        // page.First + i is a position in fSchemes; the value there is the scheme's index in the
        // solution.
        TDrawSchemeParams params = SchemeParamsOf(*fSolution, fSchemes[std::size_t(page.First + i)]);
        params.Canvas = ICutCanvasPtr(canvas.get());
        params.Rect = canvasRect(layout.Cells[std::size_t(i)]);
        params.Settings = fDrawingSettings;
        params.VeneerThickness = kVeneerThickness;
        params.DeviceSizes = true;
        params.ReportLayout = true;
        DrawScheme(params);
    }
}

} // namespace kestrix
