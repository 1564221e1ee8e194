#pragma once
// The rule by which a sheet keeps the off-cuts a cut produces: large enough by area, by share of the
// sheet's area, and not too slender.

#include "model/Kestrix_TLB.h"
#include "ui/uValidatingFrame.h"

class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QSpinBox;

namespace kestrix {

// Square micrometres in the area unit of a display unit: square metres for the metric units and for no
// unit, square yards for the others.
double AreaUnitDivisor(TDimensionUnit aUnit);
// "m2" or "sq yd".
QString AreaUnitText(TDimensionUnit aUnit);

class TWasteAutoFrame : public TValidatingFrame
{
    Q_OBJECT

public:
    explicit TWasteAutoFrame(QWidget *aParent = nullptr);

    // Shows the rule, its area in the area unit of the display unit.
    void SetAutoWasteValues(const TSheetAutoWasteValues &aValues);
    // The rule as the fields show it; an area still showing the stored one rounded stays as stored.
    TSheetAutoWasteValues GetAutoWasteValues() const;

    QGroupBox *const WasteAutoGroupBox;
    QCheckBox *const AutoWasteCheckBox;
    QCheckBox *const AreaCheckBox;
    QDoubleSpinBox *const AreaSpinEdit;
    QLabel *const AreaUnitLabel;
    QCheckBox *const PrecentCheckBox;
    QSpinBox *const PrecentIntSpinEdit;
    QCheckBox *const ProportionalCheckBox;
    QSpinBox *const NominatorIntSpinEdit;
    QSpinBox *const DenominatorIntSpinEdit;

private:
    void buildLayout();
    void updateEnabled();

    TSheetAutoWasteValues fShown;
    // The area field's value when the rule was shown: while it reads so, the stored area stands.
    double fShownArea = 0;
    double fDivisor = 1e12;
};

} // namespace kestrix
