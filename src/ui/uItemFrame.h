#pragma once
// The value frame of the element and off-cut dialogs: name, length, width, count and grain of one cut
// item, with the checks of each field and of the whole, and the writing back into the item.

#include "model/Kestrix_TLB.h"
#include "ui/uValidatingFrame.h"

#include <QWidget>

#include <cstdint>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;

namespace kestrix {

class TDimensionSpinEdit;

// The values as typed; a dimension or count that is no valid number is empty.
struct TItemParametrs
{
    std::optional<std::int32_t> Width;  // the length
    std::optional<std::int32_t> Height; // the width
    bool Structure = false;
    std::optional<int> Count;
};

// The largest dimension of an item that belongs to no sheet (10 m).
inline constexpr std::int32_t kMaximumItemDimension = 10000000;

class TItemFrame : public TValidatingFrame
{
    Q_OBJECT

public:
    explicit TItemFrame(QWidget *aParent = nullptr);

    // The sheet the item belongs to (may be null) and whether the item is being created.
    void SetSheet(const IStorageSheetPtr &aSheet, bool aItsNew);
    // Shows aItem: an element with its grain box, an off-cut without.
    void SetItem(const ICutItemPtr &aItem);
    // Writes the fields into the item inside one update bracket and returns it. Meant for a frame whose
    // check passed: a field that does not read as a value leaves the item's value as it was.
    ICutItemPtr GetItem();
    TItemParametrs GetItemParametrs() const;

    // Tells its observers when a dimension field changed; a swap of the two tells once.
    IObserved *Observed() const { return fObserved.get(); }
    int DecimalWQty() const { return fDecimalWQty; }
    int DecimalHQty() const { return fDecimalHQty; }
    // The length field shows "Reel" (an off-cut of a reel sheet whose name begins with "_").
    bool LengthIsReel() const { return fLengthIsReel; }

    bool ValidateAll(IValidateUI &aUI) override;
    bool ValidateControl(QWidget *aControl, IValidateUI &aUI) override;

    QLineEdit *const NameEdit;
    TDimensionSpinEdit *const WidthSpinEdit;  // the length
    TDimensionSpinEdit *const HeightSpinEdit; // the width
    QSpinBox *const CountIntSpinEdit;
    QCheckBox *const StructureCheckBox;
    QLabel *const UnitLabel;
    QToolButton *const ChangeDimSpeedButton;

Q_SIGNALS:
    // The two dimensions were exchanged by the swap button.
    void DimensionsSwapped();

protected:
private:
    void buildLayout();
    bool itsElement() const;
    bool itsReelOffCut() const;
    void applyReelRule(const QString &aName);
    void setLengthIsReel(bool aValue);
    void swapDimensions();

    bool checkDimension(TDimensionSpinEdit *aEdit, IValidateUI &aUI) const;
    bool checkCount(IValidateUI &aUI) const;
    bool checkAgainstSheet(IValidateUI &aUI) const;
    std::int32_t maximumDimension(bool aLength) const;
    bool refuseBounds(QWidget *aField, std::int32_t aMinimum, std::int32_t aMaximum, IValidateUI &aUI) const;
    std::optional<std::int32_t> typedLength(const TDimensionSpinEdit *aEdit, int aDecimals) const;

    ICutItemPtr fItem;
    IStorageSheetPtr fSheet;
    bool fItsNew = false;
    int fDecimalWQty = 0;
    int fDecimalHQty = 0;
    bool fLengthIsReel = false;
    IObservedPtr fObserved;
};

} // namespace kestrix
