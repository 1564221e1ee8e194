// A scheme drawn into an image: the sheet outline where the scale puts it, pieces filled inside their own
// rectangles, cuts as lines or kerf bands, the hover table of the drawing, the pre-cut annotations, the
// description band and the repetition mark.

#include "SchemeDrawSupport.h"

#include "base/uResourceStrings.h"
#include "drawing/uSchemeImage.h"
#include "model/uDimensionCalc.h"

#include <map>
#include <set>

using namespace kestrix;
using namespace kestrix::test;

namespace {

class SchemeDraw : public SchemeDrawTest
{
protected:
    // 1000 x 500 mm: the element "Left" (400 wide), the kerf, then "Right top" (200 high) over a waste.
    static IPtr<TCutScheme> TwoElementsAndAWaste(std::int32_t aKerf, int aCount = 1)
    {
        // MakeScheme gets aCount as the scheme's count; the repetition mark test passes 3 here and
        // expects the text "3x".
        IPtr<TCutScheme> scheme = MakeScheme(1000 * kMm, 500 * kMm, aCount);
        TCutScheme *s = scheme.get();
        // The right part is what the vertical cut and its kerf leave: with a 4 mm kerf it is 1000
        // - 400 - 4 = 596 mm wide, and the waste under "Right top" is 500 - 200 - 4 = 296 mm high.
        const int rightWidth = 1000 * kMm - 400 * kMm - aKerf;
        s->SetRootNode(Cut(s, coVertical, 400 * kMm, Leaf(s, Element("Left", 400 * kMm, 500 * kMm)),
                           Cut(s, coHorizontal, 200 * kMm, Leaf(s, Element("Right top", rightWidth, 200 * kMm)),
                               Waste(s, rightWidth, 500 * kMm - 200 * kMm - aKerf))));
        return scheme;
    }

    // The image size that draws the 1000 x 500 mm sheet at one pixel per millimetre.
    static QSize OnePixelPerMm() { return {1020, 520}; }

    // The root is the vertical cut, so its left child is the leaf of the element "Left".
    static TCutSchemeNode *LeftLeaf(const IPtr<TCutScheme> &aScheme) { return AsCutNode(aScheme->Root())->Left(); }
};

// qGray gives 0 to 255, so the threshold also accepts anti-aliased line pixels that are not pure
// black.
bool isDark(QRgb aPixel)
{
    // Below 100 counts as dark.
    return qGray(aPixel) < 100;
}

} // namespace

// Draw insets the rectangle by 10 pixels and the 1020 x 520 image leaves 1000 x 500 pixels for the
// 1000 x 500 mm sheet, so the outline runs from x 10 to 1009 and from y 10 to 509.
TEST_F(SchemeDraw, TheSheetOutlineLiesOnTheScaledRectangle)
{
    const auto solution = SolutionWith(TwoElementsAndAWaste(4 * kMm), 4 * kMm);
    const auto settings = PlainSettings();
    // Colours are turned off so the check depends on the lines alone.
    settings->SetShowColors(false);
    // The outline is four black lines whatever the pieces do: with cuts off the pieces frame themselves.
    for (bool showCut : {true, false}) {
        SCOPED_TRACE(showCut);
        settings->SetShowCut(showCut);
        const TDrawing drawing = Draw(*solution, 0, OnePixelPerMm(), *settings);
        const QImage &image = drawing.Image;
        // 1000 columns, one per millimetre of the sheet's width; rows 10 and 509 are its top and
        // bottom edges.
        for (int x = 10; x <= 1009; ++x) {
            ASSERT_TRUE(isDark(image.pixel(x, 10))) << x;
            ASSERT_TRUE(isDark(image.pixel(x, 509))) << x;
            // The rows just outside the outline, 9 and 510, must still be the white background.
            ASSERT_TRUE(IsWhite(image.pixel(x, 9))) << x;
            ASSERT_TRUE(IsWhite(image.pixel(x, 510))) << x;
        }
        // 500 rows, one per millimetre of the sheet's height.
        for (int y = 10; y <= 509; ++y) {
            ASSERT_TRUE(isDark(image.pixel(10, y))) << y;
            ASSERT_TRUE(isDark(image.pixel(1009, y))) << y;
            ASSERT_TRUE(IsWhite(image.pixel(9, y))) << y;
            ASSERT_TRUE(IsWhite(image.pixel(1010, y))) << y;
        }
    }
}

// The reference material here is 2000 x 1000 mm, twice the scheme's sheet in each direction.
TEST_F(SchemeDraw, ASmallerSchemeSharesTheScaleOfTheLargestMaterial)
{
    const auto solution = SolutionWith(TwoElementsAndAWaste(4 * kMm), 4 * kMm);
    // With the shared scale, 1000 pixels over 2000 mm gives half a pixel per millimetre, so the
    // 1000 x 500 mm sheet spans 500 x 250 pixels.
    solution->SetMaxMaterial({2000 * kMm, 1000 * kMm});
    const auto settings = PlainSettings();
    for (bool common : {false, true}) {
        SCOPED_TRACE(common);
        // Without the shared scale the sheet fills the whole rectangle, as in the outline test.
        settings->SetScaleDrawing(common);
        const TDrawing drawing = Draw(*solution, 0, OnePixelPerMm(), *settings);
        // At half the scale the sheet fills the top-left quarter of the centred reference rectangle.
        const int right = common ? 10 + 500 - 1 : 1009;
        // Trace for the shared scale: the bottom edge is 10 + 250 - 1 = 259; without it, 509.
        const int bottom = common ? 10 + 250 - 1 : 509;
        EXPECT_TRUE(isDark(drawing.Image.pixel(right, 100)));
        EXPECT_TRUE(isDark(drawing.Image.pixel(300, bottom)));
        // Two pixels past the expected edge must be white, which fails if the sheet was drawn
        // larger than the scale allows.
        EXPECT_TRUE(IsWhite(drawing.Image.pixel(right + 2, 100)));
        EXPECT_TRUE(IsWhite(drawing.Image.pixel(300, bottom + 2)));
    }
}

// Runs over every scheme of the workshop solution, so narrow strips and small pieces are checked
// as well as the large panels.
TEST_F(SchemeDraw, ElementsAreFilledWithTheirColourOnlyInsideTheirOwnRectangles)
{
    const ICutSolutionPtr solution = WorkshopSolution();
    ASSERT_TRUE(solution);
    const auto settings = PlainSettings();
    for (int index = 0; index < solution->GetSchemeCount(); ++index) {
        SCOPED_TRACE(index);
        // 1400 x 1050 with the 10 pixel inset gives the target rectangle 10..1390 by 10..1040 that
        // the end of the loop checks.
        const TDrawing drawing = Draw(*solution, index, {1400, 1050}, *settings);
        std::map<QRgb, std::vector<TCanvasRect>> byColour;
        // Starts as an inverted rectangle with huge bounds, so the first item's rectangle replaces
        // it; the result is the union of all hover rectangles.
        TCanvasRect sheet{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
        int elements = 0;
        for (const ICutSchemeDrawHoverTableItemPtr &item : drawing.Items()) {
            const TCanvasRect r = item->GetRect();
            sheet = {std::min(sheet.Left, r.Left), std::min(sheet.Top, r.Top), std::max(sheet.Right, r.Right),
                     std::max(sheet.Bottom, r.Bottom)};
            // Cuts and wastes give no element node and only widen the union.
            const ICutSchemeElementNodePtr node = Supports<ICutSchemeElementNode>(item->GetCutSchemeNode());
            if (!node)
                continue;
            ++elements;
            // ToRgb reads the TColor's low byte as red, so the expected fill is compared in
            // QImage's own pixel format.
            const QRgb colour = ToRgb(ColorFromName(node->GetElement()->GetName()));
            // Elements with the same name share a colour, so one colour can own several
            // rectangles.
            byColour[colour].push_back(r);
            // Inside its rectangle the element's colour is what one sees, around the texts.
            int own = 0;
            int all = 0;
            // A 3 pixel margin inside the rectangle keeps the outline and its anti-aliased edge
            // out of the count.
            for (int y = r.Top + 3; y < r.Bottom - 3; ++y)
                for (int x = r.Left + 3; x < r.Right - 3; ++x, ++all)
                    own += drawing.Image.pixel(x, y) == colour;
            // Pieces with 100 or fewer inner pixels are skipped, since their texts can cover most
            // of them.
            if (all > 100) {
                // own * 2 > all means more than half of the inner pixels show the element's
                // colour.
                EXPECT_GT(own * 2, all) << node->GetElement()->GetName().toStdString();
            }
        }
        // One hover item per element of the scheme, none missing and none counted twice.
        EXPECT_EQ(elements, solution->GetScheme(index)->GetElementCount());
        int stray = 0;
        // Pixels whose colour belongs to no element are ignored; a pixel in an element colour must
        // lie within 1 pixel of a rectangle of that colour.
        ForEachPixel(drawing.Image, [&](int x, int y, QRgb pixel) {
            const auto found = byColour.find(pixel);
            if (found == byColour.end())
                return;
            for (const TCanvasRect &r : found->second)
                if (RectContains(Grown(r, 1), x, y))
                    return;
            ++stray;
        });
        // A fill that leaked past its own piece would show up here as a stray pixel.
        EXPECT_EQ(stray, 0);
        // Nothing of the scheme lies outside the target rectangle.
        EXPECT_GE(sheet.Left, 10);
        EXPECT_GE(sheet.Top, 10);
        EXPECT_LE(sheet.Right, 1390);
        EXPECT_LE(sheet.Bottom, 1040);
    }
}

// With the 4 mm kerf at one pixel per millimetre, "Left" spans x 10..409, the vertical kerf band
// 410..413, "Right top" y 10..209 and the horizontal kerf band y 210..213.
TEST_F(SchemeDraw, TheHoverTableFindsWhatWasDrawnUnderAPoint)
{
    const IPtr<TCutScheme> scheme = TwoElementsAndAWaste(4 * kMm);
    const auto solution = SolutionWith(scheme, 4 * kMm);
    const TDrawing drawing = Draw(*solution, 0, OnePixelPerMm(), *PlainSettings());
    TCutSchemeCutNode *root = AsCutNode(scheme->Root());
    TCutSchemeCutNode *inner = AsCutNode(root->Right());
    struct TCase
    {
        int X, Y;
        TCutSchemeNode *Expected;
    };
    // Each point is in drawing coordinates, and the expected node is the one ItemAt should find
    // there; nullptr means no item at all.
    const TCase cases[] = {
        {210, 260, root->Left()},         // inside "Left"
        {10, 10, root->Left()},           // its top-left corner
        {412, 260, root},                 // on the kerf band between "Left" and the right part
        {700, 100, inner->Left()},        // inside "Right top"
        {700, 212, inner},                // on the horizontal kerf band
        {700, 400, inner->Right()},       // inside the waste
        {1009, 509, inner->Right()},      // the sheet's far corner
        {5, 5, nullptr},                  // outside the sheet
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.X << ", " << c.Y);
        // Items are matched to nodes by GUID, not by pointer.
        const ICutSchemeDrawHoverTableItemPtr item = drawing.Hover->ItemAt(c.X, c.Y);
        if (!c.Expected) {
            EXPECT_FALSE(item);
            continue;
        }
        ASSERT_TRUE(item);
        EXPECT_TRUE(item->GetCutSchemeNode()->CompareMeGUIDTo(c.Expected->GetCutSchemeNode_GUID()));
    }
    // The cut knows its length: the full height of the sheet.
    const ICutSchemeDrawHoverTableItemPtr cut = drawing.Hover->ItemOfNode(root->GetCutSchemeNode_GUID());
    ASSERT_TRUE(cut);
    // The cast to a reference throws std::bad_cast if the item is not a cut node's item, which
    // fails the test.
    EXPECT_EQ(dynamic_cast<TCutSchemeDrawHoverTableItemForCutNode &>(*cut).GetCutLength(), 500 * kMm);
}

// One canvas and one hover table are reused for two schemes, as a window would reuse them when it
// switches schemes.
TEST_F(SchemeDraw, ARedrawWithAnotherSchemeForgetsTheNodesOfTheFirst)
{
    const ICutSolutionPtr solution = WorkshopSolution();
    ASSERT_TRUE(solution);
    ASSERT_GE(solution->GetSchemeCount(), 2);
    const auto settings = PlainSettings();
    QImage image(800, 600, QImage::Format_RGB32);
    const IPtr<TImageCutCanvas> canvas = New<TImageCutCanvas>(image);
    const ICutSchemeDrawHoverTablePtr table = CreateCutSchemeDrawHoverTable();
    // Each call draws scheme aIndex into the same image and the same table, inside the rectangle
    // 10..790 by 10..590.
    const auto draw = [&](int aIndex) {
        TDrawSchemeParams params = SchemeParamsOf(*solution, aIndex);
        params.Canvas = ICutCanvasPtr(canvas.get());
        params.Rect = {10, 10, 790, 590};
        params.Settings = IDrawingSchemeSettingsPtr(settings.get());
        params.HoverTable = table;
        DrawScheme(params);
    };
    draw(0);
    ASSERT_GT(table->Count(), 0);
    // The last item of the first drawing is taken as the sample that must disappear.
    const QUuid first = table->Get(table->Count() - 1)->GetCutSchemeNode()->GetCutSchemeNode_GUID();
    EXPECT_TRUE(table->ItemOfNode(first));
    draw(1);
    ASSERT_GT(table->Count(), 0);
    // After the second drawing the first scheme's node must no longer be found, so the table is
    // rebuilt rather than added to.
    EXPECT_FALSE(table->ItemOfNode(first));
    // Every item of the new drawing belongs to the second scheme.
    const std::vector<TCutSchemeNode *> nodes = Nodes(solution->GetScheme(1));
    for (int i = 0; i < table->Count(); ++i) {
        const QUuid id = table->Get(i)->GetCutSchemeNode()->GetCutSchemeNode_GUID();
        EXPECT_TRUE(std::any_of(nodes.begin(), nodes.end(), [&](TCutSchemeNode *n) { return n->CompareMeGUIDTo(id); }));
    }
}

// At one pixel per millimetre the kerf in millimetres is also its width in pixels.
TEST_F(SchemeDraw, AKerfOfTwoPixelsIsALineAndOfThreeABand)
{
    struct TCase
    {
        int KerfMm;
        int BandWidth; // pixels between the cut's left and right edges
    };
    // A 2 mm kerf gives a cut rectangle of zero width, a single line; 3 and 6 mm give bands as
    // wide as the kerf.
    for (const TCase &c : {TCase{2, 0}, TCase{3, 3}, TCase{6, 6}}) {
        SCOPED_TRACE(c.KerfMm);
        const IPtr<TCutScheme> scheme = TwoElementsAndAWaste(c.KerfMm * kMm);
        const auto solution = SolutionWith(scheme, c.KerfMm * kMm);
        const TDrawing drawing = Draw(*solution, 0, OnePixelPerMm(), *PlainSettings());
        const ICutSchemeDrawHoverTableItemPtr cut =
            drawing.Hover->ItemOfNode(scheme->Root()->GetCutSchemeNode_GUID());
        ASSERT_TRUE(cut);
        const TCanvasRect r = cut->GetRect();
        // The cut starts right after "Left": 10 + 400 = 410.
        EXPECT_EQ(r.Left, 410);
        EXPECT_EQ(r.Right - r.Left, c.BandWidth);
        // Drawn from the sheet's top to its bottom, the band framed on both sides.
        EXPECT_TRUE(isDark(drawing.Image.pixel(410, 250)));
        if (c.BandWidth > 0) {
            // The band's last column, 410 + width - 1, is its right frame line.
            EXPECT_TRUE(isDark(drawing.Image.pixel(410 + c.BandWidth - 1, 250)));
        }
        // Top at or above 11 and bottom at or below... at least 509 means the cut runs the full
        // height of the sheet.
        EXPECT_LE(r.Top, 11);
        EXPECT_GE(r.Bottom, 509);
    }
}

// With cuts hidden only the three leaves, "Left", "Right top" and the waste, enter the hover
// table.
TEST_F(SchemeDraw, CutsAreLeftOutWhenTheSettingsHideThem)
{
    const IPtr<TCutScheme> scheme = TwoElementsAndAWaste(4 * kMm);
    const auto solution = SolutionWith(scheme, 4 * kMm);
    const auto settings = PlainSettings();
    settings->SetShowCut(false);
    const TDrawing drawing = Draw(*solution, 0, OnePixelPerMm(), *settings);
    for (const ICutSchemeDrawHoverTableItemPtr &item : drawing.Items())
        EXPECT_FALSE(Supports<ICutSchemeCutNode>(item->GetCutSchemeNode()));
    EXPECT_EQ(drawing.Items().size(), 3u);
}

// Names and dimensions are turned off to leave only the pieces and their lines in the image.
TEST_F(SchemeDraw, WastesAreHatchedInsideTheirRectangleUnlessHidden)
{
    const IPtr<TCutScheme> scheme = TwoElementsAndAWaste(4 * kMm);
    const auto solution = SolutionWith(scheme, 4 * kMm);
    const auto settings = PlainSettings();
    settings->SetShowNames(false);
    settings->SetShowDimension(false);
    // The waste is the right child of the horizontal cut, which is itself the root's right child.
    const TCutSchemeNode *waste = AsCutNode(AsCutNode(scheme->Root())->Right())->Right();
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        settings->SetShowWaste(shown);
        const TDrawing drawing = Draw(*solution, 0, OnePixelPerMm(), *settings);
        const ICutSchemeDrawHoverTableItemPtr item = drawing.Hover->ItemOfNode(waste->GetCutSchemeNode_GUID());
        // A hidden waste also drops out of the hover table.
        EXPECT_EQ(bool(item), shown);
        int silver = 0;
        ForEachPixel(drawing.Image, [&](int x, int y, QRgb pixel) {
            // 0xC0C0C0 has equal bytes, so ToRgb gives the same grey whichever byte is taken as
            // red.
            if (pixel != ToRgb(0xC0C0C0))
                return;
            ++silver;
            // An ASSERT inside the lambda only leaves the lambda, so ForEachPixel goes on; the
            // failure is still recorded. With the waste hidden, item is null and any silver pixel
            // fails.
            ASSERT_TRUE(item && RectContains(item->GetRect(), x, y)) << x << ", " << y;
        });
        // Silver pixels exist only when the waste is shown.
        EXPECT_EQ(silver > 0, shown);
    }
}

// BuildPrecutText is called directly, without drawing, on a table of widths, kerfs and the flag
// that the kerf is already added.
TEST_F(SchemeDraw, PrecutTextsTable)
{
    const IDimensionCalcPtr calc = GetDimensionCalc();
    const QString label = QStringLiteral("Precut (with curf)");
    struct TCase
    {
        std::int32_t Width, Kerf;
        bool Added;
        QString Expected;
    };
    // Traces: 10 + 4 = 14 when the kerf is not yet added, 10 when it is; a zero width shows the
    // kerf alone, or nothing when it is already added; a negative width of -1000 gives nothing; 2
    // + (-5) = -3 is shown with a minus sign and without the unit.
    const TCase cases[] = {
        {10 * kMm, 4 * kMm, false, label + ": +" + calc->LengthTextWithUnit(14 * kMm)},
        {10 * kMm, 4 * kMm, true, label + ": +" + calc->LengthTextWithUnit(10 * kMm)},
        {0, 4 * kMm, false, label + ": +" + calc->LengthTextWithUnit(4 * kMm)},
        {0, 4 * kMm, true, QString()},
        {0, 0, false, label + ": " + calc->LengthText(0) + " (curf only)"},
        {-1000, 4 * kMm, false, QString()},
        {-1000, 4 * kMm, true, QString()},
        {2 * kMm, -5 * kMm, false, label + ": -" + calc->LengthText(3 * kMm)},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Width << " " << c.Kerf << " " << c.Added);
        EXPECT_EQ(BuildPrecutText(label, c.Width, c.Kerf, c.Added), c.Expected);
    }
}

// The two 10 mm trim wastes and two 4 mm kerfs leave 500 - 20 - 8 = 472 mm for the panel.
TEST_F(SchemeDraw, PrecutAnnotationsSayWhetherTheOptimiserMadeTheCut)
{
    // A 1000 x 500 mm sheet trimmed 10 mm on every side; the tree makes the top and the bottom trim and
    // leaves the left and right ones to the saw operator.
    TSheetSetup setup;
    setup.SheetPreCut = Trim(10 * kMm);
    IPtr<TCutScheme> scheme = MakeScheme(1000 * kMm, 500 * kMm);
    TCutScheme *s = scheme.get();
    s->SetRootNode(Cut(s, coHorizontal, 10 * kMm, Waste(s, 1000 * kMm, 10 * kMm, true),
                       Cut(s, coHorizontal, 472 * kMm, Leaf(s, Element("Panel", 1000 * kMm, 472 * kMm)),
                           Waste(s, 1000 * kMm, 10 * kMm, true), true),
                       true));
    // setup carries the 10 mm trim on every side, which the drawing turns into the annotations.
    const auto solution = SolutionWith(scheme, 4 * kMm, setup);
    const auto settings = PlainSettings();
    settings->SetShowBaseDescript(true);
    // 1100 x 600 with the 10 pixel inset gives the rectangle 10..1090 by 10..590.
    const TDrawing drawing = Draw(*solution, 0, {1100, 600}, *settings);

    // 10 mm of trim plus the 4 mm kerf gives the "+14" that every annotation shows.
    const QString made = QStringLiteral("Precut (with curf): +") + GetDimensionCalc()->LengthTextWithUnit(14 * kMm);
    const QString toBe = QStringLiteral("Precut to be (with curf): +") + GetDimensionCalc()->LengthTextWithUnit(14 * kMm);
    std::vector<TWrittenText> texts = drawing.TextsEqualTo(made);
    // Three annotations carry the plain text; by the checks below they are the top, the bottom and
    // the left one.
    ASSERT_EQ(texts.size(), 3u); // top, left, bottom
    std::vector<TWrittenText> toBeTexts = drawing.TextsEqualTo(toBe);
    ASSERT_EQ(toBeTexts.size(), 1u); // right
    // The right annotation is the only one with the "to be" text, and it is written at 90 degrees.
    EXPECT_EQ(toBeTexts[0].Angle, 90);

    const ICutSchemeDrawHoverTableItemPtr panel =
        drawing.Hover->ItemOfNode(AsCutNode(AsCutNode(scheme->Root())->Right())->Left()->GetCutSchemeNode_GUID());
    ASSERT_TRUE(panel);
    // The top trim waste is the root's left child; its rectangle starts at the sheet's top-left
    // corner, so its Top and Left are the sheet's.
    const TCanvasRect sheetTop = drawing.Hover->ItemOfNode(AsCutNode(scheme->Root())->Left()->GetCutSchemeNode_GUID())->GetRect();
    // Top text just above the sheet, bottom text just below it, left text reading upwards on the left.
    const auto top = std::find_if(texts.begin(), texts.end(), [](const TWrittenText &t) { return t.Angle == 0 && t.Y < 100; });
    const auto bottom = std::find_if(texts.begin(), texts.end(), [](const TWrittenText &t) { return t.Angle == 0 && t.Y > 100; });
    const auto left = std::find_if(texts.begin(), texts.end(), [](const TWrittenText &t) { return t.Angle == 90; });
    ASSERT_NE(top, texts.end());
    ASSERT_NE(bottom, texts.end());
    ASSERT_NE(left, texts.end());
    EXPECT_NEAR(top->Y + top->Height, sheetTop.Top, 2);
    EXPECT_GE(bottom->Y, panel->GetRect().Bottom);
    EXPECT_LE(bottom->Y + bottom->Height, 590);
    // A text at 90 degrees takes its height across x, so X + Height is its right end, which must
    // touch the sheet's left edge within 2 pixels.
    EXPECT_NEAR(left->X + left->Height, sheetTop.Left, 2);
    EXPECT_LE(toBeTexts[0].X + toBeTexts[0].Height, 1090);
    // The right annotation starts at the sheet's right edge and must end inside the rectangle,
    // which reaches x 1090.
    EXPECT_GE(toBeTexts[0].X, sheetTop.Right - 2);
}

// The task's name "Kitchen" is the marker used to find the description among the written texts.
TEST_F(SchemeDraw, TheDescriptionBandSitsUnderTheSchemeAndWrapsWhenNarrow)
{
    const IPtr<TCutScheme> scheme = TwoElementsAndAWaste(4 * kMm);
    const auto solution = SolutionWith(scheme, 4 * kMm);
    solution->GetCutTask()->SetName(QStringLiteral("Kitchen"));
    const auto settings = PlainSettings();
    settings->SetShowDescript(true);

    // 1020 x 620 leaves 100 pixels below the 500 pixel sheet for the band.
    const TDrawing wide = Draw(*solution, 0, {1020, 620}, *settings);
    std::vector<TWrittenText> lines;
    for (const TWrittenText &text : wide.Texts)
        if (text.Text.contains(QStringLiteral("Kitchen")))
            lines.push_back(text);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0].Wrapped);
    int sheetBottom = 0;
    for (const ICutSchemeDrawHoverTableItemPtr &item : wide.Items())
        sheetBottom = std::max(sheetBottom, item->GetRect().Bottom);
    // The band starts below the lowest hover rectangle, which is the sheet's bottom edge.
    EXPECT_GT(lines[0].Y, sheetBottom);
    EXPECT_LE(lines[0].Y + lines[0].Height, 610);
    EXPECT_GE(lines[0].X, 10);
    EXPECT_LE(lines[0].X + lines[0].Width, 1010);
    // On one line the parts of the description are separated by two spaces.
    EXPECT_TRUE(lines[0].Text.contains(QStringLiteral("Sheet: Board  Set: Kitchen")));

    // Too narrow even at the smallest size: the separators become line breaks.
    const TDrawing narrow = Draw(*solution, 0, {220, 400}, *settings);
    std::vector<TWrittenText> wrapped;
    for (const TWrittenText &text : narrow.Texts)
        if (text.Text.contains(QStringLiteral("Kitchen")))
            wrapped.push_back(text);
    ASSERT_EQ(wrapped.size(), 1u);
    EXPECT_TRUE(wrapped[0].Wrapped);
    // When wrapped, each two-space separator becomes a single '\n', with no '\r' before it.
    EXPECT_TRUE(wrapped[0].Text.contains(QStringLiteral("Sheet: Board\nSet: Kitchen")));
    EXPECT_FALSE(wrapped[0].Text.contains(QLatin1Char('\r')));
    // The wrapped band still ends above the rectangle's bottom at 390.
    EXPECT_LT(wrapped[0].Y + wrapped[0].Height, 390);
    int narrowSheetBottom = 0;
    for (const ICutSchemeDrawHoverTableItemPtr &item : narrow.Items())
        narrowSheetBottom = std::max(narrowSheetBottom, item->GetRect().Bottom);
    EXPECT_LE(narrowSheetBottom, wrapped[0].Y);
}

// The scheme is made with a count of 3, so the mark reads "3x".
TEST_F(SchemeDraw, TheRepetitionMarkShowsTheCountInTheBottomLeftCorner)
{
    const auto solution = SolutionWith(TwoElementsAndAWaste(4 * kMm, 3), 4 * kMm);
    const auto settings = PlainSettings();
    settings->SetShowSchemeQty(true);
    for (bool report : {false, true}) {
        SCOPED_TRACE(report);
        const TDrawing drawing = Draw(*solution, 0, OnePixelPerMm(), *settings,
                                      [&](TDrawSchemeParams &p) { p.ReportLayout = report; });
        const std::vector<TWrittenText> marks = drawing.TextsEqualTo(QStringLiteral("3x"));
        ASSERT_EQ(marks.size(), 1u);
        // The mark is black at size 20 with alpha 100, so it shows as a faint grey.
        EXPECT_EQ(marks[0].FontSize, 20);
        EXPECT_EQ(marks[0].FontAlpha, 100);
        EXPECT_EQ(marks[0].FontColor, 0u);
        // A separate canvas at the same font size measures the letter "A", which sets the mark's
        // offsets.
        QImage probe(10, 10, QImage::Format_RGB32);
        const IPtr<TImageCutCanvas> measure = New<TImageCutCanvas>(probe);
        measure->SetFontSize(20);
        const int a = measure->TextWidth(QStringLiteral("A"));
        const int h = measure->TextHeight(QStringLiteral("A"));
        // In the report layout the mark starts at the sheet's left edge, 10; otherwise one "A"
        // width further right.
        EXPECT_EQ(marks[0].X, report ? 10 : 10 + a);
        // 510 is one pixel below the sheet's last row, 509; the mark sits one text height above
        // it, or two outside the report layout.
        EXPECT_EQ(marks[0].Y, report ? 510 - h : 510 - 2 * h);
    }
    // Without the setting no mark.
    settings->SetShowSchemeQty(false);
    EXPECT_FALSE(Draw(*solution, 0, OnePixelPerMm(), *settings).Wrote(QStringLiteral("3x")));
}

// Default print settings are used here, not PlainSettings, so annotations and bands may be drawn
// too.
TEST_F(SchemeDraw, RenderSchemeImageDrawsTheSchemeInsideTheMargin)
{
    const ICutSolutionPtr solution = WorkshopSolution();
    ASSERT_TRUE(solution);
    const auto settings = New<TPrintDrawingSchemeSettings>();
    const ICutSchemeDrawHoverTablePtr table = CreateCutSchemeDrawHoverTable();
    // RenderSchemeImage returns an image of the requested size, and the table is filled in as a
    // side effect.
    const QImage image = RenderSchemeImage(*solution, 0, {900, 700}, *settings, table);
    ASSERT_EQ(image.size(), QSize(900, 700));
    ASSERT_GT(table->Count(), 0);
    for (int i = 0; i < table->Count(); ++i) {
        const TCanvasRect r = table->Get(i)->GetRect();
        // Every hover rectangle keeps the 10 pixel margin on each side: 10..890 by 10..690.
        EXPECT_GE(r.Left, 10);
        EXPECT_GE(r.Top, 10);
        EXPECT_LE(r.Right, 890);
        EXPECT_LE(r.Bottom, 690);
    }
    // The margin itself stays white.
    for (int x = 0; x < 900; ++x) {
        ASSERT_TRUE(IsWhite(image.pixel(x, 0)));
        ASSERT_TRUE(IsWhite(image.pixel(x, 699)));
    }
}
