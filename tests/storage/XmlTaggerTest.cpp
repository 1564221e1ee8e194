/*
 * Tests CXMLTagger, which builds XML text line by line. It writes an optional declaration, indents
 * two spaces per open tag and ends lines with CRLF. Text and attribute values are escaped,
 * attributes with an empty name or value are dropped, and characters XML cannot hold are left out.
 * CDATA blocks and raw appended text go in as given. Each test compares GetText with exact bytes
 * or parses it with QDomDocument.
 */
#include "storage/uXmlTagger.h"

#include <QDomDocument>

#include <gtest/gtest.h>

using namespace kestrix;

TEST(XmlTagger, WritesTheExactLineSyntax)
{
    // true turns on the XML declaration line; the test with false shows the output without it.
    IPtr<CXMLTagger> tagger = New<CXMLTagger>(true);
    // The attributes with an empty value or an empty name are dropped; only a and q are written.
    tagger->OpenTag(QStringLiteral("BODY"), {{QStringLiteral("a"), QStringLiteral("1")},
                                             {QStringLiteral("empty"), QString()},
                                             {QString(), QStringLiteral("nameless")},
                                             {QStringLiteral("q"), QStringLiteral("x\"y")}});
    // Every XML special character becomes an entity, the CRLF in the text becomes a single '\n',
    // and non-ASCII letters are written as UTF-8.
    tagger->Element(QStringLiteral("Name"), QStringLiteral("a&b<c>d'e\"f\r\ng\u0142\u00fc"));
    tagger->OpenTag(QStringLiteral("INNER"));
    tagger->EmptyElement(QStringLiteral("VENEER"), {});
    tagger->EmptyElement(QStringLiteral("SEED"), {{QStringLiteral("i"), QStringLiteral("0")}});
    tagger->Element(QStringLiteral("Blank"), QString());
    // A free line is escaped and indented but has no tag around it.
    tagger->FreeLine(QStringLiteral("free <line>"));
    tagger->CloseTag(QStringLiteral("INNER"));
    // Appended text goes in unchanged, without indentation.
    tagger->Append("<RAW/>\r\n");
    tagger->OpenCDataTag(QStringLiteral("DATA"), {});
    // Inside CDATA the line keeps its indentation and is not escaped; the CDATA start sits at
    // column 0.
    tagger->CDataLine(QStringLiteral("<kept as it is>"));
    tagger->CloseCDataTag(QStringLiteral("DATA"));
    tagger->CloseTag(QStringLiteral("BODY"));

    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
                                "<BODY a=\"1\" q=\"x&quot;y\">\r\n"
                                "  <Name>a&amp;b&lt;c&gt;d&apos;e&quot;f\ng\xc5\x82\xc3\xbc</Name>\r\n"
                                "  <INNER>\r\n"
                                "    <VENEER/>\r\n"
                                "    <SEED i=\"0\"/>\r\n"
                                "    <Blank></Blank>\r\n"
                                "    free &lt;line&gt;\r\n"
                                "  </INNER>\r\n"
                                "<RAW/>\r\n"
                                "  <DATA>\r\n"
                                "<![CDATA[    <kept as it is>\r\n"
                                "]]>\r\n"
                                "  </DATA>\r\n"
                                "</BODY>\r\n";
    EXPECT_EQ(tagger->GetText(), expected);
    EXPECT_TRUE(QDomDocument().setContent(tagger->GetText()));
}

TEST(XmlTagger, WithoutHeaderStartsWithTheFirstTag)
{
    IPtr<CXMLTagger> tagger = New<CXMLTagger>(false);
    tagger->Element(QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_EQ(tagger->GetText(), QByteArray("<A>1</A>\r\n"));
}

// A name may come from an old text file with any byte in it; one character that XML cannot hold would
// make the whole document unreadable, so such characters are left out.
TEST(XmlTagger, CharactersXmlCannotHoldAreLeftOutSoTheDocumentStillReads)
{
    // 0x01, 0x1F, 0xFFFE and the lone surrogate 0xD800 are not allowed in XML. The tab and the
    // emoji's surrogate pair are allowed.
    const QString name = QStringLiteral("A") + QChar(0x01) + QStringLiteral("B") + QChar(0x1F) + QChar(0xFFFE)
                         + QChar(0xD800) + QStringLiteral("\tC") + QString::fromUcs4(U"\U0001F600");
    IPtr<CXMLTagger> tagger = New<CXMLTagger>(true);
    tagger->Element(QStringLiteral("Name"), name, {{QStringLiteral("n"), name}});
    QDomDocument document;
    ASSERT_TRUE(document.setContent(tagger->GetText()));
    const QString kept = QStringLiteral("AB\tC") + QString::fromUcs4(U"\U0001F600");
    EXPECT_EQ(document.documentElement().text(), kept);
    // The tab comes back as a space because an XML parser normalises whitespace in attribute
    // values.
    EXPECT_EQ(document.documentElement().attribute(QStringLiteral("n")), QStringLiteral("AB C") + QString::fromUcs4(U"\U0001F600"));
}
