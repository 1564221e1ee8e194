#include "reports/uSelectedPageParser.h"

#include "base/uResourceStrings.h"
#include "model/uListOfItems.h"

#include <cstdint>
#include <string>

namespace kestrix {

namespace {

enum class TToken { End, Number, Separator, Range, Illegal };

struct TLexeme
{
    TToken Kind = TToken::End;
    std::int32_t Value = 0;
};

// The scanner: characters reduced to their low 8 bits, carriage returns dropped, longest match first.
class TScanner
{
public:
    explicit TScanner(const QString &aText)
    {
        fText.reserve(std::size_t(aText.size()));
        for (const QChar c : aText)
            if (const char low = char(c.unicode() & 0xFF); low != '\r')
                fText.push_back(low);
    }

    TLexeme Next()
    {
        while (fPos < fText.size() && fText[fPos] == ' ')
            ++fPos;
        if (fPos == fText.size())
            return {};
        const char c = fText[fPos];
        if (isDigit(c))
            return number();
        if (isSeparator(c)) {
            fPos += runLength(isSeparator);
            return {TToken::Separator, 0};
        }
        if (const std::size_t length = rangeLength(); length > 0) {
            fPos += length;
            return {TToken::Range, 0};
        }
        if (c == '\n')
            ++fLine;
        ++fPos;
        return {TToken::Illegal, 0};
    }

private:
    static bool isDigit(char aChar) { return aChar >= '0' && aChar <= '9'; }
    static bool isSeparator(char aChar) { return aChar == ',' || aChar == ';'; }
    static bool isRangeChar(char aChar) { return aChar == '-' || aChar == '.'; }

    // The length of the run of characters from here that satisfy aTest; a run longer than the scanner
    // holds is refused.
    std::size_t runLength(bool (*aTest)(char)) const
    {
        std::size_t length = 0;
        while (fPos + length < fText.size() && aTest(fText[fPos + length]))
            if (++length > std::size_t(TSelectedPageParser::kMaxTokenLength))
                throw ELex(QStringLiteral("Lex (%1): match stack overflow").arg(fLine).toStdString());
        return length;
    }

    TLexeme number()
    {
        const std::size_t length = runLength(isDigit);
        std::int64_t value = 0;
        for (std::size_t i = 0; i < length && value <= INT32_MAX; ++i)
            value = value * 10 + (fText[fPos + i] - '0');
        fPos += length;
        if (value > INT32_MAX)
            return {TToken::Illegal, 0};
        return {TToken::Number, std::int32_t(value)};
    }

    // The longest run of hyphens and dots from here that starts with a hyphen or two dots and holds no
    // group of one dot; 0 when none starts here.
    std::size_t rangeLength() const
    {
        const std::size_t run = runLength(isRangeChar);
        if (run == 0 || (fText[fPos] == '.' && (run < 2 || fText[fPos + 1] != '.')))
            return 0;
        std::size_t longest = 0;
        int dots = 0;
        for (std::size_t i = 0; i < run; ++i) {
            if (fText[fPos + i] == '.') {
                ++dots;
            } else if (dots == 1) {
                break; // a group of one dot ended: no longer run is a range
            } else {
                dots = 0;
            }
            if (dots != 1)
                longest = i + 1;
        }
        return longest;
    }

    std::string fText;
    std::size_t fPos = 0;
    int fLine = 1;
};

// The parser, written out from the grammar. It follows the choices the table-driven form makes: after
// a NUMBER a RANGE is shifted (a range, not two items), and two tokens no production can join fail
// the parse.
class TParser
{
public:
    TParser(const QString &aText, TIntegerArray &aList) : fScanner(aText), fList(aList) {}

    // False on a syntax error.
    bool Parse(int &aErrorCode)
    {
        TLexeme token = next();
        while (token.Kind != TToken::End) {
            switch (token.Kind) {
            case TToken::Separator:
                aErrorCode = 2;
                token = next();
                break;
            case TToken::Illegal:
                aErrorCode = 1;
                token = next();
                break;
            case TToken::Range:
                token = next();
                if (token.Kind != TToken::Number)
                    return false;
                aErrorCode = 3;
                token = afterItem();
                break;
            case TToken::Number:
                if (!numberItem(token, aErrorCode))
                    return false;
                break;
            case TToken::End: break;
            }
        }
        if (fTooLong)
            aErrorCode = 1;
        return true;
    }

private:
    TLexeme next() { return fScanner.Next(); }

    // An item may take the separator that follows it.
    TLexeme afterItem()
    {
        TLexeme token = next();
        if (token.Kind == TToken::Separator)
            token = next();
        return token;
    }

    // NUMBER, NUMBER RANGE NUMBER or NUMBER RANGE SEPARATOR; leaves aToken at the token after the item.
    bool numberItem(TLexeme &aToken, int &aErrorCode)
    {
        const std::int32_t first = aToken.Value;
        aToken = next();
        if (aToken.Kind != TToken::Range) {
            add(first, first);
            if (aToken.Kind == TToken::Separator)
                aToken = next();
            return true;
        }
        aToken = next();
        if (aToken.Kind == TToken::Number) {
            add(first, aToken.Value);
            aToken = afterItem();
            return true;
        }
        if (aToken.Kind == TToken::Separator) {
            aErrorCode = 4;
            aToken = afterItem();
            return true;
        }
        return false;
    }

    void add(std::int32_t aFrom, std::int32_t aTo)
    {
        const std::int64_t count =
            std::int64_t(aTo > aFrom ? aTo - std::int64_t(aFrom) : aFrom - std::int64_t(aTo)) + 1;
        if (fTooLong || fList.Length() + count > TSelectedPageParser::kMaxListLength) {
            fTooLong = true;
            return;
        }
        fList.AddRange(aFrom, aTo);
    }

    TScanner fScanner;
    TIntegerArray &fList;
    bool fTooLong = false;
};

} // namespace

bool TSelectedPageParser::GetIndexList(const QString &aValue, bool aSort, IIntegerArrayPtr &aResult, int &aErrorCode,
                                       bool aRemoveDuplicat)
{
    aErrorCode = 0;
    aResult = nullptr;
    IPtr<TIntegerArray> list = New<TIntegerArray>();
    int code = 0;
    if (!TParser(aValue, *list).Parse(code))
        return false;
    if (aRemoveDuplicat)
        list->RemoveDuplicateValues();
    if (aSort)
        list->SortValues();
    aErrorCode = code;
    aResult = IIntegerArrayPtr(list.get());
    return true;
}

QString CheckSchemeSelection(const QString &aText, int aSchemeCount, std::vector<int> &aIndexes)
{
    aIndexes.clear();
    if (aText.isEmpty())
        return {};
    IIntegerArrayPtr list;
    int code = 0;
    bool parsed = false;
    try {
        parsed = TSelectedPageParser().GetIndexList(aText, true, list, code, true);
    } catch (const ELex &) {
        // A token longer than the scanner holds is a wrong format like any other, not a program error.
        parsed = false;
    }
    if (!parsed || code != 0 || !list)
        return ResString(TResString::SchemeSelectionFormat);
    for (int i = 0; i < list->Length(); ++i)
        aIndexes.push_back(list->Get(i) - 1);
    if (aSchemeCount < 0)
        return {};
    for (const int index : aIndexes)
        if (index < 0 || index > aSchemeCount - 1)
            return ResString(TResString::SchemeSelectionRange) + QString::number(aSchemeCount) + QLatin1Char('.');
    return {};
}

} // namespace kestrix
