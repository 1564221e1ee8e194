/*
 * Checks TIniFile, which parses INI text with FromText or Load, answers lookups by section and
 * key, takes edits through WriteString and gives the text back with ToText or Save. Lookups ignore
 * case while section names keep their spaces. Edits leave what was read in place, and values keep
 * their outer spaces through a round trip. Text that is not UTF-8 is read in the ANSI code page,
 * and Save writes CRLF UTF-8, leaving the old file whole when it fails.
 */
#include "settings/uIniFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kestrix;

TEST(IniFile, LookupIgnoresCaseAndKeepsSectionNamesVerbatim)
{
    // The value is stored as "12 " with a trailing space but reads back as "12", so outer spaces
    // of a value in the text are trimmed on reading.
    const TIniFile ini = TIniFile::FromText("[ WindowSettings]\r\nLetf = 12 \r\n[Other]\r\nx=1\r\n");
    EXPECT_EQ(ini.Sections(), QStringList({QStringLiteral(" WindowSettings"), QStringLiteral("Other")}));
    EXPECT_EQ(ini.ReadString(QStringLiteral(" windowsettings"), QStringLiteral("LETF"), QString()), QStringLiteral("12"));
    EXPECT_FALSE(ini.HasSection(QStringLiteral("WindowSettings"))) << "the leading space is part of the name";
    EXPECT_EQ(ini.ReadString(QStringLiteral("Other"), QStringLiteral("missing"), QStringLiteral("d")), QStringLiteral("d"));
}

TEST(IniFile, FirstOfDuplicateKeysWinsAndCommentsAreNoKeys)
{
    // Nothing is read from ";a=9". "a=1" and "A=2" name the same key in different case, and "not a
    // key" has no equals sign.
    const TIniFile ini = TIniFile::FromText("[S]\n;a=9\na=1\nA=2\nnot a key\n");
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("a"), QString()), QStringLiteral("1"));
    // Keys still lists the duplicate in its own spelling, while ReadString above returns the
    // first.
    EXPECT_EQ(ini.Keys(QStringLiteral("S")), QStringList({QStringLiteral("a"), QStringLiteral("A")}));
}

TEST(IniFile, WritingReplacesInPlaceAppendsNewKeysAndKeepsForeignContent)
{
    TIniFile ini = TIniFile::FromText("; made by hand\r\n[A]\r\nk=1\r\nj=2\r\n\r\n[B]\r\nz=0\r\n");
    // The key takes the spelling of this write, K, in the line that held k=1.
    ini.WriteString(QStringLiteral("a"), QStringLiteral("K"), QStringLiteral("5"));
    // A new key goes after the section's last key, before the blank line that ends it.
    ini.WriteString(QStringLiteral("A"), QStringLiteral("new"), QStringLiteral("x"));
    ini.WriteString(QStringLiteral("C"), QStringLiteral("c"), QStringLiteral("y"));
    // The hand-made comment, the blank line, the order and the CRLF endings of the text that was
    // read are all kept.
    EXPECT_EQ(ini.ToText(), QByteArray("; made by hand\r\n[A]\r\nK=5\r\nj=2\r\nnew=x\r\n\r\n[B]\r\nz=0\r\n[C]\r\nc=y\r\n"));
}

TEST(IniFile, SpacesAtTheEndsOfAValueSurviveARoundTrip)
{
    TIniFile ini;
    ini.WriteString(QStringLiteral("S"), QStringLiteral("caption"), QStringLiteral("Scheme nr "));
    ini.WriteString(QStringLiteral("S"), QStringLiteral("quoted"), QStringLiteral("\"q\""));
    const TIniFile back = TIniFile::FromText(ini.ToText());
    EXPECT_EQ(back.ReadString(QStringLiteral("S"), QStringLiteral("caption"), QString()), QStringLiteral("Scheme nr "));
    EXPECT_EQ(back.ReadString(QStringLiteral("S"), QStringLiteral("quoted"), QString()), QStringLiteral("\"q\""));
}

TEST(IniFile, NonUtf8FileIsReadInTheAnsiCodePage)
{
    // "Płyta" in windows-1250: the l with stroke is 0xB3.
    const TIniFile ini = TIniFile::FromText("[S]\r\nName=P\xB3yta\r\n");
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("Name"), QString()), QStringLiteral(u"Płyta"));
}

TEST(IniFile, MissingFileLoadsEmptyAndSaveWritesCrLfUtf8)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("k.ini"));
    TIniFile ini;
    // Loading a path that does not exist succeeds and leaves the document empty.
    ASSERT_TRUE(ini.Load(path));
    EXPECT_TRUE(ini.Sections().isEmpty());
    ini.WriteString(QStringLiteral("S"), QStringLiteral("Name"), QStringLiteral(u"Żółw"));
    ASSERT_TRUE(ini.Save(path));
    // The expected bytes begin with the section itself, so no byte order mark is written.
    EXPECT_EQ(test::ReadFile(path), QStringLiteral(u"[S]\r\nName=Żółw\r\n").toUtf8());
}

TEST(IniFile, FailedSaveLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("k.ini"));
    test::WriteFile(path, "[S]\r\nold=1\r\n");
    TIniFile ini;
    // Small enough to sit in a write buffer: the failure must still be seen.
    ini.WriteString(QStringLiteral("S"), QStringLiteral("new"), QString(3000, QLatin1Char('x')));
    QString error;
    bool saved = true;
    {
        test::TFileSizeLimit limit(160);
        saved = ini.Save(path, &error);
    }
    EXPECT_FALSE(saved);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(test::ReadFile(path), QByteArray("[S]\r\nold=1\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList(QStringLiteral("k.ini"))) << "no temporary left";
}
