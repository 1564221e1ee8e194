#pragma once
// The print settings: what a solution's print job holds (schemes, tables, labels), on which printers, in
// which orientation and how many copies. The frame edits them and also sits in the options dialog; the
// dialog around it prints, previews or just keeps them.

#include "reports/uPrintJob.h"
#include "settings/uSolutionPrintSettings.h"

#include <QDialog>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace kestrix {

class TPrintSettingsFrame : public QWidget
{
    Q_OBJECT

public:
    // aCursor: the solution being printed, for the selection field; may be null.
    explicit TPrintSettingsFrame(const ISolutionCursorPtr &aCursor, QWidget *aParent = nullptr);

    // Shows the print settings, the printout's scale switch and line widths, and the labels' paper turn.
    void Load(const TSolutionPrintSettings &aSettings);
    // Puts the values shown into aSettings; orientations and copies also into the printer store.
    void Take(TSolutionPrintSettings &aSettings) const;
    // Checks the selection field: shows the hint "Incorrect data" at it and returns false when refused.
    bool CheckForm();
    // The schemes to print: the selection while "Print selected scheme" is chosen (from 0), else none.
    std::optional<std::vector<int>> Selection() const;

    // The label settings dialog, opened by the labels' "Settings"; another window provides it.
    using TLabelSettingsHook = std::function<void(QWidget *aParent)>;
    static TLabelSettingsHook SetLabelSettingsHook(TLabelSettingsHook aHook);
    // What the labels' "Settings" does in this frame alone, before any hook: a dialog that holds the
    // label settings itself edits them there rather than in the stored settings.
    void SetLabelSettingsAction(TLabelSettingsHook aAction) { fLabelSettingsAction = std::move(aAction); }

    // The controls, for the tests.
    QCheckBox *PrintScheme = nullptr;
    QRadioButton *AllSchemes = nullptr;
    QCheckBox *Sheets = nullptr;
    QCheckBox *OffCuts = nullptr;
    QRadioButton *CurrentScheme = nullptr;
    QRadioButton *SelectedSchemes = nullptr;
    QLineEdit *SelectionField = nullptr;
    QSpinBox *SchemesOnSheet = nullptr;
    QCheckBox *OptimalizeLastSheet = nullptr;
    QCheckBox *PrintFrame = nullptr;
    QCheckBox *WasteInScale = nullptr;
    QCheckBox *CutSequence = nullptr;
    QCheckBox *InBlack = nullptr;
    QComboBox *LineWidth = nullptr;
    QComboBox *VeneerLineWidth = nullptr;
    QCheckBox *PrintTable = nullptr;
    // Solution report, scheme values, elements in list, on sheets, on off-cuts, on scheme, waste.
    std::array<QCheckBox *, 7> Tables{};
    QCheckBox *CutOffsOnly = nullptr;
    QCheckBox *PrintEtickets = nullptr;
    QCheckBox *EticketsOnSheets = nullptr;
    QCheckBox *EticketsOnOffCuts = nullptr;
    QCheckBox *EticketsForWastes = nullptr;
    QCheckBox *RotatePapier = nullptr;
    // Per kind of printer: the printer, the copies (none for labels), the orientation.
    std::array<QComboBox *, kKindOfMyPrintersCount> Printers{};
    std::array<QSpinBox *, kKindOfMyPrintersCount> Copies{};
    std::array<QComboBox *, kKindOfMyPrintersCount> Orientations{};
    std::array<QPushButton *, kKindOfMyPrintersCount> SetupButtons{};

private:
    QGroupBox *schemeGroup();
    QGroupBox *tableGroup();
    QGroupBox *labelGroup();
    void addPrinterControls(QGridLayout *aGrid, int aRow, TKindOfMyPrinters aKind, const QString &aCaption,
                            bool aCopies);
    void pageSetup(TKindOfMyPrinters aKind);
    void printTableSwitched(bool aOn);
    void updateEnabled();
    int schemeCount() const;

    ISolutionCursorPtr fCursor;
    TLabelSettingsHook fLabelSettingsAction;
};

class TPrintDialogForm : public QDialog
{
    Q_OBJECT

public:
    // Edits the solution print settings of the settings root for printing aCursor's solution.
    explicit TPrintDialogForm(const ISolutionCursorPtr &aCursor, QWidget *aParent = nullptr);

    TPrintSettingsFrame *Frame() const { return fFrame; }
    // The dialog printed or previewed.
    bool WasPrint() const { return fWasPrint; }

    QPushButton *OkButton = nullptr;
    QPushButton *CancelButton = nullptr;
    QPushButton *PreviewButton = nullptr;
    QPushButton *PrintButton = nullptr;

    // What Print and Preview do with the request; tests replace them.
    std::function<bool(const TPrintRequest &)> Print;
    std::function<void(QWidget *, const TPrintRequest &)> Preview;

private:
    // Takes the values into the settings and checks the form; false when refused.
    bool takeValues();
    TPrintRequest request() const;

    ISolutionCursorPtr fCursor;
    TPrintSettingsFrame *fFrame = nullptr;
    bool fWasPrint = false;
};

} // namespace kestrix
