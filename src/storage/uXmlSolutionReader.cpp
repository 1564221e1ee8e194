/*
 * Rebuilds a cut solution from a solution document in two phases. First the SOLUTION level is
 * walked, and its values, sheet material and settings, the tool and the task are collected into
 * TSolutionParts, while only the element of the first CUT_SCHEME_LIST is kept. Then the solution
 * is made, the task gets its sheet and tool by identifier (with rebuilt ones kept by TReadCutTask
 * as a fallback), and only after that are the schemes read, because each scheme looks up materials
 * and elements in the task. Leaf children are read through parseFields tables that write into
 * locals, so an object is only built once its level has read in full. Cut trees go through
 * TTreeReader, which follows chains of right-hand parts in a loop and caps the depth at
 * kMaxTreeDepth.
 */
#include "storage/uXmlSolutionDocument.h"

#include "model/uCutItem.h"
#include "model/uCutTool.h"
#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"
#include "model/uSheetSettings.h"
#include "model/uStorageSheet.h"
#include "storage/uErrorLogFile.h"
#include "storage/uXmlItems.h"

#include <QDomDocument>

#include <optional>
#include <vector>

namespace kestrix {

namespace {

// Each prefix names its level in the code-31 log line and is followed there by the index of the
// failing child.
const QString kRootPrefix = QStringLiteral("ParseCutSolutionRootNode");
const QString kBodyPrefix = QStringLiteral("ParseCutSolutionBody nr ");
const QString kValuesPrefix = QStringLiteral("ParseSolutionValues nr ");
const QString kSheetPrefix = QStringLiteral("ParseSolutionSheet nr ");
const QString kSettingsPrefix = QStringLiteral("Parse sheet settings nr ");
const QString kPreCutPrefix = QStringLiteral("Parse preCut values nr ");
const QString kStripBasePrefix = QStringLiteral("Parse Strip Base Value");
const QString kAutoWastePrefix = QStringLiteral("ParseAutoWasteValues nr ");
const QString kProportionalPrefix = QStringLiteral("ParseWasteProportional nr ");
const QString kMaxMaterialPrefix = QStringLiteral("ParseMaxMaterial nr ");
const QString kToolPrefix = QStringLiteral("ParseSolutionCutTool nr ");
const QString kTaskPrefix = QStringLiteral("ParseCutTask nr ");
const QString kTaskElementsPrefix = QStringLiteral("Parse Elements in CutTask nr ");
const QString kTaskMaterialsPrefix = QStringLiteral("Parse Materials in CutTask nr ");
const QString kSchemeListPrefix = QStringLiteral("ParseSolutionCutSchemeList nr ");
const QString kSchemePrefix = QStringLiteral("ParseCutScheme nr ");
const QString kSchemeValuesPrefix = QStringLiteral("ParseSchemeValues nr ");
const QString kCutPrefix = QStringLiteral("ParseCutNode nr ");
// These two are logged with the missing identifier appended; they mark a fallback, not a failure,
// and reading goes on.
const QString kNoSheet = QStringLiteral("ParseCutSolutionBody plus no exist Sheet ");
const QString kNoTool = QStringLiteral("ParseCutSolutionBody plus no exist CutTool ");

// Deeper trees than this are not cut trees: the tree code recurses once per level.
constexpr int kMaxTreeDepth = 10000;

// The task of a read solution: the library's sheet and tool when it still holds them, otherwise the
// ones rebuilt from the document.
class TReadCutTask : public TCutTask
{
public:
    // The base task's answer wins, and the kept sheet is returned only when that answer is null.
    // The kept sheet is set only by attachSheet, and only for a rebuilt sheet.
    IStorageSheetPtr GetStorageSheet() const override
    {
        const IStorageSheetPtr listed = TCutTask::GetStorageSheet();
        return listed ? listed : fOwnSheet;
    }
    ICutToolPtr GetCutTool() const override
    {
        const ICutToolPtr listed = TCutTask::GetCutTool();
        return listed ? listed : fOwnTool;
    }
    void KeepSheet(const IStorageSheetPtr &aSheet) { fOwnSheet = aSheet; }
    void KeepTool(const ICutToolPtr &aTool) { fOwnTool = aTool; }

private:
    // Both stay null unless the document's sheet or tool had to be rebuilt; these references keep
    // the rebuilt objects alive for the task.
    IStorageSheetPtr fOwnSheet;
    ICutToolPtr fOwnTool;
};

// ---- Reading ----------------------------------------------------------------------------------------

// Reads the children of a level into fields: each entry names a child and how its text converts.
using TLeafReader = std::function<bool(const QDomElement &)>;

// One row of a parseFields table: a child name compared with each child's name, and a reader that
// converts the child's text into a bound variable.
struct TLeafField
{
    const char16_t *Name;
    TLeafReader Read;
};

// The first row whose name matches reads the child, and a conversion failure fails the level.
// Names found in no row go to aOthers, which handles the nested levels, or are ignored when there
// is none. A repeated leaf is read again and overwrites the earlier value.
bool parseFields(const QDomElement &aLevel, const QString &aPrefix, const std::vector<TLeafField> &aFields,
                 const TXmlChildVisitor &aOthers = {})
{
    return ParseXmlLevel(aLevel, aPrefix, [&](const QString &aName, const QDomElement &aChild) {
        for (const TLeafField &field : aFields)
            if (aName == QStringView(field.Name))
                return field.Read(aChild);
        return aOthers ? aOthers(aName, aChild) : true;
    });
}

// Each reader holds a reference to aField. The tables are used only within the parseFields call
// that builds them, while the referenced locals are still alive.
TLeafReader intField(int &aField)
{
    return [&aField](const QDomElement &aLeaf) { return LeafInt(aLeaf, aField); };
}
TLeafReader int64Field(std::int64_t &aField)
{
    return [&aField](const QDomElement &aLeaf) { return LeafInt64(aLeaf, aField); };
}
TLeafReader boolField(bool &aField)
{
    return [&aField](const QDomElement &aLeaf) { return LeafBool(aLeaf, aField); };
}
TLeafReader realField(double &aField)
{
    return [&aField](const QDomElement &aLeaf) { return LeafReal(aLeaf, aField); };
}
TLeafReader textField(QString &aField)
{
    return [&aField](const QDomElement &aLeaf) { return LeafText(aLeaf, aField); };
}
TLeafReader guidField(QUuid &aField)
{
    return [&aField](const QDomElement &aLeaf) { return LeafGuid(aLeaf, aField); };
}
// Fails when the leaf holds more than text or when the text is not a value of the enumeration; the
// field then keeps its previous value.
template <class T>
TLeafReader enumField(T &aField, bool (*aParse)(const QString &, T &))
{
    return [&aField, aParse](const QDomElement &aLeaf) {
        QString text;
        return LeafText(aLeaf, text) && aParse(text, aField);
    };
}

// Missing children leave their fields as the caller set them, so aAddCurf keeps the caller's true
// when AddCurfWidthToBase is absent.
bool parsePreCuts(const QDomElement &aLevel, TPreCutValues &aValues, bool &aAddCurf)
{
    return parseFields(aLevel, kPreCutPrefix,
                       {{u"Left_precut", intField(aValues.LeftWidth)},
                        {u"Right_precut", intField(aValues.RightWidth)},
                        {u"Top_precut", intField(aValues.TopWidth)},
                        {u"Bottom_precut", intField(aValues.BottomWidth)},
                        {u"AddCurfWidthToBase", boolField(aAddCurf)}});
}

// WASTE_PROPORTIONAL is the only nested level here; it arrives through the aOthers hook and fills
// the ratio fields in the same values.
bool parseAutoWaste(const QDomElement &aLevel, TSheetAutoWasteValues &aValues)
{
    const auto proportional = [&](const QString &aName, const QDomElement &aChild) {
        if (aName != u"WASTE_PROPORTIONAL")
            return true;
        return parseFields(aChild, kProportionalPrefix,
                           {{u"Waste_PROP_nominator", intField(aValues.NominatorRelation)},
                            {u"Waste_PROP_denominator", intField(aValues.DeNominatorRelation)}});
    };
    return parseFields(aLevel, kAutoWastePrefix,
                       {{u"Use_auto_waste", boolField(aValues.UseWasteAutomat)},
                        {u"Use_Area_criterium", boolField(aValues.UseAreaCriterium)},
                        {u"Use_Percent_criterium", boolField(aValues.UsePrecentCriterium)},
                        {u"Use_Proportional_criterium", boolField(aValues.UseProportionalCriterium)},
                        {u"Waste_area", realField(aValues.SufWasteArea)},
                        {u"Waste_precent", intField(aValues.SufWastePrecent)}},
                       proportional);
}

// Everything is read into locals first, and the settings object is created only when the whole
// level reads, so a failing level builds nothing. Missing children fall back to the defaults
// above: both curf flags true, the other flags false and the numbers zero. The two pre-cut blocks
// share one reader but fill separate values and flags.
ISheetSettingsPtr parseSheetSettings(const QDomElement &aLevel)
{
    bool registry = false;
    bool structure = false;
    bool useWasteStorage = false;
    double percent = 0;
    TPreCutValues sheetPreCuts;
    TPreCutValues wastePreCuts;
    bool addCurfToSheet = true;
    bool addCurfToWaste = true;
    int stripBase = 0;
    TSheetAutoWasteValues autoWaste;
    const auto nested = [&](const QString &aName, const QDomElement &aChild) {
        if (aName == u"PRE_CUT_VALUES")
            return parsePreCuts(aChild, sheetPreCuts, addCurfToSheet);
        if (aName == u"WASTE_PRE_CUT_VALUES")
            return parsePreCuts(aChild, wastePreCuts, addCurfToWaste);
        if (aName == u"RIP_PRE_CUT_VALUES")
            return parseFields(aChild, kStripBasePrefix, {{u"Strip_Base_Value", intField(stripBase)}});
        if (aName == u"AUTO_WASTE")
            return parseAutoWaste(aChild, autoWaste);
        return true;
    };
    const bool ok = parseFields(aLevel, kSettingsPrefix,
                                {{u"Use_Sheet_Registry", boolField(registry)},
                                 {u"Sheet_Structur", boolField(structure)},
                                 {u"Use_Waste_Storage", boolField(useWasteStorage)},
                                 {u"Waste_Storage_Precent", realField(percent)}},
                                nested);
    if (!ok)
        return nullptr;
    IPtr<TSheetSettings> settings = New<TSheetSettings>();
    settings->SetUseSheetRegistry(registry);
    settings->SetSheetStructur(structure);
    settings->SetUseWasteStorage(useWasteStorage);
    settings->SetWasteStoragePrecent(percent);
    settings->SetSheetPreCutValues(sheetPreCuts);
    settings->SetWastePreCutValues(wastePreCuts);
    settings->SetAddCurfWidthToSheetBase(addCurfToSheet);
    settings->SetAddCurfWidthToWasteBase(addCurfToWaste);
    settings->SetStripBaseValue(stripBase);
    settings->SetAutoWasteValues(autoWaste);
    return ISheetSettingsPtr(settings.get());
}

// What the SOLUTION level holds before the solution is put together: the sheet and the tool are
// needed by the task, and the task's elements and materials by the schemes.
struct TSolutionParts
{
    // This stays otPercent when the document gives no Optimalization_Type.
    TOptimalizationType Optimalization = otPercent;
    TSolutionValues Values;
    TMaterialSize MaxMaterial;
    bool CurfWasAddToBaseS = false;
    bool CurfWasAddToBaseW = false;
    // The sheet material and settings are used only when the sheet has to be rebuilt in
    // attachSheet.
    ICutMaterialPtr SheetMaterial;
    ISheetSettingsPtr SheetSettings;
    // This is the tool as written in CUT_TOOL; it is used only when the library lacks the task's
    // tool, and it is null when the document has no CUT_TOOL.
    IPtr<TCutTool> Tool;
    // This is null when there is no CUT_TASK; the solution then gets no task and no sheet or tool
    // is attached.
    IPtr<TReadCutTask> Task;
    // Both identifiers come from the task level, and a null one attaches nothing.
    QUuid SheetGuid;
    QUuid ToolGuid;
    // Only the first list is kept, because it cannot be read until the task is attached.
    QDomElement SchemeList;
};

// Solution_Trash_Percent and the other values fill the parts' TSolutionValues in place; the
// optimisation type goes to its own field.
bool parseSolutionValues(const QDomElement &aLevel, TSolutionParts &aParts)
{
    TSolutionValues &values = aParts.Values;
    return parseFields(aLevel, kValuesPrefix,
                       {{u"Optimalization_Type", enumField(aParts.Optimalization, ParseXmlOptimalizationType)},
                        {u"Solution_Trash_Percent", realField(values.SolutionTrashPercent)},
                        {u"Solution_Yield_Percent", realField(values.SolutionYieldPercent)},
                        {u"Material_Count", intField(values.MaterialCount)},
                        {u"Sheet_Count", intField(values.SheetCount)},
                        {u"Cut_Count", intField(values.CutCount)},
                        {u"Cut_Lenght", int64Field(values.CutLenght)},
                        {u"Package_Count", intField(values.PackageCount)}});
}

// Only the material, the settings and the maximum size are kept from SHEET, and a repeated
// MATERIAL or SHEET_SETTINGS replaces the earlier one. A MATERIAL or settings block that does not
// read fails the level.
bool parseSheet(const QDomElement &aLevel, TSolutionParts &aParts)
{
    return ParseXmlLevel(aLevel, kSheetPrefix, [&](const QString &aName, const QDomElement &aChild) {
        if (aName == u"MATERIAL") {
            aParts.SheetMaterial = ParseMaterial(aChild);
            return bool(aParts.SheetMaterial);
        }
        if (aName == u"SHEET_SETTINGS") {
            aParts.SheetSettings = parseSheetSettings(aChild);
            return bool(aParts.SheetSettings);
        }
        if (aName == u"MAX_MATERIAL_SIZE")
            return parseFields(aChild, kMaxMaterialPrefix,
                               {{u"Width", intField(aParts.MaxMaterial.Width)},
                                {u"Height", intField(aParts.MaxMaterial.Height)}});
        return true;
    });
}

// As with sheet settings, the tool is created only when every field has read. A later CUT_TOOL
// replaces an earlier one, and missing fields stay at the defaults above.
bool parseTool(const QDomElement &aLevel, TSolutionParts &aParts)
{
    TCutStripeKind stripes = cskNone;
    int kerf = 0;
    int maxDistance = 0;
    int minWidth = 0;
    int maxWidth = 0;
    bool multiScheme = false;
    bool packet = false;
    const bool ok = parseFields(aLevel, kToolPrefix,
                                {{u"Tool_Cut_Stripe_Kind", enumField(stripes, ParseXmlStripeKind)},
                                 {u"Tool_Cruf_Width", intField(kerf)},
                                 {u"Tool_Cruf_Max_Distance", intField(maxDistance)},
                                 {u"Tool_Cruf_Min_Width_Distance", intField(minWidth)},
                                 {u"Tool_Cruf_Max_Width_Distance", intField(maxWidth)},
                                 {u"Tool_Multi_Scheme_cutting", boolField(multiScheme)},
                                 {u"Tool_Packet_Cutting", boolField(packet)}});
    if (!ok)
        return false;
    aParts.Tool = New<TCutTool>();
    aParts.Tool->SetCutStripeKind(stripes);
    aParts.Tool->SetCurfWidth(kerf);
    aParts.Tool->SetMaxDistanceOfCut(maxDistance);
    aParts.Tool->SetMinWidthCutDistance(minWidth);
    aParts.Tool->SetMaxWidthCutDistance(maxWidth);
    aParts.Tool->SetMultiSchemeCutting(multiScheme);
    aParts.Tool->SetPacketCutting(packet);
    return true;
}

// A new task is made for each CUT_TASK level, so a repeated level replaces the earlier task.
// Elements and materials are added in document order as they read, and the first one that fails
// fails the task. Name, precision and additive features are applied only after the whole level has
// succeeded.
bool parseTask(const QDomElement &aLevel, TSolutionParts &aParts)
{
    IPtr<TReadCutTask> task = New<TReadCutTask>();
    QString name;
    TOverPrecisionAction action = opaDoNothing;
    int precision = 0;
    QList<QDomElement> additives;
    const auto nested = [&](const QString &aName, const QDomElement &aChild) {
        if (aName == u"ELEMENTS")
            return ParseXmlLevel(aChild, kTaskElementsPrefix, [&](const QString &aItem, const QDomElement &aElement) {
                if (aItem != u"ELEMENT")
                    return true;
                const ICutElementPtr element = ParseElement(aElement);
                if (element)
                    task->AddElement(element);
                return bool(element);
            });
        if (aName == u"MATERIALS")
            return ParseXmlLevel(aChild, kTaskMaterialsPrefix, [&](const QString &aItem, const QDomElement &aMaterial) {
                if (aItem != u"MATERIAL")
                    return true;
                const ICutMaterialPtr material = ParseMaterial(aMaterial);
                if (material)
                    task->AddMaterial(material);
                return bool(material);
            });
        if (aName == u"XML_TAG_CUT_TASK_SEEDS")
            return ParseSeeds(aChild, *task->GetSeeds());
        if (aName == u"ADDITIVES_FEATURES")
            additives.append(aChild);
        return true;
    };
    const bool ok = parseFields(aLevel, kTaskPrefix,
                                {{u"CutTask_Name", textField(name)},
                                 {u"CutTask_Sheet_GUID", guidField(aParts.SheetGuid)},
                                 {u"CutTask_CutTool_GUID", guidField(aParts.ToolGuid)},
                                 {u"CutTask_Over_Machine_Precision_Action", enumField(action, ParseXmlOverPrecisionAction)},
                                 {u"CutTask_Machine_Precision_From_MM", intField(precision)}},
                                nested);
    if (!ok)
        return false;
    task->SetName(name);
    task->SetOverMachinePrecisionAction(action);
    task->SetMachinePrecisionFromMM(precision);
    for (const QDomElement &features : std::as_const(additives))
        task->AdditiveOwner()->ReadAdditivesXML(features);
    aParts.Task = task;
    return true;
}

// ---- Cut trees --------------------------------------------------------------------------------------

class TTreeReader
{
public:
    // aTask may be null, and then no leaf can share a task element.
    TTreeReader(TCutScheme &aScheme, const ICutTask *aTask) : fScheme(aScheme), fTask(aTask) {}

    // Reads a CUT, ELEMENT or WASTE node into aSlot. The chain of second parts is followed in a loop;
    // on a failure every cut of the chain logs the index of its second part, as a recursion would.
    bool Node(QDomElement aNode, TNodeSlot &aSlot, int aDepth)
    {
        // chain records the child index of each right part followed; on failure these are logged
        // innermost first, as the unwinding of a recursion would log them.
        std::vector<int> chain;
        TNodeSlot *slot = &aSlot;
        while (aNode.tagName() == u"CUT") {
            // The bound counts the levels of left recursion plus the right steps already taken in
            // this loop. For example, with aDepth 2 and three right steps behind it, a further CUT
            // checks 5 against the limit.
            if (aDepth + int(chain.size()) > kMaxTreeDepth)
                return failChain(chain);
            auto cut = std::make_unique<TCutSchemeCutNode>(&fScheme);
            QDomElement left;
            QDomElement right;
            if (!cutAttributes(aNode, *cut) || !parts(aNode, left, right))
                return failChain(chain);
            TCutSchemeCutNode *raw = cut.get();
            *slot = std::move(cut);
            // Only left parts recurse, so the stack grows with the left depth, while the right
            // chain stays in this frame.
            if (!left.isNull() && !Node(left, raw->LeftSlot(), aDepth + int(chain.size()) + 1)) {
                LogXmlLevelFailure(kCutPrefix, XmlChildIndex(left));
                return failChain(chain);
            }
            // A cut with one part, or with none, is accepted; the missing slot stays empty.
            if (right.isNull())
                return true;
            // The index is recorded before descending, so that if the descent fails this cut's
            // right part appears in the log.
            chain.push_back(XmlChildIndex(right));
            slot = &raw->RightSlot();
            aNode = right;
        }
        // This is reached either for a node that is not a CUT, or at the end of a right chain.
        return leaf(aNode, *slot) || failChain(chain);
    }

private:
    // Logs from the deepest cut of the chain outward, then reports failure so that callers can
    // chain it with ||.
    static bool failChain(const std::vector<int> &aChain)
    {
        for (auto index = aChain.rbegin(); index != aChain.rend(); ++index)
            LogXmlLevelFailure(kCutPrefix, *index);
        return false;
    }

    // An absent attribute keeps the caller's default and succeeds; a present one that does not
    // convert fails.
    static bool intAttribute(const QDomElement &aNode, const QString &aName, int &aValue)
    {
        return !aNode.hasAttribute(aName) || ParseXmlInt(aNode.attribute(aName), aValue);
    }

    // Defaults are distance 0, horizontal, and a 1 by 1 packet. isBasingCut is true only when the
    // attribute reads exactly "1"; when it is absent or holds other text the result is false, and
    // that never fails.
    static bool cutAttributes(const QDomElement &aNode, TCutSchemeCutNode &aCut)
    {
        int distance = 0;
        TCutOrientation orientation = coHorizontal;
        int packetX = 1;
        int packetY = 1;
        const QString orientationName = QStringLiteral("orientation");
        if (!intAttribute(aNode, QStringLiteral("distance"), distance)
            || (aNode.hasAttribute(orientationName) && !ParseXmlOrientation(aNode.attribute(orientationName), orientation))
            || !intAttribute(aNode, QStringLiteral("PacketXQty"), packetX)
            || !intAttribute(aNode, QStringLiteral("PacketYQty"), packetY))
            return false;
        aCut.SetDistance(distance);
        aCut.SetOrientation(orientation);
        aCut.SetIsBaseCut(ParseXmlBool(aNode.attribute(QStringLiteral("isBasingCut"))));
        aCut.SetPacketXMul(packetX);
        aCut.SetPacketYMul(packetY);
        return true;
    }

    static bool isNodeName(const QString &aName)
    {
        return aName == u"CUT" || aName == u"ELEMENT" || aName == u"WASTE";
    }

    // The two parts of a cut, told apart by their case; a part given twice or without its side fails.
    static bool parts(const QDomElement &aCut, QDomElement &aLeft, QDomElement &aRight)
    {
        return ParseXmlLevel(aCut, kCutPrefix, [&](const QString &aName, const QDomElement &aChild) {
            if (!isNodeName(aName))
                return true;
            const QString side = aChild.attribute(kCutNodeCaseAttribute);
            // For a side that is neither case, part refers to aRight, but the check below rejects
            // the child before anything is stored.
            QDomElement &part = side == kCutNodeLeftCase ? aLeft : aRight;
            if ((side != kCutNodeLeftCase && side != kCutNodeRightCase) || !part.isNull())
                return false;
            part = aChild;
            return true;
        });
    }

    // Any node that is not WASTE is read as an element. An element must carry an index attribute
    // that reads as an integer, or be missing one, but the value only validates and is not stored.
    // rotated, like isBasingCut, is true only for exactly "1".
    bool leaf(const QDomElement &aNode, TNodeSlot &aSlot)
    {
        if (aNode.tagName() == u"WASTE") {
            const ICutWastePtr waste = ParseWaste(aNode);
            if (waste)
                aSlot = std::make_unique<TCutSchemeWasteNode>(&fScheme, waste);
            return bool(waste);
        }
        int index = 0;
        if (!intAttribute(aNode, QStringLiteral("index"), index))
            return false;
        const ICutElementPtr element = ParseElement(aNode);
        if (!element)
            return false;
        const bool rotated = ParseXmlBool(aNode.attribute(QStringLiteral("rotated")));
        aSlot = std::make_unique<TCutSchemeElementNode>(&fScheme, taskElementLike(element), rotated);
        return true;
    }

    // The leaves of a built solution share the task's elements; a read one does the same when the task
    // holds an equal element, so that both tell of one element.
    ICutElementPtr taskElementLike(const ICutElementPtr &aElement) const
    {
        // The first equal element in the task's list is returned, otherwise the read element
        // itself. The scan is linear, so each leaf costs time in proportion to the task's size.
        const IListOfElementsPtr elements = fTask ? fTask->GetElements() : nullptr;
        for (int i = 0; elements && i < elements->Count(); ++i) {
            const ICutElementPtr candidate = elements->GetElement(i);
            if (candidate && candidate->CompareMeTo(aElement.get(), true, true, true))
                return candidate;
        }
        return aElement;
    }

    TCutScheme &fScheme;
    const ICutTask *fTask;
};

// Only the first CUT, ELEMENT or WASTE child becomes the root, and later ones are ignored. The
// depth count starts at 0.
bool parseCuts(const QDomElement &aCuts, TCutScheme &aScheme, const ICutTask *aTask)
{
    TTreeReader reader(aScheme, aTask);
    bool rootRead = false;
    return ParseXmlLevel(aCuts, kCutPrefix, [&](const QString &aName, const QDomElement &aChild) {
        if (rootRead || (aName != u"CUT" && aName != u"ELEMENT" && aName != u"WASTE"))
            return true;
        rootRead = true;
        return reader.Node(aChild, aScheme.RootSlot(), 0);
    });
}

// Returns the task's material with the same name, width, height and matrix flag. Otherwise a new
// one is made whose count is the scheme count: a task without a matching 2800 by 2070 material,
// with Scheme_Count 4, gives a new material of count 4.
ICutMaterialPtr schemeMaterial(const ICutTask *aTask, const QString &aName, int aWidth, int aHeight, bool aIsMatrix,
                               int aCount)
{
    for (int i = 0; aTask && i < aTask->GetMaterialCount(); ++i) {
        const ICutMaterialPtr material = aTask->GetMaterial(i);
        if (material && material->GetName() == aName && material->GetWidth() == aWidth
            && material->GetHeight() == aHeight && material->GetIsMatrix() == aIsMatrix)
            return material;
    }
    return ICutMaterialPtr(New<TCutMaterial>(aName, aWidth, aHeight, aCount, aIsMatrix));
}

// Leaves are read into locals, and only the first CUTS element is kept. The precision and
// over-precision action are needed by the constructor, so the scheme is made only after the whole
// level has read.
ICutSchemePtr parseScheme(const QDomElement &aLevel, const ICutTask *aTask)
{
    QString name;
    int width = 0;
    int height = 0;
    bool isMatrix = false;
    TOverPrecisionAction action = opaDoNothing;
    int precision = 0;
    TSchemeValues values;
    QDomElement cuts;
    const auto nested = [&](const QString &aName, const QDomElement &aChild) {
        if (aName == u"SCHEME_VALUES")
            return parseFields(aChild, kSchemeValuesPrefix,
                               {{u"Scheme_Count", intField(values.Count)},
                                {u"Scheme_Trash_Percent", realField(values.TrashPercent)},
                                {u"Scheme_Trash_Curf_Precent", realField(values.TrashCurfPercent)},
                                {u"Cut_Count", intField(values.CutCount)},
                                {u"Cut_Lenght", int64Field(values.CutLenght)},
                                {u"Package_Count", intField(values.PackageCount)},
                                {u"Scheme_Formats_Area", realField(values.FormatsArea)},
                                {u"Scheme_MaxCutLevel", intField(values.MaxCutLevel)}});
        if (aName == u"CUTS" && cuts.isNull())
            cuts = aChild;
        return true;
    };
    const bool ok = parseFields(aLevel, kSchemePrefix,
                                {{u"Scheme_name", textField(name)},
                                 {u"Material_width", intField(width)},
                                 {u"Material_height", intField(height)},
                                 {u"Material_IsMatrix", boolField(isMatrix)},
                                 {u"CutTask_Over_Machine_Precision_Action", enumField(action, ParseXmlOverPrecisionAction)},
                                 {u"CutTask_Machine_Precision_From_MM", intField(precision)}},
                                nested);
    if (!ok)
        return nullptr;
    IPtr<TCutScheme> scheme = New<TCutScheme>(precision, action);
    scheme->SetMaterial(schemeMaterial(aTask, name, width, height, isMatrix, values.Count));
    scheme->SetSchemeValues(values);
    // The tree needs the scheme made first, so it is read after the scheme's other children.
    if (!cuts.isNull() && !parseCuts(cuts, *scheme, aTask)) {
        LogXmlLevelFailure(kSchemePrefix, XmlChildIndex(cuts));
        return nullptr;
    }
    return ICutSchemePtr(scheme.get());
}

// The task pointer is taken once and may be null for a solution without a task. Schemes are added
// in order, and the first one that fails fails the list.
bool parseSchemeList(const QDomElement &aLevel, TCutSolution &aSolution)
{
    const ICutTask *task = aSolution.GetCutTask().get();
    return ParseXmlLevel(aLevel, kSchemeListPrefix, [&](const QString &aName, const QDomElement &aChild) {
        if (aName != u"SCHEME")
            return true;
        const ICutSchemePtr scheme = parseScheme(aChild, task);
        if (scheme)
            aSolution.AddScheme(scheme);
        return bool(scheme);
    });
}

// The library's sheet, or one rebuilt from the document when the library no longer holds it (returned).
IPtr<TStorageSheet> attachSheet(TSolutionParts &aParts)
{
    // This returns null both when the task names no sheet and when the library still holds it; a
    // non-null return always means a rebuilt sheet, which attachTool then links to the tool.
    TReadCutTask &task = *aParts.Task;
    if (aParts.SheetGuid.isNull())
        return nullptr;
    const IListOfStorageSheetsPtr sheets = GlobalStorageSheets();
    if (const IStorageSheetPtr listed = sheets ? sheets->StorageSheet(aParts.SheetGuid) : nullptr) {
        task.SetStorageSheet(listed);
        return nullptr;
    }
    WriteErrorLog(kErrorXmlParse, kNoSheet + XmlGuid(aParts.SheetGuid));
    // The rebuilt sheet takes the document's identifier, along with its material and settings when
    // SHEET gave them. It is set on the task and also kept by it, and it is not added to the
    // library.
    IPtr<TStorageSheet> sheet = New<TStorageSheet>(true, false);
    sheet->SetSheetGUID(aParts.SheetGuid);
    if (aParts.SheetMaterial)
        sheet->SetMaterial(aParts.SheetMaterial);
    if (aParts.SheetSettings)
        sheet->SetSettings(aParts.SheetSettings);
    task.SetStorageSheet(sheet);
    task.KeepSheet(sheet);
    return sheet;
}

void attachTool(TSolutionParts &aParts, TStorageSheet *aRebuiltSheet)
{
    TReadCutTask &task = *aParts.Task;
    if (aParts.ToolGuid.isNull())
        return;
    const IListOfCutToolsPtr tools = GlobalCutTools();
    if (const ICutToolPtr listed = tools ? tools->GetCutToolGUID(aParts.ToolGuid) : nullptr) {
        task.SetCutTool(listed);
        return;
    }
    WriteErrorLog(kErrorXmlParse, kNoTool + XmlGuid(aParts.ToolGuid));
    // The tool read from CUT_TOOL is adopted itself and given the task's identifier; without
    // CUT_TOOL a default tool is used.
    IPtr<TCutTool> tool = aParts.Tool ? aParts.Tool : New<TCutTool>();
    tool->SetGUID(aParts.ToolGuid);
    task.SetCutTool(tool);
    task.KeepTool(tool);
    // A rebuilt sheet is cut with the rebuilt tool.
    if (aRebuiltSheet)
        aRebuiltSheet->SetCutTool(tool);
}

// Values and the parts of the solution are gathered first, and the solution object is created only
// when the level reads. attachSheet must come before attachTool so that a rebuilt sheet can be
// given the rebuilt tool.
ICutSolutionPtr parseSolution(const QDomElement &aLevel, std::int32_t aFileVersion)
{
    TSolutionParts parts;
    int schemeListIndex = 0;
    const bool ok = ParseXmlLevel(aLevel, kBodyPrefix, [&](const QString &aName, const QDomElement &aChild) {
        if (aName == u"SOLUTION_VALUES")
            return parseSolutionValues(aChild, parts);
        if (aName == u"SHEET")
            return parseSheet(aChild, parts);
        if (aName == u"Solution_Curf_Was_Add_To_SheetBaseWidth")
            return LeafBool(aChild, parts.CurfWasAddToBaseS);
        if (aName == u"Solution_Curf_Was_Add_To_WasteBaseWidth")
            return LeafBool(aChild, parts.CurfWasAddToBaseW);
        if (aName == u"CUT_TOOL")
            return parseTool(aChild, parts);
        if (aName == u"CUT_TASK")
            return parseTask(aChild, parts);
        // The index is remembered so that a failing scheme list can be logged under the body
        // prefix after the walk has finished.
        if (aName == u"CUT_SCHEME_LIST" && parts.SchemeList.isNull()) {
            parts.SchemeList = aChild;
            schemeListIndex = XmlChildIndex(aChild);
        }
        return true;
    });
    if (!ok)
        return nullptr;
    // The document's File_Version goes to the constructor, and it is 0 when the document lacked
    // that leaf.
    IPtr<TCutSolution> solution = New<TCutSolution>(aFileVersion);
    solution->SetOptimalization(parts.Optimalization);
    solution->SetSolutionValues(parts.Values);
    solution->SetMaxMaterial(parts.MaxMaterial);
    solution->SetCurfWasAddToBaseS(parts.CurfWasAddToBaseS);
    solution->SetCurfWasAddToBaseW(parts.CurfWasAddToBaseW);
    if (parts.Task) {
        const IPtr<TStorageSheet> rebuilt = attachSheet(parts);
        attachTool(parts, rebuilt.get());
        solution->SetCutTask(ICutTaskPtr(parts.Task.get()));
    }
    // The schemes share the task's elements and materials, so they are read once the task is there.
    if (!parts.SchemeList.isNull() && !parseSchemeList(parts.SchemeList, *solution)) {
        LogXmlLevelFailure(kBodyPrefix, schemeListIndex);
        return nullptr;
    }
    LayoutSolution(solution.get());
    return ICutSolutionPtr(solution.get());
}

} // namespace

ICutSolutionPtr ParseSolutionXml(const QByteArray &aDocument, bool *aNotLoaded)
{
    // The flag is cleared first, so every return leaves it set; it becomes true only when the
    // bytes do not load as XML.
    if (aNotLoaded)
        *aNotLoaded = false;
    QDomDocument document;
    if (!LoadXmlDocument(aDocument, document)) {
        if (aNotLoaded)
            *aNotLoaded = true;
        return nullptr;
    }
    const QDomElement root = document.documentElement();
    if (root.tagName() != u"BODY") {
        LogXmlLevelFailure(kRootPrefix, 0);
        return nullptr;
    }
    int fileVersion = 0;
    QDomElement solutionElement;
    // NR_XML_Version must read as an integer, but its value is dropped. Only the first SOLUTION
    // child is kept, and it is parsed after the walk so that File_Version is known wherever it
    // appears.
    const bool ok = ParseXmlLevel(root, kRootPrefix, [&](const QString &aName, const QDomElement &aChild) {
        if (aName == u"NR_XML_Version") {
            int version = 0;
            return LeafInt(aChild, version);
        }
        if (aName == u"File_Version")
            return LeafInt(aChild, fileVersion);
        if (aName == u"SOLUTION" && solutionElement.isNull())
            solutionElement = aChild;
        return true;
    });
    if (!ok)
        return nullptr;
    // A BODY without SOLUTION is logged under index 0, like a wrong root, since there is no child
    // to point at.
    if (solutionElement.isNull()) {
        LogXmlLevelFailure(kRootPrefix, 0);
        return nullptr;
    }
    const ICutSolutionPtr solution = parseSolution(solutionElement, fileVersion);
    if (!solution)
        LogXmlLevelFailure(kRootPrefix, XmlChildIndex(solutionElement));
    return solution;
}

} // namespace kestrix
