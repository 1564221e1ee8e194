// The painter surface painted into real images (and a PDF): fills and hatches stay where they belong,
// hatches line up across neighbours, line widths follow the table, texts anchor as asked, translucent
// text is blended on images and hatched on printed surfaces.

#include "drawing/uCutCanvas.h"

#include <QFile>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace kestrix;

namespace {

// The pixel checks below read kRed back as qRgb(255, 0, 0), so a TColor keeps red in its low byte.
constexpr TColor kRed = 0x0000FF;
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kBlack = 0x000000;

// QImage stores resolution in dots per metre, so 96 dpi is stored as qRound(96 / 0.0254) = 3780.
// The canvas takes its resolution from this value: GetDPI reports 600 for a 600 dpi image below.
QImage MakeImage(int aWidth, int aHeight, int aDpi = 96)
{
    QImage image(aWidth, aHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dotsPerMeter = qRound(aDpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

// The comparison is exact, so any antialiased or blended pixel counts as ink, however pale it is.
bool IsWhite(const QImage &aImage, int aX, int aY)
{
    return aImage.pixel(aX, aY) == qRgb(255, 255, 255);
}

// The pixels that are not white.
std::set<std::pair<int, int>> Ink(const QImage &aImage)
{
    // The set is ordered by (x, y), so the ink of two images can be compared or merged as sets
    // whatever order it was painted in.
    std::set<std::pair<int, int>> ink;
    for (int y = 0; y < aImage.height(); ++y)
        for (int x = 0; x < aImage.width(); ++x)
            if (!IsWhite(aImage, x, y))
                ink.insert({x, y});
    return ink;
}

// Smallest rectangle around every non-white pixel (null when there is none).
QRect InkBounds(const QImage &aImage)
{
    // QRect's |= ignores a null rectangle, so the first pixel starts the bounds and an image with
    // no ink gives a null QRect.
    QRect bounds;
    for (const auto &[x, y] : Ink(aImage))
        bounds |= QRect(x, y, 1, 1);
    return bounds;
}

int DarkestChannel(const QImage &aImage)
{
    // The value starts at 255, so an all-white image reports 255. A result of 0 means some pixel
    // has a channel at 0, which the text tests take as pure black ink.
    int darkest = 255;
    for (int y = 0; y < aImage.height(); ++y)
        for (int x = 0; x < aImage.width(); ++x) {
            const QRgb p = aImage.pixel(x, y);
            darkest = std::min({darkest, qRed(p), qGreen(p), qBlue(p)});
        }
    return darkest;
}

// Each call uses a fresh canvas with red fill and line width index 0. DrawRect receives left +
// width and top + height, one past the last pixel, so QRect(10, 10, 20, 15) is passed as 10, 10,
// 30, 25 and the ink still fits inside the QRect.
void Paint(QImage &aImage, TFillKind aKind, const QRect &aRect, bool aFrame = false)
{
    const TImageCutCanvasPtr canvas = New<TImageCutCanvas>(aImage);
    canvas->SetFillKind(aKind);
    canvas->SetColor(kRed);
    canvas->SetLineWidth(0);
    canvas->DrawRect(aRect.left(), aRect.top(), aRect.left() + aRect.width(), aRect.top() + aRect.height(), kBlack,
                     aFrame);
}

TEST(CutCanvas, AttributesStartAsDocumentedAndSettersOnlyStore)
{
    QImage image = MakeImage(10, 10);
    const TImageCutCanvasPtr canvas = New<TImageCutCanvas>(image);
    EXPECT_EQ(canvas->GetColor(), 0u);
    EXPECT_EQ(canvas->GetFillKind(), fkNone);
    EXPECT_EQ(canvas->GetFontSize(), 0);
    EXPECT_EQ(canvas->GetFontAlpha(), 255);
    EXPECT_EQ(canvas->GetTextOrientation(), toLeftRight);
    EXPECT_EQ(canvas->GetTextAlign(), taLeftTop);
    EXPECT_TRUE(canvas->UseSolidBrush());
    EXPECT_EQ(canvas->GetWidth(), 10);
    EXPECT_EQ(canvas->GetHeight(), 10);

    canvas->SetTextOrientation(toBottomTop);
    canvas->SetColor(kRed);
    EXPECT_EQ(canvas->GetTextOrientation(), toBottomTop);
    // The image is scanned after the setters have run: if any setter painted, the image would no
    // longer be all white.
    EXPECT_EQ(Ink(image).size(), 0u) << "setters must not paint";
}

TEST(CutCanvas, LineWidthIndexIsClampedToTheTable)
{
    struct TCase
    {
        int dpi;
        int index;
        int pixels;
    };
    // ceiling(dpi × points × 3528 ÷ 254000); 3528/254000 is a hair above 1/72, so 0.75 pt at 96 dpi is 2.
    const TCase cases[] = {{96, -3, 0}, {96, 0, 0},  {96, 1, 1},  {96, 5, 2},   {96, 11, 6},
                           {96, 40, 6}, {600, 1, 1}, {600, 6, 9}, {600, 11, 34}, {300, 3, 2}};
    // Index −3 gives the same 0 as index 0, and index 40 the same 6 as index 11, so the index is
    // clamped to 0..11 before the table lookup. Index 11 is 4 points: 600 × 4 × 3528 ÷ 254000 =
    // 33.3, ceiling 34.
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "dpi " << c.dpi << " index " << c.index);
        QImage image = MakeImage(4, 4, c.dpi);
        const TImageCutCanvasPtr canvas = New<TImageCutCanvas>(image);
        canvas->SetLineWidth(c.index);
        // SetLineWidth stores a table index, and LineWidth converts it to pixels at this canvas's
        // own resolution.
        EXPECT_EQ(canvas->LineWidth(), c.pixels);
    }
}

TEST(CutCanvas, OutOfRangeLineWidthsPaintLikeTheEndsOfTheTable)
{
    // Every call paints a fresh image, so the equality checks compare whole images pixel by pixel.
    auto paintLine = [](int aIndex) {
        QImage image = MakeImage(40, 40);
        New<TImageCutCanvas>(image)->DrawLine(5, 20, 35, 20, aIndex, kBlack);
        return image;
    };
    EXPECT_EQ(paintLine(-3), paintLine(0));
    EXPECT_EQ(paintLine(40), paintLine(11));
    // This keeps the clamp honest: index 10 must still paint differently from index 11.
    EXPECT_NE(paintLine(40), paintLine(10));
    const QRect thick = InkBounds(paintLine(40));
    // The line is horizontal, so the height of its ink equals the pen width: ceiling(96 × 4 × 3528
    // ÷ 254000) = 6.
    EXPECT_EQ(thick.height(), 6) << "4 points at 96 dpi";
}

TEST(CutCanvas, DrawLineLeavesOutItsEndPointAndRestoresThePen)
{
    QImage image = MakeImage(20, 10);
    const TImageCutCanvasPtr canvas = New<TImageCutCanvas>(image);
    canvas->SetLineWidth(3);
    const QPen before = canvas->Painter()->pen();
    // The width argument 0 applies to this line only, overriding the canvas's index 3. From x 2 to
    // 12 the pixels 2..11 are inked, which makes 10.
    canvas->DrawLine(2, 5, 12, 5, 0, kRed);
    EXPECT_EQ(image.pixel(2, 5), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(11, 5), qRgb(255, 0, 0));
    EXPECT_TRUE(IsWhite(image, 12, 5));
    EXPECT_EQ(Ink(image).size(), 10u);
    // Comparing the whole QPen catches a changed colour or width, not just the width that the next
    // line checks.
    EXPECT_EQ(canvas->Painter()->pen(), before);
    EXPECT_EQ(canvas->LineWidth(), LineWidthPixels(96, 3)) << "the frame width survives a line";
}

TEST(CutCanvas, HatchAndDotStepsFollowTheVerticalResolution)
{
    EXPECT_EQ(HatchStep(96), 8);
    EXPECT_EQ(DotStep(HatchStep(96)), 6);
    EXPECT_EQ(HatchStep(600), 48);
    EXPECT_EQ(DotStep(HatchStep(600)), 38);

    // Painted: on any row, the "\" hatch crosses at absolute multiples of the step (x − y ≡ 0).
    for (const auto &[dpi, step] : {std::pair{96, 8}, std::pair{600, 48}}) {
        SCOPED_TRACE(dpi);
        QImage image = MakeImage(300, 200, dpi);
        // The whole image is filled with the "\" hatch, so row 100 meets every hatch line that
        // crosses it.
        Paint(image, fkNoProdWaste, QRect(0, 0, 300, 200));
        std::vector<int> crossings;
        for (int x = 0; x < 300; ++x)
            if (!IsWhite(image, x, 100))
                crossings.push_back(x);
        ASSERT_GE(crossings.size(), 3u);
        for (int x : crossings)
            EXPECT_EQ((x - 100) % step, 0) << "x " << x;
        // A one-step gap between the first two inked pixels also proves that each crossing is a
        // single pixel wide; a wider line would put a neighbour at crossings[0] + 1.
        EXPECT_EQ(crossings[1] - crossings[0], step);
    }
}

TEST(CutCanvas, ElementFillCoversItsRectangleOnly)
{
    QImage image = MakeImage(50, 40);
    Paint(image, fkElement, QRect(10, 10, 20, 15));
    const auto ink = Ink(image);
    // 20 × 15 = 300 pixels: the element fill is solid and has no inset, unlike the patterns.
    EXPECT_EQ(ink.size(), 20u * 15u);
    EXPECT_EQ(InkBounds(image), QRect(10, 10, 20, 15));
    EXPECT_EQ(image.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(29, 24), qRgb(255, 0, 0));
}

TEST(CutCanvas, FrameRunsOverTheOutermostPixelsInTheLineColour)
{
    QImage image = MakeImage(50, 40);
    Paint(image, fkMaterial, QRect(10, 10, 20, 15), true);
    EXPECT_EQ(InkBounds(image), QRect(10, 10, 20, 15));
    // The frame lies on x = 10 and x = 29 (left + width − 1) and on the bottom row y = 24, inside
    // the rectangle and not one pixel outside it.
    EXPECT_EQ(image.pixel(10, 17), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(29, 17), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(15, 24), qRgb(0, 0, 0));
    EXPECT_TRUE(IsWhite(image, 15, 17)) << "the sheet itself is not filled";
}

TEST(CutCanvas, PatternsStayInsideTheInsetRectangle)
{
    const QRect rect(20, 20, 60, 45);
    for (TFillKind kind : {fkNoProdWaste, fkBaseWaste, fkProdWaste, fkWasteFromToUseList}) {
        SCOPED_TRACE(static_cast<int>(kind));
        QImage image = MakeImage(100, 100);
        Paint(image, kind, rect);
        const QRect bounds = InkBounds(image);
        ASSERT_FALSE(bounds.isNull());
        // The rectangle (20, 20, 60, 45) shrinks to (21, 21, 58, 43), so pattern ink may only
        // reach x 21..78 and y 21..63.
        EXPECT_TRUE(rect.adjusted(1, 1, -1, -1).contains(bounds)) << bounds.x() << "," << bounds.y() << " "
                                                                  << bounds.width() << "x" << bounds.height();
    }
}

TEST(CutCanvas, HatchLinesUpAcrossNeighbouringRectangles)
{
    for (TFillKind kind : {fkNoProdWaste, fkBaseWaste, fkProdWaste}) {
        SCOPED_TRACE(static_cast<int>(kind));
        QImage whole = MakeImage(120, 60);
        Paint(whole, kind, QRect(0, 0, 120, 60));
        QImage halves = MakeImage(120, 60);
        // The split at x = 53 gives columns 0..52 and 53..119. The first column of the second
        // rectangle still lies at the same absolute hatch phase as in the whole image.
        Paint(halves, kind, QRect(0, 0, 53, 60));
        Paint(halves, kind, QRect(53, 0, 67, 60));
        // Rows 0 and 59 and columns 0 and 119 are the outer inset, so the loop bounds leave them
        // out.
        for (int y = 1; y < 59; ++y)
            for (int x = 1; x < 119; ++x) {
                if (x == 52 || x == 53)
                    continue; // the two rectangles' own inset borders
                ASSERT_EQ(whole.pixel(x, y), halves.pixel(x, y)) << x << "," << y;
            }
    }
}

TEST(CutCanvas, BackslashAndSlashHatchesRunTheirOwnWay)
{
    QImage backslash = MakeImage(40, 40);
    Paint(backslash, fkNoProdWaste, QRect(0, 0, 40, 40));
    QImage slash = MakeImage(40, 40);
    Paint(slash, fkBaseWaste, QRect(0, 0, 40, 40));
    // "\" runs down to the right through (16, 16); "/" through (16, 24) and (24, 16).
    EXPECT_FALSE(IsWhite(backslash, 16, 16));
    EXPECT_FALSE(IsWhite(backslash, 17, 17));
    EXPECT_TRUE(IsWhite(backslash, 17, 15));
    // The "/" lines satisfy x + y ≡ 0 (mod 8): 24 + 16 = 23 + 17 = 40.
    EXPECT_FALSE(IsWhite(slash, 24, 16));
    EXPECT_FALSE(IsWhite(slash, 23, 17));
    QImage both = MakeImage(40, 40);
    Paint(both, fkProdWaste, QRect(0, 0, 40, 40));
    auto unite = Ink(backslash);
    unite.merge(Ink(slash));
    // fkProdWaste paints exactly the union of the two single hatches: no pixel more and no pixel
    // less.
    EXPECT_EQ(Ink(both), unite);
}

TEST(CutCanvas, DotsFormAGridFromTheRectangleCorner)
{
    QImage image = MakeImage(60, 60);
    Paint(image, fkWasteFromToUseList, QRect(3, 5, 40, 30));
    std::set<std::pair<int, int>> expected;
    // Step 6 from (3, 5); the corner row and column fall outside the inset clip.
    for (int y = 11; y < 34; y += 6)
        for (int x = 9; x < 42; x += 6)
            expected.insert({x, y});
    // The inset clip is x 4..41 and y 6..33, leaving 6 columns (9..39) by 4 rows (11..29), which
    // makes 24 dots. Set equality means each dot is a single pixel and nothing else is inked.
    EXPECT_EQ(Ink(image), expected);
}

TEST(CutCanvas, TextOutAnchorsByAlignment)
{
    struct TCase
    {
        TTextAlign align;
        bool inkRightOfX;
        bool inkBelowY;
    };
    const TCase cases[] = {{taLeftTop, true, true},
                           {taRightTop, false, true},
                           {taLeftBottom, true, false},
                           {taRightBottom, false, false}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        QImage image = MakeImage(200, 120);
        const TImageCutCanvasPtr canvas = New<TImageCutCanvas>(image);
        canvas->SetFontSize(14);
        canvas->SetTextAlign(c.align);
        // "Hg" has both a tall capital and a descender, so the bounds show where the whole text
        // block lies around the anchor.
        canvas->TextOut(100, 60, QStringLiteral("Hg"));
        const QRect ink = InkBounds(image);
        ASSERT_FALSE(ink.isNull());
        EXPECT_EQ(ink.left() >= 100, c.inkRightOfX);
        EXPECT_EQ(ink.right() < 100, !c.inkRightOfX);
        EXPECT_EQ(ink.top() >= 60, c.inkBelowY);
        // With bottom alignment even the "g" descender stays above y = 60, so the bottom anchor is
        // the text's lowest extent and not its baseline.
        EXPECT_EQ(ink.bottom() < 60, !c.inkBelowY);
    }

    QImage centred = MakeImage(200, 120);
    const TImageCutCanvasPtr canvas = New<TImageCutCanvas>(centred);
    canvas->SetFontSize(14);
    canvas->SetTextAlign(taCenterTop);
    canvas->TextOut(100, 60, QStringLiteral("MMMM"));
    const QRect ink = InkBounds(centred);
    EXPECT_LT(ink.left(), 100);
    EXPECT_GT(ink.right(), 100);
    // "MMMM" is roughly symmetric, so its ink centre stays within 2 pixels of the anchor once the
    // text is centred.
    EXPECT_LE(std::abs(ink.center().x() - 100), 2);
}

TEST(CutCanvas, TranslucentTextIgnoresTheAlignmentAndAnchorsTopLeft)
{
    QImage image = MakeImage(200, 120);
    const TImageCutCanvasPtr canvas = New<TImageCutCanvas>(image);
    canvas->SetFontSize(14);
    canvas->SetTextAlign(taRightBottom);
    canvas->SetFontAlpha(128);
    canvas->TextOut(100, 60, QStringLiteral("Hg"));
    const QRect ink = InkBounds(image);
    ASSERT_FALSE(ink.isNull());
    EXPECT_GE(ink.left(), 100);
    EXPECT_GE(ink.top(), 60);
    // Alignment taRightBottom would put the ink left of and above (100, 60). Translucent text
    // still lands right of and below the anchor, within one text height.
    EXPECT_LT(ink.top(), 60 + canvas->TextHeight(QStringLiteral("Hg")));
}

// Large black text on white: opaque text has pure black cores, blended text none, hatched text has
// pure black hatch pixels next to white holes inside the glyphs.
TEST(CutCanvas, TranslucentTextBlendsOnImagesAndHatchesOnReports)
{
    struct TCase
    {
        bool report;
        int alpha;
        bool pureBlack;
    };
    const TCase cases[] = {{false, 255, true}, {false, 230, false}, {false, 40, false}, {true, 230, true},
                           {true, 40, true},   {true, 231, false},  {false, 231, false}, {true, 255, true}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.report ? "report" : "image") << " alpha " << c.alpha);
        QImage image = MakeImage(300, 120);
        {
            // The canvas is declared after the painter, so it is destroyed first; the painter then
            // ends at the closing brace, before the image is read.
            QPainter painter(&image);
            TCutCanvasPtr canvas;
            if (c.report)
                canvas = New<TReportCutCanvas>(&painter, image.rect());
            else
                canvas = New<TPainterCutCanvas>(&painter, image.size());
            canvas->SetFontSize(48);
            canvas->SetFontAlpha(static_cast<std::uint8_t>(c.alpha));
            canvas->TextOut(10, 10, QStringLiteral("MW"));
        }
        ASSERT_FALSE(InkBounds(image).isNull());
        EXPECT_EQ(DarkestChannel(image) == 0, c.pureBlack) << "darkest " << DarkestChannel(image);
    }
}

TEST(CutCanvas, HatchDensityFollowsTheAlpha)
{
    struct TCase
    {
        int alpha;
        int percent;
    };
    const TCase cases[] = {{0, 5},    {13, 5},   {14, 10},  {50, 20},  {51, 25},  {102, 40},
                           {103, 50}, {179, 70}, {180, 75}, {205, 80}, {206, 90}, {230, 90}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.alpha);
        // The percent steps up between neighbouring alphas: 13→5 and 14→10, 50→20 and 51→25,
        // 102→40 and 103→50, 179→70 and 180→75, 205→80 and 206→90.
        EXPECT_EQ(HatchPercentForAlpha(c.alpha), c.percent);
    }
    for (int percent : {5, 10, 20, 25, 50, 75, 90}) {
        SCOPED_TRACE(percent);
        const QImage tile = HatchTile(percent, Qt::black);
        int opaque = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                opaque += qAlpha(tile.pixel(x, y)) == 255 ? 1 : 0;
        // An 8 × 8 tile has 64 pixels: 5% gives qRound(3.2) = 3 opaque, 20% gives 13 and 90% gives
        // 58.
        EXPECT_EQ(opaque, qRound(percent * 0.64));
    }
}

TEST(CutCanvas, TextAtNinetyDegreesReadsUpwardsRightOfX)
{
    QImage image = MakeImage(200, 200);
    const TImageCutCanvasPtr canvas = New<TImageCutCanvas>(image);
    canvas->SetFontSize(14);
    const int advance = canvas->TextWidth(QStringLiteral("Kestrix"));
    canvas->TextOutAngle(60, 150, QStringLiteral("Kestrix"), 90);
    const QRect ink = InkBounds(image);
    ASSERT_FALSE(ink.isNull());
    EXPECT_GE(ink.left(), 60);
    // After the turn, the text's height runs along x and its advance runs up from y = 150, with
    // one pixel allowed for rounding.
    EXPECT_LE(ink.right(), 60 + canvas->TextHeight(QStringLiteral("Kestrix")));
    EXPECT_LE(ink.bottom(), 150);
    EXPECT_GE(ink.top(), 150 - advance - 1);
    EXPECT_GT(ink.height(), 2 * ink.width()) << "the text runs vertically";
    EXPECT_EQ(canvas->Painter()->worldTransform(), QTransform()) << "the rotation is undone";

    // The first letter sits at the bottom: the tall "K" leaves ink close to y, "x" near the top is short.
    QImage single = MakeImage(200, 200);
    const TImageCutCanvasPtr first = New<TImageCutCanvas>(single);
    first->SetFontSize(14);
    first->TextOutAngle(60, 150, QStringLiteral("K"), 90);
    const QRect k = InkBounds(single);
    // The "K" ends within 4 pixels of y = 150, so the first letter starts at the anchor and the
    // text reads upward.
    EXPECT_GT(k.bottom(), 150 - 4);
    EXPECT_LE(k.bottom(), 150);
}

TEST(CutCanvas, FontFollowsSizeAndResolution)
{
    QImage screen = MakeImage(10, 10, 96);
    QImage print = MakeImage(10, 10, 600);
    const TImageCutCanvasPtr a = New<TImageCutCanvas>(screen);
    const TImageCutCanvasPtr b = New<TImageCutCanvas>(print);
    a->SetFontSize(10);
    b->SetFontSize(10);
    const QString text = QStringLiteral("Element 12");
    const double ratio = double(b->TextWidth(text)) / a->TextWidth(text);
    // At equal point size the text width scales with resolution: 600 ÷ 96 = 6.25, within 0.4.
    EXPECT_NEAR(ratio, 600.0 / 96.0, 0.4);
    const int small = a->TextHeight(text);
    a->SetFontSize(20);
    // At twice the size the height must exceed 1.5 times the old one. Going back to 10 must give
    // exactly the first height again.
    EXPECT_GT(a->TextHeight(text), small * 3 / 2) << "a new size must not reuse the old font";
    a->SetFontSize(10);
    EXPECT_EQ(a->TextHeight(text), small);
}

TEST(CutCanvas, SharedPainterGetsTheCanvasFontBackAfterOthersChangedIt)
{
    QImage image = MakeImage(300, 100);
    QPainter painter(&image);
    const TPainterCutCanvasPtr canvas = New<TPainterCutCanvas>(&painter, image.size());
    canvas->SetFontSize(20);
    canvas->TextOut(10, 10, QStringLiteral("X"));
    QFont tiny(QStringLiteral("Arial"));
    tiny.setPixelSize(4);
    // The painter's font is changed behind the canvas's back, so TextOut must set its own font
    // again on every call.
    painter.setFont(tiny); // a report band writing its own text with the same painter
    canvas->TextOut(150, 10, QStringLiteral("X"));
    painter.end();
    QImage left = image.copy(0, 0, 150, 100);
    // Both copies are 150 pixels wide. The first "X" at x = 10 and size 20 does not reach column
    // 140, so each copy holds exactly one letter.
    QImage right = image.copy(140, 0, 150, 100);
    EXPECT_EQ(InkBounds(left).size(), InkBounds(right).size());
}

TEST(CutCanvas, ResolutionAndScreenConversion)
{
    QImage image = MakeImage(10, 10, 600);
    const TImageCutCanvasPtr canvas = New<TImageCutCanvas>(image);
    EXPECT_EQ(canvas->GetDPI(), QPoint(600, 600));
    // The conversion uses integer arithmetic: the pixel count is multiplied by 600 first and then
    // divided by the screen DPI.
    EXPECT_EQ(canvas->ScreenToCanvas(10), 10 * 600 / ScreenDPI());
    EXPECT_EQ(canvas->ScreenToCanvas(0), 0);

    // A painter that scales its coordinates reports the resolution of its logical units.
    QImage page = MakeImage(10, 10, 600);
    QPainter painter(&page);
    painter.scale(2.0, 4.0);
    const TReportCutCanvasPtr report = New<TReportCutCanvas>(&painter, QRect(0, 0, 5, 2));
    // With the painter scaled by 2 and 4, each logical unit spans 2 and 4 device pixels, so 600
    // dpi becomes 300 and 150.
    EXPECT_EQ(report->GetDPI(), QPoint(300, 150));
    // The width comes from the rectangle handed in (5), not from the 10-pixel device.
    EXPECT_EQ(report->GetWidth(), 5);
    // The image canvas uses a solid brush (see the default test); the report canvas does not.
    EXPECT_FALSE(report->UseSolidBrush());
}

TEST(CutCanvas, DrawTextRectWrapsMeasuresAndPaintsOnWhite)
{
    QImage image = MakeImage(200, 200);
    // A grey background makes the white box painted behind the text visible.
    image.fill(QColor(200, 200, 200));
    const QImage untouched = image;
    const TImageCutCanvasPtr canvas = New<TImageCutCanvas>(image);
    canvas->SetFontSize(10);
    const QString text = QStringLiteral("one two three four five six seven eight nine ten");
    const int line = canvas->TextHeight(text);
    const TCanvasRect rect{20, 20, 100, 180};

    const int measured = canvas->DrawTextRect(rect, text, false);
    EXPECT_EQ(image, untouched) << "measuring paints nothing";
    EXPECT_GE(measured, 3 * line) << "the text wraps into several lines";
    // A rectangle 1000 wide holds the whole text on one line, so the measured height is exactly
    // one line height.
    EXPECT_EQ(canvas->DrawTextRect(TCanvasRect{0, 0, 1000, 100}, text, false), line);

    EXPECT_EQ(canvas->DrawTextRect(rect, text, true), measured);
    EXPECT_EQ(image.pixel(rect.Left + 1, rect.Top + 1), qRgb(255, 255, 255)) << "white behind the text";
    // Two pixels below the measured block the grey is untouched, so the white box is only as tall
    // as the text.
    EXPECT_EQ(image.pixel(rect.Left + 1, rect.Top + measured + 2), qRgb(200, 200, 200));
    EXPECT_EQ(canvas->GetColor(), 0u) << "the fill colour is the caller's again";

    // Bottom alignment puts the block at the bottom of the rectangle.
    QImage bottom = MakeImage(200, 200);
    const TImageCutCanvasPtr low = New<TImageCutCanvas>(bottom);
    low->SetFontSize(10);
    low->SetTextAlign(taCenterBottom);
    low->DrawTextRect(rect, text, true);
    const QRect ink = InkBounds(bottom);
    // The ink starts no higher than the measured height above the bottom edge, with a 2-pixel
    // margin.
    EXPECT_GT(ink.top(), rect.Bottom - measured - 2);
    EXPECT_LE(ink.bottom(), rect.Bottom);
}

TEST(CutCanvas, ReportSurfacePaintsIntoAPdf)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("page.pdf"));
    {
        QPdfWriter writer(path);
        writer.setResolution(300);
        QPainter painter(&writer);
        // The rectangle's units are the writer's 300 dpi device pixels, which GetDPI then reports.
        const QRect rect(0, 0, 1000, 800);
        const TReportCutCanvasPtr canvas = New<TReportCutCanvas>(&painter, rect);
        EXPECT_EQ(canvas->GetDPI(), QPoint(300, 300));
        EXPECT_EQ(canvas->GetHeight(), 800);
        canvas->SetLineWidth(4);
        EXPECT_EQ(canvas->LineWidth(), LineWidthPixels(300, 4));
        int x = 0;
        for (TFillKind kind : {fkElement, fkProdWaste, fkNoProdWaste, fkBaseWaste, fkWasteFromToUseList}) {
            canvas->SetFillKind(kind);
            // The rectangles are 150 wide and start 160 apart, so the five fill kinds sit side by
            // side with 10-unit gaps.
            canvas->DrawRect(x, 0, x + 150, 150, kBlue, true);
            x += 160;
        }
        canvas->SetFontSize(12);
        canvas->SetFontAlpha(100);
        canvas->TextOut(10, 300, QStringLiteral("17"));
        canvas->SetFontAlpha(255);
        canvas->TextOutAngle(10, 700, QStringLiteral("1200 x 600"), 90);
        canvas->DrawTextRect(TCanvasRect{200, 300, 600, 700}, QStringLiteral("wrapped report text"), true);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    EXPECT_TRUE(content.startsWith("%PDF"));
    // Only the PDF header and a minimum size are checked; the drawn content itself is not parsed.
    EXPECT_GT(content.size(), 1000);
}

} // namespace
