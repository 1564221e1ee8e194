/*
 * Shows a library sheet's material and settings in editable fields and writes them back. SetSheet
 * fills every field and keeps the shown material and the stored off-cut share. GetMaterial,
 * WriteMaterial and WriteSettings read the fields back; a length field that reads as no length
 * leaves the value already in the target. Changes to the length, the width or the reel box raise
 * SheetChanged. The length, width and count fields are checked through ValidateControl, and all of
 * them through ValidateAll; a count above the maximum is clamped by limitCount before it is read
 * or checked.
 */
#include "ui/uSheetFrame.h"

#include "base/uResourceStrings.h"
#include "model/uCutItem.h"
#include "model/uDimensionCalc.h"
#include "storage/uLibraryTextFile.h"
#include "ui/uDimensionSpinEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace kestrix {

namespace {

// The width of the name field in characters: long enough for a typical board name.
constexpr int kNameFieldCharacters = 30;

// A count field that lets the user type any count: one above its maximum is not refused key by key
// but made the maximum when the field is checked.
class TCountSpinBox : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;

protected:
    // QSpinBox::validate treats a number above the maximum as Invalid, which would block the
    // keystroke. Here it becomes Intermediate so typing goes on. For example, with a maximum of
    // 100000, typing "150000" parses and is above the maximum, so it is Intermediate; text that is
    // not a number stays Invalid.
    QValidator::State validate(QString &aInput, int &aPos) const override
    {
        const QValidator::State state = QSpinBox::validate(aInput, aPos);
        // Anything the base accepts or holds as Intermediate passes through unchanged.
        if (state != QValidator::Invalid)
            return state;
        bool number = false;
        const qlonglong value = aInput.trimmed().toLongLong(&number);
        return number && value > maximum() ? QValidator::Intermediate : state;
    }
    // Leaving the field with such a count shows the maximum rather than the smallest count.
    void fixup(QString &aInput) const override
    {
        bool number = false;
        const qlonglong value = aInput.trimmed().toLongLong(&number);
        if (number && value > maximum())
            aInput = textFromValue(maximum());
        else
            QSpinBox::fixup(aInput);
    }
};

} // namespace

// Every field is created with the frame as parent, so Qt deletes it with the frame.
TSheetFrame::TSheetFrame(QWidget *aParent)
    : TValidatingFrame(aParent),
      SheetNameEdit(new QLineEdit(this)),
      WidthSpinEdit(new TDimensionSpinEdit(this)),
      HeightSpinEdit(new TDimensionSpinEdit(this)),
      StructureCheckBox(new QCheckBox(ResString(TResString::ItemStructure), this)),
      ReelCheckBox(new QCheckBox(ResString(TResString::Reel), this)),
      SheetCountIntSpinEdit(new TCountSpinBox(this)),
      UseSheetRegistryCheckBox(new QCheckBox(ResString(TResString::UseSheetRegistry), this)),
      UseWasteStorgeCheckBox(new QCheckBox(ResString(TResString::UseWasteStorage), this)),
      WastePrecentIntSpinEdit(new QSpinBox(this)),
      UnitLabel(new QLabel(this))
{
    SheetNameEdit->setObjectName(QStringLiteral("SheetNameEdit"));
    WidthSpinEdit->setObjectName(QStringLiteral("WidthSpinEdit"));
    HeightSpinEdit->setObjectName(QStringLiteral("HeightSpinEdit"));
    StructureCheckBox->setObjectName(QStringLiteral("StructureCheckBox"));
    ReelCheckBox->setObjectName(QStringLiteral("ReelCheckBox"));
    SheetCountIntSpinEdit->setObjectName(QStringLiteral("SheetCountIntSpinEdit"));
    UseSheetRegistryCheckBox->setObjectName(QStringLiteral("UseSheetRegistryCheckBox"));
    UseWasteStorgeCheckBox->setObjectName(QStringLiteral("UseWasteStorgeCheckBox"));
    WastePrecentIntSpinEdit->setObjectName(QStringLiteral("WastePrecentIntSpinEdit"));
    UnitLabel->setObjectName(QStringLiteral("UnitLabel"));

    // The minimum width is the font's average character width times 30, so it follows the font in
    // use.
    SheetNameEdit->setMinimumWidth(SheetNameEdit->fontMetrics().averageCharWidth() * kNameFieldCharacters);
    // Zero is a valid count; the upper bound is the same maximum that limitCount and TCountSpinBox
    // clamp to.
    SheetCountIntSpinEdit->setRange(0, kMaximumSheetCount);
    // When the field is left, a value out of range becomes the nearest bound rather than the last
    // valid value.
    SheetCountIntSpinEdit->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    WastePrecentIntSpinEdit->setRange(0, 100);
    WastePrecentIntSpinEdit->setSuffix(QStringLiteral(" %"));
    // The unit symbol is set here and again in SetSheet, so a change of display unit shows once a
    // sheet is loaded.
    UnitLabel->setText(QLatin1Char('[') + GetDimensionCalc()->DisplayUnitSymbol() + QLatin1Char(']'));
    buildLayout();

    connect(WidthSpinEdit, &TDimensionSpinEdit::TextChanged, this, &TSheetFrame::SheetChanged);
    connect(HeightSpinEdit, &TDimensionSpinEdit::TextChanged, this, &TSheetFrame::SheetChanged);
    connect(ReelCheckBox, &QCheckBox::toggled, this, &TSheetFrame::SheetChanged);
    // This link acts only on toggles, so SetSheet sets the enabled state itself after it sets the
    // box.
    connect(UseWasteStorgeCheckBox, &QCheckBox::toggled, WastePrecentIntSpinEdit, &QSpinBox::setEnabled);
    // These three are the fields ValidateControl acts on; the name and the check boxes are never
    // checked.
    WatchField(WidthSpinEdit);
    WatchField(HeightSpinEdit);
    WatchField(SheetCountIntSpinEdit);
}

// The unit label spans rows 1 and 2 in column 2 and serves both lengths. The check boxes sit in
// column 3, and only column 1 takes extra width.
void TSheetFrame::buildLayout()
{
    auto *group = new QGroupBox(ResString(TResString::SheetGroup), this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(group);

    auto *layout = new QGridLayout(group);
    // Each label gets its field as buddy, so the label's mnemonic moves focus to that field.
    const auto label = [group](TResString aText, QWidget *aBuddy) {
        auto *result = new QLabel(ResString(aText), group);
        result->setBuddy(aBuddy);
        return result;
    };
    layout->addWidget(label(TResString::LabelItemName, SheetNameEdit), 0, 0);
    layout->addWidget(SheetNameEdit, 0, 1, 1, 3);
    layout->addWidget(label(TResString::LabelItemLength, WidthSpinEdit), 1, 0);
    layout->addWidget(WidthSpinEdit, 1, 1);
    layout->addWidget(UnitLabel, 1, 2, 2, 1);
    layout->addWidget(StructureCheckBox, 1, 3);
    layout->addWidget(label(TResString::LabelItemWidth, HeightSpinEdit), 2, 0);
    layout->addWidget(HeightSpinEdit, 2, 1);
    layout->addWidget(ReelCheckBox, 2, 3);
    layout->addWidget(label(TResString::LabelItemCount, SheetCountIntSpinEdit), 3, 0);
    layout->addWidget(SheetCountIntSpinEdit, 3, 1);
    layout->addWidget(UseSheetRegistryCheckBox, 3, 3);
    layout->addWidget(UseWasteStorgeCheckBox, 4, 0, 1, 2);
    auto *share = new QHBoxLayout;
    share->addWidget(label(TResString::LabelWasteStoragePrecent, WastePrecentIntSpinEdit));
    share->addWidget(WastePrecentIntSpinEdit);
    share->addStretch(1);
    layout->addLayout(share, 4, 3);
    layout->setColumnStretch(1, 1);
}

// With a null material the name is empty, both lengths show no value and the count is 1. With null
// settings every box is unchecked and the share is 0.
void TSheetFrame::SetSheet(const ICutMaterialPtr &aMaterial, const ISheetSettingsPtr &aSettings)
{
    fMaterial = aMaterial;
    UnitLabel->setText(QLatin1Char('[') + GetDimensionCalc()->DisplayUnitSymbol() + QLatin1Char(']'));
    SheetNameEdit->setText(aMaterial ? aMaterial->GetName() : QString());
    ShowLength(WidthSpinEdit, aMaterial ? std::optional<std::int32_t>(aMaterial->GetWidth()) : std::nullopt);
    ShowLength(HeightSpinEdit, aMaterial ? std::optional<std::int32_t>(aMaterial->GetHeight()) : std::nullopt);
    SheetCountIntSpinEdit->setValue(aMaterial ? aMaterial->GetCount() : 1);
    StructureCheckBox->setChecked(aSettings && aSettings->GetSheetStructur());
    ReelCheckBox->setChecked(aSettings && aSettings->GetItsReel());
    UseSheetRegistryCheckBox->setChecked(aSettings && aSettings->GetUseSheetRegistry());
    UseWasteStorgeCheckBox->setChecked(aSettings && aSettings->GetUseWasteStorage());
    // The exact stored share is kept because the field shows only whole percent. For example, 12.6
    // shows as 13.
    fWasteStoragePrecent = aSettings ? aSettings->GetWasteStoragePrecent() : 0;
    WastePrecentIntSpinEdit->setValue(int(std::lround(fWasteStoragePrecent)));
    WastePrecentIntSpinEdit->setEnabled(UseWasteStorgeCheckBox->isChecked());
}

std::int32_t TSheetFrame::TypedSheetLength() const
{
    return AnyTypedLength(WidthSpinEdit).value_or(0);
}

std::int32_t TSheetFrame::TypedSheetWidth() const
{
    return AnyTypedLength(HeightSpinEdit).value_or(0);
}

// The new material starts with the shown sheet's length and width, so a field that reads as no
// length keeps them. Without a shown sheet they stay 0. The name and count always come from the
// fields.
ICutMaterialPtr TSheetFrame::GetMaterial() const
{
    ICutMaterialPtr material = New<TCutMaterial>(QString(), 0, 0, 0, true);
    if (fMaterial) {
        material->SetWidth(fMaterial->GetWidth());
        material->SetHeight(fMaterial->GetHeight());
    }
    WriteMaterial(*material);
    return material;
}

void TSheetFrame::WriteMaterial(ICutMaterial &aMaterial) const
{
    // The count is clamped before it is read, so a typed value above the maximum is written as the
    // maximum.
    limitCount();
    TUpdateBracket<ICutItem> bracket(&aMaterial);
    // Trailing blanks of the name are dropped; leading ones stay.
    aMaterial.SetName(RightTrimmed(SheetNameEdit->text()));
    if (const auto length = TypedLength(WidthSpinEdit))
        aMaterial.SetWidth(*length);
    if (const auto width = TypedLength(HeightSpinEdit))
        aMaterial.SetHeight(*width);
    aMaterial.SetCount(SheetCountIntSpinEdit->value());
}

void TSheetFrame::WriteSettings(ISheetSettings &aSettings) const
{
    aSettings.SetSheetStructur(StructureCheckBox->isChecked());
    aSettings.SetItsReel(ReelCheckBox->isChecked());
    aSettings.SetUseSheetRegistry(UseSheetRegistryCheckBox->isChecked());
    aSettings.SetUseWasteStorage(UseWasteStorgeCheckBox->isChecked());
    const int share = WastePrecentIntSpinEdit->value();
    // The stored 12.6 is written back while the field still shows 13. A user change to 14 writes
    // 14.
    aSettings.SetWasteStoragePrecent(share == int(std::lround(fWasteStoragePrecent)) ? fWasteStoragePrecent : share);
}

bool TSheetFrame::ValidateAll(IValidateUI &aUI)
{
    limitCount();
    // A reel has no length to check, so only its width is checked. The && stops at the first
    // refusal, so the user sees one message at a time.
    return (ReelCheckBox->isChecked() || checkDimension(WidthSpinEdit, aUI)) && checkDimension(HeightSpinEdit, aUI);
}

bool TSheetFrame::ValidateControl(QWidget *aControl, IValidateUI &aUI)
{
    if (aControl == WidthSpinEdit)
        return ReelCheckBox->isChecked() || checkDimension(WidthSpinEdit, aUI);
    if (aControl == HeightSpinEdit)
        return checkDimension(HeightSpinEdit, aUI);
    // The count is only clamped here and never refused.
    if (aControl == SheetCountIntSpinEdit)
        limitCount();
    return true;
}

bool TSheetFrame::checkDimension(TDimensionSpinEdit *aEdit, IValidateUI &aUI) const
{
    const QString title = ResString(TResString::IncorrectSheetDimension);
    // A value that passes CheckPrecision is taken to hold a length, because the optional below is
    // read without a test.
    if (!CheckPrecision(aEdit, title, aUI))
        return false;
    const std::int32_t value = *TypedLength(aEdit);
    // Both bounds are inclusive.
    if (value >= kMinimumItemDimension && value <= kMaximumSheetDimension)
        return true;
    return RefuseBounds(aEdit, title, ResString(TResString::SheetDimensionOutOfBounds), kMinimumItemDimension,
                        kMaximumSheetDimension, aUI);
}

// A count above the field's maximum becomes the maximum without a word: the stock of a library sheet
// has no use for more, and a refusal would only make the user type a smaller number.
void TSheetFrame::limitCount() const
{
    bool number = false;
    // cleanText drops the prefix and suffix. Parsing as long long lets a count beyond int range
    // still compare, e.g. "250000" becomes 100000; text that is not a number leaves the field
    // alone.
    const qlonglong typed = SheetCountIntSpinEdit->cleanText().trimmed().toLongLong(&number);
    if (number && typed > SheetCountIntSpinEdit->maximum())
        SheetCountIntSpinEdit->setValue(SheetCountIntSpinEdit->maximum());
}

} // namespace kestrix
