#pragma once
// What the scheme drawing tests share: an image surface that also records every text it writes, an
// optimised workshop solution, hand-made schemes on a real task, and pixel helpers.

#include "support/SolutionTreeBuilder.h"

#include "drawing/uCutCanvas.h"
#include "drawing/uSchemaDraw.h"

#include <QImage>

#include <functional>
#include <vector>

namespace kestrix::test {

// One text as the surface wrote it, with the attributes in force.
struct TWrittenText
{
    QString Text;
    int X = 0;
    int Y = 0;
    int Angle = 0;
    int FontSize = 0;
    TColor FontColor = 0;
    int FontAlpha = 255;
    int Width = 0;  // in pixels at that size
    int Height = 0;
    bool Wrapped = false; // laid out in a rectangle (X, Y, Width, Height) with word wrapping
};

// Paints into an image like the scheme window's surface and keeps a list of the texts written.
class TRecordingCanvas : public TImageCutCanvas
{
public:
    explicit TRecordingCanvas(QImage &aImage) : TImageCutCanvas(aImage) {}

    // One text is recorded once, however the surface passes it on internally.
    void TextOut(std::int32_t aX, std::int32_t aY, const QString &aText) override
    {
        const bool outer = !fWriting;
        if (outer)
            record(aX, aY, aText, 0);
        fWriting = true;
        TImageCutCanvas::TextOut(aX, aY, aText);
        fWriting = !outer;
    }
    void TextOutAngle(std::int32_t aX, std::int32_t aY, const QString &aText, std::int32_t aAngle) override
    {
        const bool outer = !fWriting;
        if (outer)
            record(aX, aY, aText, aAngle);
        fWriting = true;
        TImageCutCanvas::TextOutAngle(aX, aY, aText, aAngle);
        fWriting = !outer;
    }

    std::int32_t DrawTextRect(const TCanvasRect &aRect, const QString &aText, bool aDraw) override
    {
        const std::int32_t height = TImageCutCanvas::DrawTextRect(aRect, aText, aDraw);
        if (aDraw)
            Texts.push_back({aText, aRect.Left, aRect.Top, 0, GetFontSize(), GetFontColor(), GetFontAlpha(),
                             aRect.Width(), height, true});
        return height;
    }

    std::vector<TWrittenText> Texts;

private:
    bool fWriting = false;

    void record(std::int32_t aX, std::int32_t aY, const QString &aText, int aAngle)
    {
        Texts.push_back({aText, aX, aY, aAngle, GetFontSize(), GetFontColor(), GetFontAlpha(), TextWidth(aText),
                         TextHeight(aText), false});
    }
};

inline QRgb ToRgb(TColor aColor)
{
    return qRgb(int(aColor & 0xFF), int((aColor >> 8) & 0xFF), int((aColor >> 16) & 0xFF));
}

inline bool IsWhite(QRgb aPixel)
{
    return (aPixel & 0xFFFFFF) == 0xFFFFFF;
}

// Grown by aBy pixels on every side.
inline TCanvasRect Grown(const TCanvasRect &aRect, int aBy)
{
    return {aRect.Left - aBy, aRect.Top - aBy, aRect.Right + aBy, aRect.Bottom + aBy};
}

// The pixels where two images of one size differ.
std::vector<QPoint> DifferingPixels(const QImage &aFirst, const QImage &aSecond);

// Calls aVisit for every pixel of aImage.
void ForEachPixel(const QImage &aImage, const std::function<void(int, int, QRgb)> &aVisit);

// One drawing: the image, the texts written and the hover table.
struct TDrawing
{
    QImage Image;
    std::vector<TWrittenText> Texts;
    ICutSchemeDrawHoverTablePtr Hover;

    // The piece and cut items of the hover table.
    std::vector<ICutSchemeDrawHoverTableItemPtr> Items() const;
    // The texts equal to aText.
    std::vector<TWrittenText> TextsEqualTo(const QString &aText) const;
    bool Wrote(const QString &aText) const { return !TextsEqualTo(aText).empty(); }
};

class SchemeDrawTest : public SolutionFixture
{
protected:
    void TearDown() override;

    // Settings that show the scheme alone: no description band, no pre-cut annotations, no veneers.
    static IPtr<TPrintDrawingSchemeSettings> PlainSettings();

    // A workshop order (cabinet parts, a few narrow strips and small pieces) optimised on a
    // 2800 x 2070 mm sheet with 10 mm trims and a 4 mm saw.
    ICutSolutionPtr WorkshopSolution();

    // A solution over a real task, holding aScheme; kerf aKerf; the reference size is aScheme's material.
    IPtr<TCutSolution> SolutionWith(const IPtr<TCutScheme> &aScheme, std::int32_t aKerf,
                                    TSheetSetup aSetup = TSheetSetup());

    // Draws scheme aIndex of aSolution into a white image of aSize with the rectangle inset by 10 pixels.
    TDrawing Draw(const ICutSolution &aSolution, int aIndex, QSize aSize, const IDrawingSchemeSettings &aSettings,
                  const std::function<void(TDrawSchemeParams &)> &aChange = {});

    // Kept so that the solutions' tasks stay valid until the fixture restores the lists.
    std::vector<ICutSolutionPtr> fSolutions;
};

} // namespace kestrix::test
