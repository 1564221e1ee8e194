#pragma once
// The content of the "Veneer" dialog: the name, thickness, report addition, design and colour of one
// veneer kind, with the checks of each field and the writing back into the kind.

#include "model/Kestrix_TLB.h"
#include "ui/uValidate.h"

#include <QWidget>

#include <cstdint>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace kestrix {

class TColorPickerFrame;
class TDimensionSpinEdit;

// The largest thickness of a veneer (10 mm) and the largest report addition (1 m).
inline constexpr std::int32_t kMaximumVeneerThickness = 10000;
inline constexpr std::int32_t kMaximumVeneerReportAdd = 1000000;

class TVeneerFrame : public QWidget, public IValidateData
{
    Q_OBJECT

public:
    explicit TVeneerFrame(QWidget *aParent = nullptr);

    // Shows aVeneer for editing, or, when it is null, a new kind with the default values. aList is the
    // list the kind belongs to (or is to be added to): names and designs are compared with its kinds.
    // With aItsDefault (the program's default veneer) the name and the thickness cannot be changed.
    void SetVeneer(const IVeneerPtr &aVeneer, const IListOfVeneerPtr &aList, bool aItsDefault);
    // The kind shown: the edited one, or the new one.
    IVeneerPtr GetVeneer() const { return fVeneer; }
    bool IsEditing() const { return fIsEditing; }
    // Writes the fields into the kind. Meant for a frame whose check passed: a field that does not read
    // as a value leaves that value of the kind as it was.
    void StoreInto(IVeneer &aVeneer) const;

    // The field that takes the focus when the dialog opens: the name, or the design when the name is locked.
    QWidget *FirstField() const;
    int DecimalsWidthQty() const { return fDecmialsWidthQty; }
    int DecimalsAddQty() const { return fDecmialsAddQty; }
    // The design chosen, -1 for none.
    int ChosenDesignIndex() const;

    bool ValidateAll(IValidateUI &aUI) override;
    bool ValidateControl(QWidget *aControl, IValidateUI &aUI) override;

    QLineEdit *const VeneerNameEdit;
    TDimensionSpinEdit *const VeneerWidthFloatSpinEdit;
    TDimensionSpinEdit *const ReportAddFloatSpinEdit;
    QLabel *const WidthUnitLabel;
    QLabel *const ReportAddUnitLabel;
    QComboBox *const VeneerDesignKindComboBox;
    QLabel *const VeenerDesigKindErrorLabel;
    QGroupBox *const WhatDoGroupBox;
    QCheckBox *const WhatDoCheckBox;
    QRadioButton *const TakeThicknessRadioButton;
    QRadioButton *const AddThicknessRadioButton;
    TColorPickerFrame *const ColorPickerFrame;

private:
    void buildLayout();
    void fillDesigns();
    void paintDesignSamples();
    void designChanged();
    void useWidthToggled(bool aChecked);

    bool checkName(IValidateUI &aUI) const;
    bool checkLength(TDimensionSpinEdit *aEdit, IValidateUI &aUI) const;
    bool checkDesign(IValidateUI &aUI) const;
    std::optional<std::int32_t> typedLength(const TDimensionSpinEdit *aEdit) const;

    IVeneerPtr fVeneer;
    IListOfVeneerPtr fVeneerList;
    bool fIsEditing = false;
    int fDecmialsWidthQty = 0;
    int fDecmialsAddQty = 0;
};

} // namespace kestrix
