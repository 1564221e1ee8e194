/*
 * Tests of the label printout, covering which labels come in which order, how many lines fit at
 * which font size, settings held to real paper, and the net dimension text. They also check where
 * labels fall on a sheet, turning the label paper, reading a barcode back with the zbarimg
 * scanner, and a whole solution job on the label printer. The fixture saves the global label
 * settings in SetUp and restores them in TearDown, so each test may change them with SetLabels.
 * SetLabels and SetSettings must be called before Prepare, because the report is built from the
 * settings stored at that moment. Solve builds solutions from two shared elements and keeps every
 * cursor alive in fCursors for the test's length.
 */
#include "PrintTestSupport.h"

#include "model/uVeneer.h"
#include "reports/uEticketsReport.h"
#include "reports/uPrintJob.h"
#include "reports/uReportOutput.h"
#include "settings/uGlobalSettings.h"

#include <QDir>
#include <QProcess>

#include <functional>
#include <limits>

using namespace Qt::StringLiterals;

namespace kestrix::test {

namespace {

class Etickets : public PrintFixture
{
protected:
    // The labels are saved only after the base SetUp has run, and in TearDown they are restored
    // before the base TearDown, the reverse order.
    void SetUp() override
    {
        PrintFixture::SetUp();
        fSavedLabels = Labels();
    }
    void TearDown() override
    {
        SetLabels(fSavedLabels);
        PrintFixture::TearDown();
    }

    // These read and write the global print settings, so without the restore in TearDown a change
    // here would carry over into later tests.
    static TEticketsSettings Labels() { return GetGlobalSettings()->GetSolutionPrintSettings()->GetEticketsSettings(); }
    static void SetLabels(const TEticketsSettings &aLabels)
    {
        GetGlobalSettings()->GetSolutionPrintSettings()->SetEticketsSettings(aLabels);
    }

    // A solution of schemes each cut aCounts[i] times: on a full sheet two elements ("Door", "Shelf") and a
    // production off-cut, and when aOffCut one more scheme on an off-cut with one element.
    ISolutionCursorPtr Solve(const std::vector<int> &aCounts, bool aOffCut = false)
    {
        IPtr<TCutSolution> solution = MakeSolution(4 * kMm);
        for (const int count : aCounts) {
            IPtr<TCutScheme> scheme = MakeScheme(2800 * kMm, 2070 * kMm, count, true, "Board");
            TCutScheme *s = scheme.get();
            TNodeSlot door = Leaf(s, fDoor);
            TNodeSlot shelf = Leaf(s, fShelf);
            // The trailing true marks this waste as a production off-cut, which is the piece that
            // gets an erWaste label.
            TNodeSlot offCut =
                std::make_unique<TCutSchemeWasteNode>(s, New<TCutWaste>(u"Waste"_s, 900 * kMm, 500 * kMm, 1, true));
            s->SetRootNode(Cut(s, coVertical, 600 * kMm, std::move(door),
                               Cut(s, coVertical, 800 * kMm, std::move(shelf), std::move(offCut))));
            solution->AddScheme(ICutSchemePtr(s));
        }
        if (aOffCut) {
            IPtr<TCutScheme> scheme = MakeScheme(1200 * kMm, 800 * kMm, 1, false, "Off-cut");
            scheme->SetRootNode(Leaf(scheme.get(), fShelf));
            solution->AddScheme(ICutSchemePtr(scheme.get()));
        }
        const IPtr<TSolutionCursor> cursor = New<TSolutionCursor>();
        cursor->SetCutSolution(ICutSolutionPtr(solution.get()));
        // The cursor is kept in fCursors so the solution outlives this call, and the stored
        // element is returned.
        fCursors.push_back(ISolutionCursorPtr(cursor.get()));
        return fCursors.back();
    }

    // The label report as the job prepares it on the label printer.
    std::shared_ptr<TEticketsReport> Prepare(const ISolutionCursorPtr &aCursor)
    {
        TPrintRequest request;
        request.Cursor = aCursor;
        // Uses the stored print settings; the result is null when preparation gives no report, as
        // with a column space no paper can hold.
        return std::dynamic_pointer_cast<TEticketsReport>(
            PrepareReport({TReportId::Etickets, QString()}, request, Settings()));
    }

    // With every scheme-label line off, the sequence holds no erScheme entries; with every item
    // line off as well, it holds nothing at all, not even the closing label.
    static TEticketsSettings NoSchemeLines(TEticketsSettings aLabels)
    {
        aLabels.SchPrintTopLine = aLabels.SchPrintBottomLine = aLabels.SchPrintSchemeName = false;
        aLabels.SchPrintSchemeDimension = aLabels.SchPrintSheetName = aLabels.SchPrintSetName = false;
        return aLabels;
    }

    static TEticketsSettings NoItemLines(TEticketsSettings aLabels)
    {
        aLabels.ElePrintElementName = aLabels.ElePrintElementDimension = aLabels.ElePrintElementDimNetto = false;
        aLabels.ElePrintElementIndex = aLabels.ElePrintSetName = aLabels.ElePrintSheetName = false;
        return aLabels;
    }

    ICutElementPtr fDoor = Element("Door", 600 * kMm, 400 * kMm);
    ICutElementPtr fShelf = Element("Shelf", 800 * kMm, 300 * kMm);
    std::vector<ISolutionCursorPtr> fCursors;
    TEticketsSettings fSavedLabels;
};

// Each tuple is state, scheme index, item index and copy; scheme labels and the closing label use
// -1 where there is no scheme or item.
std::vector<TEticket> ticketsOf(std::initializer_list<std::tuple<TEQRState, int, int, int>> aTickets)
{
    std::vector<TEticket> tickets;
    for (const auto &[state, scheme, item, copy] : aTickets)
        tickets.push_back({state, scheme, item, copy});
    return tickets;
}

TEST_F(Etickets, ASchemeCutThreeTimesGivesThreeOfEachLabelInTheOrderTheSortSwitchSays)
{
    const ISolutionCursorPtr cut = Solve({3});
    TPrintSettings print = Settings();
    // PrintEticketsOnlyForOffCuts is off here, and neither sequence below contains an erWaste
    // label.
    print.PrintEticketsOnlyForOffCuts = false;
    TEticketsSettings labels = Labels();

    // Unsorted, there is one scheme label followed by all three copies of each element in turn.
    // Sorted, there is a scheme label for each of the three boards, each followed by that board's
    // copy of every element.
    labels.SortSchemesEtick = false;
    EXPECT_EQ(EticketSequence(*cut->GetCutSolution(), labels, print), ticketsOf({{erScheme, 0, -1, 0},
                                                                                 {erElement, 0, 0, 0},
                                                                                 {erElement, 0, 0, 1},
                                                                                 {erElement, 0, 0, 2},
                                                                                 {erElement, 0, 1, 0},
                                                                                 {erElement, 0, 1, 1},
                                                                                 {erElement, 0, 1, 2}}));

    labels.SortSchemesEtick = true;
    EXPECT_EQ(EticketSequence(*cut->GetCutSolution(), labels, print), ticketsOf({{erScheme, 0, -1, 0},
                                                                                 {erElement, 0, 0, 0},
                                                                                 {erElement, 0, 1, 0},
                                                                                 {erScheme, 0, -1, 1},
                                                                                 {erElement, 0, 0, 1},
                                                                                 {erElement, 0, 1, 1},
                                                                                 {erScheme, 0, -1, 2},
                                                                                 {erElement, 0, 0, 2},
                                                                                 {erElement, 0, 1, 2}}));
}

TEST_F(Etickets, TheSwitchesChooseWhichLabelsArePrinted)
{
    const ISolutionCursorPtr cut = Solve({1}, true);
    const ISolutionCursorPtr none = Solve({});
    const TEticketsSettings defaults = Labels();
    TPrintSettings all = Settings();
    all.PrintEticketsEleOnSheets = all.PrintEticketsEleOnOffCuts = all.PrintEticketsOnlyForOffCuts = true;
    TPrintSettings sheetsOnly = all;
    sheetsOnly.PrintEticketsEleOnOffCuts = sheetsOnly.PrintEticketsOnlyForOffCuts = false;
    TEticketsSettings closing = defaults;
    // OneEtickOnEndOfJob adds a single erLastEmptyEtick after the last label. It is added even
    // when the solution has no scheme, but not when no line of either kind is switched on.
    closing.OneEtickOnEndOfJob = true;

    const struct
    {
        const char *Name;
        ISolutionCursorPtr Solution;
        TEticketsSettings Labels;
        TPrintSettings Print;
        std::vector<TEticket> Expected;
    } cases[] = {
        {"everything", cut, defaults, all,
         ticketsOf({{erScheme, 0, -1, 0},
                    {erElement, 0, 0, 0},
                    {erElement, 0, 1, 0},
                    {erWaste, 0, 0, 0},
                    {erScheme, 1, -1, 0},
                    {erElement, 1, 0, 0}})},
        {"elements on sheets only", cut, defaults, sheetsOnly,
         ticketsOf({{erScheme, 0, -1, 0}, {erElement, 0, 0, 0}, {erElement, 0, 1, 0}, {erScheme, 1, -1, 0}})},
        {"no scheme line: only the parts", cut, NoSchemeLines(defaults), all,
         ticketsOf({{erElement, 0, 0, 0}, {erElement, 0, 1, 0}, {erWaste, 0, 0, 0}, {erElement, 1, 0, 0}})},
        {"no item line: only the schemes", cut, NoItemLines(defaults), all,
         ticketsOf({{erScheme, 0, -1, 0}, {erScheme, 1, -1, 0}})},
        {"one closing label after the last", cut, closing, sheetsOnly,
         ticketsOf({{erScheme, 0, -1, 0},
                    {erElement, 0, 0, 0},
                    {erElement, 0, 1, 0},
                    {erScheme, 1, -1, 0},
                    {erLastEmptyEtick, -1, -1, 0}})},
        {"no scheme: the closing label alone", none, closing, all, ticketsOf({{erLastEmptyEtick, -1, -1, 0}})},
        {"no line at all: nothing, not even the closing label", cut, NoItemLines(NoSchemeLines(closing)), all, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EticketSequence(*c.Solution->GetCutSolution(), c.Labels, c.Print), c.Expected) << c.Name;
}

TEST_F(Etickets, LinesThatDoNotFitAreDroppedFromTheEndAtTheLargestSizeThatFits)
{
    // A line is 0.4 mm per point. Six lines at 6 points need 6 x 2.4 + 2.5 = 16.9 mm; five lines at 7
    // points need 5 x 2.8 + 2 = 16 mm, at 8 points 18 mm.
    const auto height = [](int aSize) { return 0.4 * aSize; };
    // Six 6-point lines need 16.9 mm, more than 16.5, so one line goes. Five lines leave 16.5 - 2
    // = 14.5 mm, and 14.5 / 5 / 0.4 = 7.25, so the largest size is 7.
    EXPECT_EQ(FitEticketLines(6, 16.5, 36, 6, height), (TEticketFit{7, 5}));
    EXPECT_EQ(FitEticketLines(6, 17.0, 36, 6, height), (TEticketFit{6, 6}));
    // With 100 mm the maximum of 36 points fits all six lines: 6 x 14.4 + 2.5 = 88.9 mm.
    EXPECT_EQ(FitEticketLines(6, 100.0, 36, 6, height), (TEticketFit{36, 6}));
    // Three lines in 1 mm fit at no size, so the result falls back to one line at the minimum
    // size, even though that line is 2.4 mm high.
    EXPECT_EQ(FitEticketLines(3, 1.0, 36, 6, height), (TEticketFit{6, 1})) << "one line stays, at the smallest size";

    // On a real label too low for six lines the bottom star line goes.
    TEticketsSettings labels = Labels();
    labels.HeightRow = 18;
    SetLabels(labels);
    const auto report = Prepare(Solve({1}));
    ASSERT_NE(report, nullptr);
    // An 18 mm row holds five scheme lines. The first still starts with "***" and the last is the
    // sheet line, so the bottom star line is the one dropped.
    EXPECT_EQ(report->SchemeFit(false).LineCount, 5);
    const QStringList lines = report->Lines(0);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines.front().startsWith(u"***"_s));
    EXPECT_EQ(lines.back(), u"Sheet: Board"_s);
}

TEST_F(Etickets, FittingFindsTheLargestSizeInAFewMeasurementsHoweverWideTheRange)
{
    const auto height = [](int aSize) { return 0.4 * aSize; };
    // What trying every size from the largest down gives.
    const auto everySize = [&](int aLines, double aHeight, int aMax, int aMin) {
        for (int lines = aLines; lines >= 1; --lines)
            for (int size = std::max(1, aMax); size >= std::clamp(aMin, 1, std::max(1, aMax)); --size)
                if (lines <= (aHeight - (5.0 * lines - 5) / 10) / height(size))
                    return TEticketFit{size, lines};
        return TEticketFit{std::clamp(aMin, 1, std::max(1, aMax)), 1};
    };
    const struct
    {
        int Lines;
        double Height;
        int Max, Min;
    } cases[] = {
        {6, 16.5, 36, 6}, {6, 17.0, 36, 6}, {6, 100, 36, 6},    {3, 1.0, 36, 6},   {1, 50, 200, 1},   {4, 30, 72, 4},
        {5, 0, 10, 1},    {2, 8.0, 1, 1},   {6, 1000, 1000, 1}, {6, 29.9, 13, 13}, {2, 10.4, 12, 12}, {3, 12, 7, 9},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FitEticketLines(c.Lines, c.Height, c.Max, c.Min, height), everySize(c.Lines, c.Height, c.Max, c.Min))
            << c.Lines << " lines in " << c.Height << " mm, " << c.Min << " to " << c.Max << " points";

    int measured = 0;
    const auto counted = [&](int aSize) {
        ++measured;
        return 0.4 * aSize;
    };
    // Six lines of 11 points take 6 x 4.4 + 2.5 = 28.9 mm.
    EXPECT_EQ(FitEticketLines(6, 30.0, 1000000, 1, counted), (TEticketFit{11, 6}));
    EXPECT_LE(measured, 25) << "a million sizes, halved about twenty times";
    measured = 0;
    // One line of 2 points is 0.8 mm high.
    EXPECT_EQ(FitEticketLines(6, 1.0, 2147483647, 1, counted), (TEticketFit{2, 1}));
    EXPECT_LE(measured, 5 + 2 + 31) << "a line count whose smallest size does not fit costs one measurement";
}

TEST_F(Etickets, LabelSettingsBeyondRealPaperAreHeldToIt)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const struct
    {
        const char *Name;
        std::function<void(TEticketsSettings &)> Change;
        // Rows and columns are what one sheet holds after the limits; a case with 0 rows expects
        // no report at all.
        int Rows, Columns; // of a sheet; no rows: no label fits, there is nothing to print
        QSize Points;      // the PDF's page
        bool Ink = true;   // labels of a millimetre show nothing
    } cases[] = {
        {"the defaults", [](TEticketsSettings &) {}, 9, 3, {595, 842}},
        {"a font of two billion points",
         [](TEticketsSettings &e) { e.EtiMaxFontSize = e.EtiMinFontSize = 2147483647; },
         9,
         3,
         {595, 842}},
        {"a label sheet of a thousand kilometres, turned",
         [](TEticketsSettings &e) {
             e.PapierLength = e.PapierWidth = 1e9;
             e.ReplacePapierDimensions = true;
         },
         66,
         3,
         {5669, 5669}},
        {"a label sheet of five metres",
         [](TEticketsSettings &e) { e.PapierLength = e.PapierWidth = 5000; },
         66,
         3,
         {5669, 5669}},
        {"rows of a tenth of a micrometre",
         [](TEticketsSettings &e) { e.HeightRow = 1e-4; },
         277,
         3,
         {595, 842},
         false},
        {"two billion columns", [](TEticketsSettings &e) { e.ColumnCount = 2147483647; }, 9, 100, {595, 842}, false},
        {"a column space beyond any paper", [](TEticketsSettings &e) { e.ColumnSpace = 2147483647; }, 0, 0, {}},
        {"margins that are no number",
         [&](TEticketsSettings &e) {
             e.TopMargin = nan;
             e.LeftMargin = -infinity;
             e.BottomMargin = -5;
         },
         9,
         3,
         {595, 842}},
        {"a veneer text of two billion points",
         [](TEticketsSettings &e) {
             e.ShowVeneers = true;
             e.VeneerDescriptFontSize = 2147483647;
             e.LeftVeneerPosMulti = e.TopVeneerPosMulti = 2147483647;
         },
         9,
         3,
         {595, 842}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TEticketsSettings labels = fSavedLabels;
        c.Change(labels);
        SetLabels(labels);
        const auto report = Prepare(Solve({1}));
        if (c.Rows == 0) {
            EXPECT_EQ(report, nullptr);
            continue;
        }
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(report->RowsPerSheet(), c.Rows);
        EXPECT_EQ(report->ColumnsPerSheet(), c.Columns);
        for (const bool reduced : {false, true}) {
            // Whatever font size is asked, no fitted font goes above 200 points, in full or
            // reduced rows.
            EXPECT_LE(report->SchemeFit(reduced).FontSize, 200);
            EXPECT_LE(report->ItemFit(reduced).FontSize, 200);
        }
        const QString path = fFolder.filePath(u"labels.pdf"_s);
        QString error;
        ASSERT_TRUE(WriteReportsPdf({report}, path, u"labels"_s, error)) << error.toStdString();
        EXPECT_EQ(PdfPageSizePoints(path, 1), c.Points);
        EXPECT_EQ(PdfPageCount(path), 1);
        // The preview check runs only for pages wider than 1000 points, where a 600 zoom would
        // otherwise give a huge image; its pixel count must stay at or below 48 million.
        if (c.Points.width() > 1000) {
            const QImage preview = RenderReportPage(*report, 0, 600);
            EXPECT_FALSE(preview.isNull());
            EXPECT_LE(qint64(preview.width()) * preview.height(), 48'000'000) << "a preview zoomed in stays coarser";
        }
        if (c.Ink) {
            EXPECT_GT(InkPixels(PdfPageImage(path, 1, 30)), 0) << "the labels are on the page";
        }
    }
}

TEST_F(Etickets, TheNetDimensionIsShownOnlyWhereItDiffers)
{
    // A veneer 2 mm thick on the door's left and right edges makes it 4 mm narrower before veneering.
    const IPtr<TVeneer> thick = New<TVeneer>(QUuid::createUuid(), u"ABS 2"_s, 2 * kMm, 0, 1);
    thick->SetUseVeneerWidth(true);
    GlobalVeneerList()->AddVeneer(IVeneerPtr(thick.get()), false);
    const IPtr<TElementVeneer> edges = New<TElementVeneer>();
    edges->SetLeftVeneerGUID(thick->GetID());
    edges->SetRightVeneerGUID(thick->GetID());
    // fDoor belongs to this test's fixture object, so its veneered edges stay within this test.
    // The veneer added to the global list above is not removed.
    fDoor->SetElementVeneer(IElementVeneerPtr(edges.get()));
    const ISolutionCursorPtr cut = Solve({1});

    const struct
    {
        bool Gross;
        bool Net;
        int Item;
        QString Expected;
    } cases[] = {
        {true, false, 0, u"Dim: 600 mm x 400 mm="_s},
        {true, true, 0, u"Dim: 600 mm x 400 mm= (Netto: 596 mm x 400 mm)"_s},
        {true, true, 1, u"Dim: 800 mm x 300 mm"_s},
        {false, true, 0, u"Dim: 596 mm x 400 mm (Netto)"_s},
    };
    for (const auto &c : cases) {
        TEticketsSettings labels = NoSchemeLines(Labels());
        labels.ElePrintElementDimension = c.Gross;
        labels.ElePrintElementDimNetto = c.Net;
        // A 60 mm row leaves room for all five item lines, so no line is dropped and the indices
        // below are stable.
        labels.HeightRow = 60;
        SetLabels(labels);
        const auto report = Prepare(cut);
        ASSERT_NE(report, nullptr);
        const QStringList lines = report->Lines(c.Item);
        ASSERT_EQ(lines.size(), 5) << "name, dimension, set, sheet and index: " << lines.join(u'|').toStdString();
        EXPECT_EQ(lines[1], c.Expected);
        // The item number on the label counts from one.
        EXPECT_EQ(lines[4], u"Nr: %1 on scheme: 1"_s.arg(c.Item + 1));
    }
}

TEST_F(Etickets, LabelsRunDownTheColumnsOfASheetAndKeepClearOfThePrintersMargins)
{
    TEticketsSettings labels = Labels();
    labels.TopMargin = 2; // the printer cannot print the top 6.35 mm
    labels.HeightRow = 30;
    SetLabels(labels);
    const auto report = Prepare(Solve({10}));
    ASSERT_NE(report, nullptr);
    // Ten copies of one scheme with the default label switches give 31 labels.
    ASSERT_EQ(report->Sequence().size(), 31u);
    // The 12 mm is taken off the 297 mm page height before dividing by the 30 mm rows: 285 / 30 =
    // 9.5, so 9 rows.
    EXPECT_EQ(report->RowsPerSheet(), 9) << "(297 - 12) / 30";
    EXPECT_EQ(report->ColumnsPerSheet(), 3);
    EXPECT_EQ(report->PageCount(), 2);
    const double width = (210.0 - 20) / 3;
    EXPECT_EQ(report->LabelRect(0), QRectF(10, 2, width, 30));
    // Labels run down a column first: label 8 is the ninth row at 2 + 8 x 30 = 242, and label 9
    // starts the second column at x = 10 + 63.33.
    EXPECT_EQ(report->LabelRect(8), QRectF(10, 242, width, 30));
    EXPECT_EQ(report->LabelRect(9), QRectF(10 + width, 2, width, 30)) << "the tenth starts the second column";
    // With 9 x 3 = 27 labels to a sheet, label 27 starts page index 1 at the first label position
    // again.
    EXPECT_EQ(report->LabelRect(27), QRectF(10, 2, width, 30));
    EXPECT_EQ(report->PageOf(27), 1);
    EXPECT_LE(report->ItemFit(true).FontSize, report->ItemFit(false).FontSize)
        << "the first row has less room: its fonts are fitted to the height left";
}

TEST_F(Etickets, TheLabelSheetGetsItsOwnPaperWhenThePrintersIsAnother)
{
    const struct
    {
        double Length;
        double Width;
        bool Exchange;
        QSize PointsExpected;
        bool Turned;
    } cases[] = {
        {297, 210, false, {595, 842}, false},
        {297.4, 210.3, false, {595, 842}, false},
        {150, 100, false, {283, 425}, false},
        {150, 100, true, {425, 283}, true},
    };
    for (const auto &c : cases) {
        TEticketsSettings labels = Labels();
        labels.PapierLength = c.Length;
        labels.PapierWidth = c.Width;
        labels.ReplacePapierDimensions = c.Exchange;
        // Small margins and a single column make sure at least one label fits on the smallest
        // paper.
        labels.TopMargin = labels.BottomMargin = 5;
        labels.ColumnCount = 1;
        SetLabels(labels);
        const auto report = Prepare(Solve({1}));
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(report->Turned(), c.Turned) << c.Length;
        const QString path = fFolder.filePath(u"labels.pdf"_s);
        QString error;
        ASSERT_TRUE(WriteReportsPdf({report}, path, u"labels"_s, error)) << error.toStdString();
        EXPECT_EQ(PdfPageSizePoints(path, 1), c.PointsExpected) << c.Length;
        const QString text = PdfText(path);
        EXPECT_TRUE(text.contains(u"Door"_s)) << c.Length << ": the labels are on the page";
    }
}

TEST_F(Etickets, AScannerReadsBackWhichPieceOfWhichBoardALabelIsFor)
{
    TEticketsSettings labels = NoSchemeLines(Labels());
    labels.PrintBarCode = true;
    labels.ShowVeneers = true;
    SetLabels(labels);
    TPrintSettings print = Settings();
    print.PrintEticketsOnlyForOffCuts = false;
    SetSettings(print);
    const auto report = Prepare(Solve({1, 2}));
    ASSERT_NE(report, nullptr);
    // Two schemes without scheme labels give six: the first scheme's board has two elements, and
    // the second scheme is cut twice, giving four.
    ASSERT_EQ(report->Sequence().size(), 6u);
    // The shelf of scheme 2 on its second board.
    const int label = 5;
    EXPECT_EQ(report->BarcodeText(label), QByteArray("2-2-2"));

    const QString pdf = fFolder.filePath(u"labels.pdf"_s);
    QString error;
    ASSERT_TRUE(WriteReportsPdf({report}, pdf, u"labels"_s, error)) << error.toStdString();
    const int dpi = 300;
    const QImage page = PdfPageImage(pdf, 1, dpi);
    ASSERT_FALSE(page.isNull());
    const QRectF mm = report->LabelRect(label);
    // Converts millimetres to pixels at 300 dpi using 25.4 mm to the inch, so the label's own
    // rectangle can be cut out of the rendered page.
    const auto px = [&](double aMm) { return qRound(aMm * dpi / 25.4); };
    const QString png = QDir(fFolder.path()).filePath(u"label.png"_s);
    ASSERT_TRUE(page.copy(px(mm.left()), px(mm.top()), px(mm.width()), px(mm.height())).save(png));

    QProcess zbar;
    // zbarimg with --raw and -q prints only the decoded text. The wait allows up to 60 seconds for
    // the external scanner to finish.
    zbar.start(u"zbarimg"_s, {u"--raw"_s, u"-q"_s, png});
    ASSERT_TRUE(zbar.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), u"2-2-2"_s);
}

TEST_F(Etickets, TheSolutionJobPrintsTheLabelsOnTheLabelPrinter)
{
    TPrintSettings print = Settings();
    print.PrintScheme = false;
    print.PrintTable = false;
    print.PrintEtickets = true;
    SetSettings(print);
    TPrintRequest request;
    request.Cursor = Solve({2});
    TPrintJob job;
    ASSERT_TRUE(BuildPrintJob(request, job));
    // With schemes and tables off, the job holds just the label report, and two copies of one
    // scheme fit on a single page.
    ASSERT_EQ(job.Reports.size(), 1u);
    EXPECT_EQ(job.Reports.front()->Kind(), kmpEtickiets);
    EXPECT_EQ(job.Reports.front()->Title(), u"eticket list"_s);
    EXPECT_EQ(job.PageCount(), 1);
}

} // namespace

} // namespace kestrix::test
