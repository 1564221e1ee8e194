/*
 * Implements the scheme window, which shows one cut solution. On the left are a navigator and
 * three collapsible value panels; on the right is the drawing. Menus and a tool bar offer
 * printing, export, the report and the display switches. One TSolutionCursor is shared by every
 * frame. Small follower objects pass settings and cursor changes on to the window, and the
 * destructor detaches them. Print, preview, export and the closing question go through replaceable
 * callable members. fWasPrint records whether anything went out, and only then does closing ask.
 * ShowSchemeWindow creates a window for one solution, shows it modally and deletes it.
 */
#include "ui/uSchemeDrawForm.h"

#include "model/uDimensionCalc.h"
#include "reports/uListOfPrinters.h"
#include "settings/uGlobalSettings.h"
#include "storage/uUserMessage.h"
#include "ui/uApplicationPropertisForm.h"
#include "ui/uMasterForm.h"
#include "ui/uMeOverlayLFormWithListOfItems.h"
#include "ui/uPreviewForm.h"
#include "ui/uPrintDialogForm.h"
#include "ui/uSchemeBitmapExport.h"
#include "ui/uSchemeDxfExport.h"
#include "ui/uSolutionDrawSchemeFrame.h"
#include "ui/uSolutionReportForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrix {

namespace {

// SetSolution restarts the single-shot timer with this delay, so precisionCheck runs later from
// the event loop rather than inside SetSolution.
constexpr int kPrecisionCheckDelay = 500; // ms after a solution is set
// showEvent multiplies this by the width of the font's '0'. For example, an 8-pixel digit gives
// 448 pixels, which is then capped at two fifths of the splitter.
constexpr int kDefaultLeftPanelDigits = 56; // the navigator's first width, in digits of the font

// Each helper fetches the settings from the global settings on every call and keeps nothing.
IDrawingSchemeSettingsPtr drawingSettings()
{
    return GetGlobalSettings()->GetDrawingSettings();
}

IDrawingSchemeSettingsPtr listViewSettings()
{
    return GetGlobalSettings()->GetListViewDrawingSettings();
}

IApplicationSettingsPtr applicationSettings()
{
    return GetGlobalSettings()->GetApplicationSettings();
}

} // namespace

// The window is no reference-counted object; these stand in for it with the settings and the cursor,
// and are detached before the window goes.
class TSchemeDrawForm::TSettingsFollower : public TSafeInterfacedObject, public virtual ISettingsObserver
{
public:
    explicit TSettingsFollower(std::function<void()> aCallback) : fCallback(std::move(aCallback)) {}
    void SettingsChanged() override
    {
        // After Detach the callback is empty, so a notification that arrives later does nothing
        // instead of calling into the window.
        if (fCallback)
            fCallback();
    }
    void Detach() { fCallback = nullptr; }

private:
    std::function<void()> fCallback;
};

// Every cursor change, whatever its argument, runs the one callback; the window uses it to refresh
// the status bar.
class TSchemeDrawForm::TStatusFollower : public TSafeInterfacedObject, public virtual ISolutionObserver
{
public:
    explicit TStatusFollower(std::function<void()> aCallback) : fCallback(std::move(aCallback)) {}
    void SolutionCursorChanged(int) override
    {
        if (fCallback)
            fCallback();
    }
    void Detach() { fCallback = nullptr; }

private:
    std::function<void()> fCallback;
};

// Actions are built before the layout, and the layout before the menus, because buildMenus fills
// the MainMenu and ToolBar that buildLayout creates. After that, every frame gets the same cursor.
TSchemeDrawForm::TSchemeDrawForm(QWidget *aOwner, bool aOnlyPreviewArchiwumSolution)
    : TOverlayLForm(aOwner),
      fPreviewOnly(aOnlyPreviewArchiwumSolution)
{
    setWindowTitle(ResString(TResString::SdfCaption));
    // The run* commands test these callables before calling them, so a null one makes its command
    // do nothing.
    Print = [](const TPrintRequest &aRequest) { return PrintJob(aRequest); };
    Preview = [](QWidget *aParent, const TPrintRequest &aRequest) { PreviewPrintJob(aParent, aRequest); };
    AskOnClose = AskCuttingOnClose;
    ExportBitmaps = ExportSchemesToBitmaps;
    ExportDxf = ExportSchemesToDxf;

    // The cursor is built over the drawing settings. All five frames and the status follower share
    // this one cursor, and the destructor hands the frames a null cursor again.
    fSolutionCursor = ISolutionCursorPtr(New<TSolutionCursor>(drawingSettings().get()));
    buildActions();
    buildLayout();
    buildMenus();

    SolutionFrame->SetViewsCursor(fSolutionCursor);
    DrawSchemeFrame->SetSolutionCursor(fSolutionCursor);
    CutNodeValuesFrame->SetSolutionCursor(fSolutionCursor);
    SchemeValuesFrame->SetSolutionCursor(fSolutionCursor);
    SolutionValuesFrame->SetSolutionCursor(fSolutionCursor);
    // This call needs the frames to exist, because it passes the flag on to three of them.
    SetPreviewOnly(fPreviewOnly);

    // Each follower's lambda captures this. The destructor therefore detaches every follower, so a
    // late notification finds no callback to run.
    fStatusFollower = New<TStatusFollower>([this] { updateStatus(); });
    fSolutionCursor->AddObserver(fStatusFollower.get());
    // A change to the drawing settings resets the menu marks and redraws the scheme.
    fSettingsFollower = New<TSettingsFollower>([this] {
        updateChecks();
        DrawSchemeFrame->InvalidateScheme();
    });
    // The unit and the precisions change every text the views and panels show.
    fApplicationFollower = New<TSettingsFollower>([this] {
        updateChecks();
        refreshValues();
    });
    // Only the thumbnail list follows the list-view drawing settings.
    fThumbnailFollower = New<TSettingsFollower>([this] { SolutionFrame->MiniatureSchemesFrame->Refresh(); });
    // The destructor uses the same cast, so RemoveObserver receives the same interface pointer
    // that was added here.
    drawingSettings()->AddObserver(static_cast<ISettingsObserver *>(fSettingsFollower.get()));
    applicationSettings()->AddObserver(static_cast<ISettingsObserver *>(fApplicationFollower.get()));
    listViewSettings()->AddObserver(static_cast<ISettingsObserver *>(fThumbnailFollower.get()));

    // The timer is a child of the window and fires once per start; a second SetSolution before it
    // fires restarts the wait.
    fTimer = new QTimer(this);
    fTimer->setSingleShot(true);
    fTimer->setInterval(kPrecisionCheckDelay);
    connect(fTimer, &QTimer::timeout, this, [this] { precisionCheck(); });

    // These calls come last because they touch widgets and actions built above. updateStatus
    // clears both labels while the cursor has no solution or no current scheme.
    readPanelStates();
    updateChecks();
    updateStatus();
}

// The timer is stopped before teardown so precisionCheck cannot fire. Each follower is
// unregistered and then detached, and after that the frames are released from the cursor.
TSchemeDrawForm::~TSchemeDrawForm()
{
    fTimer->stop();
    // Stored here, while the panels still exist, so the collapsed states and the left width carry
    // over to the next window.
    storePanelStates();
    drawingSettings()->RemoveObserver(static_cast<ISettingsObserver *>(fSettingsFollower.get()));
    applicationSettings()->RemoveObserver(static_cast<ISettingsObserver *>(fApplicationFollower.get()));
    listViewSettings()->RemoveObserver(static_cast<ISettingsObserver *>(fThumbnailFollower.get()));
    fThumbnailFollower->Detach();
    fSettingsFollower->Detach();
    fApplicationFollower->Detach();
    fSolutionCursor->RemoveObserver(fStatusFollower.get());
    fStatusFollower->Detach();
    // The frames get a null cursor before Qt destroys the child widgets.
    SolutionFrame->SetViewsCursor(nullptr);
    DrawSchemeFrame->SetSolutionCursor(nullptr);
    CutNodeValuesFrame->SetSolutionCursor(nullptr);
    SchemeValuesFrame->SetSolutionCursor(nullptr);
    SolutionValuesFrame->SetSolutionCursor(nullptr);
}

// ---- building -------------------------------------------------------------------------------------

namespace {

// An empty key sequence becomes an empty shortcut list, so the command has no shortcut at all.
QAction *makeAction(QWidget *aOwner, TResString aCaption, const QKeySequence &aKey = {})
{
    return AddWindowCommand(aOwner, ResString(aCaption), aKey.isEmpty() ? QList<QKeySequence>{} : QList<QKeySequence>{aKey});
}

} // namespace

// Makes a checkable command tied to one boolean drawing setting through a getter and setter pair.
// The action and its getter go into fSwitches, so updateChecks can set each mark from the
// settings.
QAction *TSchemeDrawForm::makeSwitch(TResString aCaption, bool (IDrawingSchemeSettings::*aGet)() const,
                                     void (IDrawingSchemeSettings::*aSet)(bool))
{
    QAction *action = makeAction(this, aCaption);
    action->setCheckable(true);
    // The mark is only ever set from the settings: a click flips the setting and the settings' change
    // puts the mark right.
    connect(action, &QAction::triggered, this, [aGet, aSet] {
        const IDrawingSchemeSettingsPtr settings = drawingSettings();
        ((*settings).*aSet)(!((*settings).*aGet)());
    });
    fSwitches.emplace_back(action, aGet);
    return action;
}

void TSchemeDrawForm::buildActions()
{
    PrintCutSolution = makeAction(this, TResString::SdfPrint, QKeySequence(Qt::CTRL | Qt::Key_P));
    PrintPreviewAction = makeAction(this, TResString::SdfPreview, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));
    PrintSettingsAction = makeAction(this, TResString::SdfPrintSettings);
    BMPExport = makeAction(this, TResString::SdfBmpExport);
    DXFExport = makeAction(this, TResString::SdfDxfExport);
    ShowReport = makeAction(this, TResString::SdfReport, QKeySequence(Qt::Key_F10));
    OptionsAction = makeAction(this, TResString::SdfOptions);
    HelpAction = makeAction(this, TResString::SdfHelp, QKeySequence(Qt::Key_F1));
    ShowProgInfoAction = makeAction(this, TResString::SdfInfo);
    CloseForm = makeAction(this, TResString::SdfBack, QKeySequence(Qt::Key_Escape));

    using S = IDrawingSchemeSettings;
    ShowCut = makeSwitch(TResString::SdfShowCut, &S::GetShowCut, &S::SetShowCut);
    ShowElements = makeSwitch(TResString::SdfShowElements, &S::GetShowElements, &S::SetShowElements);
    ShowWaste = makeSwitch(TResString::SdfShowWaste, &S::GetShowWaste, &S::SetShowWaste);
    ShowNames = makeSwitch(TResString::SdfShowNames, &S::GetShowNames, &S::SetShowNames);
    ShowDimension = makeSwitch(TResString::SdfShowDimension, &S::GetShowDimension, &S::SetShowDimension);
    ShowColors = makeSwitch(TResString::SdfShowColors, &S::GetShowColors, &S::SetShowColors);
    ShowVeneer = makeSwitch(TResString::SdfShowVeneer, &S::GetShowVeneer, &S::SetShowVeneer);
    ScaleDrawing = makeSwitch(TResString::SdfScaleDrawing, &S::GetScaleDrawing, &S::SetScaleDrawing);
    ShowElementIndex = makeSwitch(TResString::SdfShowElementIndex, &S::GetShowElementIndex, &S::SetShowElementIndex);
    ShowBaseDescriptAction =
        makeSwitch(TResString::SdfShowBaseDescript, &S::GetShowBaseDescript, &S::SetShowBaseDescript);
    DescriptionShow = makeSwitch(TResString::SdfDescriptionShow, &S::GetShowDescript, &S::SetShowDescript);
    ShowSchemeQuantityAction = makeSwitch(TResString::SdfShowSchemeQty, &S::GetShowSchemeQty, &S::SetShowSchemeQty);

    // These choices are checkable actions with no action group. Their marks are set only by
    // updateChecks, which compares each one with the current setting.
    const auto choice = [this](TResString aCaption, auto aApply) {
        QAction *action = makeAction(this, aCaption);
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, aApply);
        return action;
    };
    // The outer lambda fixes one kind, so each command's slot always sets its own value.
    const auto trim = [](TTrimNameKind aKind) { return [aKind] { drawingSettings()->SetTrimNameKind(aKind); }; };
    TrimNone = choice(TResString::SdfTrimNone, trim(tkNone));
    TrimLeft = choice(TResString::SdfTrimLeft, trim(tkLeft));
    TrimRight = choice(TResString::SdfTrimRight, trim(tkRight));
    // Reads the whole description settings, changes only the format case and writes them back, so
    // the other description fields stay unchanged.
    const auto descriptCase = [](TDescriptFormatCase aCase) {
        return [aCase] {
            TDescriptSettings descript = drawingSettings()->GetDescriptSettings();
            descript.DescriptFormat = aCase;
            drawingSettings()->SetDescriptSettings(descript);
        };
    };
    DescriptionCaseMinima = choice(TResString::SdfDescriptionCaseMinima, descriptCase(dfcMinima));
    DescriptionCaseMin = choice(TResString::SdfDescriptionCaseMin, descriptCase(dfcMinimum));
    DescriptionCaseMax = choice(TResString::SdfDescriptionCaseMax, descriptCase(dfcMaximum));
    // The unit lives in the application settings, so a change reaches fApplicationFollower, which
    // resets the marks and refreshes every value.
    const auto unit = [](TDimensionUnit aUnit) { return [aUnit] { applicationSettings()->SetDimensionUnit(aUnit); }; };
    MMUnitAction = choice(TResString::SdfUnitMm, unit(duMm));
    CMUnitAction = choice(TResString::SdfUnitCm, unit(duCm));

    connect(PrintCutSolution, &QAction::triggered, this, [this] { runPrint(); });
    connect(PrintPreviewAction, &QAction::triggered, this, [this] { runPreview(); });
    connect(PrintSettingsAction, &QAction::triggered, this, [this] { runPrintSettings(); });
    connect(BMPExport, &QAction::triggered, this, [this] { runExport(ExportBitmaps); });
    connect(DXFExport, &QAction::triggered, this, [this] { runExport(ExportDxf); });
    connect(ShowReport, &QAction::triggered, this, [this] { runReport(); });
    connect(OptionsAction, &QAction::triggered, this, [this] { runOptions(); });
    // Help and About go through hooks that may be unset; an unset hook makes the command do
    // nothing.
    connect(HelpAction, &QAction::triggered, this, [] {
        if (ListWindowHooks().Help)
            ListWindowHooks().Help();
    });
    connect(ShowProgInfoAction, &QAction::triggered, this, [this] {
        if (ListWindowHooks().About)
            ListWindowHooks().About(this);
    });
    connect(CloseForm, &QAction::triggered, this, [this] { TryClose(); });

    // Help is enabled only when the hook exists and reports a help file. buildMenus reads this
    // state to choose the tool bar's help button.
    const bool help = ListWindowHooks().HelpFileExists && ListWindowHooks().HelpFileExists();
    HelpAction->setEnabled(help);
}

// Needs MainMenu and ToolBar from buildLayout and every action from buildActions.
void TSchemeDrawForm::buildMenus()
{
    auto *file = MainMenu->addMenu(ResString(TResString::SdfMenuFile));
    // Pictures and DXF drawings; the saw-program and XML exports are not offered.
    QMenu *exports = file->addMenu(ResString(TResString::SdfExport));
    exports->addAction(BMPExport);
    exports->addAction(DXFExport);
    file->addSeparator();
    file->addAction(PrintCutSolution);
    file->addAction(PrintPreviewAction);
    file->addAction(PrintSettingsAction);
    file->addSeparator();
    file->addAction(ShowReport);
    file->addSeparator();
    file->addAction(CloseForm);

    // These submenus are children of the window. The layout, description and trim menus serve both
    // the View menu and the tool bar drop-downs; the unit menu is only in View.
    auto *layoutMenu = new QMenu(ResString(TResString::SdfMenuLayout), this);
    layoutMenu->addActions({ShowCut, ShowElements, ShowWaste, ShowNames, ShowDimension, ShowColors, ShowVeneer,
                            ScaleDrawing, ShowElementIndex, ShowBaseDescriptAction, ShowSchemeQuantityAction});
    auto *descriptMenu = new QMenu(ResString(TResString::SdfMenuDescription), this);
    descriptMenu->addAction(DescriptionShow);
    descriptMenu->addSeparator();
    descriptMenu->addActions({DescriptionCaseMinima, DescriptionCaseMin, DescriptionCaseMax});
    auto *trimMenu = new QMenu(ResString(TResString::SdfMenuTrim), this);
    trimMenu->addActions({TrimNone, TrimLeft, TrimRight});
    auto *unitMenu = new QMenu(ResString(TResString::SdfMenuUnits), this);
    unitMenu->addActions({MMUnitAction, CMUnitAction});

    auto *view = MainMenu->addMenu(ResString(TResString::SdfMenuView));
    view->addMenu(trimMenu);
    view->addMenu(layoutMenu);
    view->addMenu(descriptMenu);
    view->addMenu(unitMenu);
    view->addSeparator();
    view->addAction(OptionsAction);

    auto *help = MainMenu->addMenu(ResString(TResString::SdfMenuHelp));
    help->addAction(HelpAction);
    help->addAction(ShowProgInfoAction);

    // Instant popup opens the menu on any press of the button, because the button has no command
    // of its own.
    const auto dropDown = [this](TResString aCaption, QMenu *aMenu) {
        auto *button = new QToolButton(ToolBar);
        button->setText(ResString(aCaption));
        button->setMenu(aMenu);
        button->setPopupMode(QToolButton::InstantPopup);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        ToolBar->addWidget(button);
        return button;
    };
    ToolBar->addAction(PrintCutSolution);
    ToolBar->addAction(PrintPreviewAction);
    ToolBar->addAction(PrintSettingsAction);
    ToolBar->addSeparator();
    ToolBar->addAction(BMPExport);
    ToolBar->addAction(DXFExport);
    ToolBar->addAction(ShowReport);
    ToolBar->addSeparator();
    LayoutButton = dropDown(TResString::SdfLayoutButton, layoutMenu);
    DescriptButton = dropDown(TResString::SdfDescriptButton, descriptMenu);
    TrimButton = dropDown(TResString::SdfTrimButton, trimMenu);
    ToolBar->addSeparator();
    ToolBar->addAction(OptionsAction);
    HelpButton = new QToolButton(ToolBar);
    // Without a help file the button shows the program information command instead.
    HelpButton->setDefaultAction(HelpAction->isEnabled() ? HelpAction : ShowProgInfoAction);
    ToolBar->addWidget(HelpButton);
    // The expanding spacer pushes the Back command to the right end of the tool bar.
    auto *spacer = new QWidget(ToolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ToolBar->addWidget(spacer);
    ToolBar->addAction(CloseForm);
}

void TSchemeDrawForm::buildLayout()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MainMenu = new QMenuBar(this);
    layout->setMenuBar(MainMenu);
    ToolBar = new QToolBar(this);
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(ToolBar);

    Splitter = new QSplitter(Qt::Horizontal, this);
    // Neither side can be dragged to nothing, so the drawing keeps at least its 200 by 150
    // minimum.
    Splitter->setChildrenCollapsible(false);
    SolutionPanel = new QWidget(Splitter);
    auto *left = new QVBoxLayout(SolutionPanel);
    left->setContentsMargins(2, 2, 2, 2);
    left->setSpacing(2);
    SolutionFrame = new TSolutionViewFrame(SolutionPanel);
    left->addWidget(SolutionFrame, 1);
    // The value frames are made without a parent and handed to their TCategoryPanel, which shows
    // them under a title.
    CutNodeValuesFrame = new TSolutionValuesFrame(TSolutionValuesKind::Node);
    SchemeValuesFrame = new TSolutionValuesFrame(TSolutionValuesKind::Scheme);
    SolutionValuesFrame = new TSolutionValuesFrame(TSolutionValuesKind::Solution);
    CutNodeValuesPanel = new TCategoryPanel(ResString(TResString::SdfPanelNode), CutNodeValuesFrame, SolutionPanel);
    SchemeValuesPanel = new TCategoryPanel(ResString(TResString::SdfPanelScheme), SchemeValuesFrame, SolutionPanel);
    SolutionValuesPanel =
        new TCategoryPanel(ResString(TResString::SdfPanelSolution), SolutionValuesFrame, SolutionPanel);
    for (TCategoryPanel *panel : {CutNodeValuesPanel, SchemeValuesPanel, SolutionValuesPanel})
        left->addWidget(panel);
    DrawSchemeFrame = new TSolutionDrawSchemeFrame(Splitter);
    DrawSchemeFrame->setMinimumSize(200, 150);
    Splitter->addWidget(SolutionPanel);
    Splitter->addWidget(DrawSchemeFrame);
    // When the window is resized only the drawing grows or shrinks; the navigator keeps its width.
    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 1);
    layout->addWidget(Splitter, 1);

    auto *status = new QStatusBar(this);
    StatusBar = status;
    status->setSizeGripEnabled(false);
    StatusScheme = new QLabel(status);
    StatusTask = new QLabel(status);
    status->addWidget(StatusScheme);
    status->addWidget(StatusTask, 1);
    layout->addWidget(status);
}

// Status tips from menus and actions go to the window's own status bar, and an empty tip clears
// it. Until buildLayout has made StatusBar, every event goes to the base class.
bool TSchemeDrawForm::event(QEvent *aEvent)
{
    if (aEvent->type() != QEvent::StatusTip || !StatusBar)
        return TOverlayLForm::event(aEvent);
    const QString tip = static_cast<QStatusTipEvent *>(aEvent)->tip();
    if (tip.isEmpty())
        StatusBar->clearMessage();
    else
        StatusBar->showMessage(tip);
    return true;
}

void TSchemeDrawForm::readPanelStates()
{
    // Each panel's collapsed state comes from one settings record shared with storePanelStates.
    const TValuesPanelCollapsed collapsed = applicationSettings()->GetValuesPanelCollapsed();
    CutNodeValuesPanel->SetCollapsed(collapsed.CutNodeValuesPanelCollapsed);
    SchemeValuesPanel->SetCollapsed(collapsed.SchemeValuesPanelCollapsed);
    SolutionValuesPanel->SetCollapsed(collapsed.SolutionValuesPanelCollapsed);
}

void TSchemeDrawForm::storePanelStates() const
{
    // The whole record is read first so that fields not written here keep their values.
    TValuesPanelCollapsed collapsed = applicationSettings()->GetValuesPanelCollapsed();
    collapsed.CutNodeValuesPanelCollapsed = CutNodeValuesPanel->IsCollapsed();
    collapsed.SchemeValuesPanelCollapsed = SchemeValuesPanel->IsCollapsed();
    collapsed.SolutionValuesPanelCollapsed = SolutionValuesPanel->IsCollapsed();
    applicationSettings()->SetValuesPanelCollapsed(collapsed);
    // A window never shown has no width of its own to keep.
    if (fLeftWidthApplied && SolutionPanel->width() > 0)
        applicationSettings()->SetLeftPanelWidthOnSolutionForm(SolutionPanel->width());
}

// Sets the splitter once, on the first show, when the splitter has its real width.
void TSchemeDrawForm::showEvent(QShowEvent *aEvent)
{
    TOverlayLForm::showEvent(aEvent);
    if (fLeftWidthApplied)
        return;
    fLeftWidthApplied = true;
    // Example: no stored width, an 8-pixel digit and a 1000-pixel splitter give min(448, 400) =
    // 400. The drawing then gets 1000 − 400 − handle width.
    int width = applicationSettings()->GetLeftPanelWidthOnSolutionForm();
    // Until the user sets a width of their own, the navigator is wide enough for a board's name and the
    // figures beside it, while the drawing keeps the larger part of the window.
    if (width <= 0)
        width = std::min(fontMetrics().horizontalAdvance(QLatin1Char('0')) * kDefaultLeftPanelDigits,
                         Splitter->width() * 2 / 5);
    // A width that is still 0, such as from a splitter with no width yet, leaves the splitter's
    // own sizes. The max keeps the drawing's share at one pixel or more.
    if (width > 0)
        Splitter->setSizes({width, std::max(Splitter->width() - width - Splitter->handleWidth(), 1)});
}

// ---- state ----------------------------------------------------------------------------------------

void TSchemeDrawForm::updateChecks()
{
    // Every mark is set from the current settings, never from clicks. A value outside the listed
    // cases leaves that group with nothing checked.
    const IDrawingSchemeSettingsPtr settings = drawingSettings();
    for (const auto &[action, get] : fSwitches)
        action->setChecked(((*settings).*get)());
    const TTrimNameKind trim = settings->GetTrimNameKind();
    TrimNone->setChecked(trim == tkNone);
    TrimLeft->setChecked(trim == tkLeft);
    TrimRight->setChecked(trim == tkRight);
    const TDescriptFormatCase descript = settings->GetDescriptSettings().DescriptFormat;
    DescriptionCaseMinima->setChecked(descript == dfcMinima);
    DescriptionCaseMin->setChecked(descript == dfcMinimum);
    DescriptionCaseMax->setChecked(descript == dfcMaximum);
    const TDimensionUnit unit = applicationSettings()->GetDimensionUnit();
    MMUnitAction->setChecked(unit == duMm);
    CMUnitAction->setChecked(unit == duCm);
}

void TSchemeDrawForm::updateStatus()
{
    const ICutSolutionPtr solution = fSolutionCursor->GetCutSolution();
    const int index = fSolutionCursor->GetCurrentCutSchemeIndex();
    // A missing solution or a negative scheme index (no current scheme) clears both labels.
    if (!solution || index < 0) {
        StatusScheme->clear();
        StatusTask->clear();
        return;
    }
    // The index is zero-based, so scheme index 2 of a 5-scheme solution reads as the scheme
    // caption, 3, the "from" word, then 5.
    StatusScheme->setText(ResString(TResString::SdfStatusScheme) + u' ' + QString::number(index + 1) + u' '
                          + ResString(TResString::SdfFrom) + u' ' + QString::number(solution->GetSchemeCount()));
    const ICutTaskPtr task = solution->GetCutTask();
    // The task label stays empty when the solution has no task.
    StatusTask->setText(task ? ResString(TResString::SdfStatusTask) + u' ' + task->GetName() : QString());
}

// The old solution is taken off the cursor first, so the cursor always passes through the empty
// state between two solutions. Hints are restarted for the new one, and the precision check is
// timed from here.
void TSchemeDrawForm::SetSolution(const ICutSolutionPtr &aSolution)
{
    if (fSolutionCursor->GetCutSolution())
        fSolutionCursor->SetCutSolution(nullptr);
    DrawSchemeFrame->StartBalloonHints();
    fSolutionCursor->SetCutSolution(aSolution);
    updateStatus();
    fTimer->start();
}

ICutSolutionPtr TSchemeDrawForm::GetSolution() const
{
    return fSolutionCursor->GetCutSolution();
}

// The flag itself also stops TryClose from asking its closing question.
void TSchemeDrawForm::SetPreviewOnly(bool aValue)
{
    fPreviewOnly = aValue;
    SolutionFrame->SetPreviewOnly(aValue);
    DrawSchemeFrame->SetPreviewArchiwum(aValue);
    CutNodeValuesFrame->SetPreviewOnly(aValue);
}

// Warns when the task asks for more decimal places than the machine setting allows. For example, a
// task with 3 places and a machine with 2 warns, while 2 against 2 stays silent.
void TSchemeDrawForm::precisionCheck()
{
    const ICutSolutionPtr solution = GetSolution();
    const ICutTaskPtr task = solution ? solution->GetCutTask() : nullptr;
    if (!task)
        return;
    if (task->GetMachinePrecisionFromMM()
        <= GetGlobalSettings()->GetEngineSettings()->GetDecimalPlacesPrecisonMachine())
        return;
    // A QPointer is used because the focused widget may be destroyed while the message box runs;
    // focus is restored only if it still exists.
    QPointer<QWidget> focused = QApplication::focusWidget();
    TUserMessage message;
    message.Caption = ResString(TResString::SdfPrecisionCaption);
    message.Text =
        ResString(TResString::SdfPrecisionText1) + QStringLiteral("\r\n") + ResString(TResString::SdfPrecisionText2);
    message.Buttons = mbOK;
    message.Icon = miWarning;
    withHintsStopped([&message] { ShowMessageBox(message); });
    if (focused)
        focused->setFocus();
}

// Printing and preview are enabled only when the printer list has an entry. The navigator switches
// to thumbnails on every show, and focus goes to the thumbnail view once the window is up.
void TSchemeDrawForm::ShowMe()
{
    // Our own "PDF file" printer always counts, so a machine without printers still previews and prints
    // into files.
    const bool printers = TListOfMyPrinters::Instance().Count() > 0;
    PrintCutSolution->setEnabled(printers);
    PrintPreviewAction->setEnabled(printers);
    SolutionFrame->SetViewStyle(svThumbnails);
    TOverlayLForm::ShowMe();
    SolutionFrame->MiniatureSchemesFrame->View()->setFocus();
}

// ---- closing --------------------------------------------------------------------------------------

bool TSchemeDrawForm::TryClose()
{
    // Hints are stopped before the possible question and started again if the window stays open.
    DrawSchemeFrame->StopBalloonHints();
    // The question comes only when the window is not preview-only, something was printed,
    // previewed or exported, and a hook is set. A Stay answer keeps the window open.
    if (!fPreviewOnly && fWasPrint && AskOnClose && AskOnClose(GetSolution(), this) == TCloseChoice::Stay) {
        DrawSchemeFrame->StartBalloonHints();
        return false;
    }
    // A modal window first ends its modal loop with Accepted, then it is made inactive and hidden;
    // it is not destroyed here.
    if (IsShownModally())
        EndModal(QDialog::Accepted);
    SetActive(false);
    hide();
    return true;
}

void TSchemeDrawForm::CloseRequest()
{
    TryClose();
}

void TSchemeDrawForm::closeEvent(QCloseEvent *aEvent)
{
    // The title bar's close is the "Back" command: the closing question may keep the window open.
    aEvent->ignore();
    TryClose();
}

// ---- commands -------------------------------------------------------------------------------------

void TSchemeDrawForm::withHintsStopped(const std::function<void()> &aDialog)
{
    // Balloon hints are paused for as long as a dialog runs over the drawing.
    DrawSchemeFrame->StopBalloonHints();
    aDialog();
    DrawSchemeFrame->StartBalloonHints();
}

TPrintRequest TSchemeDrawForm::printRequest() const
{
    // The request covers the solution through the shared cursor. The export name is the task's
    // name, or left unset when there is no task.
    TPrintRequest request;
    request.SourceKind = TPrintSourceKind::Solution;
    request.Cursor = fSolutionCursor;
    const ICutSolutionPtr solution = GetSolution();
    if (const ICutTaskPtr task = solution ? solution->GetCutTask() : nullptr)
        request.ExportName = task->GetName();
    return request;
}

// Does nothing without a solution, and counts as printed only when the Print hook reports success.
void TSchemeDrawForm::runPrint()
{
    if (!GetSolution())
        return;
    withHintsStopped([this] {
        // Only a job that really printed counts: a refused one (nothing chosen) asks nothing on closing.
        if (Print && Print(printRequest()))
            fWasPrint = true;
    });
}

void TSchemeDrawForm::runPreview()
{
    if (!GetSolution())
        return;
    // Unlike runPrint, opening the preview counts as printed whatever the preview does or whether
    // a hook is set.
    withHintsStopped([this] {
        if (Preview)
            Preview(this, printRequest());
        fWasPrint = true;
    });
}

// This command runs even without a solution, because it opens its own dialog over the shared
// cursor.
void TSchemeDrawForm::runPrintSettings()
{
    withHintsStopped([this] {
        TPrintDialogForm dialog(fSolutionCursor, this);
        dialog.exec();
        // A dialog that did not print leaves an earlier print counted.
        fWasPrint = fWasPrint || dialog.WasPrint();
    });
}

// aExport refers to the ExportBitmaps or ExportDxf member, so a hook replaced after construction
// is the one called. Success counts as printed.
void TSchemeDrawForm::runExport(const TExport &aExport)
{
    if (!GetSolution())
        return;
    withHintsStopped([this, &aExport] {
        if (aExport && aExport(fSolutionCursor, this))
            fWasPrint = true;
    });
}

void TSchemeDrawForm::runReport()
{
    if (!GetSolution())
        return;
    withHintsStopped([this] { ShowSolutionReport(GetSolution(), this); });
}

// The precision and over-precision action come from the task when there is one. Otherwise they
// come from the engine settings, so the options dialog always gets values.
void TSchemeDrawForm::runOptions()
{
    const ICutSolutionPtr solution = GetSolution();
    const ICutTaskPtr task = solution ? solution->GetCutTask() : nullptr;
    const IEngineSettingsPtr engine = GetGlobalSettings()->GetEngineSettings();
    const int precision = task ? task->GetMachinePrecisionFromMM() : engine->GetDecimalPlacesPrecisonMachine();
    const TOverPrecisionAction action =
        task ? task->GetOverMachinePrecisionAction() : engine->GetWhatToDoInOverPrecisionCase();
    withHintsStopped([this, precision, action] { ShowSolutionOptions(this, precision, action); });
}

// Every view and value panel is refreshed and the drawing is redrawn, because a unit or precision
// change alters all their texts.
void TSchemeDrawForm::refreshValues()
{
    SolutionFrame->RefreshViews();
    CutNodeValuesFrame->Refresh();
    SchemeValuesFrame->Refresh();
    SolutionValuesFrame->Refresh();
    DrawSchemeFrame->InvalidateScheme();
}

// ---- the entry point ------------------------------------------------------------------------------

void ShowSchemeWindow(const ICutSolutionPtr &aSolution, bool aOnlyPreviewArchiwumSolution, QWidget *aParent)
{
    // Over a modal dialog (the archive list) the master window takes no input, so the window then comes
    // up as a modal window of its own.
    QWidget *modal = QApplication::activeModalWidget();
    // The master window is the parent unless a different modal widget is active. In that case the
    // modal widget becomes the parent, and master is cleared to mark that case.
    TMasterForm *master = TMasterForm::Instance();
    if (modal && modal != master)
        master = nullptr;
    // Over a modal dialog the window becomes a top-level, application-modal window of its own.
    auto *form = new TSchemeDrawForm(master ? static_cast<QWidget *>(master) : modal, aOnlyPreviewArchiwumSolution);
    if (!master) {
        form->setWindowFlag(Qt::Window);
        form->setWindowModality(Qt::ApplicationModal);
        // It stands where the master window stands and as large: the dialog it comes from is small.
        const QWidget *place = TMasterForm::Instance();
        // It takes the master window's geometry when that exists, otherwise the geometry of
        // aParent's window. With neither, it falls back to 1100 by 750.
        if (!place && aParent)
            place = aParent->window();
        if (place)
            form->setGeometry(place->geometry());
        else
            form->resize(1100, 750);
    }
    // The solution is set before showing, so the precision check's delay starts at this point.
    form->SetSolution(aSolution);
    form->ShowModal();
    // The master window must not keep a window that is going as its current one.
    if (TMasterForm *current = TMasterForm::Instance(); current && current->Current() == form)
        current->SetCurrent(nullptr);
    // The window is deleted here; its destructor saves the panel states and detaches the
    // followers.
    delete form;
}

} // namespace kestrix
