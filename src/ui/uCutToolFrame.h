#pragma once
// The values of a cut tool: kerf, the longest cut, the narrowest and widest strip, the direction of
// the first cuts and the cutting modes, with the tool's name where the tool has one of its own.

#include "model/Kestrix_TLB.h"
#include "ui/uValidatingFrame.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace kestrix {

// The widest kerf a tool may have (1 m).
inline constexpr std::int32_t kMaximumCurfWidth = 1000000;

class TCutToolFrame : public TValidatingFrame
{
    Q_OBJECT

public:
    explicit TCutToolFrame(QWidget *aParent = nullptr);

    // A tool that belongs to one sheet has no name of its own: the name row is hidden and the group
    // says so in its caption.
    void SetShowName(bool aValue);
    void SetCaption(const QString &aCaption);

    // Shows the tool (none: the fields stay empty) and the reel state of its sheet.
    void SetCutTool(const ICutToolPtr &aTool);
    void SetItsReel(bool aValue) { fItsReel = aValue; }
    bool GetItsReel() const { return fItsReel; }
    // Writes the seven cutting values (and the name when it is shown) into aTool; a field that reads
    // as no value keeps the tool's value.
    void WriteCutTool(ICutTool &aTool) const;
    // A new tool, in no list, with the values the fields show.
    ICutToolPtr GetCutTool() const;

    // The kerf, the longest cut and the narrowest strip as typed, 0 while a field is no length.
    std::int32_t TypedCurfWidth() const;
    std::int32_t TypedMaxDistanceOfCut() const;
    std::int32_t TypedMinCutWidth() const;

    bool ValidateAll(IValidateUI &aUI) override;
    bool ValidateControl(QWidget *aControl, IValidateUI &aUI) override;

    QGroupBox *const ToolGroupBox;
    QLabel *const ToolNameLabel;
    QLineEdit *const ToolNameEdit;
    TDimensionSpinEdit *const CurfSpinEdit;
    TDimensionSpinEdit *const MaxDistanceSpinEdit;
    TDimensionSpinEdit *const MinCutSpinEdit;
    TDimensionSpinEdit *const MaxCutSpinEdit;
    QGroupBox *const CutStripRadioGroup;
    QRadioButton *const NoStripeRadioButton;
    QRadioButton *const HorizontalRadioButton;
    QRadioButton *const VerticalRadioButton;
    QCheckBox *const MultiSchemeCheckBox;
    QCheckBox *const PackingCutCheckBox;

Q_SIGNALS:
    // The kerf changed.
    void CutToolChanged();

private:
    void buildLayout();
    TCutStripeKind stripeKind() const;
    bool checkCurf(IValidateUI &aUI);
    bool checkMaxDistance(IValidateUI &aUI);
    bool checkMinCut(IValidateUI &aUI);
    bool checkMaxCut(IValidateUI &aUI);
    bool checkNotBelowZero(TDimensionSpinEdit *aEdit, IValidateUI &aUI);

    ICutToolPtr fTool;
    bool fItsReel = false;
};

} // namespace kestrix
