#pragma once
// The options dialog's general page: the display unit and precisions, the optimiser's pre-cut rules and
// the saw's precision, the search mode and threads, and two advanced switches. The saw's precision
// may be a solution's, shown without being editable.

#include "base/uCutTypes.h"
#include "settings/uApplicationSettings.h"
#include "settings/uEngineSettings.h"
#include "ui/uValidate.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace kestrix {

class TGeneralOptionsFrame : public QWidget, public IValidateData
{
    Q_OBJECT

public:
    explicit TGeneralOptionsFrame(QWidget *aParent = nullptr);

    // Shows the application's and the engine's settings and the printout's black switch.
    void Load(const TApplicationSettings &aApplication, const TEngineSettings &aEngine, bool aDrawLineInBlack);
    // Shows aPrecision (decimal places; above 2 shows 2) and aAction (opaDoNothing shows no entry);
    // the engine's controls are enabled only with aEnable.
    void ShowMachine(int aPrecision, TOverPrecisionAction aAction, bool aEnable);

    // The unit (a unit that neither button stands for stays while neither is checked), the zero
    // blending, the units on lists, the minus sheet count and the two precisions.
    void TakeApplication(TApplicationSettings &aSettings) const;
    // The three pre-cut switches and the redundant pre-cut reduction that follows from them; with
    // aWithMachine also the saw's precision and over-precision action; then the ask switch, the search
    // mode and the threads.
    void TakeEngine(TEngineSettings &aSettings, bool aWithMachine) const;
    bool DrawLineInBlack() const;

    // The action an entry text of the over-precision list stands for: the "lower" entry rounds down,
    // the "higher" one up, any other text (none chosen included) rounds to the nearest.
    static TOverPrecisionAction ActionOfEntry(const QString &aText);

    // Only the (hidden) clamps depth is checked: 0 to 300.
    bool ValidateAll(IValidateUI &aUI) override;
    bool ValidateControl(QWidget *aControl, IValidateUI &aUI) override;

    QRadioButton *MmRadioButton = nullptr;
    QRadioButton *CmRadioButton = nullptr;
    QCheckBox *ShowUnitOnListCheckBox = nullptr;
    QCheckBox *BlendNonImportantZerosCheckBox = nullptr;
    QLabel *SheetAndElePrecisionLabel = nullptr;
    QComboBox *SheetAndElePrecisionComboBox = nullptr;
    QLabel *VeneersPrecisionLabel = nullptr;
    QComboBox *VeneersPrecisionComboBox = nullptr;
    QCheckBox *MoveBaseToStripCheckBox = nullptr;
    QCheckBox *ExactLastBaseOnStripCheckBox = nullptr;
    QCheckBox *ExactBaseOnUnUsedMaterialCheckBox = nullptr;
    QLabel *WorkPrecisionLabel = nullptr;
    QComboBox *WorkPrecisionComboBox = nullptr;
    QLabel *WhatDoLabel = nullptr;
    QComboBox *WhatDoComboBox = nullptr;
    QCheckBox *ShowOverPrecisionAskWindowCheckBox = nullptr;
    QLabel *SearchModeLabel = nullptr;
    QComboBox *SearchModeComboBox = nullptr; // entries in TSearchMode order
    QLabel *ThreadsLabel = nullptr;
    QSpinBox *ThreadsSpinBox = nullptr; // 0 stands for every core
    QLabel *ClampsDepthLabel = nullptr;
    QSpinBox *ClampsDepthIntSpinEdit = nullptr;
    QCheckBox *UseMinusSheetCountCheckBox = nullptr;
    QCheckBox *DrawLineInBlackCheckBox = nullptr;

private:
    QGroupBox *unitGroup();
    QGroupBox *engineGroup();
    QGroupBox *advancedGroup();
    // Precise pre-cuts on unused materials only make sense with both strip rules on.
    void updateExactBaseOnUnUsedMaterial();
    void setEngineEnabled(bool aEnable);

    // The threads setting as read, which the box may show only approximately.
    int fLoadedThreads = 0;
};

} // namespace kestrix
