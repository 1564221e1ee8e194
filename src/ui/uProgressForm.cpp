#include "ui/uProgressForm.h"

#include "base/uRandom.h"
#include "base/uResourceStrings.h"
#include "base/uVectorState.h"
#include "settings/uGlobalSettings.h"
#include "storage/uUserMessage.h"
#include "ui/uBestFrame.h"
#include "ui/uFontFollower.h"
#include "ui/uHelp.h"
#include "ui/uMasterForm.h"
#include "ui/uWelcomForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace kestrix {

namespace {

// About 25 refreshes and event rounds a second: the user sees the figures move and the window answers
// at once, while the run spends next to nothing on them.
constexpr qint64 kUpdateIntervalMs = 40;


constexpr std::array<TResString, kBestCount> kFrameCaptions{
    TResString::CriterionPercent,  TResString::ProgressColumnScheme,  TResString::CriterionCutLength,
    TResString::CriterionCutCount, TResString::ProgressColumnPackets, TResString::CriterionCurrent,
};

constexpr std::array<TResString, kBestCount> kStatusNames{
    TResString::CriterionPercent,  TResString::CriterionSchemeCount,  TResString::CriterionCutLength,
    TResString::CriterionCutCount, TResString::CriterionPackageCount, TResString::CriterionCurrent,
};

TSolutionPreviewer &previewer()
{
    static TSolutionPreviewer instance;
    return instance;
}

QPointer<TProgressForm> &instanceSlot()
{
    static QPointer<TProgressForm> instance;
    return instance;
}

// The window has no owner that would free it, and a widget must go before the application does.
void deleteInstance()
{
    delete instanceSlot().data();
}

// The caller of RunEngine still has work to finish (the seeds, a message, saving the sheet), some of it
// in dialogs of its own. A quit or close carried out inside one of their event loops would end that
// loop at once, so it waits until control is back in the program's main loop.
void whenBackInMainLoop(QObject *aContext, std::function<void()> aAction)
{
    constexpr int kRetryMs = 50;
    QTimer::singleShot(0, aContext, [aContext, aAction = std::move(aAction)]() mutable {
        if (QThread::currentThread()->loopLevel() > 1) {
            QTimer::singleShot(kRetryMs, aContext, [aContext, aAction = std::move(aAction)]() mutable {
                whenBackInMainLoop(aContext, std::move(aAction));
            });
            return;
        }
        aAction();
    });
}

} // namespace

TSolutionPreviewer SetSolutionPreviewer(TSolutionPreviewer aPreviewer)
{
    return std::exchange(previewer(), std::move(aPreviewer));
}

TProgressForm &ProgressForm()
{
    static bool cleanupRegistered = false;
    if (!instanceSlot()) {
        instanceSlot() = new TProgressForm;
        if (!cleanupRegistered)
            qAddPostRoutine(deleteInstance);
        cleanupRegistered = true;
    }
    return *instanceSlot();
}

TProgressForm::TProgressForm(QWidget *aParent) : QWidget(aParent, Qt::Dialog)
{
    setObjectName(QStringLiteral("ProgressForm"));
    setWindowTitle(ResString(TResString::ApplicationTitle));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFocusPolicy(Qt::StrongFocus);
    createActions();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The window's size follows its columns, which follow the fonts.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    createToolBar();
    layout->addWidget(fToolBar);

    auto *infoPanel = new QFrame(this);
    infoPanel->setObjectName(QStringLiteral("InfoButtonPanel"));
    infoPanel->setFrameShape(QFrame::StyledPanel);
    fTitlePanelLabel = new QLabel(infoPanel);
    fTitlePanelLabel->setObjectName(QStringLiteral("TitlePanelLabel"));
    auto *infoLayout = new QHBoxLayout(infoPanel);
    infoLayout->setContentsMargins(2, 2, 2, 2);
    infoLayout->addWidget(fTitlePanelLabel, 1);
    layout->addWidget(infoPanel);

    createFrames();
    layout->addWidget(fBestPanel);

    fStatusBar = new QStatusBar(this);
    fStatusBar->setObjectName(QStringLiteral("StatusBar"));
    fStatusBar->setSizeGripEnabled(false);
    fStatusLabel = new QLabel(fStatusBar);
    fStatusBar->addWidget(fStatusLabel, 1);
    layout->addWidget(fStatusBar);

    SelectCriteria(0);
    FollowProgramFont(this, [this] { relayout(); });
}

TProgressForm::~TProgressForm()
{
    enableOtherWindows();
}

void TProgressForm::createActions()
{
    const auto make = [this](TResString aCaption, QStyle::StandardPixmap aIcon, const char *aName) {
        auto *action = new QAction(style()->standardIcon(aIcon), ResString(aCaption), this);
        action->setObjectName(QString::fromLatin1(aName));
        return action;
    };
    fPrevAction = make(TResString::ProgressPrevious, QStyle::SP_ArrowLeft, "PrevAction");
    fNextAction = make(TResString::ProgressNext, QStyle::SP_ArrowRight, "NextAction");
    fPreviewAction = make(TResString::ProgressPreview, QStyle::SP_FileDialogContentsView, "PreviewAction");
    fPauseAction = make(TResString::ProgressPause, QStyle::SP_MediaPause, "PauseAction");
    fHelpAction = make(TResString::ProgressHelp, QStyle::SP_DialogHelpButton, "HelpAction");
    fShowProgInfoAction = make(TResString::ProgressInfo, QStyle::SP_MessageBoxInformation, "ShowProgInfoAction");
    fCloseAction = make(TResString::ProgressBack, QStyle::SP_DialogCloseButton, "CloseAction");
    connect(fPrevAction, &QAction::triggered, this, &TProgressForm::Previous);
    connect(fNextAction, &QAction::triggered, this, &TProgressForm::Next);
    connect(fPreviewAction, &QAction::triggered, this, &TProgressForm::Preview);
    connect(fPauseAction, &QAction::triggered, this, &TProgressForm::Pause);
    connect(fCloseAction, &QAction::triggered, this, &TProgressForm::Back);
    connect(fHelpAction, &QAction::triggered, this, [] { OpenHelp(); });
    connect(fShowProgInfoAction, &QAction::triggered, this, [] { TWelcomForm::ShowProgramInformation(); });

    // Opened by the columns on a right-button release, never by itself.
    fPopupMenu = new QMenu(this);
    fPopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    fPopupMenu->addAction(fNextAction);
    fPopupMenu->addAction(fPrevAction);
    fHelpPopupMenu = new QMenu(this);
    fHelpPopupMenu->setObjectName(QStringLiteral("HelpPopupMenu"));
    fHelpPopupMenu->addAction(fHelpAction);
    fHelpPopupMenu->addAction(fShowProgInfoAction);
}

void TProgressForm::createToolBar()
{
    fToolBar = new QToolBar(this);
    fToolBar->setObjectName(QStringLiteral("ToolBar"));
    fToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    fToolBar->setFloatable(false);
    fToolBar->setMovable(false);
    const auto button = [this](QAction *aAction, const char *aName) {
        auto *tool = new QToolButton(fToolBar);
        tool->setObjectName(QString::fromLatin1(aName));
        tool->setDefaultAction(aAction);
        tool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // The keys belong to the window: Space on a focused button would press it instead of previewing.
        tool->setFocusPolicy(Qt::NoFocus);
        return tool;
    };
    fPrevToolButton = button(fPrevAction, "PrevToolButton");
    fNextToolButton = button(fNextAction, "NextToolButton");
    fPreviewToolButton = button(fPreviewAction, "PreviewToolButton");
    fPauseToolButton = button(fPauseAction, "PauseToolButton");
    fHelpButton = button(fHelpAction, "HelpButton");
    fHelpButton->setMenu(fHelpPopupMenu);
    fHelpButton->setPopupMode(QToolButton::MenuButtonPopup);
    fBackToolButton = button(fCloseAction, "BackToolButton");

    const bool help = HelpFileExists();
    fHelpAction->setEnabled(help);
    fHelpButton->setDefaultAction(help ? fHelpAction : fShowProgInfoAction);

    fToolBar->addWidget(fPrevToolButton);
    fToolBar->addWidget(fNextToolButton);
    fToolBar->addWidget(fPreviewToolButton);
    fToolBar->addSeparator()->setObjectName(QStringLiteral("Separator1"));
    fToolBar->addWidget(fPauseToolButton)->setVisible(false);
    fToolBar->addSeparator()->setObjectName(QStringLiteral("Separator2"));
    fToolBar->addWidget(fHelpButton);
    fToolBar->addWidget(fBackToolButton);
}

void TProgressForm::createFrames()
{
    fBestPanel = new QWidget(this);
    fBestPanel->setObjectName(QStringLiteral("BestPanel"));
    auto *row = new QHBoxLayout(fBestPanel);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(2);
    fLabelsFrame = new TBestFrame(fBestPanel);
    fLabelsFrame->setObjectName(QStringLiteral("ala0"));
    fLabelsFrame->ShowRowCaptions();
    row->addWidget(fLabelsFrame);
    for (int i = 0; i < kBestCount; ++i) {
        auto *frame = new TBestFrame(fBestPanel);
        frame->setObjectName(QStringLiteral("ala%1").arg(i + 1));
        frame->SetCaption(ResString(kFrameCaptions.at(std::size_t(i))));
        connect(frame, &TBestFrame::Clicked, this, [this, i] { SelectCriteria(i); });
        connect(frame, &TBestFrame::DoubleClicked, this, [this, i] {
            SelectCriteria(i);
            Preview();
        });
        fBestFrames.at(std::size_t(i)) = frame;
        row->addWidget(frame);
    }
    for (TBestFrame *frame : fBestFrames)
        connect(frame, &TBestFrame::RightButtonReleased, fPopupMenu,
                [this](const QPoint &aPos) { fPopupMenu->popup(aPos); });
    connect(fLabelsFrame, &TBestFrame::RightButtonReleased, fPopupMenu,
            [this](const QPoint &aPos) { fPopupMenu->popup(aPos); });
}

// Widths follow the widest caption and figure in the fonts now in use, heights the row captions, so
// that a larger font never cuts a figure off.
void TProgressForm::relayout()
{
    fToolBar->setFont(ProgramIconFont());
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(font());
    const int rowHeight = metrics.height() + metrics.height() / 4;
    const int gap = metrics.height() / 2;
    const int padding = metrics.horizontalAdvance(QStringLiteral("000"));
    // Room for seven-digit figures with decimals, so that the columns do not grow during a run.
    int valueWidth = metrics.horizontalAdvance(QStringLiteral("0000000.00"));
    for (TBestFrame *frame : fBestFrames) {
        frame->NameLabel()->setFont(bold);
        frame->SetRowMetrics(rowHeight, gap);
        valueWidth = std::max(valueWidth, frame->TextWidth());
    }
    fLabelsFrame->NameLabel()->setFont(bold);
    fLabelsFrame->SetRowMetrics(rowHeight, gap);
    fLabelsFrame->setFixedWidth(fLabelsFrame->TextWidth() + padding);
    for (TBestFrame *frame : fBestFrames)
        frame->setFixedWidth(valueWidth + padding);
    if (layout())
        layout()->activate();
}

TBestFrame *TProgressForm::GetBestFrame(int aIndex) const
{
    if (aIndex < 0 || aIndex >= kBestCount)
        return nullptr;
    return fBestFrames.at(std::size_t(aIndex));
}

// ---- the runner's side ---------------------------------------------------------------------------------

int TProgressForm::InitEngineAndTestTask(const ICutTaskPtr &aTask)
{
    // The engine of a run under way must not be replaced from inside that run.
    if (fInRun)
        throw std::logic_error("the optimiser is already running");
    if (fFixedSeed)
        RandomGenerator().SetRandSeed(*fFixedSeed);
    else
        RandomGenerator().Randomize();
    fIsCutting = false;
    fRunning = true;
    fEngine = aTask ? std::make_unique<TEngine>(aTask) : std::make_unique<TEngine>();
    // F9 runs as the options say: the search mode, and the threads (every core unless set otherwise).
    ApplySearchSettings(*fEngine);
    fStatus = fEngine->GetStatus();
    const ICutTaskPtr task = fEngine->Task();
    fTitlePanelLabel->setText(ResString(TResString::ProgressTaskName) + (task ? task->GetName() : QString()));
    showBest();
    return fStatus;
}

int TProgressForm::GetStatus() const
{
    return fEngine ? fEngine->GetStatus() : fStatus;
}

void TProgressForm::DisposeEngine()
{
    fRunning = false;
    // The engine is in the middle of its loop: it goes once the run is over.
    if (fInRun) {
        fDisposePending = true;
        return;
    }
    fEngine.reset();
}

// The engine runs on this thread and hands control back through the callbacks: after every pass
// (Continue) and after every scheme (Pump). Refreshing the columns and processing events is throttled
// to about 25 times a second, so the run costs the window almost nothing, and a preview is carried out
// only between two passes, where the engine can rebuild a result without disturbing the run. Pause,
// Back, an accepted preview and the end of the program only clear the running flag: StopPass then
// abandons the pass under way and the loop ends, so the engine is never torn down from inside.
void TProgressForm::RunEngine()
{
    if (!fEngine || fInRun || fEngine->GetStatus() != 0)
        return;
    fInRun = true;
    fUpdateCount = 0;
    fEventRounds = 0;
    fQuitPending = false;
    fMasterClosePending = false;
    fPreviewPending = false;
    fSinceUpdate.invalidate();
    fSinceEvents.invalidate();
    qApp->installEventFilter(this);
    struct TRunEnd
    {
        TProgressForm &Form;
        ~TRunEnd()
        {
            qApp->removeEventFilter(&Form);
            Form.fInRun = false;
            Form.fPreviewPending = false;
            Form.hide();
            if (Form.fDisposePending) {
                Form.fDisposePending = false;
                Form.fEngine.reset();
            }
            Form.carryOutDeferredClose();
        }
    } runEnd{*this};

    fEngine->SetPassBudget(fPassBudget);
    show();
    raise();
    activateWindow();
    processEvents();
    fStatus = fEngine->Run(this);
    // The last figures, whatever the throttle skipped.
    showBest();
}

bool TProgressForm::Continue(bool aImproved)
{
    fImprovedSinceUpdate = fImprovedSinceUpdate || aImproved;
    if (!fRunning)
        return false;
    if (!fPreviewPending && !updateDue())
        return fRunning;
    showBest();
    processEvents();
    if (fPreviewPending && fRunning) {
        fPreviewPending = false;
        previewNow();
        ClearUpperVectorState();
    }
    return fRunning;
}

void TProgressForm::Pump()
{
    if (fSinceEvents.isValid() && fSinceEvents.elapsed() < kUpdateIntervalMs)
        return;
    processEvents();
}

bool TProgressForm::updateDue() const
{
    return !fSinceUpdate.isValid() || fSinceUpdate.elapsed() >= kUpdateIntervalMs;
}

void TProgressForm::processEvents()
{
    fSinceEvents.start();
    ++fEventRounds;
    QCoreApplication::processEvents();
    ClearUpperVectorState();
}

void TProgressForm::showBest()
{
    fSinceUpdate.start();
    if (!fEngine)
        return;
    ++fUpdateCount;
    bool grown = false;
    for (int i = 0; i < kBestCount; ++i) {
        TBestFrame *frame = fBestFrames.at(std::size_t(i));
        frame->SetBestInfo(fEngine->Best(i));
        grown = grown || frame->TextWidth() > frame->width();
    }
    if (grown)
        relayout();
    if (fImprovedSinceUpdate && fInRun && GetGlobalSettings()->GetApplicationSettings()->GetWinBeep())
        QApplication::beep();
    fImprovedSinceUpdate = false;
}

// ---- the user's commands -------------------------------------------------------------------------------

void TProgressForm::SelectCriteria(int aIndex)
{
    if (aIndex < 0 || aIndex >= kBestCount)
        return;
    fCriteria = aIndex;
    fPrevToolButton->setEnabled(aIndex != 0);
    fNextToolButton->setEnabled(aIndex != kBestCount - 1);
    fStatusLabel->setText(ResString(TResString::ProgressOptimisationType)
                          + ResString(kStatusNames.at(std::size_t(aIndex))));
    for (int i = 0; i < kBestCount; ++i)
        fBestFrames.at(std::size_t(i))->SetSelected(i == aIndex);
}

void TProgressForm::Next()
{
    SelectCriteria((fCriteria + 1) % kBestCount);
}

void TProgressForm::Previous()
{
    SelectCriteria((fCriteria + kBestCount - 1) % kBestCount);
}

void TProgressForm::Preview()
{
    if (fInRun) {
        fPreviewPending = true;
        return;
    }
    previewNow();
}

void TProgressForm::previewNow()
{
    if (!fEngine)
        return;
    const auto refuse = [] {
        ShowMessageBox(TUserMessage{{}, ResString(TResString::ProgressNoValidSolution), mbOK, miWarning});
    };
    if (!fEngine->Best(fCriteria).Valid) {
        refuse();
        return;
    }
    fIsCutting = false;
    // Shift held down keeps the cuts in the order the optimiser made them.
    const bool normalise = !QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    const ICutSolutionPtr solution = fEngine->BuildResult(fCriteria, normalise);
    if (!solution) {
        refuse();
        return;
    }
    const TSolutionPreviewer preview = previewer();
    if (!preview)
        return;
    const bool wasVisible = isVisible();
    hide();
    preview(solution, TMasterForm::Instance() ? static_cast<QWidget *>(TMasterForm::Instance()) : parentWidget());
    fIsCutting = solution->GetItsCutting();
    // A solution the user cuts ends the run: it is the result.
    if (fIsCutting)
        fRunning = false;
    if (wasVisible && !fIsCutting && (fRunning || !fInRun))
        show();
}

void TProgressForm::Pause()
{
    fRunning = false;
}

void TProgressForm::Back()
{
    fRunning = false;
    hide();
}

QString TProgressForm::TitleText() const
{
    return fTitlePanelLabel->text();
}

QString TProgressForm::StatusText() const
{
    return fStatusLabel->text();
}

// ---- window events -------------------------------------------------------------------------------------

void TProgressForm::keyPressEvent(QKeyEvent *aEvent)
{
    switch (aEvent->key()) {
    case Qt::Key_Right: Next(); break;
    case Qt::Key_Left: Previous(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_F8: Preview(); break;
    case Qt::Key_Escape: Back(); break;
    case Qt::Key_F1: fHelpButton->defaultAction()->trigger(); break;
    default: QWidget::keyPressEvent(aEvent); return;
    }
    aEvent->accept();
}

void TProgressForm::closeEvent(QCloseEvent *aEvent)
{
    fRunning = false;
    aEvent->accept();
}

void TProgressForm::showEvent(QShowEvent *aEvent)
{
    QWidget::showEvent(aEvent);
    if (aEvent->spontaneous())
        return;
    disableOtherWindows();
    centreOverMainWindow();
    setFocus();
}

void TProgressForm::hideEvent(QHideEvent *aEvent)
{
    QWidget::hideEvent(aEvent);
    // Minimising hides the window too, but the run goes on and the rest must stay locked.
    if (!aEvent->spontaneous())
        enableOtherWindows();
}

void TProgressForm::changeEvent(QEvent *aEvent)
{
    QWidget::changeEvent(aEvent);
    if (aEvent->type() != QEvent::WindowStateChange || !isMinimized())
        return;
    if (TMasterForm *master = TMasterForm::Instance())
        master->showMinimized();
}

// While the engine runs, the end of the program and the master window's close wait for the run: the
// run is told to stop, and the request is repeated once RunEngine has returned to its caller.
bool TProgressForm::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    if (!fInRun)
        return false;
    if (aWatched == qApp && aEvent->type() == QEvent::Quit) {
        fQuitPending = true;
        fRunning = false;
        return true;
    }
    if (aWatched && aWatched == TMasterForm::Instance() && aEvent->type() == QEvent::Close) {
        fMasterClosePending = true;
        fRunning = false;
        aEvent->ignore();
        return true;
    }
    return false;
}

void TProgressForm::carryOutDeferredClose()
{
    if (fMasterClosePending) {
        fMasterClosePending = false;
        if (TMasterForm *master = TMasterForm::Instance())
            whenBackInMainLoop(master, [master] { master->close(); });
    }
    if (fQuitPending) {
        fQuitPending = false;
        whenBackInMainLoop(qApp, [] { QCoreApplication::quit(); });
    }
}

void TProgressForm::disableOtherWindows()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window == this || !window->isVisible() || !window->isEnabled() || window->windowType() == Qt::Popup)
            continue;
        window->setEnabled(false);
        fWindowList.emplace_back(window);
    }
}

void TProgressForm::enableOtherWindows()
{
    for (const QPointer<QWidget> &window : fWindowList)
        if (window)
            window->setEnabled(true);
    fWindowList.clear();
}

void TProgressForm::centreOverMainWindow()
{
    if (layout())
        layout()->activate();
    const TMasterForm *master = TMasterForm::Instance();
    QRect area;
    if (master && master->isVisible())
        area = master->frameGeometry();
    else if (const QScreen *screen = this->screen())
        area = screen->availableGeometry();
    if (area.isValid())
        move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
}

} // namespace kestrix
