/*
 * Loads one veneer kind into the fields, checks them, and writes them back into the kind.
 * SetVeneer shows each length as its magnitude with as many decimals as the value needs, stored in
 * fDecmialsWidthQty and fDecmialsAddQty, which typedLength later uses to parse. The radio buttons
 * show the thickness's sign and the combo selects the design by item data. The combo, check box
 * and colour picker signals keep the shared-design warning, the radio buttons' enabled state and
 * the design samples in step. ValidateAll runs the field checks in order and stops at the first
 * refusal; StoreInto writes only enabled fields that read as values.
 */
#include "ui/uVeneerFrame.h"

#include "base/uResourceStrings.h"
#include "drawing/uVeneerDesigns.h"
#include "model/uDimensionCalc.h"
#include "model/uVeneer.h"
#include "ui/uColorPickerFrame.h"
#include "ui/uDimensionSpinEdit.h"
#include "ui/uVeneerDesignSample.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace kestrix {

namespace {

// The width of the name field in characters: long enough for a typical edge band's name.
constexpr int kNameFieldCharacters = 36;
// The width of the sample strip of a design in the design choice, in average characters.
constexpr int kSampleCharacters = 12;

// The size of a length, as the fields show it (the sign is the radio buttons' business).
std::int32_t magnitude(std::int32_t aValue)
{
    // std::abs of the lowest int32 overflows, so that value maps to the highest instead; e.g. -250
    // gives 250.
    return aValue == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max()
                                                              : std::abs(aValue);
}

// aValue in the display unit with exactly aDecimals decimal places and the user's decimal separator, the
// way the checks read it back.
QString fieldText(std::int32_t aValue, int aDecimals)
{
    const IDimensionCalcPtr calc = GetDimensionCalc();
    // The 'f' format always prints a dot and exactly aDecimals places, e.g. 0.5 with 2 gives
    // "0.50", which becomes "0,50" when the separator is a comma.
    QString text = QString::number(calc->LengthToDisplayValue(aValue), 'f', aDecimals);
    return text.replace(QLatin1Char('.'), calc->DecimalSeparator());
}

QString unitText()
{
    return QLatin1Char('[') + GetDimensionCalc()->DisplayUnitSymbol() + QLatin1Char(']');
}

} // namespace

TVeneerFrame::TVeneerFrame(QWidget *aParent)
    : QWidget(aParent),
      VeneerNameEdit(new QLineEdit(this)),
      VeneerWidthFloatSpinEdit(new TDimensionSpinEdit(this)),
      ReportAddFloatSpinEdit(new TDimensionSpinEdit(this)),
      WidthUnitLabel(new QLabel(unitText(), this)),
      ReportAddUnitLabel(new QLabel(unitText(), this)),
      VeneerDesignKindComboBox(new QComboBox(this)),
      VeenerDesigKindErrorLabel(new QLabel(this)),
      WhatDoGroupBox(new QGroupBox(this)),
      WhatDoCheckBox(new QCheckBox(ResString(TResString::VeneerUseThickness), WhatDoGroupBox)),
      TakeThicknessRadioButton(new QRadioButton(ResString(TResString::VeneerTakeThickness), WhatDoGroupBox)),
      AddThicknessRadioButton(new QRadioButton(ResString(TResString::VeneerAddThickness), WhatDoGroupBox)),
      ColorPickerFrame(new TColorPickerFrame(this)),
      fVeneer(New<TVeneer>())
{
    setObjectName(QStringLiteral("VeneerFrame"));
    VeneerNameEdit->setObjectName(QStringLiteral("VeneerNameEdit"));
    VeneerWidthFloatSpinEdit->setObjectName(QStringLiteral("VeneerWidthFloatSpinEdit"));
    ReportAddFloatSpinEdit->setObjectName(QStringLiteral("ReportAddFloatSpinEdit"));
    WidthUnitLabel->setObjectName(QStringLiteral("WidthUnitLabel"));
    ReportAddUnitLabel->setObjectName(QStringLiteral("ReportAddUnitLabel"));
    VeneerDesignKindComboBox->setObjectName(QStringLiteral("VeneerDesignKindComboBox"));
    VeenerDesigKindErrorLabel->setObjectName(QStringLiteral("VeenerDesigKindErrorLabel"));
    WhatDoGroupBox->setObjectName(QStringLiteral("WhatDoGroupBox"));
    WhatDoCheckBox->setObjectName(QStringLiteral("WhatDoCheckBox"));
    TakeThicknessRadioButton->setObjectName(QStringLiteral("TakeThicknessRadioButton"));
    AddThicknessRadioButton->setObjectName(QStringLiteral("AddThicknessRadioButton"));
    // The width is counted in the field's own average characters, so it follows its font.
    VeneerNameEdit->setMinimumWidth(VeneerNameEdit->fontMetrics().averageCharWidth() * kNameFieldCharacters);
    // Room for the warning's two lines is kept, so the dialog does not change its size when it comes.
    VeenerDesigKindErrorLabel->setWordWrap(true);
    VeenerDesigKindErrorLabel->setMinimumHeight(VeenerDesigKindErrorLabel->fontMetrics().lineSpacing() * 2);
    VeenerDesigKindErrorLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Only the label's own palette turns red, so only the warning text changes colour.
    QPalette warning = VeenerDesigKindErrorLabel->palette();
    warning.setColor(QPalette::WindowText, Qt::red);
    VeenerDesigKindErrorLabel->setPalette(warning);
    buildLayout();
    // The combo is filled before the signals are connected, so filling it does not run
    // designChanged.
    fillDesigns();

    connect(VeneerDesignKindComboBox, &QComboBox::currentIndexChanged, this, &TVeneerFrame::designChanged);
    connect(WhatDoCheckBox, &QCheckBox::toggled, this, &TVeneerFrame::useWidthToggled);
    connect(ColorPickerFrame, &TColorPickerFrame::ColorChanged, this, &TVeneerFrame::paintDesignSamples);
    // Fills the fields with a new kind's defaults, so the frame is never empty.
    SetVeneer(nullptr, nullptr, false);
}

void TVeneerFrame::buildLayout()
{
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    // The buddy lets a label's mnemonic move the focus to its field.
    const auto label = [this](TResString aText, QWidget *aBuddy) {
        auto *result = new QLabel(ResString(aText), this);
        result->setBuddy(aBuddy);
        return result;
    };
    grid->addWidget(label(TResString::VeneerNameLabel, VeneerNameEdit), 0, 0);
    // The name spans both columns because it has no unit label.
    grid->addWidget(VeneerNameEdit, 0, 1, 1, 2);
    grid->addWidget(label(TResString::VeneerThicknessLabel, VeneerWidthFloatSpinEdit), 1, 0);
    grid->addWidget(VeneerWidthFloatSpinEdit, 1, 1);
    grid->addWidget(WidthUnitLabel, 1, 2);
    grid->addWidget(label(TResString::VeneerReportAddLabel, ReportAddFloatSpinEdit), 2, 0);
    grid->addWidget(ReportAddFloatSpinEdit, 2, 1);
    grid->addWidget(ReportAddUnitLabel, 2, 2);
    grid->addWidget(label(TResString::VeneerDesignKind, VeneerDesignKindComboBox), 3, 0);
    grid->addWidget(VeneerDesignKindComboBox, 3, 1, 1, 2);
    grid->addWidget(VeenerDesigKindErrorLabel, 4, 1, 1, 2);
    grid->setColumnStretch(1, 1);

    // The radio buttons sit under the check box's text: they say how the checked thickness is used.
    auto *group = new QGridLayout(WhatDoGroupBox);
    // The indent is the check box's indicator plus its label spacing, so the radio buttons line up
    // under the check box's text.
    const int indent = WhatDoCheckBox->style()->pixelMetric(QStyle::PM_IndicatorWidth)
                       + WhatDoCheckBox->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    group->addWidget(WhatDoCheckBox, 0, 0, 1, 2);
    group->addWidget(TakeThicknessRadioButton, 1, 1);
    group->addWidget(AddThicknessRadioButton, 2, 1);
    group->setColumnMinimumWidth(0, indent);
    group->setColumnStretch(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(grid);
    layout->addWidget(WhatDoGroupBox);
    layout->addWidget(ColorPickerFrame);
}

// Every design the program can draw, each shown as its sample.
void TVeneerFrame::fillDesigns()
{
    VeneerDesignKindComboBox->clear();
    // Only indices VeneerDesign accepts get a row, so a row need not equal its design index;
    // lookups go through the item data.
    for (int index = 0; index < kVeneerDesignCount; ++index)
        if (VeneerDesign(index))
            VeneerDesignKindComboBox->addItem(QString::number(index), index);
    const QFontMetrics metrics = VeneerDesignKindComboBox->fontMetrics();
    // Icons are twelve average characters wide and one text line high.
    VeneerDesignKindComboBox->setIconSize(QSize(metrics.averageCharWidth() * kSampleCharacters, metrics.height()));
    paintDesignSamples();
}

// The samples are drawn in the colour chosen for the kind, so the user sees the design as it will print.
void TVeneerFrame::paintDesignSamples()
{
    const QSize size = VeneerDesignKindComboBox->iconSize();
    const TColor color = ColorPickerFrame->GetColor();
    for (int row = 0; row < VeneerDesignKindComboBox->count(); ++row) {
        // The design index is read from the item data, since rows may skip indices.
        const int index = VeneerDesignKindComboBox->itemData(row).toInt();
        // Pixmaps at ratios 1, 1.5 and 2 give the icon a sharp sample on screens of those pixel
        // ratios.
        QIcon icon;
        for (qreal ratio : {1.0, 1.5, 2.0})
            icon.addPixmap(VeneerDesignSamplePixmap(index, color, size, ratio));
        VeneerDesignKindComboBox->setItemIcon(row, icon);
    }
}

void TVeneerFrame::SetVeneer(const IVeneerPtr &aVeneer, const IListOfVeneerPtr &aList, bool aItsDefault)
{
    fVeneerList = aList;
    // Only a kind that already exists is editing; checkName uses this to allow its current name.
    fIsEditing = aVeneer != nullptr;
    // A null kind becomes a fresh TVeneer, so its default values are shown.
    fVeneer = aVeneer ? aVeneer : IVeneerPtr(New<TVeneer>());
    const IDimensionCalcPtr calc = GetDimensionCalc();
    // Only the magnitude goes into the fields; the thickness's sign is shown by the radio buttons.
    const std::int32_t width = magnitude(fVeneer->GetWidth());
    const std::int32_t reportAdd = magnitude(fVeneer->GetReportAdd());
    // Opening a kind never rounds it: a field allows as many decimals as the kind's value needs.
    fDecmialsWidthQty = std::max(calc->VeneerDecimals(), calc->NeededDecimals(width));
    fDecmialsAddQty = std::max(calc->VeneerDecimals(), calc->NeededDecimals(reportAdd));

    // Only an existing kind is locked; a new kind with aItsDefault stays editable.
    const bool locked = aVeneer && aItsDefault;
    VeneerNameEdit->setEnabled(!locked);
    VeneerWidthFloatSpinEdit->setEnabled(!locked);
    // The unit labels are refreshed on each call, so they follow the current display unit.
    WidthUnitLabel->setText(unitText());
    ReportAddUnitLabel->setText(unitText());
    VeneerNameEdit->setText(fVeneer->GetName());
    VeneerWidthFloatSpinEdit->SetText(fieldText(width, fDecmialsWidthQty));
    ReportAddFloatSpinEdit->SetText(fieldText(reportAdd, fDecmialsAddQty));
    // Zero counts as taking the thickness; only a negative width means adding it.
    TakeThicknessRadioButton->setChecked(fVeneer->GetWidth() >= 0);
    AddThicknessRadioButton->setChecked(fVeneer->GetWidth() < 0);
    WhatDoCheckBox->setChecked(fVeneer->GetUseVeneerWidth());
    // toggled only fires on a change, so this is called directly. It must come after the thickness
    // field's enabled state is set, which it reads.
    useWidthToggled(WhatDoCheckBox->isChecked());
    ColorPickerFrame->SetColor(fVeneer->GetColor());
    // Repainted here directly, so the samples show the kind's colour without relying on
    // ColorChanged.
    paintDesignSamples();
    // findData gives -1 for a design that has no row, which leaves nothing selected; checkDesign
    // then refuses.
    VeneerDesignKindComboBox->setCurrentIndex(VeneerDesignKindComboBox->findData(fVeneer->GetDesignIndex()));
    // setCurrentIndex only signals a change, and the kind and list have changed, so the warning is
    // recomputed directly.
    designChanged();
}

QWidget *TVeneerFrame::FirstField() const
{
    if (VeneerNameEdit->isEnabled())
        return VeneerNameEdit;
    return VeneerDesignKindComboBox;
}

int TVeneerFrame::ChosenDesignIndex() const
{
    // A combo with nothing selected has index -1; otherwise the design comes from the item data,
    // not the row.
    if (VeneerDesignKindComboBox->currentIndex() < 0)
        return -1;
    return VeneerDesignKindComboBox->currentData().toInt();
}

// Two kinds may share a design; the user is only warned, since their colours may still tell them apart.
void TVeneerFrame::designChanged()
{
    // Without a list there is no warning; the shown kind is passed so that it is not compared with
    // itself.
    const bool used = fVeneerList && fVeneerList->DesignKindWasUsedInAnotherVeneer(fVeneer.get(), ChosenDesignIndex());
    VeenerDesigKindErrorLabel->setText(used ? ResString(TResString::VeneerDesignUsed) : QString());
}

// The thickness of a locked kind keeps its sign too: the radio buttons belong to the thickness.
void TVeneerFrame::useWidthToggled(bool aChecked)
{
    // The radio buttons follow the thickness field too, so a locked thickness keeps its sign even
    // when the check box is on.
    const bool enabled = aChecked && VeneerWidthFloatSpinEdit->isEnabled();
    TakeThicknessRadioButton->setEnabled(enabled);
    AddThicknessRadioButton->setEnabled(enabled);
}

std::optional<std::int32_t> TVeneerFrame::typedLength(const TDimensionSpinEdit *aEdit) const
{
    // Any edit other than the thickness uses the report addition's decimal count.
    const int decimals = aEdit == VeneerWidthFloatSpinEdit ? fDecmialsWidthQty : fDecmialsAddQty;
    std::int32_t value = 0;
    // Text with more decimals than the field allows does not parse, giving no value.
    if (!GetDimensionCalc()->ParseVeneerLength(aEdit->Text(), decimals, value))
        return std::nullopt;
    return value;
}

void TVeneerFrame::StoreInto(IVeneer &aVeneer) const
{
    // A locked name is left as the kind has it.
    if (VeneerNameEdit->isEnabled())
        aVeneer.SetName(VeneerNameEdit->text().trimmed());
    if (VeneerWidthFloatSpinEdit->isEnabled())
        if (const auto width = typedLength(VeneerWidthFloatSpinEdit))
            aVeneer.SetWidth(AddThicknessRadioButton->isChecked() ? -*width : *width);
    // The check box is always written, even when the thickness is locked.
    aVeneer.SetUseVeneerWidth(WhatDoCheckBox->isChecked());
    // The report addition has no sign and is stored as typed.
    if (const auto reportAdd = typedLength(ReportAddFloatSpinEdit))
        aVeneer.SetReportAdd(*reportAdd);
    // With no design chosen the kind keeps its design.
    if (ChosenDesignIndex() >= 0)
        aVeneer.SetDesignIndex(ChosenDesignIndex());
    aVeneer.SetColor(ColorPickerFrame->GetColor());
}

bool TVeneerFrame::checkName(IValidateUI &aUI) const
{
    if (!VeneerNameEdit->isEnabled())
        return true;
    // Trimming makes a name of only spaces count as empty.
    const QString name = VeneerNameEdit->text().trimmed();
    if (name.isEmpty())
        return RefuseControl(VeneerNameEdit, ResString(TResString::VeneerEmptyNameTitle),
                             ResString(TResString::VeneerEmptyName), aUI);
    // An edited kind keeps its name; only a new one may not take a name already listed.
    if (!fIsEditing && fVeneerList && fVeneerList->GetVeneerFromName(name))
        return RefuseControl(VeneerNameEdit, ResString(TResString::VeneerNameExistsTitle),
                             ResString(TResString::VeneerNameExists), aUI);
    return true;
}

bool TVeneerFrame::checkLength(TDimensionSpinEdit *aEdit, IValidateUI &aUI) const
{
    // A disabled field, such as a locked thickness, always passes.
    if (!aEdit->isEnabled())
        return true;
    const bool thickness = aEdit == VeneerWidthFloatSpinEdit;
    const QString title =
        ResString(thickness ? TResString::VeneerIncorrectThickness : TResString::VeneerIncorrectReportAdd);
    const auto value = typedLength(aEdit);
    // Any text that does not parse with the field's decimals is refused with the precision
    // message.
    if (!value)
        return RefuseControl(aEdit, title, ResString(TResString::PrecisionExceeded), aUI);
    const std::int32_t maximum = thickness ? kMaximumVeneerThickness : kMaximumVeneerReportAdd;
    // Bounds are inclusive: 0 and the maximum pass, and e.g. a thickness of 12000 against 10000 is
    // refused.
    if (*value >= 0 && *value <= maximum)
        return true;
    const IDimensionCalcPtr calc = GetDimensionCalc();
    const QString bounds = ResString(thickness ? TResString::VeneerThicknessBounds : TResString::VeneerReportAddBounds);
    // The message shows both bounds, 0 and the maximum, in the display unit.
    return RefuseControl(aEdit, title, bounds.arg(calc->LengthTextWithUnit(0), calc->LengthTextWithUnit(maximum)), aUI);
}

bool TVeneerFrame::checkDesign(IValidateUI &aUI) const
{
    if (ChosenDesignIndex() >= 0)
        return true;
    return RefuseControl(VeneerDesignKindComboBox, ResString(TResString::VeneerChooseDesignTitle),
                         ResString(TResString::VeneerChooseDesign), aUI);
}

bool TVeneerFrame::ValidateAll(IValidateUI &aUI)
{
    // The checks short-circuit, so only the first failing field in the order name, thickness,
    // report addition, design is refused.
    return checkName(aUI) && checkLength(VeneerWidthFloatSpinEdit, aUI) && checkLength(ReportAddFloatSpinEdit, aUI)
           && checkDesign(aUI);
}

bool TVeneerFrame::ValidateControl(QWidget *aControl, IValidateUI &aUI)
{
    // Each field runs its own check when it is checked alone, e.g. on leaving it.
    if (aControl == VeneerNameEdit)
        return checkName(aUI);
    if (aControl == VeneerWidthFloatSpinEdit || aControl == ReportAddFloatSpinEdit)
        return checkLength(static_cast<TDimensionSpinEdit *>(aControl), aUI);
    if (aControl == VeneerDesignKindComboBox)
        return checkDesign(aUI);
    // Widgets without a check of their own, such as the colour picker, always pass.
    return true;
}

} // namespace kestrix
