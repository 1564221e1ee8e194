// The scheme printout: which schemes, how many to a page, the grid that gives them the most paper, the
// frame and footer, and printing without colours while the settings keep theirs.

#include "PrintTestSupport.h"

#include "model/uGlobalLists.h"
#include "model/uVeneer.h"
#include "reports/uCutSchemeReport.h"
#include "reports/uPrintJob.h"
#include "reports/uReportOutput.h"
#include "settings/uGlobalSettings.h"

using namespace kestrix;
using namespace kestrix::test;

namespace {

// Fixture for the scheme printout; Prepared builds the report through the same PrepareReport step
// a job uses, so these tests see the report a real printout would hold.
class CutSchemeReport : public PrintFixture
{
protected:
    // The scheme printout of aCursor prepared as a job prepares it, with aSettings.
    std::shared_ptr<TCutSchemeReport> Prepared(const ISolutionCursorPtr &aCursor, const TPrintSettings &aSettings,
                                               std::optional<std::vector<int>> aSelection = {})
    {
        // The settings are stored first, because Settings() below reads them back; the copy built
        // from them is what the report gets.
        SetSettings(aSettings);
        TPrintRequest request;
        request.Cursor = aCursor;
        request.SelectedSchemes = std::move(aSelection);
        TPrintSettings settings = Settings();
        // The copy goes through the printer list's TakePrintSettings before preparation, so the
        // report sees whatever that step changes, as it would in a job.
        TListOfMyPrinters::Instance().TakePrintSettings(settings);
        // The cast is null when PrepareReport returns nothing or another report type; the
        // empty-selection test expects exactly that null.
        return std::dynamic_pointer_cast<TCutSchemeReport>(
            PrepareReport({TReportId::Schemes, u"schemes"_qs}, request, settings));
    }

    // Only the per-page count and the colour switch are set; the tests that need other scheme
    // switches change them on the returned copy.
    static TPrintSettings AllSchemes(int aPerPage)
    {
        TPrintSettings settings;
        settings.SchemeOnSheet = aPerPage;
        settings.PrintSchemeInBlack = false;
        return settings;
    }
};

// Gives aCount consecutive values starting at aFirst, for example range(0, 1) is {0}; a count of
// zero or less gives an empty vector.
std::vector<int> range(int aFirst, int aCount)
{
    std::vector<int> values;
    for (int i = 0; i < aCount; ++i)
        values.push_back(aFirst + i);
    return values;
}

} // namespace

// The expectations show how Solution(3, 2, 1) is laid out: schemes 0 to 2 are sheets and 3 and 4
// are off-cuts, five schemes in all.
TEST_F(CutSchemeReport, SchemeListFollowsAllSheetsOffCutsSelectionOrTheCurrentScheme)
{
    const ISolutionCursorPtr cursor = Solution(3, 2, 1);
    const ICutSolution &solution = *cursor->GetCutSolution();
    struct
    {
        const char *Name;
        bool All, Sheets, OffCuts;
        std::optional<std::vector<int>> Selection;
        int Current;
        std::vector<int> Expected;
    } const cases[] = {
        {"all", true, true, true, {}, 1, {0, 1, 2, 3, 4}},
        {"sheets only", true, true, false, {}, 1, {0, 1, 2}},
        {"off-cuts only", true, false, true, {}, 1, {3, 4}},
        {"all, neither kind", true, false, false, {}, 1, {}},
        {"all wins over a selection", true, true, true, std::vector<int>{4}, 1, {0, 1, 2, 3, 4}},
        {"selection", false, true, true, std::vector<int>{4, 0, 9, -1}, 1, {4, 0}},
        {"empty selection", false, true, true, std::vector<int>{}, 1, {}},
        {"current", false, true, true, {}, 1, {1}},
        {"no current scheme", false, true, true, {}, 7, {}},
    };
    // In the selection case, {4, 0, 9, -1} gives {4, 0}: the chosen order is kept and indices
    // outside 0 to 4 are dropped. A current index of 7 is past the end and gives no scheme, and an
    // empty selection prints nothing rather than falling back to the current scheme.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TPrintSettings settings;
        settings.PrintAllScheme = c.All;
        settings.PrintSchemeForSheets = c.Sheets;
        settings.PrintSchemeForOffCuts = c.OffCuts;
        EXPECT_EQ(SchemesToPrint(solution, settings, c.Current, c.Selection), c.Expected);
    }
}

// Each expected TSchemePage reads as first scheme, number of schemes on the page, and number of
// cells its grid is laid out for. With seven schemes at four to a page, the optimised last page is
// laid out for its own 3 schemes, while without optimisation it keeps the 4-cell grid. A per-page
// count of 0 is treated as 1, no schemes give no pages, and a single scheme asked at six to a page
// still gets a one-cell grid.
TEST_F(CutSchemeReport, PagesHoldTheirShareAndTheLastPageMayGetItsOwnGrid)
{
    struct
    {
        int Count, PerPage;
        bool Optimalize;
        std::vector<TSchemePage> Expected;
    } const cases[] = {
        {7, 4, true, {{0, 4, 4}, {4, 3, 3}}},
        {7, 4, false, {{0, 4, 4}, {4, 3, 4}}},
        {8, 4, true, {{0, 4, 4}, {4, 4, 4}}},
        {3, 1, true, {{0, 1, 1}, {1, 1, 1}, {2, 1, 1}}},
        {2, 0, true, {{0, 1, 1}, {1, 1, 1}}},
        {0, 4, true, {}},
        {1, 6, true, {{0, 1, 1}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Count << " by " << c.PerPage);
        EXPECT_EQ(SchemePages(c.Count, c.PerPage, c.Optimalize), c.Expected);
    }
}

// The chosen column count is the one that gives each drawing the largest scale. For two 2800 x
// 2070 sheets on 1100 x 760 paper, two columns give 550 x 760 cells and a scale of min(550/2800,
// 760/2070) = 0.196. One column gives 1100 x 380 cells and a scale of 0.184, so two columns win.
TEST_F(CutSchemeReport, GridGivesTheLargestDrawingsAndTiesGoToMoreColumns)
{
    const TMaterialSize sheet{2800 * kMm, 2070 * kMm};
    const TMaterialSize square{1000 * kMm, 1000 * kMm};
    const TMaterialSize strip{3000 * kMm, 300 * kMm};
    struct
    {
        const char *Name;
        int Count;
        QSize Area;
        TMaterialSize Material;
        int Columns;
    } const cases[] = {
        {"one scheme", 1, {1000, 700}, sheet, 1},
        {"two sheets on landscape paper", 2, {1100, 760}, sheet, 2},
        {"two sheets on portrait paper", 2, {760, 1100}, sheet, 1},
        {"four sheets", 4, {1100, 760}, sheet, 2},
        {"square in a square: one or two columns cover alike", 2, {200, 200}, square, 2},
        {"long strips stack", 4, {1100, 760}, strip, 1},
        {"six small squares across a wide page", 6, {3000, 600}, square, 6},
        {"no material", 3, {1000, 700}, {0, 0}, 1},
        {"no area", 3, {0, 0}, sheet, 1},
    };
    // A zero material size or a zero area always falls back to one column.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(SchemeGridColumns(c.Count, c.Area, c.Material), c.Columns);
    }
}

// The gaps are the given percent of the whole area's side, and the cells share what is left.
// Across 1000 at 5% the gap is 50, so each cell is (1000 - 50) / 2 = 475 wide and the second
// column starts at 10 + 475 + 50 = 535. Down 500 the gap is 25, so each cell is (500 - 25) / 2 =
// 237.5, rounded to 237, and the second row starts at 20 + 237 + 25 = 282.
TEST_F(CutSchemeReport, CellsAndGapsShareTheAreaExactlyAsThePercentSays)
{
    const std::vector<QRect> cells = SchemeGridCells(QRect(10, 20, 1000, 500), 4, 2, 5);
    const std::vector<QRect> expected = {QRect(10, 20, 475, 237), QRect(535, 20, 475, 237), QRect(10, 282, 475, 237),
                                         QRect(535, 282, 475, 237)};
    EXPECT_EQ(cells, expected);

    // The sweep checks that every combination, even a 50% gap split over seven columns, returns
    // one cell per scheme, each inside the area or empty, with no two cells overlapping.
    for (const int margin : {0, 5, 20, 50})
        for (int count = 1; count <= 7; ++count)
            for (int columns = 1; columns <= count; ++columns) {
                SCOPED_TRACE(testing::Message() << margin << "% " << count << " in " << columns);
                const QRect area(3, 4, 997, 611);
                const std::vector<QRect> grid = SchemeGridCells(area, count, columns, margin);
                ASSERT_EQ(int(grid.size()), count);
                for (std::size_t i = 0; i < grid.size(); ++i) {
                    EXPECT_TRUE(area.contains(grid[i]) || grid[i].isEmpty());
                    for (std::size_t j = i + 1; j < grid.size(); ++j)
                        EXPECT_FALSE(grid[i].intersects(grid[j]));
                }
            }
}

TEST_F(CutSchemeReport, SevenSchemesFourToAPageLayTheLastThreeInTheirOwnGrid)
{
    const std::shared_ptr<TCutSchemeReport> report = Prepared(Solution(7), AllSchemes(4));
    ASSERT_TRUE(report);
    ASSERT_EQ(report->PageCount(), 2);
    EXPECT_EQ(report->Pages()[1], (TSchemePage{4, 3, 3}));

    // The layout is computed on a painter over the rendered page, so the cell rectangles are in
    // that image's pixels and can be cut out of it below.
    QImage page = RenderReportPage(*report, 1, 40);
    QPainter painter(&page);
    const TPageCanvas canvas = PageCanvasOf(painter, report->PageLayout());
    const TCutSchemeReport::TLayout last = report->LayoutPage(1, canvas, 0);
    const TCutSchemeReport::TLayout first = report->LayoutPage(0, canvas, 0);
    ASSERT_EQ(last.Cells.size(), 3u);
    ASSERT_EQ(first.Cells.size(), 4u);
    // The painter is ended before the pixels are read, and begun again further down because the
    // canvas still refers to it when the five-scheme report is laid out.
    painter.end();
    for (const QRect &cell : last.Cells)
        EXPECT_GT(InkPixels(page.copy(cell)), 0) << "every cell holds a drawing";

    painter.begin(&page);
    const std::shared_ptr<TCutSchemeReport> five = Prepared(Solution(5), AllSchemes(4));
    ASSERT_TRUE(five);
    // Five schemes at four to a page leave page 1 with one scheme in a one-cell grid, so its
    // single cell is larger in both directions than a cell of the four-cell grid.
    const TCutSchemeReport::TLayout alone = five->LayoutPage(1, canvas, 0);
    ASSERT_EQ(alone.Cells.size(), 1u);
    EXPECT_GT(alone.Cells[0].width(), first.Cells[0].width()) << "the fifth scheme gets the whole page";
    EXPECT_GT(alone.Cells[0].height(), first.Cells[0].height());
}

TEST_F(CutSchemeReport, WithoutOptimisationTheLastPageKeepsTheFullGrid)
{
    TPrintSettings settings = AllSchemes(4);
    settings.OptimalizeLastSheet = false;
    const std::shared_ptr<TCutSchemeReport> report = Prepared(Solution(7), settings);
    ASSERT_TRUE(report);
    // The 100 x 100 image only gives the painter a device; Paper and Printable are set directly to
    // a 1100 x 760 page, and both pages are laid out on that same canvas.
    QImage image(100, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    TPageCanvas canvas;
    canvas.Painter = &painter;
    canvas.Paper = canvas.Printable = QRect(0, 0, 1100, 760);
    const TCutSchemeReport::TLayout first = report->LayoutPage(0, canvas, 0);
    const TCutSchemeReport::TLayout last = report->LayoutPage(1, canvas, 0);
    ASSERT_EQ(last.Cells.size(), 3u);
    // Without optimisation, the last page's three cells sit exactly where the first page's first
    // three cells are.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(last.Cells[i], first.Cells[i]);
}

TEST_F(CutSchemeReport, AHandEditedCountOfSchemesToAPageIsHeldToWhatAPageShows)
{
    // Without the last page's own grid, every page is laid out for the full count: two billion cells
    // would never be painted.
    TPrintSettings settings = AllSchemes(2147483647);
    settings.OptimalizeLastSheet = false;
    const std::shared_ptr<TCutSchemeReport> report = Prepared(Solution(3), settings);
    ASSERT_TRUE(report);
    ASSERT_EQ(report->PageCount(), 1);
    // The grid of a page is held to 64 cells, even though the settings ask for 2147483647 to a
    // page.
    EXPECT_EQ(report->Pages()[0], (TSchemePage{0, 3, 64}));
    const QImage page = RenderReportPage(*report, 0, 30);
    EXPECT_GT(InkPixels(page), 0);

    // A negative count is treated as one scheme to a page, so three schemes take three pages.
    const std::shared_ptr<TCutSchemeReport> none = Prepared(Solution(3), AllSchemes(-5));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->PageCount(), 3) << "less than one to a page is one";
}

TEST_F(CutSchemeReport, InBlackOrOnAMonoPrinterTheSchemesLoseTheirColoursButTheSettingsKeepThem)
{
    const ISolutionCursorPtr cursor = Solution(1);
    const IDrawingSchemeSettingsPtr print = GetGlobalSettings()->GetSolutionPrintSettings()->GetPrintDrawingSettings();
    const IDrawingSchemeSettingsPtr screen = GetGlobalSettings()->GetDrawingSettings();
    // The checks inside the loop compare against this starting state: the print drawing settings
    // show colours.
    ASSERT_TRUE(print->GetShowColors());

    struct
    {
        const char *Name;
        bool InBlack;
        const char *Printer;
        bool Coloured;
    } const cases[] = {
        {"colour printer", false, "Office", true},
        {"black-and-white switch", true, "Office", false},
        {"printer without colour", false, "Mono", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TPrintSettings settings = AllSchemes(1);
        settings.PrintSchemeInBlack = c.InBlack;
        settings.SchemePrintersName = QString::fromUtf8(c.Printer);
        const std::shared_ptr<TCutSchemeReport> report = Prepared(cursor, settings);
        ASSERT_TRUE(report);
        const QImage page = RenderReportPage(*report, 0, 50);
        EXPECT_GT(InkPixels(page), 1000);
        EXPECT_EQ(ColouredPixels(page) > 100, c.Coloured);
        // After each render, the print settings and the screen's drawing settings still hold their
        // colour and line switches, so losing colour on paper does not change what is stored.
        EXPECT_TRUE(print->GetShowColors()) << "the printout's settings are as they were";
        EXPECT_FALSE(print->GetDrawLineInBlack());
        EXPECT_TRUE(screen->GetShowColors());
    }
}

TEST_F(CutSchemeReport, FrameAndFooterUnitAreDrawnAsTheSettingsSay)
{
    const ISolutionCursorPtr cursor = Solution(1);
    const IDrawingSchemeSettingsPtr print = GetGlobalSettings()->GetSolutionPrintSettings()->GetPrintDrawingSettings();
    // The description switch is global, so its value is saved here and put back once all four
    // combinations have run.
    const bool descript = print->GetShowDescript();
    for (const bool frame : {false, true})
        for (const bool band : {false, true}) {
            SCOPED_TRACE(testing::Message() << "frame " << frame << " description " << band);
            print->SetShowDescript(band);
            TPrintSettings settings = AllSchemes(1);
            settings.PrintFrame = frame;
            const std::shared_ptr<TCutSchemeReport> report = Prepared(cursor, settings);
            ASSERT_TRUE(report);
            QImage page = RenderReportPage(*report, 0, 72);
            QPainter painter(&page);
            const TCutSchemeReport::TLayout layout =
                report->LayoutPage(0, PageCanvasOf(painter, report->PageLayout()), 0);
            painter.end();
            EXPECT_EQ(layout.Frame.isEmpty(), !frame);
            if (frame) {
                EXPECT_TRUE(layout.Detail.contains(layout.Frame));
                EXPECT_TRUE(layout.Frame.contains(layout.Drawing));
                // The 3 x 1 strip straddles the frame's left side at mid height, so it holds ink
                // only if the frame line is really drawn.
                const QRect midLeft(layout.Frame.left() - 1, layout.Frame.center().y(), 3, 1);
                EXPECT_GT(InkPixels(page.copy(midLeft)), 0) << "the frame's left side";
            }
            // The footer strip lies just below Detail, a quarter of its width and FooterHeight
            // tall; the "[mm]" unit must be there only when the description band is off.
            const QRect footer(layout.Detail.left(), layout.Detail.bottom() + 1, layout.Detail.width() / 4,
                               layout.FooterHeight);
            EXPECT_EQ(InkPixels(page.copy(footer)) > 0, !band) << "\"[mm]\" unless the description band says it";
        }
    print->SetShowDescript(descript);
}

TEST_F(CutSchemeReport, DrawingKeepsClearOfThePaperEdgeAndOfTheFooter)
{
    // The printer margins are zeroed, so any clearance from the paper edge seen here comes from
    // the report's own layout.
    fSystem->PrinterMargins = QMarginsF();
    const std::shared_ptr<TCutSchemeReport> report = Prepared(Solution(2), AllSchemes(2));
    ASSERT_TRUE(report);
    QImage page = RenderReportPage(*report, 0, 96);
    QPainter painter(&page);
    const TCutSchemeReport::TLayout layout = report->LayoutPage(0, PageCanvasOf(painter, report->PageLayout()), 0);
    painter.end();
    // At this rendering the drawing starts at least 15 pixels from the top and left edges, and the
    // 15-pixel strips along those edges carry no ink at all.
    EXPECT_GE(layout.Drawing.left(), 15);
    EXPECT_GE(layout.Drawing.top(), 15);
    EXPECT_EQ(InkPixels(page.copy(0, 0, page.width(), 15)), 0);
    EXPECT_EQ(InkPixels(page.copy(0, 0, 15, page.height())), 0);
    // No cell reaches below Detail, which keeps the drawings clear of the footer under it.
    for (const QRect &cell : layout.Cells)
        EXPECT_LE(cell.bottom(), layout.Detail.bottom());
}

TEST_F(CutSchemeReport, SelectionPrintsTheChosenSchemesAndAnEmptyOneNothing)
{
    TPrintSettings settings = AllSchemes(2);
    settings.PrintAllScheme = false;
    const ISolutionCursorPtr cursor = Solution(5);
    const std::shared_ptr<TCutSchemeReport> chosen = Prepared(cursor, settings, std::vector<int>{4, 1, 3});
    ASSERT_TRUE(chosen);
    // The schemes keep the order they were chosen in; three schemes at two to a page take two
    // pages.
    EXPECT_EQ(chosen->Schemes(), (std::vector<int>{4, 1, 3}));
    EXPECT_EQ(chosen->PageCount(), 2);
    EXPECT_FALSE(Prepared(cursor, settings, std::vector<int>{})) << "a report without pages is not kept";
    // With PrintAllScheme off and no selection, only the current scheme prints, and a fresh
    // cursor's current scheme is index 0.
    EXPECT_EQ(Prepared(cursor, settings)->Schemes(), range(0, 1)) << "no selection: the current scheme";
}

TEST_F(CutSchemeReport, VeneerLegendOfThePagesSchemesStandsAboveThem)
{
    // The veneer is blue (0x0000FF); its legend sample is what the coloured-pixel check further
    // down looks for.
    const IVeneerPtr oak = New<TVeneer>(QUuid::createUuid(), u"Oak edge"_qs, 0, 0, 1);
    oak->SetColor(0x0000FF);
    GlobalVeneerList()->AddVeneer(oak, false);
    IPtr<TCutSolution> solution = MakeSolution(4 * kMm);
    // Two schemes are built: the first has a plain door, and the second has the oak veneer on the
    // door's left edge.
    for (const bool veneered : {false, true}) {
        IPtr<TCutScheme> scheme = MakeScheme(2800 * kMm, 2070 * kMm);
        TCutScheme *s = scheme.get();
        const ICutElementPtr element = Element("Door", 1400 * kMm, 2070 * kMm);
        if (veneered)
            element->GetElementVeneer()->SetLeftVeneerGUID(oak->GetID());
        // The waste width 1396 is 2800 - 1400 - 4, with the 4 being the value given to
        // MakeSolution.
        s->SetRootNode(Cut(s, coVertical, 1400 * kMm, Leaf(s, element), Waste(s, 1396 * kMm, 2070 * kMm)));
        solution->AddScheme(ICutSchemePtr(s));
    }
    solution->SetMaxMaterial({2800 * kMm, 2070 * kMm});
    const IPtr<TSolutionCursor> cursor = New<TSolutionCursor>();
    cursor->SetCutSolution(ICutSolutionPtr(solution.get()));
    const IDrawingSchemeSettingsPtr print = GetGlobalSettings()->GetSolutionPrintSettings()->GetPrintDrawingSettings();
    const bool showVeneer = print->GetShowVeneer();
    // ShowVeneer is on only while the report is prepared and is restored right after. The renders
    // below still expect the legend on the veneered page, so the report must take the switch at
    // preparation.
    print->SetShowVeneer(true);
    const std::shared_ptr<TCutSchemeReport> report = Prepared(ISolutionCursorPtr(cursor.get()), AllSchemes(1));
    print->SetShowVeneer(showVeneer);
    ASSERT_TRUE(report);
    ASSERT_EQ(report->PageCount(), 2);

    // The top edge of the drawn sheet: the first row inked across a third of the page.
    const auto sheetTop = [](const QImage &aPage) {
        // Scans from the top for the first pixel row inked across more than a third of the page
        // width; if no row qualifies, the page height is returned.
        for (int y = 0; y < aPage.height(); ++y)
            if (InkPixels(aPage.copy(0, y, aPage.width(), 1)) > aPage.width() / 3)
                return y;
        return aPage.height();
    };
    const QImage plain = RenderReportPage(*report, 0, 60);
    const QImage legend = RenderReportPage(*report, 1, 60);
    const int top = sheetTop(legend);
    // On the veneered page the sheet must start more than 10 pixels lower than on the plain page,
    // and the band above it must hold the blue sample.
    EXPECT_GT(top, sheetTop(plain) + 10) << "the legend pushes the scheme down";
    EXPECT_GT(ColouredPixels(legend.copy(0, 0, legend.width(), top)), 0) << "its sample in the oak's colour";
    EXPECT_EQ(InkPixels(plain.copy(0, 0, plain.width(), sheetTop(plain))), 0) << "no veneer, no legend";
}
