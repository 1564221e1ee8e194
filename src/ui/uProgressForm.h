#pragma once
// The window shown while the optimiser runs: one column per criterion with its best candidate so far
// and one for the latest pass, a tool bar to move between them, preview one in the scheme window, pause
// or leave the run. It owns the engine from InitEngineAndTestTask to DisposeEngine and is the runner
// the order processing uses in the desktop program. One window for the program, made on first use and
// only ever hidden, so that nothing calls into a window that is gone.

#include "engine/Engine.h"
#include "engine/uEngineCallback.h"
#include "engine/uOptimisationRunner.h"
#include "solution/uCutSolution.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace kestrix {

class TBestFrame;

// Shows aSolution (the scheme window in the program) and returns when the user is done with it; the
// solution's ItsCutting flag tells whether the user chose to cut it.
using TSolutionPreviewer = std::function<void(const ICutSolutionPtr &aSolution, QWidget *aParent)>;
// Installs aPreviewer and returns the one it replaces. Without one a preview only builds the result.
TSolutionPreviewer SetSolutionPreviewer(TSolutionPreviewer aPreviewer);

class TProgressForm : public QWidget, public IOptimisationRunner, private IEngineCallback
{
    Q_OBJECT

public:
    explicit TProgressForm(QWidget *aParent = nullptr);
    ~TProgressForm() override;

    // Seeds the generator (from the clock unless a fixed seed is set), makes the engine over aTask and
    // tests it; the run may start when the result is 0.
    int InitEngineAndTestTask(const ICutTaskPtr &aTask) override;
    // Shows the window and runs until the user pauses, leaves, chooses to cut a previewed candidate or
    // closes the program, or until the pass budget is spent; hides the window afterwards.
    void RunEngine() override;
    int GetStatus() const override;
    bool IsCutting() const override { return fIsCutting; }
    void DisposeEngine() override;

    // A seed for the generator instead of the clock, so that a run can be repeated (tests, benchmarks).
    void SetFixedSeed(std::optional<std::int32_t> aSeed) { fFixedSeed = aSeed; }
    // Passes a run may make; -1 (the program's choice) leaves the end to the user.
    void SetPassBudget(int aBudget) { fPassBudget = aBudget; }

    TBestFrame *GetBestFrame(int aIndex) const;
    TBestFrame *LabelsFrame() const { return fLabelsFrame; }
    TEngine *Engine() const { return fEngine.get(); }
    bool IsRunning() const { return fRunning; }
    bool IsInRun() const { return fInRun; }

    // The selected criterion (0 .. 5) and the moves between them; Next and Previous wrap around.
    int Criteria() const { return fCriteria; }
    void SelectCriteria(int aIndex);
    void Next();
    void Previous();
    // Previews the selected candidate. During a run the engine is busy with a pass, so the preview waits
    // for the end of that pass.
    void Preview();
    // Ends the run after the current pass and hides the window.
    void Pause();
    // Ends the run and closes the window at once.
    void Back();

    // Refreshes of the columns and rounds of event processing of the latest run.
    int UpdateCount() const { return fUpdateCount; }
    int EventRounds() const { return fEventRounds; }

    QString TitleText() const;
    QString StatusText() const;
    QAction *NextAction() const { return fNextAction; }
    QAction *PrevAction() const { return fPrevAction; }
    QAction *PreviewAction() const { return fPreviewAction; }
    QAction *PauseAction() const { return fPauseAction; }
    QAction *HelpAction() const { return fHelpAction; }
    QAction *ShowProgInfoAction() const { return fShowProgInfoAction; }
    QAction *CloseAction() const { return fCloseAction; }
    QToolButton *PrevToolButton() const { return fPrevToolButton; }
    QToolButton *NextToolButton() const { return fNextToolButton; }
    QToolButton *PreviewToolButton() const { return fPreviewToolButton; }
    QToolButton *PauseToolButton() const { return fPauseToolButton; }
    QToolButton *HelpButton() const { return fHelpButton; }
    QToolButton *BackToolButton() const { return fBackToolButton; }
    QMenu *PopupMenu() const { return fPopupMenu; }
    QMenu *HelpPopupMenu() const { return fHelpPopupMenu; }

protected:
    void keyPressEvent(QKeyEvent *aEvent) override;
    void closeEvent(QCloseEvent *aEvent) override;
    void showEvent(QShowEvent *aEvent) override;
    void hideEvent(QHideEvent *aEvent) override;
    void changeEvent(QEvent *aEvent) override;
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    bool Continue(bool aImproved) override;
    void Pump() override;
    bool StopPass() override { return !fRunning; }

    void createActions();
    void createToolBar();
    void createFrames();
    void relayout();
    void showBest();
    void processEvents();
    bool updateDue() const;
    void previewNow();
    void disableOtherWindows();
    void enableOtherWindows();
    void centreOverMainWindow();
    void carryOutDeferredClose();

    std::unique_ptr<TEngine> fEngine;
    int fStatus = 0;
    bool fRunning = false;
    bool fInRun = false;
    bool fIsCutting = false;
    bool fPreviewPending = false;
    bool fImprovedSinceUpdate = false;
    bool fQuitPending = false;
    bool fMasterClosePending = false;
    bool fDisposePending = false;
    int fCriteria = 0;
    int fPassBudget = -1;
    std::optional<std::int32_t> fFixedSeed;
    int fUpdateCount = 0;
    int fEventRounds = 0;
    QElapsedTimer fSinceUpdate;
    QElapsedTimer fSinceEvents;

    std::array<TBestFrame *, kBestCount> fBestFrames{};
    TBestFrame *fLabelsFrame = nullptr;
    std::vector<QPointer<QWidget>> fWindowList;

    QAction *fNextAction = nullptr;
    QAction *fPrevAction = nullptr;
    QAction *fPreviewAction = nullptr;
    QAction *fPauseAction = nullptr;
    QAction *fHelpAction = nullptr;
    QAction *fShowProgInfoAction = nullptr;
    QAction *fCloseAction = nullptr;
    QToolBar *fToolBar = nullptr;
    QToolButton *fPrevToolButton = nullptr;
    QToolButton *fNextToolButton = nullptr;
    QToolButton *fPreviewToolButton = nullptr;
    QToolButton *fPauseToolButton = nullptr;
    QToolButton *fHelpButton = nullptr;
    QToolButton *fBackToolButton = nullptr;
    QMenu *fPopupMenu = nullptr;
    QMenu *fHelpPopupMenu = nullptr;
    QWidget *fBestPanel = nullptr;
    QLabel *fTitlePanelLabel = nullptr;
    QStatusBar *fStatusBar = nullptr;
    QLabel *fStatusLabel = nullptr;
};

// The program's progress window, made on first use.
TProgressForm &ProgressForm();

} // namespace kestrix
