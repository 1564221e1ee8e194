// Veneer designs painted into strips, veneer marks along the right edges of drawn elements, and the
// veneer legend.

#include "SchemeDrawSupport.h"

#include "drawing/uScaller.h"
#include "drawing/uVeneerDesigns.h"
#include "model/uVeneer.h"

#include <set>

using namespace kestrix;
using namespace kestrix::test;

namespace {

// Paints each veneer design into a small strip and checks how deep it reports, that it stays red
// and inside the strip, and that no two designs look alike. It then draws whole schemes with one
// veneered edge and checks where the mark lands, with and without rotation. It also draws the
// veneer legend and checks entry order, row wrapping, centring and black-only printing. The
// VeneerDraw fixture's AddVeneer puts veneers into the global veneer list, which the scheme
// drawing and the legend look up by ID.
constexpr TColor kRed = 0x0000FF;

class VeneerDraw : public SchemeDrawTest
{
protected:
    // Gives the veneer a fresh ID, the design index and the colour, then adds it to the global
    // list; the returned ID is what element edges store. Each call adds another entry, even when
    // the name repeats.
    static QUuid AddVeneer(const char *aName, int aDesign, TColor aColor)
    {
        const IVeneerPtr veneer = New<TVeneer>(QUuid::createUuid(), QString::fromLatin1(aName), 0, 0, aDesign);
        veneer->SetColor(aColor);
        GlobalVeneerList()->AddVeneer(veneer, false);
        return veneer->GetID();
    }
};

// Paints design aIndex into a strip of 100 x 9 pixels (or 9 x 100) at (20, 10) of a white image.
struct TPaintedStrip
{
    QImage Image;
    std::int32_t Depth = 0;
    TCanvasRect Strip;
};

// A horizontal strip runs from (20, 10) to (120, 19), 100 x 9 pixels; a vertical strip swaps the
// axes. The strip's four edges go to PaintVeneerDesign, whose return value is kept as Depth so
// tests can compare the room each design takes.
TPaintedStrip paintStrip(int aIndex, TVeneerPaintOrientation aOrientation)
{
    TPaintedStrip result;
    result.Image = QImage(140, 140, QImage::Format_RGB32);
    result.Image.fill(Qt::white);
    result.Strip = aOrientation == vpoHorizontal ? TCanvasRect{20, 10, 120, 19} : TCanvasRect{10, 20, 19, 120};
    const IPtr<TImageCutCanvas> canvas = New<TImageCutCanvas>(result.Image);
    // PaintVeneerDesign draws through this scaler, which wraps the image canvas, so the strokes
    // end up in result.Image.
    const IPtr<TScaller> scaller = New<TScaller>(ICutCanvasPtr(canvas.get()));
    result.Depth = PaintVeneerDesign(aIndex, {result.Strip.Left, result.Strip.Top, result.Strip.Right, result.Strip.Bottom},
                                     *scaller, aOrientation, kRed, 1);
    return result;
}

// Thresholds rather than exact equality, so blended edge pixels of a red stroke still count as
// red.
bool isReddish(QRgb aPixel)
{
    return qRed(aPixel) > 150 && qGreen(aPixel) < 150 && qBlue(aPixel) < 150;
}

} // namespace

TEST_F(VeneerDraw, EveryDesignPaintsADistinctPatternInsideItsStrip)
{
    for (TVeneerPaintOrientation orientation : {vpoHorizontal, vpoVertical}) {
        std::set<QByteArray> patterns;
        for (int index = 0; index < kVeneerDesignCount; ++index) {
            SCOPED_TRACE(testing::Message() << index << (orientation == vpoHorizontal ? " horizontal" : " vertical"));
            const TPaintedStrip painted = paintStrip(index, orientation);
            // Designs 0, 2, 3 and 4 are expected to report a depth of 4 in a 9-pixel strip; every
            // other design reports the full 9.
            const bool onCentreLine = index == 0 || (index >= 2 && index <= 4);
            EXPECT_EQ(painted.Depth, onCentreLine ? 4 : 9);
            int marked = 0;
            ForEachPixel(painted.Image, [&](int x, int y, QRgb pixel) {
                if (IsWhite(pixel))
                    return;
                ++marked;
                EXPECT_TRUE(isReddish(pixel)) << x << ", " << y;
                EXPECT_TRUE(RectContains(painted.Strip, x, y)) << x << ", " << y;
            });
            // More than 10 marked pixels, so a design that draws almost nothing still fails.
            EXPECT_GT(marked, 10);
            // The raw image bytes go into a set, where identical pictures collapse. The size check
            // below therefore proves every design drew a different picture in that orientation.
            patterns.insert(QByteArray(reinterpret_cast<const char *>(painted.Image.constBits()),
                                       int(painted.Image.sizeInBytes())));
        }
        EXPECT_EQ(patterns.size(), std::size_t(kVeneerDesignCount));
    }
}

TEST_F(VeneerDraw, DashedCentreLinesStartOneThicknessIn)
{
    for (int index : {2, 3, 4}) {
        SCOPED_TRACE(index);
        const TPaintedStrip painted = paintStrip(index, vpoHorizontal);
        // Columns 0 to 28 must be white: the strip starts at x = 20, and these designs must leave
        // one strip thickness (9 pixels) blank, covering x = 20 to 28.
        for (int x = 0; x < 20 + 9; ++x)
            for (int y = 0; y < 30; ++y)
                ASSERT_TRUE(IsWhite(painted.Image.pixel(x, y))) << x << ", " << y;
        // Column 29, the first one past that gap, must carry red in at least one row of the strip
        // (y = 10 to 18).
        bool first = false;
        for (int y = 10; y < 19; ++y)
            first = first || isReddish(painted.Image.pixel(29, y));
        EXPECT_TRUE(first);
    }
}

TEST_F(VeneerDraw, AnIndexWithoutADesignPaintsNothingAndTakesNoRoom)
{
    // -1 and 16 lie just outside the sixteen designs, and 1000 far outside; none has a painter, so
    // the depth is 0 and the image stays white.
    for (int index : {-1, 16, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(VeneerDesign(index), nullptr);
        const TPaintedStrip painted = paintStrip(index, vpoHorizontal);
        EXPECT_EQ(painted.Depth, 0);
        ForEachPixel(painted.Image, [&](int x, int y, QRgb pixel) { ASSERT_TRUE(IsWhite(pixel)) << x << ", " << y; });
    }
}

TEST_F(VeneerDraw, TheVeneerListTableHoldsTheSixteenPainters)
{
    // After installation, each table slot up to kVeneerDesignCount must wrap the same function
    // VeneerDesign returns for that index, and slot 16 must be empty.
    InstallVeneerDesigns();
    const IListOfVeneerPtr list = GlobalVeneerList();
    for (int index = 0; index < kVeneerDesignCount; ++index) {
        auto *painter = dynamic_cast<TVeneerDesignPainter *>(list->GetVeneerDesign(index).get());
        ASSERT_NE(painter, nullptr) << index;
        EXPECT_EQ(painter->Func(), VeneerDesign(index));
    }
    EXPECT_FALSE(list->GetTableOfDesign().Painters[16]);
}

TEST_F(VeneerDraw, MarksRunAlongTheVeneeredEdgeOfTheDrawnPiece)
{
    enum TEdge { eLeft, eRight, eTop, eBottom };
    struct TCase
    {
        bool Rotated;
        TEdge Veneered; // the element's own edge
        TEdge Drawn;    // where the mark shows on the sheet
    };
    // Unrotated, the mark shows on the element's own edge. Rotated, it moves one side: the
    // element's top shows on the left, right on top, bottom on the right and left at the bottom.
    const TCase cases[] = {
        {false, eLeft, eLeft},  {false, eTop, eTop},     {false, eRight, eRight}, {false, eBottom, eBottom},
        {true, eTop, eLeft},    {true, eRight, eTop},    {true, eBottom, eRight}, {true, eLeft, eBottom},
    };
    // Design 6 is not one of the centre-line designs in the first test, so it fills its full
    // depth.
    const QUuid veneer = AddVeneer("Red edge", 6, kRed);
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Rotated << " " << c.Veneered);
        IPtr<TCutScheme> scheme = MakeScheme(1000 * kMm, 500 * kMm);
        TCutScheme *s = scheme.get();
        const ICutElementPtr element = Element("Panel", 400 * kMm, 300 * kMm);
        const IElementVeneerPtr edges = element->GetElementVeneer();
        switch (c.Veneered) {
        case eLeft: edges->SetLeftVeneerGUID(veneer); break;
        case eRight: edges->SetRightVeneerGUID(veneer); break;
        case eTop: edges->SetTopVeneerGUID(veneer); break;
        case eBottom: edges->SetBottomVeneerGUID(veneer); break;
        }
        // A rotated leaf occupies 300 x 400 on the sheet instead of 400 x 300, so the cut
        // positions follow the turned size.
        const int w = c.Rotated ? 300 : 400;
        const int h = c.Rotated ? 400 : 300;
        // With a 4 mm kerf, each cut adds up exactly: w + 4 + (996 - w) = 1000 across, and h + 4 +
        // (496 - h) = 500 down, leaving the piece in the top-left corner.
        s->SetRootNode(Cut(s, coVertical, w * kMm,
                           Cut(s, coHorizontal, h * kMm, Leaf(s, element, c.Rotated), Waste(s, w * kMm, (496 - h) * kMm)),
                           Waste(s, (996 - w) * kMm, 500 * kMm)));
        const auto solution = SolutionWith(scheme, 4 * kMm);
        const auto settings = PlainSettings();
        settings->SetShowVeneer(true);
        // Colours are switched off so the piece fill adds no red; only the veneer mark can be red.
        settings->SetShowColors(false);
        const TDrawing drawing = Draw(*solution, 0, {1020, 520}, *settings);
        // The piece spans pixels 10 .. 10 + w and 10 .. 10 + h; the marks stay within 3 + 4 pixels of
        // their edge.
        const TCanvasRect piece{10, 10, 10 + w, 10 + h};
        // The allowed band is 8 pixels inside the drawn edge. For example, eRight with w = 400
        // allows x from 402 to 410.
        TCanvasRect strip = piece;
        switch (c.Drawn) {
        case eLeft: strip.Right = piece.Left + 8; break;
        case eRight: strip.Left = piece.Right - 8; break;
        case eTop: strip.Bottom = piece.Top + 8; break;
        case eBottom: strip.Top = piece.Bottom - 8; break;
        }
        int red = 0;
        ForEachPixel(drawing.Image, [&](int x, int y, QRgb pixel) {
            if (!isReddish(pixel))
                return;
            ++red;
            ASSERT_TRUE(RectContains(strip, x, y)) << x << ", " << y;
        });
        // More than 100 red pixels, so the mark must really run along the edge; the shortest edge
        // here is 300 pixels.
        EXPECT_GT(red, 100);
    }
}

TEST_F(VeneerDraw, TheLegendListsTheVeneersOfTheSchemeInRows)
{
    const QUuid oak = AddVeneer("Oak edge", 1, kRed);
    const QUuid beech = AddVeneer("Beech edge", 5, 0x00FF00);
    IPtr<TCutScheme> scheme = MakeScheme(1000 * kMm, 500 * kMm);
    TCutScheme *s = scheme.get();
    // A (400) + kerf (4) + B (596) = 1000 fills the sheet. Oak is used twice, on A's left edge and
    // B's bottom edge, but the legend must list it once.
    const ICutElementPtr first = Element("A", 400 * kMm, 500 * kMm);
    first->GetElementVeneer()->SetLeftVeneerGUID(oak);
    const ICutElementPtr second = Element("B", 596 * kMm, 500 * kMm);
    second->GetElementVeneer()->SetTopVeneerGUID(beech);
    second->GetElementVeneer()->SetBottomVeneerGUID(oak);
    s->SetRootNode(Cut(s, coVertical, 400 * kMm, Leaf(s, first), Leaf(s, second)));
    const TSearchVeneersInList usage = SchemeVeneerUsage(*scheme);

    // The image is 20 pixels wider than the legend rectangle, which starts at (10, 10). The lambda
    // returns the height DrawVeneerLegend reports and copies out the texts the canvas recorded.
    const auto legend = [&](int aWidth, bool aBlack, std::vector<TWrittenText> &aTexts, QImage &aImage) {
        aImage = QImage(aWidth + 20, 200, QImage::Format_RGB32);
        aImage.fill(Qt::white);
        const IPtr<TRecordingCanvas> canvas = New<TRecordingCanvas>(aImage);
        const int height = DrawVeneerLegend(*canvas, {10, 10, 10 + aWidth, 190}, usage, false, 3, aBlack, 1, false);
        aTexts = canvas->Texts;
        return height;
    };
    std::vector<TWrittenText> texts;
    QImage image;
    const int oneRow = legend(600, false, texts, image);
    ASSERT_EQ(texts.size(), 2u);
    // In the veneer list's order, on one line, centred in the rectangle.
    EXPECT_EQ(texts[0].Text, QStringLiteral("Oak edge"));
    EXPECT_EQ(texts[1].Text, QStringLiteral("Beech edge"));
    EXPECT_EQ(texts[0].Y, texts[1].Y);
    // A single row is as tall as one text line plus 5 pixels above and 5 below.
    EXPECT_EQ(oneRow, texts[0].Height + 5 + 5);
    // The row is expected to start 55 pixels left of the first text. Centring means the left
    // margin (left - 10) equals the right margin (610 - right) within 1 pixel.
    const int left = texts[0].X - 50 - 5;
    const int right = texts[1].X + texts[1].Width;
    EXPECT_NEAR(left - 10, 610 - right, 1);
    bool red = false;
    bool green = false;
    ForEachPixel(image, [&](int, int, QRgb p) {
        red = red || isReddish(p);
        // The green test finds Beech's sample, drawn in its own colour.
        green = green || (qGreen(p) > 150 && qRed(p) < 100);
    });
    EXPECT_TRUE(red);
    EXPECT_TRUE(green);

    // Too narrow for both: two rows. Printing in black: no colour.
    const int twoRows = legend(150, true, texts, image);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_GT(texts[1].Y, texts[0].Y);
    EXPECT_GT(twoRows, oneRow);
    // In black printing no pixel may be tinted: this checks that red equals blue at every pixel.
    ForEachPixel(image, [&](int x, int y, QRgb p) { ASSERT_EQ(qRed(p), qBlue(p)) << x << ", " << y; });
}

TEST_F(VeneerDraw, ASchemeWithoutVeneersHasNoLegend)
{
    IPtr<TCutScheme> scheme = MakeScheme(1000 * kMm, 500 * kMm);
    TCutScheme *s = scheme.get();
    s->SetRootNode(Leaf(s, Element("Plain", 1000 * kMm, 500 * kMm)));
    QImage image(300, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    const IPtr<TImageCutCanvas> canvas = New<TImageCutCanvas>(image);
    // With no veneer in use, the legend reports height 0 and draws nothing at all.
    EXPECT_EQ(DrawVeneerLegend(*canvas, {0, 0, 300, 100}, SchemeVeneerUsage(*scheme), false, 3, false, 1, true), 0);
    ForEachPixel(image, [&](int x, int y, QRgb p) { ASSERT_TRUE(IsWhite(p)) << x << ", " << y; });
}
