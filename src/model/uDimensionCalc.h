#pragma once
// The dimension calculator: the one place where lengths (whole micrometres) and areas (square
// micrometres) become texts, where typed values become lengths, and where lengths are counted and
// rounded against a precision. Every list, form, report and writer formats through it, so a change of
// the display unit, a precision or zero blending changes every text of the program alike.
//
// A precision p is a count of decimal places of a millimetre (0, 1, 2 in the dialogs); its step is
// 1000 / 10^p micrometres. Only the metric units (mm, cm, m) have a base for conversion, decimal places
// and rounding; the other units answer with an empty text, 0 decimals or the value unchanged.
//
// The settings (display unit, the three precisions, zero blending) and the system decimal separator are
// read at every call, never kept, so instances are interchangeable and hold nothing.

#include "base/uCutTypes.h"
#include "base/uInterface.h"
#include "base/uSafeInterfacedObject.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace kestrix {

// One part of a split value with its colour choice.
struct TDimensionValueTile
{
    QString Value;
    bool DoBlendColor = false; // draw this tile in the faded colour

    friend bool operator==(const TDimensionValueTile &, const TDimensionValueTile &) = default;
};

// A length split into tiles that a drawing can paint in different colours. Joined in field order they
// give the length text.
struct TDimensionValue
{
    QString LeftOfDecimator;              // sign and integer part in the unit
    QString InSideNonZeros;               // separator and the digits within the precision, less trailing zeros
    TDimensionValueTile InSideZeros;      // the trailing zeros of the digits within the precision
    TDimensionValueTile OverPrecisionTile; // the significant digits beyond the precision
    QString UnitTile;                     // empty, or a space and the unit symbol
    QString AddedSymbolTile;              // a mark the caller adds (a veneer symbol, a sign)

    friend bool operator==(const TDimensionValue &, const TDimensionValue &) = default;
};

class IDimensionCalc : public virtual IInterface
{
public:
    // --- Areas (square micrometres) ---
    // Square metres with 3, 4 or 5 decimals by size ("0" for nothing); square yards with 2 decimals
    // for inches; plain square micrometres with 6 decimals for the no-unit service unit.
    virtual QString AreaText(double aArea) const = 0;
    virtual QString AreaTextInUnit(TDimensionUnit aUnit, double aArea) const = 0;
    // The area text, a space and "sq yd" (display unit inches) or "m2" (any other).
    virtual QString AreaTextWithUnit(double aArea) const = 0;
    virtual QString AreaUnitText() const = 0;

    // --- Lengths as texts ---
    // The display length text in a mark column: three spaces when aMark is empty, otherwise a space and
    // the mark, with one more space after "-" so that "-" and "=" line up.
    virtual QString LengthTextWithMark(std::int32_t aValue, const QString &aMark) const = 0;
    virtual QString LengthTextWithUnitAndMark(std::int32_t aValue, const QString &aMark) const = 0;
    // The text of |aValue| followed by "  - " (positive), "    " (zero) or " + " (negative).
    virtual QString SignedLengthText(std::int32_t aValue) const = 0;
    virtual QString SignedLengthTextWithUnit(std::int32_t aValue) const = 0;
    virtual QString LengthText(std::int32_t aValue) const = 0;
    virtual QString LengthText64(std::int64_t aValue) const = 0;
    virtual QString LengthTextInUnit(std::int32_t aValue, TDimensionUnit aUnit) const = 0;
    virtual QString LengthTextInUnit64(TDimensionUnit aUnit, std::int64_t aValue) const = 0;
    // Metres with three decimals when aUnit is metres, empty for any other unit.
    virtual QString LongLengthText(TDimensionUnit aUnit, double aValue) const = 0;
    virtual QString LengthTextWithUnit(std::int32_t aValue) const = 0;
    virtual QString LengthTextWithUnit64(std::int64_t aValue) const = 0;
    virtual QString LengthTextInUnitWithUnit(std::int32_t aValue, TDimensionUnit aUnit) const = 0;
    virtual QString LongLengthTextWithUnit(TDimensionUnit aUnit, double aValue) const = 0;

    // A whole number typed in the display unit: × 1000 for millimetres, × 10000 for centimetres, the
    // number itself for any other unit. Surrounding white space is ignored. Empty (std::nullopt) when
    // the text is not a whole number or the length does not fit a 32-bit length; the caller decides
    // what to tell the user.
    virtual std::optional<std::int32_t> IntegerTextToLength(const QString &aText) const = 0;

    // --- Units and conversion ---
    virtual QString UnitSymbol(TDimensionUnit aUnit) const = 0;
    virtual QString DisplayUnitSymbol() const = 0;
    // Millimetres × 1000 and centimetres × 10000; any other unit is taken as micrometres. Rounded to
    // the nearest whole micrometre, ties to even; clamped to the 64-bit range, 0 for NaN.
    virtual std::int64_t UnitValueToLength(TDimensionUnit aUnit, double aNumber) const = 0;
    virtual std::int64_t DisplayValueToLength(double aNumber) const = 0;
    virtual double LengthToUnitValue(std::int32_t aValue, TDimensionUnit aUnit) const = 0;
    virtual double LengthToDisplayValue(std::int32_t aValue) const = 0;
    virtual QString DecimalSeparator() const = 0;
    // The separator as Latin-1 bytes, for the single-byte file formats.
    virtual QByteArray DecimalSeparatorAnsi() const = 0;

    // --- Decimals beyond a precision ---
    // How many decimal places of a millimetre aValue has beyond the precision; 0 for a unit that is not
    // metric. The "InUnit" forms take the unit's base from aUnit; the application and veneer forms
    // count the precision's decimals in the display unit, the machine form in aUnit.
    virtual int ExtraDecimals(std::int32_t aValue) const = 0;
    virtual int ExtraDecimalsInUnit(TDimensionUnit aUnit, std::int32_t aValue) const = 0;
    virtual int ExtraMachineDecimals(std::int32_t aValue) const = 0;
    virtual int ExtraVeneerDecimals(std::int32_t aValue) const = 0;
    virtual int ExtraVeneerDecimalsInUnit(TDimensionUnit aUnit, std::int32_t aValue) const = 0;
    virtual int ExtraMachineDecimalsInUnit(TDimensionUnit aUnit, std::int32_t aValue) const = 0;
    virtual int ExtraVeneerDecimals2(std::int32_t aValue) const = 0;
    // Decimal places of the application (veneer) precision in the display unit.
    virtual int DisplayDecimals() const = 0;
    virtual int VeneerDecimals() const = 0;

    // --- Parsing typed values ---
    // The text is a number with the system decimal separator (optional sign, optional exponent,
    // surrounding white space ignored, no group separators, no NaN or infinity). It succeeds when the
    // base decimals plus the decimals beyond the precision stay within aAllowedDecimals and the length
    // fits a 32-bit length; then aValue is the length, otherwise aValue is 0.
    //   veneer:  display unit, base = veneer decimals, precision = veneer
    //   length:  display unit, base = application decimals, precision = application
    //   machine: display unit (or aUnit), base = machine decimals in that unit, precision = machine
    //   with decimals: aUnit, base = aBaseDecimals, precision = machine
    virtual bool ParseVeneerLength(const QString &aText, int aAllowedDecimals, std::int32_t &aValue) const = 0;
    virtual bool ParseLength(const QString &aText, int aAllowedDecimals, std::int32_t &aValue) const = 0;
    virtual bool ParseMachineLength(const QString &aText, int aAllowedDecimals, std::int32_t &aValue) const = 0;
    virtual bool ParseMachineLengthInUnit(const QString &aText, int aAllowedDecimals, std::int32_t &aValue,
                                          TDimensionUnit aUnit) const = 0;
    virtual bool ParseLengthWithDecimals(const QString &aText, int aAllowedDecimals, std::int32_t &aValue,
                                         TDimensionUnit aUnit, int aBaseDecimals) const = 0;

    // --- Split values ---
    virtual void SplitValueWithMark(std::int32_t aValue, const QString &aMark, TDimensionValue &aOut) const = 0;
    virtual void SplitValueWithUnitAndMark(std::int32_t aValue, const QString &aMark,
                                           TDimensionValue &aOut) const = 0;
    virtual void SplitValueInUnit(TDimensionUnit aUnit, TDimensionValue &aOut, std::int64_t aValue) const = 0;
    virtual void SplitValueInUnitWithUnit(TDimensionUnit aUnit, TDimensionValue &aOut,
                                          std::int64_t aValue) const = 0;
    virtual void SplitValue(TDimensionValue &aOut, std::int64_t aValue) const = 0;
    virtual void SplitValueWithUnit(TDimensionValue &aOut, std::int64_t aValue) const = 0;
    // |aValue| with the veneer precision; the added symbol is "-" (positive), empty (0) or "+" (negative).
    virtual void VeneerSplitValue(std::int32_t aValue, TDimensionValue &aOut) const = 0;
    virtual void VeneerSplitValueWithUnit(std::int32_t aValue, TDimensionValue &aOut) const = 0;

    // --- Shorter texts ---
    // Without the trailing zeros within the precision (kept when digits beyond the precision follow).
    virtual QString TrimmedLengthText(std::int32_t aValue) const = 0;
    // Trimmed when zero blending is on, the full text otherwise.
    virtual QString ShortLengthText(std::int32_t aValue) const = 0;
    virtual QString ShortLengthTextWithUnit(std::int32_t aValue) const = 0;

    // --- Decimal places ---
    virtual int UnitDecimalOffset(TDimensionUnit aUnit) const = 0;
    virtual int DisplayUnitDecimalOffset() const = 0;
    // Decimal places needed to show aValue exactly in the unit (at least 1 for centimetres).
    virtual int NeededDecimalsInUnit(std::int32_t aValue, TDimensionUnit aUnit) const = 0;
    virtual int NeededDecimals(std::int32_t aValue) const = 0;

    // --- Rounding to a precision ---
    // Rounds the magnitude and keeps the sign: down is towards zero, up is away from zero, the
    // mathematical rounding takes halves away from zero. A value already within the precision, or a
    // display unit that is not metric, gives aValue. A result beyond the 32-bit range falls back to
    // the step towards zero.
    virtual std::int32_t RoundToDisplayPrecision(std::int32_t aValue, TOverPrecisionAction aAction) const = 0;
    virtual std::int32_t RoundToVeneerPrecision(std::int32_t aValue, TOverPrecisionAction aAction) const = 0;
    virtual std::int32_t RoundToPrecision(std::int32_t aValue, TOverPrecisionAction aAction,
                                          int aPrecision) const = 0;
};

using IDimensionCalcPtr = IPtr<IDimensionCalc>;

class TDimensionCalc : public TSafeInterfacedObject, public IDimensionCalc
{
public:
    TDimensionCalc() = default;

    QString AreaText(double aArea) const override;
    QString AreaTextInUnit(TDimensionUnit aUnit, double aArea) const override;
    QString AreaTextWithUnit(double aArea) const override;
    QString AreaUnitText() const override;
    QString LengthTextWithMark(std::int32_t aValue, const QString &aMark) const override;
    QString LengthTextWithUnitAndMark(std::int32_t aValue, const QString &aMark) const override;
    QString SignedLengthText(std::int32_t aValue) const override;
    QString SignedLengthTextWithUnit(std::int32_t aValue) const override;
    QString LengthText(std::int32_t aValue) const override;
    QString LengthText64(std::int64_t aValue) const override;
    QString LengthTextInUnit(std::int32_t aValue, TDimensionUnit aUnit) const override;
    QString LengthTextInUnit64(TDimensionUnit aUnit, std::int64_t aValue) const override;
    QString LongLengthText(TDimensionUnit aUnit, double aValue) const override;
    QString LengthTextWithUnit(std::int32_t aValue) const override;
    QString LengthTextWithUnit64(std::int64_t aValue) const override;
    QString LengthTextInUnitWithUnit(std::int32_t aValue, TDimensionUnit aUnit) const override;
    QString LongLengthTextWithUnit(TDimensionUnit aUnit, double aValue) const override;
    std::optional<std::int32_t> IntegerTextToLength(const QString &aText) const override;
    QString UnitSymbol(TDimensionUnit aUnit) const override;
    QString DisplayUnitSymbol() const override;
    std::int64_t UnitValueToLength(TDimensionUnit aUnit, double aNumber) const override;
    std::int64_t DisplayValueToLength(double aNumber) const override;
    double LengthToUnitValue(std::int32_t aValue, TDimensionUnit aUnit) const override;
    double LengthToDisplayValue(std::int32_t aValue) const override;
    QString DecimalSeparator() const override;
    QByteArray DecimalSeparatorAnsi() const override;
    int ExtraDecimals(std::int32_t aValue) const override;
    int ExtraDecimalsInUnit(TDimensionUnit aUnit, std::int32_t aValue) const override;
    int ExtraMachineDecimals(std::int32_t aValue) const override;
    int ExtraVeneerDecimals(std::int32_t aValue) const override;
    int ExtraVeneerDecimalsInUnit(TDimensionUnit aUnit, std::int32_t aValue) const override;
    int ExtraMachineDecimalsInUnit(TDimensionUnit aUnit, std::int32_t aValue) const override;
    int ExtraVeneerDecimals2(std::int32_t aValue) const override;
    int DisplayDecimals() const override;
    int VeneerDecimals() const override;
    bool ParseVeneerLength(const QString &aText, int aAllowedDecimals, std::int32_t &aValue) const override;
    bool ParseLength(const QString &aText, int aAllowedDecimals, std::int32_t &aValue) const override;
    bool ParseMachineLength(const QString &aText, int aAllowedDecimals, std::int32_t &aValue) const override;
    bool ParseMachineLengthInUnit(const QString &aText, int aAllowedDecimals, std::int32_t &aValue,
                                  TDimensionUnit aUnit) const override;
    bool ParseLengthWithDecimals(const QString &aText, int aAllowedDecimals, std::int32_t &aValue,
                                 TDimensionUnit aUnit, int aBaseDecimals) const override;
    void SplitValueWithMark(std::int32_t aValue, const QString &aMark, TDimensionValue &aOut) const override;
    void SplitValueWithUnitAndMark(std::int32_t aValue, const QString &aMark, TDimensionValue &aOut) const override;
    void SplitValueInUnit(TDimensionUnit aUnit, TDimensionValue &aOut, std::int64_t aValue) const override;
    void SplitValueInUnitWithUnit(TDimensionUnit aUnit, TDimensionValue &aOut, std::int64_t aValue) const override;
    void SplitValue(TDimensionValue &aOut, std::int64_t aValue) const override;
    void SplitValueWithUnit(TDimensionValue &aOut, std::int64_t aValue) const override;
    void VeneerSplitValue(std::int32_t aValue, TDimensionValue &aOut) const override;
    void VeneerSplitValueWithUnit(std::int32_t aValue, TDimensionValue &aOut) const override;
    QString TrimmedLengthText(std::int32_t aValue) const override;
    QString ShortLengthText(std::int32_t aValue) const override;
    QString ShortLengthTextWithUnit(std::int32_t aValue) const override;
    int UnitDecimalOffset(TDimensionUnit aUnit) const override;
    int DisplayUnitDecimalOffset() const override;
    int NeededDecimalsInUnit(std::int32_t aValue, TDimensionUnit aUnit) const override;
    int NeededDecimals(std::int32_t aValue) const override;
    std::int32_t RoundToDisplayPrecision(std::int32_t aValue, TOverPrecisionAction aAction) const override;
    std::int32_t RoundToVeneerPrecision(std::int32_t aValue, TOverPrecisionAction aAction) const override;
    std::int32_t RoundToPrecision(std::int32_t aValue, TOverPrecisionAction aAction, int aPrecision) const override;
};

// A new calculator; any instance answers like any other.
IDimensionCalcPtr GetDimensionCalc();

} // namespace kestrix
