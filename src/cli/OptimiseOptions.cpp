/*
 * Parses the arguments of the optimise command into TOptimiseOptions through two tables. Value
 * options each have a handler that checks and stores the value, and flags each set one field.
 * Every option also belongs to a group: as takeOption matches one, noteGiven records it in a
 * TGiven. After the last argument, checkCombination uses that record to apply the library-order or
 * --parts rules, and checkStandardOutput allows only one writer to standard output. Parsing stops
 * at the first unknown or bad argument. Lengths are read as millimetre text and other numbers in
 * the C locale.
 */
#include "cli/OptimiseOptions.h"

#include "cli/CliArguments.h"
#include "cli/OutputFile.h"
#include "cli/PartsCsv.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace kestrix::cli {

namespace {

// Upper bound for stock and passes, so the parsed qlonglong fits the 32-bit fields that hold them.
constexpr std::int32_t kMaxInt32 = std::numeric_limits<std::int32_t>::max();

const QStringList &criterionNames()
{
    // The position of each name is the criterion number. takeCriterion maps names to 0 to 5 and
    // CriterionName maps back, so reordering this list renumbers the criteria.
    static const QStringList names{QStringLiteral("waste"), QStringLiteral("schemes"), QStringLiteral("cut-length"),
                                   QStringLiteral("cuts"),  QStringLiteral("packets"), QStringLiteral("current")};
    return names;
}

// ---- Values -----------------------------------------------------------------------------------------

std::optional<qlonglong> wholeNumber(const QString &aValue, qlonglong aMin, qlonglong aMax)
{
    // Base-10 parse of the whole text. Empty or non-numeric text, or a number outside aMin..aMax
    // (both ends included), gives nullopt.
    bool ok = false;
    const qlonglong number = aValue.toLongLong(&ok);
    if (!ok || number < aMin || number > aMax)
        return std::nullopt;
    return number;
}

std::optional<double> decimalNumber(const QString &aValue)
{
    bool ok = false;
    // The C locale makes the point the only decimal separator, so "2.5" parses on any system and
    // "2,5" does not. The finite check rejects infinities and NaN.
    const double number = QLocale::c().toDouble(aValue, &ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// A length option in millimetres, 0 or more.
std::optional<std::int32_t> lengthValue(const QString &aName, const QString &aValue, QString &aError)
{
    // The reason from MillimetreTextToLength is dropped in favour of a message that names the
    // option.
    QString reason;
    const std::optional<std::int32_t> length = MillimetreTextToLength(aValue, reason);
    // 0 is accepted, so a length option such as --kerf may be 0.
    if (!length || *length < 0) {
        aError = QStringLiteral("the option %1 needs a length of 0 mm or more, not \"%2\"").arg(aName, aValue);
        return std::nullopt;
    }
    return length;
}

// "LxW" in millimetres, both above 0.
bool sheetSizeValue(const QString &aValue, TAdHocSheetOptions &aSheet, QString &aError)
{
    // Splits on x or X, so "2800x2070" gives two sides. One side or three sides fail before any
    // length is read.
    const QStringList sides = aValue.split(QRegularExpression(QStringLiteral("[xX]")));
    QString reason;
    const std::optional<std::int32_t> length =
        sides.size() == 2 ? MillimetreTextToLength(sides[0], reason) : std::nullopt;
    const std::optional<std::int32_t> width =
        sides.size() == 2 ? MillimetreTextToLength(sides[1], reason) : std::nullopt;
    // A side of 0 or less fails, and aSheet is written only once both sides are good.
    if (!length || !width || *length <= 0 || *width <= 0) {
        aError =
            QStringLiteral("the option --sheet-size needs LENGTHxWIDTH in millimetres above 0, not \"%1\"").arg(aValue);
        return false;
    }
    aSheet.Length = *length;
    aSheet.Width = *width;
    return true;
}

template <class T>
std::optional<T> namedValue(const QString &aName, const QString &aValue, const QStringList &aNames,
                            const std::vector<T> &aValues, QString &aError)
{
    // Exact, case-sensitive lookup. aNames and aValues are parallel, so name i selects value i.
    const qsizetype index = aNames.indexOf(aValue);
    if (index < 0) {
        // The message lists the choices joined by a bar, such as "up|down|math".
        aError = QStringLiteral("the option %1 takes %2, not \"%3\"").arg(aName, aNames.join(u'|'), aValue);
        return std::nullopt;
    }
    return aValues[std::size_t(index)];
}

// ---- The option table -------------------------------------------------------------------------------

enum TOptionGroup { ogLibrary, ogAdHoc, ogSheet, ogRun, ogOutput };

// Takes the value of the option aName into aOptions; false with aError set when the value is bad.
using THandler =
    std::function<bool(const QString &aName, const QString &aValue, TOptimiseOptions &aOptions, QString &aError)>;

// One row of the value table: the option's spelling, the group noteGiven files it under, and the
// handler that checks and stores its value.
struct TValueOption
{
    QString Name;
    TOptionGroup Group;
    THandler Handle;
};

// Builds a handler that stores the value as given into one text field. Any value is accepted,
// empty ones too, and a repeated option keeps the last value.
THandler text(QString TOptimiseOptions::*aField)
{
    return [aField](const QString &, const QString &aValue, TOptimiseOptions &aOptions, QString &) {
        aOptions.*aField = aValue;
        return true;
    };
}

// Builds a handler for an optional ad-hoc sheet length. On a bad value the field is reset to
// nullopt and the error is set.
THandler sheetLength(std::optional<std::int32_t> TAdHocSheetOptions::*aField)
{
    return [aField](const QString &aName, const QString &aValue, TOptimiseOptions &aOptions, QString &aError) {
        aOptions.AdHoc.*aField = lengthValue(aName, aValue, aError);
        return (aOptions.AdHoc.*aField).has_value();
    };
}

bool takeSheetSize(const QString &, const QString &aValue, TOptimiseOptions &aOptions, QString &aError)
{
    return sheetSizeValue(aValue, aOptions.AdHoc, aError);
}

// The path is stored unchecked; nothing here opens the file.
bool takeOffcuts(const QString &, const QString &aValue, TOptimiseOptions &aOptions, QString &)
{
    aOptions.AdHoc.OffcutsFile = aValue;
    return true;
}

bool takeStock(const QString &aName, const QString &aValue, TOptimiseOptions &aOptions, QString &aError)
{
    // 0 boards is a valid stock.
    const std::optional<qlonglong> stock = wholeNumber(aValue, 0, kMaxInt32);
    if (!stock) {
        aError = QStringLiteral("the option %1 needs a whole number of boards, not \"%2\"").arg(aName, aValue);
        return false;
    }
    aOptions.AdHoc.Stock = std::int32_t(*stock);
    return true;
}

bool takeOffcutPercent(const QString &aName, const QString &aValue, TOptimiseOptions &aOptions, QString &aError)
{
    const std::optional<double> percent = decimalNumber(aValue);
    // Both ends, 0 and 100, are accepted, and the value is a C-locale decimal such as 12.5.
    if (!percent || *percent < 0 || *percent > 100) {
        aError = QStringLiteral("the option %1 needs a percentage from 0 to 100, not \"%2\"").arg(aName, aValue);
        return false;
    }
    aOptions.AdHoc.OffcutPercent = *percent;
    return true;
}

bool takeStrips(const QString &aName, const QString &aValue, TOptimiseOptions &aOptions, QString &aError)
{
    // Maps none, h and v to the strip kinds. On a bad name Strips becomes nullopt.
    aOptions.AdHoc.Strips = namedValue<TCutStripeKind>(aName, aValue, {u"none"_qs, u"h"_qs, u"v"_qs},
                                                       {cskNone, cskHorizontal, cskVertical}, aError);
    return aOptions.AdHoc.Strips.has_value();
}

bool takePasses(const QString &aName, const QString &aValue, TOptimiseOptions &aOptions, QString &aError)
{
    // Starts at 1, so a run cannot be given zero passes.
    const std::optional<qlonglong> passes = wholeNumber(aValue, 1, kMaxInt32);
    if (!passes) {
        aError = QStringLiteral("the option %1 needs a whole number from 1, not \"%2\"").arg(aName, aValue);
        return false;
    }
    aOptions.Passes = int(*passes);
    return true;
}

bool takeSeconds(const QString &aName, const QString &aValue, TOptimiseOptions &aOptions, QString &aError)
{
    const std::optional<double> seconds = decimalNumber(aValue);
    // Fractions such as 0.5 are allowed, but 0 and negative values are not.
    if (!seconds || *seconds <= 0) {
        aError = QStringLiteral("the option %1 needs a time above 0, not \"%2\"").arg(aName, aValue);
        return false;
    }
    aOptions.Seconds = seconds;
    return true;
}

bool takeSeed(const QString &aName, const QString &aValue, TOptimiseOptions &aOptions, QString &aError)
{
    // Signed as the seeds are reported, or unsigned as the generator holds them.
    const std::optional<qlonglong> seed =
        wholeNumber(aValue, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::uint32_t>::max());
    if (!seed) {
        aError = QStringLiteral("the option %1 needs a 32-bit whole number, not \"%2\"").arg(aName, aValue);
        return false;
    }
    // Goes through uint32, so both spellings land on the same bits. -1 becomes 4294967295 as a
    // uint32 and then -1 as an int32, the same seed as giving 4294967295.
    aOptions.Seed = std::int32_t(std::uint32_t(quint64(*seed)));
    return true;
}

bool takeRound(const QString &aName, const QString &aValue, TOptimiseOptions &aOptions, QString &aError)
{
    aOptions.Round = namedValue<TOverPrecisionAction>(aName, aValue, {u"up"_qs, u"down"_qs, u"math"_qs},
                                                      {opaRoundUp, opaRoundDown, opaRoundMath}, aError);
    return aOptions.Round.has_value();
}

bool takeSearch(const QString &aName, const QString &aValue, TOptimiseOptions &aOptions, QString &aError)
{
    // The accepted names come from SearchModeName, so they are "classic" and "deep" and match how
    // modes are printed.
    aOptions.Search = namedValue<TSearchMode>(aName, aValue, {SearchModeName(smClassic), SearchModeName(smDeep)},
                                              {smClassic, smDeep}, aError);
    return aOptions.Search.has_value();
}

// "chain" is the classic single chain, which the engine runs for 0 threads.
bool takeThreads(const QString &aName, const QString &aValue, TOptimiseOptions &aOptions, QString &aError)
{
    if (aValue == u"chain") {
        aOptions.Threads = 0;
        return true;
    }
    // Explicit counts run from 1 to kMaxOptimiserThreads, so 0 can only come from "chain".
    const std::optional<qlonglong> threads = wholeNumber(aValue, 1, kMaxOptimiserThreads);
    if (!threads) {
        aError = QStringLiteral("the option %1 needs a whole number from 1 to %2 or chain, not \"%3\"")
                     .arg(aName)
                     .arg(kMaxOptimiserThreads)
                     .arg(aValue);
        return false;
    }
    aOptions.Threads = int(*threads);
    return true;
}

bool takeCriterion(const QString &aName, const QString &aValue, TOptimiseOptions &aOptions, QString &aError)
{
    const std::optional<int> criterion = namedValue<int>(aName, aValue, criterionNames(), {0, 1, 2, 3, 4, 5}, aError);
    // On a bad name Criterion falls back to 0, but the false return still ends the parse.
    aOptions.Criterion = criterion.value_or(0);
    return criterion.has_value();
}

const std::vector<TValueOption> &valueOptions()
{
    // Built once, on first use. takeOption tries the rows in this order, and the first row whose
    // name TakeOptionValue accepts handles the argument. The group column decides which whole-line
    // rules apply to each option.
    static const std::vector<TValueOption> options{
        {QStringLiteral("--library"), ogLibrary, text(&TOptimiseOptions::Library)},
        {QStringLiteral("--sheet"), ogLibrary, text(&TOptimiseOptions::Sheet)},
        {QStringLiteral("--order"), ogLibrary, text(&TOptimiseOptions::Order)},
        {QStringLiteral("--parts"), ogAdHoc, text(&TOptimiseOptions::PartsFile)},
        {QStringLiteral("--sheet-size"), ogAdHoc, takeSheetSize},
        {QStringLiteral("--trim"), ogSheet, sheetLength(&TAdHocSheetOptions::Trim)},
        {QStringLiteral("--offcut-trim"), ogSheet, sheetLength(&TAdHocSheetOptions::OffcutTrim)},
        {QStringLiteral("--stock"), ogSheet, takeStock},
        {QStringLiteral("--offcuts"), ogSheet, takeOffcuts},
        {QStringLiteral("--offcut-percent"), ogSheet, takeOffcutPercent},
        {QStringLiteral("--kerf"), ogSheet, sheetLength(&TAdHocSheetOptions::Kerf)},
        {QStringLiteral("--max-cut"), ogSheet, sheetLength(&TAdHocSheetOptions::MaxCut)},
        {QStringLiteral("--max-rip"), ogSheet, sheetLength(&TAdHocSheetOptions::MaxRip)},
        {QStringLiteral("--min-cut"), ogSheet, sheetLength(&TAdHocSheetOptions::MinCut)},
        {QStringLiteral("--strips"), ogSheet, takeStrips},
        {QStringLiteral("--passes"), ogRun, takePasses},
        {QStringLiteral("--seconds"), ogRun, takeSeconds},
        {QStringLiteral("--seed"), ogRun, takeSeed},
        {QStringLiteral("--round"), ogRun, takeRound},
        {QStringLiteral("--criterion"), ogRun, takeCriterion},
        {QStringLiteral("--search"), ogRun, takeSearch},
        {QStringLiteral("--threads"), ogRun, takeThreads},
        {QStringLiteral("--sol"), ogOutput, text(&TOptimiseOptions::SolFile)},
        {QStringLiteral("--xml"), ogOutput, text(&TOptimiseOptions::XmlFile)},
        {QStringLiteral("--png"), ogOutput, text(&TOptimiseOptions::PngDir)},
        {QStringLiteral("--pdf"), ogOutput, text(&TOptimiseOptions::PdfFile)},
        {QStringLiteral("--printer"), ogOutput, text(&TOptimiseOptions::Printer)},
    };
    return options;
}

struct TFlagOption
{
    QString Name;
    TOptionGroup Group;
    // Flags take no value, so they only set a field.
    std::function<void(TOptimiseOptions &)> Set;
};

const std::vector<TFlagOption> &flagOptions()
{
    // Flags are matched by exact text before any value option is tried.
    static const std::vector<TFlagOption> options{
        {QStringLiteral("--json"), ogOutput, [](TOptimiseOptions &o) { o.Json = true; }},
        {QStringLiteral("--grain"), ogSheet, [](TOptimiseOptions &o) { o.AdHoc.Grain = true; }},
        {QStringLiteral("--no-packet"), ogSheet, [](TOptimiseOptions &o) { o.AdHoc.NoPacket = true; }},
        {QStringLiteral("--no-multi-scheme"), ogSheet, [](TOptimiseOptions &o) { o.AdHoc.NoMultiScheme = true; }},
    };
    return options;
}

// What was given, for the checks that look at the whole command line.
struct TGiven
{
    QStringList Library; // --library, --sheet, --order
    QStringList Sheet;   // the sheet options
    // Set once --passes is seen, for the check that --passes and --seconds exclude each other.
    bool Passes = false;
    bool Seconds = false;
    // Marks --sheet-size, which is required with --parts and refused without it.
    bool SheetSize = false;
};

void noteGiven(const QString &aName, TOptionGroup aGroup, TGiven &aGiven)
{
    // Names are appended in command-line order, repeats included, so error messages name the first
    // one given.
    if (aGroup == ogLibrary)
        aGiven.Library << aName;
    if (aGroup == ogSheet)
        aGiven.Sheet << aName;
    // Once set, these three stay true for the rest of the parse.
    aGiven.Passes = aGiven.Passes || aName == u"--passes";
    aGiven.Seconds = aGiven.Seconds || aName == u"--seconds";
    aGiven.SheetSize = aGiven.SheetSize || aName == u"--sheet-size";
}

// Takes the option at aArguments[aIndex]; false with aError set when it is unknown or bad.
bool takeOption(const QStringList &aArguments, qsizetype &aIndex, TOptimiseOptions &aOptions, TGiven &aGiven,
                QString &aError)
{
    // Flags are checked first and use up only their own argument.
    for (const TFlagOption &flag : flagOptions()) {
        if (aArguments[aIndex] == flag.Name) {
            flag.Set(aOptions);
            noteGiven(flag.Name, flag.Group, aGiven);
            ++aIndex;
            return true;
        }
    }
    for (const TValueOption &option : valueOptions()) {
        QString value;
        // False means this row is not the option, so the next row is tried.
        if (!TakeOptionValue(aArguments, aIndex, option.Name, value, aError))
            continue;
        // Either TakeOptionValue matched but set aError for a missing value, or the handler
        // refused the value. In both cases parsing stops with that error.
        if (!aError.isEmpty() || !option.Handle(option.Name, value, aOptions, aError))
            return false;
        // Only options that were taken successfully are recorded.
        noteGiven(option.Name, option.Group, aGiven);
        return true;
    }
    const QString &argument = aArguments[aIndex];
    // When no row matches, a leading dash means an unknown option and anything else a stray
    // argument.
    aError = argument.startsWith(u'-') ? QStringLiteral("unknown option \"%1\" for optimise").arg(argument)
                                       : QStringLiteral("unexpected argument \"%1\" for optimise").arg(argument);
    return false;
}

bool checkCombination(const TOptimiseOptions &aOptions, const TGiven &aGiven, QString &aError)
{
    // This rule holds for both library and ad-hoc orders.
    if (aGiven.Passes && aGiven.Seconds) {
        aError = QStringLiteral("give either --passes or --seconds, not both");
        return false;
    }
    // An ad-hoc order accepts no library option and needs a sheet size. For example, --parts a.csv
    // --order X fails, naming --order.
    if (aOptions.IsAdHoc()) {
        if (!aGiven.Library.isEmpty()) {
            aError =
                QStringLiteral("the option %1 is for a library order, not for --parts").arg(aGiven.Library.first());
            return false;
        }
        if (!aGiven.SheetSize) {
            aError = QStringLiteral("an order from --parts needs --sheet-size");
            return false;
        }
        return true;
    }
    // A library order accepts neither --sheet-size nor the ad-hoc sheet options, and needs both
    // --sheet and --order with non-empty values. An empty --sheet value also fails here.
    if (aGiven.SheetSize) {
        aError = QStringLiteral("the option --sheet-size needs --parts");
        return false;
    }
    if (!aGiven.Sheet.isEmpty()) {
        aError = QStringLiteral("the option %1 is for an order from --parts").arg(aGiven.Sheet.first());
        return false;
    }
    if (aOptions.Sheet.isEmpty() || aOptions.Order.isEmpty()) {
        aError = QStringLiteral("optimise needs --sheet and --order, or --parts and --sheet-size");
        return false;
    }
    return true;
}

// Two outputs sent into standard output could not be told apart again.
bool checkStandardOutput(const TOptimiseOptions &aOptions, QString &aError)
{
    // Collects, in a fixed order, each output that goes to standard output.
    QStringList sending;
    if (aOptions.Json)
        sending << QStringLiteral("--json");
    if (IsStandardOutput(aOptions.SolFile))
        sending << QStringLiteral("--sol");
    if (IsStandardOutput(aOptions.XmlFile))
        sending << QStringLiteral("--xml");
    // One writer or none is fine. With all three, the message names only --json and --sol.
    if (sending.size() < 2)
        return true;
    aError =
        QStringLiteral("%1 and %2 both write to standard output: give one of them a file").arg(sending[0], sending[1]);
    return false;
}

} // namespace

bool TOptimiseOptions::FileToStandardOutput() const
{
    // report skips its text summary when this holds, so the file alone goes to standard output.
    return IsStandardOutput(SolFile) || IsStandardOutput(XmlFile);
}

QString CriterionName(int aCriterion)
{
    // A number out of range gives an empty name, since QStringList::value returns a default
    // QString.
    return criterionNames().value(aCriterion);
}

QString SearchModeName(TSearchMode aMode)
{
    // Any mode other than smDeep is named classic.
    return aMode == smDeep ? QStringLiteral("deep") : QStringLiteral("classic");
}

bool ParseOptimiseOptions(const QStringList &aArguments, TOptimiseOptions &aOptions, QString &aError)
{
    // aError is cleared because takeOption treats a non-empty error after TakeOptionValue as a
    // missing value.
    aOptions = {};
    aError.clear();
    TGiven given;
    qsizetype i = 0;
    while (i < aArguments.size())
        if (!takeOption(aArguments, i, aOptions, given, aError))
            return false;
    // The whole-line checks run only after every argument is taken, so the order of options on the
    // command line does not affect them.
    return checkCombination(aOptions, given, aError) && checkStandardOutput(aOptions, aError);
}

} // namespace kestrix::cli
