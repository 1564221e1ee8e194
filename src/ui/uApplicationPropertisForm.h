#pragma once
// The options dialog: the application's settings on four pages (general, print settings, labels,
// fonts). It copies values between the settings groups, the font manager and its controls, and
// writes nothing until the caller takes the values after OK.

#include "base/uCutTypes.h"
#include "settings/uPrintSettingsTypes.h"
#include "ui/uEasyForm.h"

#include <array>
#include <functional>
#include <vector>

class QPushButton;
class QScrollArea;
class QTabWidget;

namespace kestrix {

class TAllFontSettingsFrame;
class TEtickietsOptionsFrame;
class TGeneralOptionsFrame;
class TPrintSettingsFrame;

class TApplicationPropertisForm : public TValidatingForm
{
    Q_OBJECT

public:
    explicit TApplicationPropertisForm(QWidget *aOwner = nullptr);

    // Fills every page from the current settings.
    void SetSettings();
    // Shows a solution's saw precision and over-precision action instead of the application's; with
    // aEnable false they (and the other engine controls) cannot be changed and are not written back.
    void SetCustomMachineSettings(int aMachinePrecision, TOverPrecisionAction aAction, bool aEnable);
    // Writes every page back, page by page: print settings, labels, application, engine, the scheme
    // drawing's fonts, the program's fonts.
    void GetSettings();

    bool CustomMachine() const { return fCustomMachine; }

    QTabWidget *Pages = nullptr;
    TGeneralOptionsFrame *General = nullptr;
    TPrintSettingsFrame *PrintSettings = nullptr;
    TEtickietsOptionsFrame *Etickiets = nullptr;
    TAllFontSettingsFrame *Fonts = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

    void done(int aResult) override;

protected:
    void showEvent(QShowEvent *aEvent) override;

private:
    QScrollArea *addPage(QWidget *aFrame, const QString &aCaption);
    void fitToPages();
    void okClicked();
    // The print page's label "Settings": the full label settings dialog over this dialog's label page.
    void editLabelSettings();
    // Choosing a printer or its paper takes effect in the printer store at once; Cancel puts back what
    // each kind of printout had.
    void rememberPrinters();
    void restorePrinters();

    bool fCustomMachine = false;
    std::vector<QScrollArea *> fScrolls;
    struct TPrinterChoice
    {
        TPrinterDriverSettings Store;
        TPrinterDriverSettings Stored;
    };
    std::array<TPrinterChoice, kKindOfMyPrintersCount> fPrinters{};
    bool fPrintersRemembered = false;
};

// What a window wraps around taking the values after OK: it gets the dialog's GetSettings to call
// inside its own update bracket. Without one, the values are taken directly.
using TOptionsUpdate = std::function<void(const std::function<void()> &aGetSettings)>;

// The "Options" command of a list window: the dialog, owned by aOwner, with the application's settings;
// on OK their new values are taken inside aUpdate. Returns whether the user confirmed.
bool ShowApplicationOptions(QWidget *aOwner, const TOptionsUpdate &aUpdate = {});
// The same for the scheme window: the saw precision and the over-precision action shown are those of
// the solution's cut task; they cannot be changed there and the application's stay as they are.
bool ShowSolutionOptions(QWidget *aOwner, int aMachinePrecision, TOverPrecisionAction aAction,
                         const TOptionsUpdate &aUpdate = {});

} // namespace kestrix
