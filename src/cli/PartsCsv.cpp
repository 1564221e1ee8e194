#include "cli/PartsCsv.h"

#include "model/uDimensionCalc.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cmath>
#include <limits>

namespace kestrix::cli {

namespace {

constexpr std::int64_t kMaxLength = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMinLength = std::numeric_limits<std::int32_t>::min();

struct TCsvLayout
{
    const char *What; // "parts" or "off-cuts", for the messages
    qsizetype MinFields;
    qsizetype MaxFields;
};

constexpr TCsvLayout kPartsLayout{"parts", 4, 5};
constexpr TCsvLayout kOffcutsLayout{"off-cuts", 4, 4};

// Takes a quoted field starting at aLine[aIndex] (the opening quote) up to its closing quote.
bool takeQuoted(const QString &aLine, qsizetype &aIndex, QString &aField, QString &aReason)
{
    ++aIndex;
    while (aIndex < aLine.size()) {
        const QChar c = aLine[aIndex++];
        if (c != u'"') {
            aField += c;
            continue;
        }
        if (aIndex < aLine.size() && aLine[aIndex] == u'"') {
            aField += u'"';
            ++aIndex;
            continue;
        }
        return true;
    }
    aReason = QStringLiteral("a quote is not closed");
    return false;
}

std::optional<std::int32_t> countValue(const QString &aText, QString &aReason)
{
    bool ok = false;
    const qlonglong value = aText.toLongLong(&ok);
    if (!ok) {
        aReason = QStringLiteral("the count \"%1\" is not a whole number").arg(aText);
        return std::nullopt;
    }
    if (value < 0) {
        aReason = QStringLiteral("the count %1 is negative").arg(aText);
        return std::nullopt;
    }
    if (value > std::numeric_limits<std::int32_t>::max()) {
        aReason = QStringLiteral("the count %1 is too large").arg(aText);
        return std::nullopt;
    }
    return std::int32_t(value);
}

std::optional<bool> grainValue(const QString &aText, QString &aReason)
{
    if (aText.isEmpty() || aText == u"0")
        return false;
    if (aText == u"1")
        return true;
    aReason = QStringLiteral("the grain \"%1\" is neither 0 nor 1").arg(aText);
    return std::nullopt;
}

std::optional<TCsvItem> parseItem(const QString &aLine, const TCsvLayout &aLayout, QString &aReason)
{
    QStringList fields;
    if (!SplitCsvLine(aLine, fields, aReason))
        return std::nullopt;
    if (fields.size() < aLayout.MinFields || fields.size() > aLayout.MaxFields) {
        aReason = aLayout.MinFields == aLayout.MaxFields
                      ? QStringLiteral("%1 fields where %2 belong").arg(fields.size()).arg(aLayout.MinFields)
                      : QStringLiteral("%1 fields where %2 or %3 belong")
                            .arg(fields.size())
                            .arg(aLayout.MinFields)
                            .arg(aLayout.MaxFields);
        return std::nullopt;
    }
    TCsvItem item;
    item.Name = fields[0];
    const std::optional<std::int32_t> length = MillimetreTextToLength(fields[1], aReason);
    if (!length)
        return std::nullopt;
    const std::optional<std::int32_t> width = MillimetreTextToLength(fields[2], aReason);
    if (!width)
        return std::nullopt;
    const std::optional<std::int32_t> count = countValue(fields[3], aReason);
    if (!count)
        return std::nullopt;
    const std::optional<bool> grain = grainValue(fields.value(4), aReason);
    if (!grain)
        return std::nullopt;
    item.Length = *length;
    item.Width = *width;
    item.Count = *count;
    item.Grain = *grain;
    return item;
}

QString lineError(const QString &aPath, qsizetype aLine, const QString &aReason)
{
    return QStringLiteral("%1:%2: %3").arg(aPath).arg(aLine).arg(aReason);
}

bool readItems(const QString &aPath, const TCsvLayout &aLayout, std::vector<TCsvItem> &aItems, QString &aError)
{
    aItems.clear();
    QFile file(aPath);
    // Pipes are welcome ("--parts /dev/stdin"); a folder opens but is no list.
    if (QFileInfo(aPath).isDir() || !file.open(QIODevice::ReadOnly)) {
        aError = QStringLiteral("cannot read the %1 file \"%2\"").arg(QLatin1String(aLayout.What), aPath);
        return false;
    }
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = text.split(u'\n');
    std::int64_t pieces = 0;
    // Line 1 is the header.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        QString reason;
        const std::optional<TCsvItem> item = parseItem(line, aLayout, reason);
        if (!item) {
            aError = lineError(aPath, i + 1, reason);
            return false;
        }
        pieces += item->Count;
        // The task counts its pieces in 32 bits.
        if (pieces > std::numeric_limits<std::int32_t>::max()) {
            aError = lineError(aPath, i + 1, QStringLiteral("more than 2147483647 pieces in all"));
            return false;
        }
        aItems.push_back(*item);
    }
    return true;
}

} // namespace

bool SplitCsvLine(const QString &aLine, QStringList &aFields, QString &aReason)
{
    aFields.clear();
    qsizetype i = 0;
    while (true) {
        while (i < aLine.size() && aLine[i].isSpace())
            ++i;
        QString field;
        if (i < aLine.size() && aLine[i] == u'"') {
            if (!takeQuoted(aLine, i, field, aReason))
                return false;
            while (i < aLine.size() && aLine[i].isSpace())
                ++i;
            if (i < aLine.size() && aLine[i] != u',') {
                aReason = QStringLiteral("text follows a closing quote");
                return false;
            }
        } else {
            const qsizetype comma = aLine.indexOf(u',', i);
            const qsizetype end = comma < 0 ? aLine.size() : comma;
            field = aLine.mid(i, end - i).trimmed();
            i = end;
        }
        aFields << field;
        if (i >= aLine.size())
            return true;
        ++i; // the comma
    }
}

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
    if (!ok || !std::isfinite(millimetres)) {
        aReason = QStringLiteral("\"%1\" is not a length in millimetres").arg(aText);
        return std::nullopt;
    }
    const std::int64_t length = GetDimensionCalc()->UnitValueToLength(duMm, millimetres);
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
