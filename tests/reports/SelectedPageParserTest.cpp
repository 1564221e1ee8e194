// The scheme-selection language: a table of texts with their lists and codes, the field check of the
// print settings, and many random texts compared with a second, independent reading of the grammar.

#include "model/uListOfItems.h"
#include "reports/uSelectedPageParser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

using namespace kestrix;

namespace {

// One reading of a selection text: whether it was accepted, its error code, and the numbers
// listed.
struct TParsed
{
    bool Ok = false;
    int Code = 0;
    std::vector<int> List;
};

// aTidy is passed for both of GetIndexList's flags, so a tidy reading both sorts the list and
// drops duplicates.
TParsed parse(const QString &aText, bool aTidy)
{
    TParsed result;
    IIntegerArrayPtr list;
    result.Ok = TSelectedPageParser().GetIndexList(aText, aTidy, list, result.Code, aTidy);
    // A successful reading and a returned list always go together. Each case checks this.
    EXPECT_EQ(result.Ok, bool(list));
    for (int i = 0; list && i < list->Length(); ++i)
        result.List.push_back(list->Get(i));
    return result;
}

// The grammar read a second way: tokens cut by regular expressions, then items matched on the token
// string, the longest item first.
std::optional<TParsed> independentReading(const std::string &aText)
{
    // Carriage returns are removed before tokenising, so "1\r2" reads as the single number 12.
    std::string text;
    for (const char c : aText)
        if (c != '\r')
            text += c;
    static const std::regex number("^[0-9]+");
    static const std::regex separator("^[,;]+");
    // A range token is any run of hyphens and groups of two or more dots, so "-.." is one token. A
    // lone dot is not matched; in "1-.3" it becomes an illegal token after the hyphen.
    static const std::regex range("^(?:-|\\.\\.+)+");
    struct TTok
    {
        char Kind; // N, S, R, I
        long long Value;
    };
    std::vector<TTok> tokens;
    std::smatch m;
    for (std::string rest = text; !rest.empty();) {
        if (rest[0] == ' ') {
            rest.erase(0, 1);
        } else if (std::regex_search(rest, m, number)) {
            const std::string digits = m.str();
            // Leading zeros are stripped, so "0000000000007" is read as 7. "0" becomes empty,
            // which the empty check below turns into 0. Length, then string order, tests the fit:
            // "2147483648" has 10 digits and compares above the limit, so it is an illegal token.
            const std::string value = digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
            const bool fits = value.size() < 10 || (value.size() == 10 && value <= "2147483647");
            tokens.push_back({fits ? 'N' : 'I', fits && !value.empty() ? std::stoll(value) : 0});
            rest.erase(0, digits.size());
        } else if (std::regex_search(rest, m, separator)) {
            tokens.push_back({'S', 0});
            rest.erase(0, m.length());
        } else if (std::regex_search(rest, m, range)) {
            tokens.push_back({'R', 0});
            rest.erase(0, m.length());
        } else {
            tokens.push_back({'I', 0});
            rest.erase(0, 1);
        }
    }
    TParsed result;
    // Past the end, kind gives '$', so the three-token window never reads outside tokens.
    const auto kind = [&](std::size_t i) { return i < tokens.size() ? tokens[i].Kind : '$'; };
    // A list that would outgrow the limit takes nothing more and ends with code 1.
    bool tooLong = false;
    // tooLong is sticky, and a range that would push the list past kMaxListLength adds nothing at
    // all. "1-2147483647" therefore lists nothing.
    const auto addRange = [&](long long a, long long b) {
        tooLong =
            tooLong || std::llabs(a - b) + 1 + (long long)result.List.size() > TSelectedPageParser::kMaxListLength;
        for (long long v = std::min(a, b); !tooLong && v <= std::max(a, b); ++v)
            result.List.push_back(int(v));
    };
    std::size_t i = 0;
    // The window matches the longest item first, so "NRN" wins over "NR" and "RN".
    while (i < tokens.size()) {
        const std::string three{kind(i), kind(i + 1), kind(i + 2)};
        // A full range may run either way: "3-1" lists 1, 2, 3.
        if (three == "NRN") {
            addRange(tokens[i].Value, tokens[i + 2].Value);
            i += 3;
        } else if (three == "NRS") {
            result.Code = 4;
            i += 3;
        } else if (three.substr(0, 2) == "NR") {
            return std::nullopt;
        } else if (three.substr(0, 2) == "RN") {
            result.Code = 3;
            i += 2;
        } else if (kind(i) == 'R') {
            return std::nullopt;
        } else if (kind(i) == 'N') {
            addRange(tokens[i].Value, tokens[i].Value);
            i += 1;
        } else {
            result.Code = kind(i) == 'S' ? 2 : 1;
            i += 1;
            continue;
        }
        // At most one separator after an item belongs to it: in "1; ;2" the first ";" is taken by
        // 1, and the second stands alone.
        if (kind(i) == 'S')
            ++i;
    }
    // A list that was cut short reports code 1, overriding any code set while reading.
    if (tooLong)
        result.Code = 1;
    result.Ok = true;
    return result;
}

} // namespace

// Each case is read untidied, so the list keeps reading order, including repeats such as 8, 9, 10
// in the last long case.
TEST(SelectedPageParser, TextsGiveTheirListsAndCodes)
{
    const struct
    {
        const char *Text;
        bool Ok;
        std::vector<int> List; // in the order met
        int Code;
    } cases[] = {
        {"", true, {}, 0},
        {"5", true, {5}, 0},
        {"3-1", true, {1, 2, 3}, 0},
        {"1 2 3", true, {1, 2, 3}, 0},
        {"1;;2", true, {1, 2}, 0},
        {"1,;,2", true, {1, 2}, 0},
        {"1; ;2", true, {1, 2}, 2},
        {";1", true, {1}, 2},
        {"1.3", true, {1, 3}, 1},
        {"1..3", true, {1, 2, 3}, 0},
        {"1...3", true, {1, 2, 3}, 0},
        {"1--3", true, {1, 2, 3}, 0},
        {"1-..3", true, {1, 2, 3}, 0},
        {"1 - 3", true, {1, 2, 3}, 0},
        {"-5", true, {}, 3},
        {"5-;6", true, {6}, 4},
        {"5-; ;6", true, {6}, 4}, // an item may take one more separator, also this item
        {"5-", false, {}, 0},
        {"- -5", false, {}, 0},
        {"1-.3", false, {}, 0}, // a hyphen, then a lone dot where a number must follow
        {"1\t2", true, {1, 2}, 1},
        {"1\n2", true, {1, 2}, 1},
        {"1\r\n2", true, {1, 2}, 1},
        {"1\r2", true, {12}, 0}, // a carriage return is dropped, not a blank
        {"1;19;2-10;8..13", true, {1, 19, 2, 3, 4, 5, 6, 7, 8, 9, 10, 8, 9, 10, 11, 12, 13}, 0},
        {"2147483647", true, {2147483647}, 0},
        {"2147483648", true, {}, 1},
        {"4;99999999999", true, {4}, 1},
        {"99999999999;4", true, {4}, 2}, // the separator after the illegal number stands alone
        {"0000000000007", true, {7}, 0},
        {"1;x2", true, {1, 2}, 1},
        {"1;x;2", true, {1, 2}, 2},
        {"x;1", true, {1}, 2}, // the last error counts
        {"1-2-3", true, {1, 2}, 3},
        {"0", true, {0}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        const TParsed got = parse(QString::fromLatin1(c.Text), false);
        EXPECT_EQ(got.Ok, c.Ok);
        EXPECT_EQ(got.Code, c.Code);
        EXPECT_EQ(got.List, c.List);
    }
}

TEST(SelectedPageParser, DuplicatesGoFirstThenTheListIsSorted)
{
    EXPECT_EQ(parse(QStringLiteral("2,2,1"), true).List, (std::vector<int>{1, 2}));
    EXPECT_EQ(parse(QStringLiteral("1;19;2-10;8..13"), true).List,
              (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 19}));
}

// Characters are read by their low 8 bits: U+0131 reads as "1", U+0100 as a character of no rule.
TEST(SelectedPageParser, WideCharactersAreReadByTheirLowByte)
{
    EXPECT_EQ(parse(QString(QChar(0x0131)), false).List, (std::vector<int>{1}));
    const TParsed other = parse(QStringLiteral("2") + QChar(0x0100) + QStringLiteral("3"), false);
    EXPECT_EQ(other.List, (std::vector<int>{2, 3}));
    EXPECT_EQ(other.Code, 1);
}

// A separator token exactly kMaxTokenLength long is still read. One more ";" after it makes the
// token too long, and GetIndexList throws ELex instead of returning a code.
TEST(SelectedPageParser, ATokenLongerThanTheScannerHoldsIsRefused)
{
    IIntegerArrayPtr list;
    int code = 0;
    const QString longest(TSelectedPageParser::kMaxTokenLength, QLatin1Char(';'));
    EXPECT_TRUE(TSelectedPageParser().GetIndexList(QStringLiteral("1") + longest + QStringLiteral("2"), false, list,
                                                   code, false));
    try {
        TSelectedPageParser().GetIndexList(QStringLiteral("1\n") + longest + QStringLiteral(";"), false, list, code,
                                           false);
        FAIL() << "no exception";
    } catch (const ELex &error) {
        EXPECT_STREQ(error.what(), "Lex (2): match stack overflow");
    }
}

// The range is accepted but marked with code 1, and the list stays within kMaxListLength instead
// of holding about two billion numbers.
TEST(SelectedPageParser, AHugeRangeIsRefusedWithoutListingIt)
{
    const TParsed got = parse(QStringLiteral("1-2147483647"), false);
    EXPECT_TRUE(got.Ok);
    EXPECT_EQ(got.Code, 1);
    EXPECT_LE(got.List.size(), std::size_t(TSelectedPageParser::kMaxListLength));
}

// CheckSchemeSelection turns numbers counted from 1 into sorted indexes counted from 0. A
// SchemeCount of -1 skips the upper bound in these cases, while 15 refuses 19, and 0 is refused
// because numbering starts at 1. A refused parse ("5-"), an illegal character ("1.3") and an
// overlong range all give the same format message.
TEST(SchemeSelectionField, AcceptsRefusesAndCountsFromZero)
{
    const QString format = QStringLiteral("Incorrect format of data - index's of selected scheme must be insert in "
                                          "following format: \"1;19;2-10;8..13\".");
    const struct
    {
        const char *Text;
        int SchemeCount;
        const char *Message; // null: accepted
        std::vector<int> Indexes;
    } cases[] = {
        {"", 15, nullptr, {}},
        {"1;19;2-10;8..13", -1, nullptr, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 18}},
        {"1;19;2-10;8..13", 19, nullptr, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 18}},
        {"1;19;2-10;8..13", 15, "Incorrect range of scheme index. Index must be between 1 and 15.", {}},
        {"0", 15, "Incorrect range of scheme index. Index must be between 1 and 15.", {}},
        {"5-", 15, "format", {}},
        {"1.3", 15, "format", {}},
        {"1-2147483647", -1, "format", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        std::vector<int> indexes;
        const QString message = CheckSchemeSelection(QString::fromLatin1(c.Text), c.SchemeCount, indexes);
        if (!c.Message) {
            EXPECT_TRUE(message.isEmpty()) << message.toStdString();
            EXPECT_EQ(indexes, c.Indexes);
        } else if (std::string(c.Message) == "format") {
            EXPECT_EQ(message, format);
        } else {
            EXPECT_EQ(message, QString::fromLatin1(c.Message));
        }
    }
    std::vector<int> indexes;
    EXPECT_EQ(CheckSchemeSelection(QStringLiteral("1") + QString(5000, QLatin1Char('-')), -1, indexes), format)
        << "a token too long for the scanner is a wrong format, not a program error";
}

// The fixed seed makes every run test the same 20000 texts. Lengths run from 0 to 11, and the
// doubled characters in the alphabet make blanks, ";", "-" and "." more likely. ASSERT stops at
// the first disagreement, with the text shown by the trace.
TEST(SelectedPageParser, AgreesWithAnIndependentReadingOnRandomTexts)
{
    std::mt19937 random(7411);
    const std::string alphabet = "0123456789  ,;;--..\n\rx\t";
    for (int n = 0; n < 20000; ++n) {
        std::string text;
        const int length = int(random() % 12);
        for (int i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        SCOPED_TRACE(text);
        const std::optional<TParsed> expected = independentReading(text);
        const TParsed got = parse(QString::fromLatin1(text.c_str()), false);
        ASSERT_EQ(got.Ok, expected.has_value());
        if (!expected)
            continue;
        ASSERT_EQ(got.Code, expected->Code);
        ASSERT_EQ(got.List, expected->List);
    }
}
