/*
 * Builds the print settings dialog: a frame with groups for schemes, tables and labels, each with
 * a printer choice, orientation and set-up button, and for schemes and tables a copies count. Load
 * fills the controls from TSolutionPrintSettings and Take writes them back, syncing the printers
 * through TListOfMyPrinters; updateEnabled keeps each dependent control enabled only while the
 * switches it depends on are on. OK, Print and Preview each first call takeValues, which checks
 * the selected-schemes field and stores the settings globally; Print and Preview then build a
 * TPrintRequest from the cursor and hand it to the replaceable Print and Preview functions.
 */
#include "ui/uPrintDialogForm.h"

#include "base/uResourceStrings.h"
#include "drawing/uCutCanvas.h"
#include "reports/uListOfPrinters.h"
#include "reports/uSelectedPageParser.h"
#include "settings/uGlobalSettings.h"
#include "ui/uEticketsSettingsForm.h"
#include "ui/uFieldHint.h"
#include "ui/uPreviewForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kestrix {

namespace {

constexpr int kMaxSchemesOnSheet = 64;
constexpr int kMaxCopies = 999;

// One hook for the whole program, in a function-local static; SetLabelSettingsHook swaps it.
TPrintSettingsFrame::TLabelSettingsHook &labelSettingsHook()
{
    static TPrintSettingsFrame::TLabelSettingsHook hook;
    return hook;
}

QString text(TResString aId)
{
    return ResString(aId);
}

// An entry's index is its index in kLineWidthPoints; Load clamps the stored index into that range.
QComboBox *lineWidthBox(QWidget *aParent)
{
    auto *box = new QComboBox(aParent);
    for (std::size_t i = 0; i < kLineWidthPoints.size(); ++i)
        box->addItem(QString::number(kLineWidthPoints[i]) + QStringLiteral(" pt"));
    return box;
}

} // namespace

// The groups fill the control arrays as they are built, so updateEnabled, which reads all of them,
// comes last.
TPrintSettingsFrame::TPrintSettingsFrame(const ISolutionCursorPtr &aCursor, QWidget *aParent)
    : QWidget(aParent),
      fCursor(aCursor)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(schemeGroup());
    layout->addWidget(tableGroup());
    layout->addWidget(labelGroup());
    layout->addStretch(1);
    updateEnabled();
}

TPrintSettingsFrame::TLabelSettingsHook TPrintSettingsFrame::SetLabelSettingsHook(TLabelSettingsHook aHook)
{
    // Returns the hook it replaces, so a caller can put it back.
    return std::exchange(labelSettingsHook(), std::move(aHook));
}

QGroupBox *TPrintSettingsFrame::schemeGroup()
{
    auto *group = new QGroupBox(text(TResString::PsSchemes), this);
    auto *grid = new QGridLayout(group);
    PrintScheme = new QCheckBox(text(TResString::PsPrintScheme), group);
    AllSchemes = new QRadioButton(text(TResString::PsPrintAllSchemes), group);
    Sheets = new QCheckBox(text(TResString::PsSheets), group);
    OffCuts = new QCheckBox(text(TResString::PsOffCuts), group);
    CurrentScheme = new QRadioButton(text(TResString::PsPrintCurrentScheme), group);
    SelectedSchemes = new QRadioButton(text(TResString::PsPrintSelectedScheme), group);
    SelectionField = new QLineEdit(group);
    SchemesOnSheet = new QSpinBox(group);
    SchemesOnSheet->setRange(1, kMaxSchemesOnSheet);
    OptimalizeLastSheet = new QCheckBox(text(TResString::PsOptimalizeLastSheet), group);
    PrintFrame = new QCheckBox(text(TResString::PsPrintFrame), group);
    WasteInScale = new QCheckBox(text(TResString::PsPrintWasteInScale), group);
    CutSequence = new QCheckBox(text(TResString::CutSeqPrintSetting), group);
    InBlack = new QCheckBox(text(TResString::PsPrintInBlack), group);
    LineWidth = lineWidthBox(group);
    VeneerLineWidth = lineWidthBox(group);
    // Keeps exactly one of the three radio buttons checked.
    auto *which = new QButtonGroup(group);
    for (QRadioButton *button : {AllSchemes, CurrentScheme, SelectedSchemes})
        which->addButton(button);

    grid->addWidget(PrintScheme, 0, 0, 1, 3);
    grid->addWidget(AllSchemes, 1, 0);
    grid->addWidget(Sheets, 1, 1);
    grid->addWidget(OffCuts, 1, 2);
    grid->addWidget(CurrentScheme, 2, 0, 1, 3);
    grid->addWidget(SelectedSchemes, 3, 0);
    grid->addWidget(SelectionField, 3, 1, 1, 2);
    grid->addWidget(new QLabel(text(TResString::PsSchemesOnSheet), group), 4, 0);
    grid->addWidget(SchemesOnSheet, 4, 1);
    grid->addWidget(OptimalizeLastSheet, 5, 0);
    grid->addWidget(PrintFrame, 5, 1);
    grid->addWidget(WasteInScale, 6, 0);
    grid->addWidget(InBlack, 6, 1);
    grid->addWidget(new QLabel(text(TResString::PsLineWidth), group), 7, 0);
    grid->addWidget(LineWidth, 7, 1);
    grid->addWidget(new QLabel(text(TResString::PsVeneerLineWidth), group), 8, 0);
    grid->addWidget(VeneerLineWidth, 8, 1);
    grid->addWidget(CutSequence, 9, 0, 1, 3);
    // The scheme printer's controls take rows 10 to 12, the last for copies.
    addPrinterControls(grid, 10, kmpScheme, text(TResString::PsSchemePrinter), true);

    // Each is cast to QAbstractButton so that the braced list has one element type.
    for (QAbstractButton *button :
         {static_cast<QAbstractButton *>(PrintScheme), static_cast<QAbstractButton *>(AllSchemes),
          static_cast<QAbstractButton *>(CurrentScheme), static_cast<QAbstractButton *>(SelectedSchemes)})
        connect(button, &QAbstractButton::toggled, this, [this] { updateEnabled(); });
    return group;
}

QGroupBox *TPrintSettingsFrame::tableGroup()
{
    auto *group = new QGroupBox(text(TResString::PsTable), this);
    auto *grid = new QGridLayout(group);
    PrintTable = new QCheckBox(text(TResString::PsPrintSolutionReports), group);
    grid->addWidget(PrintTable, 0, 0, 1, 3);
    // captions[i] is read for each entry of Tables, so this list, Tables and the arrays in Load
    // and Take keep the same order.
    const TResString captions[] = {TResString::PsPrintSolutionReport,
                                   TResString::PsPrintSchemeValues,
                                   TResString::PsPrintElementsInList,
                                   TResString::PsPrintElementsOnSheets,
                                   TResString::PsPrintElementsOnOffCuts,
                                   TResString::PsPrintElementsOnScheme,
                                   TResString::PsPrintWaste};
    for (std::size_t i = 0; i < Tables.size(); ++i) {
        Tables[i] = new QCheckBox(text(captions[i]), group);
        grid->addWidget(Tables[i], int(i) + 1, 0, 1, 2);
        connect(Tables[i], &QCheckBox::toggled, this, [this] { updateEnabled(); });
    }
    CutOffsOnly = new QCheckBox(text(TResString::PsCutOffsOnly), group);
    // Sits in the row of the last entry, the waste, which it depends on in updateEnabled.
    grid->addWidget(CutOffsOnly, int(Tables.size()), 2);
    addPrinterControls(grid, int(Tables.size()) + 1, kmpTable, text(TResString::PsTablePrinter), true);
    connect(PrintTable, &QCheckBox::toggled, this, [this](bool aOn) { printTableSwitched(aOn); });
    return group;
}

QGroupBox *TPrintSettingsFrame::labelGroup()
{
    auto *group = new QGroupBox(text(TResString::PsEtickiets), this);
    auto *grid = new QGridLayout(group);
    PrintEtickets = new QCheckBox(text(TResString::PsPrintEtickiets), group);
    EticketsOnSheets = new QCheckBox(text(TResString::PsEticketsOnSheets), group);
    EticketsOnOffCuts = new QCheckBox(text(TResString::PsEticketsOnOffCuts), group);
    EticketsForWastes = new QCheckBox(text(TResString::PsEticketsForWastes), group);
    RotatePapier = new QCheckBox(text(TResString::PsRotatePapier), group);
    grid->addWidget(PrintEtickets, 0, 0, 1, 3);
    grid->addWidget(EticketsOnSheets, 1, 0);
    grid->addWidget(EticketsOnOffCuts, 1, 1);
    grid->addWidget(EticketsForWastes, 1, 2);
    // Labels take no copies count, so their controls use only rows 2 and 3 and RotatePapier comes
    // in row 4.
    addPrinterControls(grid, 2, kmpEtickiets, text(TResString::PsEticketsPrinter), false);
    grid->addWidget(RotatePapier, 4, 0);
    connect(PrintEtickets, &QCheckBox::toggled, this, [this] { updateEnabled(); });
    return group;
}

// Stores the controls under aKind in Printers, Orientations, SetupButtons and Copies; without
// aCopies the Copies entry keeps its value, which updateEnabled tests for null.
void TPrintSettingsFrame::addPrinterControls(QGridLayout *aGrid, int aRow, TKindOfMyPrinters aKind,
                                             const QString &aCaption, bool aCopies)
{
    QWidget *parent = aGrid->parentWidget();
    TListOfMyPrinters &printers = TListOfMyPrinters::Instance();
    auto *printer = new QComboBox(parent);
    printer->addItems(printers.PrinterNames());
    // A negative index for the kind falls back to the first entry.
    printer->setCurrentIndex(std::max(0, printers.PrinterIndex(aKind)));
    // activated comes only from the user, not from setCurrentIndex in Load, and changes the kind's
    // printer at once, before OK.
    connect(printer, &QComboBox::activated, this,
            [aKind](int aIndex) { TListOfMyPrinters::Instance().ChangePrinter(aKind, aIndex); });
    auto *orientation = new QComboBox(parent);
    orientation->addItems({text(TResString::PsPortrait), text(TResString::PsLandscape)});
    auto *setup = new QPushButton(text(TResString::PsSettings), parent);
    connect(setup, &QPushButton::clicked, this, [this, aKind] { pageSetup(aKind); });
    Printers.at(aKind) = printer;
    Orientations.at(aKind) = orientation;
    SetupButtons.at(aKind) = setup;

    aGrid->addWidget(new QLabel(aCaption, parent), aRow, 0);
    aGrid->addWidget(printer, aRow, 1);
    aGrid->addWidget(setup, aRow, 2);
    aGrid->addWidget(new QLabel(text(TResString::PsOrientation), parent), aRow + 1, 0);
    aGrid->addWidget(orientation, aRow + 1, 1);
    if (!aCopies)
        return;
    auto *copies = new QSpinBox(parent);
    copies->setRange(1, kMaxCopies);
    Copies.at(aKind) = copies;
    aGrid->addWidget(new QLabel(text(TResString::PsCopies), parent), aRow + 2, 0);
    aGrid->addWidget(copies, aRow + 2, 1);
}

// For labels a frame's own action is tried first, then the global hook, then the labels' dialog;
// other kinds get Qt's page set-up.
void TPrintSettingsFrame::pageSetup(TKindOfMyPrinters aKind)
{
    if (aKind == kmpEtickiets) {
        if (fLabelSettingsAction) {
            fLabelSettingsAction(this);
            return;
        }
        if (labelSettingsHook()) {
            labelSettingsHook()(this);
            return;
        }
        // The labels' settings are the label sheet's own, not a printer driver's: their dialog edits them.
        const ISolutionPrintSettingsPtr settings = GetGlobalSettings()->GetSolutionPrintSettings();
        TEticketsSettings labels = settings->GetEticketsSettings();
        if (TEticketsSettingsForm::Edit(labels, this))
            settings->SetEticketsSettings(labels);
        return;
    }
    // Qt's own page set-up for the kind's printer: its paper and orientation become the kind's.
    TListOfMyPrinters &printers = TListOfMyPrinters::Instance();
    // The PDF printer has no system printer behind it, so a new high-resolution QPrinter stands
    // in; other kinds open the named system printer.
    const std::unique_ptr<QPrinter> printer =
        printers.IsPdfPrinter(aKind) ? std::make_unique<QPrinter>(QPrinter::HighResolution)
                                     : printers.System().OpenPrinter(printers.GetPrinter(aKind).PrinterName);
    printer->setPageLayout(printers.PageLayout(aKind));
    QPageSetupDialog dialog(printer.get(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    TPrinterDriverSettings driver = printers.GetPrinter(aKind);
    SetDriverPageSize(driver, printer->pageLayout().pageSize());
    driver.Orientation = printer->pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
    printers.SetPrinter(aKind, driver);
    // Keeps the orientation box in step with what the dialog chose.
    Orientations.at(aKind)->setCurrentIndex(driver.Orientation == poLandscape ? 1 : 0);
}

void TPrintSettingsFrame::printTableSwitched(bool aOn)
{
    // Switching the tables on with no entry checked checks them all, so turning them on always
    // selects something.
    const bool none = std::none_of(Tables.begin(), Tables.end(), [](QCheckBox *box) { return box->isChecked(); });
    if (aOn && none)
        for (QCheckBox *box : Tables)
            box->setChecked(true);
    updateEnabled();
}

int TPrintSettingsFrame::schemeCount() const
{
    const ICutSolutionPtr solution = fCursor ? fCursor->GetCutSolution() : ICutSolutionPtr();
    // -1 when there is no cursor or no solution.
    return solution ? solution->GetSchemeCount() : -1;
}

void TPrintSettingsFrame::updateEnabled()
{
    const bool schemes = PrintScheme->isChecked();
    for (QWidget *widget : std::initializer_list<QWidget *>{AllSchemes, CurrentScheme, SelectedSchemes, SchemesOnSheet,
                                                            OptimalizeLastSheet, PrintFrame, WasteInScale, InBlack,
                                                            CutSequence, LineWidth, VeneerLineWidth})
        widget->setEnabled(schemes);
    // The sheets and off-cuts filters apply only to printing all schemes.
    Sheets->setEnabled(schemes && AllSchemes->isChecked());
    OffCuts->setEnabled(schemes && AllSchemes->isChecked());
    const bool current = fCursor && fCursor->GetCurrentCutScheme();
    // A selection of schemes needs the selected radio and a current scheme.
    SelectionField->setEnabled(schemes && SelectedSchemes->isChecked() && current);

    const bool tables = PrintTable->isChecked();
    for (QCheckBox *box : Tables)
        box->setEnabled(tables);
    CutOffsOnly->setEnabled(tables && Tables.back()->isChecked());
    const bool labels = PrintEtickets->isChecked();
    for (QWidget *widget :
         std::initializer_list<QWidget *>{EticketsOnSheets, EticketsOnOffCuts, EticketsForWastes, RotatePapier})
        widget->setEnabled(labels);

    // "PDF file" is always there, so the printer controls stay usable without an installed printer.
    const bool printers = TListOfMyPrinters::Instance().Count() > 0;
    // Indexed by kind, so its order follows the kinds' values: schemes, tables, labels.
    const bool groups[] = {schemes, tables, labels};
    for (int kind = 0; kind < kKindOfMyPrintersCount; ++kind) {
        const bool on = printers && groups[kind];
        Printers.at(std::size_t(kind))->setEnabled(on);
        Orientations.at(std::size_t(kind))->setEnabled(on);
        // The set-up button depends only on its group, not on there being printers.
        SetupButtons.at(std::size_t(kind))->setEnabled(groups[kind]);
        // Only kinds built with a copies box have one here.
        if (QSpinBox *copies = Copies.at(std::size_t(kind)))
            copies->setEnabled(on);
    }
}

void TPrintSettingsFrame::Load(const TSolutionPrintSettings &aSettings)
{
    const TPrintSettings p = aSettings.GetPrintSettings();
    PrintScheme->setChecked(p.PrintScheme);
    (p.PrintAllScheme ? AllSchemes : CurrentScheme)->setChecked(true);
    Sheets->setChecked(p.PrintSchemeForSheets);
    OffCuts->setChecked(p.PrintSchemeForOffCuts);
    SchemesOnSheet->setValue(p.SchemeOnSheet);
    OptimalizeLastSheet->setChecked(p.OptimalizeLastSheet);
    PrintFrame->setChecked(p.PrintFrame);
    WasteInScale->setChecked(p.PrintWasteInScale);
    CutSequence->setChecked(p.PrintCutSequence);
    InBlack->setChecked(p.PrintSchemeInBlack);
    LineWidth->setCurrentIndex(ClampLineWidthIndex(p.PrintLineIndex));
    VeneerLineWidth->setCurrentIndex(ClampLineWidthIndex(p.PrintVeneerLineIndex));
    const bool tables[] = {
        p.PrintSolutionValues,    p.PrintSchemeValues,     p.PrintElementsInList, p.PrintElementsOnSheets,
        p.PrintElementsOnOffCuts, p.PrintElementsOnScheme, p.PrintWaste};
    for (std::size_t i = 0; i < Tables.size(); ++i)
        Tables[i]->setChecked(tables[i]);
    // Set after the entries, so that loading never checks them all.
    const QSignalBlocker block(PrintTable);
    PrintTable->setChecked(p.PrintTable);
    CutOffsOnly->setChecked(p.PrintOnlyProductionWaste);
    PrintEtickets->setChecked(p.PrintEtickets);
    EticketsOnSheets->setChecked(p.PrintEticketsEleOnSheets);
    EticketsOnOffCuts->setChecked(p.PrintEticketsEleOnOffCuts);
    EticketsForWastes->setChecked(p.PrintEticketsOnlyForOffCuts);
    RotatePapier->setChecked(aSettings.GetEticketsSettings().ReplacePapierDimensions);

    TListOfMyPrinters &printers = TListOfMyPrinters::Instance();
    // TakePrintSettings runs on a copy and only its printer indexes are read; the orientations
    // come from the stored settings.
    TPrintSettings synced = p;
    printers.TakePrintSettings(synced);
    const int indexes[] = {synced.SchemePrintersIndex, synced.TablePrintersIndex, synced.EticketsPrintersIndex};
    const TPrinterOrientation orientations[] = {p.SchemePrintOrientation, p.TablePrintOrientation,
                                                p.EticketsPrintOrientation};
    for (int kind = 0; kind < kKindOfMyPrintersCount; ++kind) {
        Printers.at(std::size_t(kind))->setCurrentIndex(std::max(0, indexes[kind]));
        Orientations.at(std::size_t(kind))->setCurrentIndex(orientations[kind] == poLandscape ? 1 : 0);
    }
    Copies.at(kmpScheme)->setValue(p.SchemeCountOfCopies);
    Copies.at(kmpTable)->setValue(p.TableCountOfCopies);
    updateEnabled();
}

void TPrintSettingsFrame::Take(TSolutionPrintSettings &aSettings) const
{
    // Starts from the stored settings, so values the frame has no control for keep theirs.
    TPrintSettings p = aSettings.GetPrintSettings();
    p.PrintScheme = PrintScheme->isChecked();
    p.PrintAllScheme = AllSchemes->isChecked();
    p.PrintSchemeForSheets = Sheets->isChecked();
    p.PrintSchemeForOffCuts = OffCuts->isChecked();
    p.SchemeOnSheet = SchemesOnSheet->value();
    p.OptimalizeLastSheet = OptimalizeLastSheet->isChecked();
    p.PrintFrame = PrintFrame->isChecked();
    p.PrintWasteInScale = WasteInScale->isChecked();
    p.PrintCutSequence = CutSequence->isChecked();
    p.PrintSchemeInBlack = InBlack->isChecked();
    p.PrintLineIndex = LineWidth->currentIndex();
    p.PrintVeneerLineIndex = VeneerLineWidth->currentIndex();
    p.PrintTable = PrintTable->isChecked();
    bool *tables[] = {
        &p.PrintSolutionValues,    &p.PrintSchemeValues,     &p.PrintElementsInList, &p.PrintElementsOnSheets,
        &p.PrintElementsOnOffCuts, &p.PrintElementsOnScheme, &p.PrintWaste};
    for (std::size_t i = 0; i < Tables.size(); ++i)
        *tables[i] = Tables[i]->isChecked();
    p.PrintOnlyProductionWaste = CutOffsOnly->isChecked();
    p.PrintEtickets = PrintEtickets->isChecked();
    p.PrintEticketsEleOnSheets = EticketsOnSheets->isChecked();
    p.PrintEticketsEleOnOffCuts = EticketsOnOffCuts->isChecked();
    p.PrintEticketsOnlyForOffCuts = EticketsForWastes->isChecked();

    QString *names[] = {&p.SchemePrintersName, &p.TablePrintersName, &p.EticketsPrintersName};
    TPrinterOrientation *orientations[] = {&p.SchemePrintOrientation, &p.TablePrintOrientation,
                                           &p.EticketsPrintOrientation};
    for (int kind = 0; kind < kKindOfMyPrintersCount; ++kind) {
        *names[kind] = Printers.at(std::size_t(kind))->currentText();
        *orientations[kind] = Orientations.at(std::size_t(kind))->currentIndex() == 1 ? poLandscape : poPortrait;
    }
    p.SchemeCountOfCopies = Copies.at(kmpScheme)->value();
    p.TableCountOfCopies = Copies.at(kmpTable)->value();
    // Lets the printer list take the new choices before the settings are stored.
    TListOfMyPrinters::Instance().TakePrintSettings(p);
    aSettings.SetPrintSettings(p);
    aSettings.SetOptimalizeLastSheet(p.OptimalizeLastSheet);
    TEticketsSettings labels = aSettings.GetEticketsSettings();
    labels.ReplacePapierDimensions = RotatePapier->isChecked();
    aSettings.SetEticketsSettings(labels);
}

bool TPrintSettingsFrame::CheckForm()
{
    // A disabled field has nothing to check.
    if (!SelectionField->isEnabled())
        return true;
    std::vector<int> indexes;
    // An empty refusal means the text was accepted; otherwise it is the message shown beside the
    // field.
    const QString refusal = CheckSchemeSelection(SelectionField->text(), schemeCount(), indexes);
    if (refusal.isEmpty())
        return true;
    SelectionField->selectAll();
    SelectionField->setFocus();
    ShowFieldHint(SelectionField, text(TResString::IncorrectDataCaption), refusal);
    return false;
}

std::optional<std::vector<int>> TPrintSettingsFrame::Selection() const
{
    // std::nullopt when the field is disabled or its text is refused, so the request then holds no
    // selection.
    if (!SelectionField->isEnabled())
        return std::nullopt;
    std::vector<int> indexes;
    if (!CheckSchemeSelection(SelectionField->text(), schemeCount(), indexes).isEmpty())
        return std::nullopt;
    return indexes;
}

// ---- The dialog ------------------------------------------------------------------------------------

TPrintDialogForm::TPrintDialogForm(const ISolutionCursorPtr &aCursor, QWidget *aParent)
    : QDialog(aParent),
      fCursor(aCursor)
{
    setWindowTitle(text(TResString::PrintSettingsCaption));
    // Print and Preview default to the real print and preview; being members, they can be
    // replaced.
    Print = [](const TPrintRequest &aRequest) { return PrintJob(aRequest); };
    Preview = [](QWidget *aParent, const TPrintRequest &aRequest) { PreviewPrintJob(aParent, aRequest, false); };

    auto *layout = new QVBoxLayout(this);
    auto *scroll = new QScrollArea(this);
    fFrame = new TPrintSettingsFrame(aCursor, scroll);
    // The frame starts from the global print settings.
    fFrame->Load(*GetGlobalSettings()->GetSolutionPrintSettings());
    scroll->setWidget(fFrame);
    scroll->setWidgetResizable(true);
    layout->addWidget(scroll, 1);

    auto *buttons = new QDialogButtonBox(this);
    OkButton = buttons->addButton(text(TResString::ButtonOK), QDialogButtonBox::AcceptRole);
    CancelButton = buttons->addButton(text(TResString::ButtonCancel), QDialogButtonBox::RejectRole);
    PreviewButton = buttons->addButton(text(TResString::ButtonPreview), QDialogButtonBox::ActionRole);
    PrintButton = buttons->addButton(text(TResString::ButtonPrint), QDialogButtonBox::ActionRole);
    layout->addWidget(buttons);
    // OK stores the settings only; when the field's text is refused the dialog stays open.
    connect(OkButton, &QPushButton::clicked, this, [this] {
        if (takeValues())
            accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(PrintButton, &QPushButton::clicked, this, [this] {
        if (!takeValues())
            return;
        // fWasPrint is set, and the dialog accepted, only after the settings are stored.
        fWasPrint = true;
        Print(request());
        accept();
    });
    connect(PreviewButton, &QPushButton::clicked, this, [this] {
        if (!takeValues())
            return;
        fWasPrint = true;
        // PreviewPrintJob returns only once the preview is closed, so the dialog closes after it.
        Preview(this, request());
        accept();
    });

    // As tall as the frame wants, but never taller than the screen the owner is on.
    const QScreen *screen = aParent ? aParent->screen() : this->screen();
    // With no screen, 800 pixels stand in for its height. Example: a frame 1000 high on a screen
    // with 900 available gives min(1080, 900), so 900.
    const int available = screen ? screen->availableGeometry().height() : 800;
    const int scrollBar = scroll->verticalScrollBar()->sizeHint().width();
    resize(fFrame->sizeHint().width() + scrollBar + 48, std::min(fFrame->sizeHint().height() + 80, available));
    setMaximumHeight(available);
}

bool TPrintDialogForm::takeValues()
{
    if (!fFrame->CheckForm())
        return false;
    const ISolutionPrintSettingsPtr settings = GetGlobalSettings()->GetSolutionPrintSettings();
    fFrame->Take(*settings);
    return true;
}

TPrintRequest TPrintDialogForm::request() const
{
    TPrintRequest request;
    request.Cursor = fCursor;
    request.SelectedSchemes = fFrame->Selection();
    const ICutSolutionPtr solution = fCursor ? fCursor->GetCutSolution() : ICutSolutionPtr();
    // The export name is the task's name when there is a solution with a task; otherwise it stays
    // as TPrintRequest starts it.
    if (const ICutTaskPtr task = solution ? solution->GetCutTask() : ICutTaskPtr())
        request.ExportName = task->GetName();
    return request;
}

} // namespace kestrix
