/*
 * Edits one cut tool's values in a grid of length fields, a group of stripe-direction radio
 * buttons and two mode checkboxes, and checks them through the TValidatingFrame hooks. SetCutTool
 * fills the fields from a tool and keeps it in fTool. WriteCutTool copies the fields back into a
 * given tool. GetCutTool builds a new TCutTool seeded from fTool, so fields without a length keep
 * the shown tool's values. The checks compare the longest cut with the narrowest strip from both
 * sides, so either field can be the one refused.
 */
#include "ui/uCutToolFrame.h"

#include "base/uResourceStrings.h"
#include "model/uCutTool.h"
#include "model/uDimensionCalc.h"
#include "storage/uLibraryTextFile.h"
#include "ui/uDimensionSpinEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kestrix {

namespace {

// The width of a length field in characters.
constexpr int kFieldCharacters = 9;

} // namespace

TCutToolFrame::TCutToolFrame(QWidget *aParent)
    : TValidatingFrame(aParent),
      ToolGroupBox(new QGroupBox(this)),
      ToolNameLabel(new QLabel(ResString(TResString::LabelCutToolName), ToolGroupBox)),
      ToolNameEdit(new QLineEdit(ToolGroupBox)),
      CurfSpinEdit(new TDimensionSpinEdit(ToolGroupBox)),
      MaxDistanceSpinEdit(new TDimensionSpinEdit(ToolGroupBox)),
      MinCutSpinEdit(new TDimensionSpinEdit(ToolGroupBox)),
      MaxCutSpinEdit(new TDimensionSpinEdit(ToolGroupBox)),
      CutStripRadioGroup(new QGroupBox(ResString(TResString::CutStripGroup), ToolGroupBox)),
      NoStripeRadioButton(new QRadioButton(ResString(TResString::NoStripe), CutStripRadioGroup)),
      HorizontalRadioButton(new QRadioButton(ResString(TResString::HorizontalStripe), CutStripRadioGroup)),
      VerticalRadioButton(new QRadioButton(ResString(TResString::VerticalStripe), CutStripRadioGroup)),
      MultiSchemeCheckBox(new QCheckBox(ResString(TResString::MultiSchemeCutting), ToolGroupBox)),
      PackingCutCheckBox(new QCheckBox(ResString(TResString::PacketCutting), ToolGroupBox))
{
    ToolGroupBox->setObjectName(QStringLiteral("ToolGroupBox"));
    ToolNameEdit->setObjectName(QStringLiteral("ToolNameEdit"));
    CurfSpinEdit->setObjectName(QStringLiteral("CurfSpinEdit"));
    MaxDistanceSpinEdit->setObjectName(QStringLiteral("MaxDistanceSpinEdit"));
    MinCutSpinEdit->setObjectName(QStringLiteral("MinCutSpinEdit"));
    MaxCutSpinEdit->setObjectName(QStringLiteral("MaxCutSpinEdit"));
    CutStripRadioGroup->setObjectName(QStringLiteral("CutStripRadioGroup"));
    NoStripeRadioButton->setObjectName(QStringLiteral("NoStripeRadioButton"));
    HorizontalRadioButton->setObjectName(QStringLiteral("HorizontalRadioButton"));
    VerticalRadioButton->setObjectName(QStringLiteral("VerticalRadioButton"));
    MultiSchemeCheckBox->setObjectName(QStringLiteral("MultiSchemeCheckBox"));
    PackingCutCheckBox->setObjectName(QStringLiteral("PackingCutCheckBox"));
    MaxDistanceSpinEdit->setToolTip(ResString(TResString::MaxDistanceOfCutHint));
    MinCutSpinEdit->setToolTip(ResString(TResString::MinCutWidthHint));
    MaxCutSpinEdit->setToolTip(ResString(TResString::MaxCutWidthHint));
    NoStripeRadioButton->setChecked(true);
    buildLayout();

    // Only the kerf edit raises CutToolChanged; all four length edits are handed to WatchField.
    connect(CurfSpinEdit, &TDimensionSpinEdit::TextChanged, this, &TCutToolFrame::CutToolChanged);
    for (TDimensionSpinEdit *edit : {CurfSpinEdit, MaxDistanceSpinEdit, MinCutSpinEdit, MaxCutSpinEdit})
        WatchField(edit);
}

void TCutToolFrame::buildLayout()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(ToolGroupBox);

    auto *layout = new QGridLayout(ToolGroupBox);
    // The display unit symbol in square brackets, shown to the right of each length field.
    const QString unit = QLatin1Char('[') + GetDimensionCalc()->DisplayUnitSymbol() + QLatin1Char(']');
    int row = 0;
    ToolNameLabel->setBuddy(ToolNameEdit);
    layout->addWidget(ToolNameLabel, row, 0);
    // The name edit spans columns 1 to 3, and column 3 gets the stretch, so the name grows with
    // the frame while the length fields keep a fixed width.
    layout->addWidget(ToolNameEdit, row++, 1, 1, 3);
    const auto addLength = [&](TResString aCaption, TDimensionSpinEdit *aEdit) {
        auto *label = new QLabel(ResString(aCaption), ToolGroupBox);
        label->setBuddy(aEdit);
        layout->addWidget(label, row, 0);
        // The width is nine average characters on top of the edit's own minimum width; with 7 px
        // characters that adds 63 px to the minimum size hint.
        aEdit->setFixedWidth(aEdit->fontMetrics().averageCharWidth() * kFieldCharacters
                             + aEdit->minimumSizeHint().width());
        layout->addWidget(aEdit, row, 1);
        layout->addWidget(new QLabel(unit, ToolGroupBox), row++, 2);
    };
    addLength(TResString::LabelCurf, CurfSpinEdit);
    addLength(TResString::LabelMaxDistanceOfCut, MaxDistanceSpinEdit);
    addLength(TResString::LabelMinCutWidth, MinCutSpinEdit);
    addLength(TResString::LabelMaxCutWidth, MaxCutSpinEdit);

    auto *strips = new QVBoxLayout(CutStripRadioGroup);
    strips->addWidget(NoStripeRadioButton);
    strips->addWidget(HorizontalRadioButton);
    strips->addWidget(VerticalRadioButton);
    auto *modes = new QVBoxLayout;
    modes->addWidget(MultiSchemeCheckBox);
    modes->addWidget(PackingCutCheckBox);
    modes->addStretch(1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(CutStripRadioGroup);
    bottom->addLayout(modes);
    layout->addLayout(bottom, row++, 0, 1, 4);
    // The empty row below the strips and modes takes the spare height, so the controls stay at the
    // top.
    layout->setRowStretch(row, 1);
    layout->setColumnStretch(3, 1);
}

void TCutToolFrame::SetShowName(bool aValue)
{
    ToolNameLabel->setVisible(aValue);
    ToolNameEdit->setVisible(aValue);
}

void TCutToolFrame::SetCaption(const QString &aCaption)
{
    ToolGroupBox->setTitle(aCaption);
}

void TCutToolFrame::SetCutTool(const ICutToolPtr &aTool)
{
    fTool = aTool;
    // Reads one length through a member-function pointer, or gives no value without a tool, so
    // ShowLength leaves that field empty.
    const auto value = [&aTool](int (ICutTool::*aGetter)() const) {
        return aTool ? std::optional<std::int32_t>(((*aTool).*aGetter)()) : std::nullopt;
    };
    ToolNameEdit->setText(aTool ? aTool->GetName() : QString());
    ShowLength(CurfSpinEdit, value(&ICutTool::GetCurfWidth));
    ShowLength(MaxDistanceSpinEdit, value(&ICutTool::GetMaxDistanceOfCut));
    ShowLength(MinCutSpinEdit, value(&ICutTool::GetMinWidthCutDistance));
    ShowLength(MaxCutSpinEdit, value(&ICutTool::GetMaxWidthCutDistance));
    // Without a tool, "no stripe" is checked and both mode boxes are cleared.
    const TCutStripeKind kind = aTool ? aTool->GetCutStripeKind() : cskNone;
    NoStripeRadioButton->setChecked(kind == cskNone);
    HorizontalRadioButton->setChecked(kind == cskHorizontal);
    VerticalRadioButton->setChecked(kind == cskVertical);
    MultiSchemeCheckBox->setChecked(aTool && aTool->GetMultiSchemeCutting());
    PackingCutCheckBox->setChecked(aTool && aTool->GetPacketCutting());
}

TCutStripeKind TCutToolFrame::stripeKind() const
{
    if (HorizontalRadioButton->isChecked())
        return cskHorizontal;
    if (VerticalRadioButton->isChecked())
        return cskVertical;
    return cskNone;
}

void TCutToolFrame::WriteCutTool(ICutTool &aTool) const
{
    TUpdateBracket<ICutTool> bracket(&aTool);
    // isVisibleTo(ToolGroupBox) reads the state set by SetShowName relative to the group box, so
    // the result is the same while the frame itself is still hidden.
    if (ToolNameEdit->isVisibleTo(ToolGroupBox))
        aTool.SetName(RightTrimmed(ToolNameEdit->text()));
    aTool.SetCutStripeKind(stripeKind());
    // A field that holds no length gives no value, and the tool keeps what it had.
    if (const auto kerf = TypedLength(CurfSpinEdit))
        aTool.SetCurfWidth(*kerf);
    if (const auto widest = TypedLength(MaxCutSpinEdit))
        aTool.SetMaxWidthCutDistance(*widest);
    if (const auto narrowest = TypedLength(MinCutSpinEdit))
        aTool.SetMinWidthCutDistance(*narrowest);
    if (const auto longest = TypedLength(MaxDistanceSpinEdit))
        aTool.SetMaxDistanceOfCut(*longest);
    aTool.SetMultiSchemeCutting(MultiSchemeCheckBox->isChecked());
    aTool.SetPacketCutting(PackingCutCheckBox->isChecked());
}

ICutToolPtr TCutToolFrame::GetCutTool() const
{
    // Name and lengths are copied from fTool first so that a hidden name or an unreadable field
    // falls back to the shown tool. Stripe kind and modes are not copied because WriteCutTool
    // always writes them.
    IPtr<TCutTool> tool = New<TCutTool>();
    if (fTool) {
        tool->SetName(fTool->GetName());
        tool->SetCurfWidth(fTool->GetCurfWidth());
        tool->SetMaxWidthCutDistance(fTool->GetMaxWidthCutDistance());
        tool->SetMinWidthCutDistance(fTool->GetMinWidthCutDistance());
        tool->SetMaxDistanceOfCut(fTool->GetMaxDistanceOfCut());
    }
    WriteCutTool(*tool);
    return ICutToolPtr(tool.get());
}

std::int32_t TCutToolFrame::TypedCurfWidth() const
{
    // 0 when AnyTypedLength finds no length in the field.
    return AnyTypedLength(CurfSpinEdit).value_or(0);
}

std::int32_t TCutToolFrame::TypedMaxDistanceOfCut() const
{
    return AnyTypedLength(MaxDistanceSpinEdit).value_or(0);
}

std::int32_t TCutToolFrame::TypedMinCutWidth() const
{
    return AnyTypedLength(MinCutSpinEdit).value_or(0);
}

bool TCutToolFrame::ValidateAll(IValidateUI &aUI)
{
    // && stops at the first refused field, checking in the order kerf, longest cut, narrowest
    // strip, widest strip.
    return checkCurf(aUI) && checkMaxDistance(aUI) && checkMinCut(aUI) && checkMaxCut(aUI);
}

bool TCutToolFrame::ValidateControl(QWidget *aControl, IValidateUI &aUI)
{
    if (aControl == CurfSpinEdit)
        return checkCurf(aUI);
    if (aControl == MaxDistanceSpinEdit)
        return checkMaxDistance(aUI);
    if (aControl == MinCutSpinEdit)
        return checkMinCut(aUI);
    if (aControl == MaxCutSpinEdit)
        return checkMaxCut(aUI);
    // Any other control has no check of its own here.
    return true;
}

bool TCutToolFrame::checkCurf(IValidateUI &aUI)
{
    const QString title = ResString(TResString::IncorrectCurfValue);
    if (!CheckPrecision(CurfSpinEdit, title, aUI))
        return false;
    // This line is reached only after CheckPrecision passed, and the value is read without an
    // empty check.
    const std::int32_t kerf = *TypedLength(CurfSpinEdit);
    // Bounds are inclusive: 0 and 1000000 pass, while 1000001 or -1 goes to RefuseBounds with
    // those limits.
    if (kerf >= 0 && kerf <= kMaximumCurfWidth)
        return true;
    return RefuseBounds(CurfSpinEdit, title, ResString(TResString::CurfOutOfBounds), 0, kMaximumCurfWidth, aUI);
}

// The limits of the saw are 0 for "no limit" or a length: a value below 0 would make the sheet's file
// unreadable at the next start, so it is refused here rather than lost there.
bool TCutToolFrame::checkNotBelowZero(TDimensionSpinEdit *aEdit, IValidateUI &aUI)
{
    const QString title = ResString(TResString::IncorrectValue);
    if (!CheckPrecision(aEdit, title, aUI))
        return false;
    if (*TypedLength(aEdit) >= 0)
        return true;
    return Refuse(aEdit, title, ResString(TResString::ToolValueBelowZero), aUI);
}

bool TCutToolFrame::checkMaxDistance(IValidateUI &aUI)
{
    if (!checkNotBelowZero(MaxDistanceSpinEdit, aUI))
        return false;
    const std::int32_t longest = *TypedLength(MaxDistanceSpinEdit);
    const std::int32_t narrowest = TypedMinCutWidth();
    // 0 in either field means "no limit" and passes. For example, longest 500 with narrowest 800
    // is refused, while longest 0 with narrowest 800, or longest 800 with narrowest 800, is
    // accepted.
    if (longest <= 0 || narrowest <= 0 || longest >= narrowest)
        return true;
    return Refuse(MaxDistanceSpinEdit, ResString(TResString::IncorrectValue),
                  ResString(TResString::MaxDistanceBelowMinCut), aUI);
}

bool TCutToolFrame::checkMinCut(IValidateUI &aUI)
{
    if (!checkNotBelowZero(MinCutSpinEdit, aUI))
        return false;
    const std::int32_t narrowest = *TypedLength(MinCutSpinEdit);
    // The other field is read as 0 when it holds no length, so an unreadable longest cut never
    // blocks this check.
    const std::int32_t longest = TypedMaxDistanceOfCut();
    // This mirrors checkMaxDistance from the narrowest strip's side, so the same pair of values is
    // refused whichever field is being checked.
    if (longest <= 0 || narrowest <= 0 || narrowest <= longest)
        return true;
    return Refuse(MinCutSpinEdit, ResString(TResString::IncorrectValue), ResString(TResString::MinCutAboveMaxDistance),
                  aUI);
}

bool TCutToolFrame::checkMaxCut(IValidateUI &aUI)
{
    // The widest strip is only kept at 0 or above and is never compared with the other fields.
    return checkNotBelowZero(MaxCutSpinEdit, aUI);
}

} // namespace kestrix
