// One order's whole road in the real program, on a copy of the sample library: F9 on the order, the run
// in the progress window, the best "% Waste" candidate previewed in the scheme window, printed to a PDF,
// the window closed with "Yes" to the cutting question, and the archived solution opened again from the
// archive window. Then the disk is checked as the next start would read it: the archive file, the stock,
// and the seeds that rebuild the run's best results.

#include "JourneyTestSupport.h"
#include "StartupTestSupport.h"

#include "app/uStartup.h"
#include "base/uSeeds.h"
#include "model/uCutTask.h"
#include "model/uGlobalLists.h"
#include "reports/uListOfPrinters.h"
#include "reports/uReportOutput.h"
#include "settings/uGlobalSettings.h"
#include "solution/uCutSolution.h"
#include "storage/uLoadReport.h"
#include "storage/uSolutionFile.h"
#include "storage/uUserMessage.h"
#include "ui/uArchiwumForm.h"
#include "ui/uElementSetListForm.h"
#include "ui/uItemListForm.h"
#include "ui/uMasterForm.h"
#include "ui/uOverPrecisionForm.h"
#include "ui/uProgressForm.h"
#include "ui/uSchemeDrawForm.h"
#include "ui/uSheetListForm.h"
#include "ui/uSingleInstance.h"
#include "ui/uSolutionReportForm.h"
#include "ui/uSolutionItemViewFrame.h"
#include "ui/uSolutionViewFrame.h"
#include "ui/uWindowManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QMenu>
#include <QRadioButton>
#include <QFile>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

namespace kestrix::test {
namespace {

const QString kSheet = QStringLiteral("White melamine chipboard 18 mm");
const QString kOrder = QStringLiteral("Kitchen base cabinets");
// Enough for the candidates to differ from the first passes', few enough for a debug build with sanitizers.
constexpr int kPassesBeforePreview = 300;

// What identifies a solution's schemes: the totals and, per scheme, its board and statistics, as text.
// The solution file keeps percentages to two decimals and areas to four digits, so they are compared so.
using TSolutionPrint = std::string;

// A real as the solution file keeps it (four significant digits), then to two decimals: rounding the
// exact value straight to two decimals can differ from the file's value by one in the last place
// (3.8048 is kept as 3.805, which shows as 3.81).
double AsStored(double aValue)
{
    return QString::number(aValue, 'g', 4).toDouble();
}

QString Fixed(double aValue)
{
    return QString::number(AsStored(aValue), 'f', 2);
}

TSolutionPrint PrintOf(const ICutSolution &aSolution)
{
    const TSolutionValues v = aSolution.GetSolutionValues();
    QStringList print{QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                             .arg(Fixed(v.SolutionTrashPercent), Fixed(v.SolutionYieldPercent))
                             .arg(v.MaterialCount)
                             .arg(v.SheetCount)
                             .arg(v.CutCount)
                             .arg(v.CutLenght)
                             .arg(v.PackageCount)};
    for (int i = 0; i < aSolution.GetSchemeCount(); ++i) {
        const ICutSchemePtr scheme = aSolution.GetScheme(i);
        const ICutMaterialPtr material = scheme->GetMaterial();
        const TSchemeValues s = scheme->GetSchemeValues();
        print << QStringLiteral("%1 %2x%3: %4 %5 %6 %7 %8 %9 %10")
                     .arg(material->GetName())
                     .arg(material->GetWidth())
                     .arg(material->GetHeight())
                     .arg(s.Count)
                     .arg(Fixed(s.TrashPercent), Fixed(s.TrashCurfPercent))
                     .arg(s.CutCount)
                     .arg(s.CutLenght)
                     .arg(s.PackageCount)
                     .arg(Fixed(AsStored(s.FormatsArea) / 1e12)); // in square metres
    }
    return print.join(u'\n').toStdString();
}

// The off-cuts in stock as name, width, height and count, in list order.
std::vector<std::tuple<QString, int, int, int>> OffCutsOf(const IStorageSheetPtr &aSheet)
{
    std::vector<std::tuple<QString, int, int, int>> offCuts;
    const IListOfWastesPtr wastes = aSheet->ProductionWastes();
    for (int i = 0; wastes && i < wastes->Count(); ++i) {
        const ICutWastePtr waste = wastes->GetWaste(i);
        offCuts.emplace_back(waste->GetName(), waste->GetWidth(), waste->GetHeight(), waste->GetCount());
    }
    return offCuts;
}

std::vector<std::int32_t> SolutionSeedsOf(const IAllSeedsPtr &aSeeds)
{
    std::vector<std::int32_t> seeds;
    for (int i = 0; aSeeds && i < kBestCount; ++i)
        seeds.push_back(aSeeds->GetSeeds(i)->GetSolSeed());
    return seeds;
}

QByteArray FileBytes(const QString &aPath)
{
    QFile file(aPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class OptimisingJourneyTest : public TProgramJourneyFixture
{
protected:
    void SetUp() override
    {
        TProgramJourneyFixture::SetUp();
        fOldPdfChooser = SetPdfFileChooser({});
        fArchive = fFolder.filePath(QStringLiteral("archive")) + u'/';
        fPdf = fFolder.filePath(QStringLiteral("plan.pdf"));
    }
    void TearDown() override
    {
        SetPdfFileChooser(fOldPdfChooser);
        TProgramJourneyFixture::TearDown();
    }

    // The archive goes into the test's folder, and every printout onto the "PDF file" printer, whose file
    // the program would ask for.
    void useTestOutputs()
    {
        SetPdfFileChooser([this](const QString &) { return fPdf; });
        GetGlobalSettings()->GetDirectories()->SetArchiwumFolder(fArchive);
        const ISolutionPrintSettingsPtr settings = GetGlobalSettings()->GetSolutionPrintSettings();
        TPrintSettings print = settings->GetPrintSettings();
        print.SchemePrintersName = print.TablePrintersName = print.EticketsPrintersName = PdfPrinterName();
        settings->SetPrintSettings(print);
    }

    void journey();
    void inTheProgressWindow();
    void inTheSchemeWindow(TSchemeDrawForm &aWindow);
    void inTheArchive();

    QString fArchive;
    QString fPdf;
    TPdfFileChooser fOldPdfChooser;

    // What the journey saw on its way.
    int fStockBefore = -1;
    QByteArray fOffCutFileBefore;
    bool fRoundingAsked = false;
    bool fSchemeWindowSeen = false;
    bool fPrinted = false;
    bool fKeptOffCut = false;
    TSolutionPrint fPreviewed;
    ICutSolutionPtr fPreviewedSolution;
    std::vector<std::tuple<QString, int, int, int>> fOffCutsAfterCut;
    int fStockAfterCut = -1;
    bool fReopenedReadOnly = false;
    TSolutionPrint fReopened;
};

// A few hundred passes, then the best "% Waste" candidate is previewed (Enter on the selected column).
void OptimisingJourneyTest::inTheProgressWindow()
{
    Trace("progress");
    TProgressForm &progress = ProgressForm();
    ASSERT_TRUE(progress.isVisible());
    Grab(&progress, "manual-progress");
    progress.SelectCriteria(0);
    When(
        [] {
            auto *window = CurrentWindow<TSchemeDrawForm>();
            return window && window->isVisible();
        },
        [this] {
            auto *window = CurrentWindow<TSchemeDrawForm>();
            fSchemeWindowSeen = true;
            inTheSchemeWindow(*window);
        });
    progress.activateWindow();
    progress.setFocus();
    QTest::keyClick(&progress, Qt::Key_Return);
}

// Each view looked at, the report opened, the solution printed, and the window closed with "Yes".
void OptimisingJourneyTest::inTheSchemeWindow(TSchemeDrawForm &aWindow)
{
    Trace("scheme window");
    ASSERT_FALSE(aWindow.PreviewOnly());
    fPreviewedSolution = aWindow.GetSolution();
    ASSERT_NE(fPreviewedSolution, nullptr);
    EXPECT_EQ(fPreviewedSolution->GetOptimalization(), otPercent);
    fPreviewed = PrintOf(*fPreviewedSolution);
    ASSERT_GT(fPreviewedSolution->GetSchemeCount(), 0);

    const std::pair<TSolutionViewStyle, const char *> views[] = {{svReport, "manual-scheme-list"},
                                                                 {svElements, "manual-scheme-elements"},
                                                                 {svWastes, "manual-scheme-wastes"},
                                                                 {svTree, "manual-scheme-cut-sequence"},
                                                                 {svThumbnails, "manual-scheme-thumbnails"}};
    for (const auto &[style, picture] : views) {
        aWindow.SolutionFrame->StyleButton(style)->click();
        EXPECT_EQ(aWindow.SolutionFrame->ViewStyle(), style);
        Grab(TMasterForm::Instance(), picture);
    }

    // One off-cut kept for production, from the off-cut view's menu: the stock gets it with the cut.
    TSolutionItemViewFrame &wastes = *aWindow.SolutionFrame->WastesSolutionItemViewFrame;
    for (int row = 0; row < int(wastes.Rows().size()) && !fKeptOffCut; ++row) {
        const QList<QAction *> actions = wastes.PrepareContextMenu(row)->actions();
        const auto toProduction = std::find_if(actions.begin(), actions.end(), [](QAction *aAction) {
            return aAction->text() == QStringLiteral("To production") && aAction->isEnabled();
        });
        if (toProduction == actions.end())
            continue;
        (*toProduction)->trigger();
        fKeptOffCut = true;
    }
    EXPECT_TRUE(fKeptOffCut);

    OnNextDialog<TSolutionReportForm>([](TSolutionReportForm &aReport) {
        Grab(&aReport, "manual-solution-report");
        aReport.reject();
    });
    aWindow.ShowReport->trigger();
    Trace("print");

    // Ctrl+P: the print settings' printer is the "PDF file" one, whose file the chooser names.
    EXPECT_FALSE(aWindow.WasPrint());
    aWindow.PrintCutSolution->trigger();
    fPrinted = aWindow.WasPrint();
    EXPECT_TRUE(fPrinted);

    // Back: printed, so the cutting question comes, answered "Yes".
    fMessages.clear();
    Trace("back");
    aWindow.CloseForm->trigger();
}

// F3 in the list of sheets, the newest file opened: the same schemes, read-only.
void OptimisingJourneyTest::inTheArchive()
{
    Trace("archive");
    auto *sheets = CurrentWindow<TSheetListForm>();
    ASSERT_NE(sheets, nullptr);
    OnNextDialog<TArchiwumForm>([this](TArchiwumForm &aArchive) {
        ASSERT_EQ(aArchive.RowCount(), 1);
        aArchive.List()->setCurrentItem(aArchive.List()->topLevelItem(0));
        When(
            [] {
                const auto *window = qobject_cast<TSchemeDrawForm *>(QApplication::activeModalWidget());
                return window && window->isVisible();
            },
            [this] {
                auto *window = qobject_cast<TSchemeDrawForm *>(QApplication::activeModalWidget());
                fReopenedReadOnly = window->PreviewOnly();
                fReopened = PrintOf(*window->GetSolution());
                fMessages.clear();
                window->CloseForm->trigger();
                EXPECT_TRUE(fMessages.isEmpty()) << fMessages.join(u'\n').toStdString();
            });
        aArchive.OpenButton()->click();
        aArchive.CloseButton()->click();
    });
    Key(*sheets, Qt::Key_F3);
}

void OptimisingJourneyTest::journey()
{
    AnswerEveryMessage();
    useTestOutputs();

    Trace("open the order");
    auto *sheets = CurrentWindow<TSheetListForm>();
    ASSERT_NE(sheets, nullptr);
    TMasterForm::Instance()->resize(1180, 760);
    const IStorageSheetPtr sheet = SheetNamed(kSheet);
    ASSERT_NE(sheet, nullptr);
    fStockBefore = sheet->GetMaterial()->GetCount();
    fOffCutFileBefore = FileBytes(QDir(fLibrary).filePath(kSheet + QStringLiteral(".MAT/Material.roz")));
    ClickRow(*sheets, RowNamed(*sheets, kSheet));
    Key(*sheets, Qt::Key_Return);
    auto *sets = CurrentWindow<TElementSetListForm>();
    ASSERT_NE(sets, nullptr);
    ClickRow(*sets, RowNamed(*sets, kOrder));
    Key(*sets, Qt::Key_Return);
    auto *items = CurrentWindow<TItemListForm>();
    ASSERT_NE(items, nullptr);

    // F9 runs the order until the cut is confirmed; the steps inside it go from timers. The order has
    // sizes finer than the saw's whole millimetres, so first comes the question how to round them.
    OnNextDialog<TOverPrecisionForm>([this](TOverPrecisionForm &aQuestion) {
        fRoundingAsked = true;
        aQuestion.RoundMathButton->click();
        aQuestion.OKButton->click();
    });
    When(
        [] {
            const TProgressForm &progress = ProgressForm();
            return progress.isVisible() && progress.Engine() && progress.Engine()->RandomPasses() >= kPassesBeforePreview;
        },
        [this] { inTheProgressWindow(); });
    Trace("F9");
    Key(*items, Qt::Key_F9);
    EXPECT_TRUE(fRoundingAsked);
    EXPECT_TRUE(fSchemeWindowSeen);
    EXPECT_FALSE(ProgressForm().isVisible());
    const QString cuttingQuestion = fMessages.filter(QStringLiteral("Are You realy cutting this solution?")).join(u'\n');
    EXPECT_FALSE(cuttingQuestion.isEmpty()) << fMessages.join(u'\n').toStdString();
    ASSERT_NE(fPreviewedSolution, nullptr);
    EXPECT_TRUE(fPreviewedSolution->GetItsCutting());
    fStockAfterCut = sheet->GetMaterial()->GetCount();
    fOffCutsAfterCut = OffCutsOf(sheet);

    // Up twice to the sheets, where F3 opens the archive.
    WindowManager()->GoUp();
    WindowManager()->GoUp();
    ASSERT_NO_FATAL_FAILURE(inTheArchive());

    Trace("close");
    TMasterForm::Instance()->close();
    fDone = true;
}

TEST_F(OptimisingJourneyTest, AnOrderIsOptimisedPrintedConfirmedAndFoundInTheArchive)
{
    const int result = RunJourney([this] { journey(); });
    ASSERT_TRUE(fDone);
    EXPECT_EQ(result, 0);

    // The PDF that Ctrl+P wrote.
    EXPECT_TRUE(fPrinted);
    EXPECT_TRUE(FileBytes(fPdf).startsWith("%PDF")) << fPdf.toStdString();

    // The archive holds one solution, which reads back with the previewed schemes; the archive window
    // showed the same, read-only.
    const QStringList archived = QDir(fArchive).entryList({QStringLiteral("*.sol")}, QDir::Files);
    ASSERT_EQ(archived.size(), 1) << QDir(fArchive).entryList().join(u',').toStdString();
    const ICutSolutionPtr stored = ReadSolutionFile(QDir(fArchive).filePath(archived[0]), SolutionFilePassword());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(PrintOf(*stored), fPreviewed);
    EXPECT_TRUE(fReopenedReadOnly);
    EXPECT_EQ(fReopened, fPreviewed);

    // The stock: every full board the schemes cut came off the count, and what the program held after the
    // cut is what the next start reads.
    int boards = 0;
    bool touchesOffCuts = false;
    for (int i = 0; i < fPreviewedSolution->GetSchemeCount(); ++i) {
        const ICutSchemePtr scheme = fPreviewedSolution->GetScheme(i);
        if (scheme->GetMaterial()->GetIsMatrix())
            boards += scheme->GetSchemeValues().Count;
        else
            touchesOffCuts = true;
        for (int w = 0; w < scheme->GetWasteCount(); ++w)
            touchesOffCuts = touchesOffCuts || scheme->GetWaste(w)->GetUseInProduction();
    }
    EXPECT_EQ(fStockAfterCut, std::max(fStockBefore - boards, 0));
    EXPECT_GT(boards, 0);
    if (qEnvironmentVariableIsSet("KESTRIX_JOURNEY_TRACE"))
        qInfo("stock %d -> %d, boards %d, off-cuts touched %d", fStockBefore, fStockAfterCut, boards, int(touchesOffCuts));

    SetMessageBoxHandler([](const TUserMessage &aMessage) { return SafeAnswer(aMessage.Buttons); });
    ASSERT_TRUE(OpenProgramSettings({fIni, fLibrary}));
    OpenGlobalLists();
    const IStorageSheetPtr sheet = SheetNamed(kSheet);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetMaterial()->GetCount(), fStockAfterCut);
    EXPECT_EQ(OffCutsOf(sheet), fOffCutsAfterCut);
    const QByteArray offCutFile = FileBytes(QDir(fLibrary).filePath(kSheet + QStringLiteral(".MAT/Material.roz")));
    // The sheet had no off-cuts in stock: the file comes with the kept one.
    EXPECT_TRUE(touchesOffCuts);
    EXPECT_TRUE(fOffCutFileBefore.isEmpty());
    EXPECT_FALSE(offCutFile.isEmpty());

    // The order was cut, and keeps the seeds that rebuild the run's best results.
    const IListOfElementsPtr order = SetNamed(sheet, kOrder);
    ASSERT_NE(order, nullptr);
    EXPECT_TRUE(order->GetUsed());
    const std::vector<std::int32_t> seeds = SolutionSeedsOf(order->Seeds());
    EXPECT_EQ(seeds, SolutionSeedsOf(fPreviewedSolution->GetCutTask()->GetSeeds()));
    EXPECT_NE(seeds.front(), 0);
}

} // namespace
} // namespace kestrix::test
