/*
 * Paints the element preview onto a 300 x 200 image through an image canvas and checks the pixels:
 * the element keeps its aspect ratio and is centred, nothing is painted unless both dimensions are
 * positive, and each veneered edge is painted in its veneer's colour while edges without veneer
 * are not. Paint clears the image to grey first, so each call starts on a blank image.
 */
#include "UiTestSupport.h"

#include "model/uVeneer.h"
#include "ui/uElementPreview.h"

#include <QImage>

#include <gtest/gtest.h>

namespace kestrix::test {
namespace {

constexpr QRgb kBackground = 0xFFC0C0C0;

class ElementPreviewTest : public UiTest
{
protected:
    TCanvasRect Paint(const TElementPreviewData &aData)
    {
        image.fill(kBackground);
        const TImageCutCanvasPtr canvas = New<TImageCutCanvas>(image);
        return PaintElementPreview(canvas, aData);
    }
    // Pixels inside aRect that are mostly of the colour aRgb (a strong channel, two weak ones).
    int Count(const QRect &aRect, QRgb aRgb) const
    {
        int count = 0;
        for (int y = aRect.top(); y <= aRect.bottom(); ++y)
            for (int x = aRect.left(); x <= aRect.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                const QColor want(aRgb);
                // Each channel must lie within 60 of the wanted one; the loops include the right
                // and bottom edges, as QRect's right() and bottom() are inclusive.
                if (std::abs(c.red() - want.red()) < 60 && std::abs(c.green() - want.green()) < 60
                    && std::abs(c.blue() - want.blue()) < 60)
                    ++count;
            }
        return count;
    }
    static TElementPreviewData Data(int aLength, int aWidth)
    {
        TElementPreviewData data;
        data.Length = aLength;
        data.Width = aWidth;
        return data;
    }

    QImage image{300, 200, QImage::Format_ARGB32_Premultiplied};
};

TEST_F(ElementPreviewTest, TheElementKeepsItsProportionsInTheMiddle)
{
    const TCanvasRect wide = Paint(Data(1000 * kMm, 500 * kMm));
    ASSERT_GT(wide.Width(), 0);
    // 1000 by 500 gives a width twice the height; Left + Right and Top + Bottom near the image
    // size put the rectangle in the middle.
    EXPECT_NEAR(double(wide.Width()) / wide.Height(), 2.0, 0.05);
    EXPECT_NEAR(wide.Left + wide.Right, image.width(), 1);
    EXPECT_NEAR(wide.Top + wide.Bottom, image.height(), 1);
    const TCanvasRect tall = Paint(Data(500 * kMm, 1000 * kMm));
    EXPECT_NEAR(double(tall.Height()) / tall.Width(), 2.0, 0.05);
    // The tall element fits inside the image height.
    EXPECT_LT(tall.Height(), image.height());
    // The fill is the element's; outside it the background stays.
    EXPECT_EQ(image.pixel((tall.Left + tall.Right) / 2, (tall.Top + tall.Bottom) / 2), 0xFFFFFFFFu);
    EXPECT_EQ(image.pixel(2, 2), kBackground);
}

TEST_F(ElementPreviewTest, NothingIsDrawnWithoutTwoPositiveDimensions)
{
    TElementPreviewData missing;
    missing.Length = 500 * kMm;
    // A missing width, a zero length and a negative width each give an empty rectangle and no
    // white pixel.
    for (const TElementPreviewData &data : {missing, Data(0, 500 * kMm), Data(500 * kMm, -3)}) {
        EXPECT_EQ(Paint(data).Width(), 0);
        EXPECT_EQ(Count(image.rect(), 0xFFFFFF), 0);
    }
}

TEST_F(ElementPreviewTest, EachVeneeredEdgeIsMarkedInItsKindsColour)
{
    TElementPreviewData data = Data(1000 * kMm, 500 * kMm);
    data.Left = New<TVeneer>(QUuid::createUuid(), QStringLiteral("red"), 500, 0, -1);
    // SetColor's low byte ends up as red in the image, so 0x0000FF is expected as red and 0xFF0000
    // as blue.
    data.Left->SetColor(0x0000FF);
    data.Top = New<TVeneer>(QUuid::createUuid(), QStringLiteral("blue"), 500, 0, 0);
    data.Top->SetColor(0xFF0000);
    // A veneer with kNoVeneerID is painted as no veneer.
    data.Right = New<TVeneer>(kNoVeneerID, QStringLiteral("<no veneer>"), 0, 0, 0);
    const TCanvasRect r = Paint(data);
    // Each test strip is the veneer thickness plus 3 pixels deep and stops a strip short of the
    // corners, so one edge's colour is not counted for its neighbour.
    const int strip = kPreviewVeneerThickness + 3;
    const QRect left(r.Left, r.Top + strip, strip, r.Height() - 2 * strip);
    const QRect right(r.Right - strip, r.Top + strip, strip, r.Height() - 2 * strip);
    const QRect top(r.Left + strip, r.Top, r.Width() - 2 * strip, strip);
    const QRect bottom(r.Left + strip, r.Bottom - strip, r.Width() - 2 * strip, strip);
    EXPECT_GT(Count(left, qRgb(255, 0, 0)), left.height() / 2);
    // The top strip only needs a quarter of its width coloured, the left strip half its height.
    EXPECT_GT(Count(top, qRgb(0, 0, 255)), top.width() / 4);
    EXPECT_EQ(Count(right, qRgb(255, 0, 0)) + Count(right, qRgb(0, 0, 255)), 0);
    EXPECT_EQ(Count(bottom, qRgb(255, 0, 0)) + Count(bottom, qRgb(0, 0, 255)), 0);
}

} // namespace
} // namespace kestrix::test
