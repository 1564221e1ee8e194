// The scaler: exact rounding of MulDiv, the stored scale, the offset, and rectangles that collapse to
// lines at small scales, painted into real images.

#include "drawing/uScaller.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kestrix;

namespace {

// The edges of the 32-bit range, for results that just fit and results that overflow.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(MulDiv, RoundsHalvesAwayFromZeroAndReportsFailuresAsMinusOne)
{
    struct TCase
    {
        std::int32_t a, b, c, result;
    };
    // Each case is a × b ÷ c, with the exact quotient rounded half away from zero. A zero divisor,
    // or a result outside 32 bits, gives -1. For example, 100000 × 100000 ÷ 4 = 2.5e9 is too
    // large, while ÷ 7 gives 1428571428.6, which rounds to 1428571429.
    const TCase cases[] = {
        {10, 3, 4, 8},       // 7.5
        {-10, 3, 4, -8},     // -7.5
        {10, -3, 4, -8},     //
        {-7, 1, -2, 4},      // 3.5 with a negative divisor
        {7, 1, 3, 2},        // 2.33
        {8, 1, 3, 3},        // 2.67
        {-8, 1, 3, -3},      //
        {1, 1, 0, -1},       // no divisor
        {0, 5, 0, -1},       //
        {kMax, 2, 1, -1},    // does not fit
        {kMax, 2, 2, kMax},  // the intermediate may exceed 32 bits
        {kMin, 1, 1, kMin},  //
        {kMin, -1, 1, -1},   // 2^31 does not fit
        {kMax, kMax, kMax, kMax},
        {100000, 100000, 4, -1},  // 2.5e9
        {100000, 100000, 7, 1428571429},
        {100000, 100000, 100000, 100000},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " * " << c.b << " / " << c.c);
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result);
    }
}

class Scaller : public testing::Test
{
protected:
    // A 100 × 80 white image whose stored resolution is the given dpi, converted to dots per metre
    // because QImage keeps resolution in that unit.
    QImage MakeImage(int aDpi = 96)
    {
        QImage image(100, 80, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setDotsPerMeterX(qRound(aDpi / 0.0254));
        image.setDotsPerMeterY(qRound(aDpi / 0.0254));
        return image;
    }
};

TEST_F(Scaller, StartsAtOneToOneAndStoresNegativeNumeratorsAsZero)
{
    QImage image = MakeImage();
    const TScallerPtr scaller = New<TScaller>(ICutCanvasPtr(New<TImageCutCanvas>(image)));
    EXPECT_EQ(scaller->GetScaleN(), 1);
    EXPECT_EQ(scaller->GetScaleD(), 1);
    EXPECT_EQ(scaller->GetOffset(), TOffset{});
    // With a scale of 1/1 and no offset, model values pass through unchanged.
    EXPECT_EQ(scaller->ToPixel(1234), 1234);

    // Stored as 0, after which every value maps to pixel 0.
    scaller->SetScaleN(-5);
    EXPECT_EQ(scaller->GetScaleN(), 0);
    for (std::int32_t v : {0, 1, 999, -999, kMax})
        EXPECT_EQ(scaller->ToPixel(v), 0) << v;
    EXPECT_EQ(scaller->FromPixel(10), -1) << "no way back from a zero scale";

    scaller->SetScaleD(-4);
    EXPECT_EQ(scaller->GetScaleD(), -4) << "the denominator is stored as given";
}

TEST_F(Scaller, ConvertsWithTheLowThirtyTwoBitsOfTheScale)
{
    QImage image = MakeImage();
    const TScallerPtr scaller = New<TScaller>(ICutCanvasPtr(New<TImageCutCanvas>(image)));
    scaller->SetScaleN(3);
    scaller->SetScaleD(1000);
    // 1500 × 3 ÷ 1000 = 4.5 rounds away from zero to 5, and -4.5 to -5. Going back, 5 × 1000 ÷ 3 =
    // 1666.7 gives 1667.
    EXPECT_EQ(scaller->ToPixel(1500), 5);   // 4.5
    EXPECT_EQ(scaller->ToPixel(-1500), -5); // -4.5
    EXPECT_EQ(scaller->FromPixel(5), 1667);

    // The numerator keeps all 64 bits, but only its low 32 bits, here 3, take part in conversion,
    // so the result stays 5.
    scaller->SetScaleN((std::int64_t(1) << 32) + 3);
    EXPECT_EQ(scaller->GetScaleN(), (std::int64_t(1) << 32) + 3);
    EXPECT_EQ(scaller->ToPixel(1500), 5);
}

TEST_F(Scaller, DrawsModelRectanglesAtTheOffset)
{
    QImage image = MakeImage();
    const TImageCutCanvasPtr canvas = New<TImageCutCanvas>(image);
    const TScallerPtr scaller = New<TScaller>(ICutCanvasPtr(canvas));
    scaller->SetScaleN(1);
    scaller->SetScaleD(1000); // one pixel per millimetre
    scaller->SetOffset({5, 7});
    canvas->SetFillKind(fkElement);
    canvas->SetColor(0x0000FF);
    TCanvasRect drawn;
    // Model millimetres 10–30 by 20–30 plus the offset (5, 7) become pixels 15, 27, 35, 37. The
    // fill covers columns 15–34 and rows 27–36, so the right and bottom edges are not painted.
    scaller->DrawRect(10000, 20000, 30000, 30000, 0, 0x000000, false, drawn);
    EXPECT_EQ(drawn, (TCanvasRect{15, 27, 35, 37}));
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                ink |= QRect(x, y, 1, 1);
    EXPECT_EQ(ink, QRect(15, 27, 20, 10));

    // The line from model (0, 0) to (10 mm, 0) lands on row 7 from pixel 5 to 15, and its end
    // pixel stays white.
    scaller->DrawLine(0, 0, 10000, 0, 0, 0xFF0000, drawn);
    EXPECT_EQ(drawn, (TCanvasRect{5, 7, 15, 7}));
    EXPECT_EQ(image.pixel(5, 7), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(15, 7), qRgb(255, 255, 255));
}

TEST_F(Scaller, RectangleThinnerThanAPixelIsDrawnAsALine)
{
    QImage image = MakeImage();
    const TImageCutCanvasPtr canvas = New<TImageCutCanvas>(image);
    const TScallerPtr scaller = New<TScaller>(ICutCanvasPtr(canvas));
    scaller->SetScaleN(3);
    scaller->SetScaleD(10); // a model unit is 0.3 pixels
    canvas->SetFillKind(fkElement);
    canvas->SetColor(0x0000FF);
    TCanvasRect drawn;
    // At 0.3 pixels per unit, x values 100 and 101 both round to pixel 30 (30 and 30.3), while y
    // values 10 and 200 give 3 and 60. The rectangle therefore has no width.
    scaller->DrawRect(100, 10, 101, 200, 0, 0xFF0000, true, drawn);
    EXPECT_EQ(drawn, (TCanvasRect{30, 3, 30, 60}));
    // The pattern colour shows as a line down column 30; nothing is filled red.
    for (int y = 3; y < 60; ++y)
        ASSERT_EQ(image.pixel(30, y), qRgb(0, 0, 255)) << y;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_NE(image.pixel(x, y), qRgb(255, 0, 0));
}

TEST_F(Scaller, MeasuresInModelLengths)
{
    QImage image = MakeImage(192);
    const TImageCutCanvasPtr canvas = New<TImageCutCanvas>(image);
    canvas->SetFontSize(10);
    const TScallerPtr scaller = New<TScaller>(ICutCanvasPtr(canvas));
    scaller->SetScaleN(1);
    // At 1/10 scale one pixel is ten model units, so canvas measurements are multiplied by 10.
    scaller->SetScaleD(10);
    const QString text = QStringLiteral("Side 600");
    EXPECT_EQ(scaller->TextWidth(text), canvas->TextWidth(text) * 10);
    EXPECT_EQ(scaller->TextHeight(text), canvas->TextHeight(text) * 10);
    // Three screen pixels are 3 × 192 ÷ screen dpi surface pixels, ten model units each.
    EXPECT_EQ(scaller->ScreenPixelsToModel(3), 3 * (192 / ScreenDPI()) * 10);
}

TEST_F(Scaller, TextGoesToThePixelOfItsModelPoint)
{
    QImage image = MakeImage();
    const TImageCutCanvasPtr canvas = New<TImageCutCanvas>(image);
    canvas->SetFontSize(10);
    const TScallerPtr scaller = New<TScaller>(ICutCanvasPtr(canvas));
    scaller->SetScaleN(1);
    scaller->SetScaleD(1000);
    scaller->SetOffset({20, 10});
    // Model point (10 mm, 20 mm) maps to pixel (10, 20), plus the offset (20, 10), giving (30,
    // 30). The glyph's ink may begin a pixel or two right of that, hence the range.
    scaller->TextOut(10000, 20000, QStringLiteral("W"));
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isNull());
    EXPECT_GE(ink.left(), 30);
    EXPECT_LE(ink.left(), 32);
    EXPECT_GE(ink.top(), 30);
    EXPECT_LT(ink.top(), 30 + canvas->TextHeight(QStringLiteral("W")));
}

} // namespace
