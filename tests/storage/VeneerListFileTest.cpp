/*
 * Tests the veneer list file, a text file of one section per stored kind, headed by the kind's
 * identifier and holding escaped key=value lines. The fixture points the veneer folder at a
 * temporary directory, catches every user message through a replaced handler, and puts each
 * setting, loader and the process-wide list back in TearDown. The tests cover value escaping,
 * saving to a main file plus a copy in a Backup subfolder, loading with fallback to that copy,
 * tolerance of damaged lines, the size and count limits, display sorting, the process-wide list
 * and its loader, and saving over a file another program changed.
 */
#include "storage/uVeneerListFile.h"

#include "model/uGlobalLists.h"
#include "model/uVeneer.h"
#include "settings/uGlobalSettings.h"
#include "storage/uFileStamp.h"
#include "storage/uLibraryLimits.h"
#include "storage/uLoadReport.h"
#include "storage/uUserMessage.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace kestrix;
using kestrix::test::ReadFile;
using kestrix::test::WriteFile;

namespace {

// Shorthand for the application settings that the tests change and the fixture restores.
TApplicationSettings &appSettings()
{
    return *GetGlobalSettings()->GetApplicationSettings();
}

// One caught message, kept with its caption and text as the handler received them.
struct TMessage
{
    QString Caption;
    QString Text;
};

// The veneer folder is a temporary one; messages are caught; every setting, loader and process-wide
// list the tests touch is put back as it was, since other tests share the process.
struct VeneerListFileFixture : ::testing::Test
{
    // QTemporaryDir removes itself and everything in it when the fixture is destroyed, so files
    // never leak between tests.
    QTemporaryDir dir;
    // The trailing slash matters: mainPath and backupPath append file names to it directly.
    QString folder = dir.path() + QStringLiteral("/veneers/");
    // Filled in arrival order by the handler installed in SetUp; tests check both how many
    // messages came and their exact text.
    std::vector<TMessage> messages;

    // The fields from here down hold the values found in SetUp; TearDown writes each one back.
    QString savedFolder;
    bool savedChanged = false;
    int savedAddThick = 0;
    TCutItemSortKind savedSortKind = ciskName;
    bool savedSortRevers = false;
    TGlobalListLoaders savedLoaders;
    TMessageHandler savedHandler;

    void SetUp() override
    {
        // The folder is redirected before anything is loaded or released, so no step of a test
        // reaches the real veneer folder.
        IDirectoriesPtr directories = GetGlobalSettings()->GetDirectories();
        savedFolder = directories->GetVeneerListFolder();
        directories->SetVeneerListFolder(folder);
        savedChanged = appSettings().GetVeneerChanged();
        savedAddThick = appSettings().GetAddThickToVeneeredItem();
        savedSortKind = appSettings().GetVeneerSortKind();
        savedSortRevers = appSettings().GetVeneerSortRevers();
        // The whole loader set is copied, so a test that installs the veneer loader or replaces
        // StorageSheets is undone for the next test.
        savedLoaders = GlobalListLoaders();
        // The lambda captures this; TearDown restores the old handler while the fixture still
        // lives, so the lambda never outlives messages.
        savedHandler = SetMessageHandler([this](const QString &aCaption, const QString &aText) {
            messages.push_back({aCaption, aText});
        });
        // Drops any process-wide list an earlier test built, so GlobalVeneerList builds a new one
        // from this test's folder and settings.
        ReleaseVeneerList();
    }

    void TearDown() override
    {
        // Released first so the next test cannot see this test's list, then the rest is restored
        // in reverse order of saving.
        ReleaseVeneerList();
        SetGlobalListLoaders(savedLoaders);
        SetMessageHandler(savedHandler);
        appSettings().SetVeneerSortRevers(savedSortRevers);
        appSettings().SetVeneerSortKind(savedSortKind);
        appSettings().SetAddThickToVeneeredItem(savedAddThick);
        appSettings().SetVeneerChanged(savedChanged);
        GetGlobalSettings()->GetDirectories()->SetVeneerListFolder(savedFolder);
    }

    QString mainPath() const { return folder + QStringLiteral("veneer.ini"); }
    // The copy sits in a Backup subfolder next to the main file and has the same file name.
    QString backupPath() const { return folder + QStringLiteral("Backup/veneer.ini"); }

    // A new list holding only the two built-in kinds, "no veneer" at index 0 and the default at
    // index 1, as the later tests check.
    static IPtr<TListOfVeneer> builtIns() { return TListOfVeneer::CreateWithBuiltIns(); }

    // Each added kind gets a fresh random identifier and therefore its own section; in the
    // section-layout test, Ash made here without setters saves ReportAddLength=0 and
    // DesignIndex=-1.
    static IVeneerPtr addKind(TListOfVeneer &aList, const QString &aName, int aWidth = 0)
    {
        IVeneerPtr veneer = New<TVeneer>(QUuid::createUuid(), aName, aWidth, 0, -1);
        aList.AddVeneer(veneer, false);
        return veneer;
    }

    // The kinds a file gives, read into a fresh list.
    IPtr<TListOfVeneer> loaded()
    {
        // Loading starts from the built-ins because the file stores only the user's kinds.
        IPtr<TListOfVeneer> list = builtIns();
        LoadVeneerList(*list);
        return list;
    }

    // Gives the user kinds in storage order, not display order, by skipping indexes 0 and 1; the
    // sort test depends on that difference.
    static QStringList storedNames(const IListOfVeneer &aList)
    {
        QStringList names;
        for (int i = 2; i < aList.Count(); ++i)
            names << aList.GetVeneerIdx(i)->GetName();
        return names;
    }
};

QString sectionOf(const IVeneerPtr &aVeneer)
{
    // Upper case without braces is the form of the section headers SaveVeneerList writes; loading
    // also accepts lower case, as the keys test shows.
    return aVeneer->GetID().toString(QUuid::WithoutBraces).toUpper();
}

// Both constants match the section headers in oakAndAsh byte for byte.
const QUuid kOak{0x6f3c1a20, 0x5b7e, 0x4c11, 0x9a, 0x0d, 0x31, 0x42, 0x53, 0x64, 0x75, 0x86};
const QUuid kAsh{0x1d2e3f40, 0x0a1b, 0x4c2d, 0x8e, 0x9f, 0xa0, 0xb1, 0xc2, 0xd3, 0xe4, 0xf5};

QByteArray oakAndAsh()
{
    // CRLF lines with only Name and Width, so every other key takes its default when this text is
    // read.
    return "[6F3C1A20-5B7E-4C11-9A0D-314253647586]\r\nName=Oak\r\nWidth=2000\r\n"
           "[1D2E3F40-0A1B-4C2D-8E9F-A0B1C2D3E4F5]\r\nName=Ash\r\nWidth=500\r\n";
}

} // namespace

// ---- Escaping --------------------------------------------------------------------------------------

TEST(VeneerValueEscaping, EscapesTheFiveSpecialCharactersAndReversesOnlyThose)
{
    // Each case is checked in both directions, so the escaping must be the exact inverse of the
    // unescaping.
    const struct
    {
        QString Plain;
        QString Stored;
    } cases[] = {
        {QStringLiteral("Oak 2 mm"), QStringLiteral("Oak 2 mm")},
        {QStringLiteral("a\\b"), QStringLiteral("a\\\\b")},
        {QStringLiteral("line\nbreak"), QStringLiteral("line\\nbreak")},
        {QStringLiteral("cr\r\nlf"), QStringLiteral("cr\\r\\nlf")},
        {QStringLiteral("it's"), QStringLiteral("it\\'s")},
        {QStringLiteral("say \"hi\""), QStringLiteral("say \\\"hi\\\"")},
        // A backslash before an n stays a backslash and an n.
        {QStringLiteral("C:\\new"), QStringLiteral("C:\\\\new")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Plain.toStdString());
        EXPECT_EQ(EscapeVeneerValue(c.Plain), c.Stored);
        EXPECT_EQ(UnescapeVeneerValue(c.Stored), c.Plain);
    }
    // Backslashes that start none of our sequences are kept as they stand.
    EXPECT_EQ(UnescapeVeneerValue(QStringLiteral("a\\xb\\")), QStringLiteral("a\\xb\\"));
}

// ---- Saving ----------------------------------------------------------------------------------------

TEST_F(VeneerListFileFixture, OnlyBuiltInKindsSaveEmptyFilesAndClearTheChangeFlag)
{
    // Setting the flag first shows that it is the successful save that clears it.
    appSettings().SetVeneerChanged(true);
    ASSERT_TRUE(SaveVeneerList(*builtIns()));

    ASSERT_TRUE(QFile::exists(mainPath()));
    ASSERT_TRUE(QFile::exists(backupPath()));
    // The built-in kinds are never written, so a list holding only them gives a zero-byte file.
    EXPECT_TRUE(ReadFile(mainPath()).isEmpty());
    EXPECT_TRUE(ReadFile(backupPath()).isEmpty());
    EXPECT_FALSE(appSettings().GetVeneerChanged());
    EXPECT_TRUE(messages.empty());

    // An empty file is an empty list, not a missing one.
    const IPtr<TListOfVeneer> list = loaded();
    // An empty file loads as an empty list without a message, unlike a file of junk, which falls
    // back to the copy.
    EXPECT_EQ(list->Count(), 2);
    EXPECT_TRUE(messages.empty());
}

TEST_F(VeneerListFileFixture, WritesOneSectionPerStoredKindInListOrder)
{
    const IPtr<TListOfVeneer> list = builtIns();
    const IVeneerPtr oak = addKind(*list, QStringLiteral("Oak"), 2000);
    oak->SetReportAdd(30000);
    oak->SetDesignIndex(3);
    oak->SetUseVeneerWidth(false);
    oak->SetColor(0x00FF8000);
    const IVeneerPtr ash = addKind(*list, QStringLiteral("Ash"), 500);
    ASSERT_TRUE(SaveVeneerList(*list));

    // Key order is Name, Width, ReportAddLength, DesignIndex, UseVeneerWidth, Color; booleans are
    // stored as 0 or 1 and colours as eight upper-case hex digits. The copy must be byte for byte
    // the same.
    const QByteArray expected = "[" + sectionOf(oak).toLatin1()
                                + "]\r\nName=Oak\r\nWidth=2000\r\nReportAddLength=30000\r\nDesignIndex=3\r\n"
                                  "UseVeneerWidth=0\r\nColor=00FF8000\r\n"
                                  "["
                                + sectionOf(ash).toLatin1()
                                + "]\r\nName=Ash\r\nWidth=500\r\nReportAddLength=0\r\nDesignIndex=-1\r\n"
                                  "UseVeneerWidth=1\r\nColor=00000000\r\n";
    EXPECT_EQ(ReadFile(mainPath()), expected);
    EXPECT_EQ(ReadFile(backupPath()), expected);
}

TEST_F(VeneerListFileFixture, NamesWithSpecialCharactersAndEveryValueRoundTrip)
{
    // The names hit every character that INI-style parsing or the escaping could misread: quotes,
    // backslashes, line breaks, brackets, a leading semicolon, an equals sign, padding spaces,
    // non-ASCII letters and an empty name.
    const QString names[] = {
        QStringLiteral("say \"hi\""),
        QStringLiteral("back\\slash"),
        QStringLiteral("two\nlines"),
        QStringLiteral("it's"),
        QStringLiteral("\"quoted\""),
        QStringLiteral("  spaced  "),
        QStringLiteral("[not a section]"),
        QStringLiteral("; not a comment"),
        QStringLiteral("a=b"),
        QStringLiteral("windows\r\nbreak"),
        QStringLiteral("Łódź dąb"),
        QString(),
    };
    const IPtr<TListOfVeneer> list = builtIns();
    int n = 0;
    for (const QString &name : names) {
        // Widths run from -300 upward, so negative widths are checked as well.
        const IVeneerPtr veneer = addKind(*list, name, 100 * n - 300);
        veneer->SetReportAdd(1000 * n);
        veneer->SetDesignIndex(n % 16);
        veneer->SetUseVeneerWidth(n % 2 == 0);
        // 0xFF00000F sets the top byte, so all 32 colour bits must survive; for n=11, 0x010203*11
        // gives 0x0B1621.
        veneer->SetColor(n == 0 ? 0xFF00000Fu : TColor(0x010203 * n));
        ++n;
    }
    ASSERT_TRUE(SaveVeneerList(*list));

    const IPtr<TListOfVeneer> back = loaded();
    ASSERT_EQ(back->Count(), list->Count());
    for (int i = 0; i < list->Count(); ++i) {
        const IVeneerPtr written = list->GetVeneerIdx(i);
        const IVeneerPtr read = back->GetVeneerIdx(i);
        SCOPED_TRACE(written->GetName().toStdString());
        // Kinds are compared pairwise by index, so storage order must survive the round trip too.
        EXPECT_TRUE(back->AreEqual(written.get(), read.get(), false, false, false))
            << read->GetName().toStdString() << " " << read->GetWidth() << " " << read->GetColor();
    }
}

TEST_F(VeneerListFileFixture, AFailedWriteKeepsTheOldFilesAndTheChangeFlag)
{
    const IPtr<TListOfVeneer> before = builtIns();
    addKind(*before, QStringLiteral("Oak"));
    ASSERT_TRUE(SaveVeneerList(*before));
    const QByteArray oldMain = ReadFile(mainPath());
    const QByteArray oldBackup = ReadFile(backupPath());

    const IPtr<TListOfVeneer> after = builtIns();
    for (int i = 0; i < 20; ++i)
        addKind(*after, QStringLiteral("Kind %1").arg(i));
    appSettings().SetVeneerChanged(true);
    {
        // The limit is scoped, so the reads below run without it; twenty kinds are far longer than
        // the old file plus ten bytes.
        const kestrix::test::TFileSizeLimit limit(oldMain.size() + 10);
        EXPECT_FALSE(SaveVeneerList(*after));
    }
    // Neither file changed: a write that fails leaves both the main file and the copy as they
    // were.
    EXPECT_EQ(ReadFile(mainPath()), oldMain);
    EXPECT_EQ(ReadFile(backupPath()), oldBackup);
    // The flag stays set, so the edits are still known to be unsaved.
    EXPECT_TRUE(appSettings().GetVeneerChanged());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Caption, QStringLiteral("Save veneer error"));
    EXPECT_EQ(messages[0].Text, QStringLiteral("Save veneer list file error. Veneers maybe lost."));
}

TEST_F(VeneerListFileFixture, AFailedBackupIsReportedAfterTheMainFileWasWritten)
{
    // A file where the backup folder should be: the folder cannot be made, so the copy cannot be written.
    WriteFile(folder + QStringLiteral("Backup"), "not a folder");
    const IPtr<TListOfVeneer> list = builtIns();
    addKind(*list, QStringLiteral("Oak"));
    appSettings().SetVeneerChanged(true);

    // The save reports failure even though the main file was written; only the copy failed.
    EXPECT_FALSE(SaveVeneerList(*list));
    EXPECT_TRUE(ReadFile(mainPath()).contains("Name=Oak"));
    EXPECT_TRUE(appSettings().GetVeneerChanged());
    EXPECT_EQ(messages.size(), 1u);
}

// ---- Loading ---------------------------------------------------------------------------------------

TEST_F(VeneerListFileFixture, ReadsTheKeysAndTakesTheDefaultsOfMissingOnes)
{
    // The Oak section uses escaped quotes and a lower-case colour; the Ash section has a
    // lower-case header and no keys at all.
    WriteFile(mainPath(), "[6F3C1A20-5B7E-4C11-9A0D-314253647586]\r\n"
                          "Name=Oak \\\"light\\\"\r\nWidth=2000\r\nReportAddLength=15000\r\nDesignIndex=4\r\n"
                          "UseVeneerWidth=0\r\nColor=00ff8000\r\n"
                          "[1d2e3f40-0a1b-4c2d-8e9f-a0b1c2d3e4f5]\r\n");
    appSettings().SetVeneerChanged(true);
    const IPtr<TListOfVeneer> list = loaded();

    ASSERT_EQ(list->Count(), 4);
    const IVeneerPtr oak = list->GetVeneerGUID(kOak);
    ASSERT_TRUE(oak);
    EXPECT_EQ(oak->GetName(), QStringLiteral("Oak \"light\""));
    EXPECT_EQ(oak->GetWidth(), 2000);
    EXPECT_EQ(oak->GetReportAdd(), 15000);
    EXPECT_EQ(oak->GetDesignIndex(), 4);
    EXPECT_FALSE(oak->GetUseVeneerWidth());
    EXPECT_EQ(oak->GetColor(), 0x00FF8000u);
    // Visible although the file has no key for it.
    EXPECT_TRUE(oak->GetVisible());

    const IVeneerPtr bare = list->GetVeneerGUID(kAsh);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->GetName(), QString());
    EXPECT_EQ(bare->GetWidth(), 0);
    EXPECT_EQ(bare->GetReportAdd(), 0);
    // A kind read without the key gets DesignIndex 0, while a kind made by addKind saves -1.
    EXPECT_EQ(bare->GetDesignIndex(), 0);
    EXPECT_TRUE(bare->GetUseVeneerWidth());
    EXPECT_EQ(bare->GetColor(), 0u);

    // A successful load clears the change flag.
    EXPECT_FALSE(appSettings().GetVeneerChanged());
    EXPECT_TRUE(messages.empty());
}

TEST_F(VeneerListFileFixture, AMissingMainFileIsReplacedByTheBackup)
{
    // Only the copy exists here; the load takes it silently, with no message.
    WriteFile(backupPath(), oakAndAsh());
    const IPtr<TListOfVeneer> list = loaded();
    EXPECT_EQ(storedNames(*list), QStringList({QStringLiteral("Oak"), QStringLiteral("Ash")}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(VeneerListFileFixture, TheMainFileWinsOverTheBackup)
{
    // The main file holds only Oak, so Ash from the copy is not merged in.
    WriteFile(mainPath(), "[6F3C1A20-5B7E-4C11-9A0D-314253647586]\r\nName=Oak\r\n");
    WriteFile(backupPath(), oakAndAsh());
    EXPECT_EQ(storedNames(*loaded()), QStringList({QStringLiteral("Oak")}));
}

TEST_F(VeneerListFileFixture, WithoutEitherFileTheBuiltInsStayAndTheUserIsTold)
{
    appSettings().SetVeneerChanged(true);
    const IPtr<TListOfVeneer> list = builtIns();
    // With neither file present the load fails and leaves the list as it was.
    EXPECT_FALSE(LoadVeneerList(*list));

    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ(list->GetVeneerIdx(0)->GetID(), kNoVeneerID);
    EXPECT_EQ(list->GetVeneerIdx(1)->GetID(), kDefaultVeneerID);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Caption, QStringLiteral("No cut veneers file"));
    EXPECT_EQ(messages[0].Text,
              QStringLiteral("No file with Veneers settings - veneers maybe lost. Create standard Veneer."));
    // Nothing was read, so nothing is known to be saved.
    EXPECT_TRUE(appSettings().GetVeneerChanged());
}

TEST_F(VeneerListFileFixture, DamageInAFileCostsOnlyTheDamagedPart)
{
    // In every case Oak and Ash must still load with their widths and no message must be raised;
    // only a width that is no number drops Ash's width to 0.
    const struct
    {
        const char *Name;
        QByteArray Content;
        QStringList Names;
        int AshWidth;
    } cases[] = {
        {"garbage lines around the sections",
         QByteArray("\x01\xff\xfe garbage\r\nno equals sign\r\n=\r\n") + oakAndAsh() + QByteArray("\x00\x00[[[\r\n", 7),
         {QStringLiteral("Oak"), QStringLiteral("Ash")},
         500},
        {"a section that names no identifier",
         "[not-a-guid]\r\nName=Ghost\r\n[]\r\nName=Nobody\r\n" + oakAndAsh(),
         {QStringLiteral("Oak"), QStringLiteral("Ash")},
         500},
        {"a width that is no number",
         oakAndAsh().replace("Width=500", "Width=five"),
         {QStringLiteral("Oak"), QStringLiteral("Ash")},
         0},
        {"a colour and a design index that are no numbers",
         oakAndAsh() + "Color=blue\r\nDesignIndex=x\r\n",
         {QStringLiteral("Oak"), QStringLiteral("Ash")},
         500},
        {"a section repeating an identifier",
         oakAndAsh() + "[6f3c1a20-5b7e-4c11-9a0d-314253647586]\r\nName=Again\r\n",
         {QStringLiteral("Oak"), QStringLiteral("Ash")},
         500},
        {"sections claiming the built-in identifiers",
         "[00000000-0000-0000-0000-000000000000]\r\nName=Fake none\r\n"
         "[00000001-0001-0001-0101-010101010101]\r\nName=Fake default\r\n"
             + oakAndAsh(),
         {QStringLiteral("Oak"), QStringLiteral("Ash")},
         500},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        messages.clear();
        WriteFile(mainPath(), c.Content);
        const IPtr<TListOfVeneer> list = loaded();
        EXPECT_EQ(storedNames(*list), c.Names);
        // Sections that claim the built-in identifiers do not replace the built-in kinds.
        EXPECT_EQ(list->GetVeneerIdx(0)->GetName(), QStringLiteral("<no veneer>"));
        EXPECT_EQ(list->GetVeneerIdx(1)->GetID(), kDefaultVeneerID);
        const IVeneerPtr ash = list->GetVeneerGUID(kAsh);
        ASSERT_TRUE(ash);
        EXPECT_EQ(ash->GetWidth(), c.AshWidth);
        EXPECT_EQ(list->GetVeneerGUID(kOak)->GetWidth(), 2000);
        EXPECT_TRUE(messages.empty());
    }
}

TEST_F(VeneerListFileFixture, AMainFileWithoutASingleKindFallsBackToTheBackup)
{
    // Reading such a file as an empty list would let the next save overwrite the backup with nothing.
    WriteFile(mainPath(), QByteArray("\x89PNG\r\n\x1a\n\x00\x00 binary junk [bad]\r\n", 30));
    WriteFile(backupPath(), oakAndAsh());
    EXPECT_EQ(storedNames(*loaded()), QStringList({QStringLiteral("Oak"), QStringLiteral("Ash")}));
    EXPECT_TRUE(messages.empty());

    // Once the copy is gone the same junk fails to load, keeps only the built-ins and raises
    // exactly one message.
    QFile::remove(backupPath());
    const IPtr<TListOfVeneer> list = builtIns();
    EXPECT_FALSE(LoadVeneerList(*list));
    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ(messages.size(), 1u);
}

// Kinds named by number, in reverse so that sorting has work to do.
QByteArray manyKinds(int aCount, bool aWithKeys = true)
{
    // The first identifier field is i, so every section is distinct; names are zero-padded to five
    // digits so sorting by name gives numeric order, and kinds are written from aCount down to 1.
    QByteArray text;
    for (int i = aCount; i >= 1; --i) {
        text += '['
                + QUuid(quint32(i), 0x1234, 0x4567, 0x89, 0xab, 0xcd, 0xef, 0x01, 0x23, 0x45, 0x67)
                      .toString(QUuid::WithoutBraces)
                      .toUpper()
                      .toLatin1()
                + "]\r\n";
        // Without keys each section alone still counts as a kind, which keeps the file small near
        // the count limit.
        if (aWithKeys)
            text += "Name=Kind " + QByteArray::number(i).rightJustified(5, '0') + "\r\nWidth=" + QByteArray::number(i)
                    + "\r\n";
    }
    return text;
}

TEST_F(VeneerListFileFixture, ALargeListLoadsWholeAndSorted)
{
    constexpr int kKinds = 5000;
    WriteFile(mainPath(), manyKinds(kKinds));
    appSettings().SetVeneerSortKind(ciskName);
    appSettings().SetVeneerSortRevers(false);
    const IPtr<TListOfVeneer> list = loaded();
    ASSERT_EQ(list->Count(), kKinds + 2);
    EXPECT_TRUE(messages.empty());
    for (const int i : {1, 2500, kKinds}) {
        // Mapper maps a display position to a storage index; positions 0 and 1 hold the built-ins,
        // so kind i shows at position i+1, for example Kind 00001 at position 2.
        const IVeneerPtr kind = list->GetVeneerIdx(list->Mapper()->Get(i + 1));
        EXPECT_EQ(kind->GetName(), QStringLiteral("Kind %1").arg(i, 5, 10, QLatin1Char('0')));
        EXPECT_EQ(kind->GetWidth(), i);
    }
}

TEST_F(VeneerListFileFixture, AListBeyondTheLimitsIsRefusedWithWhy)
{
    // Take empties the report, so problems left by earlier tests are not counted here.
    LibraryLoadReport().Take();
    // Sections without keys: as many kinds as the limit allows, and one more.
    WriteFile(mainPath(), manyKinds(kMaxVeneerKinds, false));
    IPtr<TListOfVeneer> list = builtIns();
    // Exactly kMaxVeneerKinds kinds is still accepted.
    EXPECT_TRUE(ReadVeneerListFile(mainPath(), *list));
    EXPECT_EQ(list->Count(), kMaxVeneerKinds + 2);
    EXPECT_TRUE(LibraryLoadReport().Take().empty());

    WriteFile(mainPath(), manyKinds(kMaxVeneerKinds + 1, false));
    list = builtIns();
    EXPECT_FALSE(ReadVeneerListFile(mainPath(), *list));
    // A refused list keeps only the built-ins; no part of the file is added.
    EXPECT_EQ(list->Count(), 2);
    std::vector<TLoadProblem> report = LibraryLoadReport().Take();
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0].Reason, QStringLiteral("the veneer list holds 20001 kinds, more than 20000"));

    // Larger than any list of that many kinds: refused unread.
    QFile file(mainPath());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // One byte over the size limit; a file this size is refused before it is read.
    ASSERT_TRUE(file.resize(kMaxVeneerListFileSize + 1)); // sparse: takes no room
    file.close();
    EXPECT_FALSE(ReadVeneerListFile(mainPath(), *list));
    report = LibraryLoadReport().Take();
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0].Reason, QStringLiteral("the veneer list is larger than 16 MB"));
    // The file is the user's to mend: it stays as it was.
    EXPECT_EQ(QFileInfo(mainPath()).size(), kMaxVeneerListFileSize + 1);
}

TEST_F(VeneerListFileFixture, LoadingSortsTheDisplayOrderBehindTheBuiltIns)
{
    WriteFile(mainPath(), "[6F3C1A20-5B7E-4C11-9A0D-314253647586]\r\nName=Pine\r\nWidth=100\r\n"
                          "[1D2E3F40-0A1B-4C2D-8E9F-A0B1C2D3E4F5]\r\nName=Ash\r\nWidth=300\r\n"
                          "[2A2E3F40-0A1B-4C2D-8E9F-A0B1C2D3E4F5]\r\nName=Oak\r\nWidth=200\r\n");
    const struct
    {
        TCutItemSortKind Kind;
        bool Reverse;
        QStringList Shown;
    } cases[] = {
        {ciskName, false, {QStringLiteral("Ash"), QStringLiteral("Oak"), QStringLiteral("Pine")}},
        {ciskName, true, {QStringLiteral("Pine"), QStringLiteral("Oak"), QStringLiteral("Ash")}},
        {ciskWidth, false, {QStringLiteral("Pine"), QStringLiteral("Oak"), QStringLiteral("Ash")}},
    };
    for (const auto &c : cases) {
        // Gives each case its own trace number from its kind and direction.
        SCOPED_TRACE(int(c.Kind) * 2 + int(c.Reverse));
        appSettings().SetVeneerSortKind(c.Kind);
        appSettings().SetVeneerSortRevers(c.Reverse);
        const IPtr<TListOfVeneer> list = loaded();
        // Five positions: the two built-ins followed by the three kinds from the file.
        ASSERT_EQ(list->Mapper()->Length(), 5);
        EXPECT_EQ(list->Mapper()->Get(0), 0);
        EXPECT_EQ(list->Mapper()->Get(1), 1);
        QStringList shown;
        for (int position = 2; position < 5; ++position)
            shown << list->GetVeneerIdx(list->Mapper()->Get(position))->GetName();
        // Sorting by width puts Pine (100), Oak (200), Ash (300) in ascending order.
        EXPECT_EQ(shown, c.Shown);
        // Storage order stays the file's order.
        EXPECT_EQ(storedNames(*list),
                  QStringList({QStringLiteral("Pine"), QStringLiteral("Ash"), QStringLiteral("Oak")}));
    }
}

// ---- The process-wide list -------------------------------------------------------------------------

TEST_F(VeneerListFileFixture, InstalledLoaderFillsTheProcessWideListAndLeavesTheOtherLoaders)
{
    bool sheetsLoaderRan = false;
    // Only StorageSheets is replaced before the veneer loader is installed, which shows the
    // install leaves the other loaders in place.
    TGlobalListLoaders loaders = GlobalListLoaders();
    loaders.StorageSheets = [&](IListOfStorageSheets &) { sheetsLoaderRan = true; };
    SetGlobalListLoaders(loaders);
    InstallVeneerListLoader();
    ASSERT_TRUE(GlobalListLoaders().StorageSheets);
    GlobalListLoaders().StorageSheets(*New<TListOfStorageSheets>());
    EXPECT_TRUE(sheetsLoaderRan);

    // The file is written after installing but before the first GlobalVeneerList call, and that
    // call reads it, since SetUp released any earlier list.
    WriteFile(mainPath(), oakAndAsh());
    appSettings().SetVeneerChanged(true);
    const IListOfVeneerPtr list = GlobalVeneerList();
    EXPECT_EQ(storedNames(*list), QStringList({QStringLiteral("Oak"), QStringLiteral("Ash")}));
    EXPECT_EQ(GetVeneersCursor()->CurrentIndex(), 0);
    EXPECT_FALSE(appSettings().GetVeneerChanged());
}

TEST_F(VeneerListFileFixture, TheDefaultVeneerTakesTheThicknessSettingOnlyWhenTheListIsMade)
{
    InstallVeneerListLoader();
    WriteFile(mainPath(), oakAndAsh());
    appSettings().SetAddThickToVeneeredItem(700);
    // The setting is taken when the list is built: 700 gives the default kind a width of -700.
    EXPECT_EQ(GlobalVeneerList()->GetVeneerIdx(1)->GetWidth(), -700);

    appSettings().SetAddThickToVeneeredItem(300);
    // Changing the setting later leaves the list already built unchanged.
    EXPECT_EQ(GlobalVeneerList()->GetVeneerIdx(1)->GetWidth(), -700);

    // Saving never stores the built-in kinds, so the next list takes the setting again.
    ASSERT_TRUE(SaveVeneerList(*GlobalVeneerList()));
    EXPECT_FALSE(ReadFile(mainPath()).contains("00000001-0001-0001-0101-010101010101"));
    ReleaseVeneerList();
    const IListOfVeneerPtr next = GlobalVeneerList();
    EXPECT_EQ(next->GetVeneerIdx(1)->GetWidth(), -300);
    EXPECT_EQ(storedNames(*next), QStringList({QStringLiteral("Oak"), QStringLiteral("Ash")}));
}

// ---- Changed by someone else ------------------------------------------------------------------------

TEST_F(VeneerListFileFixture, AnEditedListAsksBeforeItReplacesAFileSomeoneElseChangedAndReloadTakesTheirs)
{
    std::vector<TUserMessage> questions;
    TMessageResult answer = mrCancel;
    const TMessageBoxHandler oldBox = SetMessageBoxHandler([&](const TUserMessage &aMessage) {
        questions.push_back(aMessage);
        return answer;
    });
    const IPtr<TListOfVeneer> list = builtIns();
    addKind(*list, QStringLiteral("Oak ABS"), 2000);
    ASSERT_TRUE(SaveVeneerList(*list));
    // The second list is read from the file just written, so it starts in step with it.
    const IPtr<TListOfVeneer> mine = loaded();

    // Another copy of the program renames the kind; nothing was edited here, so its file stands.
    const QByteArray theirs = ReadFile(mainPath()).replace("Oak ABS", "Ash ABS");
    WriteFile(mainPath(), theirs);
    // The list was not edited here, so the save succeeds without asking and the other program's
    // file stays.
    EXPECT_TRUE(SaveVeneerList(*mine));
    EXPECT_EQ(ReadFile(mainPath()), theirs);
    EXPECT_TRUE(questions.empty());

    addKind(*mine, QStringLiteral("Beech ABS"), 2000);
    // After an edit the save asks first; answering Cancel writes nothing and returns false.
    EXPECT_FALSE(SaveVeneerList(*mine)) << "Cancel writes nothing";
    EXPECT_EQ(ReadFile(mainPath()), theirs);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].Buttons, mbReloadOverwrite);

    answer = mrReload;
    // Reload replaces this list's kinds with the file's, so Beech ABS is dropped and the file
    // stays as the other program wrote it.
    EXPECT_TRUE(SaveVeneerList(*mine));
    EXPECT_EQ(storedNames(*mine), QStringList{QStringLiteral("Ash ABS")});
    EXPECT_EQ(ReadFile(mainPath()), theirs);

    // Appending a line changes the file again behind this list before the Overwrite answer is
    // tried.
    WriteFile(mainPath(), theirs + "\r\n");
    addKind(*mine, QStringLiteral("Beech ABS"), 2000);
    answer = mrOverwrite;
    EXPECT_TRUE(SaveVeneerList(*mine));
    EXPECT_TRUE(ReadFile(mainPath()).contains("Beech ABS"));
    // Overwrite writes both the main file and the copy.
    EXPECT_TRUE(ReadFile(backupPath()).contains("Beech ABS"));
    SetMessageBoxHandler(oldBox);
}
