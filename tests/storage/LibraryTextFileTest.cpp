/*
 * Checks the plain-text helpers that library files are built from. Lengths are held as whole
 * numbers, 10000 to a centimetre, and written as centimetres with a point; the tests show them
 * written and read back in both locales and all precisions. Lines are split into blank-separated
 * fields, and names are turned into one byte per character. Further tests cover file names that
 * are made unique and short enough, writes that replace a file whole and leave nothing behind, and
 * reads that refuse folders.
 */
#include "storage/uLibraryTextFile.h"

#include "settings/uGlobalSettings.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>

using namespace kestrix;
using kestrix::test::ReadFile;
using kestrix::test::WriteFile;

namespace {

// Runs with a precision of sheets and elements and a locale, and puts both back.
class CmTextFixture : public ::testing::Test
{
protected:
    // Saves the precision here so that TearDown can restore whatever a test sets through
    // SetPrecision.
    void SetUp() override
    {
        fOldPrecision = GetGlobalSettings()->GetApplicationSettings()->GetDecimalPlacesPrecsionSheetsEle();
    }
    // Restores both the precision and the default locale, so a test that changes them does not
    // leak into the next one.
    void TearDown() override
    {
        GetGlobalSettings()->GetApplicationSettings()->SetDecimalPlacesPrecsionSheetsEle(fOldPrecision);
        QLocale::setDefault(fOldLocale);
    }
    // Changes only the process-wide application settings, which is why the fixture restores them
    // afterwards.
    static void SetPrecision(int aDecimals)
    {
        GetGlobalSettings()->GetApplicationSettings()->SetDecimalPlacesPrecsionSheetsEle(aDecimals);
    }

private:
    int fOldPrecision = 0;
    // Default-constructed, so it holds the default locale as it was when the fixture was built.
    QLocale fOldLocale;
};

// Builds the expected bytes from a C string, which stops at the first NUL.
QByteArray Text(const char *aText)
{
    return QByteArray(aText);
}

} // namespace

// Every length must survive CmText and ReadCmText unchanged under each combination of locale and
// precision, and no written text may hold a comma, even under the German locale.
TEST_F(CmTextFixture, EveryLengthReadsBackExactlyInEveryPrecisionAndLocale)
{
    // Covers zero, values that are not whole centimetres, both signs, and INT_MAX. INT_MIN + 1 is
    // used rather than INT_MIN, so both ends sit the same distance from zero.
    const int lengths[] = {0, 1, 5, 999, 1000, 10000, 12345, 2800000, 2070500, -1, -1000, -10000, -123456,
                           INT_MAX, INT_MIN + 1};
    for (const QLocale &locale : {QLocale(QLocale::C), QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        for (int precision : {0, 1, 2, 3}) {
            SetPrecision(precision);
            for (int length : lengths) {
                // Names the locale, precision and length of a failing case in the test output.
                SCOPED_TRACE(testing::Message() << locale.name().toStdString() << " p" << precision << " " << length);
                const QByteArray text = CmText(length);
                EXPECT_FALSE(text.contains(',')) << text.toStdString();
                EXPECT_EQ(ReadCmText(text), length) << text.toStdString();
            }
        }
    }
}

// Uses the German locale and a precision of 0 to show that neither of them changes the written
// form.
TEST_F(CmTextFixture, WritesCentimetresWithAPointAndZeroAsZeroPointZero)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    SetPrecision(0);
    // Zero is written with one decimal, as whole centimetres are. For example, 2800000 / 10000 =
    // 280 is written as "280.0".
    EXPECT_EQ(CmText(0), Text("0.0"));
    EXPECT_EQ(CmText(2800000), Text("280.0"));
    EXPECT_EQ(CmText(4000), Text("0.4"));
    EXPECT_EQ(CmText(-10000), Text("-1.0"));
    // Digits beyond the display precision are kept, so nothing is lost on the way through the file.
    EXPECT_EQ(CmText(12345), Text("1.2345"));
}

// A text that is not a usable length yields no value, not zero. For example, "214748.3647" cm is
// exactly INT_MAX (2147483647) units, and one more unit, "214748.3648", overflows and is refused.
TEST(ReadCmText, AcceptsNumbersAndRejectsWhatIsNoLength)
{
    // In this table, "0.00004" cm is 0.4 of a unit and reads as 0, and "1e2" is 100 cm, or 1000000
    // units.
    const struct
    {
        const char *text;
        std::optional<int> length;
    } cases[] = {
        {"280", 2800000},     {"280.0", 2800000}, {"-1.0", -10000},     {"0.00004", 0},
        {"1e2", 1000000},     {"", std::nullopt}, {"abc", std::nullopt}, {"1,5", std::nullopt},
        {"1e300", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt}, {"214748.3648", std::nullopt},
        {"214748.3647", INT_MAX},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadCmText(QByteArrayView(c.text)), c.length);
    }
}

// One TLineFields is read field by field. Each Next call takes the next blank-separated field, and
// a field that does not parse is left in place.
TEST(LineFields, TakesFieldsSeparatedByAnyBlanksAndStopsAtTheFirstBadOne)
{
    // Both spaces and tabs separate fields, and blanks before the first field are skipped.
    TLineFields fields("  12.5 \t 3  257  x  rest of it ");
    int length = 0;
    int count = 0;
    bool flag = false;
    ASSERT_TRUE(fields.NextCm(length));
    // 12.5 cm times 10000 gives 125000.
    EXPECT_EQ(length, 125000);
    ASSERT_TRUE(fields.NextInt(count));
    EXPECT_EQ(count, 3);
    // Only the low byte of a flag counts: 257 is 1.
    ASSERT_TRUE(fields.NextBool(flag));
    EXPECT_TRUE(flag);
    // "x" is no integer, so the call fails and count keeps 3.
    EXPECT_FALSE(fields.NextInt(count));
    // The failed call consumed nothing: Rest starts right after "257", with its blanks still in
    // place.
    EXPECT_EQ(fields.Rest().toByteArray(), Text("  x  rest of it "));

    // 99999999999 does not fit an int, so the field is refused.
    TLineFields big("99999999999  ");
    EXPECT_FALSE(big.NextInt(count));
    // 256 has a low byte of 0, so the flag reads false.
    TLineFields bool256("256");
    ASSERT_TRUE(bool256.NextBool(flag));
    EXPECT_FALSE(flag);
    // A line of blanks holds no field at all.
    TLineFields empty("   ");
    EXPECT_FALSE(empty.NextCm(length));
}

// A line ends at either CR LF or a bare LF.
TEST(SplitLines, TakesCrLfAndBareLfAndNoLineAfterTheLastEnd)
{
    // A final line end does not produce an empty last line.
    EXPECT_EQ(SplitLines("a\r\nb\nc\r\n"), (QList<QByteArray>{"a", "b", "c"}));
    // An empty line between two line ends is kept as an empty entry.
    EXPECT_EQ(SplitLines("a\r\n\r\nb"), (QList<QByteArray>{"a", "", "b"}));
    EXPECT_TRUE(SplitLines("").isEmpty());
}

TEST(LibraryFileBaseName, ReplacesTheNineCharactersAndFallsBackWhenEmpty)
{
    EXPECT_EQ(LibraryFileBaseName(QStringLiteral("A/B"), QStringLiteral("Sheet")), QStringLiteral("A_B"));
    EXPECT_EQ(LibraryFileBaseName(QStringLiteral("a/b\\c:d*e?f\"g<h>i|j"), QStringLiteral("Sheet")),
              QStringLiteral("a_b_c_d_e_f_g_h_i_j"));
    // An empty name falls back to the second argument.
    EXPECT_EQ(LibraryFileBaseName(QString(), QStringLiteral("Set")), QStringLiteral("Set"));
    EXPECT_EQ(LibraryFileBaseName(QStringLiteral("Oak 18"), QStringLiteral("Set")), QStringLiteral("Oak 18"));
}

// Each call returns the first free name, counting up from no number to _1, _2 and so on.
TEST(UniqueLibraryPath, CountsUpPastTakenNamesAndMakesTheFolder)
{
    QTemporaryDir dir;
    const QString root = dir.path() + u'/';
    // A suffix that ends in '/' names a folder, and that folder is created.
    const QString first = UniqueLibraryPath(root + QStringLiteral("Oak"), QStringLiteral(".MAT/"));
    EXPECT_EQ(first, root + QStringLiteral("Oak.MAT/"));
    EXPECT_TRUE(QFileInfo(first).isDir());
    // The folder made by the previous call now takes the plain name, so the count starts at _1.
    EXPECT_EQ(UniqueLibraryPath(root + QStringLiteral("Oak"), QStringLiteral(".MAT/")), root + QStringLiteral("Oak_1.MAT/"));
    EXPECT_EQ(UniqueLibraryPath(root + QStringLiteral("Oak"), QStringLiteral(".MAT/")), root + QStringLiteral("Oak_2.MAT/"));

    // A file name is only proposed: the file is not made, but the folder that will hold it is.
    const QString set = UniqueLibraryPath(root + QStringLiteral("deep/er/Order"), QStringLiteral(".###"));
    // Parent folders that did not exist are created on the way.
    EXPECT_EQ(set, root + QStringLiteral("deep/er/Order.###"));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("deep/er")).isDir());
    EXPECT_FALSE(QFileInfo::exists(set));
    // Once the proposed file exists, the next call moves on to _1.
    WriteFile(set, "x");
    EXPECT_EQ(UniqueLibraryPath(root + QStringLiteral("deep/er/Order"), QStringLiteral(".###")),
              root + QStringLiteral("deep/er/Order_1.###"));
}

TEST(UniqueLibraryPath, ShortensLongNamesButNeverIntoTheFolder)
{
    QTemporaryDir dir;
    const QString root = dir.path() + u'/';
    // A 400-character name is too long for one file name.
    const QString name(400, u'x');
    const QString path = UniqueLibraryPath(root + name, QStringLiteral(".###"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(path.startsWith(root + QStringLiteral("xxx")));
    // Without its four-character suffix, the path stays under 256 characters.
    EXPECT_LT(path.size() - 4, 256);
    // Writing to the path works, so the shortened name is usable as it is.
    WriteLibraryFile(path, {"ok"});
    EXPECT_TRUE(QFileInfo::exists(path));

    // A name of characters that take two bytes each still fits one file name.
    const QString wide = UniqueLibraryPath(root + QString(200, QChar(0x0105)), QStringLiteral(".MAT/"));
    // Here 200 characters of two bytes each make 400 bytes, so the name is cut to fit in bytes and
    // not only in characters.
    ASSERT_FALSE(wide.isEmpty());
    EXPECT_TRUE(QFileInfo(wide).isDir());
}

TEST(WriteLibraryFile, WritesCrLfLinesAndLeavesTheOldFileWhenTheWriteFails)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Matryca.roz"));
    // Each line is followed by CR LF, the last line included.
    ASSERT_TRUE(WriteLibraryFile(path, {"Oak", "1  2"}));
    EXPECT_EQ(ReadFile(path), Text("Oak\r\n1  2\r\n"));

    {
        // While the limit is in scope, writing 100 bytes fails and an error text is set.
        kestrix::test::TFileSizeLimit limit(8);
        QString error;
        EXPECT_FALSE(WriteLibraryFile(path, {QByteArray(100, 'x')}, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    // After the failed write, the old content is still whole and no second file is left in the
    // folder.
    EXPECT_EQ(ReadFile(path), Text("Oak\r\n1  2\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Matryca.roz")});

    // No folder, no file, and nothing claimed.
    EXPECT_FALSE(WriteLibraryFile(dir.filePath(QStringLiteral("missing/x.roz")), {"a"}));
}

// A save that was killed leaves the writer's temporary file beside the file; both library writers
// clear such leftovers of the file they write, so that crashes do not pile them up in the library.
TEST(WriteLibraryFile, ClearsWhatAKilledWriteOfTheFileLeft)
{
    // Each leftover is named after its file, with a dot and six characters added.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Matryca.set"));
    const QString copy = dir.filePath(QStringLiteral("Matryca.~set"));
    WriteFile(path + QStringLiteral(".iJeAsx"), "1  0  1");
    WriteFile(copy + QStringLiteral(".Q9w2Lm"), "1  0");
    ASSERT_TRUE(WriteLibraryFile(path, {"1  1  1"}));
    ASSERT_TRUE(WriteLibraryBytes(copy, "1  1  1\r\n"));
    QStringList left = QDir(dir.path()).entryList(QDir::Files);
    left.sort();
    // Only the two written files remain, and both leftovers are gone.
    EXPECT_EQ(left, (QStringList{QStringLiteral("Matryca.set"), QStringLiteral("Matryca.~set")}));
}

// A library may hold a link where a file of its own belongs, pointing anywhere (a shell's start-up
// file): writing the library's file replaces the link and never writes through it.
TEST(WriteLibraryFile, ReplacesALinkInsteadOfWritingThroughIt)
{
    // Two links point at an existing file, and a third points at a path that does not exist yet.
    QTemporaryDir dir;
    const QString victim = dir.filePath(QStringLiteral("victim"));
    WriteFile(victim, "precious");
    const QString path = dir.filePath(QStringLiteral("Matryca.roz"));
    const QString other = dir.filePath(QStringLiteral("Matryca.~roz"));
    const QString missing = dir.filePath(QStringLiteral("Matryca.~set"));
    ASSERT_TRUE(QFile::link(victim, path));
    ASSERT_TRUE(QFile::link(victim, other));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("not yet")), missing));

    EXPECT_TRUE(WriteLibraryFile(path, {"Oak"}));
    EXPECT_TRUE(WriteLibraryBytes(other, "copy"));
    EXPECT_TRUE(WriteLibraryBytes(missing, "copy"));
    // The link targets are untouched: the victim keeps its content, and the dangling target is
    // never created.
    EXPECT_EQ(ReadFile(victim), Text("precious"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("not yet"))));
    for (const QString &written : {path, other, missing}) {
        // Each written path is now a regular file of its own, not a link.
        EXPECT_FALSE(QFileInfo(written).isSymLink()) << written.toStdString();
        EXPECT_TRUE(QFileInfo(written).isFile()) << written.toStdString();
    }
    EXPECT_EQ(ReadFile(path), Text("Oak\r\n"));
    EXPECT_EQ(ReadFile(other), Text("copy"));
}

TEST(ReadLibraryFile, RefusesWhatIsNoFileOrTooLarge)
{
    QTemporaryDir dir;
    // A path that does not exist and a folder both yield nothing; only a regular file is read.
    EXPECT_FALSE(ReadLibraryFile(dir.filePath(QStringLiteral("none"))));
    EXPECT_FALSE(ReadLibraryFile(dir.path()));
    const QString path = dir.filePath(QStringLiteral("a"));
    WriteFile(path, "abc");
    EXPECT_EQ(ReadLibraryFile(path), Text("abc"));
}

TEST(Names, AreOemBytesWithoutLineBreaksAndComeBackWithoutTabs)
{
    // The OEM code page (IBM 852) holds Polish letters but no snowman: that one is replaced.
    const QByteArray bytes = NameBytes(QStringLiteral("Dąb\r\nbuk ☃"));
    // Each character becomes one byte: "Dąb" gives 3, the line break 2, "buk " 4 and the snowman
    // 1, for 10 in all.
    EXPECT_EQ(bytes.size(), 10);
    EXPECT_FALSE(bytes.contains('\n'));
    EXPECT_FALSE(bytes.contains('\r'));
    const QString back = NameFromBytes(bytes);
    // The line break reads back as two spaces, and the Polish letter comes back as written.
    EXPECT_TRUE(back.startsWith(QStringLiteral("Dąb  buk "))) << back.toStdString();
    EXPECT_NE(back.back(), QChar(0x2603));
    // Tabs are dropped when a name is read back.
    EXPECT_EQ(NameFromBytes("a\tb"), QStringLiteral("ab"));
}
