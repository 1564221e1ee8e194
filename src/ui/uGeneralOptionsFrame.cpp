/*
 * Builds the general options page in three groups (unit, engine and advanced) and moves values
 * between the controls and the application and engine settings records. Load fills the controls
 * from the records, and TakeApplication and TakeEngine write them back; the machine precision and
 * rounding are written only when the caller asks for them. ShowMachine shows a given machine
 * precision and rounding and turns the engine controls on or off. The exact-base switch is enabled
 * only while both strip switches are enabled and checked. fLoadedThreads keeps the loaded thread
 * count, so a spin box the user did not touch writes that count back unchanged.
 */
#include "ui/uGeneralOptionsFrame.h"

#include "base/uResourceStrings.h"
#include "settings/uSystemLocale.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrix {

namespace {

// The decimal places the precision lists offer: whole millimetres, tenths, hundredths.
constexpr int kMaxPrecisionEntry = 2;
// What the clamps depth accepts, in millimetres; the spin box takes more so that the check has a say.
constexpr int kMaxClampsDepth = 300;
// For example, 500 can be entered and is then refused by ValidateControl, which accepts 0 to 300
// only.
constexpr int kClampsSpinLimit = 100000;

QString res(TResString aId)
{
    return ResString(aId);
}

// Names the widget after its field and returns it, so creating and naming fit in one expression.
template <class T> T *named(T *aWidget, const char *aName)
{
    aWidget->setObjectName(QLatin1String(aName));
    return aWidget;
}

// Builds any fixed list; its entry index is what Load and the Take methods map to settings, and it
// also builds the rounding and search mode lists.
QComboBox *precisionList(QWidget *aParent, const char *aName, std::initializer_list<QString> aEntries)
{
    auto *list = named(new QComboBox(aParent), aName);
    for (const QString &entry : aEntries)
        list->addItem(entry);
    return list;
}

// Maps a stored thread count to a value the spin box can show: zero or below becomes 0 (the
// all-cores text), and a count above kMaxOptimiserThreads is capped at it; for example, -3 shows
// as 0.
int shownThreads(int aSetting)
{
    return aSetting <= 0 ? 0 : std::min(aSetting, kMaxOptimiserThreads);
}

// Maps a number of decimal places to a list entry: 3 shows as hundredths (entry 2), and -1 as
// whole millimetres (entry 0).
int precisionEntry(int aDecimalPlaces)
{
    return std::clamp(aDecimalPlaces, 0, kMaxPrecisionEntry);
}

QLabel *buddyLabel(TResString aCaption, QWidget *aBuddy, QWidget *aParent)
{
    auto *label = new QLabel(res(aCaption), aParent);
    label->setBuddy(aBuddy);
    return label;
}

} // namespace

// The groups must exist before the width pass below, which reads their labels and lists.
TGeneralOptionsFrame::TGeneralOptionsFrame(QWidget *aParent) : QWidget(aParent)
{
    setObjectName(QStringLiteral("GeneralOptionsFrame"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(unitGroup());
    layout->addWidget(engineGroup());
    layout->addWidget(advancedGroup());
    layout->addStretch(1);

    // The captions of the precision lists share one column width and the lists one width, so that the
    // lists of both groups stand in one column.
    // The search mode and the threads stand in that column too; their fields keep their own widths.
    const std::initializer_list<QLabel *> captions = {SheetAndElePrecisionLabel, VeneersPrecisionLabel,
                                                      WorkPrecisionLabel};
    // The widest of the three precision captions and the widest of their lists set the two common
    // widths; buddy() is the list each caption was created for.
    int captionWidth = 0;
    int listWidth = 0;
    for (const QLabel *caption : captions) {
        captionWidth = std::max(captionWidth, caption->sizeHint().width());
        listWidth = std::max(listWidth, caption->buddy()->sizeHint().width());
    }
    // These two captions count toward the caption column only; their fields are not widened.
    for (const QLabel *caption : {SearchModeLabel, ThreadsLabel})
        captionWidth = std::max(captionWidth, caption->sizeHint().width());
    for (QLabel *caption : captions) {
        caption->setMinimumWidth(captionWidth);
        caption->buddy()->setMinimumWidth(listWidth);
    }
    SearchModeLabel->setMinimumWidth(captionWidth);
    ThreadsLabel->setMinimumWidth(captionWidth);

    // A change to either strip switch re-evaluates the exact-base switch; the direct call after
    // these connections sets its state before any Load.
    connect(MoveBaseToStripCheckBox, &QCheckBox::toggled, this, [this] { updateExactBaseOnUnUsedMaterial(); });
    connect(ExactLastBaseOnStripCheckBox, &QCheckBox::toggled, this, [this] { updateExactBaseOnUnUsedMaterial(); });
    updateExactBaseOnUnUsedMaterial();
}

QGroupBox *TGeneralOptionsFrame::unitGroup()
{
    auto *group = new QGroupBox(res(TResString::OpApplicationUnit), this);
    auto *grid = new QGridLayout(group);
    MmRadioButton = named(new QRadioButton(res(TResString::OpMilimeters), group), "MmRadioButton");
    CmRadioButton = named(new QRadioButton(res(TResString::OpCentimeters), group), "CmRadioButton");
    // The button group makes the two unit buttons exclusive.
    auto *units = new QButtonGroup(group);
    units->addButton(MmRadioButton);
    units->addButton(CmRadioButton);
    ShowUnitOnListCheckBox = named(new QCheckBox(res(TResString::OpShowUnitOnList), group), "ShowUnitOnListCheckBox");
    BlendNonImportantZerosCheckBox =
        named(new QCheckBox(res(TResString::OpBlendZeros), group), "BlendNonImportantZerosCheckBox");
    // Both unit lists share these entries, so entry i means i decimal places in each.
    const std::initializer_list<QString> entries = {res(TResString::OpPrecisionMm), res(TResString::OpPrecisionTenthMm),
                                                    res(TResString::OpPrecisionHundredthMm)};
    SheetAndElePrecisionComboBox = precisionList(group, "SheetAndElePrecisionComboBox", entries);
    VeneersPrecisionComboBox = precisionList(group, "VeneersPrecisionComboBox", entries);

    grid->addWidget(MmRadioButton, 0, 0);
    grid->addWidget(CmRadioButton, 0, 1);
    grid->addWidget(ShowUnitOnListCheckBox, 1, 0, 1, 3);
    grid->addWidget(BlendNonImportantZerosCheckBox, 2, 0, 1, 3);
    SheetAndElePrecisionLabel = buddyLabel(TResString::OpSheetAndElePrecision, SheetAndElePrecisionComboBox, group);
    VeneersPrecisionLabel = buddyLabel(TResString::OpVeneersPrecision, VeneersPrecisionComboBox, group);
    grid->addWidget(SheetAndElePrecisionLabel, 3, 0);
    grid->addWidget(SheetAndElePrecisionComboBox, 3, 1, Qt::AlignLeft);
    grid->addWidget(VeneersPrecisionLabel, 4, 0);
    grid->addWidget(VeneersPrecisionComboBox, 4, 1, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    return group;
}

QGroupBox *TGeneralOptionsFrame::engineGroup()
{
    auto *group = new QGroupBox(res(TResString::OpEngine), this);
    auto *grid = new QGridLayout(group);
    MoveBaseToStripCheckBox =
        named(new QCheckBox(res(TResString::OpMoveBaseToStrip), group), "MoveBaseToStripCheckBox");
    ExactLastBaseOnStripCheckBox =
        named(new QCheckBox(res(TResString::OpExactLastBase), group), "ExactLastBaseOnStripCheckBox");
    ExactBaseOnUnUsedMaterialCheckBox =
        named(new QCheckBox(res(TResString::OpExactBaseOnUnUsedMaterial), group), "ExactBaseOnUnUsedMaterialCheckBox");
    // The saw's precision is written with the system's decimal separator.
    const QString separator = SystemDecimalSeparator();
    // Commas in the tenth and hundredth entries are replaced with the system separator; the
    // whole-millimetre entry is used as it stands.
    WorkPrecisionComboBox =
        precisionList(group, "WorkPrecisionComboBox",
                      {res(TResString::OpMachinePrecisionMm),
                       res(TResString::OpMachinePrecisionTenthMm).replace(QLatin1Char(','), separator),
                       res(TResString::OpMachinePrecisionHundredthMm).replace(QLatin1Char(','), separator)});
    WorkPrecisionLabel = buddyLabel(TResString::OpWorkPrecision, WorkPrecisionComboBox, group);
    // The entries follow the order that ShowMachine maps opaRoundMath, opaRoundDown and opaRoundUp
    // to, index 0 to 2.
    WhatDoComboBox =
        precisionList(group, "WhatDoComboBox",
                      {res(TResString::OpRoundMath), res(TResString::OpRoundDown), res(TResString::OpRoundUp)});
    WhatDoLabel = buddyLabel(TResString::OpWhatDo, WhatDoComboBox, group);
    ShowOverPrecisionAskWindowCheckBox =
        named(new QCheckBox(res(TResString::OpShowOverPrecisionAsk), group), "ShowOverPrecisionAskWindowCheckBox");
    SearchModeComboBox =
        precisionList(group, "SearchModeComboBox", {res(TResString::OpSearchClassic), res(TResString::OpSearchDeep)});
    SearchModeLabel = buddyLabel(TResString::OpSearchMode, SearchModeComboBox, group);
    ThreadsSpinBox = named(new QSpinBox(group), "ThreadsSpinBox");
    ThreadsSpinBox->setRange(0, kMaxOptimiserThreads);
    // Value 0 shows the all-cores text instead of a number.
    ThreadsSpinBox->setSpecialValueText(res(TResString::OpThreadsAllCores));
    ThreadsLabel = buddyLabel(TResString::OpThreads, ThreadsSpinBox, group);
    ClampsDepthIntSpinEdit = named(new QSpinBox(group), "ClampsDepthIntSpinEdit");
    ClampsDepthIntSpinEdit->setRange(-kClampsSpinLimit, kClampsSpinLimit);
    ClampsDepthLabel = buddyLabel(TResString::OpClampsDepth, ClampsDepthIntSpinEdit, group);
    // The machine has no clamps setting yet: the field stays hidden and keeps no value.
    ClampsDepthIntSpinEdit->hide();
    ClampsDepthLabel->hide();

    grid->addWidget(MoveBaseToStripCheckBox, 0, 0, 1, 3);
    grid->addWidget(ExactLastBaseOnStripCheckBox, 1, 0, 1, 3);
    grid->addWidget(ExactBaseOnUnUsedMaterialCheckBox, 2, 0, 1, 3);
    grid->addWidget(WorkPrecisionLabel, 3, 0);
    grid->addWidget(WorkPrecisionComboBox, 3, 1, Qt::AlignLeft);
    // The rounding caption spans the row, with its list on the row below.
    grid->addWidget(WhatDoLabel, 4, 0, 1, 3);
    grid->addWidget(WhatDoComboBox, 5, 0, 1, 3, Qt::AlignLeft);
    grid->addWidget(ShowOverPrecisionAskWindowCheckBox, 6, 0, 1, 3);
    grid->addWidget(SearchModeLabel, 7, 0);
    grid->addWidget(SearchModeComboBox, 7, 1, Qt::AlignLeft);
    grid->addWidget(ThreadsLabel, 8, 0);
    grid->addWidget(ThreadsSpinBox, 8, 1, Qt::AlignLeft);
    grid->addWidget(ClampsDepthLabel, 9, 0);
    grid->addWidget(ClampsDepthIntSpinEdit, 9, 1);
    grid->setColumnStretch(2, 1);
    return group;
}

QGroupBox *TGeneralOptionsFrame::advancedGroup()
{
    auto *group = new QGroupBox(res(TResString::OpAdvanced), this);
    auto *box = new QVBoxLayout(group);
    UseMinusSheetCountCheckBox =
        named(new QCheckBox(res(TResString::OpUseMinusSheetCount), group), "UseMinusSheetCountCheckBox");
    DrawLineInBlackCheckBox =
        named(new QCheckBox(res(TResString::OpDrawLineInBlack), group), "DrawLineInBlackCheckBox");
    box->addWidget(UseMinusSheetCountCheckBox);
    box->addWidget(DrawLineInBlackCheckBox);
    return group;
}

void TGeneralOptionsFrame::Load(const TApplicationSettings &aApplication, const TEngineSettings &aEngine,
                                bool aDrawLineInBlack)
{
    // Neither button stands for the other units: then neither is checked.
    QButtonGroup *units = MmRadioButton->group();
    // Exclusivity is lifted while both buttons are set, because an exclusive group cannot uncheck
    // its checked button; for any unit other than mm and cm, both buttons end up unchecked.
    units->setExclusive(false);
    MmRadioButton->setChecked(aApplication.GetDimensionUnit() == duMm);
    CmRadioButton->setChecked(aApplication.GetDimensionUnit() == duCm);
    units->setExclusive(true);
    ShowUnitOnListCheckBox->setChecked(aApplication.GetShowUnitOnList());
    BlendNonImportantZerosCheckBox->setChecked(aApplication.GetBlendPlacesOnRightOfDelimiter());
    // Precisions outside 0 to 2 are clamped to the nearest entry.
    SheetAndElePrecisionComboBox->setCurrentIndex(precisionEntry(aApplication.GetDecimalPlacesPrecsionSheetsEle()));
    VeneersPrecisionComboBox->setCurrentIndex(precisionEntry(aApplication.GetDecimalPlacesPrecsionVeneers()));

    MoveBaseToStripCheckBox->setChecked(aEngine.GetMoveBasingToStrip());
    ExactLastBaseOnStripCheckBox->setChecked(aEngine.GetExactLastBase());
    ExactBaseOnUnUsedMaterialCheckBox->setChecked(aEngine.GetExactBaseOnUnUsedMaterial());
    // Load always enables the engine controls; the caller can call ShowMachine again with aEnable
    // false.
    ShowMachine(aEngine.GetDecimalPlacesPrecisonMachine(), aEngine.GetWhatToDoInOverPrecisionCase(), true);
    ShowOverPrecisionAskWindowCheckBox->setChecked(aEngine.GetShowAskWindowForMachineOverPrecsion());
    // Any search mode other than smDeep shows as classic.
    SearchModeComboBox->setCurrentIndex(aEngine.GetSearchMode() == smDeep ? 1 : 0);
    // A count the box cannot show (below 0 means every core, as 0 does) is shown as what a run makes
    // of it, and stays as written unless the user changes the box.
    fLoadedThreads = aEngine.GetOptimiserThreads();
    ThreadsSpinBox->setValue(shownThreads(fLoadedThreads));

    UseMinusSheetCountCheckBox->setChecked(aApplication.GetUseMinusSheetCount());
    DrawLineInBlackCheckBox->setChecked(aDrawLineInBlack);
}

void TGeneralOptionsFrame::ShowMachine(int aPrecision, TOverPrecisionAction aAction, bool aEnable)
{
    WorkPrecisionComboBox->setCurrentIndex(precisionEntry(aPrecision));
    // opaDoNothing has no entry, so index -1 leaves the list without a current item; if TakeEngine
    // is then called with aWithMachine, ActionOfEntry reads empty text and gives opaRoundMath.
    switch (aAction) {
    case opaRoundMath: WhatDoComboBox->setCurrentIndex(0); break;
    case opaRoundDown: WhatDoComboBox->setCurrentIndex(1); break;
    case opaRoundUp: WhatDoComboBox->setCurrentIndex(2); break;
    case opaDoNothing: WhatDoComboBox->setCurrentIndex(-1); break;
    }
    setEngineEnabled(aEnable);
}

// The exact-base switch is not in the list; it is recomputed last because its state depends on the
// strip switches' enabled state. The clamps field is not touched.
void TGeneralOptionsFrame::setEngineEnabled(bool aEnable)
{
    for (QWidget *control : std::initializer_list<QWidget *>{
             MoveBaseToStripCheckBox, ExactLastBaseOnStripCheckBox, ShowOverPrecisionAskWindowCheckBox,
             WorkPrecisionLabel, WorkPrecisionComboBox, WhatDoLabel, WhatDoComboBox, SearchModeLabel,
             SearchModeComboBox, ThreadsLabel, ThreadsSpinBox})
        control->setEnabled(aEnable);
    updateExactBaseOnUnUsedMaterial();
}

void TGeneralOptionsFrame::updateExactBaseOnUnUsedMaterial()
{
    // isEnabled also reflects the parent's state, so disabling the engine controls turns the
    // exact-base switch off even when both strip switches are checked.
    const auto on = [](const QCheckBox *aBox) { return aBox->isEnabled() && aBox->isChecked(); };
    ExactBaseOnUnUsedMaterialCheckBox->setEnabled(on(MoveBaseToStripCheckBox) && on(ExactLastBaseOnStripCheckBox));
}

// Maps the shown text by comparing it with the resource strings; any other text, including empty
// text, gives opaRoundMath.
TOverPrecisionAction TGeneralOptionsFrame::ActionOfEntry(const QString &aText)
{
    if (aText == res(TResString::OpRoundDown))
        return opaRoundDown;
    if (aText == res(TResString::OpRoundUp))
        return opaRoundUp;
    return opaRoundMath;
}

void TGeneralOptionsFrame::TakeApplication(TApplicationSettings &aSettings) const
{
    // When neither unit button is checked, the unit in aSettings stays as it was.
    if (CmRadioButton->isChecked())
        aSettings.SetDimensionUnit(duCm);
    else if (MmRadioButton->isChecked())
        aSettings.SetDimensionUnit(duMm);
    aSettings.SetBlendPlacesOnRightOfDelimiter(BlendNonImportantZerosCheckBox->isChecked());
    aSettings.SetShowUnitOnList(ShowUnitOnListCheckBox->isChecked());
    aSettings.SetUseMinusSheetCount(UseMinusSheetCountCheckBox->isChecked());
    // The list index is stored directly as the number of decimal places.
    aSettings.SetDecimalPlacesPrecsionSheetsEle(SheetAndElePrecisionComboBox->currentIndex());
    aSettings.SetDecimalPlacesPrecsionVeneers(VeneersPrecisionComboBox->currentIndex());
}

void TGeneralOptionsFrame::TakeEngine(TEngineSettings &aSettings, bool aWithMachine) const
{
    // The exact-base value is written from the box even while the box is disabled.
    aSettings.SetMoveBasingToStrip(MoveBaseToStripCheckBox->isChecked());
    aSettings.SetExactLastBase(ExactLastBaseOnStripCheckBox->isChecked());
    aSettings.SetExactBaseOnUnUsedMaterial(ExactBaseOnUnUsedMaterialCheckBox->isChecked());
    // Not a switch of its own: the reduction is on unless both strip rules are.
    aSettings.SetReduceRedundBaseCut(!(aSettings.GetMoveBasingToStrip() && aSettings.GetExactLastBase()));
    // Without aWithMachine, the record keeps its machine precision and rounding.
    if (aWithMachine) {
        aSettings.SetDecimalPlacesPrecisonMachine(WorkPrecisionComboBox->currentIndex());
        aSettings.SetWhatToDoInOverPrecisionCase(ActionOfEntry(WhatDoComboBox->currentText()));
    }
    aSettings.SetShowAskWindowForMachineOverPrecsion(ShowOverPrecisionAskWindowCheckBox->isChecked());
    // Entry 1 is deep search; any other index, including -1, stores classic.
    aSettings.SetSearchMode(SearchModeComboBox->currentIndex() == 1 ? smDeep : smClassic);
    const int threads = ThreadsSpinBox->value();
    // If the box still shows what the loaded count maps to, the loaded count is written back
    // unchanged: a loaded -1 shows as 0 and, left untouched, stays -1. Setting the box back to 0
    // by hand also keeps -1, because both map to 0.
    aSettings.SetOptimiserThreads(threads == shownThreads(fLoadedThreads) ? fLoadedThreads : threads);
}

bool TGeneralOptionsFrame::DrawLineInBlack() const
{
    return DrawLineInBlackCheckBox->isChecked();
}

// Only the clamps depth has a rule on this page.
bool TGeneralOptionsFrame::ValidateAll(IValidateUI &aUI)
{
    return ValidateControl(ClampsDepthIntSpinEdit, aUI);
}

bool TGeneralOptionsFrame::ValidateControl(QWidget *aControl, IValidateUI &aUI)
{
    // Any other control passes without a check.
    if (aControl != ClampsDepthIntSpinEdit)
        return true;
    const int depth = ClampsDepthIntSpinEdit->value();
    // Depths from 0 to kMaxClampsDepth inclusive pass: 300 passes, while 301 or -1 gets a message
    // at the field and the answer false.
    if (depth >= 0 && depth <= kMaxClampsDepth)
        return true;
    aUI.ShowMessage(ClampsDepthIntSpinEdit, res(TResString::OpIncorrectClampsDepth),
                    res(TResString::OpIncorrectClampsDepthText));
    return false;
}

} // namespace kestrix
