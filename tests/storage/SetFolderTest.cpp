/*
 * Tests the reading, checking and writing of element sets kept as a text file (.###) with a veneer
 * file (.okl) and a seed file (.naj), plus reconciling XML sets (.xet) with their text twins. Each
 * test writes raw bytes into a fresh "sets" folder, loads one file or a whole folder, and checks
 * the elements, veneer edges, seeds, names, logs and copies of damaged files that come out. The
 * saving tests go the other way: sets built in memory are written and their chosen file names,
 * modified flags and leftover files are checked. Damaged or unwritable input must never stop the
 * other sets from loading or leave a set marked saved.
 */
#include "storage/uSetFolder.h"

#include "LibraryTestFixture.h"
#include "storage/uLibraryTextFile.h"
#include "storage/uSaveSetManager.h"
#include "storage/uSetTextFile.h"

#include <QDateTime>

#include <map>

using namespace kestrix;
using namespace kestrix::test;

namespace {

// A veneer GUID for the .okl files; read edges are compared against QUuid::fromString of it.
const QString kOak = QStringLiteral("6F1C2D3E-0000-4000-8000-00000000000A");

class SetFolderFixture : public LibraryFixture
{
protected:
    // Ends in a slash so that the helpers can append a bare file name.
    QString folder = dir.filePath(QStringLiteral("sets")) + u'/';

    void SetUp() override
    {
        LibraryFixture::SetUp();
        // mkpath also creates any missing parents, so the folder exists before a test writes into
        // it.
        QDir().mkpath(folder);
    }

    void Write(const QString &aName, const QByteArray &aContent) { WriteFile(folder + aName, aContent); }

    // Gives a file a modification time aSeconds after a fixed moment.
    void Age(const QString &aName, int aSeconds)
    {
        // setFileTime needs an open file, hence the ReadWrite open that the assert guards.
        QFile file(folder + aName);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The base is 2020-01-01 12:00 in local time; for example Age(name, 3600) gives 13:00,
        // which the file-times test expects.
        file.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(12, 0)).addSecs(aSeconds), QFileDevice::FileModificationTime);
    }

    // The XML reader can be swapped, so a test decides which .xet files parse; by default the real
    // XML reader is used.
    QList<IListOfElementsPtr> ReadAll(const TSetXmlReader &aReader = ReadSetXmlFile)
    {
        return ReadSetsOfFolder(folder, kErrorSheetFilesRead, aReader);
    }

    // Keeps the order in which the sets were read, so tests can assert the reading order.
    static QStringList Names(const QList<IListOfElementsPtr> &aSets)
    {
        QStringList names;
        for (const IListOfElementsPtr &set : aSets)
            names << set->GetName();
        return names;
    }

    IListOfElementSetsPtr SetList(std::initializer_list<IListOfElementsPtr> aSets)
    {
        IListOfElementSetsPtr list = New<TListOfElementSets>();
        for (const IListOfElementsPtr &set : aSets)
            list->Add(set);
        return list;
    }

    // Only regular files, sorted by name; a folder such as Blocked.### is not counted.
    QStringList Files() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }
};

} // namespace

// ---- Reading one set --------------------------------------------------------------------------------

TEST_F(SetFolderFixture, ElementLinesNotAboveZeroAreDroppedAndTheVeneerBlocksStayInStep)
{
    // Columns as these tests use them: width and height (10.0 is read as 100000), piece count, one
    // column no test here checks, then the top/bottom and left/right edge-pair counts. Gone has
    // count 0 and "No width" has width 0, so both are dropped.
    Write(QStringLiteral("Order.###"), "Order\r\n"
                                       "10.0  20.0  0  0  1  0  Gone\r\n"
                                       "30.0  40.0  2  1  0  0  Kept\r\n"
                                       "0.0  40.0  2  1  0  0  No width\r\n"
                                       "50.0  60.0  1  0  2  2  Last\r\n");
    const QByteArray none = "00000000-0000-0000-0000-000000000000\r\n";
    const QByteArray oak = kOak.toLatin1() + "\r\n";
    // Each element owns a block of four lines (top, bottom, left, right) and a blank line. Blocks
    // are used up even for dropped elements: Kept gets the second block and Last the fourth.
    Write(QStringLiteral("Order.okl"), oak + none + none + none + "\r\n"     // Gone
                                           + none + none + oak + none + "\r\n" // Kept
                                           + oak + oak + oak + oak + "\r\n"    // No width
                                           + none + oak + none + oak + "\r\n"); // Last
    const IListOfElementsPtr set = LoadElementSetText(folder + QStringLiteral("Order.###"));
    ASSERT_TRUE(set);
    // Two of the four lines survive.
    ASSERT_EQ(set->Count(), 2);
    EXPECT_EQ(set->GetElement(0)->GetName(), QStringLiteral("Kept"));
    EXPECT_FALSE(set->GetElement(0)->GetStructure());
    // The veneer file wins over the pair counts: Kept has 0 0 pairs yet a left veneer, and Last
    // has 2 2 pairs but no top veneer.
    EXPECT_EQ(set->GetElement(0)->GetElementVeneer()->GetLeftVeneerGUID(), QUuid::fromString(kOak));
    EXPECT_EQ(set->GetElement(0)->GetElementVeneer()->GetTopVeneerGUID(), kNoVeneerID);
    EXPECT_EQ(set->GetElement(1)->GetName(), QStringLiteral("Last"));
    // 50.0 in the file becomes 500000.
    EXPECT_EQ(set->GetElement(1)->GetWidth(), 500000);
    EXPECT_EQ(set->GetElement(1)->GetElementVeneer()->GetBottomVeneerGUID(), QUuid::fromString(kOak));
    EXPECT_EQ(set->GetElement(1)->GetElementVeneer()->GetRightVeneerGUID(), QUuid::fromString(kOak));
    EXPECT_EQ(set->GetElement(1)->GetElementVeneer()->GetTopVeneerGUID(), kNoVeneerID);
    // A freshly loaded set counts as unmodified.
    EXPECT_FALSE(set->GetModified());
    // The stored text file name is the base name without ".###".
    EXPECT_EQ(set->GetFileNameHASH(), QStringLiteral("Order"));
}

TEST_F(SetFolderFixture, WithoutAVeneerFileThePairCountsGiveTheDefaultVeneer)
{
    // The fifth column gives top only (1) or top and bottom (2); the sixth gives left only (1) or
    // left and right (2).
    Write(QStringLiteral("Old.###"), "Old\r\n"
                                     "10.0  20.0  1  0  1  2  One top, left and right\r\n"
                                     "10.0  20.0  1  0  2  0  Top and bottom\r\n"
                                     "10.0  20.0  1  0  0  1  Left\r\n");
    const IListOfElementsPtr set = LoadElementSetText(folder + QStringLiteral("Old.###"));
    ASSERT_TRUE(set);
    ASSERT_EQ(set->Count(), 3);
    const struct
    {
        QUuid top, bottom, left, right;
    } expected[] = {
        {kDefaultVeneerID, kNoVeneerID, kDefaultVeneerID, kDefaultVeneerID},
        {kDefaultVeneerID, kDefaultVeneerID, kNoVeneerID, kNoVeneerID},
        {kNoVeneerID, kNoVeneerID, kDefaultVeneerID, kNoVeneerID},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const IElementVeneerPtr edges = set->GetElement(i)->GetElementVeneer();
        EXPECT_EQ(edges->GetTopVeneerGUID(), expected[i].top);
        EXPECT_EQ(edges->GetBottomVeneerGUID(), expected[i].bottom);
        EXPECT_EQ(edges->GetLeftVeneerGUID(), expected[i].left);
        EXPECT_EQ(edges->GetRightVeneerGUID(), expected[i].right);
    }
}

TEST_F(SetFolderFixture, VeneerLinesThatHoldNoGuidAndMissingBlocksMeanNoVeneer)
{
    Write(QStringLiteral("V.###"), "V\r\n10.0  20.0  1  0  2  2  A\r\n10.0  20.0  1  0  2  2  B\r\n");
    // A's block holds non-GUID text, an empty line, a lower-case GUID and a GUID in braces. Only
    // the lower-case one gives a veneer, on the left edge.
    Write(QStringLiteral("V.okl"), "xyz\r\n\r\n" + kOak.toLatin1().toLower() + "\r\n{" + kOak.toLatin1() + "}\r\n");
    const IListOfElementsPtr set = LoadElementSetText(folder + QStringLiteral("V.###"));
    ASSERT_TRUE(set);
    const IElementVeneerPtr a = set->GetElement(0)->GetElementVeneer();
    EXPECT_EQ(a->GetTopVeneerGUID(), kNoVeneerID);
    EXPECT_EQ(a->GetBottomVeneerGUID(), kNoVeneerID);
    EXPECT_EQ(a->GetLeftVeneerGUID(), QUuid::fromString(kOak));
    EXPECT_EQ(a->GetRightVeneerGUID(), kNoVeneerID);
    // The file ends before B's block: no veneer anywhere, whatever the pair counts say.
    EXPECT_EQ(set->GetElement(1)->GetElementVeneer()->GetTopVeneerGUID(), kNoVeneerID);
}

TEST_F(SetFolderFixture, TheSetNameLosesTrailingBlanksAndAFinalSpaceMarksItUsed)
{
    // Trailing blanks go and a trailing space sets the used flag. A tab inside is removed ("
    // Kitchen\t2" becomes "  Kitchen2"), but leading spaces stay. An empty line gives an empty,
    // unused name.
    const struct
    {
        const char *line;
        const char *name;
        bool used;
    } cases[] = {
        {"Kitchen", "Kitchen", false},
        {"Kitchen ", "Kitchen", true},
        {"Kitchen   ", "Kitchen", true},
        {"  Kitchen\t2", "  Kitchen2", false},
        {"", "", false},
        {" ", "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        // The element line has extra spaces before "Part", so name parsing must skip them.
        Write(QStringLiteral("N.###"), QByteArray(c.line) + "\r\n10.0  20.0  1  0  0  0    Part\r\n");
        const IListOfElementsPtr set = LoadElementSetText(folder + QStringLiteral("N.###"));
        ASSERT_TRUE(set);
        EXPECT_EQ(set->GetName(), QString::fromUtf8(c.name));
        EXPECT_EQ(set->GetUsed(), c.used);
        EXPECT_EQ(set->GetElement(0)->GetName(), QStringLiteral("Part"));
    }

    // And back: a used set is written with one space after its name.
    const IListOfElementsPtr set = Set(QStringLiteral("Hall  "), {Element(QStringLiteral("Door"), 800000, 2000000, 1)});
    set->SetUsed(true);
    EXPECT_EQ(SetTextLines(*set).first(), QByteArray("Hall "));
}

TEST(DateTimeValue, CountsDaysFromTheLastDayOf1899InLocalTime)
{
    // Zero is midnight of 1899-12-30 and the fraction is the time of day: 18:00 on the 31st is 1 +
    // 0.75 = 1.75.
    EXPECT_DOUBLE_EQ(DateTimeValue(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    EXPECT_DOUBLE_EQ(DateTimeValue(QDateTime(QDate(1899, 12, 31), QTime(18, 0))), 1.75);
    EXPECT_DOUBLE_EQ(DateTimeValue(QDateTime(QDate(2024, 3, 1), QTime(6, 0))), 45352.25);
}

TEST_F(SetFolderFixture, ASetRemembersItsFileTimes)
{
    Write(QStringLiteral("T.###"), "T\r\n10.0  20.0  1  0  0  0  A\r\n");
    // Moves the modification time to 13:00, an hour after the base.
    Age(QStringLiteral("T.###"), 3600);
    const IListOfElementsPtr set = LoadElementSetText(folder + QStringLiteral("T.###"));
    ASSERT_TRUE(set);
    EXPECT_DOUBLE_EQ(set->GetFileLastModificationTime(), DateTimeValue(QDateTime(QDate(2020, 1, 1), QTime(13, 0))));
    // Creation time cannot be set here, so the test only checks that it is later than the start of
    // that day.
    EXPECT_GT(set->GetFileCreationTime(), DateTimeValue(QDateTime(QDate(2020, 1, 1), QTime(0, 0))));
}

TEST_F(SetFolderFixture, SeedsComeFromTheSeedFileWithItsOptionalSchemeSeeds)
{
    Write(QStringLiteral("S.###"), "S\r\n10.0  20.0  1  0  0  0  A\r\n");
    // Six solution seeds (negative ones allowed), then for each scheme in turn a pair count and
    // that many "F  G" lines. The file stops after the third scheme, so the rest have no pairs.
    Write(QStringLiteral("S.naj"), "11\r\n12\r\n13\r\n14\r\n15\r\n-16\r\n"
                                   "2\r\n1  2\r\n3  4\r\n"
                                   "0\r\n"
                                   "1\r\n5  6\r\n");
    const IListOfElementsPtr set = LoadElementSetText(folder + QStringLiteral("S.###"));
    ASSERT_TRUE(set);
    const IAllSeedsPtr seeds = set->Seeds();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(seeds->GetSeeds(i)->GetSolSeed(), 11 + i);
    EXPECT_EQ(seeds->GetSeeds(5)->GetSolSeed(), -16);
    // The first scheme has pairs (1,2) and (3,4); index 1 picks the second.
    ASSERT_EQ(seeds->GetSeeds(0)->SchemeSeedsCount(), 2);
    EXPECT_EQ(seeds->GetSeeds(0)->SchemeSeed(1)->GetF(), 3);
    EXPECT_EQ(seeds->GetSeeds(0)->SchemeSeed(1)->GetG(), 4);
    EXPECT_EQ(seeds->GetSeeds(1)->SchemeSeedsCount(), 0);
    ASSERT_EQ(seeds->GetSeeds(2)->SchemeSeedsCount(), 1);
    EXPECT_EQ(seeds->GetSeeds(2)->SchemeSeed(0)->GetG(), 6);
    EXPECT_EQ(seeds->GetSeeds(3)->SchemeSeedsCount(), 0);

    // Written back: the six solution seeds and the pairs, which rebuild results scheme by scheme.
    EXPECT_EQ(SeedFileLines(*seeds), (QList<QByteArray>{"11", "12", "13", "14", "15", "-16", "2", "1 2", "3 4", "0",
                                                        "1", "5 6", "0", "0", "0"}));
}

TEST_F(SetFolderFixture, ASetWithoutSeedFileGetsFreshSeedsEveryTime)
{
    Write(QStringLiteral("R.###"), "R\r\n10.0  20.0  1  0  0  0  A\r\n");
    const IListOfElementsPtr first = LoadElementSetText(folder + QStringLiteral("R.###"));
    const IListOfElementsPtr second = LoadElementSetText(folder + QStringLiteral("R.###"));
    bool anyDiffers = false;
    // Without a seed file, every solution seed is non-negative and the two loads differ in at
    // least one of them.
    for (int i = 0; i < kSeedListCount; ++i) {
        const int seed = first->Seeds()->GetSeeds(i)->GetSolSeed();
        EXPECT_GE(seed, 0);
        anyDiffers = anyDiffers || seed != second->Seeds()->GetSeeds(i)->GetSolSeed();
    }
    EXPECT_TRUE(anyDiffers);
}

TEST_F(SetFolderFixture, ADamagedSeedFileKeepsItsSetWithFreshSeedsForWhatItLost)
{
    // Each case damages the .naj differently: stray bytes, too few lines, a seed too big for 32
    // bits, a pair count of two billion, or a pair that is not numbers.
    const struct
    {
        const char *label;
        QByteArray content;
    } cases[] = {
        {"garbage", QByteArray("\x01\x02zz\r\n\xff", 7)},
        {"short", "1\r\n2\r\n"},
        {"huge seed", "1\r\n99999999999\r\n3\r\n4\r\n5\r\n6\r\n"},
        {"huge count", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n2000000000\r\n1  2\r\n"},
        {"bad pair", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n1\r\nx\r\n"},
    };
    Write(QStringLiteral("D.###"), "D\r\n10.0  20.0  1  0  0  0  A\r\n");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        Write(QStringLiteral("D.naj"), c.content);
        const QList<IListOfElementsPtr> sets = ReadAll();
        ASSERT_EQ(sets.size(), 1);
        // Whatever the damage, the set is still read, and the first scheme has no pairs.
        EXPECT_EQ(sets[0]->Seeds()->GetSeeds(0)->SchemeSeedsCount(), 0);
    }
    // One bad copy per case, five in all, and each is named after the seed file.
    EXPECT_EQ(BadCopies().size(), 5);
    EXPECT_EQ(BadCopies().first(), QStringLiteral("D.naj"));
}

// ---- Reading a folder -------------------------------------------------------------------------------

TEST_F(SetFolderFixture, TextSetsAreReadOldestFirstAndDamagedOnesAreSkippedAndLogged)
{
    Write(QStringLiteral("b.###"), "Second\r\n10.0  20.0  1  0  0  0  A\r\n");
    Write(QStringLiteral("a.###"), "Third\r\n10.0  20.0  1  0  0  0  A\r\n");
    Write(QStringLiteral("c.###"), "First\r\n10.0  20.0  1  0  0  0  A\r\n");
    Write(QStringLiteral("bad.###"), "Bad\r\n10.0  20.0  many  0  0  0  A\r\n");
    Write(QStringLiteral("notes.txt"), "not a set");
    // Oldest is c, then b, then a. The reading order follows these times and not the file names.
    Age(QStringLiteral("c.###"), 0);
    Age(QStringLiteral("b.###"), 10);
    Age(QStringLiteral("a.###"), 20);
    EXPECT_EQ(Names(ReadAll()), (QStringList{QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")}));
    // Only the .### with the non-numeric count "many" is copied aside; notes.txt is not a set and
    // is ignored.
    EXPECT_EQ(BadCopies(), QStringList{QStringLiteral("bad.###")});
    EXPECT_TRUE(LogHas("Error: 51:  Blad wczytania plikow arkusza: _ " + (folder + QStringLiteral("bad.###")).toUtf8()));
}

TEST_F(SetFolderFixture, DamagedSetFilesNeverTakeTheOtherSetsDown)
{
    const QByteArray text = "Victim\r\n12.5  30.0  2  1  2  1  Side panel\r\n40.0  50.0  1  0  0  0  Top\r\n";
    const QByteArray veneers = kOak.toLatin1() + "\r\n\r\n" + kOak.toLatin1() + "\r\n\r\n\r\n";
    Write(QStringLiteral("Good.###"), "Good\r\n10.0  20.0  1  0  0  0  A\r\n");
    // Error logging is turned off for the many damaged reads below.
    GetGlobalSettings()->GetApplicationSettings()->SetLogError(false);
    // Good must always load, and no element with a count of zero or less may come out of any set.
    auto check = [&](const char *aWhat, qsizetype aSize) {
        const QList<IListOfElementsPtr> sets = ReadAll();
        ASSERT_TRUE(Names(sets).contains(QStringLiteral("Good"))) << aWhat << " " << aSize;
        for (const IListOfElementsPtr &set : sets)
            for (int i = 0; i < set->Count(); ++i)
                ASSERT_GT(set->GetElement(i)->GetCount(), 0) << aWhat << " " << aSize;
    };
    // Every prefix of the text file, from empty to whole, is read in turn, and then every prefix
    // of the veneer file.
    for (qsizetype size = 0; size <= text.size(); ++size) {
        Write(QStringLiteral("Victim.###"), text.left(size));
        check("text", size);
    }
    Write(QStringLiteral("Victim.###"), text);
    for (qsizetype size = 0; size <= veneers.size(); ++size) {
        Write(QStringLiteral("Victim.okl"), veneers.left(size));
        check("veneers", size);
    }
    QByteArray garbage;
    // 91 is odd, so the first 256 values (7, 98, 189, ...) are all different bytes.
    for (int i = 0; i < 500; ++i)
        garbage += char((i * 91 + 7) % 256);
    // Each Write leaves the earlier files as they are, so the .okl and .naj checks run with
    // Victim.### still garbage.
    for (const QString &file : {QStringLiteral("Victim.###"), QStringLiteral("Victim.okl"), QStringLiteral("Victim.naj")}) {
        Write(file, garbage);
        check("garbage", 0);
    }
    // A width far beyond any 32-bit value once scaled. The .okl and .naj are still garbage here.
    Write(QStringLiteral("Victim.###"), "Victim\r\n99999999999.0  1.0  1  0  0  0  Huge\r\n");
    check("huge", 0);
    Write(QStringLiteral("Victim.###"), "Victim\r\n10.0  20.0  3\r\n");
    check("three fields", 0);
    // After the three-field line, Victim is not loaded at all.
    EXPECT_FALSE(Names(ReadAll()).contains(QStringLiteral("Victim")));
}

// The optimiser counts an order's pieces in 32 bits, as a parts list read from CSV does: a set file
// with more is no order of this program.
TEST_F(SetFolderFixture, ASetOfMorePiecesThanThirtyTwoBitsCountIsDamaged)
{
    // 2147483640 + 7 = 2147483647, exactly the largest 32-bit int, so Full is accepted.
    Write(QStringLiteral("Full.###"), "Full\r\n10.0  20.0  2147483640  0  0  0  A\r\n10.0  20.0  7  0  0  0  B\r\n");
    // 2147483640 + 8 = 2147483648 is one too many. The zero-count line is dropped and does not
    // change the total.
    Write(QStringLiteral("Over.###"), "Over\r\n10.0  20.0  2147483640  0  0  0  A\r\n"
                                      "10.0  20.0  0  0  0  0  Dropped\r\n10.0  20.0  8  0  0  0  B\r\n");
    EXPECT_EQ(Names(ReadAll()), QStringList{QStringLiteral("Full")});
    EXPECT_EQ(BadCopies(), QStringList{QStringLiteral("Over.###")});
}

// The reconciling is shown with a reader that knows a few sets by file name; the real reader's own
// files are in the XML set document's tests.
TEST_F(SetFolderFixture, AnXmlSetIsReconciledWithItsTextTwin)
{
    std::map<QString, IListOfElementsPtr> xmlSets;
    // Returns the prepared set for a known file name and nullptr for any other, which stands for
    // an unreadable file.
    auto reader = [&](const QString &aPath) -> IListOfElementsPtr {
        const auto found = xmlSets.find(QFileInfo(aPath).fileName());
        return found == xmlSets.end() ? nullptr : found->second;
    };
    // Writes a placeholder .xet so the folder scan finds it, and records the file name of its text
    // twin.
    auto xmlSet = [&](const QString &aFile, const QString &aTwin, std::initializer_list<ICutElementPtr> aElements) {
        IListOfElementsPtr set = Set(QStringLiteral("from XML ") + aFile, aElements);
        set->SetFileNameHASH(aTwin);
        xmlSets[aFile] = set;
        Write(aFile, "<set/>");
        return set;
    };
    const QByteArray textLine = "10.0  20.0  2  0  0  0  Part\r\n";
    // Equal twin: the XML set stands, and its text twin is not read twice.
    const IListOfElementsPtr equal = xmlSet(QStringLiteral("Equal.xet"), QStringLiteral("EqualText"),
                                            {Element(QStringLiteral("Part"), 100000, 200000, 1),
                                             Element(QStringLiteral("Part"), 100000, 200000, 1)});
    // One text line of two Parts matches the XML set's two single Parts, so the twins count as
    // equal.
    Write(QStringLiteral("EqualText.###"), "Equal as text\r\n" + textLine);
    // Changed twin: the text set wins and learns the XML file's name.
    xmlSet(QStringLiteral("Changed.xet"), QStringLiteral("ChangedText"), {Element(QStringLiteral("Part"), 100000, 200000, 5)});
    Write(QStringLiteral("ChangedText.###"), "Changed as text\r\n" + textLine);
    // A twin that is not there: the XML set stands alone.
    const IListOfElementsPtr lonely = xmlSet(QStringLiteral("Lonely.xet"), QStringLiteral("Nowhere"), {});
    // A file the reader cannot read is skipped.
    Write(QStringLiteral("Broken.xet"), "<");
    Write(QStringLiteral("Plain.###"), "Plain\r\n" + textLine);

    // Changed's XML set has 5 pieces against 2 in its text twin, so the text set replaces it.
    // Broken.xet gets nullptr and is left out.
    const QList<IListOfElementsPtr> sets = ReadAll(reader);
    ASSERT_EQ(Names(sets), (QStringList{QStringLiteral("Changed as text"), QStringLiteral("from XML Equal.xet"),
                                        QStringLiteral("from XML Lonely.xet"), QStringLiteral("Plain")}));
    EXPECT_EQ(sets[0]->GetFileNameXML(), QStringLiteral("Changed"));
    EXPECT_EQ(sets[0]->GetFileNameHASH(), QStringLiteral("ChangedText"));
    // The same object comes back: the equal XML set is kept, not rebuilt from its twin.
    EXPECT_EQ(sets[1], equal);
    EXPECT_EQ(sets[1]->GetFileNameXML(), QStringLiteral("Equal"));
    EXPECT_EQ(sets[1]->GetFileNameHASH(), QStringLiteral("EqualText"));
    EXPECT_EQ(sets[2], lonely);
    // Its twin "Nowhere" does not exist, so the text file name is cleared.
    EXPECT_TRUE(sets[2]->GetFileNameHASH().isEmpty());

    // The real reader does not take the stand-in files, so they are skipped and every text file is an
    // ordinary set.
    EXPECT_EQ(ReadAll().size(), 3);
}

// ---- Saving sets ------------------------------------------------------------------------------------

TEST_F(SetFolderFixture, NewSetsTakeFreeNamesAndNeverAnExistingSetsFiles)
{
    Write(QStringLiteral("Order.###"), "Order\r\n10.0  20.0  1  0  0  0  A\r\n");
    const IListOfElementsPtr known = LoadElementSetText(folder + QStringLiteral("Order.###"));
    ASSERT_TRUE(known);
    known->SetName(QStringLiteral("Order (renamed)"));
    // Listed before the set that owns Order.###, the new sets must still not take its files.
    const IListOfElementsPtr fresh = Set(QStringLiteral("Order"), {Element(QStringLiteral("B"), 100000, 100000, 1)});
    const IListOfElementsPtr fresh2 = Set(QStringLiteral("Order"), {Element(QStringLiteral("C"), 100000, 100000, 1)});
    const IListOfElementsPtr odd = Set(QStringLiteral("a/b:c"), {Element(QStringLiteral("D"), 100000, 100000, 1)});
    const IListOfElementsPtr unnamed = Set(QString(), {Element(QStringLiteral("E"), 100000, 100000, 1)});
    // The renamed set still owns Order.###, so the new sets named Order must take other names even
    // though they come first in the list.
    ASSERT_TRUE(SaveSetsToFolder(*SetList({fresh, fresh2, known, odd, unnamed}), folder, true));

    EXPECT_EQ(known->GetFileNameHASH(), QStringLiteral("Order"));
    EXPECT_EQ(fresh->GetFileNameHASH(), QStringLiteral("Order_1"));
    EXPECT_EQ(fresh2->GetFileNameHASH(), QStringLiteral("Order_2"));
    // The slash and colon become underscores.
    EXPECT_EQ(odd->GetFileNameHASH(), QStringLiteral("a_b_c"));
    // An empty name falls back to "Set".
    EXPECT_EQ(unnamed->GetFileNameHASH(), QStringLiteral("Set"));
    EXPECT_TRUE(ReadFile(folder + QStringLiteral("Order.###")).startsWith("Order (renamed)\r\n"));
    EXPECT_TRUE(ReadFile(folder + QStringLiteral("Order_1.###")).startsWith("Order\r\n"));
    for (const IListOfElementsPtr &set : {known, fresh, fresh2, odd, unnamed})
        EXPECT_FALSE(set->GetModified());
    // Five sets with three files each gives 15.
    EXPECT_EQ(Files().size(), 15); // .###, .okl and .naj of each
}

TEST_F(SetFolderFixture, OneSetIsSavedIntoAFolderMadeForItUnderAFreeName)
{
    // This folder does not exist yet; the first save creates it.
    const QString sheet = dir.filePath(QStringLiteral("Oak.MAT")) + u'/';
    const IListOfElementsPtr first = Set(QStringLiteral("Order"), {Element(QStringLiteral("A"), 100000, 100000, 1)});
    const IListOfElementsPtr second = Set(QStringLiteral("Order"), {Element(QStringLiteral("B"), 100000, 100000, 1)});
    ASSERT_TRUE(SaveSetToFolder(*first, sheet, true));
    // The second set finds Order's files already there and takes Order_1.
    ASSERT_TRUE(SaveSetToFolder(*second, sheet, true));
    EXPECT_EQ(first->GetFileNameHASH(), QStringLiteral("Order"));
    EXPECT_EQ(second->GetFileNameHASH(), QStringLiteral("Order_1"));
    EXPECT_EQ(QDir(sheet).entryList(QDir::Files, QDir::Name),
              (QStringList{"Order.###", "Order.naj", "Order.okl", "Order_1.###", "Order_1.naj", "Order_1.okl"}));
    EXPECT_FALSE(second->GetModified());

    // A folder below a plain file cannot be made: logged, and the set stays to be written.
    WriteFile(dir.filePath(QStringLiteral("plain")), "x");
    const IListOfElementsPtr third = Set(QStringLiteral("Third"), {Element(QStringLiteral("C"), 100000, 100000, 1)});
    // "plain" is a file, so no folder can be made under it.
    EXPECT_FALSE(SaveSetToFolder(*third, dir.filePath(QStringLiteral("plain/sets")), false));
    EXPECT_TRUE(third->GetModified());
    EXPECT_TRUE(LogHas("Error: 36:"));
}

TEST_F(SetFolderFixture, OnlyModifiedSetsAreWrittenWhileTheSeedsAlwaysAre)
{
    const IListOfElementsPtr set = Set(QStringLiteral("Order"), {Element(QStringLiteral("A"), 100000, 100000, 1)});
    ASSERT_TRUE(SaveSetsToFolder(*SetList({set}), folder, true));
    EXPECT_DOUBLE_EQ(set->GetFileLastModificationTime(),
                     DateTimeValue(QFileInfo(folder + QStringLiteral("Order.###")).lastModified()));
    // The set is unmodified, so the next save must leave this edited text file alone.
    Write(QStringLiteral("Order.###"), "edited elsewhere\r\n");
    set->Seeds()->GetSeeds(3)->SetSolSeed(777);
    ASSERT_TRUE(SaveSetsToFolder(*SetList({set}), folder, true));
    EXPECT_EQ(ReadFile(folder + QStringLiteral("Order.###")), QByteArray("edited elsewhere\r\n"));
    // Line index 3 is the fourth solution seed, so the seed file was rewritten with the new value.
    EXPECT_EQ(SplitLines(ReadFile(folder + QStringLiteral("Order.naj")))[3], QByteArray("777"));

    // Library sets have no seed file.
    const IListOfElementsPtr library = Set(QStringLiteral("Shelf"), {Element(QStringLiteral("A"), 100000, 100000, 1)});
    // Passing false, as for library sets, writes no seed file.
    ASSERT_TRUE(SaveSetsToFolder(*SetList({library}), folder, false));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("Shelf.###")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("Shelf.naj")));
}

TEST_F(SetFolderFixture, AFailedSetWriteKeepsTheOldFilesAndTheSetModified)
{
    const IListOfElementsPtr first = Set(QStringLiteral("First"), {Element(QStringLiteral("A"), 100000, 100000, 1)});
    const IListOfElementsPtr second = Set(QStringLiteral("Second"), {Element(QStringLiteral("A"), 100000, 100000, 1)});
    ASSERT_TRUE(SaveSetsToFolder(*SetList({first, second}), folder, true));
    const QByteArray before = ReadFile(folder + QStringLiteral("First.###"));
    first->SetName(QStringLiteral("First, longer name than the file may grow"));
    second->SetName(QStringLiteral("Second, longer name than the file may grow"));
    {
        // For this scope writes are capped at 20 bytes, which the longer names exceed.
        TFileSizeLimit limit(20);
        EXPECT_FALSE(SaveSetsToFolder(*SetList({first, second}), folder, true));
    }
    EXPECT_EQ(ReadFile(folder + QStringLiteral("First.###")), before);
    EXPECT_TRUE(first->GetModified());
    // The save stopped at the first failure: the second set was not tried.
    EXPECT_TRUE(second->GetModified());
    // Still two sets times three files, so the failed write left no extra files behind.
    EXPECT_EQ(Files().size(), 6);

    ASSERT_TRUE(SaveSetsToFolder(*SetList({first, second}), folder, true));
    EXPECT_FALSE(first->GetModified());
    EXPECT_TRUE(ReadFile(folder + QStringLiteral("Second.###")).startsWith("Second, longer"));
}

TEST_F(SetFolderFixture, ASetTextFileThatCannotBeWrittenIsLogged)
{
    // A folder where the text file should be: it cannot be replaced by a file.
    QDir().mkpath(folder + QStringLiteral("Blocked.###"));
    const IListOfElementsPtr set = Set(QStringLiteral("Blocked"), {Element(QStringLiteral("A"), 100000, 100000, 1)});
    // Forces the file name onto the folder that blocks it.
    set->SetFileNameHASH(QStringLiteral("Blocked"));
    EXPECT_FALSE(SaveSetsToFolder(*SetList({set}), folder, true));
    // The failed save leaves the set modified, so it is tried again later.
    EXPECT_TRUE(set->GetModified());
    EXPECT_TRUE(LogHas("Error: 36:  Blad zapisu pliku zestawu elementow o sciezce dostepu: _ "
                       + (folder + QStringLiteral("Blocked.###")).toUtf8()))
        << NewLog().toStdString();
    // Nor is a seed file written for it.
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("Blocked.naj")));
}

TEST_F(SetFolderFixture, TheXmlFormWhenOnIsWrittenAndItsFailureShown)
{
    TSetFileForms forms;
    // Returns nothing for "Unwritable", so the XML write fails for that set only.
    forms.XmlText = [](const IListOfElements &aSet) -> std::optional<QByteArray> {
        if (aSet.GetName() == QLatin1String("Unwritable"))
            return std::nullopt;
        return "<set name=\"" + aSet.GetName().toUtf8() + "\"/>";
    };
    const IListOfElementsPtr set = Set(QStringLiteral("Order"), {Element(QStringLiteral("A"), 100000, 100000, 1)});
    ASSERT_TRUE(SaveSetsToFolder(*SetList({set}), folder, false, forms));
    EXPECT_EQ(ReadFile(folder + QStringLiteral("Order.xet")), QByteArray("<set name=\"Order\"/>"));
    EXPECT_EQ(set->GetFileNameXML(), QStringLiteral("Order"));
    // A successful save shows no message.
    EXPECT_TRUE(messages.empty());

    const IListOfElementsPtr bad = Set(QStringLiteral("Unwritable"), {Element(QStringLiteral("A"), 100000, 100000, 1)});
    // The failure is shown to the user once, as a message naming the .xet path.
    EXPECT_FALSE(SaveSetsToFolder(*SetList({bad}), folder, false, forms));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Caption, QStringLiteral("Write error"));
    EXPECT_TRUE(messages[0].Text.startsWith(QStringLiteral("Problem z plikiem ") + folder + QStringLiteral("Unwritable.xet: ")))
        << messages[0].Text.toStdString();
}

TEST_F(SetFolderFixture, TheLibraryFolderIsMadeOnItsFirstSave)
{
    // Before the first save there is no library to load.
    EXPECT_FALSE(LoadListOfElementSets());
    ASSERT_TRUE(SaveListOfElementSets(SetList({Set(QStringLiteral("Drawer"), {Element(QStringLiteral("Front"), 400000, 200000, 4)})})));
    const IListOfElementSetsPtr library = LoadListOfElementSets();
    ASSERT_TRUE(library);
    ASSERT_EQ(library->Count(), 1);
    EXPECT_EQ(library->GetSet(0)->GetName(), QStringLiteral("Drawer"));
    EXPECT_EQ(library->GetSet(0)->GetElement(0)->GetCount(), 4);
    // Library sets are saved without a seed file.
    EXPECT_FALSE(QFileInfo::exists(libraryRoot + QStringLiteral("Drawer.naj")));
}

TEST_F(SetFolderFixture, DeletingASetTakesAllItsFilesToTheTrash)
{
    const IListOfElementsPtr set = Set(QStringLiteral("Gone"), {Element(QStringLiteral("A"), 100000, 100000, 1)});
    ASSERT_TRUE(SaveSetsToFolder(*SetList({set}), folder, true));
    // An extra XML file that the set will name as its own.
    Write(QStringLiteral("GoneX.xet"), "<set/>");
    set->SetFileNameXML(QStringLiteral("GoneX"));
    Write(QStringLiteral("Other.###"), "Other\r\n");
    ASSERT_TRUE(DeleteSetFiles(folder, *set));
    EXPECT_EQ(Files(), QStringList{QStringLiteral("Other.###")});
    // The set's .###, .okl, .naj and GoneX.xet make 4 files in the trash, while Other.### stays in
    // the folder.
    EXPECT_EQ(QDir(trashHome + QStringLiteral("/Trash/files")).entryList(QDir::Files).size(), 4);
}
