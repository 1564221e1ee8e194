#include "storage/uPartsImport.h"

#include "base/uResourceStrings.h"
#include "model/uCutItem.h"
#include "model/uDimensionCalc.h"
#include "model/uVeneer.h"
#include "settings/uCodePages.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStringConverter>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace kestrix {

namespace {

constexpr std::int64_t kMaxLength = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMinLength = std::numeric_limits<std::int32_t>::min();
// Enough rows to see how a file is written without reading a large one twice.
constexpr int kGuessRecords = 50;

QString res(TResString aId)
{
    return ResString(aId);
}

bool isBlank(const QStringList &aFields)
{
    return std::all_of(aFields.begin(), aFields.end(), [](const QString &aField) { return aField.isEmpty(); });
}

// ---- records -----------------------------------------------------------------------------------------

// The length of a first line "sep=X" with its line end; 0 without one.
qsizetype separatorLineLength(const QString &aText)
{
    static const QRegularExpression line(QStringLiteral("^sep=(.)(\\r?\\n|$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = line.match(aText.left(8));
    return match.hasMatch() ? match.capturedLength(0) : 0;
}

// Takes one record after the other, so that a large text is never held twice as records.
class TRecordSplitter
{
public:
    TRecordSplitter(const QString &aText, QChar aDelimiter) : fText(aText), fDelimiter(aDelimiter)
    {
        if (const qsizetype skipped = separatorLineLength(aText); skipped > 0) {
            fPos = skipped;
            fLine = 2;
        }
    }

    // The next record that holds anything; false at the end of the text.
    bool Next(TCsvRecord &aRecord)
    {
        while (fPos < fText.size()) {
            aRecord = takeRecord();
            if (!aRecord.Error.isEmpty() || !isBlank(aRecord.Fields))
                return true;
        }
        return false;
    }

    std::vector<TCsvRecord> Split(int aMaxRecords)
    {
        std::vector<TCsvRecord> records;
        TCsvRecord record;
        while ((aMaxRecords <= 0 || int(records.size()) < aMaxRecords) && Next(record))
            records.push_back(std::move(record));
        return records;
    }

private:
    bool atLineEnd() const { return fPos >= fText.size() || fText[fPos] == u'\n' || fText[fPos] == u'\r'; }

    void skipLineEnd()
    {
        if (fPos < fText.size() && fText[fPos] == u'\r')
            ++fPos;
        if (fPos < fText.size() && fText[fPos] == u'\n')
            ++fPos;
        ++fLine;
    }

    // Blanks around a field do not belong to it; the tab is no blank when it delimits.
    bool isPadding(QChar aChar) const { return aChar != fDelimiter && (aChar == u' ' || aChar == u'\t'); }

    void skipPadding()
    {
        while (fPos < fText.size() && isPadding(fText[fPos]))
            ++fPos;
    }

    // The rest of a broken record is passed over, so that the next line starts a record of its own.
    void skipRestOfLine()
    {
        while (!atLineEnd())
            ++fPos;
        skipLineEnd();
    }

    bool takeQuoted(QString &aField)
    {
        ++fPos;
        while (fPos < fText.size()) {
            const QChar c = fText[fPos++];
            if (c == u'\n')
                ++fLine;
            if (c != u'"') {
                aField += c;
                continue;
            }
            if (fPos < fText.size() && fText[fPos] == u'"') {
                aField += u'"';
                ++fPos;
                continue;
            }
            return true;
        }
        return false;
    }

    TCsvRecord takeRecord()
    {
        TCsvRecord record;
        record.Line = fLine;
        const qsizetype recordStart = fPos;
        while (true) {
            skipPadding();
            QString field;
            if (fPos < fText.size() && fText[fPos] == u'"') {
                if (!takeQuoted(field)) {
                    record.Error = res(TResString::PiQuoteNotClosed);
                    // An unclosed quote would swallow the rest of the text: only its own line is lost.
                    fLine = record.Line;
                    fPos = recordStart;
                    skipRestOfLine();
                    return record;
                }
                skipPadding();
                if (!atLineEnd() && fText[fPos] != fDelimiter) {
                    record.Error = res(TResString::PiTextAfterQuote);
                    skipRestOfLine();
                    return record;
                }
            } else {
                const qsizetype start = fPos;
                while (!atLineEnd() && fText[fPos] != fDelimiter)
                    ++fPos;
                field = fText.mid(start, fPos - start).trimmed();
            }
            record.Fields << field;
            if (atLineEnd()) {
                skipLineEnd();
                return record;
            }
            ++fPos; // the delimiter
        }
    }

    const QString &fText;
    QChar fDelimiter;
    qsizetype fPos = 0;
    int fLine = 1;
};

// ---- numbers -----------------------------------------------------------------------------------------

// Numbers are read in the C locale, without group separators: "1,500" must not become 1500.
const QLocale &numberLocale()
{
    static const QLocale locale = [] {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        return c;
    }();
    return locale;
}

// The number text with a decimal point, or empty when a comma stands where the other mark belongs.
std::optional<double> decimalValue(QString aText, TImportDecimal aDecimal)
{
    if (aDecimal == TImportDecimal::Comma) {
        if (aText.contains(u'.'))
            return std::nullopt;
        aText.replace(u',', u'.');
    }
    bool ok = false;
    const double value = numberLocale().toDouble(aText, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

struct TUnit
{
    const char *Suffix;
    double Millimetres;
};

constexpr std::array<TUnit, 3> kUnits{{{"mm", 1.0}, {"cm", 10.0}, {"m", 1000.0}}};

bool looksNumeric(const QString &aText, TImportDecimal aDecimal)
{
    QString reason;
    return !aText.isEmpty() && ImportedLengthValue(aText, aDecimal, reason).has_value();
}

// ---- one record into one part -------------------------------------------------------------------------

class TPartReader
{
public:
    TPartReader(const TPartsImportFormat &aFormat, const IListOfVeneer *aVeneers, const TPartsImportRules &aRules)
        : fFormat(aFormat),
          fVeneers(aVeneers),
          fRules(aRules)
    {
    }

    // The part of aRecord, or empty with aReason set.
    std::optional<TImportedPart> Read(const TCsvRecord &aRecord, QString &aReason) const
    {
        if (!aRecord.Error.isEmpty()) {
            aReason = aRecord.Error;
            return std::nullopt;
        }
        if (!fieldCountFits(aRecord.Fields.size(), aReason))
            return std::nullopt;
        TImportedPart part;
        part.Line = aRecord.Line;
        // A quoted name keeps its blanks in the record; the set files would not.
        part.Name = field(aRecord, TImportField::Name).trimmed();
        if (!nameFits(part.Name, aReason))
            return std::nullopt;
        if (!size(aRecord, TImportField::Length, part.Length, aReason)
            || !size(aRecord, TImportField::Width, part.Width, aReason) || !count(aRecord, part.Count, aReason)
            || !grain(field(aRecord, TImportField::Grain), part.Grain, aReason))
            return std::nullopt;
        const std::pair<TImportField, QUuid TImportedPart::*> edges[] = {
            {TImportField::VeneerTop, &TImportedPart::Top},
            {TImportField::VeneerBottom, &TImportedPart::Bottom},
            {TImportField::VeneerLeft, &TImportedPart::Left},
            {TImportField::VeneerRight, &TImportedPart::Right},
        };
        for (const auto &[edge, member] : edges)
            if (!veneer(field(aRecord, edge), part.*member, aReason))
                return std::nullopt;
        return part;
    }

private:
    int columnOf(TImportField aField) const
    {
        const auto found = std::find(fFormat.Columns.begin(), fFormat.Columns.end(), aField);
        return found == fFormat.Columns.end() ? -1 : int(found - fFormat.Columns.begin());
    }

    bool mapped(TImportField aField) const { return columnOf(aField) >= 0; }

    QString field(const TCsvRecord &aRecord, TImportField aField) const
    {
        const int column = columnOf(aField);
        return column < 0 ? QString() : aRecord.Fields.value(column);
    }

    bool fieldCountFits(qsizetype aCount, QString &aReason) const
    {
        if (fRules.MinFields == 0 || (aCount >= fRules.MinFields && aCount <= fRules.MaxFields))
            return true;
        aReason = fRules.MinFields == fRules.MaxFields
                      ? res(TResString::PiFieldsExact).arg(aCount).arg(fRules.MinFields)
                      : res(TResString::PiFieldsRange).arg(aCount).arg(fRules.MinFields).arg(fRules.MaxFields);
        return false;
    }

    bool nameFits(const QString &aName, QString &aReason) const
    {
        if (!fRules.JudgeNames)
            return true;
        aReason = NameProblem(aName);
        return aReason.isEmpty();
    }

    bool size(const TCsvRecord &aRecord, TImportField aField, std::int32_t &aValue, QString &aReason) const
    {
        const QString text = field(aRecord, aField);
        const bool length = aField == TImportField::Length;
        if (text.isEmpty() && fRules.JudgeSizes) {
            aReason = res(length ? TResString::PiLengthEmpty : TResString::PiWidthEmpty);
            return false;
        }
        const std::optional<std::int32_t> value = ImportedLengthValue(text, fFormat.Decimal, aReason);
        if (!value)
            return false;
        if (fRules.JudgeSizes && *value <= 0) {
            aReason = res(length ? TResString::PiLengthNotAboveZero : TResString::PiWidthNotAboveZero).arg(text);
            return false;
        }
        aValue = *value;
        return true;
    }

    bool count(const TCsvRecord &aRecord, std::int32_t &aValue, QString &aReason) const
    {
        if (!mapped(TImportField::Count)) {
            aValue = 1;
            return true;
        }
        const QString text = field(aRecord, TImportField::Count);
        if (text.isEmpty() && !fRules.AllowZeroCount) {
            aReason = res(TResString::PiCountEmpty);
            return false;
        }
        bool ok = false;
        const qlonglong value = text.toLongLong(&ok);
        if (!ok) {
            aReason = res(TResString::PiCountNotWhole).arg(text);
            return false;
        }
        if (value < 0) {
            aReason = res(TResString::PiCountNegative).arg(text);
            return false;
        }
        if (value > std::numeric_limits<std::int32_t>::max()) {
            aReason = res(TResString::PiCountTooLarge).arg(text);
            return false;
        }
        if (value == 0 && !fRules.AllowZeroCount) {
            aReason = res(TResString::PiCountZero);
            return false;
        }
        aValue = std::int32_t(value);
        return true;
    }

    bool grain(const QString &aText, bool &aValue, QString &aReason) const
    {
        static const QStringList yes{QStringLiteral("1"), QStringLiteral("yes"), QStringLiteral("y"),
                                     QStringLiteral("true"), QStringLiteral("x")};
        static const QStringList no{QString(), QStringLiteral("0"), QStringLiteral("no"), QStringLiteral("n"),
                                    QStringLiteral("false")};
        if (fRules.PlainGrain) {
            if (aText.isEmpty() || aText == u"0" || aText == u"1") {
                aValue = aText == u"1";
                return true;
            }
            aReason = res(TResString::PiGrainNotPlain).arg(aText);
            return false;
        }
        const QString word = aText.toLower();
        if (yes.contains(word) || no.contains(word)) {
            aValue = yes.contains(word);
            return true;
        }
        aReason = res(TResString::PiGrainNotYesNo).arg(aText);
        return false;
    }

    bool veneer(const QString &aName, QUuid &aId, QString &aReason) const
    {
        if (aName.isEmpty())
            return true;
        std::vector<IVeneerPtr> exact;
        std::vector<IVeneerPtr> loose;
        for (int i = 0; fVeneers && i < fVeneers->Count(); ++i) {
            const IVeneerPtr veneer = fVeneers->GetVeneerIdx(i);
            if (!veneer || !veneer->GetVisible())
                continue;
            if (veneer->GetName() == aName)
                exact.push_back(veneer);
            else if (veneer->GetName().trimmed().compare(aName, Qt::CaseInsensitive) == 0)
                loose.push_back(veneer);
        }
        const std::vector<IVeneerPtr> &found = exact.empty() ? loose : exact;
        if (found.size() == 1) {
            aId = found.front()->GetID();
            return true;
        }
        aReason = res(found.empty() ? TResString::PiVeneerUnknown : TResString::PiVeneerAmbiguous).arg(aName);
        return false;
    }

    const TPartsImportFormat &fFormat;
    const IListOfVeneer *fVeneers;
    const TPartsImportRules &fRules;
};

// ---- guessing -----------------------------------------------------------------------------------------

// How well a delimiter splits the first records: the number of fields they share, when most of them
// have it (a header may differ from the rows, a last row may be short).
int delimiterScore(const QString &aText, QChar aDelimiter)
{
    const std::vector<TCsvRecord> records = SplitCsvRecords(aText.left(64 * 1024), aDelimiter);
    std::vector<qsizetype> counts;
    for (const TCsvRecord &record : records) {
        if (int(counts.size()) >= kGuessRecords)
            break;
        counts.push_back(record.Fields.size());
    }
    if (counts.empty())
        return 0;
    std::vector<qsizetype> sorted = counts;
    std::sort(sorted.begin(), sorted.end());
    const qsizetype common = sorted[sorted.size() / 2];
    const auto agreeing = std::count(counts.begin(), counts.end(), common);
    if (common < 2 || agreeing * 2 < qsizetype(counts.size()))
        return 0;
    return int(common);
}

QChar guessDelimiter(const QString &aText)
{
    // A tab is what spreadsheets put on the clipboard; a semicolon is what they write where the comma is
    // the decimal mark. On a tie the rarer delimiter wins: commas turn up inside names far more often.
    QChar best = u',';
    int bestScore = 0;
    for (const QChar delimiter : {QChar(u'\t'), QChar(u';'), QChar(u',')}) {
        const int score = delimiterScore(aText, delimiter);
        if (score > bestScore) {
            best = delimiter;
            bestScore = score;
        }
    }
    return best;
}

TImportDecimal guessDecimal(const std::vector<TCsvRecord> &aRecords, QChar aDelimiter)
{
    static const QRegularExpression comma(QStringLiteral("^[-+]?\\d+,\\d+(\\s*[a-zA-Z]+)?$"));
    static const QRegularExpression point(QStringLiteral("^[-+]?\\d*\\.\\d+(\\s*[a-zA-Z]+)?$"));
    int commas = 0;
    int points = 0;
    for (int i = 0; i < int(aRecords.size()) && i < kGuessRecords; ++i)
        for (const QString &field : aRecords[i].Fields) {
            commas += comma.match(field).hasMatch() ? 1 : 0;
            points += point.match(field).hasMatch() ? 1 : 0;
        }
    if (commas != points)
        return commas > points ? TImportDecimal::Comma : TImportDecimal::Point;
    return aDelimiter == u',' ? TImportDecimal::Point
                              : (QLocale().decimalPoint() == u"," ? TImportDecimal::Comma : TImportDecimal::Point);
}

std::vector<TImportField> columnsFromCaptions(const QStringList &aCaptions)
{
    std::vector<TImportField> columns;
    for (const QString &caption : aCaptions)
        columns.push_back(FieldOfCaption(caption));
    return columns;
}

// Without a header: the first column of text is the name, the numeric columns are, in order, the
// length, the width and the count.
std::vector<TImportField> columnsFromContent(const std::vector<TCsvRecord> &aRecords, TImportDecimal aDecimal,
                                             qsizetype aFirst)
{
    qsizetype width = 0;
    for (qsizetype i = aFirst; i < qsizetype(aRecords.size()) && i < aFirst + kGuessRecords; ++i)
        width = std::max(width, aRecords[i].Fields.size());
    std::vector<TImportField> columns(width, TImportField::Ignore);
    const TImportField numeric[] = {TImportField::Length, TImportField::Width, TImportField::Count};
    size_t nextNumeric = 0;
    bool named = false;
    for (qsizetype column = 0; column < width; ++column) {
        bool allNumbers = true;
        bool any = false;
        for (qsizetype i = aFirst; i < qsizetype(aRecords.size()) && i < aFirst + kGuessRecords; ++i) {
            const QString text = aRecords[i].Fields.value(column);
            if (text.isEmpty())
                continue;
            any = true;
            allNumbers = allNumbers && looksNumeric(text, aDecimal);
        }
        if (any && allNumbers && nextNumeric < std::size(numeric))
            columns[column] = numeric[nextNumeric++];
        else if (any && !allNumbers && !named) {
            columns[column] = TImportField::Name;
            named = true;
        }
    }
    return columns;
}

} // namespace

TImportEncoding GuessImportEncoding(const QByteArray &aBytes)
{
    if (aBytes.startsWith("\xEF\xBB\xBF") || aBytes.startsWith("\xFF\xFE") || aBytes.startsWith("\xFE\xFF"))
        return TImportEncoding::Utf8;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(aBytes);
    return decoder.hasError() ? TImportEncoding::Ansi : TImportEncoding::Utf8;
}

QString DecodeImportBytes(const QByteArray &aBytes, TImportEncoding aEncoding)
{
    QString text;
    if (aEncoding == TImportEncoding::Ansi)
        text = FromAnsi(aBytes);
    else if (aBytes.startsWith("\xFF\xFE"))
        text = QStringDecoder(QStringDecoder::Utf16LE).decode(aBytes);
    else if (aBytes.startsWith("\xFE\xFF"))
        text = QStringDecoder(QStringDecoder::Utf16BE).decode(aBytes);
    else
        text = QString::fromUtf8(aBytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

std::optional<QByteArray> ReadPartsFile(const QString &aPath, QString &aWhy)
{
    QFile file(aPath);
    // A folder opens but holds no text.
    if (QFileInfo(aPath).isDir() || !file.open(QIODevice::ReadOnly)) {
        aWhy = res(TResString::LoadFileUnreadable);
        return std::nullopt;
    }
    // A pipe has no size: what it gives is read up to one byte past the limit.
    QByteArray bytes = file.size() > kMaxPartsFileSize ? QByteArray() : file.read(kMaxPartsFileSize + 1);
    if (file.size() > kMaxPartsFileSize || bytes.size() > kMaxPartsFileSize) {
        aWhy = res(TResString::PiFileTooLarge).arg(kMaxPartsFileSize / (1024 * 1024));
        return std::nullopt;
    }
    return bytes;
}

std::optional<QChar> SeparatorLineDelimiter(const QString &aText)
{
    if (separatorLineLength(aText) == 0)
        return std::nullopt;
    const QChar named = aText[4];
    // Only the delimiters the program offers: the dialog shows the one it reads with.
    if (named != u',' && named != u';' && named != u'\t')
        return std::nullopt;
    return named;
}

std::vector<TCsvRecord> SplitCsvRecords(const QString &aText, QChar aDelimiter, int aMaxRecords)
{
    return TRecordSplitter(aText, aDelimiter).Split(aMaxRecords);
}

QString ImportFieldName(TImportField aField)
{
    switch (aField) {
    case TImportField::Ignore: return res(TResString::PiFieldIgnore);
    case TImportField::Name: return res(TResString::PiFieldName);
    case TImportField::Length: return res(TResString::PiFieldLength);
    case TImportField::Width: return res(TResString::PiFieldWidth);
    case TImportField::Count: return res(TResString::PiFieldCount);
    case TImportField::Grain: return res(TResString::PiFieldGrain);
    case TImportField::VeneerTop: return res(TResString::PiFieldTop);
    case TImportField::VeneerBottom: return res(TResString::PiFieldBottom);
    case TImportField::VeneerLeft: return res(TResString::PiFieldLeft);
    case TImportField::VeneerRight: return res(TResString::PiFieldRight);
    }
    return {};
}

TImportField FieldOfCaption(const QString &aCaption)
{
    QString key = aCaption.toLower();
    key.remove(QRegularExpression(QStringLiteral("[^a-z]")));
    static const std::pair<const char *, TImportField> exact[] = {
        {"name", TImportField::Name},        {"part", TImportField::Name},       {"partname", TImportField::Name},
        {"description", TImportField::Name}, {"element", TImportField::Name},    {"length", TImportField::Length},
        {"len", TImportField::Length},       {"l", TImportField::Length},        {"width", TImportField::Width},
        {"w", TImportField::Width},          {"count", TImportField::Count},     {"qty", TImportField::Count},
        {"quantity", TImportField::Count},   {"pcs", TImportField::Count},       {"pieces", TImportField::Count},
        {"grain", TImportField::Grain},      {"structure", TImportField::Grain},
    };
    for (const auto &[text, field] : exact)
        if (key == QLatin1String(text))
            return field;
    // Edges: "top", "top veneer", "edge top", "veneer (bottom)" ...
    static const std::pair<const char *, TImportField> edges[] = {
        {"top", TImportField::VeneerTop},
        {"bottom", TImportField::VeneerBottom},
        {"left", TImportField::VeneerLeft},
        {"right", TImportField::VeneerRight},
    };
    for (const auto &[text, field] : edges)
        if (key == QLatin1String(text) || key == QLatin1String(text) + QLatin1String("veneer")
            || key == QLatin1String("veneer") + QLatin1String(text)
            || key == QLatin1String(text) + QLatin1String("edge") || key == QLatin1String("edge") + QLatin1String(text))
            return field;
    return TImportField::Ignore;
}

TPartsImportFormat GuessImportFormat(const QString &aText, TImportEncoding aEncoding, std::optional<QChar> aDelimiter)
{
    TPartsImportFormat format;
    format.Encoding = aEncoding;
    format.Delimiter = aDelimiter ? *aDelimiter : SeparatorLineDelimiter(aText).value_or(guessDelimiter(aText));
    const std::vector<TCsvRecord> records = SplitCsvRecords(aText.left(64 * 1024), format.Delimiter);
    format.Decimal = guessDecimal(records, format.Delimiter);
    if (records.empty())
        return format;
    const std::vector<TImportField> named = columnsFromCaptions(records.front().Fields);
    const bool captions = std::find(named.begin(), named.end(), TImportField::Length) != named.end()
                          && std::find(named.begin(), named.end(), TImportField::Width) != named.end();
    if (captions) {
        format.HeaderRow = true;
        format.Columns = named;
        return format;
    }
    // A first row with no number where the rows below have their sizes is a header of unknown words.
    const std::vector<TImportField> byContent = columnsFromContent(records, format.Decimal, records.size() > 1 ? 1 : 0);
    bool firstHasSize = false;
    for (size_t column = 0; column < byContent.size(); ++column)
        if (byContent[column] == TImportField::Length || byContent[column] == TImportField::Width)
            firstHasSize =
                firstHasSize || looksNumeric(records.front().Fields.value(qsizetype(column)), format.Decimal);
    format.HeaderRow = records.size() > 1 && !firstHasSize;
    format.Columns = byContent;
    return format;
}

std::optional<std::int32_t> ImportedLengthValue(const QString &aText, TImportDecimal aDecimal, QString &aReason)
{
    QString number = aText.trimmed();
    double millimetres = 1.0;
    for (const TUnit &candidate : kUnits)
        if (number.endsWith(QLatin1String(candidate.Suffix), Qt::CaseInsensitive)) {
            const QString rest = number.chopped(qsizetype(qstrlen(candidate.Suffix))).trimmed();
            // "1e3m" or "600 mm": the unit follows a digit or a point, never a letter.
            if (!rest.isEmpty() && (rest.back().isDigit() || rest.back() == u'.' || rest.back() == u',')) {
                number = rest;
                millimetres = candidate.Millimetres;
            }
            break;
        }
    const std::optional<double> value = decimalValue(number, aDecimal);
    if (!value) {
        aReason = res(TResString::PiNotALength).arg(aText);
        return std::nullopt;
    }
    const std::int64_t length = GetDimensionCalc()->UnitValueToLength(duMm, *value * millimetres);
    if (length > kMaxLength || length < kMinLength) {
        aReason = res(TResString::PiLengthOutOfRange).arg(aText);
        return std::nullopt;
    }
    return std::int32_t(length);
}

namespace {

// The first field chosen for two columns, as its message; empty when each field has one column.
QString fieldTwice(const std::vector<TImportField> &aColumns)
{
    for (auto column = aColumns.begin(); column != aColumns.end(); ++column) {
        if (*column == TImportField::Ignore)
            continue;
        const auto other = std::find(column + 1, aColumns.end(), *column);
        if (other != aColumns.end())
            return res(TResString::PiColumnsSameField)
                .arg(column - aColumns.begin() + 1)
                .arg(other - aColumns.begin() + 1)
                .arg(ImportFieldName(*column));
    }
    return {};
}

void reject(TPartsImportResult &aResult, int aLine, const QString &aReason)
{
    if (aResult.Rejected.size() < size_t(kMaxListedRejectedLines))
        aResult.Rejected.push_back({aLine, aReason});
    else
        ++aResult.MoreRejected;
}

} // namespace

TPartsImportResult ReadImportedParts(const QString &aText, const TPartsImportFormat &aFormat,
                                     const IListOfVeneer *aVeneers, const TPartsImportRules &aRules)
{
    TPartsImportResult result;
    const auto mapped = [&](TImportField aField) {
        return std::find(aFormat.Columns.begin(), aFormat.Columns.end(), aField) != aFormat.Columns.end();
    };
    if (!mapped(TImportField::Length) || !mapped(TImportField::Width)) {
        result.FormatError =
            res(mapped(TImportField::Length) ? TResString::PiNoWidthColumn : TResString::PiNoLengthColumn);
        return result;
    }
    result.FormatError = fieldTwice(aFormat.Columns);
    if (!result.FormatError.isEmpty())
        return result;
    TRecordSplitter records(aText, aFormat.Delimiter);
    TCsvRecord record;
    // The header is the first line that holds anything: files often start with an empty line.
    if (aFormat.HeaderRow)
        records.Next(record);
    const TPartReader reader(aFormat, aVeneers, aRules);
    std::int64_t pieces = 0;
    while (records.Next(record)) {
        QString reason;
        std::optional<TImportedPart> part = reader.Read(record, reason);
        // The order counts its pieces in 32 bits.
        if (part && pieces + part->Count > kMaxPiecesInSet) {
            part.reset();
            reason = res(TResString::PiTooManyPieces);
        }
        if (!part) {
            reject(result, record.Line, reason);
            continue;
        }
        if (qint64(result.Parts.size()) >= aRules.MaxParts) {
            result.Parts.clear();
            result.FormatError = res(TResString::PiTooManyParts).arg(aRules.MaxParts);
            return result;
        }
        pieces += part->Count;
        result.Parts.push_back(std::move(*part));
    }
    if (result.Parts.empty() && result.Rejected.empty())
        result.FormatError = res(TResString::PiNothingToImport);
    return result;
}

std::vector<TRejectedLine> PartsLargerThanBoard(const std::vector<TImportedPart> &aParts, const IStorageSheet &aSheet)
{
    std::vector<TRejectedLine> found;
    const ICutMaterialPtr material = aSheet.GetMaterial();
    const IDimensionCalcPtr calc = GetDimensionCalc();
    const auto millimetres = [&](int aLength) {
        return QString::number(calc->LengthToUnitValue(aLength, duMm), 'g', 10);
    };
    for (const TImportedPart &part : aParts) {
        TDimensionCheck check;
        const TCutItemErrorStatusSet status = aSheet.CheckDimensions(part.Length, part.Width, part.Grain, true, check);
        const bool tooLarge =
            status.Contains(ciesDim) && (part.Length > check.MaximumWidth || part.Width > check.MaximumHeight);
        if (!tooLarge)
            continue;
        found.push_back({part.Line, res(TResString::PiLargerThanBoard)
                                        .arg(part.Name, millimetres(part.Length), millimetres(part.Width),
                                             material ? material->GetName() : QString())});
    }
    return found;
}

std::vector<ICutElementPtr> MakeImportedElements(const std::vector<TImportedPart> &aParts)
{
    std::vector<ICutElementPtr> elements;
    elements.reserve(aParts.size());
    for (const TImportedPart &part : aParts) {
        const IPtr<TElementVeneer> edges = New<TElementVeneer>();
        // An edge without a veneer keeps the "no veneer" kind the element veneer starts with.
        edges->BeginUpdateLoop();
        if (!part.Top.isNull())
            edges->SetTopVeneerGUID(part.Top);
        if (!part.Bottom.isNull())
            edges->SetBottomVeneerGUID(part.Bottom);
        if (!part.Left.isNull())
            edges->SetLeftVeneerGUID(part.Left);
        if (!part.Right.isNull())
            edges->SetRightVeneerGUID(part.Right);
        edges->EndUpdateLoop();
        elements.push_back(ICutElementPtr(
            New<TCutElement>(part.Name, part.Length, part.Width, part.Count, part.Grain, IElementVeneerPtr(edges))));
    }
    return elements;
}

} // namespace kestrix
