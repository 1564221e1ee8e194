#include "drawing/uCutCanvas.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kestrix {

namespace {

// The size used when no font size was set: GDI-style canvases pick a default for height 0, and Qt
// refuses a zero point size.
constexpr int kDefaultFontPointSize = 8;

// Rounds to nearest with halves to even, as the hatch step is defined.
int roundHalfEven(double aValue)
{
    return static_cast<int>(std::nearbyint(aValue));
}

// Smallest multiple of aStep at or above aValue (aStep > 0, aValue of either sign).
std::int64_t firstMultipleAtOrAbove(std::int64_t aValue, std::int64_t aStep)
{
    std::int64_t quotient = aValue / aStep;
    if (quotient * aStep < aValue)
        ++quotient;
    return quotient * aStep;
}

// Pixels X1 ≤ x < X2, Y1 ≤ y < Y2 of two corners given in either order.
QRect pixelRect(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2)
{
    const int left = std::min(aX1, aX2);
    const int top = std::min(aY1, aY2);
    return QRect(left, top, std::max(aX1, aX2) - left, std::max(aY1, aY2) - top);
}

// Horizontal anchoring by the column of the alignment: left, centre, right.
int alignColumn(TTextAlign aAlign)
{
    return static_cast<int>(aAlign) % 3;
}

// Vertical anchoring by the row of the alignment: top, middle, bottom.
int alignRow(TTextAlign aAlign)
{
    return static_cast<int>(aAlign) / 3;
}

Qt::Alignment qtAlignment(TTextAlign aAlign)
{
    static constexpr Qt::AlignmentFlag kColumns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static constexpr Qt::AlignmentFlag kRows[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return kColumns[alignColumn(aAlign)] | kRows[alignRow(aAlign)];
}

// Standard 8 x 8 ordered-dither matrix: any prefix of its ranks spreads evenly over the tile.
constexpr int kDither[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},   {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},   {63, 31, 55, 23, 61, 29, 53, 21},
};

} // namespace

int ClampLineWidthIndex(int aIndex)
{
    return std::clamp(aIndex, 0, kMaxLineWidthIndex);
}

int LineWidthPixels(int aHorizontalDpi, int aIndex)
{
    // Points to pixels with 3528 / 254000 for 1 / 72, rounded up, in exact integer arithmetic on the
    // table's widths in hundredths of a point.
    static constexpr std::array<std::int64_t, 12> kHundredths{0, 5, 10, 25, 50, 75, 100, 125, 150, 200, 250, 400};
    const std::int64_t numerator = std::int64_t(aHorizontalDpi) * kHundredths[ClampLineWidthIndex(aIndex)] * 3528;
    const std::int64_t denominator = 254000 * 100;
    if (numerator <= 0)
        return 0;
    return static_cast<int>((numerator + denominator - 1) / denominator);
}

int HatchStep(int aVerticalDpi)
{
    return 2 * roundHalfEven(aVerticalDpi * 1000.0 / 25400.0);
}

int DotStep(int aHatchStep)
{
    return aHatchStep * 4 / 5;
}

int ScreenDPI()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 96;
    const int dpi = qRound(screen->logicalDotsPerInch());
    return dpi > 0 ? dpi : 96;
}

QColor ColorToQColor(TColor aColor)
{
    return QColor(static_cast<int>(aColor & 0xFF), static_cast<int>((aColor >> 8) & 0xFF),
                  static_cast<int>((aColor >> 16) & 0xFF));
}

QImage HatchTile(int aPercent, const QColor &aColor)
{
    const int filled = qRound(std::clamp(aPercent, 0, 100) * 64 / 100.0);
    QImage tile(8, 8, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    QColor opaque = aColor;
    opaque.setAlpha(255);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (kDither[y][x] < filled)
                tile.setPixelColor(x, y, opaque);
    return tile;
}

int HatchPercentForAlpha(int aAlpha)
{
    struct TStep
    {
        int upTo;
        int percent;
    };
    static constexpr TStep kSteps[] = {{13, 5},   {25, 10},  {50, 20},  {64, 25},  {77, 30},  {102, 40},
                                       {128, 50}, {153, 60}, {179, 70}, {192, 75}, {205, 80}, {230, 90}};
    for (const TStep &step : kSteps)
        if (aAlpha <= step.upTo)
            return step.percent;
    return 90;
}

// ---------------------------------------------------------------------------------------------------

TPainterCutCanvas::TPainterCutCanvas(QPainter *aPainter, QSize aSize)
{
    Attach(aPainter, aSize);
}

void TPainterCutCanvas::Attach(QPainter *aPainter, QSize aSize)
{
    fPainter = aPainter;
    fSize = aSize;
}

QPoint TPainterCutCanvas::GetDPI() const
{
    const QPaintDevice *device = fPainter->device();
    int x = device ? device->logicalDpiX() : 96;
    int y = device ? device->logicalDpiY() : 96;
    // A painter that scales its coordinates draws in logical units: report their resolution, as a
    // scaling mapping mode does.
    const QTransform transform = fPainter->combinedTransform();
    if (transform.type() <= QTransform::TxScale) {
        if (transform.m11() != 0.0)
            x = qRound(std::abs(x / transform.m11()));
        if (transform.m22() != 0.0)
            y = qRound(std::abs(y / transform.m22()));
    }
    return QPoint(x, y);
}

void TPainterCutCanvas::applyFont()
{
    if (fCachedFontSize != fFontSize || !fMetrics) {
        fCachedFontSize = fFontSize;
        fFont = QFont(QStringLiteral("Arial"));
        fFont.setPointSize(fFontSize > 0 ? fFontSize : kDefaultFontPointSize);
        fMetrics.emplace(fFont, fPainter->device());
        fPainterFont.reset();
    }
    if (fCachedFontColor != fFontColor) {
        fCachedFontColor = fFontColor;
        fTextPen = QPen(ColorToQColor(fFontColor));
    }
}

void TPainterCutCanvas::selectFont()
{
    applyFont();
    // Setting a font on a painter resolves it for the device each time; skip that while the painter
    // still holds the font set last (a shared painter may have been given another one meanwhile).
    if (fPainterFont && fPainter->font() == *fPainterFont)
        return;
    fPainter->setFont(fFont);
    fPainterFont = fPainter->font();
}

const QFontMetrics &TPainterCutCanvas::metrics()
{
    applyFont();
    return *fMetrics;
}

std::int32_t TPainterCutCanvas::TextWidth(const QString &aText)
{
    return metrics().horizontalAdvance(aText);
}

std::int32_t TPainterCutCanvas::TextHeight(const QString &)
{
    // The height of the font's character cell, whatever the text, as the classic canvases measure it.
    return metrics().height();
}

std::int32_t TPainterCutCanvas::ScreenToCanvas(std::int32_t aValue)
{
    return static_cast<std::int32_t>(static_cast<std::int64_t>(aValue) * GetDPI().x() / ScreenDPI());
}

void TPainterCutCanvas::SetLineWidth(std::int32_t aIndex)
{
    fLineWidth = LineWidthPixels(GetDPI().x(), aIndex);
}

QPen TPainterCutCanvas::linePen(TColor aColor, std::int32_t aWidth) const
{
    // Flat caps: a line covers its start point and stops short of its end point.
    QPen pen(ColorToQColor(aColor), aWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    return pen;
}

void TPainterCutCanvas::DrawRect(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2,
                                 TColor aPatternColor, bool aDrawFrame)
{
    const QRect rect = pixelRect(aX1, aY1, aX2, aY2);
    switch (fFillKind) {
    case fkNone:
    case fkMaterial:
        break;
    case fkElement:
        fPainter->fillRect(rect, ColorToQColor(fColor));
        break;
    case fkNoProdWaste:
        hatch(rect, aPatternColor, true, false);
        break;
    case fkBaseWaste:
        hatch(rect, aPatternColor, false, true);
        break;
    case fkProdWaste:
        hatch(rect, aPatternColor, true, true);
        break;
    case fkWasteFromToUseList:
        dots(rect);
        break;
    }
    if (!aDrawFrame || rect.isEmpty())
        return;
    const QPen oldPen = fPainter->pen();
    const QBrush oldBrush = fPainter->brush();
    fPainter->setPen(linePen(kLineColor, fLineWidth));
    fPainter->setBrush(Qt::NoBrush);
    // The outline runs over the rectangle's outermost pixels (X1 and X2 - 1, Y1 and Y2 - 1).
    const QPoint corners[] = {rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()};
    fPainter->drawPolygon(corners, 4);
    fPainter->setPen(oldPen);
    fPainter->setBrush(oldBrush);
}

void TPainterCutCanvas::hatch(const QRect &aRect, TColor aPatternColor, bool aBackslash, bool aSlash)
{
    // The pattern stays one pixel inside the rectangle so that frames and neighbours' borders show.
    const QRect clip = aRect.adjusted(1, 1, -1, -1);
    if (clip.isEmpty())
        return;
    const int step = HatchStep(GetDPI().y());
    if (step <= 0)
        return;
    const int x1 = aRect.left();
    const int x2 = aRect.left() + aRect.width();
    const int y1 = aRect.top();
    const int y2 = aRect.top() + aRect.height();
    const int h = y2 - y1;
    fPainter->save();
    fPainter->setClipRect(clip, Qt::IntersectClip);
    fPainter->setPen(linePen(aPatternColor, fLineWidth));
    // Lines sit on absolute multiples of the step, so the hatch of neighbouring rectangles lines up.
    for (std::int64_t v = firstMultipleAtOrAbove(std::int64_t(x1) - h, step); v <= x2; v += step) {
        const int x = static_cast<int>(v);
        if (aBackslash)
            fPainter->drawLine(x, y1, x + h, y2);
        if (aSlash)
            fPainter->drawLine(x, y2, x + h, y1);
    }
    fPainter->restore();
}

void TPainterCutCanvas::dots(const QRect &aRect)
{
    const QRect clip = aRect.adjusted(1, 1, -1, -1);
    if (clip.isEmpty())
        return;
    const int step = DotStep(HatchStep(GetDPI().y()));
    if (step <= 0)
        return;
    // The grid starts at the rectangle's corner; only the dots inside the inset clip are painted.
    std::vector<QPoint> points;
    for (int y = aRect.top(); y <= clip.bottom(); y += step) {
        if (y < clip.top())
            continue;
        for (int x = aRect.left(); x <= clip.right(); x += step)
            if (x >= clip.left())
                points.emplace_back(x, y);
    }
    if (points.empty())
        return;
    const QPen oldPen = fPainter->pen();
    fPainter->setPen(QPen(ColorToQColor(kLineColor), 1));
    fPainter->drawPoints(points.data(), static_cast<int>(points.size()));
    fPainter->setPen(oldPen);
}

void TPainterCutCanvas::DrawLine(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2,
                                 std::int32_t aLineWidthIndex, TColor aColor)
{
    const QPen oldPen = fPainter->pen();
    fPainter->setPen(linePen(aColor, LineWidthPixels(GetDPI().x(), aLineWidthIndex)));
    fPainter->drawLine(aX1, aY1, aX2, aY2);
    fPainter->setPen(oldPen);
}

void TPainterCutCanvas::drawTextAt(std::int32_t aX, std::int32_t aY, const QString &aText)
{
    const QFontMetrics &m = *fMetrics;
    int left = aX;
    switch (alignColumn(fTextAlign)) {
    case 1:
        left = aX - m.horizontalAdvance(aText) / 2;
        break;
    case 2:
        left = aX - m.horizontalAdvance(aText);
        break;
    default:
        break;
    }
    int top = aY;
    switch (alignRow(fTextAlign)) {
    case 1:
        top = aY - m.height() / 2;
        break;
    case 2:
        top = aY - m.height();
        break;
    default:
        break;
    }
    fPainter->setPen(fTextPen);
    fPainter->drawText(QPoint(left, top + m.ascent()), aText);
}

void TPainterCutCanvas::drawTranslucentText(const QString &aText)
{
    // Translucent text is anchored at its top-left corner whatever the alignment says.
    const QColor color = ColorToQColor(fFontColor);
    QPen pen;
    if (fUseSolidBrush || fFontAlpha > 230) {
        QColor translucent = color;
        translucent.setAlpha(fFontAlpha);
        pen = QPen(translucent);
    } else {
        pen = QPen(QBrush(HatchTile(HatchPercentForAlpha(fFontAlpha), color)), 1);
    }
    fPainter->setPen(pen);
    fPainter->drawText(QPoint(0, fMetrics->ascent()), aText);
}

void TPainterCutCanvas::TextOut(std::int32_t aX, std::int32_t aY, const QString &aText)
{
    TextOutAngle(aX, aY, aText, 0);
}

void TPainterCutCanvas::TextOutAngle(std::int32_t aX, std::int32_t aY, const QString &aText, std::int32_t aAngle)
{
    selectFont();
    const QPen oldPen = fPainter->pen();
    const Qt::BGMode oldMode = fPainter->backgroundMode();
    fPainter->setBackgroundMode(Qt::TransparentMode);
    if (aAngle == 0 && fFontAlpha == 255) {
        drawTextAt(aX, aY, aText);
    } else {
        // The text is laid out about (aX, aY) and turned counter-clockwise on the screen, which is a
        // negative angle for a painter whose y runs downwards.
        const QTransform oldTransform = fPainter->worldTransform();
        fPainter->translate(aX, aY);
        fPainter->rotate(-aAngle);
        if (fFontAlpha == 255)
            drawTextAt(0, 0, aText);
        else
            drawTranslucentText(aText);
        fPainter->setWorldTransform(oldTransform);
    }
    fPainter->setBackgroundMode(oldMode);
    fPainter->setPen(oldPen);
}

std::int32_t TPainterCutCanvas::DrawTextRect(const TCanvasRect &aRect, const QString &aText, bool aDraw)
{
    selectFont();
    const QRect area(aRect.Left, aRect.Top, aRect.Width(), aRect.Height());
    const int flags = Qt::TextWordWrap | qtAlignment(fTextAlign);
    const QRect laidOut = fPainter->boundingRect(area, flags, aText);
    if (!aDraw)
        return laidOut.height();
    const QPen oldPen = fPainter->pen();
    fPainter->fillRect(laidOut, Qt::white);
    fPainter->setPen(fTextPen);
    fPainter->drawText(area, flags, aText);
    fPainter->setPen(oldPen);
    return laidOut.height();
}

// ---------------------------------------------------------------------------------------------------

TImageCutCanvas::TImageCutCanvas(QImage &aImage) : fImage(aImage), fOwnPainter(&aImage)
{
    Attach(&fOwnPainter, aImage.size());
}

TImageCutCanvas::~TImageCutCanvas()
{
    if (fOwnPainter.isActive())
        fOwnPainter.end();
}

TReportCutCanvas::TReportCutCanvas(QPainter *aPainter, const QRect &aRect) : fRect(aRect)
{
    Attach(aPainter, aRect.size());
    fUseSolidBrush = false;
}

} // namespace kestrix
