#pragma once
// Parts from a spreadsheet: a CSV file or text pasted from a spreadsheet (tab-separated), read into
// parts of an order. The reader guesses how the text is written (encoding, delimiter, decimal mark,
// a header row, which column holds what) and the caller may correct each guess; then every line is
// either a part or a rejected line with its number and reason, so that nothing is taken half.
//
// A first line "sep=;" (as spreadsheets write it) names the delimiter and is no record. Text with a
// UTF-16 byte-order mark is read as UTF-16.
//
// Records follow RFC 4180: a field in double quotes may hold the delimiter, line breaks and "" for a
// quote. Lines end in LF or CR LF; empty lines (also lines of empty fields, which spreadsheets write
// for blank rows) are skipped. Sizes are millimetres unless a unit follows the number: "600 mm",
// "60 cm" or "0.6 m".

#include "model/Kestrix_TLB.h"
#include "storage/uLibraryLimits.h"
#include "storage/uSetTextFile.h"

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

// The most parts one import reads: beyond it no order's files could hold them (each part takes
// kSetVeneerBlockBytes of the veneer file). Reading stops there, so that a huge file costs no more memory
// than a large order.
inline constexpr qint64 kMaxImportedParts = kMaxLibraryFileSize / kSetVeneerBlockBytes;
// A parts file larger than this is refused unread.
inline constexpr qint64 kMaxPartsFileSize = kMaxLibraryFileSize;
// How many rejected lines are listed one by one; the rest are only counted.
inline constexpr int kMaxListedRejectedLines = 1000;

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
    qint64 MaxParts = kMaxImportedParts;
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
    // The first kMaxListedRejectedLines rejected lines; the others are counted in MoreRejected.
    std::vector<TRejectedLine> Rejected;
    int MoreRejected = 0;
    // Set when the text cannot give parts at all (no column for the length or the width, a field chosen
    // for two columns, more parts than an order can hold) or gives none.
    QString FormatError;

    bool Clean() const { return FormatError.isEmpty() && Rejected.empty(); }
    qint64 RejectedCount() const { return qint64(Rejected.size()) + MoreRejected; }
};

// Whether the bytes are Unicode (a byte-order mark, or valid UTF-8) or else the ANSI code page of the
// settings; and the text in that encoding, without a byte-order mark. Unicode text with a UTF-16
// byte-order mark is UTF-16 (spreadsheets save "Unicode text" so), any other UTF-8.
TImportEncoding GuessImportEncoding(const QByteArray &aBytes);
QString DecodeImportBytes(const QByteArray &aBytes, TImportEncoding aEncoding);

// The bytes of a parts file; empty with aWhy set when it cannot be read or is larger than
// kMaxPartsFileSize (a pipe is read up to that size, no further).
std::optional<QByteArray> ReadPartsFile(const QString &aPath, QString &aWhy);

// The delimiter a first line "sep=X" names; empty without such a line.
std::optional<QChar> SeparatorLineDelimiter(const QString &aText);

// The records of aText split at aDelimiter; empty records and a first line "sep=X" are left out.
// At most aMaxRecords are taken (a preview of a large text); 0: all.
std::vector<TCsvRecord> SplitCsvRecords(const QString &aText, QChar aDelimiter, int aMaxRecords = 0);

// The delimiter, decimal mark, header row and columns that fit aText best (the encoding is left as
// given; a delimiter given in aDelimiter is kept, else one a "sep=" line names). A caption that names a
// field another column has already is mapped to it too, so that reading refuses the mapping and the user
// decides which column holds the field. A header's captions name the columns (matched case-insensitively:
// "name", "length", "width", "count"/"qty", "grain", "top", "bottom", "left", "right", ...); without a header, the
// first text column is the name and the first numeric columns are the length, the width and the count.
TPartsImportFormat GuessImportFormat(const QString &aText, TImportEncoding aEncoding = TImportEncoding::Utf8,
                                     std::optional<QChar> aDelimiter = std::nullopt);

// The field as the user reads it ("Length").
QString ImportFieldName(TImportField aField);

// The field a header caption names; Ignore for none.
TImportField FieldOfCaption(const QString &aCaption);

// Reads every record of aText into parts or rejected lines. Veneers are matched by name in aVeneers
// (exactly, else ignoring case when only one fits); null aVeneers: a named veneer is refused. Names are
// taken without blanks at their ends; a name the library's files cannot hold as it stands is refused
// (NameProblem).
TPartsImportResult ReadImportedParts(const QString &aText, const TPartsImportFormat &aFormat,
                                     const IListOfVeneer *aVeneers, const TPartsImportRules &aRules = {});

// A length text ("600.5", "600 mm", "60 cm") as micrometres; empty with aReason set when it is no number,
// has a unit of no length, or lies beyond the 32-bit micrometre range.
std::optional<std::int32_t> ImportedLengthValue(const QString &aText, TImportDecimal aDecimal, QString &aReason);

// The parts aSheet's boards cannot give (larger than the board, turned where the grain allows), each as
// its line with why; the optimiser cannot cut them.
std::vector<TRejectedLine> PartsLargerThanBoard(const std::vector<TImportedPart> &aParts, const IStorageSheet &aSheet);

// New elements for the parts, in order, each with its own element veneer.
std::vector<ICutElementPtr> MakeImportedElements(const std::vector<TImportedPart> &aParts);

} // namespace kestrix
