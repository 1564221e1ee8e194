/*
 * Implements the scaler: a model length becomes pixels through MulDiv with the low 32 bits of the
 * numerator and denominator, and positions also get the offset. Drawing calls convert their
 * coordinates this way and pass them to the canvas. Text measures come back from canvas pixels
 * through FromPixel. The surface pixels per screen pixel are read once from the canvas at
 * construction and used only by ScreenPixelsToModel.
 */
#include "drawing/uScaller.h"

#include <cstdlib>
#include <limits>

namespace kestrix {

// Truncating division plus a rounding step: for 7 × 1 ÷ 2 the quotient is 3 and the remainder 1,
// twice 1 reaches 2, so 4; for -7 × 1 ÷ 2 the quotient is -3, the signs differ, so -4.
std::int32_t MulDiv(std::int32_t aA, std::int32_t aB, std::int32_t aC)
{
    if (aC == 0)
        return -1;
    // |a × b| < 2^62 and |c| >= 1, so neither the product nor the rounding below can overflow.
    const std::int64_t product = static_cast<std::int64_t>(aA) * aB;
    const std::int64_t divisor = aC;
    std::int64_t quotient = product / divisor;
    const std::int64_t remainder = product % divisor;
    // Halves away from zero: round up the magnitude when twice the remainder reaches the divisor.
    if (2 * std::llabs(remainder) >= std::llabs(divisor))
        quotient += ((product < 0) != (divisor < 0)) ? -1 : 1;
    // A result outside 32 bits, such as 2^30 × 4 ÷ 1, gives -1 as well.
    if (quotient > std::numeric_limits<std::int32_t>::max() || quotient < std::numeric_limits<std::int32_t>::min())
        return -1;
    return static_cast<std::int32_t>(quotient);
}

namespace {

// Only the low 32 bits of the scale take part in the arithmetic.
std::int32_t low32(std::int64_t aValue)
{
    // For example 2^32 + 5 keeps 5, and 2^32 keeps 0, which makes MulDiv divide by zero and give
    // -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(aValue)));
}

} // namespace

TScaller::TScaller(const ICutCanvasPtr &aCanvas) : fCanvas(aCanvas)
{
    // Without a canvas, one screen pixel stays one surface pixel.
    if (fCanvas)
        fRealWidthPixel = fCanvas->ScreenToCanvas(1);
}

void TScaller::SetScaleN(std::int64_t aValue)
{
    // With a zero numerator, ToPixel gives 0 for every length and FromPixel gives -1.
    fScaleN = aValue < 0 ? 0 : aValue;
}

// With numerator 1 and denominator 1000, 2500 becomes 2 with remainder 500, which rounds up to 3.
std::int32_t TScaller::ToPixel(std::int32_t aValue) const
{
    return MulDiv(aValue, low32(fScaleN), low32(fScaleD));
}

std::int32_t TScaller::FromPixel(std::int32_t aValue) const
{
    return MulDiv(aValue, low32(fScaleD), low32(fScaleN));
}

void TScaller::DrawRect(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2,
                        std::int32_t aLineWidthIndex, TColor aPatternColor, bool aDrawFrame, TCanvasRect &aDrawn)
{
    fCanvas->SetLineWidth(aLineWidthIndex);
    // aDrawn holds the pixel corners with the offset added, before anything is drawn.
    aDrawn = {pixelX(aX1), pixelY(aY1), pixelX(aX2), pixelY(aY2)};
    // A rectangle thinner than a pixel at this scale would vanish; it still shows as a line.
    if (aDrawn.Width() != 0 && aDrawn.Height() != 0) {
        fCanvas->DrawRect(aDrawn.Left, aDrawn.Top, aDrawn.Right, aDrawn.Bottom, aPatternColor, aDrawFrame);
        return;
    }
    fCanvas->DrawLine(aDrawn.Left, aDrawn.Top, aDrawn.Right, aDrawn.Bottom, aLineWidthIndex, aPatternColor);
}

void TScaller::DrawLine(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2,
                        std::int32_t aLineWidthIndex, TColor aColor, TCanvasRect &aDrawn)
{
    aDrawn = {pixelX(aX1), pixelY(aY1), pixelX(aX2), pixelY(aY2)};
    fCanvas->DrawLine(aDrawn.Left, aDrawn.Top, aDrawn.Right, aDrawn.Bottom, aLineWidthIndex, aColor);
}

void TScaller::TextOut(std::int32_t aX, std::int32_t aY, const QString &aText)
{
    fCanvas->TextOut(pixelX(aX), pixelY(aY), aText);
}

void TScaller::TextOutAngle(std::int32_t aX, std::int32_t aY, const QString &aText, std::int32_t aAngle)
{
    fCanvas->TextOutAngle(pixelX(aX), pixelY(aY), aText, aAngle);
}

std::int32_t TScaller::TextWidth(const QString &aText)
{
    // The canvas measures in pixels with its current font, and FromPixel turns that back into a
    // model length.
    return FromPixel(fCanvas->TextWidth(aText));
}

std::int32_t TScaller::TextHeight(const QString &aText)
{
    return FromPixel(fCanvas->TextHeight(aText));
}

std::int32_t TScaller::ScreenPixelsToModel(std::int32_t aValue)
{
    // Multiplied in 64 bits: when ScreenToCanvas(1) gave 6, 10 screen pixels are 60 surface pixels
    // before conversion; a product beyond 32 bits gives -1.
    const std::int64_t pixels = static_cast<std::int64_t>(aValue) * fRealWidthPixel;
    if (pixels > std::numeric_limits<std::int32_t>::max() || pixels < std::numeric_limits<std::int32_t>::min())
        return -1;
    return FromPixel(static_cast<std::int32_t>(pixels));
}

} // namespace kestrix
