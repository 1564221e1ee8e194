/*
 * Builds an XML document line by line in a UTF-8 byte buffer. Every tag, element and free line
 * goes through line(). line() puts the current indent in front and CR LF after, then passes the
 * bytes to Append, which grows the buffer in 8192-byte blocks through reserveFor. OpenTag and
 * CloseTag share the indent counter, so each OpenTag needs its CloseTag before later lines return
 * to the outer indent. Element text, free lines and attribute values go through XmlEscaped, while
 * CDataLine and Append write their text as given.
 */
#include "storage/uXmlTagger.h"

#include <algorithm>

namespace kestrix {

namespace {

constexpr qsizetype kBlock = 8192;
const QString kLineEnd = QStringLiteral("\r\n");

bool isXmlChar(char32_t aCode)
{
    // Tab, LF and CR are the only characters below U+0020 that XML allows.
    if (aCode == 0x9 || aCode == 0xA || aCode == 0xD)
        return true;
    if (aCode < 0x20)
        return false;
    // A surrogate that gets this far was not part of a pair (xmlCharactersOnly copies pairs
    // itself), so it is dropped.
    if (aCode >= 0xD800 && aCode <= 0xDFFF)
        return false;
    return aCode != 0xFFFE && aCode != 0xFFFF;
}

// Drops what XML 1.0 cannot hold, keeping surrogate pairs whole.
QString xmlCharactersOnly(const QString &aText)
{
    QString result;
    result.reserve(aText.size());
    for (qsizetype i = 0; i < aText.size(); ++i) {
        const QChar c = aText.at(i);
        // A character above U+FFFF is two QChars that are both surrogates; isXmlChar would drop
        // each half alone, so a valid pair is copied here before that test.
        if (c.isHighSurrogate() && i + 1 < aText.size() && aText.at(i + 1).isLowSurrogate()) {
            result += c;
            result += aText.at(++i);
            continue;
        }
        if (isXmlChar(c.unicode()))
            result += c;
    }
    return result;
}

QString attributesText(const TXmlAttributes &aAttributes)
{
    QString text;
    for (const TXmlAttribute &attribute : aAttributes) {
        // An attribute with an empty value is left out entirely, not written as name="".
        if (attribute.Name.isEmpty() || attribute.Value.isEmpty())
            continue;
        text += u' ' + attribute.Name + QStringLiteral("=\"") + XmlEscaped(attribute.Value) + u'"';
    }
    return text;
}

} // namespace

QString XmlEscaped(const QString &aText)
{
    QString text = xmlCharactersOnly(aText);
    // "&" must be replaced first, or the entities added after it would be escaped again: "<" would
    // become "&lt;" and then "&amp;lt;".
    text.replace(u'&', QStringLiteral("&amp;"));
    text.replace(u'<', QStringLiteral("&lt;"));
    text.replace(u'>', QStringLiteral("&gt;"));
    text.replace(u'\'', QStringLiteral("&apos;"));
    text.replace(u'"', QStringLiteral("&quot;"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

CXMLTagger::CXMLTagger(bool aWithHeader)
{
    if (aWithHeader)
        line(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>"));
}

void CXMLTagger::OpenTag(const QString &aName, const TXmlAttributes &aAttributes)
{
    line(u'<' + aName + attributesText(aAttributes) + u'>');
    _indent += 2;
}

void CXMLTagger::CloseTag(const QString &aName)
{
    // The clamp keeps a surplus CloseTag from pushing the indent below zero; the close tag is
    // written after the decrease, so it lines up with its open tag.
    _indent = std::max(0, _indent - 2);
    line(QStringLiteral("</") + aName + u'>');
}

void CXMLTagger::OpenCDataTag(const QString &aName, const TXmlAttributes &aAttributes)
{
    OpenTag(aName, aAttributes);
    // The marker goes in raw right after the open tag's CR LF, so it begins the next line with no
    // indent and the character data follows it directly.
    Append(QByteArrayLiteral("<![CDATA["));
}

void CXMLTagger::CloseCDataTag(const QString &aName)
{
    // The end marker carries its own CR LF, so the close tag still gets a line of its own.
    Append(QByteArrayLiteral("]]>\r\n"));
    CloseTag(aName);
}

void CXMLTagger::Element(const QString &aName, const QString &aText, const TXmlAttributes &aAttributes)
{
    line(u'<' + aName + attributesText(aAttributes) + u'>' + XmlEscaped(aText) + QStringLiteral("</") + aName + u'>');
}

void CXMLTagger::EmptyElement(const QString &aName, const TXmlAttributes &aAttributes)
{
    line(u'<' + aName + attributesText(aAttributes) + QStringLiteral("/>"));
}

void CXMLTagger::FreeLine(const QString &aText)
{
    line(XmlEscaped(aText));
}

void CXMLTagger::Append(const QByteArray &aRaw)
{
    reserveFor(aRaw.size());
    _xml += aRaw;
}

void CXMLTagger::CDataLine(const QString &aText)
{
    line(aText);
}

void CXMLTagger::line(const QString &aText)
{
    Append((QString(_indent, u' ') + aText + kLineEnd).toUtf8());
}

// The buffer grows in whole blocks; QByteArray keeps it zero-terminated.
void CXMLTagger::reserveFor(qsizetype aMore)
{
    // The extra byte leaves room for the terminator QByteArray keeps after the data.
    const qsizetype needed = _xml.size() + aMore + 1;
    if (needed <= _capacity)
        return;
    // Rounds up to a whole number of blocks, e.g. needed 8193 gives (8193 + 8191) / 8192 * 8192 =
    // 16384.
    _capacity = (needed + kBlock - 1) / kBlock * kBlock;
    _xml.reserve(_capacity);
}

} // namespace kestrix
