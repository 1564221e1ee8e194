// The print preview: one page sequence over the job's reports, the page field and its hint, the
// buttons' enabled rules, the wheel, the zooms, printing one page or all, and saving one PDF.

#include "WindowTestSupport.h"

#include "reports/uReportOutput.h"
#include "ui/uPreviewForm.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

using namespace kestrix;
using namespace kestrix::test;

namespace {

// A report of a number of pages, each showing its report's name and page number large.
class TNumberedReport : public TCutReport
{
public:
    // The name is given both to TCutReport, together with the kind, and to this class's own field
    // that PaintPage draws from. SetUp maps the kind to a printer: kmpScheme prints on "Office",
    // and kmpTable and kmpEtickiets print on "Mono".
    TNumberedReport(QString aName, int aPages, TKindOfMyPrinters aKind)
        : TCutReport(aKind, aName),
          fName(std::move(aName)),
          fPages(aPages)
    {
    }
    // The preview adds these counts over the job's reports, so 2 + 1 + 3 gives the six pages
    // behind "from 6" and the six-page PDF.
    int PageCount() const override { return fPages; }
    // aIndex counts from zero within this report, and the label shows it from one. Painting page 1
    // of report "A" therefore draws "A 2".
    void PaintPage(int aIndex, const TPageCanvas &aCanvas) const override
    {
        aCanvas.Painter->setFont(QFont(u"Arial"_qs, 48));
        aCanvas.Painter->drawText(aCanvas.Printable, Qt::AlignCenter, fName + u' ' + QString::number(aIndex + 1));
        // The rectangle marks the edges of the printable area on every page.
        aCanvas.Painter->drawRect(aCanvas.Printable);
    }

protected:
    // These pages need nothing from the report context, so there is nothing to prepare.
    void prepare(const TReportContext &) override {}

private:
    QString fName;
    int fPages;
};

class PreviewForm : public WindowFixture
{
protected:
    // Three reports of 2, 1 and 3 pages: schemes on "Office", a table and labels on "Mono".
    static TPrintJob ThreeReports()
    {
        // The proposed PDF file name comes from ExportName: the save test expects the proposal to
        // end in "/Kitchen.pdf".
        TPrintJob job;
        job.ExportName = u"Kitchen"_qs;
        // This order fixes the job-wide page numbers, counted from zero: A has pages 0–1, B has
        // page 2 and C has pages 3–5.
        job.Reports = {std::make_shared<TNumberedReport>(u"A"_qs, 2, kmpScheme),
                       std::make_shared<TNumberedReport>(u"B"_qs, 1, kmpTable),
                       std::make_shared<TNumberedReport>(u"C"_qs, 3, kmpEtickiets)};
        return job;
    }

    void SetUp() override
    {
        // The base fixture must be set up first; only then are the printers named, on the
        // process-wide printer list.
        WindowFixture::SetUp();
        TPrintSettings settings;
        settings.SchemePrintersName = u"Office"_qs;
        settings.TablePrintersName = settings.EticketsPrintersName = u"Mono"_qs;
        // The list is a singleton, so these names hold for every form a test creates after SetUp.
        TListOfMyPrinters::Instance().TakePrintSettings(settings);
    }

    static void enter(QLineEdit *aField, const QString &aText)
    {
        // The field is selected first so the typed text replaces its current value instead of
        // being added to it. Return then commits the entry.
        aField->selectAll();
        QTest::keyClicks(aField, aText);
        QTest::keyClick(aField, Qt::Key_Return);
    }

    static void wheel(QWidget *aView, int aDelta)
    {
        // The event is sent to the view's centre as one vertical angle delta, with no pixel delta.
        // With the deltas used below, 120 is one notch: a negative notch moves forward a page and
        // a positive one moves back.
        const QPointF at(aView->width() / 2.0, aView->height() / 2.0);
        QWheelEvent event(at, aView->mapToGlobal(at), QPoint(), QPoint(0, aDelta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(aView, &event);
    }

    static QSize shownPage(const TPreviewForm &aForm)
    {
        // This assumes the scroll area's widget is a QLabel that shows the rendered page as a
        // pixmap.
        const auto *label = aForm.findChild<QScrollArea *>()->widget();
        const QPixmap pixmap = static_cast<const QLabel *>(label)->pixmap();
        // deviceIndependentSize divides by the pixmap's device pixel ratio, so the size can be
        // compared with widget sizes on high-DPI screens too.
        return pixmap.deviceIndependentSize().toSize();
    }
};

} // namespace

TEST_F(PreviewForm, PagesOfAllReportsFormOneSequenceWithTheButtonsEnabledAsTheyLead)
{
    // CurrentPage counts from zero, while the page field and the label count from one.
    TPreviewForm form(ThreeReports());
    form.show();
    EXPECT_EQ(form.windowTitle(), u"Print preview"_qs);
    EXPECT_EQ(form.FromLabel()->text(), u"from 6"_qs);
    EXPECT_EQ(form.PageField()->text(), u"1"_qs);
    EXPECT_FALSE(form.FirstButton()->isEnabled());
    EXPECT_FALSE(form.PriorButton()->isEnabled());
    EXPECT_TRUE(form.NextButton()->isEnabled());
    GrabIfAsked(form, u"preview-first-page"_qs);

    // Three clicks of Next from page 0 reach page 3, which the field shows as "4".
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(form.NextButton(), Qt::LeftButton);
    EXPECT_EQ(form.CurrentPage(), 3);
    // Locate maps a job-wide page to a pair of report and page within that report. Page 3 becomes
    // (2, 0) because A and B take pages 0–2.
    EXPECT_EQ(form.Job().Locate(3), std::make_pair(2, 0)) << "page 4 is the third report's first";
    EXPECT_EQ(form.PageField()->text(), u"4"_qs);
    EXPECT_TRUE(form.PriorButton()->isEnabled());

    QTest::mouseClick(form.LastButton(), Qt::LeftButton);
    // Last goes to page 5, one less than the six pages.
    EXPECT_EQ(form.CurrentPage(), 5);
    EXPECT_FALSE(form.NextButton()->isEnabled());
    EXPECT_FALSE(form.LastButton()->isEnabled());
    EXPECT_TRUE(form.FirstButton()->isEnabled());
    QTest::mouseClick(form.FirstButton(), Qt::LeftButton);
    EXPECT_EQ(form.CurrentPage(), 0);
}

TEST_F(PreviewForm, PrintingTheCurrentPagePrintsThatPageOfItsReportAlone)
{
    TPreviewForm form(ThreeReports());
    // Page 3 is the first page of C. C is an etickets report, so it prints on "Mono", alone and as
    // one page.
    form.GoToPage(3);
    ASSERT_TRUE(form.PrintCurrentPage());
    ASSERT_EQ(fSystem->Printed.size(), 1u);
    EXPECT_EQ(fSystem->Printed[0].Printer, u"Mono"_qs);
    EXPECT_EQ(fSystem->Printed[0].DocName, u"C"_qs);
    EXPECT_EQ(PdfPageCount(fSystem->Printed[0].File), 1);

    fSystem->Printed.clear();
    // PrintAll gives one printed document per report: 3 documents of 2, 1 and 3 pages.
    ASSERT_TRUE(form.PrintAll());
    ASSERT_EQ(fSystem->Printed.size(), 3u);
    EXPECT_EQ(PdfPageCount(fSystem->Printed[0].File), 2);
    EXPECT_EQ(PdfPageCount(fSystem->Printed[2].File), 3);
}

TEST_F(PreviewForm, ATypedPageOutsideTheJobShowsTheHintAndStays)
{
    TPreviewForm form(ThreeReports());
    form.show();
    // Each entry is refused: "7" is beyond the 6 pages, "0" is below 1, and "x", "2.5" and the
    // empty text are not whole numbers.
    for (const char *typed : {"7", "0", "x", "2.5", ""}) {
        SCOPED_TRACE(typed);
        fHints.clear();
        enter(form.PageField(), QString::fromUtf8(typed));
        EXPECT_EQ(form.CurrentPage(), 0);
        ASSERT_EQ(fHints.size(), 1u);
        EXPECT_EQ(fHints[0].Field, form.PageField());
        EXPECT_EQ(fHints[0].Caption, u"Incorrect data"_qs);
        EXPECT_EQ(fHints[0].Text, u"Value of page index must be numeric and between 1 and max count of pages."_qs);
    }
    fHints.clear();
    // 6, the last valid page, is accepted: it moves to index 5 and shows no hint.
    enter(form.PageField(), u"6"_qs);
    EXPECT_EQ(form.CurrentPage(), 5);
    EXPECT_TRUE(fHints.empty());
}

TEST_F(PreviewForm, TheWheelTurnsPagesWithinTheJob)
{
    TPreviewForm form(ThreeReports());
    form.show();
    // Two notches forward go from page 0 to page 2. One back returns to page 1, and four more back
    // stop at page 0 without wrapping round.
    wheel(form.PageView(), -120);
    wheel(form.PageView(), -120);
    EXPECT_EQ(form.CurrentPage(), 2);
    wheel(form.PageView(), 120);
    EXPECT_EQ(form.CurrentPage(), 1);
    for (int i = 0; i < 4; ++i)
        wheel(form.PageView(), 120);
    EXPECT_EQ(form.CurrentPage(), 0);
}

TEST_F(PreviewForm, ZoomStartsWithTheWholePageAndOffersActualSizeAndWidth)
{
    TPreviewForm form(ThreeReports());
    // A fixed window size makes the shape of the view known before the zoom is measured.
    form.resize(800, 600);
    form.show();
    // Processing events lets the layout and the first rendering finish before any size is read.
    QApplication::processEvents();
    EXPECT_EQ(form.Zoom(), TPreviewForm::zFitPage);
    const QSize view = form.PageView()->size();
    QSize page = shownPage(form);
    EXPECT_LE(page.width(), view.width());
    EXPECT_LE(page.height(), view.height());
    // A4 portrait is taller than it is wide, so fitting the whole page into this view is limited
    // by the height, which it fills by more than three quarters.
    EXPECT_GT(page.height(), view.height() * 3 / 4) << "portrait A4 fills the height";

    form.SetZoom(TPreviewForm::zActualSize);
    EXPECT_EQ(form.PageDpi(), form.logicalDpiX());
    // At actual size, A4's 210 mm is 210 / 25.4 inches times the logical DPI. At 96 dpi that is
    // about 793.7 px, and the check allows 2 px either way.
    EXPECT_NEAR(shownPage(form).width(), 210 / 25.4 * form.logicalDpiX(), 2);

    form.SetZoom(TPreviewForm::zFitWidth);
    page = shownPage(form);
    EXPECT_LE(page.width(), view.width());
    EXPECT_GT(page.width(), view.width() * 3 / 4);
    EXPECT_GT(page.height(), view.height()) << "the page runs on below the view";
}

TEST_F(PreviewForm, SavingWritesEveryPageIntoOnePdfNamedWithItsExtension)
{
    TPreviewForm form(ThreeReports());
    QString proposed;
    QString answer;
    // The chooser replaces the file dialog. It records the proposed name and returns whatever
    // answer holds, and an empty answer counts as cancelling.
    form.SetFileChooser([&](QWidget *, const QString &aProposed) {
        proposed = aProposed;
        return answer;
    });
    // ".pdf" is added unless the name already ends in it, in any letter case: "job" becomes
    // "job.pdf", "job.txt" becomes "job.txt.pdf" and "other.PDF" is kept as it is.
    struct
    {
        QString Typed;
        QString Written;
    } const cases[] = {
        {fFolder.filePath(u"job"_qs), fFolder.filePath(u"job.pdf"_qs)},
        {fFolder.filePath(u"job.txt"_qs), fFolder.filePath(u"job.txt.pdf"_qs)},
        {fFolder.filePath(u"other.PDF"_qs), fFolder.filePath(u"other.PDF"_qs)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Typed.toStdString());
        answer = c.Typed;
        ASSERT_TRUE(form.SaveAsPdf());
        // Every page of all three reports goes into one file: 2 + 1 + 3 = 6 pages.
        EXPECT_EQ(PdfPageCount(c.Written), 6);
    }
    EXPECT_TRUE(proposed.endsWith(u"/Kitchen.pdf"_qs)) << proposed.toStdString();

    answer.clear();
    // A cancelled save returns false and shows no message.
    EXPECT_FALSE(form.SaveAsPdf()) << "cancelled";
    EXPECT_TRUE(fMessages.empty());
}

TEST_F(PreviewForm, APdfThatCannotBeWrittenSaysSoAndLeavesNothing)
{
    TPreviewForm form(ThreeReports());
    // A regular file is created here, so a path below it cannot be made into a folder and the PDF
    // cannot be written.
    const QString blocker = fFolder.filePath(u"file"_qs);
    QFile(blocker).open(QIODevice::WriteOnly);
    form.SetFileChooser([&](QWidget *, const QString &) -> QString { return blocker + u"/job.pdf"_qs; });
    EXPECT_FALSE(form.SaveAsPdf());
    ASSERT_EQ(fMessages.size(), 1u);
    EXPECT_EQ(fMessages[0].Caption, u"Printing"_qs);
    EXPECT_TRUE(fMessages[0].Text.contains(blocker + u"/job.pdf"_qs));
    // Only the blocking file remains in the folder, so a failed save leaves no partial PDF behind.
    EXPECT_EQ(QDir(fFolder.path()).entryList(QDir::Files), QStringList{u"file"_qs});
}

TEST_F(PreviewForm, ThePreviewEntryShowsTheJobModallyAndHidesItsParentMeanwhile)
{
    TPrintSettings settings;
    // With two schemes on each sheet, the three schemes of Solution(3) make the 2 preview pages
    // expected below.
    settings.SchemeOnSheet = 2;
    SetSettings(settings);
    QWidget parent;
    parent.show();
    bool parentHidden = false;
    int pages = -1;
    // PreviewPrintJob runs the preview modally and returns only after it closes. This timer
    // therefore fires inside the preview's own event loop. It finds the visible preview among the
    // top-level windows, records what the test needs, and closes the preview so the call can
    // return.
    QTimer::singleShot(0, [&] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *preview = qobject_cast<TPreviewForm *>(window); preview && preview->isVisible()) {
                parentHidden = !parent.isVisible();
                pages = preview->PageCount();
                GrabIfAsked(*preview, u"preview-schemes"_qs);
                preview->close();
            }
    });
    TPrintRequest request;
    request.Cursor = Solution(3);
    PreviewPrintJob(&parent, request, true);
    EXPECT_TRUE(parentHidden);
    EXPECT_EQ(pages, 2);
    // The parent is hidden while the preview is open and shown again after it closes.
    EXPECT_TRUE(parent.isVisible()) << "shown again when the preview closes";
}
