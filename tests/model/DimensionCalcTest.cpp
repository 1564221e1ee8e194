/*
 * Checks the dimension calculator, which turns integer micrometre lengths into texts and split
 * records and turns texts and numbers back into micrometres. The display unit, precision and
 * blending it uses come from the global application and engine settings. The fixture sets the C
 * locale and millimetres with every precision at 0 before each test and restores them after. The
 * helpers Use, UseVeneerPrecision and UseMachinePrecision change one group of settings within a
 * test. Most tests are tables run under a SCOPED_TRACE naming the unit, precision and input, and
 * the last tests switch the default locale to see the decimal separator follow it.
 */
#include "model/uDimensionCalc.h"
#include "settings/uGlobalSettings.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

using namespace kestrix;

// Readable QString values in failure messages.
static void PrintTo(const QString &aText, std::ostream *aStream)
{
    *aStream << '"' << aText.toStdString() << '"';
}

namespace {

constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();
// The inch mark is a double quote; the inch unit's symbol is empty, and the mark appears inside
// the length texts instead.
const QString kInch = QStringLiteral("\"");

// Every test starts with the C locale and the default settings (millimetres, precisions 0, no
// blending) and puts them back, because both are process-wide.
struct DimensionCalcTest : ::testing::Test
{
    // Fetched once per test; the settings are read at each call, so later changes through Use
    // still take effect.
    IDimensionCalcPtr calc = GetDimensionCalc();
    QLocale savedLocale;

    void SetUp() override
    {
        // The default locale in force is saved before switching to C, and TearDown puts it back
        // after Restore.
        savedLocale = QLocale();
        QLocale::setDefault(QLocale::c());
        Restore();
    }
    void TearDown() override
    {
        Restore();
        QLocale::setDefault(savedLocale);
    }

    // Resets the unit, the display, veneer and machine precisions to 0 and blending to off, so
    // each test starts from the same settings.
    static void Restore()
    {
        auto app = GetGlobalSettings()->GetApplicationSettings();
        app->SetDimensionUnit(duMm);
        app->SetDimensionUnit(duMm); // also the previous unit
        app->SetDecimalPlacesPrecsionSheetsEle(0);
        app->SetDecimalPlacesPrecsionVeneers(0);
        app->SetBlendPlacesOnRightOfDelimiter(false);
        GetGlobalSettings()->GetEngineSettings()->SetDecimalPlacesPrecisonMachine(0);
    }

    // Sets the unit, display precision and blending together; the veneer and machine precisions
    // are left as they were.
    static void Use(TDimensionUnit aUnit, int aPrecision, bool aBlend = false)
    {
        auto app = GetGlobalSettings()->GetApplicationSettings();
        app->SetDimensionUnit(aUnit);
        app->SetDecimalPlacesPrecsionSheetsEle(aPrecision);
        app->SetBlendPlacesOnRightOfDelimiter(aBlend);
    }
    static void UseVeneerPrecision(int aPrecision)
    {
        GetGlobalSettings()->GetApplicationSettings()->SetDecimalPlacesPrecsionVeneers(aPrecision);
    }
    static void UseMachinePrecision(int aPrecision)
    {
        GetGlobalSettings()->GetEngineSettings()->SetDecimalPlacesPrecisonMachine(aPrecision);
    }
};

// --- Split values and the texts built from them ---

struct TSplitCase
{
    // In every row the four tiles left, nonZeros, zeros and over, joined in that order, give text;
    // trimmed is text without the zeros tile when nothing follows it, and without the separator
    // when that is left alone.
    TDimensionUnit unit;
    int precision;
    std::int64_t value;
    const char *left;
    const char *nonZeros;
    const char *zeros;
    const char *over;
    const char *text;
    const char *trimmed;
};

// Lengths are micrometres: in millimetres precision p shows p decimals and in centimetres p + 1,
// so 125000 at centimetre precision 1 is 12.50; digits past the precision, down to the micrometre,
// go to the over tile, as 345 does for 12345 mm at precision 0.
const TSplitCase kSplitCases[] = {
    {duMm, 1, 12500, "12", ".5", "", "", "12.5", "12.5"},
    {duMm, 1, 12000, "12", ".", "0", "", "12.0", "12"},
    {duCm, 1, 125000, "12", ".5", "0", "", "12.50", "12.5"},
    {duCm, 1, 120000, "12", ".", "00", "", "12.00", "12"},
    {duMm, 0, 12345, "12", ".", "", "345", "12.345", "12.345"},
    {duMm, 1, -500, "-0", ".5", "", "", "-0.5", "-0.5"},
    {duMm, 0, 12000, "12", "", "", "", "12", "12"},
    {duMm, 0, 0, "0", "", "", "", "0", "0"},
    {duMm, 2, 12340, "12", ".34", "", "", "12.34", "12.34"},
    {duMm, 2, 12300, "12", ".3", "0", "", "12.30", "12.3"},
    // Zeros within the precision stay in the trimmed text when digits beyond it follow.
    {duMm, 2, 12005, "12", ".", "00", "5", "12.005", "12.005"},
    {duMm, 1, -12345, "-12", ".3", "", "45", "-12.345", "-12.345"},
    {duCm, 0, 12345, "1", ".2", "", "345", "1.2345", "1.2345"},
    {duCm, 0, 10000, "1", ".", "0", "", "1.0", "1"},
    {duCm, 2, -7, "-0", ".", "000", "7", "-0.0007", "-0.0007"},
    {duMm, 1, kMin32, "-2147483", ".6", "", "48", "-2147483.648", "-2147483.648"},
    {duMm, 0, kMax32, "2147483", ".", "", "647", "2147483.647", "2147483.647"},
    // A precision finer than the micrometre shows every digit there is.
    {duMm, 5, 12340, "12", ".34", "0", "", "12.340", "12.34"},
};

TEST_F(DimensionCalcTest, SplitValueTilesAndLengthTexts)
{
    for (const TSplitCase &c : kSplitCases) {
        SCOPED_TRACE(::testing::Message() << "unit " << int(c.unit) << " precision " << c.precision << " value "
                                          << c.value);
        Use(c.unit, c.precision);
        TDimensionValue split;
        // SplitValue fills no unit or mark tile, and every text form must agree with the joined
        // tiles.
        calc->SplitValue(split, c.value);
        EXPECT_EQ(split.LeftOfDecimator, QLatin1String(c.left));
        EXPECT_EQ(split.InSideNonZeros, QLatin1String(c.nonZeros));
        EXPECT_EQ(split.InSideZeros.Value, QLatin1String(c.zeros));
        EXPECT_EQ(split.OverPrecisionTile.Value, QLatin1String(c.over));
        EXPECT_TRUE(split.UnitTile.isEmpty());
        EXPECT_TRUE(split.AddedSymbolTile.isEmpty());
        EXPECT_EQ(calc->LengthText64(c.value), QLatin1String(c.text));
        // The 32-bit forms are checked only for rows that fit in std::int32_t; the unit form adds
        // a space and the display unit's symbol.
        if (c.value >= kMin32 && c.value <= kMax32) {
            const auto value = std::int32_t(c.value);
            EXPECT_EQ(calc->LengthText(value), QLatin1String(c.text));
            EXPECT_EQ(calc->TrimmedLengthText(value), QLatin1String(c.trimmed));
            EXPECT_EQ(calc->LengthTextWithUnit(value), QLatin1String(c.text) + QLatin1Char(' ') + calc->DisplayUnitSymbol());
        }
    }
}

TEST_F(DimensionCalcTest, SplitValueOfTheWidestLengthsIsExact)
{
    // Formatting through a double would lose the last micrometres here.
    TDimensionValue split;
    // The int64 minimum, -9223372036854775808 µm, splits with its last three digits 808 past the
    // millimetres and no overflow on the sign.
    calc->SplitValueInUnit(duMm, split, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(split.LeftOfDecimator, QLatin1String("-9223372036854775"));
    EXPECT_EQ(split.OverPrecisionTile.Value, QLatin1String("808"));
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, yet every digit must appear.
    EXPECT_EQ(calc->LengthTextInUnit64(duMm, 9007199254740993), QLatin1String("9007199254740.993"));
    EXPECT_EQ(calc->LengthTextInUnit64(duCm, 9007199254740993), QLatin1String("900719925474.0993"));
    // In metres at precision 0 there are three decimals: .74 and one zero within them, and 993
    // past them.
    calc->SplitValueInUnit(duM, split, 9007199254740993);
    EXPECT_EQ(split.LeftOfDecimator, QLatin1String("9007199254"));
    EXPECT_EQ(split.InSideNonZeros, QLatin1String(".74"));
    EXPECT_EQ(split.InSideZeros.Value, QLatin1String("0"));
    EXPECT_EQ(split.OverPrecisionTile.Value, QLatin1String("993"));
}

TEST_F(DimensionCalcTest, ZerosWithinThePrecisionFadeOnlyWhenBlendingAndNothingFollows)
{
    TDimensionValue split;
    // Only this first case fades: blending is on and the zero tile ends the text; over-precision
    // digits are never faded, and zeros with digits after them are not faded either.
    Use(duMm, 1, true);
    calc->SplitValue(split, 12000);
    EXPECT_TRUE(split.InSideZeros.DoBlendColor);
    EXPECT_FALSE(split.OverPrecisionTile.DoBlendColor);

    Use(duMm, 0, true);
    calc->SplitValue(split, 12345);
    EXPECT_FALSE(split.InSideZeros.DoBlendColor);
    EXPECT_FALSE(split.OverPrecisionTile.DoBlendColor);

    Use(duMm, 2, true);
    calc->SplitValue(split, 12005);
    EXPECT_FALSE(split.InSideZeros.DoBlendColor) << "the zeros are significant before the 5";

    Use(duMm, 1, false);
    calc->SplitValue(split, 12000);
    EXPECT_FALSE(split.InSideZeros.DoBlendColor);
}

TEST_F(DimensionCalcTest, ShortTextIsTrimmedOnlyWhenBlending)
{
    // Without blending the short text equals the full text with its zeros; with blending it is
    // trimmed but keeps digits past the precision.
    Use(duCm, 1, false);
    EXPECT_EQ(calc->ShortLengthText(120000), QLatin1String("12.00"));
    EXPECT_EQ(calc->ShortLengthTextWithUnit(125000), QLatin1String("12.50 cm"));
    Use(duCm, 1, true);
    EXPECT_EQ(calc->ShortLengthText(120000), QLatin1String("12"));
    EXPECT_EQ(calc->ShortLengthTextWithUnit(125000), QLatin1String("12.5 cm"));
    EXPECT_EQ(calc->ShortLengthText(123450), QLatin1String("12.345"));
}

TEST_F(DimensionCalcTest, SplitFormsSetUnitAndMarkTiles)
{
    Use(duCm, 0);
    TDimensionValue split;
    // The unit tile carries a leading space; the mark goes into its own tile.
    calc->SplitValueWithUnitAndMark(25000, QStringLiteral("="), split);
    EXPECT_EQ(split.LeftOfDecimator, QLatin1String("2"));
    EXPECT_EQ(split.InSideNonZeros, QLatin1String(".5"));
    EXPECT_EQ(split.UnitTile, QLatin1String(" cm"));
    EXPECT_EQ(split.AddedSymbolTile, QLatin1String("="));

    calc->SplitValueWithMark(25000, QStringLiteral("-"), split);
    EXPECT_TRUE(split.UnitTile.isEmpty());
    EXPECT_EQ(split.AddedSymbolTile, QLatin1String("-"));

    // Every split form sets each tile again, so a record reused from an earlier call keeps nothing
    // of it.
    calc->SplitValueWithUnit(split, 25000);
    EXPECT_EQ(split.UnitTile, QLatin1String(" cm"));
    EXPECT_TRUE(split.AddedSymbolTile.isEmpty()) << "a reused record loses the old mark";

    calc->SplitValueInUnitWithUnit(duMm, split, 25000);
    EXPECT_EQ(split.LeftOfDecimator, QLatin1String("25"));
    EXPECT_EQ(split.UnitTile, QLatin1String(" mm"));

    // Units without a base give the plain integer.
    calc->SplitValueInUnit(duServiceNoUnit, split, -1234);
    // The whole record must equal one with only the left tile set.
    EXPECT_EQ(split, (TDimensionValue{QStringLiteral("-1234"), {}, {}, {}, {}, {}}));
}

TEST_F(DimensionCalcTest, VeneerSplitUsesMagnitudeVeneerPrecisionAndSignSymbol)
{
    Use(duMm, 0);
    UseVeneerPrecision(1);
    // The veneer split shows the magnitude at veneer precision 1 and moves the sign, reversed,
    // into the mark tile: positive gives -, negative +, zero none; kMin32 shows as 2147483.648
    // without overflow.
    struct
    {
        std::int32_t value;
        const char *left, *nonZeros, *zeros, *symbol;
    } const cases[] = {
        {2000, "2", ".", "0", "-"},
        {-500, "0", ".5", "", "+"},
        {0, "0", ".", "0", ""},
        {kMin32, "2147483", ".6", "", "+"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        TDimensionValue split;
        calc->VeneerSplitValue(c.value, split);
        EXPECT_EQ(split.LeftOfDecimator, QLatin1String(c.left));
        EXPECT_EQ(split.InSideNonZeros, QLatin1String(c.nonZeros));
        EXPECT_EQ(split.InSideZeros.Value, QLatin1String(c.zeros));
        EXPECT_EQ(split.AddedSymbolTile, QLatin1String(c.symbol));
        EXPECT_TRUE(split.UnitTile.isEmpty());
        calc->VeneerSplitValueWithUnit(c.value, split);
        EXPECT_EQ(split.UnitTile, QLatin1String(" mm"));
        EXPECT_EQ(split.AddedSymbolTile, QLatin1String(c.symbol));
    }
}

// --- Length texts of the other units ---

struct TUnitTextCase
{
    TDimensionUnit unit;
    std::int64_t value;
    QString text;
    QString withUnit;
};

TEST_F(DimensionCalcTest, LengthTextInEveryUnit)
{
    Use(duMm, 2); // the metre text ignores the precision
    // Metres show three decimals whatever the precision, rounding the fourth away from zero in
    // these rows, 0.0045 to 0.005 and -0.0025 to -0.003, while -400 gives 0.000 without a sign;
    // feet, yards and the square units give no length text.
    const TUnitTextCase cases[] = {
        {duM, 1234567, "1.235", "1.235 m"},
        {duM, 1234499, "1.234", "1.234 m"},
        {duM, 4500, "0.005", "0.005 m"},
        {duM, -2500, "-0.003", "-0.003 m"},
        {duM, -400, "0.000", "0.000 m"},
        {duM, 0, "0.000", "0.000 m"},
        {duInches, 1244997, "1yd 1' 1" + kInch + " 1/64", "1yd 1' 1" + kInch + " 1/64"},
        {duInches, 914400, "1yd ", "1yd "},
        {duInches, 0, "0", "0"},
        {duInches, -25400, "-1" + kInch + " ", "-1" + kInch + " "},
        {duInches, 397 * 32, "32/64", "32/64"},
        // The last micrometres of an inch round to the next whole inch, carried up to yards.
        {duInches, 25399, "1" + kInch + " ", "1" + kInch + " "},
        {duInches, 914400 + 2 * 304800 + 11 * 25400 + 25300, "2yd ", "2yd "},
        {duServiceNoUnit, -1234, "-1234", "-1234"},
        {duFeet, 304800, "", ""},
        {duYard, 914400, "", ""},
        {duSqM, 1000, "", ""},
        {duSqYard, 1000, "", ""},
    };
    // Inches show yards, feet, inches and 64ths: 914400 + 304800 + 25400 + 397 gives 1yd 1' 1"
    // 1/64, and 32 64ths stay 32/64. The carry row is 2 feet 11 inches and 25300 over a yard, and
    // the 25300 round up to a twelfth inch, so a second yard. Every row fits in 32 bits for the
    // cast forms.
    for (const TUnitTextCase &c : cases) {
        SCOPED_TRACE(::testing::Message() << "unit " << int(c.unit) << " value " << c.value);
        EXPECT_EQ(calc->LengthTextInUnit64(c.unit, c.value), c.text);
        EXPECT_EQ(calc->LengthTextInUnit(std::int32_t(c.value), c.unit), c.text);
        EXPECT_EQ(calc->LengthTextInUnitWithUnit(std::int32_t(c.value), c.unit), c.withUnit);
    }
}

TEST_F(DimensionCalcTest, LongLengthTextOnlyInMetres)
{
    // Long texts take a double, so lengths past 32 bits can be shown: 123456789012 µm is
    // 123456.789 m; units other than metres give an empty text.
    EXPECT_EQ(calc->LongLengthText(duM, 1234567.0), QLatin1String("1.235"));
    EXPECT_EQ(calc->LongLengthText(duM, 4500.0), calc->LengthTextInUnit(4500, duM));
    EXPECT_EQ(calc->LongLengthText(duM, 123456789012.0), QLatin1String("123456.789"));
    EXPECT_EQ(calc->LongLengthTextWithUnit(duM, 1234567.0), QLatin1String("1.235 m"));
    EXPECT_EQ(calc->LongLengthText(duMm, 1234567.0), QString());
    EXPECT_EQ(calc->LongLengthTextWithUnit(duCm, 1234567.0), QString());
}

TEST_F(DimensionCalcTest, MarkColumnAndSignedTexts)
{
    // A - mark is added as a space, the mark and a space, while = ends the text after one space,
    // and no mark leaves three spaces. The signed texts show the magnitude with - for positive and
    // + for negative lengths, as the veneer split does, and zero gets no symbol.
    EXPECT_EQ(calc->LengthTextWithMark(12000, QStringLiteral("-")), QLatin1String("12 - "));
    EXPECT_EQ(calc->LengthTextWithMark(12000, QStringLiteral("=")), QLatin1String("12 ="));
    EXPECT_EQ(calc->LengthTextWithMark(12000, QString()), QLatin1String("12   "));
    EXPECT_EQ(calc->LengthTextWithUnitAndMark(12000, QStringLiteral("-")), QLatin1String("12 mm - "));
    EXPECT_EQ(calc->LengthTextWithUnitAndMark(12000, QString()), QLatin1String("12 mm   "));

    EXPECT_EQ(calc->SignedLengthText(12000), QLatin1String("12  - "));
    EXPECT_EQ(calc->SignedLengthText(0), QLatin1String("0    "));
    EXPECT_EQ(calc->SignedLengthText(-12500), QLatin1String("12.5 + "));
    EXPECT_EQ(calc->SignedLengthText(kMin32), QLatin1String("2147483.648 + "));
    EXPECT_EQ(calc->SignedLengthTextWithUnit(-12000), QLatin1String("12 mm + "));
}

TEST_F(DimensionCalcTest, SettingsAreReadAtEveryCall)
{
    // Millimetres at precision 0 still show 12.5, since digits past the precision are printed;
    // after switching to centimetres, the same calculator shows 1.25.
    EXPECT_EQ(calc->LengthText(12500), QLatin1String("12.5"));
    Use(duCm, 1);
    EXPECT_EQ(calc->LengthText(12500), QLatin1String("1.25"));
    EXPECT_EQ(calc->DisplayUnitSymbol(), QLatin1String("cm"));
    Use(duInches, 1);
    EXPECT_EQ(calc->LengthText(25400), "1" + kInch + " ");
    // A second calculator answers alike.
    EXPECT_EQ(GetDimensionCalc()->LengthText(25400), calc->LengthText(25400));
}

// --- Areas ---

TEST_F(DimensionCalcTest, AreaTexts)
{
    // Areas are square micrometres: 2.5e11 is 0.25 m² and prints 0.250 for millimetres,
    // centimetres and feet, while small areas get more decimals, 5e7 giving 0.00005. Inches print
    // square yards with two decimals, 836127360000 being 914400 squared; the unit without a base
    // prints the raw number with six decimals.
    struct
    {
        TDimensionUnit unit;
        double area;
        const char *text;
    } const cases[] = {
        {duMm, 2.5e11, "0.250"},
        {duMm, 5e7, "0.00005"},
        {duMm, 0, "0"},
        {duMm, 1e9, "0.001"},
        {duMm, 5e8, "0.0005"},
        {duMm, 1e8, "0.0001"},
        {duMm, 5.8e12, "5.800"},
        {duCm, 2.5e11, "0.250"},
        {duFeet, 2.5e11, "0.250"},
        {duInches, 836127360000.0 * 2.5, "2.50"},
        {duInches, 836127360000.0 / 3, "0.33"},
        {duInches, 0, "0.00"},
        {duServiceNoUnit, 1.5, "1.500000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << "unit " << int(c.unit) << " area " << c.area);
        EXPECT_EQ(calc->AreaTextInUnit(c.unit, c.area), QLatin1String(c.text));
        // The display-unit form must match the explicit-unit form in each row.
        Use(c.unit, 0);
        EXPECT_EQ(calc->AreaText(c.area), QLatin1String(c.text));
    }
}

TEST_F(DimensionCalcTest, AreaUnitTexts)
{
    // The unit text and the with-unit text follow separate rules: inches give sq yd and 0.30 sq yd
    // for 2.5e11, while feet and yards report sq yd as the unit yet print the area in m2.
    const struct
    {
        TDimensionUnit unit;
        const char *unitText;
        const char *withUnit; // of 2.5e11
    } cases[] = {
        {duMm, "m2", "0.250 m2"},        {duCm, "m2", "0.250 m2"},      {duM, "m2", "0.250 m2"},
        {duInches, "sq yd", "0.30 sq yd"}, {duFeet, "sq yd", "0.250 m2"}, {duYard, "sq yd", "0.250 m2"},
        {duServiceNoUnit, "NoUnit", "250000000000.000000 m2"}, {duSqM, "", "0.250 m2"},
        {duSqYard, "", "0.250 m2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.unit));
        Use(c.unit, 0);
        EXPECT_EQ(calc->AreaUnitText(), QLatin1String(c.unitText));
        EXPECT_EQ(calc->AreaTextWithUnit(2.5e11), QLatin1String(c.withUnit));
    }
}

// --- Units, conversion, decimal places ---

TEST_F(DimensionCalcTest, UnitTable)
{
    const struct
    {
        // The decimal offset is what a unit adds to the precision: centimetres 1, metres 3, the
        // others 0; the inch symbol is empty.
        TDimensionUnit unit;
        const char *symbol;
        int offset;
    } cases[] = {
        {duMm, "mm", 0},     {duCm, "cm", 1}, {duM, "m", 3},     {duInches, "", 0},       {duFeet, "'", 0},
        {duYard, "yd", 0}, {duServiceNoUnit, "", 0}, {duSqM, "m2", 0}, {duSqYard, "sq yd", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.unit));
        EXPECT_EQ(calc->UnitSymbol(c.unit), QLatin1String(c.symbol));
        EXPECT_EQ(calc->UnitDecimalOffset(c.unit), c.offset);
        Use(c.unit, 0);
        EXPECT_EQ(calc->DisplayUnitSymbol(), QLatin1String(c.symbol));
        EXPECT_EQ(calc->DisplayUnitDecimalOffset(), c.offset);
    }
}

TEST_F(DimensionCalcTest, ConversionsRoundToNearestTiesToEven)
{
    // Numbers become micrometres through a factor of 1000 for millimetres and 10000 for
    // centimetres, with halves rounded to even: 0.1875 mm gives 188 and 0.03125 cm gives 312.
    // Other units take the number as micrometres; values beyond int64 clamp to its limits, and NaN
    // gives 0.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        TDimensionUnit unit;
        double number;
        std::int64_t length;
    } cases[] = {
        {duMm, 12.5, 12500},
        {duMm, 12.34, 12340},
        {duMm, 0.0625, 62}, // 62.5 µm: the even neighbour
        {duMm, 0.1875, 188},
        {duMm, -0.0625, -62},
        {duCm, 1.25, 12500},
        {duCm, 0.03125, 312},
        {duServiceNoUnit, 2.5, 2},
        {duServiceNoUnit, 3.5, 4},
        {duServiceNoUnit, -2.5, -2},
        {duServiceNoUnit, 2.4999, 2},
        {duM, 1.5, 2}, // only millimetres and centimetres have a factor
        {duInches, 7.0, 7},
        {duMm, 3e9, 3000000000000},
        {duMm, 1e300, std::numeric_limits<std::int64_t>::max()},
        {duMm, -1e300, std::numeric_limits<std::int64_t>::min()},
        {duMm, nan, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << "unit " << int(c.unit) << " number " << c.number);
        EXPECT_EQ(calc->UnitValueToLength(c.unit, c.number), c.length);
        Use(c.unit, 0);
        EXPECT_EQ(calc->DisplayValueToLength(c.number), c.length);
    }

    // The reverse divides by the same factor; metres have none, so 12500 stays 12500.
    EXPECT_DOUBLE_EQ(calc->LengthToUnitValue(12500, duMm), 12.5);
    EXPECT_DOUBLE_EQ(calc->LengthToUnitValue(12500, duCm), 1.25);
    EXPECT_DOUBLE_EQ(calc->LengthToUnitValue(12500, duM), 12500);
    Use(duCm, 0);
    EXPECT_DOUBLE_EQ(calc->LengthToDisplayValue(-12500), -1.25);
}

TEST_F(DimensionCalcTest, DecimalPlacesOfThePrecisions)
{
    const struct
    {
        // Display and veneer decimals are the unit's offset plus the precision, never below 0:
        // centimetres at precision 1 give 2, metres at 2 give 5, centimetres at -3 give 0; inches
        // and the unit without a base give 0.
        TDimensionUnit unit;
        int precision;
        int decimals;
    } cases[] = {
        {duMm, 0, 0}, {duMm, 2, 2},      {duCm, 0, 1},     {duCm, 1, 2},         {duM, 0, 3},
        {duM, 2, 5},  {duInches, 2, 0}, {duServiceNoUnit, 1, 0}, {duMm, -3, 0}, {duCm, -3, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << "unit " << int(c.unit) << " precision " << c.precision);
        Use(c.unit, c.precision);
        UseVeneerPrecision(c.precision);
        EXPECT_EQ(calc->DisplayDecimals(), c.decimals);
        EXPECT_EQ(calc->VeneerDecimals(), c.decimals);
    }
}

TEST_F(DimensionCalcTest, ExtraDecimalsCountMillimetreDecimalsBeyondThePrecision)
{
    const struct
    {
        // Counts the millimetre decimals past the precision, down to the micrometre: 12345 at
        // precision 1 is 12.345 against one decimal, so 2, and 12340 gives 1. Each row answers
        // alike in millimetres, centimetres and metres, so the display unit plays no part.
        std::int32_t value;
        int precision;
        int extra;
    } cases[] = {
        {12345, 1, 2}, {12300, 1, 0}, {12340, 1, 1}, {-12345, 1, 2}, {12345, 0, 3}, {12000, 0, 0},
        {12345, 2, 1}, {12345, 3, 0}, {kMin32, 0, 3}, {0, 2, 0},
        // Finer than a micrometre: nothing can lie beyond (and no division by a zero step).
        {12345, 4, 0}, {12345, 9, 0},
    };
    for (TDimensionUnit unit : {duMm, duCm, duM}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(::testing::Message() << "unit " << int(unit) << " value " << c.value << " precision "
                                              << c.precision);
            Use(unit, c.precision);
            UseVeneerPrecision(c.precision);
            UseMachinePrecision(c.precision);
            EXPECT_EQ(calc->ExtraDecimals(c.value), c.extra);
            EXPECT_EQ(calc->ExtraVeneerDecimals(c.value), c.extra);
            EXPECT_EQ(calc->ExtraVeneerDecimals2(c.value), c.extra);
            EXPECT_EQ(calc->ExtraMachineDecimals(c.value), c.extra);
            EXPECT_EQ(calc->ExtraMachineDecimalsInUnit(unit, c.value), c.extra);
        }
    }
    // Inches and feet have no decimal steps and give 0.
    Use(duInches, 1);
    EXPECT_EQ(calc->ExtraDecimals(12345), 0);
    EXPECT_EQ(calc->ExtraMachineDecimalsInUnit(duFeet, 12345), 0);
}

TEST_F(DimensionCalcTest, ExtraDecimalsInUnitCountDecimalsInTheDisplayUnitAgainstTheGivenBase)
{
    // Millimetres shown, precision 1 (one decimal): measured on a centimetre base the step is 1000 µm.
    Use(duMm, 1);
    UseVeneerPrecision(1);
    EXPECT_EQ(calc->ExtraDecimalsInUnit(duMm, 12340), 1);
    // 12340 µm is 1.234 cm, and one decimal of centimetres stops at 1.2, leaving 34, so 2; on the
    // millimetre base, 12.34 against 12.3 leaves 1.
    EXPECT_EQ(calc->ExtraDecimalsInUnit(duCm, 12340), 2);
    EXPECT_EQ(calc->ExtraVeneerDecimalsInUnit(duCm, 12000), 0);
    EXPECT_EQ(calc->ExtraDecimalsInUnit(duInches, 12345), 0);
    // Centimetres shown with precision 1 are two decimals; on a millimetre base the step is 10 µm.
    Use(duCm, 1);
    UseVeneerPrecision(1);
    EXPECT_EQ(calc->ExtraDecimalsInUnit(duMm, 12345), 1);
    EXPECT_EQ(calc->ExtraVeneerDecimalsInUnit(duMm, 12340), 0);
    // Three decimals of centimetres on a millimetre base are finer than a micrometre.
    Use(duCm, 3);
    EXPECT_EQ(calc->ExtraDecimalsInUnit(duMm, 12345), 0);
}

// --- Rounding ---

TEST_F(DimensionCalcTest, RoundToPrecision)
{
    const struct
    {
        // Steps are 10^(3 - precision) µm: precision 1 rounds to 100, 0 to 1000, and 3 or more
        // leave the value. Math rounds halves away from zero (12350 to 12400, -55 to -60), down
        // goes towards zero and up away from it, for either sign.
        std::int32_t value;
        int precision;
        TOverPrecisionAction action;
        std::int32_t result;
    } cases[] = {
        {12345, 1, opaRoundMath, 12300},
        {12345, 1, opaRoundDown, 12300},
        {12345, 1, opaRoundUp, 12400},
        {12345, 1, opaDoNothing, 12345},
        {12350, 1, opaRoundMath, 12400},
        {12349, 1, opaRoundMath, 12300},
        {12300, 1, opaRoundUp, 12300},
        {12345, 2, opaRoundMath, 12350},
        {12344, 2, opaRoundUp, 12350},
        {12500, 0, opaRoundMath, 13000},
        {12499, 0, opaRoundMath, 12000},
        {12001, 0, opaRoundUp, 13000},
        {12999, 0, opaRoundDown, 12000},
        {12345, 3, opaRoundUp, 12345},
        {12345, 4, opaRoundUp, 12345},
        // Negative lengths round like positive ones, sign kept.
        {-12345, 1, opaRoundMath, -12300},
        {-12350, 1, opaRoundMath, -12400},
        {-12345, 1, opaRoundDown, -12300},
        {-12345, 1, opaRoundUp, -12400},
        {-12001, 0, opaRoundUp, -13000},
        {-50, 2, opaRoundUp, -50},
        {-55, 2, opaRoundMath, -60},
        // A step beyond the 32-bit range falls back to the step towards zero.
        {kMax32, 0, opaRoundUp, 2147483000},
        {kMax32, 0, opaRoundMath, 2147483000},
        {kMax32, 2, opaRoundMath, 2147483640},
        {kMin32, 1, opaRoundUp, -2147483600},
        {kMin32, 0, opaRoundMath, -2147483000},
        {kMin32, 2, opaRoundDown, -2147483640},
    };
    for (TDimensionUnit unit : {duMm, duCm}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(::testing::Message() << "unit " << int(unit) << " value " << c.value << " precision "
                                              << c.precision << " action " << int(c.action));
            Use(unit, c.precision);
            UseVeneerPrecision(c.precision);
            // Each row holds in millimetres and centimetres alike. For kMax32, up at step 1000
            // would give 2147484000, past the 32-bit maximum, so the result is 2147483000.
            EXPECT_EQ(calc->RoundToPrecision(c.value, c.action, c.precision), c.result);
            EXPECT_EQ(calc->RoundToDisplayPrecision(c.value, c.action), c.result);
            EXPECT_EQ(calc->RoundToVeneerPrecision(c.value, c.action), c.result);
        }
    }
}

TEST_F(DimensionCalcTest, RoundingUsesItsOwnPrecisionAndLeavesNonMetricUnitsAlone)
{
    // Display precision 2 rounds 12345 down to 12340 and veneer precision 0 to 12000; inches and
    // the unit without a base return the value unchanged.
    Use(duMm, 2);
    UseVeneerPrecision(0);
    EXPECT_EQ(calc->RoundToDisplayPrecision(12345, opaRoundDown), 12340);
    EXPECT_EQ(calc->RoundToVeneerPrecision(12345, opaRoundDown), 12000);
    Use(duInches, 0);
    EXPECT_EQ(calc->RoundToPrecision(12345, opaRoundUp, 0), 12345);
    Use(duServiceNoUnit, 0);
    EXPECT_EQ(calc->RoundToPrecision(12345, opaRoundUp, 0), 12345);
}

// --- Needed decimals ---

TEST_F(DimensionCalcTest, NeededDecimals)
{
    Use(duMm, 2); // the application precision plays no part
    const struct
    {
        // Needed decimals are the fewest that show the value exactly in the unit, never fewer than
        // its offset: 0 and 120000 in centimetres still need 1 and a whole metre 3, while inches
        // and the unit without a base need 0.
        std::int32_t value;
        TDimensionUnit unit;
        int needed;
    } cases[] = {
        {12345, duMm, 3}, {12000, duMm, 0}, {12300, duMm, 1}, {-12340, duMm, 2}, {120000, duCm, 1},
        {0, duCm, 1},     {123450, duCm, 3}, {125000, duCm, 1}, {1000000, duM, 3}, {1234567, duM, 6},
        {12345, duInches, 0}, {12345, duServiceNoUnit, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << "unit " << int(c.unit) << " value " << c.value);
        EXPECT_EQ(calc->NeededDecimalsInUnit(c.value, c.unit), c.needed);
    }
    Use(duCm, 0);
    EXPECT_EQ(calc->NeededDecimals(123450), 3);
}

// --- Parsing ---

enum TParseKind { pkLength, pkVeneer, pkMachine };

struct TParseCase
{
    TDimensionUnit unit;
    int precision;
    const char *text;
    int allowed;
    bool ok;
    std::int32_t value;
};

// In these rows a text passes when its value needs no more decimals in the unit than allowed:
// millimetres at precision 1 take 12.3 with 1 and need 2 for 12.34. Signs, surrounding whitespace,
// a bare leading or trailing point and exponents are accepted; units, commas, spaces inside, hex,
// nan, inf and values past 32 bits, such as 2147483.648, are not.
const TParseCase kParseCases[] = {
    {duMm, 1, "12.34", 1, false, 0},
    {duMm, 1, "12.3", 1, true, 12300},
    {duMm, 1, "12.34", 2, true, 12340},
    {duMm, 1, "12", 1, true, 12000},
    {duMm, 1, "12.3", 0, false, 0}, // the base decimals alone exceed what is allowed
    {duMm, 0, "12.5", 0, false, 0},
    {duMm, 0, "12.5", 1, true, 12500},
    {duMm, 0, "-12.5", 1, true, -12500},
    {duMm, 0, "+7", 0, true, 7000},
    {duMm, 0, "  12.5\t", 1, true, 12500},
    {duMm, 0, "12.", 0, true, 12000},
    {duMm, 0, ".5", 1, true, 500},
    {duMm, 0, "1e3", 0, true, 1000000},
    {duMm, 0, "1.5E-1", 2, true, 150},
    {duMm, 0, "12.3456", 3, true, 12346}, // below the micrometre it rounds
    {duMm, 0, "2147483.647", 3, true, kMax32},
    {duMm, 0, "-2147483.648", 3, true, kMin32},
    {duMm, 0, "2147483.648", 3, false, 0},
    {duMm, 0, "3000000", 0, false, 0},
    {duMm, 0, "1e400", 9, false, 0},
    {duMm, 0, "", 9, false, 0},
    {duMm, 0, "   ", 9, false, 0},
    {duMm, 0, "abc", 9, false, 0},
    {duMm, 0, "12mm", 9, false, 0},
    {duMm, 0, "12.3.4", 9, false, 0},
    {duMm, 0, "1,2", 9, false, 0},
    {duMm, 0, "1 200", 9, false, 0},
    {duMm, 0, ".", 9, false, 0},
    {duMm, 0, "-", 9, false, 0},
    {duMm, 0, "1e", 9, false, 0},
    {duMm, 0, "nan", 9, false, 0},
    {duMm, 0, "inf", 9, false, 0},
    {duMm, 0, "0x10", 9, false, 0},
    {duCm, 1, "12.34", 2, true, 123400},
    {duCm, 1, "12.345", 2, false, 0},
    {duCm, 1, "12.345", 3, true, 123450},
    {duCm, 0, "12.3", 0, false, 0},
    {duCm, 0, "12.3", 1, true, 123000},
    {duServiceNoUnit, 2, "1234.4", 0, true, 1234}, // taken as micrometres, no decimals counted
};

TEST_F(DimensionCalcTest, ParseLengthVeneerLengthAndMachineLength)
{
    for (TParseKind kind : {pkLength, pkVeneer, pkMachine}) {
        for (const TParseCase &c : kParseCases) {
            SCOPED_TRACE(::testing::Message() << "kind " << int(kind) << " unit " << int(c.unit) << " precision "
                                              << c.precision << " text '" << c.text << "' allowed " << c.allowed);
            // Only the precision of the operation under test is set; the others are deliberately off.
            Use(c.unit, kind == pkLength ? c.precision : 3);
            UseVeneerPrecision(kind == pkVeneer ? c.precision : 3);
            UseMachinePrecision(kind == pkMachine ? c.precision : 3);
            // The value starts at 99, so the rows show that a failed parse writes 0.
            std::int32_t value = 99;
            const QString text = QString::fromLatin1(c.text);
            bool ok = false;
            if (kind == pkLength)
                ok = calc->ParseLength(text, c.allowed, value);
            else if (kind == pkVeneer)
                ok = calc->ParseVeneerLength(text, c.allowed, value);
            else
                ok = calc->ParseMachineLength(text, c.allowed, value);
            EXPECT_EQ(ok, c.ok);
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST_F(DimensionCalcTest, ParseInAGivenUnit)
{
    Use(duMm, 0);
    // Machine precision 1 is set while the display precision stays 0, so the unit-taking parses
    // are seen to follow the machine precision.
    UseMachinePrecision(1);
    std::int32_t value = 99;
    // Centimetres with machine precision 1 are two decimals.
    EXPECT_TRUE(calc->ParseMachineLengthInUnit(QStringLiteral("1.23"), 2, value, duCm));
    EXPECT_EQ(value, 12300);
    EXPECT_FALSE(calc->ParseMachineLengthInUnit(QStringLiteral("1.234"), 2, value, duCm));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(calc->ParseMachineLengthInUnit(QStringLiteral("1.234"), 3, value, duCm));
    EXPECT_EQ(value, 12340);
    // In millimetres machine precision 1 is one decimal, so 1.23 fails with allowed 1 and 1.2
    // passes.
    EXPECT_FALSE(calc->ParseMachineLengthInUnit(QStringLiteral("1.23"), 1, value, duMm));
    EXPECT_TRUE(calc->ParseMachineLengthInUnit(QStringLiteral("1.2"), 1, value, duMm));
    EXPECT_EQ(value, 1200);

    // The caller gives the base decimals; the excess is still measured against the machine precision.
    EXPECT_TRUE(calc->ParseLengthWithDecimals(QStringLiteral("1.23"), 0, value, duCm, 0));
    EXPECT_EQ(value, 12300);
    EXPECT_FALSE(calc->ParseLengthWithDecimals(QStringLiteral("1.234"), 0, value, duCm, 0));
    EXPECT_TRUE(calc->ParseLengthWithDecimals(QStringLiteral("1.234"), 3, value, duCm, 2));
    EXPECT_FALSE(calc->ParseLengthWithDecimals(QStringLiteral("1.2"), 1, value, duMm, 2));
    EXPECT_EQ(value, 0);
    // A base of INT_MAX decimals is refused even for a whole number.
    EXPECT_FALSE(calc->ParseLengthWithDecimals(QStringLiteral("1"), 0, value, duMm,
                                               std::numeric_limits<int>::max()));
}

TEST_F(DimensionCalcTest, IntegerTextToLength)
{
    const struct
    {
        // Only whole numbers are taken, scaled by the display unit: 1000 for millimetres, 10000
        // for centimetres, 1 for inches and the unit without a base. A result outside 32 bits, a
        // point, an exponent or an empty text gives no value.
        TDimensionUnit unit;
        const char *text;
        std::optional<std::int32_t> length;
    } cases[] = {
        {duMm, "12", 12000},
        {duMm, " -3 ", -3000},
        {duMm, "+4", 4000},
        {duMm, "2147483", 2147483000},
        {duMm, "2147484", std::nullopt},
        {duMm, "99999999999999999999", std::nullopt},
        {duMm, "12.5", std::nullopt},
        {duMm, "", std::nullopt},
        {duMm, "abc", std::nullopt},
        {duMm, "1e3", std::nullopt},
        {duCm, "12", 120000},
        {duCm, "300000", std::nullopt},
        {duServiceNoUnit, "12", 12},
        {duInches, "-2147483648", kMin32},
        {duInches, "2147483648", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << "unit " << int(c.unit) << " text '" << c.text << "'");
        Use(c.unit, 0);
        EXPECT_EQ(calc->IntegerTextToLength(QString::fromLatin1(c.text)), c.length);
    }
}

// --- The system decimal separator ---

TEST_F(DimensionCalcTest, CommaLocaleFormatsAndParsesWithComma)
{
    // The Polish locale's decimal separator is a comma; formatting, splitting and parsing all
    // follow the default locale, and the C point is then refused with the value set to 0.
    QLocale::setDefault(QLocale(QLocale::Polish));
    EXPECT_EQ(calc->DecimalSeparator(), QLatin1String(","));
    EXPECT_EQ(calc->DecimalSeparatorAnsi(), QByteArray(","));

    Use(duCm, 1);
    EXPECT_EQ(calc->LengthText(125000), QLatin1String("12,50"));
    EXPECT_EQ(calc->TrimmedLengthText(120000), QLatin1String("12"));
    TDimensionValue split;
    calc->SplitValue(split, 120000);
    EXPECT_EQ(split.InSideNonZeros, QLatin1String(","));
    EXPECT_EQ(calc->NeededDecimals(120000), 1);
    EXPECT_EQ(calc->LengthTextInUnit(1234567, duM), QLatin1String("1,235"));
    EXPECT_EQ(calc->LongLengthText(duM, 1234567.0), QLatin1String("1,235"));
    EXPECT_EQ(calc->AreaText(2.5e11), QLatin1String("0,250"));
    EXPECT_EQ(calc->AreaTextInUnit(duInches, 836127360000.0 * 2.5), QLatin1String("2,50"));
    EXPECT_EQ(calc->AreaTextInUnit(duServiceNoUnit, 1.5), QLatin1String("1,500000"));

    std::int32_t value = 99;
    EXPECT_TRUE(calc->ParseLength(QStringLiteral("12,34"), 2, value));
    EXPECT_EQ(value, 123400);
    EXPECT_FALSE(calc->ParseLength(QStringLiteral("12.34"), 2, value)) << "the C point is not this system's";
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(calc->ParseLength(QStringLiteral("1 234,5"), 9, value)) << "no group separators";
}

TEST_F(DimensionCalcTest, DecimalSeparatorInCLocale)
{
    // The fixture's C locale gives the point.
    EXPECT_EQ(calc->DecimalSeparator(), QLatin1String("."));
    EXPECT_EQ(calc->DecimalSeparatorAnsi(), QByteArray("."));
}

} // namespace
