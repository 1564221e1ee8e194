/*
 * Draws a small schematic of an element onto a cut canvas. PaintElementPreview scales the
 * element's rectangle to fit, keeping its proportions, and centres it inside a margin left free
 * for labels. It then fills and frames the rectangle, marks each veneered edge in a strip just
 * inside it, and writes the length above and the width rotated at the left. TElementPreview keeps
 * the latest data and repaints by drawing through a TImageCutCanvas into an image, which it then
 * copies onto the widget.
 */
#include "ui/uElementPreview.h"

#include "drawing/uScaller.h"
#include "drawing/uVeneerDesigns.h"
#include "model/uDimensionCalc.h"
#include "model/uVeneer.h"

#include <QPainter>

#include <algorithm>

namespace kestrix {

namespace {

constexpr std::int32_t kFontSize = 8;
constexpr std::int32_t kGap = 4;
constexpr TColor kFrameColor = 0x000000;

// An edge is drawn only when it has a veneer and that veneer's ID is not kNoVeneerID.
bool marked(const IVeneerPtr &aVeneer)
{
    return aVeneer && aVeneer->GetID() != kNoVeneerID;
}

// One edge's mark inside the element's rectangle; a kind without a design gets a plain line in its colour.
void paintMark(ICutCanvas &aCanvas, IScaller &aScaller, const IVeneerPtr &aVeneer, const TSchemeRect &aStrip,
               TVeneerPaintOrientation aOrientation)
{
    if (!marked(aVeneer))
        return;
    const int lineWidth = 3;
    // A veneer with a known design is drawn with that design; any other gets a plain line in its
    // colour along the middle of its strip.
    if (VeneerDesign(aVeneer->GetDesignIndex())) {
        PaintVeneerDesign(aVeneer->GetDesignIndex(), aStrip, aScaller, aOrientation, aVeneer->GetColor(), lineWidth);
        return;
    }
    if (aOrientation == vpoHorizontal) {
        const std::int32_t y = aStrip.Top + std::int32_t(aStrip.Height() / 2);
        aCanvas.DrawLine(aStrip.Left, y, aStrip.Right, y, lineWidth, aVeneer->GetColor());
    } else {
        const std::int32_t x = aStrip.Left + std::int32_t(aStrip.Width() / 2);
        aCanvas.DrawLine(x, aStrip.Top, x, aStrip.Bottom, lineWidth, aVeneer->GetColor());
    }
}

} // namespace

TCanvasRect PaintElementPreview(const ICutCanvasPtr &aCanvas, const TElementPreviewData &aData)
{
    // Missing or non-positive dimensions draw nothing and return an empty rectangle; this also
    // keeps the divisions below from dividing by zero.
    if (!aCanvas || !aData.Length || !aData.Width || *aData.Length <= 0 || *aData.Width <= 0)
        return {};
    ICutCanvas &canvas = *aCanvas;
    canvas.SetFontSize(kFontSize);
    canvas.SetFontColor(kFrameColor);
    canvas.SetFontAlpha(255);
    const IDimensionCalcPtr calc = GetDimensionCalc();
    const QString lengthText = calc->LengthText(*aData.Length);
    const QString widthText = calc->LengthText(*aData.Width);
    const std::int32_t textHeight = canvas.TextHeight(lengthText);
    // The margin holds a label plus a gap on each side of it, and it is taken off both sides of
    // the canvas.
    const std::int32_t margin = textHeight + 2 * kGap;
    // 64-bit room keeps the products below from overflowing for large lengths.
    const std::int64_t roomX = std::int64_t(canvas.GetWidth()) - 2 * margin;
    const std::int64_t roomY = std::int64_t(canvas.GetHeight()) - 2 * margin;
    if (roomX < 2 || roomY < 2)
        return {};
    // The larger of the two ratios decides, so the element keeps its proportions inside the room.
    std::int64_t w = roomX;
    // Example: room 200 x 100, length 1000 and width 300 give h = 60, which fits. With width 800,
    // h = 160 exceeds 100, so h becomes 100 and w = 100 * 1000 / 800 = 125.
    std::int64_t h = std::max<std::int64_t>(1, roomX * *aData.Width / *aData.Length);
    if (h > roomY) {
        h = roomY;
        w = std::max<std::int64_t>(1, roomY * *aData.Length / *aData.Width);
    }
    TCanvasRect rect;
    // The rectangle is centred on the whole canvas, so the margin stays equal on opposite sides.
    rect.Left = std::int32_t((canvas.GetWidth() - w) / 2);
    rect.Top = std::int32_t((canvas.GetHeight() - h) / 2);
    rect.Right = rect.Left + std::int32_t(w);
    rect.Bottom = rect.Top + std::int32_t(h);

    canvas.SetFillKind(fkElement);
    canvas.SetColor(aData.Fill);
    canvas.SetLineWidth(2);
    canvas.DrawRect(rect.Left, rect.Top, rect.Right, rect.Bottom, kFrameColor, true);

    // a is the veneer strip thickness and b a 2-pixel inset, both in canvas units. Each strip also
    // stops a short of the neighbouring edges, so horizontal and vertical strips never overlap at
    // the corners.
    const std::int32_t a = canvas.ScreenToCanvas(kPreviewVeneerThickness);
    const std::int32_t b = canvas.ScreenToCanvas(2);
    TScaller scaller(aCanvas);
    paintMark(canvas, scaller, aData.Top, {rect.Left + a, rect.Top + b, rect.Right - a, rect.Top + a + b},
              vpoHorizontal);
    paintMark(canvas, scaller, aData.Bottom, {rect.Left + a, rect.Bottom - a - b, rect.Right - a, rect.Bottom - b},
              vpoHorizontal);
    paintMark(canvas, scaller, aData.Left, {rect.Left + b, rect.Top + a, rect.Left + a + b, rect.Bottom - a},
              vpoVertical);
    paintMark(canvas, scaller, aData.Right, {rect.Right - a - b, rect.Top + a, rect.Right - b, rect.Bottom - a},
              vpoVertical);

    canvas.SetTextAlign(taCenterCenter);
    // The length is centred above the rectangle, and the width is centred on its left side, turned
    // by 90 degrees.
    canvas.TextOut(rect.Left + std::int32_t(w / 2), rect.Top - kGap - textHeight / 2, lengthText);
    canvas.TextOutAngle(rect.Left - kGap - textHeight / 2, rect.Top + std::int32_t(h / 2), widthText, 90);
    // Returns the rectangle the element was drawn in.
    return rect;
}

TElementPreview::TElementPreview(QWidget *aParent) : QWidget(aParent)
{
    setObjectName(QStringLiteral("ElementPreview"));
    setMinimumSize(160, 110);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TElementPreview::SetData(const TElementPreviewData &aData)
{
    // Only stores the data and schedules a repaint; drawing happens in paintEvent.
    fData = aData;
    update();
}

QSize TElementPreview::sizeHint() const
{
    return {220, 140};
}

void TElementPreview::paintEvent(QPaintEvent *)
{
    // A fresh image in the widget's base colour is drawn on each paint, so nothing from an earlier
    // picture remains.
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(palette().color(QPalette::Base));
    {
        // The canvas lives in its own scope, which ends before the image is copied onto the
        // widget.
        const TImageCutCanvasPtr canvas = New<TImageCutCanvas>(image);
        PaintElementPreview(canvas, fData);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

} // namespace kestrix
