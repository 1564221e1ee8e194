/*
 * The options dialog's implementation: the constructor builds four tab pages, each in a scroll
 * area, and sizes the dialog to fit them. SetSettings loads every page from the global settings
 * and records what each kind of printer had. GetSettings writes the pages back, each settings
 * group inside its own update bracket. The calls are meant to run as SetSettings, then exec, then
 * GetSettings only after OK, and showOptions arranges this. Any close other than OK puts the
 * recorded printers back through done.
 */
#include "ui/uApplicationPropertisForm.h"

#include "base/uObserved.h"
#include "base/uResourceStrings.h"
#include "drawing/uFontChangeManager.h"
#include "reports/uListOfPrinters.h"
#include "settings/uGlobalSettings.h"
#include "ui/uAllFontSettingsFrame.h"
#include "ui/uEticketsFieldsFrame.h"
#include "ui/uEticketsSettingsForm.h"
#include "ui/uGeneralOptionsFrame.h"
#include "ui/uPrintDialogForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrix {

namespace {

// Opens and always closes the font manager's bracket, whose closing notifies the windows.
class TFontChangeBracket
{
public:
    // The constructor calls BeginChange and the destructor calls EndChange, so the bracket closes
    // even if the code between them throws. Copying is deleted so that no second EndChange can
    // follow a single BeginChange.
    explicit TFontChangeBracket(IFontChangeManager &aFonts) : fFonts(aFonts) { fFonts.BeginChange(); }
    ~TFontChangeBracket() { fFonts.EndChange(); }
    TFontChangeBracket(const TFontChangeBracket &) = delete;
    TFontChangeBracket &operator=(const TFontChangeBracket &) = delete;

private:
    IFontChangeManager &fFonts;
};

// Runs the dialog modally and takes the values only after OK. With an update wrapper, the wrapper
// gets a callable that runs GetSettings, so every write happens inside the wrapper's own bracket.
// Any other result returns false and writes nothing.
bool showOptions(TApplicationPropertisForm &aForm, const TOptionsUpdate &aUpdate)
{
    if (aForm.exec() != QDialog::Accepted)
        return false;
    const auto take = [&aForm] { aForm.GetSettings(); };
    if (aUpdate)
        aUpdate(take);
    else
        take();
    return true;
}

} // namespace

TApplicationPropertisForm::TApplicationPropertisForm(QWidget *aOwner)
    : TValidatingForm(aOwner),
      Pages(new QTabWidget(this)),
      General(new TGeneralOptionsFrame),
      PrintSettings(new TPrintSettingsFrame(nullptr)),
      Etickiets(new TEtickietsOptionsFrame),
      Fonts(new TAllFontSettingsFrame),
      OKButton(new QPushButton(ResString(TResString::ButtonOK), this)),
      CancelButton(new QPushButton(ResString(TResString::ButtonCancel), this))
{
    setObjectName(QStringLiteral("ApplicationPropertisForm"));
    setWindowTitle(ResString(TResString::OpCaption));
    Pages->setObjectName(QStringLiteral("Pages"));
    Etickiets->setObjectName(QStringLiteral("EtickietsOptionsFrame"));
    PrintSettings->setObjectName(QStringLiteral("PrintSettingsFrame"));
    addPage(General, ResString(TResString::OpGeneralPage));
    addPage(PrintSettings, ResString(TResString::OpPrintPage));
    addPage(Etickiets, ResString(TResString::OpEtickietsPage));
    addPage(Fonts, ResString(TResString::OpFontsPage));
    // Routes the print page's label-settings action to editLabelSettings, so the label dialog
    // works on this dialog's label page and not on the stored settings.
    PrintSettings->SetLabelSettingsAction([this](QWidget *) { editLabelSettings(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Pages, 1);
    layout->addLayout(ButtonRow(OKButton, CancelButton));
    connect(OKButton, &QPushButton::clicked, this, &TApplicationPropertisForm::okClicked);
    // This must run last, because it reads each page's size hint and the dialog's own size hint,
    // which need all pages and the layout in place.
    fitToPages();
}

QScrollArea *TApplicationPropertisForm::addPage(QWidget *aFrame, const QString &aCaption)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(aFrame);
    Pages->addTab(scroll, aCaption);
    // fitToPages reads the front entry, so at least one page must be added before it runs.
    fScrolls.push_back(scroll);
    return scroll;
}

void TApplicationPropertisForm::fitToPages()
{
    // Wide enough that no page needs to scroll sideways; as tall as the tallest page wants, but never
    // taller than the screen the owner is on.
    int width = 0;
    int height = 0;
    for (const QScrollArea *scroll : fScrolls) {
        const QSize hint = scroll->widget()->sizeHint();
        width = std::max(width, hint.width());
        height = std::max(height, hint.height());
    }
    // Leaves room for a vertical scroll bar, so a page that scrolls up and down never has to
    // scroll sideways. Example: widest page 500, scroll bar 16, frame 0 gives a minimum width of
    // 516.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (QScrollArea *scroll : fScrolls)
        scroll->setMinimumWidth(width + scrollBar + 2 * scroll->frameWidth());
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : this->screen();
    // When no screen can be found, 800 pixels is used as the limit.
    const int available = screen ? screen->availableGeometry().height() : 800;
    // around is everything except the page area (tabs, buttons, margins). Example: a dialog hint
    // of 600 and a scroll area hint of 450 give 150. A tallest page of 700 then gives 850, which
    // is cut to 800 on a screen with 800 available.
    const int around = sizeHint().height() - fScrolls.front()->sizeHint().height();
    resize(sizeHint().width(), std::min(height + around, available));
    setMaximumHeight(available);
}

void TApplicationPropertisForm::SetSettings()
{
    const IGlobalSettingsPtr global = GetGlobalSettings();
    const ISolutionPrintSettingsPtr print = global->GetSolutionPrintSettings();
    const IDrawingSchemeSettingsPtr printDrawing = print->GetPrintDrawingSettings();
    // Records the printers before any page can change the printer store, so done can put them back
    // on Cancel.
    rememberPrinters();
    General->Load(*global->GetApplicationSettings(), *global->GetEngineSettings(), printDrawing->GetDrawLineInBlack());
    PrintSettings->Load(*print);
    Etickiets->SetSettings(print->GetEticketsSettings());
    Fonts->Load(*global->GetDrawingSettings(), printDrawing->GetColorForIndex(), print->GetPrintSettings(),
                *GetFontChangeManager());
}

void TApplicationPropertisForm::SetCustomMachineSettings(int aMachinePrecision, TOverPrecisionAction aAction,
                                                         bool aEnable)
{
    General->ShowMachine(aMachinePrecision, aAction, aEnable);
    // With aEnable false the engine values are marked as not to be written: GetSettings passes
    // !fCustomMachine to TakeEngine.
    fCustomMachine = !aEnable;
}

void TApplicationPropertisForm::GetSettings()
{
    const IGlobalSettingsPtr global = GetGlobalSettings();
    const ISolutionPrintSettingsPtr print = global->GetSolutionPrintSettings();
    const IDrawingSchemeSettingsPtr printDrawing = print->GetPrintDrawingSettings();
    // Read once, before the brackets, because this choice is written twice: in the print bracket
    // and again after the screen settings change.
    const bool printInScale = PrintSettings->WasteInScale->isChecked();
    {
        const TUpdateBracket bracket(print.get());
        PrintSettings->Take(*print);
        // Read after Take so the record already holds the print page's values. Only the table font
        // from the font page is changed before the record is stored back.
        TPrintSettings record = print->GetPrintSettings();
        Fonts->TakeTableFont(record);
        print->SetPrintSettings(record);
        printDrawing->SetScaleDrawing(printInScale);
        printDrawing->SetLineWidthIndex(PrintSettings->LineWidth->currentIndex());
        printDrawing->SetVeneerLineWidthIndex(PrintSettings->VeneerLineWidth->currentIndex());
        printDrawing->SetDrawLineInBlack(General->DrawLineInBlack());
        printDrawing->SetColorForIndex(Fonts->IndexLightness());

        // The exchange of paper length and width is the print page's "Rotate papier", just taken.
        TEticketsSettings labels = Etickiets->GetSettings();
        // Take already stored the rotate choice in the print settings' label record. Without this
        // line, the label page's older flag would overwrite it.
        labels.ReplacePapierDimensions = print->GetEticketsSettings().ReplacePapierDimensions;
        print->SetEticketsSettings(labels);
    }
    {
        const IApplicationSettingsPtr application = global->GetApplicationSettings();
        const TUpdateBracket bracket(application.get());
        General->TakeApplication(*application);
    }
    {
        const IEngineSettingsPtr engine = global->GetEngineSettings();
        const TUpdateBracket bracket(engine.get());
        General->TakeEngine(*engine, !fCustomMachine);
    }
    {
        const IDrawingSchemeSettingsPtr screen = global->GetDrawingSettings();
        const TUpdateBracket bracket(screen.get());
        Fonts->TakeSchemeFonts(*screen);
        TDescriptSettings descript = screen->GetDescriptSettings();
        descript.FontSettings = Fonts->TakeDescriptFont(descript.FontSettings);
        screen->SetDescriptSettings(descript);
    }
    // The printout follows the screen's scale switch whenever the screen's settings change, which they
    // just did: the print page's own choice has the last word.
    printDrawing->SetScaleDrawing(printInScale);
    {
        const IFontChangeManagerPtr fonts = GetFontChangeManager();
        // Program fonts are written last and inside the font bracket, so the windows are notified
        // once, after everything else is written.
        const TFontChangeBracket bracket(*fonts);
        Fonts->TakeProgramFonts(*fonts);
    }
}

void TApplicationPropertisForm::showEvent(QShowEvent *aEvent)
{
    TValidatingForm::showEvent(aEvent);
    // Each time the dialog is shown, it opens on the first page.
    Pages->setCurrentIndex(0);
}

void TApplicationPropertisForm::okClicked()
{
    // Invalid data keeps the dialog open; only a valid form is accepted.
    if (IsFormDataValid())
        accept();
}

void TApplicationPropertisForm::done(int aResult)
{
    // Any result other than Accepted (Cancel, Esc, closing the window) restores the printers.
    // After OK, the printers chosen stay.
    if (aResult != QDialog::Accepted)
        restorePrinters();
    TValidatingForm::done(aResult);
}

void TApplicationPropertisForm::editLabelSettings()
{
    TEticketsSettings labels = Etickiets->GetSettings();
    // The label dialog starts from the rotate checkbox's current state, and its result is copied
    // back to the checkbox, so the print page and the label page stay in step.
    labels.ReplacePapierDimensions = PrintSettings->RotatePapier->isChecked();
    // If the label dialog is cancelled, neither page changes.
    if (!TEticketsSettingsForm::Edit(labels, this))
        return;
    Etickiets->SetSettings(labels);
    PrintSettings->RotatePapier->setChecked(labels.ReplacePapierDimensions);
}

void TApplicationPropertisForm::rememberPrinters()
{
    TListOfMyPrinters &store = TListOfMyPrinters::Instance();
    const ISolutionPrintSettingsPtr print = GetGlobalSettings()->GetSolutionPrintSettings();
    // For each printer kind this records two things: what the printer store holds, and the driver
    // settings in the print settings.
    for (int kind = 0; kind < kKindOfMyPrintersCount; ++kind) {
        fPrinters.at(std::size_t(kind)).Store = store.GetPrinter(TKindOfMyPrinters(kind));
        fPrinters.at(std::size_t(kind)).Stored = print->GetPrinterDriver(TKindOfMyPrinters(kind));
    }
    fPrintersRemembered = true;
}

void TApplicationPropertisForm::restorePrinters()
{
    // If SetSettings never ran, nothing was recorded, and the default values are not written over
    // the real ones.
    if (!fPrintersRemembered)
        return;
    TListOfMyPrinters &store = TListOfMyPrinters::Instance();
    const ISolutionPrintSettingsPtr print = GetGlobalSettings()->GetSolutionPrintSettings();
    for (int kind = 0; kind < kKindOfMyPrintersCount; ++kind) {
        store.SetPrinter(TKindOfMyPrinters(kind), fPrinters.at(std::size_t(kind)).Store);
        print->SetPrinterDriver(TKindOfMyPrinters(kind), fPrinters.at(std::size_t(kind)).Stored);
    }
}

bool ShowApplicationOptions(QWidget *aOwner, const TOptionsUpdate &aUpdate)
{
    TApplicationPropertisForm form(aOwner);
    form.SetSettings();
    return showOptions(form, aUpdate);
}

bool ShowSolutionOptions(QWidget *aOwner, int aMachinePrecision, TOverPrecisionAction aAction,
                         const TOptionsUpdate &aUpdate)
{
    TApplicationPropertisForm form(aOwner);
    form.SetSettings();
    // Passing false shows the solution's precision as fixed and leaves the application's engine
    // settings unwritten.
    form.SetCustomMachineSettings(aMachinePrecision, aAction, false);
    return showOptions(form, aUpdate);
}

} // namespace kestrix
