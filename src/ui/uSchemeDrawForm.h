#pragma once
// The scheme window: one cutting solution with a navigator of its schemes, elements and off-cuts on the
// left, the current scheme drawn large on the right and the values of the current node, scheme and
// solution below the navigator. From here the solution is printed, previewed, exported as bitmaps or DXF
// drawings and reported, and the way schemes are drawn is switched. It is shown modally: by the optimiser to look at a
// candidate (closing it after printing asks whether the solution is cut) and by the archive to look at a
// stored solution (preview only: nothing is asked and nothing changes).

#include "base/uResourceStrings.h"
#include "reports/uPrintJob.h"
#include "ui/uCuttingConfirmation.h"
#include "ui/uOverlayLForm.h"
#include "ui/uSolutionValuesFrame.h"
#include "ui/uSolutionViewFrame.h"

#include <QPointer>

#include <functional>

class QAction;
class QLabel;
class QStatusBar;
class QMenu;
class QMenuBar;
class QSplitter;
class QTimer;
class QToolBar;
class QToolButton;

namespace kestrix {

class TSolutionDrawSchemeFrame;

class TSchemeDrawForm : public TOverlayLForm
{
    Q_OBJECT

public:
    TSchemeDrawForm(QWidget *aOwner, bool aOnlyPreviewArchiwumSolution);
    ~TSchemeDrawForm() override;

    // Shows aSolution from its first scheme; the precision check follows 500 ms later.
    void SetSolution(const ICutSolutionPtr &aSolution);
    ICutSolutionPtr GetSolution() const;
    void SetPreviewOnly(bool aValue);
    bool PreviewOnly() const { return fPreviewOnly; }
    // The solution was printed, previewed or exported while shown.
    bool WasPrint() const { return fWasPrint; }
    const ISolutionCursorPtr &SolutionCursor() const { return fSolutionCursor; }

    void ShowMe() override;
    void CloseRequest() override;
    // The "Back" command: closes unless the closing question keeps the window open. True when closed.
    bool TryClose();

    // What the commands call; the window tests replace them.
    std::function<bool(const TPrintRequest &)> Print;
    std::function<void(QWidget *, const TPrintRequest &)> Preview;
    std::function<TCloseChoice(const ICutSolutionPtr &, QWidget *)> AskOnClose;
    // An export of the solution's schemes; true when it wrote them (the solution then counts as printed).
    using TExport = std::function<bool(const ISolutionCursorPtr &, QWidget *)>;
    TExport ExportBitmaps;
    TExport ExportDxf;

    // The commands, for the menus, the tool bar and the tests.
    QAction *PrintCutSolution = nullptr;
    QAction *PrintPreviewAction = nullptr;
    QAction *PrintSettingsAction = nullptr;
    QAction *BMPExport = nullptr;
    QAction *DXFExport = nullptr;
    QAction *ShowReport = nullptr;
    QAction *OptionsAction = nullptr;
    QAction *HelpAction = nullptr;
    QAction *ShowProgInfoAction = nullptr;
    QAction *CloseForm = nullptr;
    QAction *ShowCut = nullptr;
    QAction *ShowElements = nullptr;
    QAction *ShowWaste = nullptr;
    QAction *ShowNames = nullptr;
    QAction *ShowDimension = nullptr;
    QAction *ShowColors = nullptr;
    QAction *ShowVeneer = nullptr;
    QAction *ScaleDrawing = nullptr;
    QAction *ShowElementIndex = nullptr;
    QAction *ShowBaseDescriptAction = nullptr;
    QAction *DescriptionShow = nullptr;
    QAction *ShowSchemeQuantityAction = nullptr;
    QAction *TrimNone = nullptr;
    QAction *TrimLeft = nullptr;
    QAction *TrimRight = nullptr;
    QAction *DescriptionCaseMinima = nullptr;
    QAction *DescriptionCaseMin = nullptr;
    QAction *DescriptionCaseMax = nullptr;
    QAction *MMUnitAction = nullptr;
    QAction *CMUnitAction = nullptr;

    TSolutionViewFrame *SolutionFrame = nullptr;
    TSolutionDrawSchemeFrame *DrawSchemeFrame = nullptr;
    TSolutionValuesFrame *CutNodeValuesFrame = nullptr;
    TSolutionValuesFrame *SchemeValuesFrame = nullptr;
    TSolutionValuesFrame *SolutionValuesFrame = nullptr;
    TCategoryPanel *CutNodeValuesPanel = nullptr;
    TCategoryPanel *SchemeValuesPanel = nullptr;
    TCategoryPanel *SolutionValuesPanel = nullptr;
    QWidget *SolutionPanel = nullptr;
    QSplitter *Splitter = nullptr;
    QMenuBar *MainMenu = nullptr;
    QToolBar *ToolBar = nullptr;
    QToolButton *LayoutButton = nullptr;
    QToolButton *DescriptButton = nullptr;
    QToolButton *TrimButton = nullptr;
    QToolButton *HelpButton = nullptr;
    QLabel *StatusScheme = nullptr;
    QLabel *StatusTask = nullptr;
    QStatusBar *StatusBar = nullptr;

protected:
    // The drawing names the piece under the mouse in a status tip; it goes to this window's status bar.
    bool event(QEvent *aEvent) override;
    void closeEvent(QCloseEvent *aEvent) override;
    void showEvent(QShowEvent *aEvent) override;

private:
    class TSettingsFollower;
    class TStatusFollower;

    void buildActions();
    void buildMenus();
    void buildLayout();
    void readPanelStates();
    void storePanelStates() const;
    void updateChecks();
    void updateStatus();
    void refreshValues();
    void precisionCheck();
    QAction *makeSwitch(TResString aCaption, bool (IDrawingSchemeSettings::*aGet)() const,
                        void (IDrawingSchemeSettings::*aSet)(bool));
    // Runs a dialog of the window with the balloon hints of the drawing stopped.
    void withHintsStopped(const std::function<void()> &aDialog);
    TPrintRequest printRequest() const;
    void runPrint();
    void runPreview();
    void runPrintSettings();
    void runExport(const TExport &aExport);
    void runReport();
    void runOptions();

    ISolutionCursorPtr fSolutionCursor;
    bool fPreviewOnly = false;
    bool fWasPrint = false;
    bool fLeftWidthApplied = false;
    QTimer *fTimer = nullptr;
    IPtr<TSettingsFollower> fSettingsFollower;
    IPtr<TSettingsFollower> fApplicationFollower;
    IPtr<TSettingsFollower> fThumbnailFollower;
    IPtr<TStatusFollower> fStatusFollower;
    std::vector<std::pair<QAction *, bool (IDrawingSchemeSettings::*)() const>> fSwitches;
};

// Makes the scheme window for aSolution, shows it modally (inside the master window when there is one,
// else as a window of its own) and frees it. The caller reads aSolution->GetItsCutting() afterwards.
void ShowSchemeWindow(const ICutSolutionPtr &aSolution, bool aOnlyPreviewArchiwumSolution, QWidget *aParent);

} // namespace kestrix
