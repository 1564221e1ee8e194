#pragma once
// "Over precision problem": asked before cutting an order whose net sizes are finer than the saw cuts.
// The user picks how to round them (up, down or by the mathematical rule) and whether to be asked again.

#include "engine/uCutOrderProcessing.h"
#include "ui/uEasyForm.h"

#include <optional>

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QRadioButton;

namespace kestrix {

class TOverPrecisionForm : public TEasyForm
{
    Q_OBJECT

public:
    explicit TOverPrecisionForm(QWidget *aParent = nullptr);

    // The rule opaDoNothing checks no choice; OK then still answers opaDoNothing.
    TOverPrecisionAnswer Answer() const;
    void SetAnswer(const TOverPrecisionAnswer &aAnswer);

    QRadioButton *const RoundUpButton;
    QRadioButton *const RoundDownButton;
    QRadioButton *const RoundMathButton;
    QCheckBox *const AlwaysAskBox;
    QPushButton *const OKButton;
    QPushButton *const CancelButton;

private:
    QButtonGroup *const fChoices;
};

// Shows the dialog modally, preset with aPreset; the answer after OK, empty after anything else.
std::optional<TOverPrecisionAnswer> AskOverPrecisionAction(const TOverPrecisionAnswer &aPreset,
                                                           QWidget *aParent = nullptr);

// The question for the machine-precision check, asked through the dialog over aParent.
TOverPrecisionQuestion OverPrecisionQuestion(QWidget *aParent);

} // namespace kestrix
