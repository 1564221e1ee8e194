// Drawing never fails on odd data: empty schemes, a 1 mm piece on a 5 m sheet, a 200-character name,
// broken font ranges, rectangles without room, a tree whose distances run past its board.

#include "SchemeDrawSupport.h"

#include <functional>

using namespace kestrix;
using namespace kestrix::test;

namespace {

// An empty subclass that gives these tests their own suite name while reusing SchemeDrawTest's
// helpers.
class SchemeDrawOddData : public SchemeDrawTest
{
};

// One odd case: a label for the failure trace, a scheme factory, optional changes to settings and
// parameters, and the image size, 400 × 300 unless given.
struct TOddCase
{
    const char *Label;
    std::function<IPtr<TCutScheme>()> Scheme;
    std::function<void(TPrintDrawingSchemeSettings &)> Settings;
    std::function<void(TDrawSchemeParams &)> Params;
    QSize Size{400, 300};
};

// A scheme with one board material and no cut tree.
IPtr<TCutScheme> plainScheme(int aWidth, int aHeight)
{
    IPtr<TCutScheme> scheme = New<TCutScheme>(0, opaDoNothing);
    scheme->SetMaterial(New<TCutMaterial>(QStringLiteral("Board"), aWidth, aHeight, 1, true));
    return scheme;
}

// A leaf holding one piece of the given size; the returned slot owns the node.
TNodeSlot leaf(TCutScheme *aScheme, const QString &aName, int aWidth, int aHeight)
{
    return std::make_unique<TCutSchemeElementNode>(aScheme, New<TCutElement>(aName, aWidth, aHeight, 1, false), false);
}

// A cut node at aDistance along aOrientation, which takes ownership of both children.
TNodeSlot cut(TCutScheme *aScheme, TCutOrientation aOrientation, int aDistance, TNodeSlot aLeft, TNodeSlot aRight)
{
    auto node = std::make_unique<TCutSchemeCutNode>(aScheme);
    node->SetOrientation(aOrientation);
    node->SetDistance(aDistance);
    node->SetLeftNode(std::move(aLeft));
    node->SetRightNode(std::move(aRight));
    return node;
}

// A board cut once vertically at aDistance into the named piece and a "Rest" piece of the
// remaining width. A distance beyond the width gives Rest a negative width, as the "a cut beyond
// its board" case uses.
IPtr<TCutScheme> twoPieces(int aWidth, int aHeight, int aDistance, const QString &aName)
{
    IPtr<TCutScheme> scheme = plainScheme(aWidth, aHeight);
    TCutScheme *s = scheme.get();
    s->SetRootNode(cut(s, coVertical, aDistance, leaf(s, aName, aDistance, aHeight),
                       leaf(s, QStringLiteral("Rest"), aWidth - aDistance, aHeight)));
    return scheme;
}

// Turns on every optional text layer, so the odd data reaches as much of the drawing code as it
// can.
void showEverything(TPrintDrawingSchemeSettings &aSettings)
{
    aSettings.SetShowDescript(true);
    aSettings.SetShowBaseDescript(true);
    aSettings.SetShowVeneer(true);
    aSettings.SetShowSchemeQty(true);
    aSettings.SetShowElementIndex(true);
}

} // namespace

TEST_F(SchemeDrawOddData, OddSchemesAndSettingsDrawWithoutFailing)
{
    // broken names a font that does not exist, with a maximum size below its minimum and no sizes
    // at all; huge asks for sizes far above anything that fits.
    const QString longName = QString(200, QLatin1Char('W'));
    TCutDisplayFontSettings broken;
    broken.FontName = QStringLiteral("No such font anywhere");
    broken.MinimalFontSize = 0;
    broken.MaxFontSize = -5;
    broken.FontSizeCount = 0;
    TCutDisplayFontSettings huge;
    huge.MinimalFontSize = 300;
    huge.MaxFontSize = 2000;
    huge.FontSizeCount = 5;

    const std::vector<TOddCase> cases = {
        {"no tree", [] { return plainScheme(1000 * kMm, 500 * kMm); }, showEverything, {}},
        {"no material", [] { return New<TCutScheme>(0, opaDoNothing); }, showEverything, {}},
        {"material of no size", [] { return twoPieces(0, 0, 0, QStringLiteral("X")); }, showEverything, {}},
        {"a 1 mm piece on a 5 m sheet", [] { return twoPieces(5000 * kMm, 2070 * kMm, 1 * kMm, QStringLiteral("Pin")); },
         showEverything, {}},
        {"a 200 character name", [&] { return twoPieces(1000 * kMm, 500 * kMm, 600 * kMm, longName); },
         [](TPrintDrawingSchemeSettings &s) {
             showEverything(s);
             s.SetTrimNameKind(tkLeft);
         },
         {}},
        {"broken font ranges", [] { return twoPieces(1000 * kMm, 500 * kMm, 600 * kMm, QStringLiteral("Door")); },
         [&](TPrintDrawingSchemeSettings &s) {
             showEverything(s);
             s.SetNameFontSettings(broken);
             s.SetDimFontSettings(broken);
             s.SetIdxFontSettings(huge);
             TDescriptSettings descript = s.GetDescriptSettings();
             descript.FontSettings = broken;
             s.SetDescriptSettings(descript);
         },
         {}},
        {"a zero-size rectangle", [] { return twoPieces(1000 * kMm, 500 * kMm, 600 * kMm, QStringLiteral("Door")); },
         showEverything, [](TDrawSchemeParams &p) { p.Rect = {10, 10, 10, 10}; }},
        {"an inverted rectangle", [] { return twoPieces(1000 * kMm, 500 * kMm, 600 * kMm, QStringLiteral("Door")); },
         showEverything, [](TDrawSchemeParams &p) { p.Rect = {300, 200, 10, 10}; }},
        {"a rectangle smaller than the margins",
         [] { return twoPieces(1000 * kMm, 500 * kMm, 600 * kMm, QStringLiteral("Door")); }, showEverything, {},
         QSize(40, 40)},
        {"no task", [] { return twoPieces(1000 * kMm, 500 * kMm, 600 * kMm, QStringLiteral("Door")); }, showEverything,
         [](TDrawSchemeParams &p) { p.CutTask = nullptr; }},
        {"no reference size", [] { return twoPieces(1000 * kMm, 500 * kMm, 600 * kMm, QStringLiteral("Door")); },
         [](TPrintDrawingSchemeSettings &s) {
             showEverything(s);
             s.SetScaleDrawing(true);
         },
         [](TDrawSchemeParams &p) { p.ReferenceSize = {}; }},
        {"a cut beyond its board", [] { return twoPieces(1000 * kMm, 500 * kMm, 3000 * kMm, QStringLiteral("Far")); },
         showEverything, {}},
        {"a huge veneer thickness", [] { return twoPieces(1000 * kMm, 500 * kMm, 600 * kMm, QStringLiteral("Door")); },
         showEverything, [](TDrawSchemeParams &p) { p.VeneerThickness = 100000; }},
    };
    // Each case builds a fresh solution and keeps it in fSolutions, so it lives until TearDown.
    for (const TOddCase &c : cases) {
        SCOPED_TRACE(c.Label);
        const IPtr<TCutScheme> scheme = c.Scheme();
        IPtr<TCutSolution> solution = MakeSolution(4 * kMm);
        solution->AddScheme(ICutSchemePtr(scheme.get()));
        fSolutions.push_back(ICutSolutionPtr(solution.get()));
        // Settings start from PlainSettings with every layer off, and the case turns on what it
        // needs.
        const auto settings = PlainSettings();
        if (c.Settings)
            c.Settings(*settings);
        // The scheme is drawn into the image inset by 10 pixels, unless the case's Params replaces
        // the rectangle.
        const TDrawing drawing = Draw(*solution, 0, c.Size, *settings, c.Params);
        // Whatever was drawn lies inside the image and the hover table agrees with the target.
        for (const ICutSchemeDrawHoverTableItemPtr &item : drawing.Items()) {
            const TCanvasRect r = item->GetRect();
            EXPECT_GE(r.Left, 0);
            EXPECT_GE(r.Top, 0);
            EXPECT_LE(r.Right, c.Size.width());
            EXPECT_LE(r.Bottom, c.Size.height());
        }
    }
}

TEST_F(SchemeDrawOddData, ARectangleWithoutRoomDrawsNothingAndEmptiesTheTable)
{
    IPtr<TCutScheme> scheme = twoPieces(1000 * kMm, 500 * kMm, 600 * kMm, QStringLiteral("Door"));
    IPtr<TCutSolution> solution = MakeSolution(4 * kMm);
    solution->AddScheme(ICutSchemePtr(scheme.get()));
    fSolutions.push_back(ICutSolutionPtr(solution.get()));
    const auto settings = PlainSettings();
    showEverything(*settings);
    // A first drawing fills the hover table, so the test can check that the cramped drawing
    // empties it.
    TDrawing drawing = Draw(*solution, 0, {400, 300}, *settings);
    ASSERT_GT(drawing.Hover->Count(), 0);
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        const IPtr<TImageCutCanvas> canvas = New<TImageCutCanvas>(image);
        TDrawSchemeParams params = SchemeParamsOf(*solution, 0);
        params.Canvas = ICutCanvasPtr(canvas.get());
        // Left and right are both 50, so the rectangle has no width.
        params.Rect = {50, 50, 50, 250};
        params.Settings = IDrawingSchemeSettingsPtr(settings.get());
        params.HoverTable = drawing.Hover;
        // The same hover table is passed in. Drawing into a rectangle without room must empty it
        // and leave the image white.
        DrawScheme(params);
    }
    EXPECT_EQ(drawing.Hover->Count(), 0);
    ForEachPixel(image, [&](int x, int y, QRgb p) { ASSERT_TRUE(IsWhite(p)) << x << ", " << y; });
}

TEST_F(SchemeDrawOddData, WithoutRoomForTheSheetOnlyTheBandAndTheMarkAreDrawn)
{
    IPtr<TCutScheme> scheme = twoPieces(1000 * kMm, 500 * kMm, 600 * kMm, QStringLiteral("Door"));
    IPtr<TCutSolution> solution = MakeSolution(4 * kMm);
    solution->AddScheme(ICutSchemePtr(scheme.get()));
    fSolutions.push_back(ICutSolutionPtr(solution.get()));
    const auto settings = PlainSettings();
    settings->SetShowDescript(true);
    settings->SetShowSchemeQty(true);
    // 30 pixels high: the band alone takes more than that.
    const TDrawing drawing = Draw(*solution, 0, {700, 50}, *settings);
    // No piece is drawn, so the hover table stays empty and the piece's name is never written. The
    // quantity mark, a count followed by "x", still is.
    EXPECT_EQ(drawing.Hover->Count(), 0);
    EXPECT_TRUE(drawing.Wrote(QStringLiteral("0x")) || drawing.Wrote(QStringLiteral("1x")));
    EXPECT_FALSE(drawing.Wrote(QStringLiteral("Door")));
}
