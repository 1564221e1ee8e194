#pragma once
// The element frame: the value frame of an element with its four edge veneers, each chosen from the
// veneer list, and a preview of the element as typed.

#include "model/Kestrix_TLB.h"
#include "ui/uCallbackObserver.h"
#include "ui/uValidate.h"

#include <QWidget>

#include <cstdint>
#include <optional>

class QComboBox;
class QLineEdit;

namespace kestrix {

class TElementPreview;
class TItemFrame;

class IElementFrame
{
public:
    virtual ~IElementFrame() = default;
    virtual QWidget *FrameWidget() = 0;
    // The field that takes the focus when the dialog opens.
    virtual QLineEdit *FirstField() const = 0;
    virtual void SetSheet(const IStorageSheetPtr &aSheet, bool aItsNew) = 0;
    virtual void SetElement(const ICutElementPtr &aElement) = 0;
    // Writes the fields and the edge veneers into the element and returns it.
    virtual ICutElementPtr GetElement() = 0;
    // The count as typed; empty while it is no whole number.
    virtual std::optional<int> TypedCount() const = 0;
    virtual void SetDoValidateComponentsOnExit(bool aValue) = 0;
};

// The four drop-down lists of edge veneers around the preview.
class TElementVeneerFrame : public QWidget, public IValidateData
{
    Q_OBJECT

public:
    explicit TElementVeneerFrame(QWidget *aParent = nullptr);

    // Selects each edge's kind; an edge whose kind is not offered has nothing selected.
    void SetElementVeneer(const IElementVeneerPtr &aVeneer);
    // Stores the selected kinds into the element's edges in one change; an edge with nothing valid
    // selected keeps its kind.
    void StoreInto(ICutElement &aElement) const;
    // The element turned by a quarter: the left edge takes the bottom's kind, the bottom the right's,
    // the right the top's and the top the left's.
    void TurnQuarter();
    void SetDimensions(std::optional<std::int32_t> aLength, std::optional<std::int32_t> aWidth, TColor aFill);
    // The kind selected in aList, or null when none valid is.
    IVeneerPtr SelectedVeneer(const QComboBox *aList) const;

    bool ValidateAll(IValidateUI &aUI) override;
    bool ValidateControl(QWidget *aControl, IValidateUI &aUI) override;

    QComboBox *const TopVeneerComboBox;
    QComboBox *const BottomVeneerComboBox;
    QComboBox *const LeftVeneerComboBox;
    QComboBox *const RightVeneerComboBox;
    TElementPreview *const Preview;

private:
    void fillList(QComboBox *aList) const;
    void updatePreview();
    bool checkList(QComboBox *aList, IValidateUI &aUI) const;

    IListOfVeneerPtr fVeneers;
    std::optional<std::int32_t> fLength;
    std::optional<std::int32_t> fWidth;
    TColor fFill = 0xFFFFFF;
};

class TElementFrame : public QWidget, public IElementFrame
{
    Q_OBJECT

public:
    explicit TElementFrame(QWidget *aParent = nullptr);
    ~TElementFrame() override;

    QWidget *FrameWidget() override { return this; }
    QLineEdit *FirstField() const override;
    void SetSheet(const IStorageSheetPtr &aSheet, bool aItsNew) override;
    // Shows aElement and watches it: a change made elsewhere is shown at once.
    void SetElement(const ICutElementPtr &aElement) override;
    ICutElementPtr GetElement() override;
    std::optional<int> TypedCount() const override;
    void SetDoValidateComponentsOnExit(bool aValue) override;

    TItemFrame *const ElementValueFrame;
    TElementVeneerFrame *const ElementVeneerFrame;

private:
    void showElement();
    void elementChanged();
    void updatePreview();

    ICutElementPtr fElement;
    IStorageSheetPtr fSheet;
    bool fLock = false; // set while the frame writes into the element
    TCallbackObserverPtr fElementObserver;
    TCallbackObserverPtr fDimensionObserver;
};

} // namespace kestrix
