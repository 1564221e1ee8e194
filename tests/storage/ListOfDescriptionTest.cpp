/*
 * Checks TListOfDescription, the list of description formats. The list is read from descript.ini
 * in a program folder, or from its copy in the Backup folder when the main file holds no case.
 * With neither file, four built-in cases serve. Save writes both files and keeps each earlier file
 * as descript.~bak. The application's DescriptChanged flag is set by additions and cleared only by
 * a successful read or by a save at release. The process-wide list, from GetListOfDescription, is
 * written by ReleaseListOfDescription only when the flag is set and writing is allowed.
 */
#include "settings/uGlobalSettings.h"
#include "settings/uIniFile.h"
#include "storage/uListOfDescription.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kestrix;

namespace {

// Each test gets its own temporary program folder. The fixture saves the shared DescriptChanged
// flag when it is built and restores it when it is destroyed.
struct ListOfDescriptionFixture : ::testing::Test
{
    QTemporaryDir dir;
    QString program() const { return dir.path() + QLatin1String("/bin/"); }
    QString mainFile() const { return program() + QLatin1String("descript.ini"); }
    QString backupFile() const { return program() + QLatin1String("Backup/descript.ini"); }

    // Declared before savedFlag, because savedFlag's initializer reads through it and members are
    // initialized in declaration order.
    IApplicationSettingsPtr application = GetGlobalSettings()->GetApplicationSettings();
    bool savedFlag = application->GetDescriptChanged();
    ~ListOfDescriptionFixture() override { application->SetDescriptChanged(savedFlag); }

    // Copies the records in index order, so that whole lists can be compared.
    std::vector<TDescriptCase> cases(const TListOfDescription &aList) const
    {
        std::vector<TDescriptCase> result;
        for (int i = 0; i < aList.DescriptionListCount(); ++i)
            result.push_back(aList.GetDescriptionFromIndex(i));
        return result;
    }
};

// Fields follow the aggregate order of TDescriptCase: case, name, first line, second line.
TDescriptCase record(TDescriptFormatCase aCase, const char *aName, const char *aLine1, const char *aLine2)
{
    return {aCase, QString::fromUtf8(aName), QString::fromUtf8(aLine1), QString::fromUtf8(aLine2)};
}

} // namespace

TEST_F(ListOfDescriptionFixture, WithoutAFileTheFourBuiltInCasesServe)
{
    // Set beforehand, so the test can see whether building the list clears it.
    application->SetDescriptChanged(true);
    IPtr<TListOfDescription> list = New<TListOfDescription>(program());
    EXPECT_TRUE(application->GetDescriptChanged()) << "only a read file clears the flag";
    // Checks that there is one built-in case for each of the four case kinds.
    ASSERT_EQ(list->DescriptionListCount(), 4);
    const std::pair<TDescriptFormatCase, const char *> names[] = {{dfcMinima, "Extremal minimal description"},
                                                                  {dfcMinimum, "Minimum description"},
                                                                  {dfcMaximum, "Maximum description"},
                                                                  {dfcDescriptOrv, "Orv description"}};
    for (const auto &[kind, name] : names) {
        TDescriptCase found;
        ASSERT_TRUE(list->GetDescriptionFromCase(kind, found)) << name;
        EXPECT_EQ(found.DescriptCaseName, QString::fromLatin1(name));
    }
    TDescriptCase maximum;
    list->GetDescriptionFromCase(dfcMaximum, maximum);
    EXPECT_EQ(maximum.DescriptLine1, u"%0:s: %21:s%23:s%7:s: %8:s%23:s%4:s: %19:s%23:s"_qs);
    TDescriptCase minimum;
    list->GetDescriptionFromCase(dfcMinimum, minimum);
    // The Minimum case has only a second line.
    EXPECT_TRUE(minimum.DescriptLine1.isEmpty());
    EXPECT_EQ(minimum.DescriptLine2,
              u"%7:s: %8:s%23:s%4:s: %19:s%23:s%12:d x %7:s (%14:s x %15:s)  %6:s %18:d %5:s %20:d"_qs);
}

// Each section becomes one record, in file order, and keys that are missing give empty lines.
TEST_F(ListOfDescriptionFixture, SectionsAreCasesInFileOrderAndTheFirstOfACaseIsFound)
{
    test::WriteFile(mainFile(), "[Maximum]\r\nDescriptCaseName=Big\r\nLine1=%0:s\r\nLine2=%1:s\r\n"
                                "[Minima]\r\nDescriptCaseName=Tiny\r\nLine2=%7:s\r\n"
                                "[Something else]\r\nDescriptCaseName=Other\r\nLine1=x\r\nLine2=y\r\n"
                                "[DescriptOrv]\r\nDescriptCaseName=Orv\r\n"
                                "[minimum]\r\nDescriptCaseName=Lower case\r\n");
    application->SetDescriptChanged(true);
    IPtr<TListOfDescription> list = New<TListOfDescription>(program());
    EXPECT_FALSE(application->GetDescriptChanged()) << "a successful read clears the flag";
    const std::vector<TDescriptCase> expected = {
        record(dfcMaximum, "Big", "%0:s", "%1:s"), record(dfcMinima, "Tiny", "", "%7:s"),
        record(dfcMaximum, "Other", "x", "y"), record(dfcDescriptOrv, "Orv", "", ""),
        // Case names are matched as written.
        record(dfcMaximum, "Lower case", "", "")};
    // Per the expected records, a section whose name is not one of the cases, such as "Something
    // else", and "minimum" in lower case both read as Maximum.
    EXPECT_EQ(cases(*list), expected);

    // When two records share a case, GetDescriptionFromCase returns the first one in the list.
    TDescriptCase found;
    ASSERT_TRUE(list->GetDescriptionFromCase(dfcMaximum, found));
    EXPECT_EQ(found.DescriptCaseName, u"Big"_qs);
    // Shows that a lookup that fails returns false and leaves the output record as it was.
    TDescriptCase untouched = record(dfcMinimum, "keep", "", "");
    EXPECT_FALSE(list->GetDescriptionFromCase(dfcMinimum, untouched)) << "the list holds no Minimum case";
    EXPECT_EQ(untouched.DescriptCaseName, u"keep"_qs);
    // Valid indices are 0 to 4, so both 5 and -1 throw.
    EXPECT_THROW(list->GetDescriptionFromIndex(5), std::out_of_range);
    EXPECT_THROW(list->GetDescriptionFromIndex(-1), std::out_of_range);
}

TEST_F(ListOfDescriptionFixture, TheBackupCopyServesWhenTheMainFileIsMissingOrHoldsNoCase)
{
    // Each case states which files exist and what they hold, and names the first record that
    // should then be read.
    struct
    {
        const char *name;
        std::optional<QByteArray> main;
        std::optional<QByteArray> backup;
        const char *expectedFirstName;
    } cases[] = {
        {"main only", QByteArray("[Minima]\r\nDescriptCaseName=Main\r\n"), std::nullopt, "Main"},
        {"main wins", QByteArray("[Minima]\r\nDescriptCaseName=Main\r\n"),
         QByteArray("[Minima]\r\nDescriptCaseName=Backup\r\n"), "Main"},
        {"no main", std::nullopt, QByteArray("[Minima]\r\nDescriptCaseName=Backup\r\n"), "Backup"},
        {"empty main", QByteArray(), QByteArray("[Minima]\r\nDescriptCaseName=Backup\r\n"), "Backup"},
        {"main without sections", QByteArray("; nothing here\r\n"), std::nullopt, "Extremal minimal description"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are removed at the start, so that one case's files do not carry into the
        // next.
        QFile::remove(mainFile());
        QFile::remove(backupFile());
        if (c.main)
            test::WriteFile(mainFile(), *c.main);
        if (c.backup)
            test::WriteFile(backupFile(), *c.backup);
        // A main file with no section counts as holding no case. In that case the backup is read,
        // and without a backup the built-ins serve.
        IPtr<TListOfDescription> list = New<TListOfDescription>(program());
        EXPECT_EQ(list->GetDescriptionFromIndex(0).DescriptCaseName, QString::fromLatin1(c.expectedFirstName));
    }
}

TEST_F(ListOfDescriptionFixture, AFolderInPlaceOfTheFileCountsAsNoFile)
{
    // Creates a folder at the main file's path.
    QDir().mkpath(mainFile());
    IPtr<TListOfDescription> list = New<TListOfDescription>(program());
    EXPECT_EQ(list->DescriptionListCount(), 4);
}

TEST(ListOfDescription, ValuesAreUnescapedWhenRead)
{
    // The C++ literals double every backslash: u"a\\\\b" is a, two backslashes, b in the file, and
    // that reads back as a, one backslash, b.
    const std::pair<QString, QString> cases[] = {
        {u"plain %1:s"_qs, u"plain %1:s"_qs},
        {u"a\\\\b"_qs, u"a\\b"_qs},
        {u"one\\ntwo"_qs, u"one\ntwo"_qs},
        {u"\\'single\\'"_qs, u"'single'"_qs},
        {u"\\\"double\\\""_qs, u"\"double\""_qs},
        // "\\n" is a backslash followed by an n, not a line break.
        {u"\\\\n"_qs, u"\\n"_qs},
        // A backslash that starts no escape stays, and so does one at the end.
        {u"C:\\temp"_qs, u"C:\\temp"_qs},
        {u"end\\"_qs, u"end\\"_qs},
    };
    for (const auto &[stored, text] : cases) {
        SCOPED_TRACE(stored.toStdString());
        EXPECT_EQ(TListOfDescription::Unescape(stored), text);
        // And every text survives escaping and unescaping.
        EXPECT_EQ(TListOfDescription::Unescape(TListOfDescription::Escape(text)), text);
    }
    // A single call escapes each of the four kinds.
    EXPECT_EQ(TListOfDescription::Escape(u"a\\b\n'\""_qs), u"a\\\\b\\n\\'\\\""_qs);
}

// The added records hold backslashes, quotes, leading spaces, a line break and percent signs, to
// show that all of them survive a save and a reread.
TEST_F(ListOfDescriptionFixture, AddedCasesAreWrittenToBothFilesAndReadBackUnchanged)
{
    test::WriteFile(mainFile(), "[Minima]\r\nDescriptCaseName=Old main\r\n");
    IPtr<TListOfDescription> list = New<TListOfDescription>(program());
    EXPECT_FALSE(application->GetDescriptChanged());
    const std::vector<TDescriptCase> added = {
        record(dfcMinimum, "Path C:\\\\x and \"quotes\"", "  leading spaces", "line\nbreak 'it' %% 100%"),
        record(dfcDescriptOrv, "Orv", "%24:s\\%26:d", ""),
        // A second record of a case gets a section of its own.
        record(dfcMinimum, "Second minimum", "", "x"),
    };
    for (const TDescriptCase &r : added)
        list->AddDescriptCase(r);
    // Adding a record is enough to set the shared flag.
    EXPECT_TRUE(application->GetDescriptChanged());
    // Per the checks that follow, the old main file is kept as descript.~bak, the Backup folder is
    // created, and the backup gets the same bytes as the main file.
    ASSERT_TRUE(list->Save());

    // The old main file is kept beside it; the backup folder is made.
    EXPECT_EQ(test::ReadFile(program() + QLatin1String("descript.~bak")),
              QByteArray("[Minima]\r\nDescriptCaseName=Old main\r\n"));
    ASSERT_TRUE(QFile::exists(backupFile()));
    EXPECT_EQ(test::ReadFile(backupFile()), test::ReadFile(mainFile()));
    // No descript.~bak is made in Backup, because no backup existed before this save.
    EXPECT_FALSE(QFile::exists(program() + QLatin1String("Backup/descript.~bak"))) << "there was no old backup";

    IPtr<TListOfDescription> again = New<TListOfDescription>(program());
    const std::vector<TDescriptCase> read = cases(*again);
    // The record read from the file comes first, followed by the three added ones in the order
    // they were added.
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[0], record(dfcMinima, "Old main", "", ""));
    EXPECT_EQ(read[1], added[0]);
    EXPECT_EQ(read[2], added[1]);
    // For the second Minimum record, only the name and the second line are compared.
    EXPECT_EQ(read[3].DescriptCaseName, added[2].DescriptCaseName);
    EXPECT_EQ(read[3].DescriptLine2, added[2].DescriptLine2);

    // A second save keeps the first save's file as the backup's ".~bak".
    const QByteArray firstSave = test::ReadFile(backupFile());
    again->AddDescriptCase(record(dfcMinima, "Third", "", ""));
    ASSERT_TRUE(again->Save());
    // The second save turns the first save's backup into Backup/descript.~bak.
    EXPECT_EQ(test::ReadFile(program() + QLatin1String("Backup/descript.~bak")), firstSave);
    EXPECT_NE(test::ReadFile(backupFile()), firstSave);
}

// A folder at the main file's path makes Save return false. The backup is still written, with the
// new Minima section.
TEST_F(ListOfDescriptionFixture, AFailedWriteIsReportedAndLeavesTheOtherFileWritten)
{
    IPtr<TListOfDescription> list = New<TListOfDescription>(program());
    list->AddDescriptCase(record(dfcMinima, "New", "", "%7:s"));
    // A folder where the main file should be cannot be replaced by a file.
    QDir().mkpath(mainFile());
    EXPECT_FALSE(list->Save());
    EXPECT_TRUE(QFileInfo(mainFile()).isDir());
    ASSERT_TRUE(QFile::exists(backupFile()));
    EXPECT_TRUE(TIniFile::FromText(test::ReadFile(backupFile())).HasSection(u"Minima"_qs));
}

// Works on the process-wide list in the configured program folder, removing its files first so
// that it starts from the built-ins.
TEST_F(ListOfDescriptionFixture, TheProcessWideListIsWrittenAtReleaseOnlyWhenChanged)
{
    const QString folder = GetGlobalSettings()->Config().ProgramFolder;
    const QString processMain = TListOfDescription::MainFile(folder);
    const QString processBackup = TListOfDescription::BackupFile(folder);
    QFile::remove(processMain);
    QFile::remove(processBackup);

    IListOfDescriptionPtr list = GetListOfDescription();
    // Every call returns the same object until it is released.
    EXPECT_EQ(list.get(), GetListOfDescription().get());
    // The local pointer is dropped before release, so that no reference outlives the release.
    list = nullptr;
    application->SetDescriptChanged(false);
    // The flag is false, so releasing writes nothing.
    EXPECT_TRUE(ReleaseListOfDescription());
    EXPECT_FALSE(QFile::exists(processMain)) << "nothing changed, nothing written";

    // A tool that must not write (the command line) drops a changed list as it is.
    GetListOfDescription()->AddDescriptCase(record(dfcMaximum, "Mine", "%19:s", "%9:d"));
    // With false, the changed list is dropped without writing.
    EXPECT_TRUE(ReleaseListOfDescription(false));
    EXPECT_FALSE(QFile::exists(processMain));
    // Clears the flag by hand, since the dropped list was never saved.
    application->SetDescriptChanged(false);
    // A fresh list is read again from the folder, which has no file, so only the four built-ins
    // are there.
    EXPECT_EQ(GetListOfDescription()->DescriptionListCount(), 4);

    GetListOfDescription()->AddDescriptCase(record(dfcMaximum, "Mine", "%19:s", "%9:d"));
    EXPECT_TRUE(ReleaseListOfDescription());
    // Releasing with a save clears the flag.
    EXPECT_FALSE(application->GetDescriptChanged());
    TDescriptCase mine;
    IListOfDescriptionPtr reread = GetListOfDescription();
    // The reread list holds the four built-ins plus the saved record at index 4.
    EXPECT_EQ(reread->DescriptionListCount(), 5);
    EXPECT_EQ(reread->GetDescriptionFromIndex(4), record(dfcMaximum, "Mine", "%19:s", "%9:d"));
    EXPECT_TRUE(QFile::exists(processBackup));
    // Released again, so that later tests get a fresh process-wide list.
    reread = nullptr;
    EXPECT_TRUE(ReleaseListOfDescription());
    QFile::remove(processMain);
    QFile::remove(processBackup);
}
