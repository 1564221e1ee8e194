/*
 * Edits a sheet's automatic off-cut rule: a master switch and three criteria, each with its own
 * check box and field, with the area shown in square metres or square yards depending on the
 * display unit. SetAutoWasteValues fills the fields and keeps the values it showed together with
 * the unit divisor. GetAutoWasteValues builds a new value set from the fields and uses that same
 * divisor to turn the area back into square micrometres. Toggling any check box reruns the
 * enabling pass, so a field can be edited only while the switch and its own criterion are both on.
 */
#include "ui/uWasteAutoFrame.h"

#include "base/uResourceStrings.h"
#include "settings/uGlobalSettings.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kestrix {

namespace {

// Square micrometres per area unit; AreaUnitDivisor returns one of these two.
constexpr double kSquareMetre = 1e12;
constexpr double kSquareYard = 8.3612736e11;
// The area field shows three decimals and goes up to a million area units, so a stored area is
// rounded when shown; GetAutoWasteValues keeps the stored value while the field is left untouched.
constexpr int kAreaDecimals = 3;
constexpr double kLargestArea = 1e6;
constexpr int kLargestProportion = 10000;

TDimensionUnit displayUnit()
{
    return GetGlobalSettings()->GetApplicationSettings()->GetDimensionUnit();
}

bool metricArea(TDimensionUnit aUnit)
{
    // The service no-unit setting counts as metric here, so it also gets square metres.
    return aUnit == duMm || aUnit == duCm || aUnit == duM || aUnit == duServiceNoUnit;
}

} // namespace

double AreaUnitDivisor(TDimensionUnit aUnit)
{
    return metricArea(aUnit) ? kSquareMetre : kSquareYard;
}

QString AreaUnitText(TDimensionUnit aUnit)
{
    return ResString(metricArea(aUnit) ? TResString::UnitSqM : TResString::UnitSqYard);
}

TWasteAutoFrame::TWasteAutoFrame(QWidget *aParent)
    : TValidatingFrame(aParent),
      WasteAutoGroupBox(new QGroupBox(ResString(TResString::WasteAutoGroup), this)),
      AutoWasteCheckBox(new QCheckBox(ResString(TResString::AutoWaste), WasteAutoGroupBox)),
      AreaCheckBox(new QCheckBox(ResString(TResString::AreaCriterium), WasteAutoGroupBox)),
      AreaSpinEdit(new QDoubleSpinBox(WasteAutoGroupBox)),
      AreaUnitLabel(new QLabel(WasteAutoGroupBox)),
      PrecentCheckBox(new QCheckBox(ResString(TResString::PrecentCriterium), WasteAutoGroupBox)),
      PrecentIntSpinEdit(new QSpinBox(WasteAutoGroupBox)),
      ProportionalCheckBox(new QCheckBox(ResString(TResString::ProportionalCriterium), WasteAutoGroupBox)),
      NominatorIntSpinEdit(new QSpinBox(WasteAutoGroupBox)),
      DenominatorIntSpinEdit(new QSpinBox(WasteAutoGroupBox))
{
    WasteAutoGroupBox->setObjectName(QStringLiteral("WasteAutoGroupBox"));
    AutoWasteCheckBox->setObjectName(QStringLiteral("AutoWasteCheckBox"));
    AreaCheckBox->setObjectName(QStringLiteral("AreaCheckBox"));
    AreaSpinEdit->setObjectName(QStringLiteral("AreaSpinEdit"));
    AreaUnitLabel->setObjectName(QStringLiteral("AreaUnitLabel"));
    PrecentCheckBox->setObjectName(QStringLiteral("PrecentCheckBox"));
    PrecentIntSpinEdit->setObjectName(QStringLiteral("PrecentIntSpinEdit"));
    ProportionalCheckBox->setObjectName(QStringLiteral("ProportionalCheckBox"));
    NominatorIntSpinEdit->setObjectName(QStringLiteral("NominatorIntSpinEdit"));
    DenominatorIntSpinEdit->setObjectName(QStringLiteral("DenominatorIntSpinEdit"));
    AreaSpinEdit->setDecimals(kAreaDecimals);
    AreaSpinEdit->setRange(0, kLargestArea);
    AreaSpinEdit->setSingleStep(0.01);
    PrecentIntSpinEdit->setRange(0, 100);
    PrecentIntSpinEdit->setSuffix(QStringLiteral(" %"));
    NominatorIntSpinEdit->setRange(0, kLargestProportion);
    DenominatorIntSpinEdit->setRange(0, kLargestProportion);
    buildLayout();
    // Every check box reruns the enabling pass, and the call below sets the first state before any
    // value has been shown.
    for (QCheckBox *box : {AutoWasteCheckBox, AreaCheckBox, PrecentCheckBox, ProportionalCheckBox})
        connect(box, &QCheckBox::toggled, this, &TWasteAutoFrame::updateEnabled);
    updateEnabled();
}

void TWasteAutoFrame::buildLayout()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(WasteAutoGroupBox);

    auto *layout = new QGridLayout(WasteAutoGroupBox);
    layout->addWidget(AutoWasteCheckBox, 0, 0, 1, 4);
    layout->addWidget(AreaCheckBox, 1, 0);
    layout->addWidget(AreaSpinEdit, 1, 1);
    layout->addWidget(AreaUnitLabel, 1, 2, 1, 2);
    layout->addWidget(PrecentCheckBox, 2, 0);
    layout->addWidget(PrecentIntSpinEdit, 2, 1);
    layout->addWidget(ProportionalCheckBox, 3, 0);
    layout->addWidget(NominatorIntSpinEdit, 3, 1);
    layout->addWidget(new QLabel(QStringLiteral(":"), WasteAutoGroupBox), 3, 2);
    layout->addWidget(DenominatorIntSpinEdit, 3, 3);
    // Column 4 stays empty and takes all the extra width, so the fields keep their natural size at
    // the left.
    layout->setColumnStretch(4, 1);
    // The rules belong to the switch: indented under it.
    layout->setColumnMinimumWidth(0, 0);
    // The indent is three average character widths of each box's own font, so it grows with larger
    // fonts.
    for (QCheckBox *box : {AreaCheckBox, PrecentCheckBox, ProportionalCheckBox})
        box->setContentsMargins(box->fontMetrics().averageCharWidth() * 3, 0, 0, 0);
}

void TWasteAutoFrame::updateEnabled()
{
    // A criterion's check box is usable only while the switch is on, and its field only while both
    // the switch and that criterion are checked; unchecking the switch greys every field but
    // leaves their values as they are.
    const bool on = AutoWasteCheckBox->isChecked();
    AreaCheckBox->setEnabled(on);
    PrecentCheckBox->setEnabled(on);
    ProportionalCheckBox->setEnabled(on);
    AreaSpinEdit->setEnabled(on && AreaCheckBox->isChecked());
    PrecentIntSpinEdit->setEnabled(on && PrecentCheckBox->isChecked());
    NominatorIntSpinEdit->setEnabled(on && ProportionalCheckBox->isChecked());
    DenominatorIntSpinEdit->setEnabled(on && ProportionalCheckBox->isChecked());
}

void TWasteAutoFrame::SetAutoWasteValues(const TSheetAutoWasteValues &aValues)
{
    fShown = aValues;
    const TDimensionUnit unit = displayUnit();
    // The divisor is taken before the area is set and is kept for GetAutoWasteValues, so reading
    // back uses the same unit even if the display unit changes in between.
    fDivisor = AreaUnitDivisor(unit);
    AreaUnitLabel->setText(QLatin1Char('[') + AreaUnitText(unit) + QLatin1Char(']'));
    AutoWasteCheckBox->setChecked(aValues.UseWasteAutomat);
    AreaCheckBox->setChecked(aValues.UseAreaCriterium);
    AreaSpinEdit->setValue(aValues.SufWasteArea / fDivisor);
    // Read back from the field rather than computed, so it holds the value after the field's
    // rounding and clamping: a stored 1234567890123 square micrometres with the metric divisor
    // shows as 1.235.
    fShownArea = AreaSpinEdit->value();
    PrecentCheckBox->setChecked(aValues.UsePrecentCriterium);
    PrecentIntSpinEdit->setValue(aValues.SufWastePrecent);
    ProportionalCheckBox->setChecked(aValues.UseProportionalCriterium);
    NominatorIntSpinEdit->setValue(aValues.NominatorRelation);
    DenominatorIntSpinEdit->setValue(aValues.DeNominatorRelation);
    // toggled is emitted only when a box changes state, so this call also covers boxes that
    // already had their new state.
    updateEnabled();
}

TSheetAutoWasteValues TWasteAutoFrame::GetAutoWasteValues() const
{
    TSheetAutoWasteValues values;
    values.UseWasteAutomat = AutoWasteCheckBox->isChecked();
    values.UseAreaCriterium = AreaCheckBox->isChecked();
    values.UsePrecentCriterium = PrecentCheckBox->isChecked();
    values.UseProportionalCriterium = ProportionalCheckBox->isChecked();
    const double area = AreaSpinEdit->value();
    // An unchanged field keeps the exact stored area: with the example above, 1.235 still on show
    // returns 1234567890123 rather than 1235000000000. An edited area is converted with the
    // divisor of the last SetAutoWasteValues, or 1e12 before any call.
    values.SufWasteArea = area == fShownArea ? fShown.SufWasteArea : area * fDivisor;
    values.SufWastePrecent = PrecentIntSpinEdit->value();
    values.NominatorRelation = NominatorIntSpinEdit->value();
    values.DeNominatorRelation = DenominatorIntSpinEdit->value();
    return values;
}

} // namespace kestrix
