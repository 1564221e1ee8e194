#pragma once
// The writer of the XML exchange documents: an append-only UTF-8 buffer that knows the format's line
// syntax. Every line is the indent, the line's text and CR LF; an open tag indents what follows by
// two spaces until its close tag. Attributes with an empty name or value are left out.

#include "base/uSafeInterfacedObject.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace kestrix {

struct TXmlAttribute
{
    QString Name;
    QString Value;
};
using TXmlAttributes = QList<TXmlAttribute>;

class IXMLTagger : public virtual IInterface
{
public:
    // The text so far, UTF-8.
    virtual QByteArray GetText() const = 0;
    // "<name attributes>" on its own line; the lines after it are indented by two more spaces.
    virtual void OpenTag(const QString &aName, const TXmlAttributes &aAttributes) = 0;
    virtual void OpenTag(const QString &aName) = 0;
    // "</name>" on its own line, two spaces less indented.
    virtual void CloseTag(const QString &aName) = 0;
    // The open tag followed by "<![CDATA[": the lines after it are character data.
    virtual void OpenCDataTag(const QString &aName, const TXmlAttributes &aAttributes) = 0;
    // Ends the character data ("]]>" and CR LF) and closes the tag.
    virtual void CloseCDataTag(const QString &aName) = 0;
    // "<name attributes>text</name>" on one line.
    virtual void Element(const QString &aName, const QString &aText, const TXmlAttributes &aAttributes) = 0;
    // "<name attributes/>" on one line.
    virtual void EmptyElement(const QString &aName, const TXmlAttributes &aAttributes) = 0;
    virtual void Element(const QString &aName, const QString &aText) = 0;
    // The escaped text as a line of its own.
    virtual void FreeLine(const QString &aText) = 0;
    // Bytes appended as they are: no indent, no escaping, no line end.
    virtual void Append(const QByteArray &aRaw) = 0;
    // The text, unescaped, as a line of character data.
    virtual void CDataLine(const QString &aText) = 0;
};

using IXMLTaggerPtr = IPtr<IXMLTagger>;

class CXMLTagger : public TSafeInterfacedObject, public virtual IXMLTagger
{
public:
    // With aWithHeader the first line is the XML declaration.
    explicit CXMLTagger(bool aWithHeader = true);

    QByteArray GetText() const override { return _xml; }
    void OpenTag(const QString &aName, const TXmlAttributes &aAttributes) override;
    void OpenTag(const QString &aName) override { OpenTag(aName, {}); }
    void CloseTag(const QString &aName) override;
    void OpenCDataTag(const QString &aName, const TXmlAttributes &aAttributes) override;
    void CloseCDataTag(const QString &aName) override;
    void Element(const QString &aName, const QString &aText, const TXmlAttributes &aAttributes) override;
    void EmptyElement(const QString &aName, const TXmlAttributes &aAttributes) override;
    void Element(const QString &aName, const QString &aText) override { Element(aName, aText, {}); }
    void FreeLine(const QString &aText) override;
    void Append(const QByteArray &aRaw) override;
    void CDataLine(const QString &aText) override;

private:
    void line(const QString &aText);
    void reserveFor(qsizetype aMore);

    QByteArray _xml;
    int _indent = 0;
    qsizetype _capacity = 0;
};

// Text made safe for element content and attribute values: "&", "<", ">", "'" and the double quote
// as entities (in that order), CR LF as LF. Characters that XML cannot hold at all (control characters
// other than tab, LF and CR; unpaired surrogates; U+FFFE and U+FFFF) are dropped: one of them would
// make the whole document unreadable.
QString XmlEscaped(const QString &aText);

} // namespace kestrix
