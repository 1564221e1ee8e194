/*
 * Converts cut elements, wastes, materials, edge veneers and optimisation seeds to and from XML.
 * Writers emit through IXMLTagger with values encoded by the Xml* functions; readers walk a
 * QDomDocument built by LoadXmlDocument one level at a time through ParseXmlLevel, whose visitors
 * handle known child names, skip unknown ones and stop at the first failure. Leaf helpers read a
 * leaf's text and decode it, leaving the target untouched when decoding fails. Veneers travel by
 * the global veneer list: its first two entries are written as Veneer_present flags, other kinds
 * as an identifier plus a description that reading adds to the list when missing.
 */
#include "storage/uXmlItems.h"

#include "base/uAdditives.h"
#include "base/uSeeds.h"
#include "model/uCutItem.h"
#include "model/uGlobalLists.h"
#include "model/uVeneer.h"
#include "settings/uSystemLocale.h"
#include "storage/uErrorLogFile.h"

#include <QXmlStreamReader>

#include <array>
#include <cmath>
#include <optional>

namespace kestrix {

namespace {

// Each prefix heads an error-log entry that ParseXmlLevel completes with the failing child's
// position, for example "Parse waste nr 3"; the veneer prefix serves both an edge element and its
// VENEER description.
const QString kElementPrefix = QStringLiteral("Parse Element values nr ");
const QString kWastePrefix = QStringLiteral("Parse waste nr ");
const QString kMaterialPrefix = QStringLiteral("Parse material nr ");
const QString kVeneerPrefix = QStringLiteral("Parse veneer nr ");
const QString kVeneerListPrefix = QStringLiteral("Parse veneerlist nr ");
const QString kSeedsPrefix = QStringLiteral("Parse seeds nr ");

// A name's position is the enum ordinal it stands for: nameOf writes it and ordinalOf reads it
// back, so reordering an array changes both the file format and what existing files mean.
constexpr std::array<const char *, 6> kOptimalizationNames = {"% Waste",      "Count of Scheme",  "Length of Cut",
                                                              "Count of Cut", "Count of Packets", "Current"};
constexpr std::array<const char *, 4> kOverPrecisionNames = {"opaDoNothing", "opaRoundMath", "opaRoundLower",
                                                             "opaRoundHigher"};
// Text maps by table, not by meaning: "Horizontal" is ordinal 1 as a stripe kind but ordinal 0 as
// an orientation.
constexpr std::array<const char *, 3> kXmlStripeKindNames = {"None", "Horizontal", "Vertical"};
constexpr std::array<const char *, 2> kCutOrientationNames = {"Horizontal", "Vertical"};

// The seed elements in the order of the optimisation goals.
constexpr std::array<const char *, kSeedListCount> kSolutionSeedTags = {
    "Seed_OptiPercent", "Seed_SchemeCount", "Seed_CutLenght", "Seed_CutCount", "Seed_PackageCount", "Seed_Current"};
// Both seed tag arrays are indexed by seed list number, from 0 to kSeedListCount - 1, when writing
// and when reading.
constexpr std::array<const char *, kSeedListCount> kSchemeSeedTags = {
    "Seeds_For_OptiPercent", "Seeds_For_SchemeCount", "Seeds_For_CutLenght",
    "Seeds_For_CutCount",    "Seeds_For_PackageCount", "Seeds_For_Current"};

// The edges of LIST_OF_VENEER in the order they are written.
enum class TEdge { Right, Left, Top, Bottom };
// Pairs an edge with its tag so that writeVeneers and parseVeneers share one table; the reader
// accepts the edges in any order.
struct TEdgeTag
{
    TEdge Edge;
    const char *Tag;
};
constexpr std::array<TEdgeTag, 4> kEdgeTags = {{{TEdge::Right, "Right_veneer"},
                                                {TEdge::Left, "Left_veneer"},
                                                {TEdge::Top, "Top_veneer"},
                                                {TEdge::Bottom, "Bottom_veneer"}}};

// An ordinal outside the array, negative or N and above, gives an empty string instead of reading
// past the end.
template <std::size_t N>
QString nameOf(const std::array<const char *, N> &aNames, int aOrdinal)
{
    return aOrdinal >= 0 && std::size_t(aOrdinal) < N ? QString::fromUtf8(aNames[std::size_t(aOrdinal)]) : QString();
}

// Compares the whole text, case-sensitively, with each name; on no match aValue keeps what it held
// and false is returned.
template <class T, std::size_t N>
bool ordinalOf(const std::array<const char *, N> &aNames, const QString &aText, T &aValue)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (aText == QString::fromUtf8(aNames[i])) {
            aValue = static_cast<T>(i);
            return true;
        }
    }
    return false;
}

// Reads the identifier at a position of the global veneer list, falling back when there is no list
// or no entry there; writer and reader both use positions 0 and 1 so that the first two kinds
// travel as flags.
QUuid listVeneerID(int aIndex, const QUuid &aFallback)
{
    const IListOfVeneerPtr list = GlobalVeneerList();
    const IVeneerPtr veneer = list ? list->GetVeneerIdx(aIndex) : nullptr;
    return veneer ? veneer->GetID() : aFallback;
}

// A missing element veneer reads as kNoVeneerID on every edge.
QUuid edgeGuid(const IElementVeneer *aVeneer, TEdge aEdge)
{
    if (!aVeneer)
        return kNoVeneerID;
    switch (aEdge) {
    case TEdge::Right:
        return aVeneer->GetRightVeneerGUID();
    case TEdge::Left:
        return aVeneer->GetLeftVeneerGUID();
    case TEdge::Top:
        return aVeneer->GetTopVeneerGUID();
    case TEdge::Bottom:
        return aVeneer->GetBottomVeneerGUID();
    }
    return kNoVeneerID;
}

// The identifier is compared with list positions 0 and 1 first; only other kinds are written as
// GUID plus a VENEER copy of their data, which lets a file carry a kind the reading program's list
// lacks.
void writeEdge(IXMLTagger &aTagger, const QString &aTag, const QUuid &aGuid)
{
    aTagger.OpenTag(aTag);
    if (aGuid == listVeneerID(0, kNoVeneerID)) {
        aTagger.Element(QStringLiteral("Veneer_present"), QStringLiteral("0"));
    } else if (aGuid == listVeneerID(1, kDefaultVeneerID)) {
        aTagger.Element(QStringLiteral("Veneer_present"), QStringLiteral("1"));
    } else {
        aTagger.Element(QStringLiteral("GUID"), XmlGuid(aGuid));
        const IListOfVeneerPtr list = GlobalVeneerList();
        const IVeneerPtr veneer = list ? list->GetVeneerGUID(aGuid) : nullptr;
        // An identifier unknown to the list still gets an empty VENEER, which
        // parseVeneerDescription reads as no description, so the reader keeps the identifier but
        // adds nothing to its list.
        if (!veneer) {
            aTagger.EmptyElement(QStringLiteral("VENEER"), {});
        } else {
            aTagger.OpenTag(QStringLiteral("VENEER"));
            aTagger.Element(QStringLiteral("Name"), veneer->GetName());
            aTagger.Element(QStringLiteral("Width"), XmlInt(veneer->GetWidth()));
            aTagger.Element(QStringLiteral("ReportAddLength"), XmlInt(veneer->GetReportAdd()));
            aTagger.Element(QStringLiteral("Design_Index"), XmlInt(veneer->GetDesignIndex()));
            aTagger.Element(QStringLiteral("Use_Veneer_Width"), XmlBool(veneer->GetUseVeneerWidth()));
            aTagger.CloseTag(QStringLiteral("VENEER"));
        }
    }
    aTagger.CloseTag(aTag);
}

void writeVeneers(IXMLTagger &aTagger, const IElementVeneer *aVeneer)
{
    aTagger.OpenTag(QStringLiteral("LIST_OF_VENEER"));
    for (const TEdgeTag &edge : kEdgeTags)
        writeEdge(aTagger, QString::fromUtf8(edge.Tag), edgeGuid(aVeneer, edge.Edge));
    aTagger.CloseTag(QStringLiteral("LIST_OF_VENEER"));
}

// ---- Reading veneers --------------------------------------------------------------------------------

struct TVeneerDescription
{
    QString Name;
    int Width = 0;
    int ReportAdd = 0;
    // Stays -1 when the description omits Design_Index.
    int DesignIndex = -1;
    bool UseVeneerWidth = true;
};

// aDescription is set only when the level parsed and held at least one known child, so an empty
// VENEER element leaves it unset; unknown children are skipped.
bool parseVeneerDescription(const QDomElement &aVeneer, std::optional<TVeneerDescription> &aDescription)
{
    TVeneerDescription description;
    bool any = false;
    const bool ok = ParseXmlLevel(aVeneer, kVeneerPrefix, [&](const QString &aName, const QDomElement &aChild) {
        if (aName == u"Name") {
            any = true;
            return LeafText(aChild, description.Name);
        }
        if (aName == u"Width") {
            any = true;
            return LeafInt(aChild, description.Width);
        }
        if (aName == u"ReportAddLength") {
            any = true;
            return LeafInt(aChild, description.ReportAdd);
        }
        if (aName == u"Design_Index") {
            any = true;
            return LeafInt(aChild, description.DesignIndex);
        }
        if (aName == u"Use_Veneer_Width") {
            any = true;
            return LeafBool(aChild, description.UseVeneerWidth);
        }
        return true;
    });
    if (ok && any)
        aDescription = description;
    return ok;
}

// A described veneer the list does not know joins it, hidden from the choice lists, so the element
// keeps what it was made with.
void addUnknownVeneer(const QUuid &aGuid, const TVeneerDescription &aDescription)
{
    // Nothing happens without a global list or when the identifier is already listed, so a list
    // entry is never replaced by a file's copy.
    const IListOfVeneerPtr list = GlobalVeneerList();
    if (!list || list->VeneerIDExists(aGuid))
        return;
    IPtr<TVeneer> veneer =
        New<TVeneer>(aGuid, aDescription.Name, aDescription.Width, aDescription.ReportAdd, aDescription.DesignIndex);
    veneer->SetUseVeneerWidth(aDescription.UseVeneerWidth);
    veneer->SetVisible(false);
    list->AddVeneer(IVeneerPtr(veneer.get()), false);
}

// On success aGuid gets the GUID child if present, else the Veneer_present flag mapped through the
// reading list's positions, else keeps the caller's value; a flag other than "0" or "1" fails the
// edge.
bool parseEdge(const QDomElement &aEdge, QUuid &aGuid)
{
    std::optional<QUuid> present;
    std::optional<QUuid> guid;
    std::optional<TVeneerDescription> description;
    const bool ok = ParseXmlLevel(aEdge, kVeneerPrefix, [&](const QString &aName, const QDomElement &aChild) {
        if (aName == u"Veneer_present") {
            QString text;
            if (!LeafText(aChild, text))
                return false;
            if (text == u"0")
                present = listVeneerID(0, kNoVeneerID);
            else if (text == u"1")
                present = listVeneerID(1, kDefaultVeneerID);
            else
                return false;
            return true;
        }
        if (aName == u"GUID") {
            QUuid value;
            if (!LeafGuid(aChild, value))
                return false;
            guid = value;
            return true;
        }
        if (aName == u"VENEER")
            return parseVeneerDescription(aChild, description);
        return true;
    });
    if (!ok)
        return false;
    if (guid) {
        // The description is applied after the whole level was read, so it works whether VENEER
        // comes before or after GUID.
        if (description)
            addUnknownVeneer(*guid, *description);
        aGuid = *guid;
    } else if (present) {
        aGuid = *present;
    }
    return true;
}

bool parseVeneers(const QDomElement &aList, IElementVeneer &aVeneer)
{
    // The update loop closes even when parsing fails, since the result is kept in ok and
    // EndUpdateLoop runs before returning.
    aVeneer.BeginUpdateLoop();
    const bool ok = ParseXmlLevel(aList, kVeneerListPrefix, [&](const QString &aName, const QDomElement &aChild) {
        for (const TEdgeTag &edge : kEdgeTags) {
            if (aName != QLatin1String(edge.Tag))
                continue;
            // An edge that carries neither GUID nor flag is set to kNoVeneerID.
            QUuid guid = kNoVeneerID;
            if (!parseEdge(aChild, guid))
                return false;
            switch (edge.Edge) {
            case TEdge::Right:
                aVeneer.SetRightVeneerGUID(guid);
                break;
            case TEdge::Left:
                aVeneer.SetLeftVeneerGUID(guid);
                break;
            case TEdge::Top:
                aVeneer.SetTopVeneerGUID(guid);
                break;
            case TEdge::Bottom:
                aVeneer.SetBottomVeneerGUID(guid);
                break;
            }
        }
        return true;
    });
    aVeneer.EndUpdateLoop();
    return ok;
}

// ---- Reading seeds ----------------------------------------------------------------------------------

struct TSchemeSeedPair
{
    int Index = 0;
    int Find = 0;
    int Generate = 0;
};

// Collects every SET_SEED_FOR_SCHEME first and applies them only after the whole level parsed,
// clearing the stored scheme seeds just before; a missing attribute reads as 0.
bool parseSchemeSeedList(const QDomElement &aList, IListOfSeeds &aSeeds)
{
    int declared = 0;
    if (aList.hasAttribute(QStringLiteral("Set_Scheme_Seeds_Count"))
        && !ParseXmlInt(aList.attribute(QStringLiteral("Set_Scheme_Seeds_Count")), declared))
        return false;
    std::vector<TSchemeSeedPair> pairs;
    const bool ok = ParseXmlLevel(aList, kSeedsPrefix, [&](const QString &aName, const QDomElement &aChild) {
        if (aName != u"SET_SEED_FOR_SCHEME")
            return true;
        TSchemeSeedPair pair;
        if (!ParseXmlInt(aChild.attribute(QStringLiteral("Set_Seed_For_Scheme_Index"), QStringLiteral("0")), pair.Index)
            || !ParseXmlInt(aChild.attribute(QStringLiteral("Set_Scheme_Find_Seed"), QStringLiteral("0")), pair.Find)
            || !ParseXmlInt(aChild.attribute(QStringLiteral("Set_Scheme_Generate_Seed"), QStringLiteral("0")),
                            pair.Generate))
            return false;
        pairs.push_back(pair);
        return true;
    });
    if (!ok)
        return false;
    aSeeds.ClearAllSchemeSeeds();
    // An index is believed only as far as the file holds pairs: the store grows to the index.
    for (const TSchemeSeedPair &pair : pairs) {
        // Example: three pairs with indexes 0, 1 and 5 fail at the third because 5 is not below 3;
        // indexes 2, 0, 1 pass, in any order.
        if (pair.Index < 0 || std::size_t(pair.Index) >= pairs.size())
            return false;
        const IDoubleSeedPtr seed = aSeeds.SchemeSeed(pair.Index);
        seed->SetF(pair.Find);
        seed->SetG(pair.Generate);
    }
    return true;
}

// Sets one list's solution seed and its scheme seeds from its per-list block; other children are
// ignored.
bool parseSeedList(const QDomElement &aList, IListOfSeeds &aSeeds)
{
    return ParseXmlLevel(aList, kSeedsPrefix, [&](const QString &aName, const QDomElement &aChild) {
        if (aName == u"SET_Solution_Seed") {
            int seed = 0;
            if (!LeafInt(aChild, seed))
                return false;
            aSeeds.SetSolSeed(seed);
            return true;
        }
        if (aName == u"SEEDS_FOR_SCHEMES")
            return parseSchemeSeedList(aChild, aSeeds);
        return true;
    });
}

} // namespace

// ---- Value encodings --------------------------------------------------------------------------------

QString XmlInt(std::int64_t aValue)
{
    return QString::number(aValue);
}

QString XmlBool(bool aValue)
{
    return aValue ? QStringLiteral("1") : QStringLiteral("0");
}

// Non-finite values are written as 0. Four significant digits are kept and the point becomes the
// system separator: 3.14159 gives "3.142", or "3,142" where the separator is a comma.
QString XmlReal(double aValue)
{
    if (!std::isfinite(aValue))
        aValue = 0;
    QString text = QString::number(aValue, 'g', 4);
    return text.replace(u'.', SystemDecimalSeparator());
}

// Upper-case digits without braces; ParseXmlGuid accepts this form and the others
// QUuid::fromString reads.
QString XmlGuid(const QUuid &aValue)
{
    return aValue.toString(QUuid::WithoutBraces).toUpper();
}

QString XmlOptimalizationType(TOptimalizationType aValue)
{
    return nameOf(kOptimalizationNames, aValue);
}

QString XmlOverPrecisionAction(TOverPrecisionAction aValue)
{
    return nameOf(kOverPrecisionNames, aValue);
}

QString XmlStripeKind(TCutStripeKind aValue)
{
    return nameOf(kXmlStripeKindNames, aValue);
}

QString XmlOrientation(TCutOrientation aValue)
{
    return nameOf(kCutOrientationNames, aValue);
}

// Leading and trailing blanks are ignored; text that is not an int, such as "12a" or "3000000000",
// returns false and leaves aValue unchanged.
bool ParseXmlInt(const QString &aText, int &aValue)
{
    bool ok = false;
    const int value = aText.trimmed().toInt(&ok);
    if (ok)
        aValue = value;
    return ok;
}

bool ParseXmlInt64(const QString &aText, std::int64_t &aValue)
{
    bool ok = false;
    const qlonglong value = aText.trimmed().toLongLong(&ok);
    if (ok)
        aValue = value;
    return ok;
}

// Only exactly "1" is true; "0", "true", " 1" and an empty text all read as false, and none of
// them fails.
bool ParseXmlBool(const QString &aText)
{
    return aText == u"1";
}

// Accepts a point, a comma or the system separator as decimal mark, so "3,142" and "3.142" both
// give 3.142 whatever the locale; a grouping mark breaks it, as "1,234.5" becomes "1.234.5" and
// fails. Infinity and NaN are refused.
bool ParseXmlReal(const QString &aText, double &aValue)
{
    QString plain = aText.trimmed();
    plain.replace(SystemDecimalSeparator(), QStringLiteral("."));
    plain.replace(u',', u'.');
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return false;
    aValue = value;
    return true;
}

bool ParseXmlGuid(const QString &aText, QUuid &aValue)
{
    const QString text = aText.trimmed();
    const QUuid value = QUuid::fromString(text);
    // QUuid::fromString gives the null identifier for text it cannot read, so a null result is
    // accepted only when the text itself spells the null identifier, with or without braces.
    if (value.isNull() && text != QUuid().toString(QUuid::WithoutBraces) && text != QUuid().toString())
        return false;
    aValue = value;
    return true;
}

bool ParseXmlOptimalizationType(const QString &aText, TOptimalizationType &aValue)
{
    return ordinalOf(kOptimalizationNames, aText, aValue);
}

bool ParseXmlOverPrecisionAction(const QString &aText, TOverPrecisionAction &aValue)
{
    return ordinalOf(kOverPrecisionNames, aText, aValue);
}

bool ParseXmlStripeKind(const QString &aText, TCutStripeKind &aValue)
{
    return ordinalOf(kXmlStripeKindNames, aText, aValue);
}

bool ParseXmlOrientation(const QString &aText, TCutOrientation &aValue)
{
    return ordinalOf(kCutOrientationNames, aText, aValue);
}

// Joins all text children; any other child, such as a nested element, fails the leaf. An empty
// element gives an empty text and succeeds, which the numeric leaf readers then refuse.
bool LeafText(const QDomElement &aLeaf, QString &aText)
{
    QString text;
    for (QDomNode child = aLeaf.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isText())
            return false;
        text += child.toText().data();
    }
    aText = text;
    return true;
}

bool LeafInt(const QDomElement &aLeaf, int &aValue)
{
    QString text;
    return LeafText(aLeaf, text) && ParseXmlInt(text, aValue);
}

bool LeafInt64(const QDomElement &aLeaf, std::int64_t &aValue)
{
    QString text;
    return LeafText(aLeaf, text) && ParseXmlInt64(text, aValue);
}

// Succeeds for any text-only leaf, so a malformed flag reads as false instead of failing the
// parse.
bool LeafBool(const QDomElement &aLeaf, bool &aValue)
{
    QString text;
    if (!LeafText(aLeaf, text))
        return false;
    aValue = ParseXmlBool(text);
    return true;
}

bool LeafReal(const QDomElement &aLeaf, double &aValue)
{
    QString text;
    return LeafText(aLeaf, text) && ParseXmlReal(text, aValue);
}

bool LeafGuid(const QDomElement &aLeaf, QUuid &aValue)
{
    QString text;
    return LeafText(aLeaf, text) && ParseXmlGuid(text, aValue);
}

// ---- Loading a document ----------------------------------------------------------------------------

bool LoadXmlDocument(const QByteArray &aText, QDomDocument &aDocument)
{
    // A streaming pass first checks nesting depth, counting the root as 1, and refuses the text as
    // soon as it goes deeper than kMaxXmlDocumentDepth, before any DOM is built; then the same
    // bytes are parsed into aDocument.
    QXmlStreamReader reader(aText);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > kMaxXmlDocumentDepth)
            return false;
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    // A stream error such as an unclosed tag fails the load even if no depth limit was hit.
    return !reader.hasError() && bool(aDocument.setContent(aText));
}

// ---- Reading one level ------------------------------------------------------------------------------

void LogXmlLevelFailure(const QString &aPrefix, int aChildIndex)
{
    WriteErrorLog(kErrorXmlParse, aPrefix + QString::number(aChildIndex));
}

// Counts every earlier sibling node, not only elements, so its result matches the index
// ParseXmlLevel logs.
int XmlChildIndex(const QDomNode &aChild)
{
    int index = 0;
    for (QDomNode node = aChild.previousSibling(); !node.isNull(); node = node.previousSibling())
        ++index;
    return index;
}

// Visits children in document order and stops at the first that fails; a child that is not an
// element, such as text or a comment, also fails the level. Failure logs aPrefix with the child's
// position, so a failure inside nested levels logs once per enclosing level, innermost first.
bool ParseXmlLevel(const QDomElement &aLevel, const QString &aPrefix, const TXmlChildVisitor &aVisit)
{
    int index = 0;
    for (QDomNode child = aLevel.firstChild(); !child.isNull(); child = child.nextSibling(), ++index) {
        if (!child.isElement() || !aVisit(child.nodeName(), child.toElement())) {
            LogXmlLevelFailure(aPrefix, index);
            return false;
        }
    }
    return true;
}

// ---- Items ------------------------------------------------------------------------------------------

void WriteAdditives(IXMLTagger &aTagger, const TAdditiveOwner *aOwner)
{
    // Writes nothing when there is no owner or its additive XML is empty, so no empty
    // ADDITIVES_FEATURES element appears; otherwise the owner's XML is appended unchanged inside
    // the tag.
    if (!aOwner)
        return;
    const QByteArray text = aOwner->GetAdditivesXML();
    if (text.isEmpty())
        return;
    aTagger.OpenTag(QStringLiteral("ADDITIVES_FEATURES"));
    aTagger.Append(text);
    aTagger.CloseTag(QStringLiteral("ADDITIVES_FEATURES"));
}

void WriteElement(IXMLTagger &aTagger, const ICutElement &aElement, const TXmlAttributes &aAttributes)
{
    aTagger.OpenTag(QStringLiteral("ELEMENT"), aAttributes);
    aTagger.Element(QStringLiteral("Name"), aElement.GetName());
    aTagger.Element(QStringLiteral("Width"), XmlInt(aElement.GetWidth()));
    aTagger.Element(QStringLiteral("Height"), XmlInt(aElement.GetHeight()));
    aTagger.Element(QStringLiteral("Count"), XmlInt(aElement.GetCount()));
    aTagger.Element(QStringLiteral("Structure"), XmlBool(aElement.GetStructure()));
    writeVeneers(aTagger, aElement.GetElementVeneer().get());
    // Only elements that implement IAdditivesHost have additives to write; for others the null
    // owner makes WriteAdditives do nothing.
    const auto *host = dynamic_cast<const IAdditivesHost *>(&aElement);
    WriteAdditives(aTagger, host ? host->AdditiveOwner() : nullptr);
    aTagger.CloseTag(QStringLiteral("ELEMENT"));
}

void WriteWaste(IXMLTagger &aTagger, const ICutWaste &aWaste, const TXmlAttributes &aAttributes)
{
    aTagger.OpenTag(QStringLiteral("WASTE"), aAttributes);
    aTagger.Element(QStringLiteral("Name"), aWaste.GetName());
    aTagger.Element(QStringLiteral("Width"), XmlInt(aWaste.GetWidth()));
    aTagger.Element(QStringLiteral("Height"), XmlInt(aWaste.GetHeight()));
    aTagger.Element(QStringLiteral("Count"), XmlInt(aWaste.GetCount()));
    aTagger.Element(QStringLiteral("Use_In_Production"), XmlBool(aWaste.GetUseInProduction()));
    aTagger.Element(QStringLiteral("Its_From_To_Use_List"), XmlBool(aWaste.GetItsFromToUseList()));
    aTagger.Element(QStringLiteral("Its_PreCut_Waste"), XmlBool(aWaste.GetItsPreCutWaste()));
    aTagger.CloseTag(QStringLiteral("WASTE"));
}

void WriteMaterial(IXMLTagger &aTagger, const ICutMaterial &aMaterial)
{
    aTagger.OpenTag(QStringLiteral("MATERIAL"));
    aTagger.Element(QStringLiteral("Name_of_material"), aMaterial.GetName());
    aTagger.Element(QStringLiteral("Width"), XmlInt(aMaterial.GetWidth()));
    aTagger.Element(QStringLiteral("Height"), XmlInt(aMaterial.GetHeight()));
    aTagger.Element(QStringLiteral("Count"), XmlInt(aMaterial.GetCount()));
    aTagger.Element(QStringLiteral("IsMatrix"), XmlBool(aMaterial.GetIsMatrix()));
    aTagger.CloseTag(QStringLiteral("MATERIAL"));
}

// All solution seeds come first, then one block per list that repeats its solution seed and lists
// its scheme seeds with explicit indexes 0 to count - 1, the range parseSchemeSeedList accepts.
void WriteSeeds(IXMLTagger &aTagger, const QString &aTag, const IAllSeeds &aSeeds)
{
    aTagger.OpenTag(aTag);
    for (int list = 0; list < kSeedListCount; ++list)
        aTagger.Element(QString::fromUtf8(kSolutionSeedTags[std::size_t(list)]),
                        XmlInt(aSeeds.GetSeeds(list)->GetSolSeed()));
    for (int list = 0; list < kSeedListCount; ++list) {
        const IListOfSeedsPtr seeds = aSeeds.GetSeeds(list);
        const QString tag = QString::fromUtf8(kSchemeSeedTags[std::size_t(list)]);
        aTagger.OpenTag(tag);
        aTagger.Element(QStringLiteral("SET_Solution_Seed"), XmlInt(seeds->GetSolSeed()));
        const int count = seeds->SchemeSeedsCount();
        aTagger.OpenTag(QStringLiteral("SEEDS_FOR_SCHEMES"), {{QStringLiteral("Set_Scheme_Seeds_Count"), XmlInt(count)}});
        for (int i = 0; i < count; ++i) {
            const IDoubleSeedPtr pair = seeds->SchemeSeed(i);
            aTagger.EmptyElement(QStringLiteral("SET_SEED_FOR_SCHEME"),
                                 {{QStringLiteral("Set_Seed_For_Scheme_Index"), XmlInt(i)},
                                  {QStringLiteral("Set_Scheme_Find_Seed"), XmlInt(pair->GetF())},
                                  {QStringLiteral("Set_Scheme_Generate_Seed"), XmlInt(pair->GetG())}});
        }
        aTagger.CloseTag(QStringLiteral("SEEDS_FOR_SCHEMES"));
        aTagger.CloseTag(tag);
    }
    aTagger.CloseTag(aTag);
}

// Children left out keep their defaults (empty name, zero sizes, no structure, a fresh element
// veneer); any failing child makes the result null.
ICutElementPtr ParseElement(const QDomElement &aElement)
{
    QString name;
    int width = 0;
    int height = 0;
    int count = 0;
    bool structure = false;
    IPtr<TElementVeneer> veneer = New<TElementVeneer>();
    QList<QDomElement> additives;
    const bool ok = ParseXmlLevel(aElement, kElementPrefix, [&](const QString &aName, const QDomElement &aChild) {
        if (aName == u"Name")
            return LeafText(aChild, name);
        if (aName == u"Width")
            return LeafInt(aChild, width);
        if (aName == u"Height")
            return LeafInt(aChild, height);
        if (aName == u"Count")
            return LeafInt(aChild, count);
        if (aName == u"Structure")
            return LeafBool(aChild, structure);
        if (aName == u"LIST_OF_VENEER")
            return parseVeneers(aChild, *veneer);
        // Additive blocks are only gathered here: they are read into the element's own additive
        // owner after it is built.
        if (aName == u"ADDITIVES_FEATURES")
            additives.append(aChild);
        return true;
    });
    if (!ok)
        return nullptr;
    IPtr<TCutElement> element =
        New<TCutElement>(name, width, height, count, structure, IElementVeneerPtr(veneer.get()));
    for (const QDomElement &features : std::as_const(additives))
        element->AdditiveOwner()->ReadAdditivesXML(features);
    return ICutElementPtr(element.get());
}

// Flags are read as LeafBool does, so a malformed flag gives false; any failing child makes the
// result null.
ICutWastePtr ParseWaste(const QDomElement &aWaste)
{
    QString name;
    int width = 0;
    int height = 0;
    int count = 0;
    bool useInProduction = false;
    bool fromToUseList = false;
    bool preCut = false;
    const bool ok = ParseXmlLevel(aWaste, kWastePrefix, [&](const QString &aName, const QDomElement &aChild) {
        if (aName == u"Name")
            return LeafText(aChild, name);
        if (aName == u"Width")
            return LeafInt(aChild, width);
        if (aName == u"Height")
            return LeafInt(aChild, height);
        if (aName == u"Count")
            return LeafInt(aChild, count);
        if (aName == u"Use_In_Production")
            return LeafBool(aChild, useInProduction);
        if (aName == u"Its_From_To_Use_List")
            return LeafBool(aChild, fromToUseList);
        if (aName == u"Its_PreCut_Waste")
            return LeafBool(aChild, preCut);
        return true;
    });
    if (!ok)
        return nullptr;
    return ICutWastePtr(New<TCutWaste>(name, width, height, count, useInProduction, fromToUseList, preCut, 0, 0, 0, 0));
}

ICutMaterialPtr ParseMaterial(const QDomElement &aMaterial)
{
    QString name;
    int width = 0;
    int height = 0;
    int count = 0;
    bool isMatrix = false;
    const bool ok = ParseXmlLevel(aMaterial, kMaterialPrefix, [&](const QString &aName, const QDomElement &aChild) {
        if (aName == u"Name_of_material")
            return LeafText(aChild, name);
        if (aName == u"Width")
            return LeafInt(aChild, width);
        if (aName == u"Height")
            return LeafInt(aChild, height);
        if (aName == u"Count")
            return LeafInt(aChild, count);
        if (aName == u"IsMatrix")
            return LeafBool(aChild, isMatrix);
        return true;
    });
    if (!ok)
        return nullptr;
    return ICutMaterialPtr(New<TCutMaterial>(name, width, height, count, isMatrix));
}

// Each child name is checked against both tag arrays for every list; a solution seed is set on the
// list it names, and since each per-list block repeats that seed, the one read last in the
// document wins.
bool ParseSeeds(const QDomElement &aSeedBlock, IAllSeeds &aSeeds)
{
    return ParseXmlLevel(aSeedBlock, kSeedsPrefix, [&](const QString &aName, const QDomElement &aChild) {
        for (int list = 0; list < kSeedListCount; ++list) {
            if (aName == QLatin1String(kSolutionSeedTags[std::size_t(list)])) {
                int seed = 0;
                if (!LeafInt(aChild, seed))
                    return false;
                aSeeds.GetSeeds(list)->SetSolSeed(seed);
                return true;
            }
            if (aName == QLatin1String(kSchemeSeedTags[std::size_t(list)]))
                return parseSeedList(aChild, *aSeeds.GetSeeds(list));
        }
        return true;
    });
}

} // namespace kestrix
