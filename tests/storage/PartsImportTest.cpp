// The parts import read from real files in a temporary folder: how a file is written is guessed, and
// every line becomes a part or a rejected line with its number and reason.

#include "storage/uPartsImport.h"

#include "model/uCutItem.h"
#include "model/uVeneer.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kestrix;
using kestrix::test::ReadFile;
using kestrix::test::WriteFile;

namespace {

// A fixed id, so that tests can check which veneer a part's edge was matched to.
const QUuid kWhiteId(QStringLiteral("{11111111-2222-3333-4444-555555555555}"));

// Every test gets its own temporary folder and a veneer list of the built-ins plus one veneer
// named "ABS white".
struct PartsImportFixture : ::testing::Test
{
    QTemporaryDir dir;
    IPtr<TListOfVeneer> veneers = TListOfVeneer::CreateWithBuiltIns();

    void SetUp() override
    {
        // A folder that could not be made stops the test before any file is written.
        ASSERT_TRUE(dir.isValid());
        veneers->AddVeneer(IVeneerPtr(New<TVeneer>(kWhiteId, QStringLiteral("ABS white"), 500, 30000, 0)), false);
    }

    // The file written with aBytes and read back as the dialog reads it: all guessed.
    TPartsImportResult readFile(const QByteArray &aBytes, TPartsImportFormat *aFormat = nullptr)
    {
        const QString path = dir.filePath(QStringLiteral("parts.csv"));
        WriteFile(path, aBytes);
        const QByteArray bytes = ReadFile(path);
        // Follows the same order as the dialog: the encoding is guessed from the bytes, and the
        // format from the decoded text, with that encoding.
        const TImportEncoding encoding = GuessImportEncoding(bytes);
        const QString text = DecodeImportBytes(bytes, encoding);
        const TPartsImportFormat format = GuessImportFormat(text, encoding);
        if (aFormat)
            *aFormat = format;
        // Lines are matched against the fixture's veneer list.
        return ReadImportedParts(text, format, veneers.get());
    }
};

// Each table row writes the same two parts in a different way. The guessed delimiter, decimal mark
// and header row must match the row's values, and the parts read must be the same every time.
TEST_F(PartsImportFixture, TheWaysSpreadsheetsWriteAListAllReadTheSameParts)
{
    const struct
    {
        const char *Name;
        QByteArray Bytes;
        QChar Delimiter;
        TImportDecimal Decimal;
        bool Header;
    } cases[] = {
        {"commas, LF, header", "name,length,width,count\nSide,720.5,560,2\nShelf,564,300,3\n", u',',
         TImportDecimal::Point, true},
        {"byte-order mark, CR LF", "\xEF\xBB\xBFname,length,width,count\r\nSide,720.5,560,2\r\nShelf,564,300,3\r\n",
         u',', TImportDecimal::Point, true},
        {"semicolons and decimal commas", "Name;Length;Width;Qty\nSide;720,5;560;2\nShelf;564;300;3\n", u';',
         TImportDecimal::Comma, true},
        {"tabs from the clipboard, no header", "Side\t720.5\t560\t2\nShelf\t564\t300\t3", u'\t', TImportDecimal::Point,
         false},
        {"empty lines and blank rows", "\nname;length;width;count\n;;;\nSide;720,5;560;2\n\n\nShelf;564;300;3\n", u';',
         TImportDecimal::Comma, true},
        {"units", "name,length,width,count\nSide,72.05 cm,560 mm,2\nShelf,0.564 m,300mm,3\n", u',',
         TImportDecimal::Point, true},
        {"header of unknown words", "Teil,Lange,Breite,Anzahl\nSide,720.5,560,2\nShelf,564,300,3\n", u',',
         TImportDecimal::Point, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TPartsImportFormat format;
        // The format is returned as well, so the guess itself can be checked.
        const TPartsImportResult result = readFile(c.Bytes, &format);
        EXPECT_EQ(format.Delimiter, c.Delimiter);
        EXPECT_EQ(format.Decimal, c.Decimal);
        EXPECT_EQ(format.HeaderRow, c.Header);
        EXPECT_TRUE(result.Clean()) << result.FormatError.toStdString()
                                    << (result.Rejected.empty() ? "" : result.Rejected[0].Reason.toStdString());
        ASSERT_EQ(result.Parts.size(), 2u);
        EXPECT_EQ(result.Parts[0].Name, QStringLiteral("Side"));
        // Lengths are in thousandths of a millimetre: 720.5 mm gives 720500, whether it is written
        // "720.5", "720,5" or "72.05 cm".
        EXPECT_EQ(result.Parts[0].Length, 720500);
        EXPECT_EQ(result.Parts[0].Width, 560000);
        EXPECT_EQ(result.Parts[0].Count, 2);
        EXPECT_EQ(result.Parts[1].Name, QStringLiteral("Shelf"));
        // In the units row, "0.564 m" is 564 mm, which gives 564000.
        EXPECT_EQ(result.Parts[1].Length, 564000);
        EXPECT_EQ(result.Parts[1].Count, 3);
    }
}

TEST_F(PartsImportFixture, QuotedFieldsKeepDelimitersQuotesAndLineBreaks)
{
    // Doubled quotes inside quotes give one quote, the semicolon and decimal comma inside quotes
    // are kept, and "600,5" gives 600500.
    const TPartsImportResult result = readFile(
        "name;length;width;count\n\"Door; left \"\"A\"\"\";\"600,5\";400;1\n\"Two\nlines\";500;300;1\nTop;500;300;1\n");
    ASSERT_EQ(result.Parts.size(), 2u);
    EXPECT_EQ(result.Parts[0].Name, QStringLiteral("Door; left \"A\""));
    EXPECT_EQ(result.Parts[0].Length, 600500);
    // The set files hold one element per line: a name over two lines is refused, and the record's lines
    // are counted, so that the next part has its own line number.
    ASSERT_EQ(result.Rejected.size(), 1u);
    EXPECT_EQ(result.Rejected[0].Line, 3);
    EXPECT_EQ(result.Parts[1].Line, 5);
}

TEST_F(PartsImportFixture, EachBadLineIsRejectedWithItsNumberAndReason)
{
    // One character over kMaxNameLength, which the expected reason gives as 255.
    const QByteArray longName(kMaxNameLength + 1, 'x');
    const struct
    {
        QByteArray Line;
        QString Reason;
    } cases[] = {
        {"Zero,600,400,0,,", QStringLiteral("the count is 0")},
        {"Minus,-600,400,1,,", QStringLiteral("the length -600 is not above zero")},
        {"Flat,600,0,1,,", QStringLiteral("the width 0 is not above zero")},
        {"Words,six hundred,400,1,,", QStringLiteral("\"six hundred\" is not a length in millimetres")},
        {"Inches,24 in,400,1,,", QStringLiteral("\"24 in\" is not a length in millimetres")},
        {"Half,600,400,2.5,,", QStringLiteral("the count \"2.5\" is not a whole number")},
        {"Empty count,600,400,,,", QStringLiteral("the count is empty")},
        {"No width,600,,1,,", QStringLiteral("the width is empty")},
        {"Huge,3000000,400,1,,", QStringLiteral("the length 3000000 mm is out of range")},
        {"Grain,600,400,1,maybe,", QStringLiteral("the grain \"maybe\" is neither yes nor no")},
        {"Edge,600,400,1,,PVC red", QStringLiteral("the veneer \"PVC red\" is not in the veneer list")},
        {longName + ",600,400,1,,", QStringLiteral("the name has 256 characters, more than 255")},
        {"\"Open,600,400,1,,", QStringLiteral("a quote is not closed")},
        {"\"Door\" left,600,400,1,,", QStringLiteral("text follows a closing quote")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Line.left(40).toStdString());
        // The two trailing commas in each line leave the grain and top columns empty. "abs white"
        // on the Side line still matches the veneer named "ABS white".
        const TPartsImportResult result =
            readFile("name,length,width,count,grain,top\r\nSide,720,560,2,yes,abs white\r\n" + c.Line
                     + "\r\nLast,100,50,1,,\r\n");
        // Exactly one line is refused, with the expected reason.
        ASSERT_EQ(result.Rejected.size(), 1u);
        EXPECT_EQ(result.Rejected[0].Line, 3);
        EXPECT_EQ(result.Rejected[0].Reason, c.Reason);
        // The lines around it still read: the caller decides whether to take them.
        ASSERT_EQ(result.Parts.size(), 2u);
        // The line after the bad one is still read, as the second part.
        EXPECT_EQ(result.Parts[1].Name, QStringLiteral("Last"));
    }
}

TEST_F(PartsImportFixture, VeneersAreFoundByNameAndGrainWordsAreRead)
{
    // Grain "x" reads as yes. An empty edge field gives no veneer.
    const TPartsImportResult result =
        readFile("name,length,width,count,grain,top,bottom,left,right\nSide,720,560,2,x,ABS white,,abs white,\n");
    ASSERT_TRUE(result.Clean());
    const TImportedPart &part = result.Parts.at(0);
    EXPECT_TRUE(part.Grain);
    EXPECT_EQ(part.Top, kWhiteId);
    EXPECT_TRUE(part.Bottom.isNull());
    // The name is matched regardless of case: "abs white" finds the same id as "ABS white".
    EXPECT_EQ(part.Left, kWhiteId);

    // The part's length becomes the element's width, and the part's width becomes its height; a
    // part with grain gives GetStructure() true.
    const std::vector<ICutElementPtr> elements = MakeImportedElements(result.Parts);
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0]->GetWidth(), 720000);
    EXPECT_EQ(elements[0]->GetHeight(), 560000);
    EXPECT_TRUE(elements[0]->GetStructure());
    EXPECT_EQ(elements[0]->GetElementVeneer()->GetTopVeneerGUID(), kWhiteId);
    EXPECT_EQ(elements[0]->GetElementVeneer()->GetLeftVeneerGUID(), kWhiteId);
    // An edge without a veneer holds the "no veneer" kind, as a typed element's does.
    EXPECT_EQ(elements[0]->GetElementVeneer()->GetBottomVeneerGUID(), New<TElementVeneer>()->GetBottomVeneerGUID());
}

TEST_F(PartsImportFixture, AFileThatIsNoUtf8IsReadInTheAnsiCodePage)
{
    // "Tür" in windows-1250 (the settings' default code page): ü is 0xFC, no valid UTF-8.
    const TPartsImportResult result = readFile("name;length;width\nT\xFCr;700;400\n");
    // Decoded in the code page, "T\xFC" gives T followed by ü.
    ASSERT_EQ(result.Parts.size(), 1u);
    EXPECT_EQ(result.Parts[0].Name, QStringLiteral("T\u00FCr"));
    // With no count column, a part counts once.
    EXPECT_EQ(result.Parts[0].Count, 1);
    // The same letter written as valid UTF-8 bytes is guessed as UTF-8.
    EXPECT_EQ(GuessImportEncoding("T\xC3\xBCr"), TImportEncoding::Utf8);
}

TEST_F(PartsImportFixture, WithoutALengthAndAWidthColumnOrWithAFieldTwiceNothingIsRead)
{
    // The format is built by hand, so nothing is guessed here.
    TPartsImportFormat format;
    format.Columns = {TImportField::Name, TImportField::Length};
    // With no width column, the whole text is refused before any line is read.
    const TPartsImportResult result = ReadImportedParts(QStringLiteral("A,100,50\n"), format, veneers.get());
    EXPECT_FALSE(result.FormatError.isEmpty());
    EXPECT_TRUE(result.Parts.empty());

    // Nor with a field chosen for two columns: which of them would count is anybody's guess.
    format.Columns = {TImportField::Length, TImportField::Length, TImportField::Width};
    const TPartsImportResult twice = ReadImportedParts(QStringLiteral("100,100,50\n"), format, veneers.get());
    // Columns in the message count from 1.
    EXPECT_EQ(twice.FormatError, QStringLiteral("Columns 1 and 2 are both mapped to \"Length\"."));
    EXPECT_TRUE(twice.Parts.empty());
}

TEST_F(PartsImportFixture, ThePiecesOfAllLinesMustFitACount)
{
    const TPartsImportResult result =
        readFile("name,length,width,count\nA,100,50,2000000000\nB,100,50,200000000\nC,100,50,1\n");
    ASSERT_EQ(result.Rejected.size(), 1u);
    EXPECT_EQ(result.Rejected[0].Line, 3);
    EXPECT_EQ(result.Rejected[0].Reason, QStringLiteral("more than 2147483647 pieces in all"));
}

// Writes a byte-order mark first, so that the encoding guess can find UTF-16 and its byte order.
QByteArray utf16(const QString &aText, QStringConverter::Encoding aEncoding)
{
    return QStringEncoder(aEncoding, QStringEncoder::Flag::WriteBom).encode(aText);
}

// What spreadsheets write and what hostile or careless lists hold: each file reads as written, or the
// whole file or its line is refused saying why; nothing is changed on the way.
TEST_F(PartsImportFixture, ListsReadAsWrittenOrAreRefusedSayingWhy)
{
    const QString codePage = QStringLiteral("which the library's code page IBM852 cannot hold");
    // A case gives either a whole-file error, or the reason for the line-2 rejection, or the names
    // that should be read, with the first part's line.
    const struct
    {
        const char *Name;
        QByteArray Bytes;
        QString FormatError;
        QString Rejected; // the reason of the one rejected line, 2
        QStringList Names;
        // Stays 0 when no part is expected.
        int FirstLine = 0;
    } cases[] = {
        {"a column twice",
         "name,length,length,width,count\nSide,720,700,560,2\n",
         QStringLiteral("Columns 2 and 3 are both mapped to \"Length\"."),
         {},
         {}},
        {"a header and nothing else",
         "name,length,width,count\r\n",
         QStringLiteral("Nothing to import: the text holds no part."),
         {},
         {}},
        {"a header and blank rows",
         "name;length;width\n;;\n\n",
         QStringLiteral("Nothing to import: the text holds no part."),
         {},
         {}},
        {"a right-to-left override",
         "name,length,width\nA\xE2\x80\xAE"
         "evil,600,400\n",
         {},
         QStringLiteral("the name holds \"\u202E\" (U+202E), ") + codePage,
         {}},
        {"an emoji",
         "name,length,width\nDoor \xF0\x9F\x98\x80,600,400\n",
         {},
         QStringLiteral("the name holds \"\U0001F600\" (U+1F600), ") + codePage,
         {}},
        {"NUL",
         QByteArray("name,length,width\nNul\0x,600,400\n", 32),
         {},
         QStringLiteral("the name holds the control character U+0000"),
         {}},
        {"ESC",
         "name,length,width\nRed\x1B[31m,600,400\n",
         {},
         QStringLiteral("the name holds the control character U+001B"),
         {}},
        {"BEL",
         "name,length,width\nBell\x07,600,400\n",
         {},
         QStringLiteral("the name holds the control character U+0007"),
         {}},
        {"blanks inside quotes",
         "name,length,width\n\"  Side  \",600,400\n\" \",600,400\n",
         {},
         {},
         {QStringLiteral("Side"), QString()},
         2},
        {"UTF-16 LE with its mark",
         utf16(QStringLiteral("name;length;width\r\nPółka;600,5;400\r\n"), QStringConverter::Utf16LE),
         {},
         {},
         {QStringLiteral("Półka")},
         2},
        {"UTF-16 BE with its mark",
         utf16(QStringLiteral("name\tlength\twidth\nPółka\t600.5\t400\n"), QStringConverter::Utf16BE),
         {},
         {},
         {QStringLiteral("Półka")},
         2},
        {"a sep= line", "sep=;\r\nname;length;width\r\nSide;600,5;400\r\n", {}, {}, {QStringLiteral("Side")}, 3},
        // Split at semicolons the rows would have more fields than at commas: the line decides.
        {"a sep= line against the guess",
         "SEP=,\nname,length,width\n\"a;b;c;d\",600,400\n\"e;f;g;h\",500,300\n",
         {},
         {},
         {QStringLiteral("a;b;c;d"), QStringLiteral("e;f;g;h")},
         3},
    };
    // Each case is read through the same path the dialog uses.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const TPartsImportResult result = readFile(c.Bytes);
        EXPECT_EQ(result.FormatError, c.FormatError);
        // When a rejection is expected, only it is checked, and the loop goes on to the next case.
        if (!c.Rejected.isEmpty()) {
            ASSERT_EQ(result.Rejected.size(), 1u);
            EXPECT_EQ(result.Rejected[0].Line, 2);
            EXPECT_EQ(result.Rejected[0].Reason, c.Rejected);
            continue;
        }
        EXPECT_TRUE(result.Rejected.empty()) << result.Rejected.front().Reason.toStdString();
        // Parts must come in the listed order, with their names exactly as expected.
        ASSERT_EQ(result.Parts.size(), size_t(c.Names.size()));
        for (qsizetype i = 0; i < c.Names.size(); ++i)
            EXPECT_EQ(result.Parts[size_t(i)].Name, c.Names[i]);
        if (!result.Parts.empty()) {
            EXPECT_EQ(result.Parts[0].Line, c.FirstLine);
            // The UTF-16 cases also check that "600,5" and "600.5" both give 600500.
            if (result.Parts[0].Name == u"Półka") {
                EXPECT_EQ(result.Parts[0].Length, 600500);
            }
        }
    }
}

// A file of many bad lines lists the first ones and counts the rest; a file of more parts than an order
// can hold stops being read there, holding nothing, so that neither grows memory without end.
TEST_F(PartsImportFixture, WhatAHugeFileGivesIsBounded)
{
    // Every line after the header is refused, because "no" is no length.
    QByteArray bad = "name,length,width\n";
    for (int i = 0; i < kMaxListedRejectedLines + 500; ++i)
        bad += "X,no,1\n";
    const TPartsImportResult rejected = readFile(bad);
    // Only the first kMaxListedRejectedLines rejections are listed, and the other 500 are only
    // counted; RejectedCount adds the two together.
    EXPECT_EQ(rejected.Rejected.size(), size_t(kMaxListedRejectedLines));
    EXPECT_EQ(rejected.MoreRejected, 500);
    EXPECT_EQ(rejected.RejectedCount(), kMaxListedRejectedLines + 500);
    EXPECT_FALSE(rejected.Clean());

    TPartsImportFormat format;
    format.Columns = {TImportField::Name, TImportField::Length, TImportField::Width};
    TPartsImportRules rules;
    // The rule is lowered to 3, so the limit can be reached with a short text.
    rules.MaxParts = 3;
    const QString three = QStringLiteral("A,1,1\nB,1,1\nC,1,1\n");
    EXPECT_EQ(ReadImportedParts(three, format, veneers.get(), rules).Parts.size(), 3u);
    // Going one part over the limit drops every part and gives a whole-file error.
    const TPartsImportResult four = ReadImportedParts(three + QStringLiteral("D,1,1\n"), format, veneers.get(), rules);
    EXPECT_TRUE(four.Parts.empty());
    EXPECT_EQ(four.FormatError, QStringLiteral("More than 3 parts: one order's files cannot hold them."));
    // The real bound: every part read fits the veneer file of one order.
    EXPECT_LE(kMaxImportedParts * kSetVeneerBlockBytes, kMaxLibraryFileSize);
    // Together with the check above, this makes kMaxImportedParts the largest count whose veneer
    // blocks fit in one library file.
    EXPECT_GT((kMaxImportedParts + 1) * kSetVeneerBlockBytes, kMaxLibraryFileSize);
}

TEST_F(PartsImportFixture, APartsFileBeyondTheLimitIsRefusedUnread)
{
    const QString path = dir.filePath(QStringLiteral("huge.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Resizes to one byte over the limit.
    ASSERT_TRUE(file.resize(kMaxPartsFileSize + 1)); // sparse: takes no room
    file.close();
    QString why;
    // A file that is too large is refused by its size and never read, and the reason is filled in.
    EXPECT_FALSE(ReadPartsFile(path, why).has_value());
    EXPECT_EQ(why, QStringLiteral("The file is larger than 64 MB: no order's files could hold its parts."));
    // After the same path is overwritten with a small file, it reads back byte for byte.
    WriteFile(path, "name,length,width\nA,1,1\n");
    EXPECT_EQ(ReadPartsFile(path, why).value_or(QByteArray()), QByteArray("name,length,width\nA,1,1\n"));
    // A folder is refused as well.
    EXPECT_FALSE(ReadPartsFile(dir.path(), why).has_value());
}

} // namespace
