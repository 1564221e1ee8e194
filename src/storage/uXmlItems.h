#pragma once
// The parts that the set and solution documents share: the value encodings, the tolerant reading of
// one level of a document, and the writers and readers of elements, off-cuts, materials, edge veneers,
// seed blocks and additive features.
//
// Reading a level visits its children in document order, each by its element name; unknown names are
// skipped, so known children may come in any order. A child that is not an element, a value that does
// not convert, or a child level that fails makes the level fail: it logs code 31 with its prefix and
// the child's index and reports false, and so on up to the document.

#include "model/Kestrix_TLB.h"
#include "storage/uXmlTagger.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <functional>

namespace kestrix {

class TAdditiveOwner;

// The log code of a level that fails.
inline constexpr int kErrorXmlParse = 31;

// ---- Value encodings --------------------------------------------------------------------------------

QString XmlInt(std::int64_t aValue);
QString XmlBool(bool aValue);
// General format, 4 significant digits, the system decimal separator; a value that is not finite
// (which no reader takes) is written as 0.
QString XmlReal(double aValue);
// 32 hexadecimal digits with hyphens, upper case, no braces.
QString XmlGuid(const QUuid &aValue);
QString XmlOptimalizationType(TOptimalizationType aValue);
QString XmlOverPrecisionAction(TOverPrecisionAction aValue);
QString XmlStripeKind(TCutStripeKind aValue);
QString XmlOrientation(TCutOrientation aValue);

// Each returns false (aValue untouched) when the text is not a value of its kind.
bool ParseXmlInt(const QString &aText, int &aValue);
bool ParseXmlInt64(const QString &aText, std::int64_t &aValue);
// Exactly "1" is true; anything else false.
bool ParseXmlBool(const QString &aText);
// Either decimal separator is taken, so files move between machines of different conventions.
bool ParseXmlReal(const QString &aText, double &aValue);
bool ParseXmlGuid(const QString &aText, QUuid &aValue);
bool ParseXmlOptimalizationType(const QString &aText, TOptimalizationType &aValue);
bool ParseXmlOverPrecisionAction(const QString &aText, TOverPrecisionAction &aValue);
bool ParseXmlStripeKind(const QString &aText, TCutStripeKind &aValue);
bool ParseXmlOrientation(const QString &aText, TCutOrientation &aValue);

// The text of a leaf element; false when it holds anything but text.
bool LeafText(const QDomElement &aLeaf, QString &aText);
bool LeafInt(const QDomElement &aLeaf, int &aValue);
bool LeafInt64(const QDomElement &aLeaf, std::int64_t &aValue);
bool LeafBool(const QDomElement &aLeaf, bool &aValue);
bool LeafReal(const QDomElement &aLeaf, double &aValue);
bool LeafGuid(const QDomElement &aLeaf, QUuid &aValue);

// ---- Loading a document ----------------------------------------------------------------------------

// Deeper than any document we write: a cut tree of the deepest kind the solution reader takes, with the
// levels around it.
inline constexpr int kMaxXmlDocumentDepth = 10100;

// Loads aText into aDocument; false when it is not well-formed XML or nests deeper than
// kMaxXmlDocumentDepth. The DOM parser takes time growing with the square of the depth and frees its
// tree by recursion, so a hostile file of a few megabytes would hang the program or overflow its stack:
// the depth is checked first by a reader that keeps no tree.
bool LoadXmlDocument(const QByteArray &aText, QDomDocument &aDocument);

// ---- Reading one level ------------------------------------------------------------------------------

// Called for every element child with its name; false makes the level fail. Unknown names should
// answer true.
using TXmlChildVisitor = std::function<bool(const QString &aName, const QDomElement &aChild)>;

// Visits the children of aLevel; on the first failing child logs aPrefix + its index and returns false.
bool ParseXmlLevel(const QDomElement &aLevel, const QString &aPrefix, const TXmlChildVisitor &aVisit);
// Logs a failing child of a level as ParseXmlLevel does.
void LogXmlLevelFailure(const QString &aPrefix, int aChildIndex);
// The index of aChild among its parent's child nodes.
int XmlChildIndex(const QDomNode &aChild);

// ---- Items ------------------------------------------------------------------------------------------

// The ADDITIVES_FEATURES element of a host, when it carries any additive text.
void WriteAdditives(IXMLTagger &aTagger, const TAdditiveOwner *aOwner);
void WriteElement(IXMLTagger &aTagger, const ICutElement &aElement, const TXmlAttributes &aAttributes = {});
void WriteWaste(IXMLTagger &aTagger, const ICutWaste &aWaste, const TXmlAttributes &aAttributes = {});
void WriteMaterial(IXMLTagger &aTagger, const ICutMaterial &aMaterial);
// The six solution seeds and the six lists of scheme seeds, inside an element named aTag.
void WriteSeeds(IXMLTagger &aTagger, const QString &aTag, const IAllSeeds &aSeeds);

// Null when the element does not read (logged).
ICutElementPtr ParseElement(const QDomElement &aElement);
ICutWastePtr ParseWaste(const QDomElement &aWaste);
ICutMaterialPtr ParseMaterial(const QDomElement &aMaterial);
bool ParseSeeds(const QDomElement &aSeedBlock, IAllSeeds &aSeeds);

} // namespace kestrix
