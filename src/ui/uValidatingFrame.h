#pragma once
// The base of the frames of the sheet dialog: a group of fields that checks itself through the
// validation protocol, can check a field when the user leaves it, and knows how many decimal places
// each of its length fields allows.

#include "ui/uValidate.h"

#include <QHash>
#include <QWidget>

#include <cstdint>
#include <optional>

namespace kestrix {

class TDimensionSpinEdit;

class TValidatingFrame : public QWidget, public IValidateData
{
    Q_OBJECT

public:
    explicit TValidatingFrame(QWidget *aParent = nullptr);

    // Whether leaving a watched field checks it (off while the user only moves through a dialog that
    // was just opened, on after a refused OK).
    void SetDoValidateComponentsOnExit(bool aValue) { fValidateComponentsOnExit = aValue; }
    bool GetDoValidateComponentsOnExit() const { return fValidateComponentsOnExit; }

    // A frame without checks of its own accepts everything.
    bool ValidateAll(IValidateUI &) override { return true; }
    bool ValidateControl(QWidget *, IValidateUI &) override { return true; }

    // The decimal places aEdit allows: the application precision, or more when the value it was given
    // needs more (opening a sheet never rounds it).
    int AllowedDecimals(const TDimensionSpinEdit *aEdit) const;

protected:
    // Leaving aField checks it while validate-on-exit is on.
    void WatchField(QWidget *aField);
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

    // Shows aValue in aEdit (empty for none) and lets the field keep every decimal of it.
    void ShowLength(TDimensionSpinEdit *aEdit, std::optional<std::int32_t> aValue);
    // The typed length within the field's decimals; empty when the text is no such length.
    std::optional<std::int32_t> TypedLength(const TDimensionSpinEdit *aEdit) const;
    // The typed length with any number of decimals (what a preview or a copy shows while typing).
    static std::optional<std::int32_t> AnyTypedLength(const TDimensionSpinEdit *aEdit);

    // Shows the refusal at aField, selects the field's text, and returns false.
    static bool Refuse(QWidget *aField, const QString &aTitle, const QString &aText, IValidateUI &aUI);
    // The refusal of a length outside aMinimum .. aMaximum: aMessage with both bounds in the display unit.
    static bool RefuseBounds(QWidget *aField, const QString &aTitle, const QString &aMessage, std::int64_t aMinimum,
                             std::int64_t aMaximum, IValidateUI &aUI);
    // The first test of every length field: the text must be a length with the field's decimals.
    bool CheckPrecision(TDimensionSpinEdit *aEdit, const QString &aTitle, IValidateUI &aUI) const;

private:
    void validateOnExit(QWidget *aField);

    bool fValidateComponentsOnExit = false;
    QHash<const TDimensionSpinEdit *, int> fDecimals;
};

} // namespace kestrix
