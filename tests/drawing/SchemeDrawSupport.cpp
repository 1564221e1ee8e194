/*
 * Helpers shared by the scheme-drawing tests: pixel comparison and pixel visiting over images,
 * queries on a finished TDrawing, and a fixture that builds solutions and draws one scheme of
 * them. Draw paints into a fresh white image through a recording canvas, so a test gets back the
 * pixels, the texts written and the hover table that DrawScheme filled. Each solution a fixture
 * method creates is kept in fSolutions, and TearDown clears that list before the base fixture
 * tears down.
 */
#include "SchemeDrawSupport.h"

#include "engine/Engine.h"

namespace kestrix::test {

// Walks the first image's size, so the second image must be at least as large.
std::vector<QPoint> DifferingPixels(const QImage &aFirst, const QImage &aSecond)
{
    std::vector<QPoint> points;
    for (int y = 0; y < aFirst.height(); ++y)
        for (int x = 0; x < aFirst.width(); ++x)
            if (aFirst.pixel(x, y) != aSecond.pixel(x, y))
                points.emplace_back(x, y);
    return points;
}

void ForEachPixel(const QImage &aImage, const std::function<void(int, int, QRgb)> &aVisit)
{
    for (int y = 0; y < aImage.height(); ++y) {
        // Each row is read directly as 32-bit pixels, which matches the RGB32 images these tests
        // create.
        const auto *line = reinterpret_cast<const QRgb *>(aImage.constScanLine(y));
        for (int x = 0; x < aImage.width(); ++x)
            aVisit(x, y, line[x]);
    }
}

std::vector<ICutSchemeDrawHoverTableItemPtr> TDrawing::Items() const
{
    std::vector<ICutSchemeDrawHoverTableItemPtr> items;
    // A drawing without a hover table gives an empty list.
    for (int i = 0; Hover && i < Hover->Count(); ++i)
        items.push_back(Hover->Get(i));
    return items;
}

std::vector<TWrittenText> TDrawing::TextsEqualTo(const QString &aText) const
{
    std::vector<TWrittenText> found;
    for (const TWrittenText &text : Texts)
        if (text.Text == aText)
            found.push_back(text);
    return found;
}

void SchemeDrawTest::TearDown()
{
    // The solutions are dropped before the base fixture's own teardown runs.
    fSolutions.clear();
    SolutionFixture::TearDown();
}

IPtr<TPrintDrawingSchemeSettings> SchemeDrawTest::PlainSettings()
{
    IPtr<TPrintDrawingSchemeSettings> settings = New<TPrintDrawingSchemeSettings>();
    // Every optional layer is off, so a test sees only what it turns on.
    settings->SetShowDescript(false);
    settings->SetShowBaseDescript(false);
    settings->SetShowVeneer(false);
    settings->SetShowSchemeQty(false);
    settings->SetShowElementIndex(false);
    settings->SetScaleDrawing(false);
    return settings;
}

ICutSolutionPtr SchemeDrawTest::WorkshopSolution()
{
    TSheetSetup setup;
    // The sheet gets a 10 mm pre-cut trim; a failing status or a missing result is reported
    // without stopping the test.
    setup.SheetPreCut = Trim(10 * kMm);
    const std::vector<TPart> parts = {
        {"Side panel", 720 * kMm, 560 * kMm, 6, false},   {"Top", 800 * kMm, 560 * kMm, 3, false},
        {"Shelf", 764 * kMm, 520 * kMm, 6, false},        {"Door", 716 * kMm, 396 * kMm, 6, false},
        {"Back rail", 764 * kMm, 100 * kMm, 6, false},    {"Plinth", 800 * kMm, 80 * kMm, 3, false},
        {"Drawer front", 396 * kMm, 140 * kMm, 8, false}, {"Drawer side", 500 * kMm, 120 * kMm, 16, false},
        {"Block", 60 * kMm, 60 * kMm, 4, false},          {"Strip", 1200 * kMm, 40 * kMm, 2, false},
    };
    TEngine engine(MakeTask(setup, parts, 77));
    EXPECT_EQ(engine.GetStatus(), 0);
    ICutSolutionPtr solution = engine.BuildResult(5, true);
    EXPECT_TRUE(solution);
    fSolutions.push_back(solution);
    return solution;
}

IPtr<TCutSolution> SchemeDrawTest::SolutionWith(const IPtr<TCutScheme> &aScheme, std::int32_t aKerf,
                                                TSheetSetup aSetup)
{
    IPtr<TCutSolution> solution = MakeSolution(aKerf, aSetup);
    solution->AddScheme(ICutSchemePtr(aScheme.get()));
    const ICutMaterialPtr material = aScheme->GetMaterial();
    // The solution's maximum material is set to the scheme's board size.
    solution->SetMaxMaterial({material->GetWidth(), material->GetHeight()});
    fSolutions.push_back(ICutSolutionPtr(solution.get()));
    return solution;
}

TDrawing SchemeDrawTest::Draw(const ICutSolution &aSolution, int aIndex, QSize aSize,
                              const IDrawingSchemeSettings &aSettings,
                              const std::function<void(TDrawSchemeParams &)> &aChange)
{
    TDrawing drawing;
    drawing.Image = QImage(aSize, QImage::Format_RGB32);
    drawing.Image.fill(Qt::white);
    drawing.Hover = CreateCutSchemeDrawHoverTable();
    {
        const IPtr<TRecordingCanvas> canvas = New<TRecordingCanvas>(drawing.Image);
        TDrawSchemeParams params = SchemeParamsOf(aSolution, aIndex);
        params.Canvas = ICutCanvasPtr(canvas.get());
        // Leaves a 10-pixel margin on each side. aChange runs afterwards, so it can replace this
        // or any other field.
        params.Rect = {10, 10, aSize.width() - 10, aSize.height() - 10};
        // Only a pointer to aSettings is stored, so it must outlive the call.
        params.Settings = IDrawingSchemeSettingsPtr(const_cast<IDrawingSchemeSettings *>(&aSettings));
        params.HoverTable = drawing.Hover;
        if (aChange)
            aChange(params);
        DrawScheme(params);
        // The texts are copied out before the canvas goes out of scope at the end of the block.
        drawing.Texts = canvas->Texts;
    }
    return drawing;
}

} // namespace kestrix::test
