// The progress window driving the real engine on a small order: what its columns show, the keys and
// mouse, the preview hook, and the ways a run ends (budget, Esc, a chosen cut, the program's end).

#include "support/EngineTestSupport.h"

#include "base/uResourceStrings.h"
#include "drawing/uFontChangeManager.h"
#include "model/uDimensionCalc.h"
#include "storage/uUserMessage.h"
#include "ui/uBestFrame.h"
#include "ui/uDimensionTiles.h"
#include "ui/uHelp.h"
#include "ui/uMasterForm.h"
#include "ui/uProgressForm.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace kestrix;
using namespace kestrix::test;

namespace {

// The order has 17 pieces in four kinds (4 + 6 + 4 + 3), with sizes given in kMm units.
const std::vector<TPart> kOrder{{"Side", 720 * kMm, 560 * kMm, 4, false},
                                {"Shelf", 764 * kMm, 520 * kMm, 6, false},
                                {"Door", 716 * kMm, 396 * kMm, 4, true},
                                {"Back", 1200 * kMm, 300 * kMm, 3, false}};

// A fixed seed makes a run repeatable, so two runs from the same seed can be compared result for
// result.
constexpr std::int32_t kSeed = 4711;
// Long enough for any run these tests start; a run still going then is a fault, not a slow machine.
constexpr int kWatchdogMs = 30000;

void grabIfAsked(QWidget &aWidget, const QString &aName)
{
    // A screenshot is saved only when KESTRIX_GRAB_DIR is set and its folder can be created;
    // otherwise nothing happens.
    const QString folder = qEnvironmentVariable("KESTRIX_GRAB_DIR");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        aWidget.grab().save(QDir(folder).filePath(aName + QStringLiteral(".png")));
}

class ProgressForm : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The beep setting is saved here, turned off during the test and restored in TearDown.
        fSavedBeep = GetGlobalSettings()->GetApplicationSettings()->GetWinBeep();
        GetGlobalSettings()->GetApplicationSettings()->SetWinBeep(false);
        // Message boxes are recorded and answered with mrOK, so no modal box waits for a user. The
        // old handler is kept for TearDown.
        fOldMessages = SetMessageBoxHandler([this](const TUserMessage &aMessage) {
            fMessages.push_back(aMessage.Text);
            return mrOK;
        });
        // By default there is no previewer; tests that need previews install one with
        // InstallPreviewer.
        fOldPreviewer = SetSolutionPreviewer(nullptr);
        // Help requests are recorded and reported as opened.
        fOldHelp = SetHelpOpener([this](const QUrl &aUrl) {
            fHelpOpened.push_back(aUrl);
            return true;
        });
    }
    void TearDown() override
    {
        // The hooks are restored in the reverse order of SetUp, and the base fixture is torn down
        // last.
        SetHelpOpener(fOldHelp);
        SetSolutionPreviewer(fOldPreviewer);
        SetMessageBoxHandler(fOldMessages);
        GetGlobalSettings()->GetApplicationSettings()->SetWinBeep(fSavedBeep);
        EngineTest::TearDown();
    }

    // Each call builds a new task. The budgeted test notes that building one draws from the random
    // generator.
    ICutTaskPtr Task() { return MakeTask({}, kOrder, 1); }

    // Runs aForm to the end, with a watchdog that pauses a run that does not end by itself.
    void RunGuarded(TProgressForm &aForm)
    {
        // The watchdog belongs to this call, so it cannot fire once RunEngine has returned. If it
        // fires, Pause ends the run, and fWatchdogFired lets the test fail instead of hanging.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            fWatchdogFired = true;
            aForm.Pause();
        });
        watchdog.start(kWatchdogMs);
        aForm.RunEngine();
    }

    // Counts the previews and answers them with aCut.
    void InstallPreviewer(TProgressForm &aForm, bool aCut)
    {
        // The previewer records the form's visibility during the preview, which is expected to be
        // hidden, and the candidate shown. It then sets the candidate's cutting flag to aCut; true
        // chooses that candidate to be cut and ends the run.
        SetSolutionPreviewer([this, &aForm, aCut](const ICutSolutionPtr &aSolution, QWidget *) {
            ++fPreviews;
            fVisibleDuringPreview = aForm.isVisible();
            fPreviewed = aSolution;
            aSolution->SetItsCutting(aCut);
        });
    }

    std::vector<QString> fMessages;
    std::vector<QUrl> fHelpOpened;
    int fPreviews = 0;
    // This starts true, so only a preview that ran while the form was hidden makes it false.
    bool fVisibleDuringPreview = true;
    bool fWatchdogFired = false;
    ICutSolutionPtr fPreviewed;

private:
    bool fSavedBeep = false;
    TMessageBoxHandler fOldMessages;
    TSolutionPreviewer fOldPreviewer;
    THelpOpener fOldHelp;
};

TEST_F(ProgressForm, ABudgetedRunFillsTheColumnsWithTheSameBestResultsAsThePlainRunner)
{
    const ICutTaskPtr task = Task();
    TProgressForm form;
    form.SetFixedSeed(kSeed);
    // The budget limits the run to 40 passes, so the run ends without a key or the watchdog.
    form.SetPassBudget(40);
    // InitEngineAndTestTask returns 0 when the engine is ready and the task passes its checks.
    ASSERT_EQ(form.InitEngineAndTestTask(task), 0);
    EXPECT_EQ(form.TitleText(), ResString(TResString::ProgressTaskName) + task->GetName());

    RunGuarded(form);

    ASSERT_FALSE(fWatchdogFired);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.GetStatus(), 0);
    // Of the budget of 40 passes, 35 are random passes; 5 go to other passes.
    EXPECT_EQ(form.Engine()->RandomPasses(), 40 - 5);
    EXPECT_GE(form.UpdateCount(), 1);
    for (int i = 0; i < kBestCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(form.Engine()->Best(i).Valid);
        // Each column shows exactly the engine's best result for its criterion.
        EXPECT_EQ(form.GetBestFrame(i)->BestInfo(), form.Engine()->Best(i));
        EXPECT_EQ(form.GetBestFrame(i)->ValueText(brNum), QString::number(form.Engine()->Best(i).Num));
    }

    // The window neither takes nor gives passes: the plain runner on the same order and seed, searching
    // as the window's engine did, ends with the same best results.
    TEngineRunner plain(40);
    // Making a task draws from the generator: the seed goes in after it, as the window seeds its run.
    const ICutTaskPtr plainTask = Task();
    // The seed is set after the task is built so the generator is in the same state as when the
    // form seeded its run.
    RandomGenerator().SetRandSeed(kSeed);
    ASSERT_EQ(plain.InitEngineAndTestTask(plainTask), 0);
    // The search mode and thread count are copied so both engines search in the same way.
    plain.Engine()->SetSearchMode(form.Engine()->SearchMode());
    plain.Engine()->SetThreads(form.Engine()->Threads());
    plain.RunEngine();
    EXPECT_EQ(plain.Engine()->BestTable(), form.Engine()->BestTable());

    // DisposeEngine frees the engine; after it the form has no engine and is not running.
    form.DisposeEngine();
    EXPECT_EQ(form.Engine(), nullptr);
    EXPECT_FALSE(form.IsRunning());
}

TEST_F(ProgressForm, TheEngineOfARunSearchesAsTheOptionsSay)
{
    const IEngineSettingsPtr settings = GetGlobalSettings()->GetEngineSettings();
    // Puts the process-wide settings back however the test ends.
    struct TRestore
    {
        // The destructor puts the settings back even when an ASSERT leaves the test early.
        IEngineSettingsPtr Settings;
        TSearchMode Mode;
        int Threads;
        ~TRestore()
        {
            Settings->SetSearchMode(Mode);
            Settings->SetOptimiserThreads(Threads);
        }
    } const restore{settings, settings->GetSearchMode(), settings->GetOptimiserThreads()};
    // EffectiveOptimiserThreads(0) gives the core count that settings of 0 and -1 resolve to.
    const int cores = EffectiveOptimiserThreads(0);
    const struct
    {
        TSearchMode Mode;
        int Setting;
        int Threads;
    } cases[] = {{smClassic, 0, cores}, {smDeep, 3, 3}, {smClassic, 1, 1}, {smDeep, 500, kMaxOptimiserThreads},
                 {smClassic, -1, cores}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.Mode) << ", threads " << c.Setting);
        settings->SetSearchMode(c.Mode);
        settings->SetOptimiserThreads(c.Setting);
        // Each case builds a new form, whose engine reads the settings when it is initialised.
        TProgressForm form;
        form.SetFixedSeed(kSeed);
        ASSERT_EQ(form.InitEngineAndTestTask(Task()), 0);
        ASSERT_NE(form.Engine(), nullptr);
        EXPECT_EQ(form.Engine()->SearchMode(), c.Mode);
        EXPECT_EQ(form.Engine()->Threads(), c.Threads);
        form.DisposeEngine();
    }
}

TEST_F(ProgressForm, AColumnShowsItsCandidateInTheDisplayUnit)
{
    const IDimensionCalcPtr calc = GetDimensionCalc();
    const QString sep = calc->DecimalSeparator();
    TBestInfo info;
    info.Valid = true;
    info.Num = 17;
    info.YieldPct = 87.456;
    info.YieldLastSch = 0.41237;
    info.MaterialCount = 5;
    info.MatrixCount = 4;
    info.SchemesCount = 3;
    // This value is rounded to 3'456'789'013 before it is shown.
    info.CutLength = 3'456'789'012.6; // beyond the range of a single length
    info.CutCount = 61;
    info.Packets = 9;
    info.MaterialW = 1'234'500;
    info.MaterialH = 600'000;
    // This is the number of length units in one display unit, taken from converting 1.0.
    const double perUnit = double(calc->DisplayValueToLength(1.0));

    TBestFrame frame;
    frame.SetBestInfo(info);
    EXPECT_EQ(frame.ValueText(brNum), QStringLiteral("17"));
    // YieldPct is shown with two decimals and the locale's separator: 87.456 becomes "87" + sep +
    // "46".
    EXPECT_EQ(frame.ValueText(brYield), QStringLiteral("87") + sep + QStringLiteral("46"));
    // YieldLastSch is a fraction and is shown as a percentage: 0.41237 becomes "41" + sep + "24".
    EXPECT_EQ(frame.ValueText(brTrash), QStringLiteral("41") + sep + QStringLiteral("24"));
    EXPECT_EQ(frame.ValueText(brMaterials), QStringLiteral("5"));
    EXPECT_EQ(frame.ValueText(brSheets), QStringLiteral("4"));
    EXPECT_EQ(frame.ValueText(brSchemes), QStringLiteral("3"));
    // The rounded length is divided by perUnit and shown with two decimals. At 1000 units per
    // display unit it reads 3456789.01, with the separator in place of the point.
    EXPECT_EQ(frame.ValueText(brCutLength),
              QString::number(3'456'789'013.0 / perUnit, 'f', 2).replace(QLatin1Char('.'), sep));
    EXPECT_EQ(frame.ValueText(brCutCount), QStringLiteral("61"));
    EXPECT_EQ(frame.ValueText(brPackets), QStringLiteral("9"));
    EXPECT_EQ(frame.ValueText(brMaterialWidth), calc->LengthText(1'234'500));
    EXPECT_EQ(frame.ValueText(brMaterialHeight), calc->LengthText(600'000));
    // These two rows are hidden for this candidate.
    EXPECT_TRUE(frame.ValueLabel(brYieldM)->isHidden());
    EXPECT_TRUE(frame.ValueLabel(brSawRotary)->isHidden());

    // A reel has no last board: both rows say so.
    info.ItsReel = true;
    frame.SetBestInfo(info);
    // For a reel, both the schemes row and the last-board row show the reel text in place of a
    // figure.
    EXPECT_EQ(frame.ValueText(brSchemes), ResString(TResString::Reel));
    EXPECT_EQ(frame.ValueText(brTrash), ResString(TResString::Reel));
}

TEST_F(ProgressForm, CaptionsAndTheSelectedColumn)
{
    TProgressForm form;
    const std::vector<QString> captions{QStringLiteral("% Waste"),       QStringLiteral("Scheme"),
                                        QStringLiteral("Length of Cut"), QStringLiteral("Count of Cut"),
                                        QStringLiteral("Count of Pack"), QStringLiteral("Current")};
    const std::vector<QString> status{QStringLiteral("% Waste"),          QStringLiteral("Count of Scheme"),
                                      QStringLiteral("Length of Cut"),    QStringLiteral("Count of Cut"),
                                      QStringLiteral("Count of Packets"), QStringLiteral("Current")};
    EXPECT_EQ(form.LabelsFrame()->Caption(), QStringLiteral("Criterium"));
    EXPECT_EQ(form.LabelsFrame()->ValueText(brTrash), QStringLiteral("% Yield on last scheme"));
    EXPECT_EQ(form.LabelsFrame()->ValueText(brSchemes), QStringLiteral("Schemats"));
    EXPECT_EQ(form.LabelsFrame()->ValueText(brMaterialHeight), QStringLiteral("material"));
    // The first column, index 0, is selected before any key or click.
    EXPECT_EQ(form.Criteria(), 0);
    const QPalette palette = QApplication::palette(form.GetBestFrame(0));
    const QColor window = palette.color(QPalette::Window);
    const QColor highlight = palette.color(QPalette::Highlight);
    // The tint is one fifth highlight and four fifths window colour per channel, using integer
    // division. A highlight red of 255 with a window red of 240 gives (255 + 960) / 5 = 243.
    const QColor tint((highlight.red() + 4 * window.red()) / 5, (highlight.green() + 4 * window.green()) / 5,
                      (highlight.blue() + 4 * window.blue()) / 5);
    for (int i = 0; i < kBestCount; ++i) {
        SCOPED_TRACE(i);
        // Frames are named ala1 to ala6. kBestCount must not exceed the six captions, or at()
        // throws.
        EXPECT_EQ(form.GetBestFrame(i)->objectName(), QStringLiteral("ala%1").arg(i + 1));
        EXPECT_EQ(form.GetBestFrame(i)->Caption(), captions.at(std::size_t(i)));
        form.SelectCriteria(i);
        EXPECT_EQ(form.StatusText(), QStringLiteral("Optimalization type: ") + status.at(std::size_t(i)));
        // Prev is disabled on the first column and Next on the last one (index 5).
        EXPECT_EQ(form.PrevToolButton()->isEnabled(), i != 0);
        EXPECT_EQ(form.NextToolButton()->isEnabled(), i != 5);
        for (int j = 0; j < kBestCount; ++j)
            EXPECT_EQ(form.GetBestFrame(j)->InnerPanel()->palette().color(QPalette::Window), i == j ? tint : window);
    }
    // The pause button stays hidden while no run is going.
    EXPECT_TRUE(form.PauseToolButton()->isHidden());
    // The help button opens the help when a help file exists, and otherwise shows the program
    // info.
    EXPECT_EQ(form.HelpButton()->defaultAction(), HelpFileExists() ? form.HelpAction() : form.ShowProgInfoAction());
}

// Each case names the column selected before the key (From), the key, the column expected after it
// (To), the number of previews, whether the form closes and whether help opens.
struct TKeyCase
{
    const char *Name;
    int From;
    Qt::Key Key;
    int To;
    int Previews;
    bool Closed;
    bool Help;
};

TEST_F(ProgressForm, KeysMoveBetweenColumnsPreviewCloseAndOpenTheHelp)
{
    // Right on the last column and Left on the first wrap round even though the matching buttons
    // are disabled. Return, Enter, Space and F8 preview the selected column without moving, Esc
    // closes the form and F1 opens help.
    const std::vector<TKeyCase> cases{
        {"Right on Current", 5, Qt::Key_Right, 0, 0, false, false}, // wraps though its button is disabled
        {"Left on Waste", 0, Qt::Key_Left, 5, 0, false, false},
        {"Right", 2, Qt::Key_Right, 3, 0, false, false},
        {"Left", 2, Qt::Key_Left, 1, 0, false, false},
        {"Return", 1, Qt::Key_Return, 1, 1, false, false},
        {"Enter", 1, Qt::Key_Enter, 1, 1, false, false},
        {"Space", 4, Qt::Key_Space, 4, 1, false, false},
        {"F8", 3, Qt::Key_F8, 3, 1, false, false},
        {"Esc", 0, Qt::Key_Escape, 0, 0, true, false},
        {"F1", 0, Qt::Key_F1, 0, 0, false, true},
    };
    TProgressForm form;
    form.SetFixedSeed(kSeed);
    form.SetPassBudget(10);
    ASSERT_EQ(form.InitEngineAndTestTask(Task()), 0);
    // A short budgeted run comes first so every column holds a valid candidate to preview.
    RunGuarded(form);
    // The previewer answers false, so no candidate is chosen to cut and the form stays open.
    InstallPreviewer(form, false);
    // The F1 case needs the help file, which decides what help opens.
    ASSERT_TRUE(HelpFileExists());
    for (const TKeyCase &c : cases) {
        SCOPED_TRACE(c.Name);
        fPreviews = 0;
        fHelpOpened.clear();
        form.SelectCriteria(c.From);
        // Each case starts from its own column with the form shown, and the form is hidden again
        // at the end of the case.
        form.show();
        QTest::keyClick(&form, c.Key);
        EXPECT_EQ(form.Criteria(), c.To);
        EXPECT_EQ(fPreviews, c.Previews);
        EXPECT_EQ(!form.isVisible(), c.Closed);
        EXPECT_EQ(!fHelpOpened.empty(), c.Help);
        if (c.Previews > 0) {
            ASSERT_TRUE(fPreviewed);
            // The previewed candidate is the one for the column that was selected, and its
            // optimisation index equals that column.
            EXPECT_EQ(int(fPreviewed->GetOptimalization()), c.From);
        }
        form.hide();
    }
}

TEST_F(ProgressForm, TheMouseSelectsPreviewsAndOpensTheMenu)
{
    TProgressForm form;
    form.SetFixedSeed(kSeed);
    form.SetPassBudget(10);
    ASSERT_EQ(form.InitEngineAndTestTask(Task()), 0);
    RunGuarded(form);
    InstallPreviewer(form, false);
    form.show();

    // One click only selects a column. A double click selects and previews it; the form is hidden
    // during the preview and shown again after.
    QTest::mouseClick(form.GetBestFrame(3), Qt::LeftButton);
    EXPECT_EQ(form.Criteria(), 3);
    QTest::mouseDClick(form.GetBestFrame(2), Qt::LeftButton);
    EXPECT_EQ(form.Criteria(), 2);
    EXPECT_EQ(fPreviews, 1);
    EXPECT_FALSE(fVisibleDuringPreview);
    EXPECT_TRUE(form.isVisible());

    EXPECT_FALSE(form.PopupMenu()->isVisible());
    // The context menu opens on the right button's release, not on its press.
    QTest::mousePress(form.GetBestFrame(4), Qt::RightButton);
    EXPECT_FALSE(form.PopupMenu()->isVisible());
    QTest::mouseRelease(form.GetBestFrame(4), Qt::RightButton);
    EXPECT_TRUE(form.PopupMenu()->isVisible());
    form.PopupMenu()->hide();
}

TEST_F(ProgressForm, PreviewingAnInvalidCandidateOnlySaysSo)
{
    TProgressForm form;
    form.SetFixedSeed(kSeed);
    ASSERT_EQ(form.InitEngineAndTestTask(Task()), 0);
    InstallPreviewer(form, true);
    // Before the first pass no candidate is valid.
    form.SelectCriteria(1);
    // No run has started, so no candidate is valid yet: the preview only shows the message.
    form.Preview();

    ASSERT_EQ(fMessages.size(), 1U);
    EXPECT_EQ(fMessages.front(),
              QStringLiteral("It is no valide solution to preview. Please change the sheet parameters and/or count of "
                             "materials to make algorythm more powerfull."));
    EXPECT_EQ(fPreviews, 0);
    EXPECT_FALSE(form.IsCutting());
    // After InitEngineAndTestTask the form counts as running until a run ends.
    EXPECT_TRUE(form.IsRunning());
    EXPECT_EQ(form.Criteria(), 1);
}

TEST_F(ProgressForm, ChoosingToCutAPreviewedCandidateEndsTheRun)
{
    TProgressForm form;
    form.SetFixedSeed(kSeed);
    ASSERT_EQ(form.InitEngineAndTestTask(Task()), 0);
    InstallPreviewer(form, true);
    form.SelectCriteria(2);
    // The preview is asked for in the middle of a run without a budget.
    QTimer::singleShot(150, &form, [&] { QTest::keyClick(&form, Qt::Key_F8); });

    RunGuarded(form);

    EXPECT_FALSE(fWatchdogFired);
    EXPECT_EQ(fPreviews, 1);
    EXPECT_FALSE(fVisibleDuringPreview);
    // Choosing to cut ends the run normally: the form is cutting, no longer running, hidden, and
    // reports status 0.
    EXPECT_TRUE(form.IsCutting());
    EXPECT_FALSE(form.IsRunning());
    EXPECT_FALSE(form.isVisible());
    ASSERT_TRUE(fPreviewed);
    EXPECT_EQ(int(fPreviewed->GetOptimalization()), 2);
    EXPECT_EQ(form.GetStatus(), 0);
}

TEST_F(ProgressForm, EscapeDuringARunEndsIt)
{
    TProgressForm form;
    form.SetFixedSeed(kSeed);
    ASSERT_EQ(form.InitEngineAndTestTask(Task()), 0);
    int passesAtEscape = -1;
    QTimer::singleShot(150, &form, [&] {
        // The pass count is read at the moment of Escape, to check that the run stops soon after.
        passesAtEscape = form.Engine()->RandomPasses();
        QTest::keyClick(&form, Qt::Key_Escape);
    });

    RunGuarded(form);

    EXPECT_FALSE(fWatchdogFired);
    EXPECT_FALSE(form.IsRunning());
    EXPECT_FALSE(form.IsCutting());
    EXPECT_FALSE(form.isVisible());
    // At most the pass under way was finished.
    EXPECT_LE(form.Engine()->RandomPasses(), passesAtEscape + 1);
    EXPECT_EQ(form.GetStatus(), 0);
    // A run ended by Escape keeps the best results found before it.
    EXPECT_TRUE(form.GetBestFrame(0)->BestInfo().Valid);
}

TEST_F(ProgressForm, QuittingTheProgramDuringARunEndsTheRunFirst)
{
    TProgressForm form;
    form.SetFixedSeed(kSeed);
    bool runReturned = false;
    bool runningAfter = true;
    bool engineAfter = false;
    int loopAfterRun = 0;
    // Everything runs inside the application's event loop so that quit() is sent in the middle of
    // a run.
    QTimer::singleShot(0, &form, [&] {
        ASSERT_EQ(form.InitEngineAndTestTask(Task()), 0);
        // quit is sent 150 ms after the run starts, while RunEngine is still working.
        QTimer::singleShot(150, [] { QCoreApplication::quit(); });
        RunGuarded(form);
        runReturned = true;
        runningAfter = form.IsRunning();
        engineAfter = form.Engine() != nullptr;
        // What the caller does next (a message, saving the sheet) still gets its event loop: the
        // program has not begun to end yet.
        QEventLoop loop;
        // The nested loop exits with 7 only if the quit has not already ended event processing, so
        // 7 shows the quit was held back.
        QTimer::singleShot(20, &loop, [&loop] { loop.exit(7); });
        loopAfterRun = loop.exec();
        // The engine is freed only after the nested loop, and after it the outer loop quits as
        // quit asked.
        form.DisposeEngine();
    });
    // A second watchdog for the event loop itself.
    QTimer::singleShot(2 * kWatchdogMs, [] { QCoreApplication::exit(2); });

    const int code = QCoreApplication::exec();

    // An exit code of 0 means the loop ended through the held-back quit, not through the watchdog.
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(runReturned);
    EXPECT_FALSE(fWatchdogFired);
    EXPECT_FALSE(runningAfter);
    EXPECT_TRUE(engineAfter);
    EXPECT_EQ(loopAfterRun, 7);
    EXPECT_EQ(form.Engine(), nullptr);
}

TEST_F(ProgressForm, ClosingTheMasterWindowDuringARunWaitsForTheRun)
{
    TMasterForm master;
    master.show();
    TProgressForm form;
    form.SetFixedSeed(kSeed);
    ASSERT_EQ(form.InitEngineAndTestTask(Task()), 0);
    bool masterEnabledDuringRun = true;
    bool masterOpenAfterClose = false;
    QTimer::singleShot(150, &form, [&] {
        // During a run the master window is disabled and a close request does not hide it.
        masterEnabledDuringRun = master.isEnabled();
        master.close();
        masterOpenAfterClose = master.isVisible();
    });

    RunGuarded(form);

    EXPECT_FALSE(fWatchdogFired);
    EXPECT_FALSE(masterEnabledDuringRun);
    EXPECT_TRUE(masterOpenAfterClose);
    EXPECT_FALSE(form.IsRunning());
    // Once the run is over, the master window is enabled again.
    EXPECT_TRUE(master.isEnabled());
    // The close is carried out once the run is over.
    QTRY_VERIFY_WITH_TIMEOUT(!master.isVisible(), 5000);
}

TEST_F(ProgressForm, TheColumnsFollowTheProgramFont)
{
    const IFontChangeManagerPtr fonts = GetFontChangeManager();
    TProgressForm form;
    // adjustSize resizes the form to its size hint before the widths are measured.
    form.adjustSize();
    const int narrowFrame = form.GetBestFrame(0)->width();
    const int narrowCaptions = form.LabelsFrame()->width();
    const int lowWindow = form.sizeHint().height();
    // BeginChange and EndChange group the three font changes; the form is measured again after
    // EndChange.
    fonts->BeginChange();
    fonts->SetCustomFontName(QStringLiteral("DejaVu Serif"));
    fonts->SetCustomFontSize(20);
    fonts->SetUseSystemFont(false);
    fonts->EndChange();
    form.adjustSize();
    EXPECT_GT(form.GetBestFrame(0)->width(), narrowFrame);
    EXPECT_GT(form.LabelsFrame()->width(), narrowCaptions);
    EXPECT_GT(form.sizeHint().height(), lowWindow);
    for (int i = 0; i < kBestCount; ++i)
        EXPECT_LE(form.GetBestFrame(i)->TextWidth(), form.GetBestFrame(i)->width());
    // The system font is put back for the tests that follow.
    fonts->SetUseSystemFont(true);
}

TEST_F(ProgressForm, LooksRightWhileRunning)
{
    TMasterForm master;
    master.resize(1000, 700);
    master.show();
    TProgressForm form;
    form.SetFixedSeed(kSeed);
    ASSERT_EQ(form.InitEngineAndTestTask(Task()), 0);
    form.SelectCriteria(2);
    QRect masterFrame;
    QRect formFrame;
    QTimer::singleShot(150, &form, [&] {
        masterFrame = master.frameGeometry();
        formFrame = form.frameGeometry();
        grabIfAsked(form, QStringLiteral("progress-form"));
        // Pause ends the run after the frames are recorded and the grab is taken.
        form.Pause();
    });

    RunGuarded(form);

    EXPECT_FALSE(fWatchdogFired);
    // Centred over the main window, every column wide enough for its figures.
    EXPECT_LE((masterFrame.center() - formFrame.center()).manhattanLength(), 2);
    for (int i = 0; i < kBestCount; ++i)
        EXPECT_LE(form.GetBestFrame(i)->TextWidth(), form.GetBestFrame(i)->InnerPanel()->contentsRect().width());
    EXPECT_LE(form.LabelsFrame()->TextWidth(), form.LabelsFrame()->InnerPanel()->contentsRect().width());
}

} // namespace
