/*
 * Checks the table reports built by PrepareReport: sources that give no report, page numbering and
 * repeated headers of long tables, the logo box and title offset, counts in solution tables,
 * veneer columns, list order and a whole solution print job. The TableReports fixture adds request
 * builders, a small named order, a scheme builder from leaf makers, and readers for one column or
 * one summary line of a section. Reports are checked both through their Sections model and as PDF
 * text written by WriteReportsPdf and read back with pdftotext.
 */
#include "PrintTestSupport.h"

#include "base/uResourceStrings.h"
#include "model/uVeneer.h"
#include "reports/uPrintJob.h"
#include "reports/uReportOutput.h"
#include "reports/uTableReports.h"
#include "settings/uGlobalSettings.h"

#include <QFile>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace kestrix::test {

namespace {

class TableReports : public PrintFixture
{
protected:
    // The logo file is removed so that a logo written by one test cannot change the report of a
    // later one.
    void TearDown() override
    {
        QFile::remove(LogoPath());
        PrintFixture::TearDown();
    }

    static QString LogoPath() { return GetGlobalSettings()->Config().ProgramFolder + u"logo.bmp"_s; }

    // The report as a job prepares it: on the table printer, told its page count when it has several.
    std::shared_ptr<TCutTableReport> Prepare(TReportId aId, const TPrintRequest &aRequest)
    {
        // The cast is null both when PrepareReport gives no report and when the report is not a
        // table report. EmptySourcesGiveNoPage relies on that null.
        return std::dynamic_pointer_cast<TCutTableReport>(PrepareReport({aId, QString()}, aRequest, Settings()));
    }

    static TPrintRequest ListRequest(TPrintSourceKind aKind, const IInterfacePtr &aList, const QString &aExtra = {})
    {
        TPrintRequest request;
        request.SourceKind = aKind;
        request.List = aList;
        request.ExtraText = aExtra;
        return request;
    }

    static TPrintRequest SolutionRequest(const ISolutionCursorPtr &aCursor)
    {
        TPrintRequest request;
        request.Cursor = aCursor;
        return request;
    }

    // The report written as a PDF and read back as text; empty when it cannot be.
    QString PdfTextOf(const TCutReportPtr &aReport, int aPage = 0)
    {
        // Every call overwrites the same table.pdf in the fixture's temporary folder.
        const QString path = fFolder.filePath(u"table.pdf"_s);
        QString error;
        if (!aReport || !WriteReportsPdf({aReport}, path, u"table"_s, error))
            return {};
        return PdfText(path, aPage);
    }

    // Each element is 200 mm high with a count of 2, and the widths climb 310, 320, 330 mm because
    // of the pre-increment. Ninety names therefore make 180 pieces.
    static IListOfElementsPtr Order(const QStringList &aNames)
    {
        const IPtr<TListOfElements> order = New<TListOfElements>();
        order->SetName(u"Kitchen"_s);
        int width = 300;
        for (const QString &name : aNames)
            order->Add(New<TCutElement>(name, (width += 10) * kMm, 200 * kMm, 2, false));
        return IListOfElementsPtr(order.get());
    }

    // A scheme of aCount boards of aMaterial whose leaves are aLeaves, side by side.
    static ICutSchemePtr Scheme(int aCount, bool aMatrix, std::vector<std::function<TNodeSlot(TCutScheme *)>> aLeaves)
    {
        // aMatrix selects the name "Board" or "Off-cut", which the scheme rows print, such as
        // "Scheme 2: Off-cut (3 x)".
        IPtr<TCutScheme> scheme = MakeScheme(2800 * kMm, 2070 * kMm, aCount, aMatrix, aMatrix ? "Board" : "Off-cut");
        TCutScheme *s = scheme.get();
        // Leaves join the scheme's lists as they are made: first to last.
        std::vector<TNodeSlot> leaves;
        for (const auto &make : aLeaves)
            leaves.push_back(make(s));
        // The tree is built from the right: for leaves A, B, C it is Cut(A, Cut(B, C)), each cut
        // vertical at 100 mm. aLeaves must not be empty, because back() is read unconditionally.
        TNodeSlot tree = std::move(leaves.back());
        // The condition decrements after testing, so i runs from size - 2 down to 0.
        for (std::size_t i = leaves.size() - 1; i-- > 0;)
            tree = Cut(s, coVertical, 100 * kMm, std::move(leaves[i]), std::move(tree));
        s->SetRootNode(std::move(tree));
        return ICutSchemePtr(s);
    }

    static std::function<TNodeSlot(TCutScheme *)> Piece(const ICutElementPtr &aElement)
    {
        return [aElement](TCutScheme *s) { return Leaf(s, aElement); };
    }

    static std::function<TNodeSlot(TCutScheme *)> OffCut(int aWidth, int aHeight, bool aProduction)
    {
        // aProduction is passed into the waste, and the waste-list tests filter on it.
        return [=](TCutScheme *s) {
            return std::make_unique<TCutSchemeWasteNode>(
                s, New<TCutWaste>(u"Waste"_s, aWidth * kMm, aHeight * kMm, 1, aProduction));
        };
    }

    // A row with too few cells gives an empty text, so the result always has one entry per row and
    // lines up with the expected list.
    static QStringList Column(const TTableSection &aSection, int aColumn)
    {
        QStringList texts;
        for (const TTableRow &row : aSection.Rows)
            texts << (std::size_t(aColumn) < row.Cells.size() ? row.Cells[std::size_t(aColumn)].Text : QString());
        return texts;
    }

    // "(none)" makes a missing summary line visible in the failure message rather than matching an
    // empty value.
    static QString Summary(const TTableSection &aSection, TResString aCaption)
    {
        for (const TTableSummaryLine &line : aSection.Summary)
            if (line.Caption == ResString(aCaption))
                return line.Value;
        return u"(none)"_s;
    }
};

// Solution(2) has only full-sheet schemes, so the off-cut table is empty too. A waste list sent as
// an element list also gives no report.
TEST_F(TableReports, EmptySourcesGiveNoPage)
{
    const ISolutionCursorPtr noSchemes = Solution(0);
    const struct
    {
        TReportId Id;
        TPrintRequest Request;
    } cases[] = {
        {TReportId::ListOfElements, ListRequest(TPrintSourceKind::ElementList, New<TListOfElements>())},
        {TReportId::ListOfWastes, ListRequest(TPrintSourceKind::WasteList, New<TListOfWastes>())},
        {TReportId::ElementSets, ListRequest(TPrintSourceKind::SheetSets, New<TListOfElementSets>())},
        {TReportId::SheetList, ListRequest(TPrintSourceKind::SheetList, New<TListOfStorageSheets>())},
        {TReportId::ListOfElements, ListRequest(TPrintSourceKind::ElementList, New<TListOfWastes>())},
        {TReportId::ElementsInList, SolutionRequest(noSchemes)},
        {TReportId::ElementsOnSheets, SolutionRequest(noSchemes)},
        {TReportId::ElementsOnOffCuts, SolutionRequest(Solution(2))},
        {TReportId::ElementsOnScheme, SolutionRequest(noSchemes)},
        {TReportId::WasteList, SolutionRequest(noSchemes)},
        {TReportId::SchemeList, SolutionRequest(noSchemes)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Prepare(c.Id, c.Request), nullptr) << int(c.Id);
}

// 90 rows of 2 pieces give the 180 pcs expected in the closing summary on page 2.
TEST_F(TableReports, ALongTableNumbersItsPagesWithTheTotal)
{
    QStringList names;
    for (int i = 1; i <= 90; ++i)
        names << u"Shelf %1"_s.arg(i);
    const auto report =
        Prepare(TReportId::ListOfElements, ListRequest(TPrintSourceKind::ElementList, Order(names), u"Oak 19"_s));
    ASSERT_NE(report, nullptr);
    ASSERT_EQ(report->PageCount(), 2);

    const QString first = PdfTextOf(report, 1);
    const QString second = PdfTextOf(report, 2);
    EXPECT_TRUE(first.contains(u"1/2"_s)) << first.toStdString();
    EXPECT_TRUE(second.contains(u"2/2"_s)) << second.toStdString();
    EXPECT_TRUE(first.contains(u"Table of elements"_s));
    EXPECT_TRUE(first.contains(u"Oder: Kitchen"_s));
    EXPECT_TRUE(first.contains(u"Sheet: Oak 19"_s));
    EXPECT_TRUE(second.contains(u"Name of element"_s)) << "the column headers start every page";
    EXPECT_TRUE(second.contains(u"Shelf 90"_s));
    EXPECT_FALSE(first.contains(u"Shelf 90"_s));
    EXPECT_TRUE(second.contains(u"Report printed from Kestrix program"_s));
    EXPECT_TRUE(second.contains(u"Total pcs:"_s) && second.contains(u"180 pcs"_s)) << "the summary ends the table";
}

// The fixture restores the settings changed here after the test.
TEST_F(TableReports, EmptyNamesPrintNoNameOnlyWhenAsked)
{
    for (const bool replace : {false, true}) {
        TPrintSettings settings = Settings();
        settings.TableReplaceEmptyNames = replace;
        SetSettings(settings);
        const auto report =
            Prepare(TReportId::ListOfElements, ListRequest(TPrintSourceKind::ElementList, Order({u"Door"_s, u""_s})));
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(Column(report->Sections().front(), 1), (QStringList{u"Door"_s, replace ? u"No name"_s : u""_s}));
        EXPECT_EQ(PdfTextOf(report).contains(u"No name"_s), replace) << replace;
    }
}

// mm converts 96-dpi screen pixels to millimetres. A 700 x 120 picture is scaled by a half to 350
// x 60. A 100 x 401 picture is scaled by 120/401 to about 29.9, so 30 x 120. With no logo or a
// damaged one, the box is 0 x 5 and the titles start at the 10 mm margin. Otherwise they start at
// margin + box width + 4 mm.
TEST_F(TableReports, TheLogoFillsItsBoxInProportionAndWithoutOneTheTitlesStartAtTheEdge)
{
    const auto write = [](const QSize &aSize) {
        QImage image(aSize, QImage::Format_RGB32);
        image.fill(Qt::red);
        return image.save(LogoPath(), "BMP");
    };
    const auto damaged = [] {
        QFile file(LogoPath());
        return file.open(QIODevice::WriteOnly) && file.write("BM\x36\x00\x00\x00 not a bitmap at all") > 0;
    };
    // The box is 350 x 120 screen pixels; a picture too wide for it makes it lower, a tall one narrower.
    const struct
    {
        const char *Name;
        std::function<bool()> Make;
        QSize Box; // screen pixels
    } cases[] = {
        {"none", [] { return true; }, {0, 5}},
        {"wide",
         [&] {
             return write({700, 120});
         },
         {350, 60}},
        {"tall",
         [&] {
             return write({100, 401});
         },
         {30, 120}},
        {"damaged", damaged, {0, 5}},
    };
    const double mm = 25.4 / 96;
    for (const auto &c : cases) {
        QFile::remove(LogoPath());
        ASSERT_TRUE(c.Make()) << c.Name;
        const auto report =
            Prepare(TReportId::ListOfElements, ListRequest(TPrintSourceKind::ElementList, Order({u"Door"_s})));
        ASSERT_NE(report, nullptr) << c.Name;
        EXPECT_NEAR(report->LogoBox().width(), c.Box.width() * mm, 1e-9) << c.Name;
        EXPECT_NEAR(report->LogoBox().height(), c.Box.height() * mm, 1e-9) << c.Name;
        const double margin = 10.0; // the report's own margin: the printer's is narrower
        EXPECT_NEAR(report->TitleLeft(), c.Box.width() == 0 ? margin : margin + c.Box.width() * mm + 4, 1e-9) << c.Name;

        // The red logo is the only coloured paint this test expects on the first rendered page.
        const QImage page = RenderReportPage(*report, 0, 50);
        EXPECT_EQ(ColouredPixels(page) > 0, c.Box.width() > 0) << c.Name << ": the logo is painted";
    }
}

// Scheme 1 is 2 boards of Door, Door, Shelf and two off-cuts, and scheme 2 is 3 off-cut boards of
// Shelf and one off-cut. Counts multiply by boards: Door 2 x 2 = 4, Shelf 1 x 2 = 2, and Shelf 1 x
// 3 = 3, so 9 pcs in all.
TEST_F(TableReports, SolutionTablesCountWhatEachBoardCuts)
{
    const ICutElementPtr door = Element("Door", 600 * kMm, 400 * kMm);
    const ICutElementPtr shelf = Element("Shelf", 800 * kMm, 300 * kMm);
    IPtr<TCutSolution> solution = MakeSolution(4 * kMm);
    solution->AddScheme(
        Scheme(2, true, {Piece(door), Piece(door), Piece(shelf), OffCut(500, 300, true), OffCut(200, 100, false)}));
    solution->AddScheme(Scheme(3, false, {Piece(shelf), OffCut(500, 300, true)}));
    const IPtr<TSolutionCursor> cursor = New<TSolutionCursor>();
    cursor->SetCutSolution(ICutSolutionPtr(solution.get()));
    const TPrintRequest request = SolutionRequest(ISolutionCursorPtr(cursor.get()));

    const auto perScheme = Prepare(TReportId::ElementsOnScheme, request);
    ASSERT_NE(perScheme, nullptr);
    const TTableSection &schemes = perScheme->Sections().front();
    // Each scheme has a header row followed by one row for each distinct element it cuts.
    EXPECT_EQ(Column(schemes, 0),
              (QStringList{u"Scheme 1: Board (2 x)"_s, u""_s, u""_s, u"Scheme 2: Off-cut (3 x)"_s, u""_s}))
        << "the pieces are not the task's elements: no number";
    EXPECT_EQ(Column(schemes, 1), (QStringList{u""_s, u"Door"_s, u"Shelf"_s, u""_s, u"Shelf"_s}));
    EXPECT_EQ(Column(schemes, 4), (QStringList{u""_s, u"4"_s, u"2"_s, u""_s, u"3"_s}));
    EXPECT_EQ(Summary(schemes, TResString::TotalPcs), u"9 pcs"_s);

    const auto onSheets = Prepare(TReportId::ElementsOnSheets, request);
    const auto onOffCuts = Prepare(TReportId::ElementsOnOffCuts, request);
    ASSERT_NE(onSheets, nullptr);
    ASSERT_NE(onOffCuts, nullptr);
    // Only the full-sheet scheme goes into the sheet table and only the off-cut scheme goes into
    // the off-cut table.
    EXPECT_EQ(Column(onSheets->Sections().front(), 4), (QStringList{u"4"_s, u"2"_s}));
    EXPECT_EQ(Column(onOffCuts->Sections().front(), 1), (QStringList{u"Shelf"_s}));
    EXPECT_EQ(Column(onOffCuts->Sections().front(), 4), (QStringList{u"3"_s}));

    for (const bool onlyProduction : {false, true}) {
        TPrintSettings settings = Settings();
        settings.PrintOnlyProductionWaste = onlyProduction;
        SetSettings(settings);
        const auto wastes = Prepare(TReportId::WasteList, request);
        ASSERT_NE(wastes, nullptr);
        const TTableSection &table = wastes->Sections().front();
        // The 500 x 300 production off-cut appears once per board, 2 + 3 = 5. The 200 x 100
        // non-production one gives 2, making 7 in all, or 5 when only production waste is printed.
        EXPECT_EQ(Column(table, 4), onlyProduction ? QStringList{u"5"_s} : (QStringList{u"5"_s, u"2"_s}))
            << "equal off-cuts of all boards make one row";
        // The first row is the production off-cut, so its column 5 cell is checked.
        EXPECT_TRUE(table.Rows.front().Cells[5].Checked);
        EXPECT_EQ(Summary(table, TResString::TotalCutOffsPcs), u"5 pcs"_s);
        EXPECT_EQ(Summary(table, TResString::TotalPcs), onlyProduction ? u"5 pcs"_s : u"7 pcs"_s);
    }

    const auto list = Prepare(TReportId::SchemeList, request);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Column(list->Sections().front(), 2), (QStringList{u"2"_s, u"3"_s}));
    EXPECT_EQ(Summary(list->Sections().front(), TResString::TotalPcs), u"5 pcs"_s);
}

TEST_F(TableReports, TheElementListShowsItsVeneersAsTheSwitchSays)
{
    // Only the first element has edges: oak at top and bottom and an unknown id on the left. Its
    // veneer cell for the unknown edge reads "error!". In the veneer section, the unknown edge
    // gives 1 edge x 2 pieces = 2, oak gives 2 edges x 2 = 4, and the total is 6 pcs.
    const IListOfVeneerPtr veneers = GlobalVeneerList();
    ASSERT_GE(veneers->Count(), 2);
    const IVeneerPtr oak = veneers->GetVeneerIdx(1);
    const IPtr<TElementVeneer> edges = New<TElementVeneer>();
    edges->SetTopVeneerGUID(oak->GetID());
    edges->SetBottomVeneerGUID(oak->GetID());
    edges->SetLeftVeneerGUID(QUuid::createUuid()); // a veneer the list no longer has
    const IListOfElementsPtr order = Order({u"Door"_s, u"Shelf"_s});
    order->GetElement(0)->SetElementVeneer(IElementVeneerPtr(edges.get()));

    for (const bool withVeneers : {true, false}) {
        TPrintSettings settings = Settings();
        settings.PrintVeneersInfoForElementTables = withVeneers;
        SetSettings(settings);
        const auto report = Prepare(TReportId::ListOfElements, ListRequest(TPrintSourceKind::ElementList, order));
        ASSERT_NE(report, nullptr);
        const std::vector<TTableSection> &sections = report->Sections();
        ASSERT_EQ(sections.size(), withVeneers ? 2u : 1u) << withVeneers;
        EXPECT_EQ(sections.front().Columns.size(), withVeneers ? 10u : 6u);
        if (!withVeneers)
            continue;
        EXPECT_EQ(Column(sections.front(), 6), (QStringList{oak->GetName(), u""_s}));
        EXPECT_EQ(Column(sections.front(), 8), (QStringList{u"error!"_s, u""_s}));
        EXPECT_EQ(Column(sections.back(), 1), (QStringList{u"veneer no exist 1"_s, oak->GetName()}));
        EXPECT_EQ(Column(sections.back(), 2), (QStringList{u"2"_s, u"4"_s})) << "edges times the count of 2";
        EXPECT_EQ(Summary(sections.back(), TResString::TotalVeneerPcs), u"6 pcs"_s);
        EXPECT_TRUE(sections.front().Rows.front().Cells[2].Text.endsWith(u"="_s))
            << "the length carries the veneer mark of its two edges";
    }
}

TEST_F(TableReports, ListsOfASheetFollowTheirDisplayOrder)
{
    const IPtr<TListOfWastes> wastes = New<TListOfWastes>();
    for (const char *name : {"B", "C", "A"})
        wastes->Add(New<TCutWaste>(QString::fromLatin1(name), 900 * kMm, 400 * kMm, 2, true));
    // The list is sorted by name before printing, and the report follows that A, B, C order rather
    // than the order of adding. 3 wastes of 2 each total 6 pcs.
    SortCutItems(wastes.get(), ciskName, false);
    const auto offCuts =
        Prepare(TReportId::ListOfWastes, ListRequest(TPrintSourceKind::WasteList, IListOfWastesPtr(wastes.get())));
    ASSERT_NE(offCuts, nullptr);
    EXPECT_EQ(Column(offCuts->Sections().front(), 1), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
    EXPECT_EQ(Summary(offCuts->Sections().front(), TResString::TotalPcs), u"6 pcs"_s);

    const IPtr<TListOfElementSets> sets = New<TListOfElementSets>();
    sets->Add(Order({u"Door"_s, u"Shelf"_s}));
    const auto setList =
        Prepare(TReportId::ElementSets, ListRequest(TPrintSourceKind::SheetSets, IListOfElementSetsPtr(sets.get())));
    ASSERT_NE(setList, nullptr);
    EXPECT_EQ(Column(setList->Sections().front(), 1), QStringList{u"Kitchen"_s});
    // The set's 2 elements of count 2 give 4.
    EXPECT_EQ(Column(setList->Sections().front(), 2), QStringList{u"4"_s});
}

// Solution(2, 1) makes two full-sheet schemes and one off-cut scheme. The off-cut scheme is
// therefore numbered 3 and appears in the off-cut table text.
TEST_F(TableReports, TheSolutionJobPrintsEveryTableItHasSwitchedOn)
{
    TPrintSettings settings = Settings();
    settings.PrintScheme = false;
    settings.PrintTable = true;
    settings.PrintSolutionValues = settings.PrintSchemeValues = settings.PrintElementsOnScheme = true;
    settings.PrintWaste = settings.PrintElementsOnSheets = true;
    settings.PrintEtickets = false;
    SetSettings(settings);
    TPrintRequest request = SolutionRequest(Solution(2, 1));
    TPrintJob job;
    ASSERT_TRUE(BuildPrintJob(request, job));
    ASSERT_EQ(job.Reports.size(), 5u) << "values, schemes, elements on sheets, per scheme, off-cuts";
    const QString path = fFolder.filePath(u"job.pdf"_s);
    QString error;
    ASSERT_TRUE(WriteReportsPdf(job.Reports, path, u"job"_s, error)) << error.toStdString();
    const QString text = PdfText(path);
    for (const QString &expected :
         {u"Solution: Report of values"_s, u"Count od scheme"_s, u"list of schemes"_s, u"Table of elements on sheets"_s,
          u"Scheme 3: Off-cut (1 x)"_s, u"waste list"_s, u"Use in production"_s, u"Total solution precent:"_s})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
}

} // namespace

} // namespace kestrix::test
