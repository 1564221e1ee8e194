#pragma once
// Parts from a spreadsheet: a CSV file or text pasted from a spreadsheet (tab-separated), read into
// parts of an order. The reader guesses how the text is written (encoding, delimiter, decimal mark,
// a header row, which column holds what) and the caller may correct each guess; then every line is
// either a part or a rejected line with its number and reason, so that nothing is taken half.
//
// Records follow RFC 4180: a field in double quotes may hold the delimiter, line breaks and "" for a
// quote. Lines end in LF or CR LF; empty lines (also lines of empty fields, which spreadsheets write
// for blank rows) are skipped. Sizes are millimetres unless a unit follows the number: "600 mm",
// "60 cm" or "0.6 m".

#include "model/Kestrix_TLB.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <cstdint>
#include <optional>
#include <vector>

namespace kestrix {

enum class TImportField : std::uint8_t {
    Ignore,
    Name,
    Length,
    Width,
    Count,
    Grain,
    VeneerTop,
    VeneerBottom,
    VeneerLeft,
    VeneerRight,
};

enum class TImportEncoding : std::uint8_t { Utf8, Ansi };
enum class TImportDecimal : std::uint8_t { Point, Comma };

// A longer name is refused rather than cut: a cell that long is a wrongly mapped column far more often
// than a real part name, and a cut name would silently differ from the customer's list.
inline constexpr int kMaxImportedNameLength = 255;

struct TPartsImportFormat
{
    TImportEncoding Encoding = TImportEncoding::Utf8;
    QChar Delimiter = u',';
    TImportDecimal Decimal = TImportDecimal::Point;
    bool HeaderRow = false;
    // The field of each column, by position; columns beyond the list are ignored.
    std::vector<TImportField> Columns;
};

// How strictly lines are judged. The command line's ad-hoc parts list keeps its own older rules: a
// fixed number of fields, the sizes left for the optimiser to judge, a count of 0 taken, grain only as
// 0 or 1, names as they stand.
struct TPartsImportRules
{
    bool JudgeSizes = true;      // a size must be above zero
    bool AllowZeroCount = false; // a count of 0 is a part of none
    bool JudgeNames = true;      // length limit, no tab or line break (the set files hold names on a line)
    int MinFields = 0;           // 0: any number of fields
    int MaxFields = 0;
    bool PlainGrain = false; // only "", "0" and "1"
};

struct TImportedPart
{
    int Line = 0; // where the part's record starts, counted from 1
    QString Name;
    std::int32_t Length = 0; // micrometres, the element's width in the model
    std::int32_t Width = 0;  // micrometres, the element's height in the model
    std::int32_t Count = 1;
    bool Grain = false;
    // Null: no veneer on that edge.
    QUuid Top;
    QUuid Bottom;
    QUuid Left;
    QUuid Right;
};

struct TRejectedLine
{
    int Line = 0;
    QString Reason;
};

// One record of the text: its fields and where it starts; Error is set for a broken quote.
struct TCsvRecord
{
    int Line = 0;
    QStringList Fields;
    QString Error;
};

struct TPartsImportResult
{
    std::vector<TImportedPart> Parts;
    std::vector<TRejectedLine> Rejected;
    // Set when the format cannot give parts at all (no column for the length or the width, or a field
    // chosen for two columns).
    QString FormatError;

    bool Clean() const { return FormatError.isEmpty() && Rejected.empty(); }
};

// Whether the bytes are UTF-8 (a byte-order mark, or valid UTF-8) or else the ANSI code page of the
// settings; and the text in that encoding, without a byte-order mark.
TImportEncoding GuessImportEncoding(const QByteArray &aBytes);
QString DecodeImportBytes(const QByteArray &aBytes, TImportEncoding aEncoding);

// The records of aText split at aDelimiter; empty records are left out.
std::vector<TCsvRecord> SplitCsvRecords(const QString &aText, QChar aDelimiter);

// The delimiter, decimal mark, header row and columns that fit aText best (the encoding is left as
// given; a delimiter given in aDelimiter is kept). A header's captions name the columns (matched case-insensitively:
// "name", "length", "width", "count"/"qty", "grain", "top", "bottom", "left", "right", ...); without a header, the
// first text column is the name and the first numeric columns are the length, the width and the count.
TPartsImportFormat GuessImportFormat(const QString &aText, TImportEncoding aEncoding = TImportEncoding::Utf8,
                                     std::optional<QChar> aDelimiter = std::nullopt);

// The field a header caption names; Ignore for none.
TImportField FieldOfCaption(const QString &aCaption);

// Reads every record of aText into parts or rejected lines. Veneers are matched by name in aVeneers
// (exactly, else ignoring case when only one fits); null aVeneers: a named veneer is refused.
TPartsImportResult ReadImportedParts(const QString &aText, const TPartsImportFormat &aFormat,
                                     const IListOfVeneer *aVeneers, const TPartsImportRules &aRules = {});

// A length text ("600.5", "600 mm", "60 cm") as micrometres; empty with aReason set when it is no number,
// has a unit of no length, or lies beyond the 32-bit micrometre range.
std::optional<std::int32_t> ImportedLengthValue(const QString &aText, TImportDecimal aDecimal, QString &aReason);

// New elements for the parts, in order, each with its own element veneer.
std::vector<ICutElementPtr> MakeImportedElements(const std::vector<TImportedPart> &aParts);

} // namespace kestrix
