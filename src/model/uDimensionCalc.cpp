/*
 * Turns integer micrometre lengths and square-micrometre areas into display texts, reads typed
 * numbers back into lengths, and counts or rounds lengths against a precision. The helpers in the
 * unnamed namespace do the work. The TDimensionCalc methods are thin wrappers that supply the
 * display unit, a precision and the blending flag, all read from the global settings at each call.
 * For metric units, Split is the core: integer division by the unit base gives the whole part, and
 * the zero-padded remainder is cut into tiles that LengthTextOf joins. Parsing runs ReadNumber,
 * then ToLength, a 32-bit range check and CountExtraDecimals.
 */
#include "model/uDimensionCalc.h"

#include "base/uResourceStrings.h"

#include "settings/uGlobalSettings.h"
#include "settings/uSystemLocale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace kestrix {

namespace {

// The translatable unit texts, loaded once from the string table.
struct TUnitTexts
{
    // Each member reads the string table when the static in UnitTexts is constructed, not at
    // program start.
    QString Mm = ResString(TResString::UnitMm);
    QString Cm = ResString(TResString::UnitCm);
    QString M = ResString(TResString::UnitM);
    QString Yd = ResString(TResString::UnitYard);
    QString SqM = ResString(TResString::UnitSqM);
    QString SqYd = ResString(TResString::UnitSqYard);
};

const TUnitTexts &UnitTexts()
{
    // A function-local static is built on the first call, with thread-safe initialisation, so
    // every later call returns the same texts.
    static const TUnitTexts texts;
    return texts;
}

// Fixed marks, never translated.
const QString kFootMark = QStringLiteral("'");
// A plain double quote, used after whole inches.
const QString kInchMark = QStringLiteral("\"");
const QString kNoUnitText = QStringLiteral("NoUnit");

// Exact multiples: a yard is 3 × 304800 µm and a foot is 12 × 25400 µm, so the divisions in
// ImperialText leave whole feet below 3 and whole inches below 12.
constexpr std::int64_t kMicrometresPerYard = 914400;
constexpr std::int64_t kMicrometresPerFoot = 304800;
constexpr std::int64_t kMicrometresPerInch = 25400;
// A sixty-fourth of an inch is 396.875 µm; the imperial text counts whole 397 µm steps.
constexpr double kMicrometresPerSixtyFourth = 397.0;
// 914400², so dividing an area in square micrometres by it gives square yards.
constexpr double kSquareMicrometresPerSquareYard = 836127360000.0;
// 1000000², square micrometres per square metre.
constexpr double kSquareMicrometresPerSquareMetre = 1e12;

// Held as 64-bit values so 64-bit lengths and products can be compared with them without overflow.
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// --- Settings, read at every call ---

TDimensionUnit DisplayUnit()
{
    // Read afresh each time, so a change of the display unit takes effect at the next call without
    // rebuilding anything.
    return GetGlobalSettings()->GetApplicationSettings()->GetDimensionUnit();
}

int ApplicationPrecision()
{
    return GetGlobalSettings()->GetApplicationSettings()->GetDecimalPlacesPrecsionSheetsEle();
}

int VeneerPrecision()
{
    return GetGlobalSettings()->GetApplicationSettings()->GetDecimalPlacesPrecsionVeneers();
}

int MachinePrecision()
{
    return GetGlobalSettings()->GetEngineSettings()->GetDecimalPlacesPrecisonMachine();
}

bool BlendZeros()
{
    return GetGlobalSettings()->GetApplicationSettings()->GetBlendPlacesOnRightOfDelimiter();
}

// --- Units ---

// Micrometres per unit; 0 for the units that are not metric and so have no base.
std::int64_t UnitBase(TDimensionUnit aUnit)
{
    switch (aUnit) {
    case duMm:
        return 1000;
    case duCm:
        return 10000;
    case duM:
        return 1000000;
    default:
        return 0;
    }
}

// Extra decimal places a unit needs, compared with millimetres, for the same precision: 0.1 mm is
// 0.01 cm (offset 1) and 0.001 m (offset 3). Millimetres and every non-metric unit give 0.
int DecimalOffset(TDimensionUnit aUnit)
{
    switch (aUnit) {
    case duCm:
        return 1;
    case duM:
        return 3;
    default:
        return 0;
    }
}

// Digits after the separator that show a value of the unit to the whole micrometre.
int MicrometreDigits(TDimensionUnit aUnit)
{
    // For example, 3 digits for mm (1 µm = 0.001 mm), 4 for cm and 6 for m.
    return 3 + DecimalOffset(aUnit);
}

// Decimal places of precision aPrecision (decimals of a millimetre) written in aUnit.
int DecimalPlaces(int aPrecision, TDimensionUnit aUnit)
{
    // Non-metric units have no decimal places. Example: precision 2 in cm gives 2 + 1 = 3 places,
    // because 0.01 mm = 0.001 cm. A negative total is clamped to 0.
    if (UnitBase(aUnit) == 0)
        return 0;
    return std::max(0, aPrecision + DecimalOffset(aUnit));
}

QString Symbol(TDimensionUnit aUnit)
{
    // Inches and the no-unit service unit get an empty symbol, so callers that append a space and
    // the symbol add only the space.
    const TUnitTexts &texts = UnitTexts();
    switch (aUnit) {
    case duMm:
        return texts.Mm;
    case duCm:
        return texts.Cm;
    case duM:
        return texts.M;
    case duFeet:
        return kFootMark;
    case duYard:
        return texts.Yd;
    case duSqM:
        return texts.SqM;
    case duSqYard:
        return texts.SqYd;
    default: // inches (the marks are in the text) and the service unit
        return {};
    }
}

// --- Arithmetic ---

// |aValue| without overflow, also for the most negative value.
std::uint64_t Magnitude(std::int64_t aValue)
{
    // Unsigned subtraction from 0 wraps modulo 2^64, which gives 2^63 for the most negative value,
    // where a signed negation would overflow.
    return aValue < 0 ? std::uint64_t(0) - std::uint64_t(aValue) : std::uint64_t(aValue);
}

// Decimal places of a millimetre that aValue has beyond aDecimals decimals of a unit of aBase
// micrometres: the first k for which a step of aBase / 10^(aDecimals + k) divides the value. A
// precision finer than the micrometre has nothing beyond it.
int CountExtraDecimals(std::int64_t aValue, std::int64_t aBase, int aDecimals)
{
    // Non-metric units (base 0) never have extra decimals.
    if (aBase <= 0)
        return 0;
    std::int64_t scale = 1;
    // If 10^aDecimals exceeds the base, the precision is finer than a micrometre. Example: base
    // 1000 with 4 decimals gives a scale of 10000, so the result is 0.
    for (int i = 0; i < aDecimals; ++i) {
        scale *= 10;
        if (scale > aBase)
            return 0;
    }
    const std::uint64_t magnitude = Magnitude(aValue);
    int k = 0;
    // The base is a power of ten, so each step is one as well. Example: mm (base 1000) with 1
    // decimal and value 1234: step 100 does not divide it, step 10 does not, and the loop ends at
    // step 1 with k = 2. With 1230 it stops at step 10 with k = 1.
    for (std::int64_t step = aBase / scale; step > 1; step /= 10, ++k) {
        if (magnitude % std::uint64_t(step) == 0)
            return k;
    }
    return k;
}

std::int64_t Pow10(int aExponent)
{
    // No check for overflow. Callers pass place counts for which the base divided by the result is
    // still a whole step.
    std::int64_t result = 1;
    for (int i = 0; i < aExponent; ++i)
        result *= 10;
    return result;
}

// Nearest whole number, ties to even, whatever the floating-point rounding mode.
double RoundHalfEven(double aValue)
{
    // std::round always takes halves away from zero, whatever the rounding mode. For an exact half
    // the value is halved, rounded and doubled: 2.5 gives round(1.25) × 2 = 2, 3.5 gives
    // round(1.75) × 2 = 4, and -2.5 gives -2.
    const double fraction = std::fabs(aValue - std::trunc(aValue));
    if (fraction == 0.5)
        return 2.0 * std::round(aValue / 2.0);
    return std::round(aValue);
}

// --- Texts ---

// A C-locale fixed-point text with the system separator.
QString FixedText(double aValue, int aDecimals, const QString &aSeparator)
{
    // The 'f' format always writes a '.', so only that point is swapped for the system separator.
    // The sign and digits stay as written.
    QString text = QString::number(aValue, 'f', aDecimals);
    if (aSeparator != QLatin1String("."))
        text.replace(QLatin1Char('.'), aSeparator);
    return text;
}

// Metres with three decimals from a count of whole millimetres.
QString MetreTextFromMillimetres(std::uint64_t aMillimetres, bool aNegative, const QString &aSeparator)
{
    // Example: 12345 mm gives "12" + separator + "345", and 5 mm gives "0" + separator + "005".
    QString text = QString::number(aMillimetres / 1000) + aSeparator +
                   QString::number(aMillimetres % 1000).rightJustified(3, QLatin1Char('0'));
    // No sign when the rounded millimetres are zero, so a tiny negative length reads as zero and
    // not as a negative zero.
    if (aNegative && aMillimetres != 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

// Metres with three decimals; halves of a millimetre go away from zero, as the decimal reading of
// the length says, not as its binary approximation happens to fall.
QString MetreText(std::int64_t aValue, const QString &aSeparator)
{
    const std::uint64_t magnitude = Magnitude(aValue);
    // Example: -1500 µm has magnitude 1500, so 1 mm plus 1 for the remainder of 500, giving
    // "-0.002". For 1499 µm the result is "0.001".
    const std::uint64_t millimetres = magnitude / 1000 + (magnitude % 1000 >= 500 ? 1 : 0);
    return MetreTextFromMillimetres(millimetres, aValue < 0, aSeparator);
}

QString MetreText(double aValue, const QString &aSeparator)
{
    // Up to 2^53 µm every whole micrometre is exact, so the millimetres round as the integer form does.
    constexpr double kExactLimit = 9007199254740992.0;
    const double magnitude = std::fabs(aValue);
    // Beyond the exact range, and for non-finite input, the double is formatted directly as metres
    // and rounds as its binary value falls.
    if (!(magnitude < kExactLimit)) // also NaN and infinities
        return FixedText(aValue / 1e6, 3, aSeparator);
    // The magnitude is rounded and the sign is added afterwards, so negative halves also go away
    // from zero, as in the integer form.
    const auto millimetres = static_cast<std::uint64_t>(std::round(magnitude / 1000.0));
    return MetreTextFromMillimetres(millimetres, aValue < 0, aSeparator);
}

// Yards, feet, whole inches and sixty-fourths of an inch, each left out when zero.
QString ImperialText(std::int64_t aValue)
{
    // Example: 1000000 µm gives 1 yard (rest 85600), 0 feet, 3 inches (rest 9400) and 9400 / 397 ≈
    // 23.7, so 24/64.
    std::uint64_t rest = Magnitude(aValue);
    std::uint64_t yards = rest / kMicrometresPerYard;
    rest %= kMicrometresPerYard;
    std::uint64_t feet = rest / kMicrometresPerFoot;
    rest %= kMicrometresPerFoot;
    std::uint64_t inches = rest / kMicrometresPerInch;
    rest %= kMicrometresPerInch;
    // rest / 397 is never a half (397 is odd), so the rounding has no ties.
    auto sixtyFourths = static_cast<std::uint64_t>(std::round(double(rest) / kMicrometresPerSixtyFourth));
    // The last steps of an inch round to 64/64: that is the next whole inch.
    if (sixtyFourths == 64) {
        sixtyFourths = 0;
        if (++inches == 12) {
            inches = 0;
            if (++feet == 3) {
                feet = 0;
                ++yards;
            }
        }
    }
    QString text;
    if (yards)
        text += QString::number(yards) + UnitTexts().Yd + QLatin1Char(' ');
    if (feet)
        text += QString::number(feet) + kFootMark + QLatin1Char(' ');
    if (inches)
        text += QString::number(inches) + kInchMark + QLatin1Char(' ');
    if (sixtyFourths)
        text += QString::number(sixtyFourths) + QLatin1String("/64");
    // A zero value, or a rest below half a step that rounds to no sixty-fourths, gives "0". Texts
    // that end in a whole unit keep their trailing space.
    if (text.isEmpty())
        text = QStringLiteral("0");
    // The sign follows aValue, not the rounded text.
    if (aValue < 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

QString MarkColumn(const QString &aText, const QString &aMark)
{
    // Three spaces pad the column when there is no mark.
    if (aMark.isEmpty())
        return aText + QLatin1String("   ");
    QString text = aText + QLatin1Char(' ') + aMark;
    if (aMark == QLatin1String("-"))
        text += QLatin1Char(' ');
    return text;
}

// --- Split value ---

// The split value of aValue in aUnit with precision aPrecision; the unit tile when aWithUnit.
void Split(TDimensionValue &aOut, std::int64_t aValue, TDimensionUnit aUnit, int aPrecision, bool aWithUnit,
           const QString &aSeparator, bool aBlend)
{
    // Reset first, so fields left in a reused value do not leak into the result.
    aOut = TDimensionValue{};
    const std::int64_t base = UnitBase(aUnit);
    // Non-metric units get the raw micrometre count as the whole part, with no fraction tiles.
    if (base == 0) {
        aOut.LeftOfDecimator = QString::number(aValue);
    } else {
        const std::uint64_t magnitude = Magnitude(aValue);
        aOut.LeftOfDecimator = QString::number(magnitude / std::uint64_t(base));
        // The sign goes on the whole part of the magnitude, so -500 µm in mm reads "-0" followed
        // by the fraction.
        if (aValue < 0)
            aOut.LeftOfDecimator.prepend(QLatin1Char('-'));
        // The fraction to whole micrometres, straight from the integer, so no floating error enters.
        QString fraction = QString::number(magnitude % std::uint64_t(base))
                               .rightJustified(MicrometreDigits(aUnit), QLatin1Char('0'));
        // Example: mm, precision 2, value 12305 µm, separator ".": whole part "12", fraction
        // "305", the first tile ".30", with "5" left beyond the precision. The trailing-zero step
        // below then makes ".3" and the zero tile "0". Joined, this gives "12.305".
        const int places = DecimalPlaces(aPrecision, aUnit);
        aOut.InSideNonZeros = aSeparator + fraction.left(places);
        // Trailing zeros beyond the precision are dropped, so only significant digits land in the
        // tile beyond the precision.
        fraction.remove(0, places);
        qsizetype significant = fraction.size();
        while (significant > 0 && fraction.at(significant - 1) == QLatin1Char('0'))
            --significant;
        aOut.OverPrecisionTile.Value = fraction.left(significant);
        // With 0 places the first tile is the bare separator. It is dropped only when nothing
        // follows it, so 12000 µm at precision 0 reads "12", while 12300 µm keeps it and reads
        // "12.3".
        if (aOut.InSideNonZeros == aSeparator && aOut.OverPrecisionTile.Value.isEmpty())
            aOut.InSideNonZeros.clear();
        // The separator never ends in '0', so the loop stops there. For 12000 µm at precision 2 it
        // leaves "." and a zero tile "00".
        while (aOut.InSideNonZeros.endsWith(QLatin1Char('0'))) {
            aOut.InSideNonZeros.chop(1);
            aOut.InSideZeros.Value += QLatin1Char('0');
        }
        // Zeros within the precision may fade, but not when digits beyond the precision follow them.
        aOut.InSideZeros.DoBlendColor = aBlend && aOut.OverPrecisionTile.Value.isEmpty();
    }
    // A leading space is added even for units whose symbol is empty.
    if (aWithUnit)
        aOut.UnitTile = QLatin1Char(' ') + Symbol(aUnit);
}

// --- Length text ---

QString LengthTextOf(std::int64_t aValue, TDimensionUnit aUnit, bool aWithUnit, bool aTrimmed)
{
    switch (aUnit) {
    case duMm:
    case duCm: {
        const QString separator = SystemDecimalSeparator();
        TDimensionValue split;
        // Blending is off here: a plain text has no colours, and trimming is chosen by aTrimmed
        // instead.
        Split(split, aValue, aUnit, ApplicationPrecision(), aWithUnit, separator, false);
        QString text = split.LeftOfDecimator;
        // Trimming happens only when no digits lie beyond the precision, because dropping zeros
        // before such digits would change the value.
        if (aTrimmed && split.OverPrecisionTile.Value.isEmpty()) {
            // A bare separator means every digit within the precision was zero. For 12000 µm at
            // precision 2 the trimmed text is "12", not "12.".
            if (split.InSideNonZeros != separator)
                text += split.InSideNonZeros;
        } else {
            text += split.InSideNonZeros + split.InSideZeros.Value + split.OverPrecisionTile.Value;
        }
        return text + split.UnitTile;
    }
    // Metres ignore the precision setting and always show three decimals.
    case duM: {
        QString text = MetreText(aValue, SystemDecimalSeparator());
        if (aWithUnit)
            text += QLatin1Char(' ') + UnitTexts().M;
        return text;
    }
    case duInches:
        // The marks are inside the imperial text, so aWithUnit has no effect for inches.
        return ImperialText(aValue);
    case duServiceNoUnit:
        return QString::number(aValue);
    // Feet, yards and the area units give an empty text.
    default:
        return {};
    }
}

QString LongLengthTextOf(TDimensionUnit aUnit, double aValue, bool aWithUnit)
{
    // Only metres have a text from a double length.
    if (aUnit != duM)
        return {};
    QString text = MetreText(aValue, SystemDecimalSeparator());
    if (aWithUnit)
        text += QLatin1Char(' ') + UnitTexts().M;
    return text;
}

QString SignSuffix(std::int32_t aValue)
{
    if (aValue > 0)
        return QStringLiteral("  - ");
    if (aValue == 0)
        return QStringLiteral("    ");
    return QStringLiteral(" + ");
}

// --- Parsing ---

bool IsAsciiDigit(QChar aChar)
{
    return aChar >= QLatin1Char('0') && aChar <= QLatin1Char('9');
}

// A typed number: optional sign, digits with at most one system separator (at least one digit), an
// optional exponent; white space around it is ignored. NaN, infinities, group separators and the C
// point under a comma locale are not numbers here.
std::optional<double> ReadNumber(const QString &aText, const QString &aSeparator)
{
    const QString text = aText.trimmed();
    std::string buffer;
    buffer.reserve(std::size_t(text.size()));
    qsizetype i = 0;
    // Appends the consecutive ASCII digits at the shared position i to the buffer and returns how
    // many there were.
    const auto digits = [&] {
        int count = 0;
        for (; i < text.size() && IsAsciiDigit(text.at(i)); ++i, ++count)
            buffer += char(text.at(i).unicode());
        return count;
    };
    // A leading '+' is consumed but not copied, because std::from_chars does not accept it.
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        if (text.at(i) == QLatin1Char('-'))
            buffer += '-';
        ++i;
    }
    int mantissaDigits = digits();
    // The separator is looked for only after the integer digits. ",5" and "5," are both accepted,
    // since each has one mantissa digit.
    if (!aSeparator.isEmpty() && QStringView(text).mid(i).startsWith(aSeparator)) {
        buffer += '.';
        i += aSeparator.size();
        mantissaDigits += digits();
    }
    // Rejects "", "-", "+" and a separator on its own.
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < text.size() && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        buffer += 'e';
        ++i;
        if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
            buffer += char(text.at(i++).unicode());
        // An exponent mark needs digits, so "1e" and "1e-" are rejected.
        if (digits() == 0)
            return std::nullopt;
    }
    // Anything left over fails the whole text. Under a comma locale, "1.5" stops at the point and
    // is rejected.
    if (i != text.size())
        return std::nullopt;
    double value = 0;
    const char *end = buffer.data() + buffer.size();
    // Example with separator ",": " -1,5e3 " becomes the buffer "-1.5e3" and reads -1500. A number
    // out of the double range gives an error and is rejected.
    const auto [ptr, error] = std::from_chars(buffer.data(), end, value);
    if (error != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::int64_t ToLength(TDimensionUnit aUnit, double aNumber)
{
    double scaled = aNumber;
    if (aUnit == duMm)
        scaled = aNumber * 1000.0;
    else if (aUnit == duCm)
        scaled = aNumber * 10000.0;
    // NaN has no integer value, so it gives 0.
    if (std::isnan(scaled))
        return 0;
    // Units other than mm and cm are taken as micrometres, so typing 2.5 gives 2 and 3.5 gives 4.
    const double rounded = RoundHalfEven(scaled);
    constexpr double kTwoTo63 = 9223372036854775808.0;
    // Converting a double outside the int64 range is undefined, so it is clamped first. 2^63 is
    // one above the maximum, and infinities land here too.
    if (rounded >= kTwoTo63)
        return std::numeric_limits<std::int64_t>::max();
    if (rounded <= -kTwoTo63)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(rounded);
}

// Reads aText in aUnit; succeeds when aBaseDecimals plus the decimals beyond aPrecision (measured in
// aUnit) stay within aAllowed and the length is a 32-bit length.
bool ParseIn(const QString &aText, int aAllowed, std::int32_t &aValue, TDimensionUnit aUnit, int aBaseDecimals,
             int aPrecision)
{
    // Cleared first, so every failure leaves 0 in aValue.
    aValue = 0;
    const std::optional<double> number = ReadNumber(aText, SystemDecimalSeparator());
    if (!number)
        return false;
    const std::int64_t length = ToLength(aUnit, *number);
    if (length < kInt32Min || length > kInt32Max)
        return false;
    // Example: mm, precision 1, "12.345": the length is 12345 µm, one place within the precision
    // and 2 beyond it. ParseLength passes 1 base decimal, so 3 allowed decimals succeed and 2
    // fail. Non-metric units count no extra decimals, so only the base decimals matter.
    const int extra = CountExtraDecimals(length, UnitBase(aUnit), DecimalPlaces(aPrecision, aUnit));
    if (std::int64_t(aBaseDecimals) + extra > aAllowed)
        return false;
    aValue = std::int32_t(length);
    return true;
}

// --- Rounding ---

std::int32_t RoundIn(std::int32_t aValue, TOverPrecisionAction aAction, int aPrecision)
{
    // Always the display unit, whatever unit the caller typed in.
    const TDimensionUnit unit = DisplayUnit();
    const std::int64_t base = UnitBase(unit);
    const int places = DecimalPlaces(aPrecision, unit);
    if (base == 0 || CountExtraDecimals(aValue, base, places) == 0)
        return aValue;
    // Extra decimals exist, so the step divides a power of ten and is at least 10 µm.
    const std::int64_t step = base / Pow10(places);
    // The magnitude is rounded and the sign put back, so negative lengths round like positive ones.
    const std::int64_t magnitude = std::int64_t(Magnitude(aValue));
    const std::int64_t down = step * (magnitude / step);
    std::int64_t rounded = magnitude;
    switch (aAction) {
    case opaRoundMath:
        // Only the digit right below the step decides. With step 100, 12350 has digit 5 and goes
        // up to 12400, while 12349 has digit 4 and goes down to 12300.
        rounded = (magnitude / (step / 10)) % 10 > 4 ? down + step : down;
        break;
    case opaRoundDown:
        rounded = down;
        break;
    case opaRoundUp:
        rounded = down + step; // the value is not on the step, or there were no extra decimals
        break;
    // Any other action leaves the value as it is.
    default:
        return aValue;
    }
    const std::int64_t result = aValue < 0 ? -rounded : rounded;
    // A step beyond the 32-bit range cannot be stored: the step towards zero always fits.
    if (result < kInt32Min || result > kInt32Max)
        return std::int32_t(aValue < 0 ? -down : down);
    return std::int32_t(result);
}

int NeededDecimalsOf(std::int64_t aValue, TDimensionUnit aUnit)
{
    TDimensionValue split;
    // Precision 0 puts every fraction digit into some tile. Only digits are counted, so the
    // separator is left out.
    Split(split, aValue, aUnit, 0, false, SystemDecimalSeparator(), false);
    int count = 0;
    for (QChar c : split.InSideNonZeros)
        count += IsAsciiDigit(c) ? 1 : 0;
    // Example: 12345 µm in cm gives ".2" and "345", which is 4. 10000 µm in cm gives "." with the
    // zero tile "0", which is 1. 12000 µm in mm loses its bare separator, which gives 0.
    return count + int(split.InSideZeros.Value.size() + split.OverPrecisionTile.Value.size());
}

} // namespace

// --- Areas ---

QString TDimensionCalc::AreaText(double aArea) const
{
    return AreaTextInUnit(DisplayUnit(), aArea);
}

QString TDimensionCalc::AreaTextInUnit(TDimensionUnit aUnit, double aArea) const
{
    const QString separator = SystemDecimalSeparator();
    // Only inches take square yards here. Every other unit, feet and yards included, reaches the
    // square-metre branches.
    if (aUnit == duInches)
        return FixedText(aArea / kSquareMicrometresPerSquareYard, 2, separator);
    if (aUnit == duServiceNoUnit)
        return FixedText(aArea, 6, separator);
    const double squareMetres = aArea / kSquareMicrometresPerSquareMetre;
    // Example: 5e8 µm² is 0.0005 m² and gets 4 decimals, and 5e7 µm² gets 5. Negative areas are
    // below both limits, so they always get 5 decimals.
    if (squareMetres == 0)
        return QStringLiteral("0");
    if (squareMetres >= 0.001)
        return FixedText(squareMetres, 3, separator);
    if (squareMetres >= 0.0001)
        return FixedText(squareMetres, 4, separator);
    return FixedText(squareMetres, 5, separator);
}

QString TDimensionCalc::AreaTextWithUnit(double aArea) const
{
    const TDimensionUnit unit = DisplayUnit();
    const QString text = AreaTextInUnit(unit, aArea);
    if (text.isEmpty())
        return text;
    // The unit name follows the same inches test as AreaTextInUnit, so text and name agree.
    return text + QLatin1Char(' ') + (unit == duInches ? UnitTexts().SqYd : UnitTexts().SqM);
}

QString TDimensionCalc::AreaUnitText() const
{
    // Here feet and yards also name square yards.
    switch (DisplayUnit()) {
    case duMm:
    case duCm:
    case duM:
        return UnitTexts().SqM;
    case duInches:
    case duFeet:
    case duYard:
        return UnitTexts().SqYd;
    case duServiceNoUnit:
        return kNoUnitText;
    default:
        return {};
    }
}

// --- Length texts ---

QString TDimensionCalc::LengthTextWithMark(std::int32_t aValue, const QString &aMark) const
{
    return MarkColumn(LengthTextOf(aValue, DisplayUnit(), false, false), aMark);
}

QString TDimensionCalc::LengthTextWithUnitAndMark(std::int32_t aValue, const QString &aMark) const
{
    return MarkColumn(LengthTextOf(aValue, DisplayUnit(), true, false), aMark);
}

QString TDimensionCalc::SignedLengthText(std::int32_t aValue) const
{
    // The magnitude is passed as 64-bit, so the most negative 32-bit value formats as 2^31. The
    // sign shows only in the suffix.
    return LengthTextOf(std::int64_t(Magnitude(aValue)), DisplayUnit(), false, false) + SignSuffix(aValue);
}

QString TDimensionCalc::SignedLengthTextWithUnit(std::int32_t aValue) const
{
    return LengthTextOf(std::int64_t(Magnitude(aValue)), DisplayUnit(), true, false) + SignSuffix(aValue);
}

QString TDimensionCalc::LengthText(std::int32_t aValue) const
{
    return LengthTextOf(aValue, DisplayUnit(), false, false);
}

QString TDimensionCalc::LengthText64(std::int64_t aValue) const
{
    // Split works on a 64-bit unsigned magnitude, so the full 64-bit range formats without
    // overflow.
    return LengthTextOf(aValue, DisplayUnit(), false, false);
}

QString TDimensionCalc::LengthTextInUnit(std::int32_t aValue, TDimensionUnit aUnit) const
{
    return LengthTextOf(aValue, aUnit, false, false);
}

QString TDimensionCalc::LengthTextInUnit64(TDimensionUnit aUnit, std::int64_t aValue) const
{
    return LengthTextOf(aValue, aUnit, false, false);
}

QString TDimensionCalc::LongLengthText(TDimensionUnit aUnit, double aValue) const
{
    return LongLengthTextOf(aUnit, aValue, false);
}

QString TDimensionCalc::LengthTextWithUnit(std::int32_t aValue) const
{
    return LengthTextOf(aValue, DisplayUnit(), true, false);
}

QString TDimensionCalc::LengthTextWithUnit64(std::int64_t aValue) const
{
    return LengthTextOf(aValue, DisplayUnit(), true, false);
}

QString TDimensionCalc::LengthTextInUnitWithUnit(std::int32_t aValue, TDimensionUnit aUnit) const
{
    return LengthTextOf(aValue, aUnit, true, false);
}

QString TDimensionCalc::LongLengthTextWithUnit(TDimensionUnit aUnit, double aValue) const
{
    return LongLengthTextOf(aUnit, aValue, true);
}

std::optional<std::int32_t> TDimensionCalc::IntegerTextToLength(const QString &aText) const
{
    bool ok = false;
    // Base-10 whole numbers only. A decimal or an exponent makes the conversion fail.
    const qlonglong number = aText.trimmed().toLongLong(&ok, 10);
    // The first range check keeps the product below within 64 bits. The second checks the product.
    // Example: "2147484" in mm gives 2147484000 µm, which is rejected.
    if (!ok || number < kInt32Min || number > kInt32Max)
        return std::nullopt;
    std::int64_t factor = 1;
    const TDimensionUnit unit = DisplayUnit();
    if (unit == duMm)
        factor = 1000;
    else if (unit == duCm)
        factor = 10000;
    const std::int64_t length = std::int64_t(number) * factor;
    if (length < kInt32Min || length > kInt32Max)
        return std::nullopt;
    return std::int32_t(length);
}

// --- Units and conversion ---

QString TDimensionCalc::UnitSymbol(TDimensionUnit aUnit) const
{
    return Symbol(aUnit);
}

QString TDimensionCalc::DisplayUnitSymbol() const
{
    return Symbol(DisplayUnit());
}

std::int64_t TDimensionCalc::UnitValueToLength(TDimensionUnit aUnit, double aNumber) const
{
    return ToLength(aUnit, aNumber);
}

std::int64_t TDimensionCalc::DisplayValueToLength(double aNumber) const
{
    return ToLength(DisplayUnit(), aNumber);
}

double TDimensionCalc::LengthToUnitValue(std::int32_t aValue, TDimensionUnit aUnit) const
{
    // Metres and the non-metric units give the micrometre count unchanged, as in ToLength.
    if (aUnit == duMm)
        return aValue / 1000.0;
    if (aUnit == duCm)
        return aValue / 10000.0;
    return aValue;
}

double TDimensionCalc::LengthToDisplayValue(std::int32_t aValue) const
{
    return LengthToUnitValue(aValue, DisplayUnit());
}

QString TDimensionCalc::DecimalSeparator() const
{
    return SystemDecimalSeparator();
}

QByteArray TDimensionCalc::DecimalSeparatorAnsi() const
{
    return SystemDecimalSeparator().toLatin1();
}

// --- Extra decimals ---

int TDimensionCalc::ExtraDecimals(std::int32_t aValue) const
{
    const TDimensionUnit unit = DisplayUnit();
    return CountExtraDecimals(aValue, UnitBase(unit), DecimalPlaces(ApplicationPrecision(), unit));
}

int TDimensionCalc::ExtraDecimalsInUnit(TDimensionUnit aUnit, std::int32_t aValue) const
{
    return CountExtraDecimals(aValue, UnitBase(aUnit), DecimalPlaces(ApplicationPrecision(), DisplayUnit()));
}

int TDimensionCalc::ExtraMachineDecimals(std::int32_t aValue) const
{
    const TDimensionUnit unit = DisplayUnit();
    return CountExtraDecimals(aValue, UnitBase(unit), DecimalPlaces(MachinePrecision(), unit));
}

int TDimensionCalc::ExtraVeneerDecimals(std::int32_t aValue) const
{
    const TDimensionUnit unit = DisplayUnit();
    return CountExtraDecimals(aValue, UnitBase(unit), DecimalPlaces(VeneerPrecision(), unit));
}

int TDimensionCalc::ExtraVeneerDecimalsInUnit(TDimensionUnit aUnit, std::int32_t aValue) const
{
    return CountExtraDecimals(aValue, UnitBase(aUnit), DecimalPlaces(VeneerPrecision(), DisplayUnit()));
}

int TDimensionCalc::ExtraMachineDecimalsInUnit(TDimensionUnit aUnit, std::int32_t aValue) const
{
    return CountExtraDecimals(aValue, UnitBase(aUnit), DecimalPlaces(MachinePrecision(), aUnit));
}

int TDimensionCalc::ExtraVeneerDecimals2(std::int32_t aValue) const
{
    return ExtraVeneerDecimals(aValue);
}

int TDimensionCalc::DisplayDecimals() const
{
    return DecimalPlaces(ApplicationPrecision(), DisplayUnit());
}

int TDimensionCalc::VeneerDecimals() const
{
    return DecimalPlaces(VeneerPrecision(), DisplayUnit());
}

// --- Parsing ---

bool TDimensionCalc::ParseVeneerLength(const QString &aText, int aAllowedDecimals, std::int32_t &aValue) const
{
    const int precision = VeneerPrecision();
    const TDimensionUnit unit = DisplayUnit();
    return ParseIn(aText, aAllowedDecimals, aValue, unit, DecimalPlaces(precision, unit), precision);
}

bool TDimensionCalc::ParseLength(const QString &aText, int aAllowedDecimals, std::int32_t &aValue) const
{
    const int precision = ApplicationPrecision();
    const TDimensionUnit unit = DisplayUnit();
    return ParseIn(aText, aAllowedDecimals, aValue, unit, DecimalPlaces(precision, unit), precision);
}

bool TDimensionCalc::ParseMachineLength(const QString &aText, int aAllowedDecimals, std::int32_t &aValue) const
{
    return ParseMachineLengthInUnit(aText, aAllowedDecimals, aValue, DisplayUnit());
}

bool TDimensionCalc::ParseMachineLengthInUnit(const QString &aText, int aAllowedDecimals, std::int32_t &aValue,
                                              TDimensionUnit aUnit) const
{
    const int precision = MachinePrecision();
    return ParseIn(aText, aAllowedDecimals, aValue, aUnit, DecimalPlaces(precision, aUnit), precision);
}

bool TDimensionCalc::ParseLengthWithDecimals(const QString &aText, int aAllowedDecimals, std::int32_t &aValue,
                                             TDimensionUnit aUnit, int aBaseDecimals) const
{
    return ParseIn(aText, aAllowedDecimals, aValue, aUnit, aBaseDecimals, MachinePrecision());
}

// --- Split values ---

void TDimensionCalc::SplitValueWithMark(std::int32_t aValue, const QString &aMark, TDimensionValue &aOut) const
{
    // SplitValue resets aOut, so the mark has to be set after it.
    SplitValue(aOut, aValue);
    aOut.AddedSymbolTile = aMark;
}

void TDimensionCalc::SplitValueWithUnitAndMark(std::int32_t aValue, const QString &aMark,
                                               TDimensionValue &aOut) const
{
    SplitValueWithUnit(aOut, aValue);
    aOut.AddedSymbolTile = aMark;
}

void TDimensionCalc::SplitValueInUnit(TDimensionUnit aUnit, TDimensionValue &aOut, std::int64_t aValue) const
{
    Split(aOut, aValue, aUnit, ApplicationPrecision(), false, SystemDecimalSeparator(), BlendZeros());
}

void TDimensionCalc::SplitValueInUnitWithUnit(TDimensionUnit aUnit, TDimensionValue &aOut,
                                              std::int64_t aValue) const
{
    Split(aOut, aValue, aUnit, ApplicationPrecision(), true, SystemDecimalSeparator(), BlendZeros());
}

void TDimensionCalc::SplitValue(TDimensionValue &aOut, std::int64_t aValue) const
{
    SplitValueInUnit(DisplayUnit(), aOut, aValue);
}

void TDimensionCalc::SplitValueWithUnit(TDimensionValue &aOut, std::int64_t aValue) const
{
    SplitValueInUnitWithUnit(DisplayUnit(), aOut, aValue);
}

void TDimensionCalc::VeneerSplitValue(std::int32_t aValue, TDimensionValue &aOut) const
{
    // The split uses the magnitude, so the tiles never carry a minus. The sign is shown only by
    // the added symbol.
    Split(aOut, std::int64_t(Magnitude(aValue)), DisplayUnit(), VeneerPrecision(), false, SystemDecimalSeparator(),
          BlendZeros());
    aOut.AddedSymbolTile = aValue > 0 ? QStringLiteral("-") : aValue < 0 ? QStringLiteral("+") : QString();
}

void TDimensionCalc::VeneerSplitValueWithUnit(std::int32_t aValue, TDimensionValue &aOut) const
{
    Split(aOut, std::int64_t(Magnitude(aValue)), DisplayUnit(), VeneerPrecision(), true, SystemDecimalSeparator(),
          BlendZeros());
    aOut.AddedSymbolTile = aValue > 0 ? QStringLiteral("-") : aValue < 0 ? QStringLiteral("+") : QString();
}

// --- Shorter texts ---

QString TDimensionCalc::TrimmedLengthText(std::int32_t aValue) const
{
    // Trimming affects only mm and cm. Metres and inches format the same either way.
    return LengthTextOf(aValue, DisplayUnit(), false, true);
}

QString TDimensionCalc::ShortLengthText(std::int32_t aValue) const
{
    // The blending setting also decides trimming: the faded zeros are dropped from plain texts.
    return LengthTextOf(aValue, DisplayUnit(), false, BlendZeros());
}

QString TDimensionCalc::ShortLengthTextWithUnit(std::int32_t aValue) const
{
    return LengthTextOf(aValue, DisplayUnit(), true, BlendZeros());
}

// --- Decimal places ---

int TDimensionCalc::UnitDecimalOffset(TDimensionUnit aUnit) const
{
    return DecimalOffset(aUnit);
}

int TDimensionCalc::DisplayUnitDecimalOffset() const
{
    return DecimalOffset(DisplayUnit());
}

int TDimensionCalc::NeededDecimalsInUnit(std::int32_t aValue, TDimensionUnit aUnit) const
{
    return NeededDecimalsOf(aValue, aUnit);
}

int TDimensionCalc::NeededDecimals(std::int32_t aValue) const
{
    return NeededDecimalsOf(aValue, DisplayUnit());
}

// --- Rounding ---

std::int32_t TDimensionCalc::RoundToDisplayPrecision(std::int32_t aValue, TOverPrecisionAction aAction) const
{
    // Rounds with the display unit's base and the application precision.
    return RoundIn(aValue, aAction, ApplicationPrecision());
}

std::int32_t TDimensionCalc::RoundToVeneerPrecision(std::int32_t aValue, TOverPrecisionAction aAction) const
{
    return RoundIn(aValue, aAction, VeneerPrecision());
}

std::int32_t TDimensionCalc::RoundToPrecision(std::int32_t aValue, TOverPrecisionAction aAction,
                                              int aPrecision) const
{
    return RoundIn(aValue, aAction, aPrecision);
}

IDimensionCalcPtr GetDimensionCalc()
{
    // A new object on each call. Instances hold no state, so the same settings give the same
    // answer from any of them.
    return IDimensionCalcPtr(New<TDimensionCalc>());
}

} // namespace kestrix
