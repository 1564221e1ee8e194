/*
 * Builds the modal over-precision dialog and maps its three radio buttons and the always-ask box
 * to and from a TOverPrecisionAnswer. AskOverPrecisionAction presets the form with SetAnswer, runs
 * it, and reads Answer only after an accepted result. OverPrecisionQuestion wraps that call in a
 * callable that holds the parent through a QPointer, so the question can be asked after the parent
 * window has gone.
 */
#include "ui/uOverPrecisionForm.h"

#include "base/uResourceStrings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kestrix {

// The radio buttons are created without a parent; they get one when the constructor body adds them
// to the group box's layout.
TOverPrecisionForm::TOverPrecisionForm(QWidget *aParent)
    : TEasyForm(aParent),
      RoundUpButton(new QRadioButton(ResString(TResString::ReduceRoundUp))),
      RoundDownButton(new QRadioButton(ResString(TResString::ReduceRoundDown))),
      RoundMathButton(new QRadioButton(ResString(TResString::ReduceRoundMath))),
      AlwaysAskBox(new QCheckBox(ResString(TResString::OverPrecisionAlwaysAsk), this)),
      OKButton(new QPushButton(ResString(TResString::ButtonOK), this)),
      CancelButton(new QPushButton(ResString(TResString::ButtonCancel), this)),
      fChoices(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("OverPrecisionForm"));
    setWindowTitle(ResString(TResString::OverPrecisionCaption));
    auto *group = new QGroupBox(this);
    auto *choices = new QVBoxLayout(group);
    // Joining fChoices makes the three buttons mutually exclusive, which is what lets Answer treat
    // the one checked button as the action.
    for (QRadioButton *button : {RoundUpButton, RoundDownButton, RoundMathButton}) {
        fChoices->addButton(button);
        choices->addWidget(button);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(AlwaysAskBox);
    layout->addStretch(1);
    layout->addLayout(ButtonRow(OKButton, CancelButton));
    // SetFixedSize holds the dialog at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

TOverPrecisionAnswer TOverPrecisionForm::Answer() const
{
    TOverPrecisionAnswer answer;
    answer.AlwaysAsk = AlwaysAskBox->isChecked();
    // With no button checked, as after an opaDoNothing preset, no branch runs and Action keeps the
    // default that TOverPrecisionAnswer gives it.
    if (RoundUpButton->isChecked())
        answer.Action = opaRoundUp;
    else if (RoundDownButton->isChecked())
        answer.Action = opaRoundDown;
    else if (RoundMathButton->isChecked())
        answer.Action = opaRoundMath;
    return answer;
}

void TOverPrecisionForm::SetAnswer(const TOverPrecisionAnswer &aAnswer)
{
    AlwaysAskBox->setChecked(aAnswer.AlwaysAsk);
    switch (aAnswer.Action) {
    case opaRoundUp: RoundUpButton->setChecked(true); return;
    case opaRoundDown: RoundDownButton->setChecked(true); return;
    case opaRoundMath: RoundMathButton->setChecked(true); return;
    case opaDoNothing: break;
    }
    // An exclusive group never lets its last checked button go.
    fChoices->setExclusive(false);
    for (QAbstractButton *button : fChoices->buttons())
        button->setChecked(false);
    // Exclusivity is turned back on after clearing, so a later click again leaves exactly one
    // choice checked.
    fChoices->setExclusive(true);
}

std::optional<TOverPrecisionAnswer> AskOverPrecisionAction(const TOverPrecisionAnswer &aPreset, QWidget *aParent)
{
    TOverPrecisionForm form(aParent);
    form.SetAnswer(aPreset);
    // Any result other than Accepted, closing the window included, gives an empty optional and
    // Answer is not read.
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.Answer();
}

TOverPrecisionQuestion OverPrecisionQuestion(QWidget *aParent)
{
    // The question may be put later than it is made: a parent that has gone by then leaves none.
    QPointer<QWidget> parent = aParent;
    // The QPointer is copied into the lambda and converted back to a plain pointer at each call,
    // giving null once the parent is destroyed; the form then opens without a parent.
    return [parent](const TOverPrecisionAnswer &aPreset) { return AskOverPrecisionAction(aPreset, parent); };
}

} // namespace kestrix
