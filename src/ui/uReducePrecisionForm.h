#pragma once
// "Reduce precisions": how the sizes of items are brought to the display precision: up, down or by the
// mathematical rule. Up is offered first: a part cut a little larger can still be trimmed.

#include "base/uCutTypes.h"
#include "ui/uEasyForm.h"

class QPushButton;
class QRadioButton;

namespace kestrix {

class TReducePrecisionForm : public TEasyForm
{
    Q_OBJECT

public:
    explicit TReducePrecisionForm(QWidget *aParent = nullptr);

    // The chosen method: opaRoundUp, opaRoundDown or opaRoundMath.
    TOverPrecisionAction Method() const;
    void SetMethod(TOverPrecisionAction aMethod);

    QRadioButton *const RoundUpButton;
    QRadioButton *const RoundDownButton;
    QRadioButton *const RoundMathButton;
    QPushButton *const OKButton;
    QPushButton *const CancelButton;
};

} // namespace kestrix
