/*
 * Gives a frame of the sheet dialog its shared field handling: the decimal places each length
 * field allows, reading typed lengths, refusals, and checking a field when the user leaves it.
 * ShowLength records each field's decimal count in fDecimals, and AllowedDecimals and TypedLength
 * read it back, so a value is parsed with the precision it was shown with. Fields passed to
 * WatchField are filtered here. While validate-on-exit is on, a focus-out queues a zero-delay call
 * to the virtual ValidateControl. The refusal helpers forward to RefuseControl and return its
 * result, so a check can return them directly.
 */
#include "ui/uValidatingFrame.h"

#include "base/uResourceStrings.h"
#include "model/uDimensionCalc.h"
#include "ui/uDimensionSpinEdit.h"

#include <QAbstractSpinBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace kestrix {

namespace {

// Enough decimal places for any length: micrometres in metres.
constexpr int kAnyDecimals = 9;

} // namespace

TValidatingFrame::TValidatingFrame(QWidget *aParent) : QWidget(aParent) {}

int TValidatingFrame::AllowedDecimals(const TDimensionSpinEdit *aEdit) const
{
    // A field never given a value through ShowLength falls back to the application's display
    // precision.
    return fDecimals.value(aEdit, GetDimensionCalc()->DisplayDecimals());
}

void TValidatingFrame::WatchField(QWidget *aField)
{
    aField->installEventFilter(this);
}

bool TValidatingFrame::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    if (aEvent->type() == QEvent::FocusOut && fValidateComponentsOnExit) {
        const auto reason = static_cast<QFocusEvent *>(aEvent)->reason();
        // Switching to another window or opening a menu does not leave the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            validateOnExit(static_cast<QWidget *>(aWatched));
    }
    // The event is only observed: the base answer is returned, so the field still handles its own
    // focus-out.
    return QWidget::eventFilter(aWatched, aEvent);
}

void TValidatingFrame::validateOnExit(QWidget *aField)
{
    // After the focus has settled: the check may hand the focus back to the field.
    QTimer::singleShot(0, this, [this, field = QPointer<QWidget>(aField)] {
        // The field may have been deleted, hidden or disabled before the queued call runs; the
        // QPointer turns null when the field is deleted.
        if (!field || !isVisible() || !field->isEnabled())
            return;
        TBalloonValidateUI ui(true);
        // ValidateControl is virtual, so the subclass's check of this field runs here; this base
        // accepts every field.
        ValidateControl(field, ui);
    });
}

void TValidatingFrame::ShowLength(TDimensionSpinEdit *aEdit, std::optional<std::int32_t> aValue)
{
    const IDimensionCalcPtr calc = GetDimensionCalc();
    const int decimals = calc->DisplayDecimals();
    // The field keeps the larger count, e.g. 2 display decimals and a value needing 3 allow 3. No
    // value resets the field to the display precision.
    fDecimals.insert(aEdit, aValue ? std::max(decimals, calc->NeededDecimals(*aValue)) : decimals);
    aEdit->SetText(aValue ? calc->LengthText(*aValue) : QString());
}

std::optional<std::int32_t> TValidatingFrame::TypedLength(const TDimensionSpinEdit *aEdit) const
{
    std::int32_t value = 0;
    // Surrounding spaces are trimmed before parsing; text with more decimals than the field allows
    // does not parse and gives no value.
    if (!GetDimensionCalc()->ParseLength(aEdit->Text().trimmed(), AllowedDecimals(aEdit), value))
        return std::nullopt;
    return value;
}

std::optional<std::int32_t> TValidatingFrame::AnyTypedLength(const TDimensionSpinEdit *aEdit)
{
    std::int32_t value = 0;
    // The field's own decimal count is ignored here, so a value typed too precisely still reads.
    if (!GetDimensionCalc()->ParseLength(aEdit->Text().trimmed(), kAnyDecimals, value))
        return std::nullopt;
    return value;
}

bool TValidatingFrame::Refuse(QWidget *aField, const QString &aTitle, const QString &aText, IValidateUI &aUI)
{
    return RefuseControl(aField, aTitle, aText, aUI);
}

bool TValidatingFrame::RefuseBounds(QWidget *aField, const QString &aTitle, const QString &aMessage,
                                    std::int64_t aMinimum, std::int64_t aMaximum, IValidateUI &aUI)
{
    const IDimensionCalcPtr calc = GetDimensionCalc();
    // The minimum fills the message's first placeholder and the maximum the second.
    return Refuse(aField, aTitle,
                  aMessage.arg(calc->LengthTextWithUnit64(aMinimum), calc->LengthTextWithUnit64(aMaximum)), aUI);
}

bool TValidatingFrame::CheckPrecision(TDimensionSpinEdit *aEdit, const QString &aTitle, IValidateUI &aUI) const
{
    // Any text TypedLength cannot read, whatever the cause, is refused with the precision message.
    if (TypedLength(aEdit))
        return true;
    return Refuse(aEdit, aTitle, ResString(TResString::PrecisionExceeded), aUI);
}

} // namespace kestrix
