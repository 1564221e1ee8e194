/*
 * Edits one cut item in a validating frame tied to a sheet: its name, its two dimensions, its
 * count and, for elements, the structure switch. SetSheet is expected before SetItem, since the
 * sheet's reel setting and the newness flag decide the decimals and the reel rule there. GetItem
 * writes the typed values back into the same item object inside an update bracket. On a reel
 * sheet, an off-cut whose name starts with an underscore has its length locked to the "Reel" text.
 * Validation checks each dimension against fixed or work-area bounds, then the count, and for
 * off-cuts finally the sheet's own dimension check.
 */
#include "ui/uItemFrame.h"

#include "base/uResourceStrings.h"
#include "model/uDimensionCalc.h"
#include "storage/uLibraryTextFile.h"
#include "ui/uDimensionSpinEdit.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <limits>

namespace kestrix {

namespace {

// Enough decimal places for any length: micrometres in metres.
constexpr int kAnyDecimals = 9;
// The width of the name field in characters: long enough for a typical part name.
constexpr int kNameFieldCharacters = 32;

QString lengthText(std::int32_t aValue)
{
    // A new off-cut comes with no size: its fields start empty rather than with a length no item may have.
    return aValue == 0 ? QString() : GetDimensionCalc()->LengthText(aValue);
}

// Two arrows, up and down: the two dimensions trade places.
QIcon swapIcon(const QColor &aColor)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(aColor, 1.5));
    // Left arrow: shaft from y 2 to 14 with its head at the top; the right arrow mirrors it with
    // its head at the bottom.
    painter.drawLine(QPointF(5, 2), QPointF(5, 14));
    painter.drawLine(QPointF(5, 2), QPointF(2, 5.5));
    painter.drawLine(QPointF(5, 2), QPointF(8, 5.5));
    painter.drawLine(QPointF(11, 2), QPointF(11, 14));
    painter.drawLine(QPointF(11, 14), QPointF(8, 10.5));
    painter.drawLine(QPointF(11, 14), QPointF(14, 10.5));
    return QIcon(pixmap);
}

} // namespace

TItemFrame::TItemFrame(QWidget *aParent)
    : TValidatingFrame(aParent),
      NameEdit(new QLineEdit(this)),
      WidthSpinEdit(new TDimensionSpinEdit(this)),
      HeightSpinEdit(new TDimensionSpinEdit(this)),
      CountIntSpinEdit(new QSpinBox(this)),
      StructureCheckBox(new QCheckBox(ResString(TResString::ItemStructure), this)),
      UnitLabel(new QLabel(this)),
      ChangeDimSpeedButton(new QToolButton(this)),
      fObserved(New<TObserved>())
{
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    WidthSpinEdit->setObjectName(QStringLiteral("WidthSpinEdit"));
    HeightSpinEdit->setObjectName(QStringLiteral("HeightSpinEdit"));
    CountIntSpinEdit->setObjectName(QStringLiteral("CountIntSpinEdit"));
    StructureCheckBox->setObjectName(QStringLiteral("StructureCheckBox"));
    UnitLabel->setObjectName(QStringLiteral("UnitLabel"));
    ChangeDimSpeedButton->setObjectName(QStringLiteral("ChangeDimSpeedButton"));
    NameEdit->setMinimumWidth(NameEdit->fontMetrics().averageCharWidth() * kNameFieldCharacters);
    // A count below 1 can never be typed; the upper end is the whole int range.
    CountIntSpinEdit->setRange(1, std::numeric_limits<int>::max());
    ChangeDimSpeedButton->setIcon(swapIcon(palette().color(QPalette::ButtonText)));
    ChangeDimSpeedButton->setToolTip(ResString(TResString::SwapDimensionsHint));
    // A speed button: clicked, never focused, so Tab and Enter walk past it.
    ChangeDimSpeedButton->setFocusPolicy(Qt::NoFocus);
    ChangeDimSpeedButton->setAutoRaise(true);
    // Set here and again in SetItem, so the label follows the display unit current when each item
    // is opened.
    UnitLabel->setText(QLatin1Char('[') + GetDimensionCalc()->DisplayUnitSymbol() + QLatin1Char(']'));
    buildLayout();

    // Only dimension edits notify the observers; SetItem and swapDimensions wrap their own writes
    // in an update bracket on fObserved.
    connect(WidthSpinEdit, &TDimensionSpinEdit::TextChanged, this, [this] { fObserved->Changed(); });
    connect(HeightSpinEdit, &TDimensionSpinEdit::TextChanged, this, [this] { fObserved->Changed(); });
    // Every name edit re-applies the reel rule, so typing or deleting a leading underscore locks
    // or frees the length.
    connect(NameEdit, &QLineEdit::textChanged, this, &TItemFrame::applyReelRule);
    connect(ChangeDimSpeedButton, &QToolButton::clicked, this, &TItemFrame::swapDimensions);
    // Leaving a dimension field checks it while validate-on-exit is on.
    WatchField(WidthSpinEdit);
    WatchField(HeightSpinEdit);
}

void TItemFrame::buildLayout()
{
    // Four rows. The name spans three columns. Length and width sit in column 1, with the unit
    // label and the swap button spanning both rows beside them. The count shares its row with the
    // structure switch. Only column 1 stretches.
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto label = [this](TResString aText, QWidget *aBuddy) {
        auto *result = new QLabel(ResString(aText), this);
        result->setBuddy(aBuddy);
        return result;
    };
    layout->addWidget(label(TResString::LabelItemName, NameEdit), 0, 0);
    layout->addWidget(NameEdit, 0, 1, 1, 3);
    layout->addWidget(label(TResString::LabelItemLength, WidthSpinEdit), 1, 0);
    layout->addWidget(WidthSpinEdit, 1, 1);
    layout->addWidget(UnitLabel, 1, 2, 2, 1);
    layout->addWidget(ChangeDimSpeedButton, 1, 3, 2, 1);
    layout->addWidget(label(TResString::LabelItemWidth, HeightSpinEdit), 2, 0);
    layout->addWidget(HeightSpinEdit, 2, 1);
    layout->addWidget(label(TResString::LabelItemCount, CountIntSpinEdit), 3, 0);
    layout->addWidget(CountIntSpinEdit, 3, 1);
    layout->addWidget(StructureCheckBox, 3, 2, 1, 2);
    layout->setColumnStretch(1, 1);
}

// Only stores; the sheet takes effect at the next SetItem and whenever validation or the reel rule
// consults it.
void TItemFrame::SetSheet(const IStorageSheetPtr &aSheet, bool aItsNew)
{
    fSheet = aSheet;
    fItsNew = aItsNew;
}

bool TItemFrame::itsElement() const
{
    // Elements are the items whose upper bounds come from the sheet's work area.
    return dynamic_cast<ICutElement *>(fItem.get()) != nullptr;
}

bool TItemFrame::itsReelOffCut() const
{
    // False without a sheet or its settings, and for anything that is not an off-cut.
    if (!dynamic_cast<ICutWaste *>(fItem.get()) || !fSheet)
        return false;
    const ISheetSettingsPtr settings = fSheet->GetSettings();
    return settings && settings->GetItsReel();
}

void TItemFrame::SetItem(const ICutItemPtr &aItem)
{
    fItem = aItem;
    const IDimensionCalcPtr calc = GetDimensionCalc();
    UnitLabel->setText(QLatin1Char('[') + calc->DisplayUnitSymbol() + QLatin1Char(']'));
    const auto *element = dynamic_cast<ICutElement *>(aItem.get());
    StructureCheckBox->setVisible(element != nullptr);
    StructureCheckBox->setChecked(element && element->GetStructure());
    // Opening an item never rounds it: a field allows as many decimals as the item's value needs.
    const int decimals = calc->DisplayDecimals();
    // Example: with 1 display decimal and a stored width needing 3, fDecimalWQty becomes 3; a new
    // item keeps the display decimals.
    fDecimalWQty = decimals;
    fDecimalHQty = decimals;
    if (aItem && !fItsNew) {
        fDecimalWQty = std::max(decimals, calc->NeededDecimals(aItem->GetWidth()));
        fDecimalHQty = std::max(decimals, calc->NeededDecimals(aItem->GetHeight()));
    }
    // Reset first so that applyReelRule below compares against an unlocked length and locks it
    // again for an underscore name.
    fLengthIsReel = false;
    WidthSpinEdit->setEnabled(true);
    ChangeDimSpeedButton->setEnabled(true);
    {
        TUpdateBracket<IObserved> bracket(fObserved.get());
        WidthSpinEdit->SetText(aItem ? lengthText(aItem->GetWidth()) : QString());
        HeightSpinEdit->SetText(aItem ? lengthText(aItem->GetHeight()) : QString());
    }
    // Without an item the count falls back to the box's minimum, 1.
    CountIntSpinEdit->setValue(aItem ? aItem->GetCount() : CountIntSpinEdit->minimum());
    NameEdit->setText(aItem ? aItem->GetName() : QString());
    // Called directly because setText emits textChanged only when the name differs from the
    // previous one; if the signal already ran, this call changes nothing.
    applyReelRule(NameEdit->text());
}

void TItemFrame::applyReelRule(const QString &aName)
{
    if (!itsReelOffCut())
        return;
    const bool reel = aName.startsWith(QLatin1Char('_'));
    // Acts only when the underscore state flips, so a name edit that keeps it leaves the typed
    // length untouched.
    if (reel != fLengthIsReel)
        setLengthIsReel(reel);
}

void TItemFrame::setLengthIsReel(bool aValue)
{
    fLengthIsReel = aValue;
    // Leaving the reel state empties the length field instead of restoring the earlier value.
    WidthSpinEdit->SetText(aValue ? ResString(TResString::Reel) : QString());
    WidthSpinEdit->setEnabled(!aValue);
    // "Reel" is no length to trade places with the width.
    ChangeDimSpeedButton->setEnabled(!aValue);
}

void TItemFrame::swapDimensions()
{
    if (fLengthIsReel)
        return;
    {
        TUpdateBracket<IObserved> bracket(fObserved.get());
        const QString length = WidthSpinEdit->Text();
        WidthSpinEdit->SetText(HeightSpinEdit->Text());
        HeightSpinEdit->SetText(length);
    }
    // The allowed decimals travel with the text, so a length opened with 3 decimals stays valid
    // once it is the width.
    std::swap(fDecimalWQty, fDecimalHQty);
    Q_EMIT DimensionsSwapped();
}

std::optional<std::int32_t> TItemFrame::typedLength(const TDimensionSpinEdit *aEdit, int aDecimals) const
{
    std::int32_t value = 0;
    // Empty when ParseLength rejects the text within aDecimals places; checkDimension reports that
    // with the precision-exceeded message.
    if (!GetDimensionCalc()->ParseLength(aEdit->Text(), aDecimals, value))
        return std::nullopt;
    return value;
}

ICutItemPtr TItemFrame::GetItem()
{
    if (!fItem)
        return nullptr;
    // Only fields that parse are written, so an unparsable dimension or count keeps the item's
    // stored value; callers are expected to validate first.
    TUpdateBracket<ICutItem> bracket(fItem.get());
    if (fLengthIsReel)
        fItem->SetWidth(kMinimumItemDimension);
    else if (const auto length = typedLength(WidthSpinEdit, fDecimalWQty))
        fItem->SetWidth(*length);
    if (const auto width = typedLength(HeightSpinEdit, fDecimalHQty))
        fItem->SetHeight(*width);
    if (CountIntSpinEdit->hasAcceptableInput())
        fItem->SetCount(CountIntSpinEdit->value());
    // Trailing spaces are dropped from the name.
    fItem->SetName(RightTrimmed(NameEdit->text()));
    if (auto *element = dynamic_cast<ICutElement *>(fItem.get()))
        element->SetStructure(StructureCheckBox->isChecked());
    return fItem;
}

TItemParametrs TItemFrame::GetItemParametrs() const
{
    TItemParametrs result;
    // Nine decimals let any typed length parse whatever the field's own limit; text that still
    // fails leaves the optional empty.
    result.Width =
        fLengthIsReel ? std::optional<std::int32_t>(kMinimumItemDimension) : typedLength(WidthSpinEdit, kAnyDecimals);
    result.Height = typedLength(HeightSpinEdit, kAnyDecimals);
    result.Structure = StructureCheckBox->isChecked();
    if (CountIntSpinEdit->hasAcceptableInput())
        result.Count = CountIntSpinEdit->value();
    return result;
}

bool TItemFrame::ValidateAll(IValidateUI &aUI)
{
    // Stops at the first refusal, in field order; the sheet check runs only after every field has
    // passed.
    return checkDimension(WidthSpinEdit, aUI) && checkDimension(HeightSpinEdit, aUI) && checkCount(aUI)
           && checkAgainstSheet(aUI);
}

bool TItemFrame::ValidateControl(QWidget *aControl, IValidateUI &aUI)
{
    if (aControl == WidthSpinEdit || aControl == HeightSpinEdit)
        return checkDimension(static_cast<TDimensionSpinEdit *>(aControl), aUI);
    if (aControl == CountIntSpinEdit)
        return checkCount(aUI);
    // Only the dimension and count fields have a check of their own; any other control passes.
    return true;
}

bool TItemFrame::refuseBounds(QWidget *aField, std::int32_t aMinimum, std::int32_t aMaximum, IValidateUI &aUI) const
{
    return RefuseBounds(aField, ResString(TResString::IncorrectDimensionValue),
                        ResString(TResString::DimensionOutOfBounds), aMinimum, aMaximum, aUI);
}

std::int32_t TItemFrame::maximumDimension(bool aLength) const
{
    // Non-elements, and items without a sheet, use the fixed kMaximumItemDimension.
    if (!itsElement() || !fSheet)
        return kMaximumItemDimension;
    const TMaterialSize area = fSheet->GetWorkArea();
    const ISheetSettingsPtr settings = fSheet->GetSettings();
    // A structured element on a structured sheet must fit its own axis: the length within the work
    // area's width, the width within its height. Otherwise either orientation may be used, so the
    // longer side bounds both fields. Example: a 2800 by 2070 area gives 2800 for each field.
    if (StructureCheckBox->isChecked() && settings && settings->GetSheetStructur())
        return aLength ? area.Width : area.Height;
    return std::max(area.Width, area.Height);
}

bool TItemFrame::checkDimension(TDimensionSpinEdit *aEdit, IValidateUI &aUI) const
{
    const bool length = aEdit == WidthSpinEdit;
    // A length showing "Reel" is always accepted.
    if (length && fLengthIsReel)
        return true;
    // Parses with the field's own decimal limit, set by SetItem and traded by a swap.
    const auto value = typedLength(aEdit, length ? fDecimalWQty : fDecimalHQty);
    if (!value)
        return Refuse(aEdit, ResString(TResString::IncorrectDimensionValue), ResString(TResString::PrecisionExceeded),
                      aUI);
    const std::int32_t maximum = maximumDimension(length);
    if (*value < kMinimumItemDimension || *value > maximum)
        return refuseBounds(aEdit, kMinimumItemDimension, maximum, aUI);
    return true;
}

bool TItemFrame::checkCount(IValidateUI &aUI) const
{
    // hasAcceptableInput rejects text the box cannot read, such as an empty field; the range test
    // repeats the box's own 1 to maximum bounds.
    const bool typed = CountIntSpinEdit->hasAcceptableInput();
    if (typed && CountIntSpinEdit->value() >= 1 && CountIntSpinEdit->value() <= CountIntSpinEdit->maximum())
        return true;
    return Refuse(CountIntSpinEdit, ResString(TResString::IncorrectCountValue),
                  ResString(TResString::CountMustBePositive), aUI);
}

// The sheet judges an off-cut as a whole; the fields have been checked one by one before.
bool TItemFrame::checkAgainstSheet(IValidateUI &aUI) const
{
    // Only off-cuts with a sheet reach this check; elements were already bounded by
    // maximumDimension.
    if (!dynamic_cast<ICutWaste *>(fItem.get()) || !fSheet)
        return true;
    const std::int32_t length =
        fLengthIsReel ? kMinimumItemDimension : typedLength(WidthSpinEdit, fDecimalWQty).value_or(0);
    const std::int32_t width = typedLength(HeightSpinEdit, fDecimalHQty).value_or(0);
    TDimensionCheck check;
    const TCutItemErrorStatusSet status = fSheet->CheckDimensions(length, width, false, false, check);
    if (status.Contains(ciesOK))
        return true;
    // A dimension error points at the first wrong field with that field's own bounds.
    if (status.Contains(ciesDim) && check.WidthWrong)
        return refuseBounds(WidthSpinEdit, check.Minimum, check.MaximumWidth, aUI);
    if (status.Contains(ciesDim) && check.HeightWrong)
        return refuseBounds(HeightSpinEdit, check.Minimum, check.MaximumHeight, aUI);
    // A general dimension problem is shown on the length field, quoting both maxima with their
    // unit.
    if (status.Contains(ciesSomethingWrongWithDim)) {
        const IDimensionCalcPtr calc = GetDimensionCalc();
        return Refuse(
            WidthSpinEdit, ResString(TResString::IncorrectDimensionValue),
            ResString(TResString::DimensionsNotValidForSheet)
                .arg(calc->LengthTextWithUnit(check.MaximumWidth), calc->LengthTextWithUnit(check.MaximumHeight)),
            aUI);
    }
    // Any other status without ciesOK refuses without showing a message.
    return false;
}

} // namespace kestrix
