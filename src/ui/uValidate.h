#pragma once
// How a form checks what the user typed: any control or frame that can check itself offers
// IValidateData, and a refusal is shown through an IValidateUI next to the control at fault.

#include <QPoint>
#include <QString>

class QWidget;

namespace kestrix {

// The display of a refusal.
class IValidateUI
{
public:
    virtual ~IValidateUI() = default;
    // At the control's right edge and vertical middle; the control gets the focus first when the display
    // focuses automatically.
    virtual void ShowMessage(QWidget *aControl, const QString &aTitle, const QString &aText) = 0;
    virtual void ShowMessageNoFocus(QWidget *aControl, const QString &aTitle, const QString &aText) = 0;
    // At aPoint in the control's own coordinates.
    virtual void ShowMessageAt(QWidget *aControl, const QPoint &aPoint, const QString &aTitle,
                               const QString &aText) = 0;
    virtual void ShowMessageAtNoFocus(QWidget *aControl, const QPoint &aPoint, const QString &aTitle,
                                      const QString &aText) = 0;
};

// Offered by a control or frame that can check itself. Both return false when they refused a value
// (and have shown why through aUI).
class IValidateData
{
public:
    virtual ~IValidateData() = default;
    // Checks everything the control owns.
    virtual bool ValidateAll(IValidateUI &aUI) = 0;
    // Checks only what belongs to aControl (true when aControl is none of its own).
    virtual bool ValidateControl(QWidget *aControl, IValidateUI &aUI) = 0;
};

// Shows nothing: for checks whose outcome alone matters.
class TDummyValidateUI : public IValidateUI
{
public:
    void ShowMessage(QWidget *, const QString &, const QString &) override {}
    void ShowMessageNoFocus(QWidget *, const QString &, const QString &) override {}
    void ShowMessageAt(QWidget *, const QPoint &, const QString &, const QString &) override {}
    void ShowMessageAtNoFocus(QWidget *, const QPoint &, const QString &, const QString &) override {}
};

// Shows the program's balloon at the control with a warning icon and a beep; an empty title reads
// "Invalid data".
class TBalloonValidateUI : public IValidateUI
{
public:
    explicit TBalloonValidateUI(bool aAutoFocus = true) : fAutoFocus(aAutoFocus) {}

    void ShowMessage(QWidget *aControl, const QString &aTitle, const QString &aText) override;
    void ShowMessageNoFocus(QWidget *aControl, const QString &aTitle, const QString &aText) override;
    void ShowMessageAt(QWidget *aControl, const QPoint &aPoint, const QString &aTitle, const QString &aText) override;
    void ShowMessageAtNoFocus(QWidget *aControl, const QPoint &aPoint, const QString &aTitle,
                              const QString &aText) override;

    bool GetAutoFocus() const { return fAutoFocus; }
    void SetAutoFocus(bool aValue) { fAutoFocus = aValue; }

private:
    bool fAutoFocus;
};

// A refused value: shows aTitle and aText at aControl through aUI and selects the control's text, ready to
// be typed over. Returns false, the answer of a check that refused.
bool RefuseControl(QWidget *aControl, const QString &aTitle, const QString &aText, IValidateUI &aUI);

// Where a message points by default: the right edge, half way down.
QPoint MessageAnchor(const QWidget &aControl);

// The form-wide check: aRoot and its descendants depth first, each control asked (ValidateAll) before
// its children, children in their order; stops at the first refusal. With aChildrenFirst the children
// are asked before their parent. A null aUI shows nothing.
bool ValidateAllControls(QWidget *aRoot, IValidateUI *aUI, bool aChildrenFirst = false);
// The check of one control: the same tree, children asked before their parent, each that offers
// IValidateData with ValidateControl(aControl); stops at the first refusal.
bool ValidateOneControl(QWidget *aRoot, QWidget *aControl, IValidateUI *aUI);

} // namespace kestrix
