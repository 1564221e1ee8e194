#pragma once
// The sheet's own values in the sheet dialog: the material (name, length, width, count) and the sheet
// settings that belong to it (grain, reel, sheet registry, off-cut stock).

#include "model/Kestrix_TLB.h"
#include "ui/uValidatingFrame.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace kestrix {

// The largest board side the dialog takes (10 m).
inline constexpr std::int32_t kMaximumSheetDimension = 10000000;
// The largest stock of boards the count field takes; a larger count typed becomes this.
inline constexpr int kMaximumSheetCount = 100000;

class TSheetFrame : public TValidatingFrame
{
    Q_OBJECT

public:
    explicit TSheetFrame(QWidget *aParent = nullptr);

    // Shows the material and the settings that belong to the board.
    void SetSheet(const ICutMaterialPtr &aMaterial, const ISheetSettingsPtr &aSettings);
    // A new material with what the fields say (a field that reads as no value keeps the shown one).
    ICutMaterialPtr GetMaterial() const;
    // Writes the fields into aMaterial inside one update bracket.
    void WriteMaterial(ICutMaterial &aMaterial) const;
    // Writes grain, reel, sheet registry and off-cut stock into aSettings.
    void WriteSettings(ISheetSettings &aSettings) const;

    // The length and width as typed, 0 while a field is no length.
    std::int32_t TypedSheetLength() const;
    std::int32_t TypedSheetWidth() const;

    bool ValidateAll(IValidateUI &aUI) override;
    bool ValidateControl(QWidget *aControl, IValidateUI &aUI) override;

    QLineEdit *const SheetNameEdit;
    TDimensionSpinEdit *const WidthSpinEdit;  // the length
    TDimensionSpinEdit *const HeightSpinEdit; // the width
    QCheckBox *const StructureCheckBox;
    QCheckBox *const ReelCheckBox;
    QSpinBox *const SheetCountIntSpinEdit;
    QCheckBox *const UseSheetRegistryCheckBox;
    QCheckBox *const UseWasteStorgeCheckBox;
    QSpinBox *const WastePrecentIntSpinEdit;
    QLabel *const UnitLabel;

Q_SIGNALS:
    // The length, the width or the reel box changed.
    void SheetChanged();

private:
    void buildLayout();
    bool checkDimension(TDimensionSpinEdit *aEdit, IValidateUI &aUI) const;
    void limitCount() const;

    ICutMaterialPtr fMaterial;
    // The stored share, kept when the field still shows it rounded (the field takes whole percent).
    double fWasteStoragePrecent = 0;
};

} // namespace kestrix
