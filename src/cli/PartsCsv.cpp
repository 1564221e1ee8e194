/*
 * Reads the parts and off-cuts lists of an order into TCsvItem rows, and turns a millimetre text
 * into a 32-bit length. Both lists go through one reader: it opens the file, decodes it as UTF-8
 * and hands the text to the parts import with a fixed format and fixed rules. The two layouts
 * differ only in how many fields a line may have and in the word used in messages. The first
 * rejected line fails the whole read; otherwise each imported part becomes one item, in import
 * order.
 */
#include "cli/PartsCsv.h"

#include "model/uDimensionCalc.h"
#include "storage/uPartsImport.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cmath>
#include <limits>

namespace kestrix::cli {

namespace {

// The 32-bit bounds are held as 64-bit values so that a converted length can be compared with them
// before it is narrowed.
constexpr std::int64_t kMaxLength = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMinLength = std::numeric_limits<std::int32_t>::min();

struct TCsvLayout
{
    const char *What; // "parts" or "off-cuts", for the messages
    int MinFields;
    int MaxFields;
};

// Parts take four or five fields, the fifth being the grain column; off-cuts take exactly four, so
// they never reach the grain column.
constexpr TCsvLayout kPartsLayout{"parts", 4, 5};
constexpr TCsvLayout kOffcutsLayout{"off-cuts", 4, 4};

// The lists of this command keep their older, fixed form: always a header line, the columns in a fixed
// order, a decimal point, and the sizes left for the optimiser to judge.
TPartsImportFormat fixedFormat()
{
    TPartsImportFormat format;
    format.Encoding = TImportEncoding::Utf8;
    format.Delimiter = u',';
    format.Decimal = TImportDecimal::Point;
    format.HeaderRow = true;
    format.Columns = {TImportField::Name, TImportField::Length, TImportField::Width, TImportField::Count,
                      TImportField::Grain};
    return format;
}

// The rules let zero counts and odd sizes through to the optimiser, and take the field counts from
// the layout.
TPartsImportRules fixedRules(const TCsvLayout &aLayout)
{
    TPartsImportRules rules;
    rules.JudgeSizes = false;
    rules.AllowZeroCount = true;
    rules.JudgeNames = false;
    rules.MinFields = aLayout.MinFields;
    rules.MaxFields = aLayout.MaxFields;
    rules.PlainGrain = true;
    return rules;
}

QString lineError(const QString &aPath, qsizetype aLine, const QString &aReason)
{
    return QStringLiteral("%1:%2: %3").arg(aPath).arg(aLine).arg(aReason);
}

bool readItems(const QString &aPath, const TCsvLayout &aLayout, std::vector<TCsvItem> &aItems, QString &aError)
{
    // Cleared before any return, so a failed read leaves aItems empty rather than holding a
    // partial list.
    aItems.clear();
    QFile file(aPath);
    // Pipes are welcome ("--parts /dev/stdin"); a folder opens but is no list.
    if (QFileInfo(aPath).isDir() || !file.open(QIODevice::ReadOnly)) {
        aError = QStringLiteral("cannot read the %1 file \"%2\"").arg(QLatin1String(aLayout.What), aPath);
        return false;
    }
    const QString text = DecodeImportBytes(file.readAll(), TImportEncoding::Utf8);
    const TPartsImportResult read = ReadImportedParts(text, fixedFormat(), nullptr, fixedRules(aLayout));
    // Only the first rejected line is reported; the rest are dropped with it.
    if (!read.Rejected.empty()) {
        aError = lineError(aPath, read.Rejected.front().Line, read.Rejected.front().Reason);
        return false;
    }
    for (const TImportedPart &part : read.Parts)
        aItems.push_back({part.Name, part.Length, part.Width, part.Count, part.Grain});
    return true;
}

} // namespace

// For example, "600.5" parses to 600.5 and goes to the dimension calculator's millimetre
// conversion; if lengths are micrometres, "3000000" gives 3e9, above 2147483647, and is refused as
// out of range.
std::optional<std::int32_t> MillimetreTextToLength(const QString &aText, QString &aReason)
{
    // A decimal point and nothing else: "1,5" is not one and a half, nor fifteen.
    static const QLocale locale = [] {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        return c;
    }();
    bool ok = false;
    const double millimetres = locale.toDouble(aText, &ok);
    // An infinite or NaN value gets the same not-a-length reason as text that fails to parse.
    if (!ok || !std::isfinite(millimetres)) {
        aReason = QStringLiteral("\"%1\" is not a length in millimetres").arg(aText);
        return std::nullopt;
    }
    const std::int64_t length = GetDimensionCalc()->UnitValueToLength(duMm, millimetres);
    // Checked on the 64-bit result before the narrowing cast below, so an oversized length is
    // refused instead of wrapping.
    if (length > kMaxLength || length < kMinLength) {
        aReason = QStringLiteral("the length %1 mm is out of range").arg(aText);
        return std::nullopt;
    }
    return std::int32_t(length);
}

bool ReadPartsCsv(const QString &aPath, std::vector<TCsvItem> &aItems, QString &aError)
{
    return readItems(aPath, kPartsLayout, aItems, aError);
}

bool ReadOffcutsCsv(const QString &aPath, std::vector<TCsvItem> &aItems, QString &aError)
{
    return readItems(aPath, kOffcutsLayout, aItems, aError);
}

} // namespace kestrix::cli
