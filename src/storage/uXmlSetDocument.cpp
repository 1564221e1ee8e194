/*
 * Writes an element set, an off-cut list, or both, as one BODY document through the tagger, and
 * reads such a document back into a fresh TListOfElements and TListOfWastes. Writing runs from
 * WriteSetXml through writeSet and writeWastes into the shared item writers. Reading runs from
 * ReadSetXmlFile through ParseSetXml into parseSet and parseWastes, which hand each ELEMENT or
 * WASTE to the shared item readers and fail as soon as one child fails. A set's additive features
 * and its unmodified flag are applied only after its whole level has read, and ReadSetXmlFile then
 * checks the piece total and stamps the file's name and times.
 */
#include "storage/uXmlSetDocument.h"

#include "base/uResourceStrings.h"
#include "model/uListOfItems.h"
#include "solution/uCutSolution.h"
#include "storage/uLibraryTextFile.h"
#include "storage/uLoadReport.h"
#include "storage/uSetTextFile.h"
#include "storage/uXmlItems.h"

#include <QDomDocument>
#include <QFileInfo>

#include <cstdint>

namespace kestrix {

namespace {

// The log code of a set file that does not read.
constexpr int kErrorSetXmlRead = 30;

// Each prefix names its level in the code-31 log line, where ParseXmlLevel appends the index of
// the child that failed.
const QString kRootPrefix = QStringLiteral("ParseSetOfElementsRootNode");
const QString kSetPrefix = QStringLiteral("Parse SetOfElements nr ");
const QString kHashPrefix = QStringLiteral("Parse Hash file name node for setOfElements");
const QString kSetElementsPrefix = QStringLiteral("Parse Elements in Sheet nr ");
const QString kWasteListPrefix = QStringLiteral("Parse production wastes nr ");

// Children are written in the order SET_SEEDS, HASH_FILE_INFO, ELEMENTS, ADDITIVES_FEATURES. The
// seed block appears only when aWithSeeds is set and the set has seeds at all. A set that is not
// an IAdditivesHost passes a null owner to WriteAdditives.
void writeSet(IXMLTagger &aTagger, const IListOfElements &aSet, bool aWithSeeds, bool aHashSaveSuccess)
{
    aTagger.OpenTag(QStringLiteral("SET_OF_ELEMENTS"));
    aTagger.Element(QStringLiteral("Name_of_set"), aSet.GetName());
    aTagger.Element(QStringLiteral("Set_was_cut"), XmlBool(aSet.GetUsed()));
    if (aWithSeeds && aSet.Seeds())
        WriteSeeds(aTagger, QStringLiteral("SET_SEEDS"), *aSet.Seeds());
    aTagger.OpenTag(QStringLiteral("HASH_FILE_INFO"));
    aTagger.Element(QStringLiteral("HashFile_Name"), aSet.GetFileNameHASH());
    aTagger.Element(QStringLiteral("HashFile_SaveSucces"), XmlBool(aHashSaveSuccess));
    aTagger.CloseTag(QStringLiteral("HASH_FILE_INFO"));
    aTagger.OpenTag(QStringLiteral("ELEMENTS"));
    // Null entries are skipped, so the document can hold fewer ELEMENT children than Count()
    // reports.
    for (int i = 0; i < aSet.Count(); ++i)
        if (const ICutElementPtr element = aSet.GetElement(i))
            WriteElement(aTagger, *element);
    aTagger.CloseTag(QStringLiteral("ELEMENTS"));
    const auto *host = dynamic_cast<const IAdditivesHost *>(&aSet);
    WriteAdditives(aTagger, host ? host->AdditiveOwner() : nullptr);
    aTagger.CloseTag(QStringLiteral("SET_OF_ELEMENTS"));
}

void writeWastes(IXMLTagger &aTagger, const IListOfWastes &aWastes)
{
    aTagger.OpenTag(QStringLiteral("LIST_OF_PRODUCTION_WASTE"));
    for (int i = 0; i < aWastes.Count(); ++i)
        if (const ICutWastePtr waste = aWastes.GetWaste(i))
            WriteWaste(aTagger, *waste);
    aTagger.CloseTag(QStringLiteral("LIST_OF_PRODUCTION_WASTE"));
}

// HashFile_SaveSucces must still read as a boolean or the level fails, but its value is dropped:
// only the file name reaches the set.
bool parseHashInfo(const QDomElement &aInfo, IListOfElements &aSet)
{
    return ParseXmlLevel(aInfo, kHashPrefix, [&](const QString &aName, const QDomElement &aChild) {
        if (aName == u"HashFile_Name") {
            QString name;
            if (!LeafText(aChild, name))
                return false;
            aSet.SetFileNameHASH(name);
            return true;
        }
        if (aName == u"HashFile_SaveSucces") {
            bool saved = false;
            return LeafBool(aChild, saved);
        }
        return true;
    });
}

// Elements are appended in document order, and a second ELEMENTS level appends to the same set.
// The first ELEMENT that does not read fails the level and, with it, the set.
bool parseSetElements(const QDomElement &aElements, IListOfElements &aSet)
{
    return ParseXmlLevel(aElements, kSetElementsPrefix, [&](const QString &aName, const QDomElement &aChild) {
        if (aName != u"ELEMENT")
            return true;
        const ICutElementPtr element = ParseElement(aChild);
        if (!element)
            return false;
        aSet.Add(element);
        return true;
    });
}

// The set is built in place while its children are visited; on any failure it is dropped and null
// is returned, so a caller never sees a half-read set.
IListOfElementsPtr parseSet(const QDomElement &aSetElement)
{
    IPtr<TListOfElements> set = New<TListOfElements>();
    bool seedsRead = false;
    // Additive features are gathered here and read into the owner only once the whole level has
    // succeeded.
    QList<QDomElement> additives;
    const bool ok = ParseXmlLevel(aSetElement, kSetPrefix, [&](const QString &aName, const QDomElement &aChild) {
        if (aName == u"Name_of_set") {
            QString name;
            if (!LeafText(aChild, name))
                return false;
            set->SetName(name);
            return true;
        }
        if (aName == u"Set_was_cut") {
            bool used = false;
            if (!LeafBool(aChild, used))
                return false;
            set->SetUsed(used);
            return true;
        }
        if (aName == u"SET_SEEDS") {
            seedsRead = true;
            return ParseSeeds(aChild, *set->Seeds());
        }
        if (aName == u"HASH_FILE_INFO")
            return parseHashInfo(aChild, *set);
        if (aName == u"ELEMENTS")
            return parseSetElements(aChild, *set);
        if (aName == u"ADDITIVES_FEATURES")
            additives.append(aChild);
        return true;
    });
    if (!ok)
        return nullptr;
    // A document without SET_SEEDS still gives a set with usable seeds; a SET_SEEDS block that
    // fails to read fails the set instead.
    if (!seedsRead)
        SetFreshSolutionSeeds(*set->Seeds());
    for (const QDomElement &features : std::as_const(additives))
        set->AdditiveOwner()->ReadAdditivesXML(features);
    // This is cleared last, after every setter above has run, so that a freshly read set starts
    // out unmodified.
    set->SetModified(false);
    return IListOfElementsPtr(set.get());
}

IListOfWastesPtr parseWastes(const QDomElement &aList)
{
    IPtr<TListOfWastes> wastes = New<TListOfWastes>();
    const bool ok = ParseXmlLevel(aList, kWasteListPrefix, [&](const QString &aName, const QDomElement &aChild) {
        if (aName != u"WASTE")
            return true;
        const ICutWastePtr waste = ParseWaste(aChild);
        if (!waste)
            return false;
        wastes->Add(waste);
        return true;
    });
    if (!ok)
        return nullptr;
    wastes->SetModified(false);
    return IListOfWastesPtr(wastes.get());
}

// QFileInfo gives an invalid birth time where the file system does not record one; the last
// modification time then stands in as the creation time.
QDateTime creationTimeOf(const QFileInfo &aInfo)
{
    const QDateTime birth = aInfo.birthTime();
    return birth.isValid() ? birth : aInfo.lastModified();
}

// Only positive counts add up, so a bad count cannot lower the total: counts 3, 0, -2 and 5 give
// 8. The sum is 64-bit, so many large int counts cannot overflow it.
std::int64_t piecesOf(const IListOfElements &aSet)
{
    std::int64_t pieces = 0;
    for (int i = 0; i < aSet.Count(); ++i)
        if (const ICutElementPtr element = aSet.GetElement(i); element && element->GetCount() > 0)
            pieces += element->GetCount();
    return pieces;
}

} // namespace

// A list that is both kinds gets both parts; a list that is neither gives a BODY holding only the
// two version leaves.
QByteArray WriteSetXml(const IListOfItems &aList, bool aWithSeeds, bool aHashSaveSuccess)
{
    IPtr<CXMLTagger> tagger = New<CXMLTagger>(true);
    tagger->OpenTag(QStringLiteral("BODY"));
    tagger->Element(QStringLiteral("NR_XML_Version"), QStringLiteral("4"));
    tagger->Element(QStringLiteral("File_Version"), XmlInt(ProgramVersionNumber()));
    if (const auto *set = dynamic_cast<const IListOfElements *>(&aList))
        writeSet(*tagger, *set, aWithSeeds, aHashSaveSuccess);
    if (const auto *wastes = dynamic_cast<const IListOfWastes *>(&aList))
        writeWastes(*tagger, *wastes);
    tagger->CloseTag(QStringLiteral("BODY"));
    return tagger->GetText();
}

// The root must be BODY, and the version leaves must read as integers although their values are
// not kept. A repeated SET_OF_ELEMENTS or LIST_OF_PRODUCTION_WASTE replaces the earlier one. A
// document holding neither part still yields content, with both pointers null.
std::optional<TSetXmlContent> ParseSetXml(const QByteArray &aDocument)
{
    QDomDocument document;
    if (!LoadXmlDocument(aDocument, document))
        return std::nullopt;
    const QDomElement root = document.documentElement();
    if (root.tagName() != u"BODY") {
        LogXmlLevelFailure(kRootPrefix, 0);
        return std::nullopt;
    }
    TSetXmlContent content;
    const bool ok = ParseXmlLevel(root, kRootPrefix, [&](const QString &aName, const QDomElement &aChild) {
        if (aName == u"NR_XML_Version" || aName == u"File_Version") {
            int version = 0;
            return LeafInt(aChild, version);
        }
        if (aName == u"SET_OF_ELEMENTS") {
            content.Set = parseSet(aChild);
            return bool(content.Set);
        }
        if (aName == u"LIST_OF_PRODUCTION_WASTE") {
            content.Wastes = parseWastes(aChild);
            return bool(content.Wastes);
        }
        return true;
    });
    if (!ok)
        return std::nullopt;
    return content;
}

// A document that reads but holds only an off-cut list is rejected as not a set file. The piece
// limit is checked before any file information is stamped, so a rejected set is never changed.
IListOfElementsPtr ReadSetXmlFile(const QString &aPath)
{
    QString unreadable;
    const std::optional<QByteArray> bytes = ReadLibraryFile(aPath, &unreadable);
    if (!bytes) {
        ReportSkippedFile(kErrorSetXmlRead, aPath, unreadable);
        return nullptr;
    }
    const std::optional<TSetXmlContent> content = ParseSetXml(*bytes);
    if (!content || !content->Set) {
        ReportSkippedFile(kErrorSetXmlRead, aPath, ResString(TResString::LoadNotASetFile));
        return nullptr;
    }
    if (piecesOf(*content->Set) > kMaxPiecesInSet) {
        ReportSkippedFile(kErrorSetXmlRead, aPath, ResString(TResString::LoadTooManyPieces));
        return nullptr;
    }
    const QFileInfo info(aPath);
    const IListOfElementsPtr set = content->Set;
    set->SetFileNameXML(info.completeBaseName());
    set->SetFileLastModificationTime(DateTimeValue(info.lastModified()));
    set->SetFileCreationTime(DateTimeValue(creationTimeOf(info)));
    return set;
}

} // namespace kestrix
