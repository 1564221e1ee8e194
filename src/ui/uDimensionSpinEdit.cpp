/*
 * Wraps QAbstractSpinBox so that its line edit holds free text, which the arrows step as a length.
 * validate accepts every text and TextChanged passes on every edit, leaving all checks to the
 * form. stepBy parses the text, adds the spin increment and writes the result back as a length.
 */
#include "ui/uDimensionSpinEdit.h"

#include "model/uDimensionCalc.h"
#include "settings/uGlobalSettings.h"

#include <QLineEdit>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace kestrix {

namespace {

// Enough decimal places for any length: micrometres in metres.
constexpr int kAnyDecimals = 9;

} // namespace

TDimensionSpinEdit::TDimensionSpinEdit(QWidget *aParent) : QAbstractSpinBox(aParent)
{
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
    connect(lineEdit(), &QLineEdit::textChanged, this, &TDimensionSpinEdit::TextChanged);
}

QString TDimensionSpinEdit::Text() const
{
    return lineEdit()->text();
}

void TDimensionSpinEdit::SetText(const QString &aText)
{
    lineEdit()->setText(aText);
}

void TDimensionSpinEdit::stepBy(int aSteps)
{
    const IDimensionCalcPtr calc = GetDimensionCalc();
    std::int32_t value = 0;
    // Nine decimals let any typed precision parse; a text that does not parse starts from 0.
    if (!calc->ParseLength(Text(), kAnyDecimals, value))
        value = 0;
    const int increment = GetGlobalSettings()->GetApplicationSettings()->GetSpinIncrement();
    const std::int64_t step = calc->DisplayValueToLength(double(increment));
    // The sum is worked out in 64 bits and clamped to 0 to INT32_MAX, so large step counts cannot
    // overflow. For example, 5 with a step of 10 and aSteps −1 gives −5, which is clamped to 0.
    const std::int64_t next = std::clamp<std::int64_t>(std::int64_t(value) + std::int64_t(aSteps) * step, 0,
                                                       std::numeric_limits<std::int32_t>::max());
    SetText(calc->LengthText(std::int32_t(next)));
    selectAll();
}

QValidator::State TDimensionSpinEdit::validate(QString &, int &) const
{
    return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled TDimensionSpinEdit::stepEnabled() const
{
    // The arrows are off while the edit is read-only or disabled.
    if (isReadOnly() || !isEnabled())
        return StepNone;
    return StepUpEnabled | StepDownEnabled;
}

} // namespace kestrix
