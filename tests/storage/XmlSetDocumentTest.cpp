/*
 * Tests the XML set format by writing orders and off-cut lists with WriteSetXml and reading them
 * back with ParseSetXml, then checking every field. The fixture first registers an oak veneer in
 * the global veneer list, and RichSet builds one order that uses every kind of name, edge, seed
 * and kept unknown XML. Round-trip tests write the read set again and compare the bytes. Other
 * tests shuffle a document's children, break single values and check the chain of logged error
 * levels, and read .xet files from a folder next to their text twins.
 */
#include "storage/uXmlSetDocument.h"

#include "LibraryTestFixture.h"
#include "model/uCutTask.h"
#include "storage/uSaveSetManager.h"
#include "storage/uSetFolder.h"
#include "storage/uSetTextFile.h"

#include <QDomDocument>

#include <algorithm>
#include <random>

using namespace kestrix;
using namespace kestrix::test;

namespace {

// kOak is registered by SetUp and kGone never is, so an edge using kGone names a veneer that no
// list describes; the two identifiers differ only in their last byte.
const QUuid kOak{0x6F1C2D3E, 0x0000, 0x4000, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0A};
const QUuid kGone{0x6F1C2D3E, 0x0000, 0x4000, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0B};

class XmlSetDocument : public LibraryFixture
{
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        // The quotes in the name must come out escaped in the written veneer description. The test
        // that reads a file on an empty list checks 2000, 30000 and 3 as width, report add and
        // design index.
        IPtr<TVeneer> oak = New<TVeneer>(kOak, QStringLiteral("Oak \"ABS\" 2/22"), 2000, 30000, 3);
        // Set to false so that test can check that this flag also comes back from the file.
        oak->SetUseVeneerWidth(false);
        GlobalVeneerList()->AddVeneer(IVeneerPtr(oak.get()), false);
    }

    // Builds one edge description with the four identifiers in right, left, top, bottom order.
    static IElementVeneerPtr Veneers(const QUuid &aRight, const QUuid &aLeft, const QUuid &aTop, const QUuid &aBottom)
    {
        IElementVeneerPtr veneer = New<TElementVeneer>();
        veneer->SetRightVeneerGUID(aRight);
        veneer->SetLeftVeneerGUID(aLeft);
        veneer->SetTopVeneerGUID(aTop);
        veneer->SetBottomVeneerGUID(aBottom);
        return veneer;
    }

    // Unknown XML kept with an item, as another program's extension would leave it.
    static void KeepUnknownXml(IAdditivesHost &aHost, const char *aXml)
    {
        QDomDocument document;
        // Wraps the fragment in an ADDITIVES_FEATURES root. Because this helper returns void,
        // ASSERT_TRUE on a parse failure only leaves the helper, not the test.
        ASSERT_TRUE(document.setContent(QByteArray("<ADDITIVES_FEATURES>") + aXml + "</ADDITIVES_FEATURES>"));
        // The item's additive owner takes the root's children as XML it keeps but does not
        // understand.
        aHost.AdditiveOwner()->ReadAdditivesXML(document.documentElement());
    }

    // An order with every kind of name and edge the format knows.
    IListOfElementsPtr RichSet()
    {
        IPtr<TListOfElements> set = New<TListOfElements>();
        // Non-ASCII letters, markup characters, both quote kinds and a CR LF; the round trip
        // expects the CR LF back as a lone LF.
        set->SetName(QStringLiteral("Küche <Zażółć> & \"Gęślą\" 'jaźń'\r\nline two"));
        set->SetUsed(true);
        set->SetFileNameHASH(QStringLiteral("Kuche_1"));
        // Width 720000, height 560000, count 2, structure on; the edges cover no veneer, default
        // veneer, a listed veneer and an unlisted one.
        auto side = New<TCutElement>(QStringLiteral("Seite <links> & \"rechts\" 'oben'"), 720000, 560000, 2, true,
                                     Veneers(kNoVeneerID, kDefaultVeneerID, kOak, kGone));
        // Nested unknown elements plus an escaped ampersand, which must survive being written and
        // read.
        KeepUnknownXml(*side, "<Drill depth=\"12\"><Hole x=\"37\"/></Drill><Note>two &amp; more</Note>");
        set->Add(ICutElementPtr(side.get()));
        // A second CR LF name and an odd height, 80001, so no rounding goes unnoticed.
        set->Add(New<TCutElement>(QStringLiteral("Półka\r\nżółta"), 764500, 80001, 14, false));
        // Empty name, tiny sizes and a count of zero, each of which must still round-trip.
        set->Add(New<TCutElement>(QString(), 1, 2, 0, false));
        KeepUnknownXml(*set, "<Customer id=\"7\">Müller</Customer>");
        const IAllSeedsPtr seeds = set->Seeds();
        // Seed list i gets sol seed 1000 + i and i scheme seeds, so list 0 has none. F is negative
        // and G is near 2147483647 to check sign and the top of the 32-bit range; for list 2 the
        // pairs are (-7, 2147483647) and (-8, 2147483646).
        for (int list = 0; list < kSeedListCount; ++list) {
            seeds->GetSeeds(list)->SetSolSeed(1000 + list);
            for (int j = 0; j < list; ++j) {
                seeds->GetSeeds(list)->SchemeSeed(j)->SetF(-7 - j);
                seeds->GetSeeds(list)->SchemeSeed(j)->SetG(2147483647 - j);
            }
        }
        return IListOfElementsPtr(set.get());
    }

    // Null both when parsing fails and when the document holds no set, such as an off-cut list.
    static IListOfElementsPtr Parsed(const QByteArray &aDocument)
    {
        const std::optional<TSetXmlContent> content = ParseSetXml(aDocument);
        return content ? content->Set : nullptr;
    }
};

// The document with the children of every element in reverse order and an unknown element (with an
// unknown child of its own) in front of each list of children.
QByteArray Shuffled(const QByteArray &aDocument)
{
    QDomDocument document;
    EXPECT_TRUE(document.setContent(aDocument));
    // Depth-first walk over every element with an explicit stack instead of recursion.
    std::vector<QDomElement> pending{document.documentElement()};
    while (!pending.empty()) {
        QDomElement element = pending.back();
        pending.pop_back();
        // Kept XML is left as it is, so it is not reordered or given unknown children.
        if (element.tagName() == u"ADDITIVES_FEATURES")
            continue;
        std::vector<QDomNode> children;
        for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
            children.push_back(child);
        // Value elements, whose first child is text, and empty elements are left alone; only lists
        // of child elements are reordered.
        if (children.empty() || !children.front().isElement())
            continue;
        // All children are detached first, so they can be appended again in reverse after the
        // unknown element.
        for (QDomNode &child : children)
            element.removeChild(child);
        QDomElement unknown = document.createElement(QStringLiteral("FROM_A_NEWER_VERSION"));
        // The unknown element holds a Width child whose text is not a number, so the reader has to
        // skip unknown elements whole rather than look for value names at any depth.
        unknown.appendChild(document.createElement(QStringLiteral("Width"))).appendChild(document.createTextNode(QStringLiteral("not a number")));
        element.appendChild(unknown);
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            element.appendChild(*child);
            // A text child gives a null element here; its walk finds no children and stops.
            pending.push_back(child->toElement());
        }
    }
    // Indenting by one space gives bytes that differ from the written document.
    return document.toByteArray(1);
}

} // namespace

TEST_F(XmlSetDocument, ASetRoundTripsWithEveryNameEdgeSeedAndUnknownXml)
{
    const IListOfElementsPtr source = RichSet();
    // Written with both flags on; the next test turns both off and finds no SET_SEEDS block.
    const QByteArray written = WriteSetXml(*source, true, true);
    // The declaration, CR LF line ends, two-space indent and version 4 as the first value under
    // BODY are all fixed.
    ASSERT_TRUE(written.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<BODY>\r\n  <NR_XML_Version>4</NR_XML_Version>"));
    // A veneer the list does not hold is written as its identifier and an empty description.
    EXPECT_TRUE(written.contains("<GUID>6F1C2D3E-0000-4000-8000-00000000000B</GUID>\r\n            <VENEER/>"));
    EXPECT_TRUE(written.contains("<HashFile_SaveSucces>1</HashFile_SaveSucces>"));

    const IListOfElementsPtr read = Parsed(written);
    ASSERT_TRUE(read);
    // CR LF in a name comes back as LF; everything else as it was.
    EXPECT_EQ(read->GetName(), QStringLiteral("Küche <Zażółć> & \"Gęślą\" 'jaźń'\nline two"));
    EXPECT_TRUE(read->GetUsed());
    EXPECT_EQ(read->GetFileNameHASH(), QStringLiteral("Kuche_1"));
    // A freshly read set is not marked modified.
    EXPECT_FALSE(read->GetModified());
    ASSERT_EQ(read->Count(), 3);
    const ICutElementPtr side = read->GetElement(0);
    EXPECT_EQ(side->GetName(), QStringLiteral("Seite <links> & \"rechts\" 'oben'"));
    EXPECT_EQ(side->GetWidth(), 720000);
    EXPECT_EQ(side->GetHeight(), 560000);
    EXPECT_EQ(side->GetCount(), 2);
    EXPECT_TRUE(side->GetStructure());
    const IElementVeneerPtr edges = side->GetElementVeneer();
    EXPECT_EQ(edges->GetRightVeneerGUID(), kNoVeneerID);
    EXPECT_EQ(edges->GetLeftVeneerGUID(), kDefaultVeneerID);
    EXPECT_EQ(edges->GetTopVeneerGUID(), kOak);
    EXPECT_EQ(edges->GetBottomVeneerGUID(), kGone);
    EXPECT_EQ(read->GetElement(1)->GetName(), QStringLiteral("Półka\nżółta"));
    EXPECT_EQ(read->GetElement(1)->GetWidth(), 764500);
    // The zero count of the third element comes back as zero.
    EXPECT_EQ(read->GetElement(2)->GetCount(), 0);
    for (int list = 0; list < kSeedListCount; ++list) {
        SCOPED_TRACE(list);
        const IListOfSeedsPtr seeds = read->Seeds()->GetSeeds(list);
        EXPECT_EQ(seeds->GetSolSeed(), 1000 + list);
        ASSERT_EQ(seeds->SchemeSeedsCount(), list);
        for (int j = 0; j < list; ++j) {
            EXPECT_EQ(seeds->SchemeSeed(j)->GetF(), -7 - j);
            EXPECT_EQ(seeds->SchemeSeed(j)->GetG(), 2147483647 - j);
        }
    }
    // The unknown XML of the element and of the set is kept and compares equal.
    EXPECT_TRUE(side->CompareMeTo(source->GetElement(0).get(), true, true, true));
    EXPECT_TRUE(dynamic_cast<IAdditivesHost *>(read.get())
                    ->AdditiveOwner()
                    ->CompareAdditives(dynamic_cast<IAdditivesHost *>(source.get())->AdditiveOwner(), true));
    // Written again, the read set gives the same document, unknown XML and all.
    EXPECT_EQ(WriteSetXml(*read, true, true), written);
}

TEST_F(XmlSetDocument, AVeneerDescribedInTheFileButMissingFromTheListJoinsItHidden)
{
    // Both flags off, so no seed block is written, but each used veneer is still described.
    const QByteArray written = WriteSetXml(*RichSet(), false, false);
    EXPECT_FALSE(written.contains("SET_SEEDS"));
    // Quotes in the veneer name are escaped as &quot; in the description.
    EXPECT_TRUE(written.contains("<Name>Oak &quot;ABS&quot; 2/22</Name>"));
    // Another machine's list: the oak veneer is not there.
    ReleaseGlobalLists();
    ASSERT_FALSE(GlobalVeneerList()->VeneerIDExists(kOak));
    const IListOfElementsPtr read = Parsed(written);
    ASSERT_TRUE(read);
    // Reading added the described veneer to the global list, hidden, with every field taken from
    // the file.
    const IVeneerPtr oak = GlobalVeneerList()->GetVeneerGUID(kOak);
    ASSERT_TRUE(oak);
    EXPECT_FALSE(oak->GetVisible());
    EXPECT_EQ(oak->GetName(), QStringLiteral("Oak \"ABS\" 2/22"));
    EXPECT_EQ(oak->GetWidth(), 2000);
    EXPECT_EQ(oak->GetReportAdd(), 30000);
    EXPECT_EQ(oak->GetDesignIndex(), 3);
    EXPECT_FALSE(oak->GetUseVeneerWidth());
    EXPECT_EQ(read->GetElement(0)->GetElementVeneer()->GetTopVeneerGUID(), kOak);
    // The edge whose veneer was described by nobody keeps its identifier, and nothing joins the list.
    EXPECT_EQ(read->GetElement(0)->GetElementVeneer()->GetBottomVeneerGUID(), kGone);
    EXPECT_FALSE(GlobalVeneerList()->VeneerIDExists(kGone));
    // Without a seed block the set gets fresh seeds, not the generator's moving state.
    EXPECT_NE(read->Seeds()->GetSeeds(0)->GetSolSeed(), 0);
}

TEST_F(XmlSetDocument, ChildrenInAnotherOrderAndUnknownElementsReadTheSame)
{
    const QByteArray written = WriteSetXml(*RichSet(), true, true);
    const QByteArray shuffled = Shuffled(written);
    // Makes sure the shuffle changed the document, so the test is not comparing a document with
    // itself.
    ASSERT_NE(shuffled, written);
    ASSERT_TRUE(shuffled.contains("FROM_A_NEWER_VERSION"));
    const IListOfElementsPtr read = Parsed(shuffled);
    ASSERT_TRUE(read);
    // Elements come in reverse order now; put back in order, the document is the original one.
    IListOfElementsPtr reordered = New<TListOfElements>();
    reordered->SetName(read->GetName());
    reordered->SetUsed(read->GetUsed());
    reordered->SetFileNameHASH(read->GetFileNameHASH());
    // Counting down undoes the reversal made by Shuffled.
    for (int i = read->Count() - 1; i >= 0; --i)
        reordered->Add(read->GetElement(i));
    CopySeeds(read->Seeds(), reordered->Seeds());
    // The set's own kept XML is not copied by the steps above, so it is added again to match the
    // written document.
    KeepUnknownXml(*dynamic_cast<IAdditivesHost *>(reordered.get()), "<Customer id=\"7\">Müller</Customer>");
    EXPECT_EQ(WriteSetXml(*reordered, true, true), written);
    // Unknown elements and reordered children must not log anything.
    EXPECT_TRUE(NewLog().isEmpty()) << NewLog().constData();
}

TEST_F(XmlSetDocument, AFailingLevelLogsItsPrefixAndChildIndexUpToTheRoot)
{
    IListOfElementsPtr set = Set(QStringLiteral("Order"), {Element(QStringLiteral("A"), 100000, 200000, 1)});
    const QByteArray good = WriteSetXml(*set, false, false);
    ASSERT_TRUE(Parsed(good));
    // Each case replaces the first match of From with To and expects the innermost failing level,
    // with the index of the child it failed at. Indexes count every child node: Name 0, Width 1,
    // Height 2, Count 3, so text after Height is number 3 and a comment after Count is number 4.
    const struct
    {
        const char *Label;
        QByteArray From;
        QByteArray To;
        QByteArray Log;
    } cases[] = {
        {"bad number", "<Width>100000</Width>", "<Width>100 mm</Width>",
         "Parse Element values nr 1 _\r\n"},
        {"text among the children", "<Height>200000</Height>", "<Height>200000</Height>junk",
         "Parse Element values nr 3 _\r\n"},
        {"comment among the children", "<Count>1</Count>", "<Count>1</Count><!-- note -->",
         "Parse Element values nr 4 _\r\n"},
        {"unknown edge", "<Veneer_present>0</Veneer_present>", "<Veneer_present>2</Veneer_present>",
         "Parse veneer nr 0 _\r\n"},
        {"bad veneer identifier", "<Veneer_present>0</Veneer_present>", "<GUID>oak</GUID>",
         "Parse veneer nr 0 _\r\n"},
        {"element inside a value", "<Name>A</Name>", "<Name>A<b/></Name>",
         "Parse Element values nr 0 _\r\n"},
        {"bad version", "<File_Version>", "<File_Version>v",
         "ParseSetOfElementsRootNode1 _\r\n"},
        {"not a set document", "<BODY>", "<SET>",
         "ParseSetOfElementsRootNode0 _\r\n"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.Label);
        QByteArray document = good;
        document.replace(document.indexOf(test.From), test.From.size(), test.To);
        // Renaming the root needs its closing tag renamed too; otherwise the document is not
        // well-formed and never reaches the root check.
        if (test.From == "<BODY>")
            document.replace("</BODY>", "</SET>");
        const QByteArray logStart = NewLog();
        EXPECT_FALSE(Parsed(document));
        // Only what was logged during this parse is checked, not earlier entries.
        const QByteArray logged = NewLog().mid(logStart.size());
        EXPECT_TRUE(logged.contains(QByteArray(QByteArray("Error: 31:  Blad parsowania XML w funkcji o nazwie: _ ") + test.Log))) << logged.constData();
    }
    // The whole chain of levels is logged, innermost first.
    QByteArray document = good;
    // The same bad width as in the first case, now checked for the full chain of levels.
    document.replace("<Width>100000</Width>", "<Width>x</Width>");
    const QByteArray logStart = NewLog();
    EXPECT_FALSE(Parsed(document));
    const QByteArray logged = NewLog().mid(logStart.size());
    const qsizetype element = logged.indexOf("Parse Element values nr 1");
    const qsizetype list = logged.indexOf("Parse Elements in Sheet nr 0");
    const qsizetype level = logged.indexOf("Parse SetOfElements nr 3");
    const qsizetype root = logged.indexOf("ParseSetOfElementsRootNode2");
    // Innermost first: the element's value, the element list, the set level, the root.
    EXPECT_TRUE(element >= 0 && element < list && list < level && level < root) << logged.constData();
}

TEST_F(XmlSetDocument, AnEmptyElementListGivesAnEmptySet)
{
    // A set with no elements still keeps its name.
    const IListOfElementsPtr read = Parsed(WriteSetXml(*Set(QStringLiteral("Nothing yet"), {}), false, false));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetName(), QStringLiteral("Nothing yet"));
    EXPECT_EQ(read->Count(), 0);
}

TEST_F(XmlSetDocument, AnOffCutListIsWrittenAsProductionWastes)
{
    IListOfWastesPtr wastes = New<TListOfWastes>();
    wastes->Add(New<TCutWaste>(QStringLiteral("Rest & <rest>"), 900000, 400000, 3, true, true, false, 0, 0, 0, 0));
    // Name, width, height and count come back as given, and the three flags come back as use in
    // production, from the to-use list and pre-cut waste.
    wastes->Add(New<TCutWaste>(QStringLiteral("Strip"), 2800000, 10000, 1, false, false, true, 0, 0, 0, 0));
    const QByteArray written = WriteSetXml(*wastes, true, false);
    // An off-cut list is written without a set of elements.
    EXPECT_FALSE(written.contains("SET_OF_ELEMENTS"));
    const std::optional<TSetXmlContent> content = ParseSetXml(written);
    ASSERT_TRUE(content && content->Wastes);
    // The document gives wastes and no set, which is why Parsed cannot be used here.
    EXPECT_FALSE(content->Set);
    ASSERT_EQ(content->Wastes->Count(), 2);
    const ICutWastePtr rest = content->Wastes->GetWaste(0);
    EXPECT_EQ(rest->GetName(), QStringLiteral("Rest & <rest>"));
    EXPECT_EQ(rest->GetWidth(), 900000);
    EXPECT_EQ(rest->GetHeight(), 400000);
    EXPECT_EQ(rest->GetCount(), 3);
    EXPECT_TRUE(rest->GetUseInProduction());
    EXPECT_TRUE(rest->GetItsFromToUseList());
    EXPECT_FALSE(rest->GetItsPreCutWaste());
    EXPECT_TRUE(content->Wastes->GetWaste(1)->GetItsPreCutWaste());
    EXPECT_EQ(WriteSetXml(*content->Wastes, true, false), written);
}

// ---- Set files in a folder ------------------------------------------------------------------------

TEST_F(XmlSetDocument, AnXetFileIsReadWithItsTextTwinAndABrokenOneIsLoggedAndKept)
{
    const QString folder = dir.filePath(QStringLiteral("sets")) + u'/';
    QDir().mkpath(folder);
    IListOfElementsPtr same = Set(QStringLiteral("Same"), {Element(QStringLiteral("Door"), 700000, 400000, 2)});
    same->SetFileNameHASH(QStringLiteral("SameText"));
    // The text files of a set are written under its hash name, not its XML file name.
    ASSERT_TRUE(WriteSetTextFiles(folder + QStringLiteral("SameText"), *same));
    WriteFile(folder + QStringLiteral("Same.xet"), WriteSetXml(*same, true, true));
    // The text twin was changed after the XML file was written: the text set wins.
    IListOfElementsPtr changed = Set(QStringLiteral("Changed"), {Element(QStringLiteral("Door"), 700000, 400000, 2)});
    changed->SetFileNameHASH(QStringLiteral("ChangedText"));
    WriteFile(folder + QStringLiteral("Changed.xet"), WriteSetXml(*changed, true, true));
    // The count changes after the XML file is written and before the text files are, so the text
    // files are newer and differ.
    changed->GetElement(0)->SetCount(5);
    ASSERT_TRUE(WriteSetTextFiles(folder + QStringLiteral("ChangedText"), *changed));
    // Cutting off the last 20 bytes leaves an unfinished document.
    WriteFile(folder + QStringLiteral("Broken.xet"), WriteSetXml(*same, true, true).chopped(20));

    const QList<IListOfElementsPtr> sets = ReadSetsOfFolder(folder, kErrorSheetFilesRead);
    // The broken file gives no set, which leaves two.
    ASSERT_EQ(sets.size(), 2);
    EXPECT_EQ(sets[0]->GetName(), QStringLiteral("Changed"));
    EXPECT_EQ(sets[0]->GetElement(0)->GetCount(), 5);
    // The XML file name is kept without the .xet extension.
    EXPECT_EQ(sets[0]->GetFileNameXML(), QStringLiteral("Changed"));
    EXPECT_EQ(sets[0]->GetFileNameHASH(), QStringLiteral("ChangedText"));
    EXPECT_EQ(sets[1]->GetName(), QStringLiteral("Same"));
    EXPECT_EQ(sets[1]->GetFileNameXML(), QStringLiteral("Same"));
    EXPECT_EQ(sets[1]->GetFileNameHASH(), QStringLiteral("SameText"));
    EXPECT_GT(sets[1]->GetFileLastModificationTime(), 0);
    // A broken file is logged with its full path.
    EXPECT_TRUE(LogHas(QByteArray("Error: 30:  Blad wczytania pliku XML z plikiem zestawu_ ") + folder.toUtf8() + "Broken.xet _"))
        << NewLog().constData();
    // The broken file is kept and listed as a bad copy.
    EXPECT_EQ(BadCopies(), QStringList{QStringLiteral("Broken.xet")});
    // A missing file reads as null.
    EXPECT_EQ(ReadSetXmlFile(folder + QStringLiteral("Missing.xet")), nullptr);
}

// As with a set text file: the optimiser counts an order's pieces in 32 bits.
TEST_F(XmlSetDocument, AnXetFileOfMorePiecesThanThirtyTwoBitsCountIsDamaged)
{
    const QString folder = dir.filePath(QStringLiteral("sets")) + u'/';
    // 2147483640 + 7 = 2147483647, the largest 32-bit int, so this order still fits.
    const IListOfElementsPtr full =
        Set(QStringLiteral("Full"), {Element(QStringLiteral("A"), 100000, 200000, 2147483640),
                                     Element(QStringLiteral("B"), 100000, 200000, 7)});
    WriteFile(folder + QStringLiteral("Full.xet"), WriteSetXml(*full, true, true));
    // A count of 8 makes the total 2147483648, one past the 32-bit range.
    full->GetElement(1)->SetCount(8);
    WriteFile(folder + QStringLiteral("Over.xet"), WriteSetXml(*full, true, true));

    EXPECT_TRUE(ReadSetXmlFile(folder + QStringLiteral("Full.xet")));
    // The file that is one over is read as damaged and gives no set.
    EXPECT_EQ(ReadSetXmlFile(folder + QStringLiteral("Over.xet")), nullptr);
    // Only the over-range file is listed as a bad copy.
    EXPECT_EQ(BadCopies(), QStringList{QStringLiteral("Over.xet")});
}
