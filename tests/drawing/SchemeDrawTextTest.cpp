// Names, dimensions and index numbers fitted into the pieces of a drawn scheme: never outside their
// piece, present wherever a piece has room, shortened or dropped as the settings say when it has not.

#include "SchemeDrawSupport.h"

#include "engine/Engine.h"
#include "model/uDimensionCalc.h"
#include "model/uVeneer.h"

#include <map>

using namespace kestrix;
using namespace kestrix::test;

namespace {

// Builds one-element schemes at a known place, so each text test can find its piece and measure it
// in pixels.
class SchemeDrawText : public SchemeDrawTest
{
protected:
    // One element of aWidth x aHeight mm in the top-left corner of a 1000 x 500 mm sheet, the rest waste;
    // drawn at one pixel per millimetre into a 1020 x 520 image. The element is listed in the task.
    IPtr<TCutSolution> OneElement(const char *aName, int aWidth, int aHeight, bool aRotated = false)
    {
        IPtr<TCutScheme> scheme = MakeScheme(1000 * kMm, 500 * kMm);
        TCutScheme *s = scheme.get();
        const ICutElementPtr element = Element(aName, aWidth * kMm, aHeight * kMm);
        // A rotated element is placed with its sides swapped, so the cuts use the placed size.
        const int placedW = aRotated ? aHeight : aWidth;
        const int placedH = aRotated ? aWidth : aHeight;
        // Each waste is what the cut and the 4 mm kerf leave: for 600 x 300 mm, 500 - 300 - 4 =
        // 196 mm below the element and 1000 - 600 - 4 = 396 mm to its right.
        s->SetRootNode(Cut(s, coVertical, placedW * kMm,
                           Cut(s, coHorizontal, placedH * kMm, Leaf(s, element, aRotated),
                               Waste(s, placedW * kMm, (500 - placedH - 4) * kMm)),
                           Waste(s, (1000 - placedW - 4) * kMm, 500 * kMm)));
        const IPtr<TCutSolution> solution = SolutionWith(scheme, 4 * kMm);
        // Added to the task's list so that index numbers, which come from the list position, can
        // find the element.
        solution->GetCutTask()->AddElement(element);
        return solution;
    }

    static TCutSchemeNode *FirstLeaf(const ICutSolution &aSolution)
    {
        // The root's left child is the horizontal cut, and its left child is the element's leaf.
        return AsCutNode(AsCutNode(AsScheme(aSolution.GetScheme(0).get())->Root())->Left())->Left();
    }

    // A text belongs to the rectangle its start point lies in; the rest of its box is not checked
    // here.
    static std::vector<TWrittenText> TextsInside(const TDrawing &aDrawing, const TCanvasRect &aRect)
    {
        std::vector<TWrittenText> inside;
        for (const TWrittenText &text : aDrawing.Texts)
            if (RectContains(aRect, text.X, text.Y))
                inside.push_back(text);
        return inside;
    }
};

// Built from the start point and the recorded width and height as an axis-aligned box.
TCanvasRect textBox(const TWrittenText &aText)
{
    return {aText.X, aText.Y, aText.X + aText.Width, aText.Y + aText.Height};
}

bool within(const TCanvasRect &aInner, const TCanvasRect &aOuter)
{
    return aInner.Left >= aOuter.Left && aInner.Top >= aOuter.Top && aInner.Right <= aOuter.Right
           && aInner.Bottom <= aOuter.Bottom;
}

bool overlap(const TCanvasRect &a, const TCanvasRect &b)
{
    // Strict comparisons, so boxes that only share an edge do not overlap.
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

} // namespace

TEST_F(SchemeDrawText, EveryTextStaysInsideItsOwnPieceAndLargePiecesAreLabelled)
{
    const ICutSolutionPtr solution = WorkshopSolution();
    ASSERT_TRUE(solution);
    const auto settings = PlainSettings();
    // Colours are off, so the pixels that differ between the two drawings below come from the
    // texts alone.
    settings->SetShowColors(false);
    for (int index = 0; index < solution->GetSchemeCount(); ++index) {
        SCOPED_TRACE(index);
        const TDrawing withTexts = Draw(*solution, index, {1400, 1050}, *settings);
        // The same settings object is drawn again with names and dimensions off, then switched
        // back, since it is reused by the next scheme.
        settings->SetShowNames(false);
        settings->SetShowDimension(false);
        const TDrawing without = Draw(*solution, index, {1400, 1050}, *settings);
        settings->SetShowNames(true);
        settings->SetShowDimension(true);

        std::vector<TCanvasRect> pieces;
        std::vector<TCanvasRect> elements;
        for (const ICutSchemeDrawHoverTableItemPtr &item : withTexts.Items()) {
            // Only cut items are skipped; wastes count as pieces that a text can start in.
            if (Supports<ICutSchemeCutNode>(item->GetCutSchemeNode()))
                continue;
            pieces.push_back(item->GetRect());
            if (Supports<ICutSchemeElementNode>(item->GetCutSchemeNode()))
                elements.push_back(item->GetRect());
        }
        // Each text box lies inside the piece it starts in, and texts never overlap one another.
        std::vector<TCanvasRect> boxes;
        for (const TWrittenText &text : withTexts.Texts) {
            const TCanvasRect box = textBox(text);
            const auto piece = std::find_if(pieces.begin(), pieces.end(),
                                            [&](const TCanvasRect &r) { return RectContains(r, text.X, text.Y); });
            ASSERT_NE(piece, pieces.end()) << text.Text.toStdString();
            // One pixel of slack on each side is allowed for rounding of the text size.
            EXPECT_TRUE(within(box, Grown(*piece, 1))) << text.Text.toStdString();
            // Each box is compared with all earlier boxes, so every pair of texts in the scheme is
            // checked once.
            for (const TCanvasRect &other : boxes)
                EXPECT_FALSE(overlap(box, other)) << text.Text.toStdString();
            boxes.push_back(box);
        }
        // The painted pixels of the texts are where the texts were written.
        for (const QPoint &p : DifferingPixels(withTexts.Image, without.Image)) {
            const bool inBox = std::any_of(boxes.begin(), boxes.end(),
                                           [&](const TCanvasRect &b) { return RectContains(Grown(b, 1), p.x(), p.y()); });
            ASSERT_TRUE(inBox) << p.x() << ", " << p.y();
        }
        // A piece with room for them shows its name and both dimensions.
        for (const TCanvasRect &r : elements) {
            // 150 x 60 pixels is the size taken as enough room; smaller elements may show fewer
            // texts.
            if (r.Width() >= 150 && r.Height() >= 60) {
                EXPECT_EQ(TextsInside(withTexts, r).size(), 3u) << r.Left << ", " << r.Top;
            }
        }
    }
}

// Veneer marks take their room from the text area, and on a printer-resolution surface every length in
// screen pixels is converted: texts must still stay inside their own piece on a 5 m sheet.
TEST_F(SchemeDrawText, TextsStayInsideVeneeredPiecesAtScreenAndPrintResolution)
{
    // A new veneer added to the global list; all four edges of every element use it below.
    const QUuid oak = QUuid::createUuid();
    GlobalVeneerList()->AddVeneer(New<TVeneer>(oak, QStringLiteral("Oak"), 0, 0, 5), false);
    TSheetSetup setup;
    setup.Width = 5000 * kMm;
    setup.SheetPreCut = Trim(10 * kMm);
    TEngine engine(MakeTask(setup,
                            {{"Side panel", 720 * kMm, 560 * kMm, 6, false},
                             {"Drawer side", 500 * kMm, 120 * kMm, 16, false},
                             {"Block", 60 * kMm, 60 * kMm, 4, false},
                             {"Strip", 1200 * kMm, 40 * kMm, 2, false},
                             {"Pin", 3 * kMm, 2 * kMm, 30, false}},
                            77));
    ASSERT_EQ(engine.GetStatus(), 0);
    // The solution is kept in fSolutions so its task stays valid until the fixture restores the
    // lists.
    const ICutSolutionPtr solution = engine.BuildResult(5, true);
    ASSERT_TRUE(solution);
    fSolutions.push_back(solution);
    const IListOfElementsPtr elements = solution->GetCutTask()->GetElements();
    // The veneer is set after optimising, so the layout does not change, only the marks that share
    // the text area.
    for (int i = 0; i < elements->Count(); ++i) {
        const IElementVeneerPtr edges = elements->GetElement(i)->GetElementVeneer();
        edges->SetTopVeneerGUID(oak);
        edges->SetLeftVeneerGUID(oak);
        edges->SetRightVeneerGUID(oak);
        edges->SetBottomVeneerGUID(oak);
    }
    const auto settings = PlainSettings();
    settings->SetShowVeneer(true);

    struct TCase
    {
        QSize Size;
        int Dpi;
        bool DeviceSizes;
    };
    // A screen surface at 96 dpi and a 600 dpi surface with device sizes, where lengths in screen
    // pixels are converted.
    for (const TCase &c : {TCase{{1400, 1050}, 96, false}, TCase{{3500, 2450}, 600, true}}) {
        SCOPED_TRACE(c.Dpi);
        TDrawing drawing;
        drawing.Image = QImage(c.Size, QImage::Format_RGB32);
        // Qt stores the resolution in dots per metre: 96 / 0.0254 is about 3780.
        drawing.Image.setDotsPerMeterX(qRound(c.Dpi / 0.0254));
        drawing.Image.setDotsPerMeterY(qRound(c.Dpi / 0.0254));
        drawing.Image.fill(Qt::white);
        drawing.Hover = CreateCutSchemeDrawHoverTable();
        {
            // The canvas lives only in this block; its texts are copied out before it is released.
            const IPtr<TRecordingCanvas> canvas = New<TRecordingCanvas>(drawing.Image);
            TDrawSchemeParams params = SchemeParamsOf(*solution, 0);
            params.Canvas = ICutCanvasPtr(canvas.get());
            // The same 10 pixel inset as Draw uses.
            params.Rect = {10, 10, c.Size.width() - 10, c.Size.height() - 10};
            params.Settings = IDrawingSchemeSettingsPtr(settings.get());
            params.HoverTable = drawing.Hover;
            params.DeviceSizes = c.DeviceSizes;
            DrawScheme(params);
            drawing.Texts = canvas->Texts;
        }
        std::vector<TCanvasRect> pieces;
        for (const ICutSchemeDrawHoverTableItemPtr &item : drawing.Items())
            if (!Supports<ICutSchemeCutNode>(item->GetCutSchemeNode()))
                pieces.push_back(item->GetRect());
        EXPECT_FALSE(drawing.Texts.empty());
        for (const TWrittenText &text : drawing.Texts) {
            const auto piece = std::find_if(pieces.begin(), pieces.end(),
                                            [&](const TCanvasRect &r) { return RectContains(r, text.X, text.Y); });
            ASSERT_NE(piece, pieces.end()) << text.Text.toStdString();
            EXPECT_TRUE(within(textBox(text), Grown(*piece, 1))) << text.Text.toStdString();
        }
    }
}

// A veneer on the top and bottom edges belongs to the element's width, so "=" follows the width's
// dimension text.
TEST_F(SchemeDrawText, ThePieceShowsItsNameAndNetDimensionsWithVeneerSymbols)
{
    const QUuid veneer = QUuid::createUuid();
    GlobalVeneerList()->AddVeneer(New<TVeneer>(veneer, QStringLiteral("Oak"), 0, 0, 0), false);
    for (bool rotated : {false, true}) {
        SCOPED_TRACE(rotated);
        const IPtr<TCutSolution> solution = OneElement("Cabinet side", 600, 300, rotated);
        // Veneer on the top and bottom edges (along the width): "=" belongs to the width.
        const ICutElementPtr element = solution->GetScheme(0)->GetElement(0);
        element->GetElementVeneer()->SetTopVeneerGUID(veneer);
        element->GetElementVeneer()->SetBottomVeneerGUID(veneer);
        // 1020 x 820 leaves room for the rotated 300 x 600 mm piece at one pixel per millimetre.
        const TDrawing drawing = Draw(*solution, 0, {1020, 820}, *PlainSettings());
        const IDimensionCalcPtr calc = GetDimensionCalc();
        EXPECT_TRUE(drawing.Wrote(QStringLiteral("Cabinet side")));
        // A turned element shows its width down the sheet: the texts follow the drawn piece.
        EXPECT_TRUE(drawing.Wrote(calc->LengthText(rotated ? 300 * kMm : 600 * kMm) + (rotated ? "" : "=")));
        EXPECT_TRUE(drawing.Wrote(calc->LengthText(rotated ? 600 * kMm : 300 * kMm) + (rotated ? "=" : "")));
    }
}

// Two 300 x 120 mm shelves side by side; the layout of the second must be the first one shifted.
TEST_F(SchemeDrawText, EqualPiecesOfOneSchemeGetTheSameLayout)
{
    IPtr<TCutScheme> scheme = MakeScheme(1000 * kMm, 500 * kMm);
    TCutScheme *s = scheme.get();
    const ICutElementPtr shelf = Element("Shelf", 300 * kMm, 120 * kMm);
    // The first vertical cut at 300 mm and its 4 mm kerf put the second shelf at 304 mm; the last
    // waste is 1000 - 304 - 300 - 4 = 392 mm wide.
    s->SetRootNode(Cut(s, coVertical, 300 * kMm,
                       Cut(s, coHorizontal, 120 * kMm, Leaf(s, shelf), Waste(s, 300 * kMm, 376 * kMm)),
                       Cut(s, coVertical, 300 * kMm,
                           Cut(s, coHorizontal, 120 * kMm, Leaf(s, shelf), Waste(s, 300 * kMm, 376 * kMm)),
                           Waste(s, 392 * kMm, 500 * kMm))));
    const auto solution = SolutionWith(scheme, 4 * kMm);
    const TDrawing drawing = Draw(*solution, 0, {1020, 520}, *PlainSettings());
    std::vector<TCanvasRect> shelves;
    for (const ICutSchemeDrawHoverTableItemPtr &item : drawing.Items())
        if (Supports<ICutSchemeElementNode>(item->GetCutSchemeNode()))
            shelves.push_back(item->GetRect());
    ASSERT_EQ(shelves.size(), 2u);
    const std::vector<TWrittenText> first = TextsInside(drawing, shelves[0]);
    const std::vector<TWrittenText> second = TextsInside(drawing, shelves[1]);
    // Name and both dimensions in each shelf.
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(second.size(), first.size());
    // The second shelf lies exactly 304 mm (pixels) to the right of the first.
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(second[i].Text, first[i].Text);
        EXPECT_EQ(second[i].X - first[i].X, 304);
        EXPECT_EQ(second[i].Y, first[i].Y);
        EXPECT_EQ(second[i].FontSize, first[i].FontSize);
    }
}

// 160 x 60 mm has room for the dimensions, but not for this name at any size.
TEST_F(SchemeDrawText, ALongNameIsShortenedOrDroppedAsTheTrimKindSays)
{
    const char *name = "Very long name of a narrow rail that can never fit";
    const QString full = QString::fromLatin1(name);
    struct TCase
    {
        TTrimNameKind Kind;
        const char *Label;
    };
    for (const TCase &c : {TCase{tkNone, "none"}, TCase{tkRight, "right"}, TCase{tkLeft, "left"}}) {
        SCOPED_TRACE(c.Label);
        const IPtr<TCutSolution> solution = OneElement(name, 160, 60);
        const auto settings = PlainSettings();
        settings->SetTrimNameKind(c.Kind);
        const TDrawing drawing = Draw(*solution, 0, {1020, 520}, *settings);
        const ICutSchemeDrawHoverTableItemPtr piece = drawing.Hover->ItemOfNode(FirstLeaf(*solution)->GetCutSchemeNode_GUID());
        ASSERT_TRUE(piece);
        const std::vector<TWrittenText> texts = TextsInside(drawing, piece->GetRect());
        // The dimensions stay whatever happens to the name.
        const IDimensionCalcPtr calc = GetDimensionCalc();
        EXPECT_TRUE(drawing.Wrote(calc->LengthText(160 * kMm)));
        EXPECT_TRUE(drawing.Wrote(calc->LengthText(60 * kMm)));
        std::vector<QString> names;
        // Whatever is not one of the two dimension texts is what is left of the name.
        for (const TWrittenText &text : texts)
            if (text.Text != calc->LengthText(160 * kMm) && text.Text != calc->LengthText(60 * kMm))
                names.push_back(text.Text);
        if (c.Kind == tkNone) {
            EXPECT_TRUE(names.empty());
            continue;
        }
        ASSERT_EQ(names.size(), 1u);
        const QString shown = names[0];
        EXPECT_FALSE(shown.isEmpty());
        EXPECT_LT(shown.size(), full.size());
        // tkRight keeps the start of the name, so the shown text is a prefix; tkLeft keeps the
        // end, a suffix.
        EXPECT_TRUE(c.Kind == tkRight ? full.startsWith(shown) : full.endsWith(shown)) << shown.toStdString();
    }
}

// An 8 x 8 mm piece is 8 x 8 pixels here, too small for the name or the dimensions.
TEST_F(SchemeDrawText, ATinyPieceHasNoTextsButKeepsItsIndexNumber)
{
    const IPtr<TCutSolution> solution = OneElement("Wedge", 8, 8);
    const auto settings = PlainSettings();
    settings->SetShowElementIndex(true);
    const TDrawing drawing = Draw(*solution, 0, {1020, 520}, *settings);
    const ICutSchemeDrawHoverTableItemPtr piece = drawing.Hover->ItemOfNode(FirstLeaf(*solution)->GetCutSchemeNode_GUID());
    ASSERT_TRUE(piece);
    // The rectangle is grown by 3 pixels so that a number a little wider than the piece is still
    // found.
    const std::vector<TWrittenText> texts = TextsInside(drawing, Grown(piece->GetRect(), 3));
    ASSERT_EQ(texts.size(), 1u);
    // The element is the only one in the task's list, so its number is 1.
    EXPECT_EQ(texts[0].Text, QStringLiteral("1"));
    EXPECT_FALSE(drawing.Wrote(QStringLiteral("Wedge")));
}

TEST_F(SchemeDrawText, TheIndexNumberIsTheListPositionInTheShadeTheSettingsAsk)
{
    struct TCase
    {
        bool Black;
        int Lightness;
        bool Colours;
        int Alpha;
        TColor Colour;
    };
    // Trace of the table: with lines in black the number is black and the lightness sets its
    // alpha, 10 giving 255, 0 giving 0 and 4 giving 102 with colours off; without black lines it
    // is opaque and the lightness sets its grey, 10 giving black, 4 giving 0x999999 (153 = 255 -
    // 102) and 0 giving white.
    const TCase cases[] = {
        {true, 10, true, 255, 0x000000},  {true, 0, true, 0, 0x000000},      {true, 4, false, 102, 0x000000},
        {false, 10, false, 255, 0x000000}, {false, 4, false, 255, 0x999999}, {false, 0, false, 255, 0xFFFFFF},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Black << " " << c.Lightness << " " << c.Colours);
        const IPtr<TCutSolution> solution = OneElement("Door", 400, 300);
        // Two elements before it in the task's list: its number is 3.
        IListOfElementsPtr list = solution->GetCutTask()->GetElements();
        // Each insert at position 0 pushes "Door" back one place, so it ends third.
        list->Insert(0, Element("First", 100 * kMm, 100 * kMm));
        list->Insert(0, Element("Second", 100 * kMm, 100 * kMm));
        const auto settings = PlainSettings();
        settings->SetShowElementIndex(true);
        settings->SetDrawLineInBlack(c.Black);
        settings->SetColorForIndex(c.Lightness);
        settings->SetShowColors(c.Colours);
        const TDrawing drawing = Draw(*solution, 0, {1020, 520}, *settings);
        const std::vector<TWrittenText> numbers = drawing.TextsEqualTo(QStringLiteral("3"));
        ASSERT_EQ(numbers.size(), 1u);
        EXPECT_EQ(numbers[0].FontAlpha, c.Alpha);
        EXPECT_EQ(numbers[0].FontColor, c.Colour);
        // Grown to the largest size of the index font that the 400 x 300 piece holds, inside the piece.
        EXPECT_EQ(numbers[0].FontSize, settings->GetIdxFontSettings().MaxFontSize);
        const ICutSchemeDrawHoverTableItemPtr piece =
            drawing.Hover->ItemOfNode(FirstLeaf(*solution)->GetCutSchemeNode_GUID());
        EXPECT_TRUE(within(textBox(numbers[0]), piece->GetRect()));
    }
}

// Lightness 0 without black lines gives white, as in the table above; colours are left at
// PlainSettings' value here.
TEST_F(SchemeDrawText, OnAColouredPieceTheIndexNumberIsDarkerThanTheFill)
{
    const IPtr<TCutSolution> solution = OneElement("Door", 400, 300);
    const auto settings = PlainSettings();
    settings->SetShowElementIndex(true);
    settings->SetColorForIndex(0);
    // Only "Door" is in the task's list, so its number is "1".
    const TDrawing drawing = Draw(*solution, 0, {1020, 520}, *settings);
    const std::vector<TWrittenText> numbers = drawing.TextsEqualTo(QStringLiteral("1"));
    ASSERT_EQ(numbers.size(), 1u);
    // White would vanish on the light fill: it is lowered by one step of 25.
    EXPECT_EQ(numbers[0].FontColor, 230u * 0x010101u);
}
