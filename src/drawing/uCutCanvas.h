#pragma once
// The small drawing interface every picture of the program goes through (schemes, veneer samples,
// labels), so that one drawing routine paints on a widget, into an off-screen image and on a printed
// page alike. Coordinates are integer device pixels, origin top left, y downwards.

#include "base/uSafeInterfacedObject.h"
#include "model/Kestrix_TLB.h"               // TColor
#include "settings/uDrawingSchemeSettings.h" // kMaxLineWidthIndex
#include "settings/uSettingsTypes.h"         // TTextAlign

#include <QBrush>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace kestrix {

// Which pattern DrawRect paints. In the scheme drawing: nothing, an element, an off-cut kept for
// production, waste not kept, the sheet itself, a pre-cut strip, waste taken from the off-cuts to use.
enum TFillKind : std::uint8_t {
    fkNone,
    fkElement,
    fkProdWaste,
    fkNoProdWaste,
    fkMaterial,
    fkBaseWaste,
    fkWasteFromToUseList,
};

// Stored and handed back only; no drawing operation reads it.
enum TTextOrientation : std::uint8_t {
    toLeftRight,
    toTopBottom,
    toRightLeft,
    toBottomTop,
};

// A rectangle in surface pixels as left, top, right, bottom (right and bottom are the far edges, the
// way the drawing code computes them; which pixels an operation covers is said at the operation).
struct TCanvasRect
{
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    std::int32_t Width() const { return Right - Left; }
    std::int32_t Height() const { return Bottom - Top; }
    friend bool operator==(const TCanvasRect &, const TCanvasRect &) = default;
};

// Line widths in points by index; settings keep the index, never a width.
inline constexpr std::array<double, 12> kLineWidthPoints{0.0, 0.05, 0.1, 0.25, 0.5, 0.75,
                                                          1.0, 1.25, 1.5, 2.0,  2.5, 4.0};
static_assert(kMaxLineWidthIndex == static_cast<int>(kLineWidthPoints.size()) - 1);

// An index outside the table draws like its nearest end.
int ClampLineWidthIndex(int aIndex);
// The pen width in pixels of a line width index at a horizontal resolution (points to pixels, rounded
// up); index 0 gives 0, the thinnest line the surface draws.
int LineWidthPixels(int aHorizontalDpi, int aIndex);
// Distance between hatch lines, about 2 mm at the vertical resolution, always even.
int HatchStep(int aVerticalDpi);
// Distance between the dots of the off-cuts-to-use pattern, four fifths of the hatch step.
int DotStep(int aHatchStep);
// Resolution of the screen the program shows itself on; 96 when there is none.
int ScreenDPI();

class ICutCanvas : public virtual IInterface
{
public:
    virtual std::int32_t GetFontSize() const = 0;
    virtual TColor GetFontColor() const = 0;
    virtual std::uint8_t GetFontAlpha() const = 0;
    virtual std::int32_t GetWidth() const = 0;
    virtual std::int32_t GetHeight() const = 0;
    virtual TColor GetColor() const = 0;
    virtual TFillKind GetFillKind() const = 0;
    virtual TTextOrientation GetTextOrientation() const = 0;
    virtual TTextAlign GetTextAlign() const = 0;
    // Horizontal (x) and vertical (y) logical pixels per inch.
    virtual QPoint GetDPI() const = 0;
    virtual std::int32_t TextWidth(const QString &aText) = 0;
    virtual std::int32_t TextHeight(const QString &aText) = 0;
    virtual void SetColor(TColor aValue) = 0;
    virtual void SetFillKind(TFillKind aValue) = 0;
    virtual void SetFontSize(std::int32_t aValue) = 0;
    virtual void SetFontColor(TColor aValue) = 0;
    virtual void SetFontAlpha(std::uint8_t aValue) = 0;
    virtual void SetTextOrientation(TTextOrientation aValue) = 0;
    virtual void SetTextAlign(TTextAlign aValue) = 0;
    // A length in screen pixels as the same physical length in surface pixels.
    virtual std::int32_t ScreenToCanvas(std::int32_t aValue) = 0;
    // Chooses the pen width of the following rectangle frames and hatches by line width index.
    virtual void SetLineWidth(std::int32_t aIndex) = 0;
    // Fills the rectangle with the pattern of the fill kind (hatches and dots in aPatternColor) and
    // frames it when aDrawFrame.
    virtual void DrawRect(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2, TColor aPatternColor,
                          bool aDrawFrame) = 0;
    // A solid line; the end point itself is not painted.
    virtual void DrawLine(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2,
                          std::int32_t aLineWidthIndex, TColor aColor) = 0;
    virtual void TextOut(std::int32_t aX, std::int32_t aY, const QString &aText) = 0;
    // The text turned counter-clockwise by aAngle degrees about (aX, aY).
    virtual void TextOutAngle(std::int32_t aX, std::int32_t aY, const QString &aText, std::int32_t aAngle) = 0;
    // Word-wrapped text aligned in aRect on a white background; with aDraw false only measures.
    // Returns the height of the laid-out text.
    virtual std::int32_t DrawTextRect(const TCanvasRect &aRect, const QString &aText, bool aDraw) = 0;
};

using ICutCanvasPtr = IPtr<ICutCanvas>;

// The drawing attributes shared by every surface; the setters only store.
class TCutCanvas : public TSafeInterfacedObject, public virtual ICutCanvas
{
public:
    std::int32_t GetFontSize() const override { return fFontSize; }
    TColor GetFontColor() const override { return fFontColor; }
    std::uint8_t GetFontAlpha() const override { return fFontAlpha; }
    TColor GetColor() const override { return fColor; }
    TFillKind GetFillKind() const override { return fFillKind; }
    TTextOrientation GetTextOrientation() const override { return fTextOrientation; }
    TTextAlign GetTextAlign() const override { return fTextAlign; }

    void SetColor(TColor aValue) override { fColor = aValue; }
    void SetFillKind(TFillKind aValue) override { fFillKind = aValue; }
    void SetFontSize(std::int32_t aValue) override { fFontSize = aValue; }
    void SetFontColor(TColor aValue) override { fFontColor = aValue; }
    void SetFontAlpha(std::uint8_t aValue) override { fFontAlpha = aValue; }
    void SetTextOrientation(TTextOrientation aValue) override { fTextOrientation = aValue; }
    void SetTextAlign(TTextAlign aValue) override { fTextAlign = aValue; }

    // Translucent text with a solid semi-transparent colour (true) or a percentage hatch (false, for
    // printers, which do not blend).
    bool UseSolidBrush() const { return fUseSolidBrush; }
    void SetUseSolidBrush(bool aValue) { fUseSolidBrush = aValue; }

protected:
    TCutCanvas() = default;

    TColor fColor = 0;
    TFillKind fFillKind = fkNone;
    std::int32_t fFontSize = 0;
    TColor fFontColor = 0;
    std::uint8_t fFontAlpha = 255;
    TTextOrientation fTextOrientation = toLeftRight;
    TTextAlign fTextAlign = taLeftTop;
    bool fUseSolidBrush = true;
};

using TCutCanvasPtr = IPtr<TCutCanvas>;

// 0x00BBGGRR as a Qt colour (opaque).
QColor ColorToQColor(TColor aColor);

// The one implementation: draws through a QPainter the caller keeps alive (and active) while the
// surface is used. Fonts are "Arial" in points for the paint device's resolution.
class TPainterCutCanvas : public TCutCanvas
{
public:
    // aSize is the surface's width and height in pixels.
    TPainterCutCanvas(QPainter *aPainter, QSize aSize);

    QPainter *Painter() const { return fPainter; }

    std::int32_t GetWidth() const override { return fSize.width(); }
    std::int32_t GetHeight() const override { return fSize.height(); }
    QPoint GetDPI() const override;
    std::int32_t TextWidth(const QString &aText) override;
    std::int32_t TextHeight(const QString &aText) override;
    std::int32_t ScreenToCanvas(std::int32_t aValue) override;
    void SetLineWidth(std::int32_t aIndex) override;
    void DrawRect(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2, TColor aPatternColor,
                  bool aDrawFrame) override;
    void DrawLine(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2, std::int32_t aLineWidthIndex,
                  TColor aColor) override;
    void TextOut(std::int32_t aX, std::int32_t aY, const QString &aText) override;
    void TextOutAngle(std::int32_t aX, std::int32_t aY, const QString &aText, std::int32_t aAngle) override;
    std::int32_t DrawTextRect(const TCanvasRect &aRect, const QString &aText, bool aDraw) override;

    // The pen width SetLineWidth chose, in pixels (0 is the thinnest line).
    std::int32_t LineWidth() const { return fLineWidth; }

protected:
    // For surfaces that make their painter in their own constructor.
    TPainterCutCanvas() = default;
    void Attach(QPainter *aPainter, QSize aSize);

private:
    // The font, its metrics and the text pen follow the attributes; rebuilt only when they change.
    void applyFont();
    // applyFont, and the font set on the painter for painting.
    void selectFont();
    const QFontMetrics &metrics();
    void drawTextAt(std::int32_t aX, std::int32_t aY, const QString &aText);
    void drawTranslucentText(const QString &aText);
    QPen linePen(TColor aColor, std::int32_t aWidth) const;
    void hatch(const QRect &aRect, TColor aPatternColor, bool aBackslash, bool aSlash);
    void dots(const QRect &aRect);

    QPainter *fPainter = nullptr;
    QSize fSize;
    std::int32_t fLineWidth = 0;
    // Frames and dots are drawn in the surface's line colour.
    static constexpr TColor kLineColor = 0;

    std::int32_t fCachedFontSize = -1;
    QFont fFont;
    std::optional<QFontMetrics> fMetrics;
    std::optional<QFont> fPainterFont; // what the painter answered after our last setFont
    std::optional<TColor> fCachedFontColor;
    QPen fTextPen;
};

using TPainterCutCanvasPtr = IPtr<TPainterCutCanvas>;

// The off-screen image surface (scheme window, element preview, bitmap export). It paints on the
// image through its own painter for its whole life; the image must outlive it and keep its size.
class TImageCutCanvas : public TPainterCutCanvas
{
public:
    explicit TImageCutCanvas(QImage &aImage);
    ~TImageCutCanvas() override;

    QImage &Image() const { return fImage; }

private:
    QImage &fImage;
    QPainter fOwnPainter;
};

using TImageCutCanvasPtr = IPtr<TImageCutCanvas>;

// The printed surface (report pages, labels, PDF): a painter and the rectangle the drawing is given on
// it. Coordinates stay those of the painter; the rectangle only gives the width and height. Translucent
// text prints as percentage hatches because printers do not blend.
class TReportCutCanvas : public TPainterCutCanvas
{
public:
    TReportCutCanvas(QPainter *aPainter, const QRect &aRect);

    QRect Rect() const { return fRect; }

private:
    QRect fRect;
};

using TReportCutCanvasPtr = IPtr<TReportCutCanvas>;

// The hatch texture of a percentage (5 to 90): an 8 x 8 tile with round(percent × 64 ÷ 100) pixels of
// aColor spread by an ordered-dither matrix, the rest fully transparent.
QImage HatchTile(int aPercent, const QColor &aColor);
// The hatch percentage for a font alpha (0 to 230) by the density table of translucent text.
int HatchPercentForAlpha(int aAlpha);

} // namespace kestrix
