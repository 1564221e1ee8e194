#pragma once
// Maps model lengths to surface pixels with an exact rational scale and a pixel offset, and forwards
// drawing calls given in model coordinates to a cut canvas. One is made per drawn scheme, legend or
// preview and dropped at its end.

#include "drawing/uCutCanvas.h"

#include <cstdint>

namespace kestrix {

// a × b ÷ c through a 64-bit intermediate, rounded to nearest with halves away from zero; -1 when c is
// 0 or the result does not fit in 32 bits.
std::int32_t MulDiv(std::int32_t aA, std::int32_t aB, std::int32_t aC);

struct TOffset
{
    std::int32_t OffsetX = 0;
    std::int32_t OffsetY = 0;
    friend bool operator==(const TOffset &, const TOffset &) = default;
};

class IScaller : public virtual IInterface
{
public:
    virtual std::int64_t GetScaleN() const = 0;
    virtual std::int64_t GetScaleD() const = 0;
    virtual TOffset GetOffset() const = 0;
    // A negative numerator stores 0.
    virtual void SetScaleN(std::int64_t aValue) = 0;
    virtual void SetScaleD(std::int64_t aValue) = 0;
    virtual void SetOffset(const TOffset &aValue) = 0;
    // Model length to pixels (no offset) and back.
    virtual std::int32_t ToPixel(std::int32_t aValue) const = 0;
    virtual std::int32_t FromPixel(std::int32_t aValue) const = 0;
    // Draws the model rectangle (as a line when it collapses to zero pixel width or height);
    // aDrawn receives its pixel coordinates.
    virtual void DrawRect(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2,
                          std::int32_t aLineWidthIndex, TColor aPatternColor, bool aDrawFrame,
                          TCanvasRect &aDrawn) = 0;
    // aDrawn receives the pixel coordinates of the two end points.
    virtual void DrawLine(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2,
                          std::int32_t aLineWidthIndex, TColor aColor, TCanvasRect &aDrawn) = 0;
    virtual void TextOut(std::int32_t aX, std::int32_t aY, const QString &aText) = 0;
    virtual void TextOutAngle(std::int32_t aX, std::int32_t aY, const QString &aText, std::int32_t aAngle) = 0;
    // Text sizes in model lengths.
    virtual std::int32_t TextWidth(const QString &aText) = 0;
    virtual std::int32_t TextHeight(const QString &aText) = 0;
    // A length in screen pixels as a model length on this surface.
    virtual std::int32_t ScreenPixelsToModel(std::int32_t aValue) = 0;
};

using IScallerPtr = IPtr<IScaller>;

class TScaller : public TSafeInterfacedObject, public virtual IScaller
{
public:
    explicit TScaller(const ICutCanvasPtr &aCanvas);

    const ICutCanvasPtr &Canvas() const { return fCanvas; }

    std::int64_t GetScaleN() const override { return fScaleN; }
    std::int64_t GetScaleD() const override { return fScaleD; }
    TOffset GetOffset() const override { return fOffset; }
    void SetScaleN(std::int64_t aValue) override;
    void SetScaleD(std::int64_t aValue) override { fScaleD = aValue; }
    void SetOffset(const TOffset &aValue) override { fOffset = aValue; }
    std::int32_t ToPixel(std::int32_t aValue) const override;
    std::int32_t FromPixel(std::int32_t aValue) const override;
    void DrawRect(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2, std::int32_t aLineWidthIndex,
                  TColor aPatternColor, bool aDrawFrame, TCanvasRect &aDrawn) override;
    void DrawLine(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2, std::int32_t aLineWidthIndex,
                  TColor aColor, TCanvasRect &aDrawn) override;
    void TextOut(std::int32_t aX, std::int32_t aY, const QString &aText) override;
    void TextOutAngle(std::int32_t aX, std::int32_t aY, const QString &aText, std::int32_t aAngle) override;
    std::int32_t TextWidth(const QString &aText) override;
    std::int32_t TextHeight(const QString &aText) override;
    std::int32_t ScreenPixelsToModel(std::int32_t aValue) override;

private:
    std::int32_t pixelX(std::int32_t aValue) const { return ToPixel(aValue) + fOffset.OffsetX; }
    std::int32_t pixelY(std::int32_t aValue) const { return ToPixel(aValue) + fOffset.OffsetY; }

    ICutCanvasPtr fCanvas;
    std::int64_t fScaleN = 1;
    std::int64_t fScaleD = 1;
    TOffset fOffset;
    std::int32_t fRealWidthPixel = 1;
};

using TScallerPtr = IPtr<TScaller>;

} // namespace kestrix
