/*
 * A dialog for one off-cut of a sheet's stock, built around an item frame with its structure check
 * box hidden. The caller passes the off-cut in with SetWaste, runs the dialog and reads the result
 * with GetWaste; OK accepts only when the form's data is valid.
 */
#include "ui/uWasteForm.h"

#include "base/uResourceStrings.h"
#include "ui/uItemFrame.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kestrix {

TWasteForm::TWasteForm(bool aItsNew, const IStorageSheetPtr &aSheet, QWidget *aParent)
    : TValidatingForm(aParent),
      WasteValueFrame(new TItemFrame(this)),
      OKButton(new QPushButton(ResString(aItsNew ? TResString::ButtonAdd : TResString::ButtonOK), this)),
      CancelButton(new QPushButton(ResString(TResString::ButtonCancel), this))
{
    setObjectName(QStringLiteral("WasteForm"));
    setWindowTitle(ResString(TResString::WastePropertiesCaption));
    WasteValueFrame->setObjectName(QStringLiteral("WasteValueFrame"));
    WasteValueFrame->SetSheet(aSheet, aItsNew);
    WasteValueFrame->StructureCheckBox->setVisible(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(WasteValueFrame);
    layout->addStretch(1);
    layout->addLayout(ButtonRow(OKButton, CancelButton));
    connect(OKButton, &QPushButton::clicked, this, &TWasteForm::okClicked);
}

void TWasteForm::SetWaste(const ICutWastePtr &aWaste)
{
    // Lowered before the count is shown, so that a count of 0 is shown as it is.
    WasteValueFrame->CountIntSpinEdit->setMinimum(0);
    WasteValueFrame->SetItem(aWaste);
}

ICutWastePtr TWasteForm::GetWaste()
{
    return Supports<ICutWaste>(WasteValueFrame->GetItem());
}

void TWasteForm::showEvent(QShowEvent *aEvent)
{
    TValidatingForm::showEvent(aEvent);
    WasteValueFrame->SetDoValidateComponentsOnExit(false);
    // Exit validation is off when the dialog opens, so checks do not fire while the user is still
    // filling in fields; focus starts in the name with its text selected, ready to be typed over.
    WasteValueFrame->NameEdit->setFocus(Qt::OtherFocusReason);
    WasteValueFrame->NameEdit->selectAll();
}

void TWasteForm::okClicked()
{
    const bool valid = IsFormDataValid();
    // After a failed OK, each field is checked as the user leaves it; a passing check accepts and
    // closes the dialog.
    WasteValueFrame->SetDoValidateComponentsOnExit(!valid);
    if (valid)
        accept();
}

} // namespace kestrix
