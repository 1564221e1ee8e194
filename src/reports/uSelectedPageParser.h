#pragma once
// The small language in which the user picks the schemes to print: numbers and ranges separated by
// "," or ";" (or nothing), for example "1;19;2-10;8..13".
//
//   list → (empty) | list item | list item SEPARATOR | list SEPARATOR (code 2) | list ILLEGAL (code 1)
//   item → NUMBER | RANGE NUMBER (code 3) | NUMBER RANGE SEPARATOR (code 4) | NUMBER RANGE NUMBER
//
// NUMBER is a run of digits that fits 32 bits (otherwise ILLEGAL), SEPARATOR a run of "," and ";",
// RANGE a run of hyphens and dots that starts with a hyphen or two dots and has no lone dot; blanks are
// skipped, carriage returns dropped, anything else (a lone dot, a tab, a line feed) is ILLEGAL. The
// codes are recoverable: the parse goes on and the last one met is returned. Two tokens the grammar
// cannot take in a row (for example "5-" at the end, or "- -5") make the whole parse fail.

#include "model/Kestrix_TLB.h"

#include <QString>

#include <stdexcept>
#include <vector>

namespace kestrix {

// A token longer than the scanner can hold: "Lex (line): match stack overflow".
class ELex : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class TSelectedPageParser
{
public:
    // The longest token the scanner takes, in characters.
    static constexpr int kMaxTokenLength = 2048;
    // The most scheme numbers one selection may list: a range as wide as 32 bits would otherwise ask for
    // gigabytes before anything could refuse it.
    static constexpr int kMaxListLength = 1000000;

    // Parses aValue. On success returns true with aResult the numbers in the order met (duplicates
    // removed first when aRemoveDuplicat, then sorted when aSort) and aErrorCode the last recoverable
    // error (0 for none). A syntax error returns false with aResult null and aErrorCode 0. A token longer
    // than kMaxTokenLength throws ELex; a list longer than kMaxListLength counts as code 1.
    bool GetIndexList(const QString &aValue, bool aSort, IIntegerArrayPtr &aResult, int &aErrorCode,
                      bool aRemoveDuplicat);
};

// The check of the selected-schemes field of the print settings. Returns an empty text when the field is
// accepted, with aIndexes the selected schemes counted from 0 (empty for an empty field); otherwise the
// message that refuses it. aSchemeCount is the scheme count of the solution being printed, or -1 when
// none is.
QString CheckSchemeSelection(const QString &aText, int aSchemeCount, std::vector<int> &aIndexes);

} // namespace kestrix
