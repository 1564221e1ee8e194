/*
 * Builds the rounding-method dialog and converts its radio buttons to and from
 * TOverPrecisionAction. The three buttons are laid out inside one group box above an OK/Cancel
 * row. Because they share that box, checking one unchecks the others. Method reads the buttons and
 * SetMethod checks one of them.
 */
#include "ui/uReducePrecisionForm.h"

#include "base/uResourceStrings.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kestrix {

TReducePrecisionForm::TReducePrecisionForm(QWidget *aParent)
    : TEasyForm(aParent),
      RoundUpButton(new QRadioButton(ResString(TResString::ReduceRoundUp))),
      RoundDownButton(new QRadioButton(ResString(TResString::ReduceRoundDown))),
      RoundMathButton(new QRadioButton(ResString(TResString::ReduceRoundMath))),
      OKButton(new QPushButton(ResString(TResString::ButtonOK), this)),
      CancelButton(new QPushButton(ResString(TResString::ButtonCancel), this))
{
    setObjectName(QStringLiteral("ReducePrecisionForm"));
    setWindowTitle(ResString(TResString::ReducePrecisionsCaption));
    auto *group = new QGroupBox(ResString(TResString::ReduceSelectMethod), this);
    auto *choices = new QVBoxLayout(group);
    for (QRadioButton *button : {RoundUpButton, RoundDownButton, RoundMathButton})
        choices->addWidget(button);
    // Round up starts checked, which is the same case Method and SetMethod fall back to.
    RoundUpButton->setChecked(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch(1);
    layout->addLayout(ButtonRow(OKButton, CancelButton));
    // The dialog keeps the size its contents need and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

TOverPrecisionAction TReducePrecisionForm::Method() const
{
    if (RoundDownButton->isChecked())
        return opaRoundDown;
    if (RoundMathButton->isChecked())
        return opaRoundMath;
    // Neither other button is checked, so the result is round up.
    return opaRoundUp;
}

void TReducePrecisionForm::SetMethod(TOverPrecisionAction aMethod)
{
    switch (aMethod) {
    case opaRoundDown: RoundDownButton->setChecked(true); break;
    case opaRoundMath: RoundMathButton->setChecked(true); break;
    // Any other value, including opaRoundUp, checks round up.
    default: RoundUpButton->setChecked(true); break;
    }
}

} // namespace kestrix
