/*
 * Serializes a cut solution into XML bytes through an IXMLTagger. WriteSolutionXml opens BODY and
 * SOLUTION, then calls the helpers in a fixed order: solution values, sheet, the two curf flags,
 * tool, task and the scheme list. Each helper opens a tag, writes its elements and closes that
 * same tag, so the output nests correctly only if every OpenTag has a matching CloseTag in the
 * same helper. Cut trees in schemes are written by writeNode, which emits nested CUT tags and
 * element or waste leaves, each carrying a case attribute that tells which side of its parent cut
 * it belongs to.
 */
#include "storage/uXmlSolutionDocument.h"

#include "model/uCutItem.h"
#include "model/uCutTool.h"
#include "model/uListOfItems.h"
#include "model/uSheetSettings.h"
#include "model/uStorageSheet.h"
#include "storage/uXmlItems.h"

namespace kestrix {

namespace {

void writeSolutionValues(IXMLTagger &aTagger, const ICutSolution &aSolution)
{
    // Read once into a local, so every element below comes from the same result instead of calling
    // GetSolutionValues again.
    const TSolutionValues values = aSolution.GetSolutionValues();
    aTagger.OpenTag(QStringLiteral("SOLUTION_VALUES"));
    aTagger.Element(QStringLiteral("Optimalization_Type"), XmlOptimalizationType(aSolution.GetOptimalization()));
    aTagger.Element(QStringLiteral("Solution_Trash_Percent"), XmlReal(values.SolutionTrashPercent));
    aTagger.Element(QStringLiteral("Solution_Yield_Percent"), XmlReal(values.SolutionYieldPercent));
    aTagger.Element(QStringLiteral("Material_Count"), XmlInt(values.MaterialCount));
    aTagger.Element(QStringLiteral("Sheet_Count"), XmlInt(values.SheetCount));
    aTagger.Element(QStringLiteral("Cut_Count"), XmlInt(values.CutCount));
    aTagger.Element(QStringLiteral("Cut_Lenght"), XmlInt(values.CutLenght));
    aTagger.Element(QStringLiteral("Package_Count"), XmlInt(values.PackageCount));
    aTagger.CloseTag(QStringLiteral("SOLUTION_VALUES"));
}

// Used for both sheet and waste pre-cuts, so the tag name is passed in and both get the same child
// layout. The curf flag arrives as a separate argument because the settings supply it through its
// own getter, not inside TPreCutValues.
void writePreCuts(IXMLTagger &aTagger, const QString &aTag, const TPreCutValues &aValues, bool aAddCurf)
{
    aTagger.OpenTag(aTag);
    aTagger.Element(QStringLiteral("Left_precut"), XmlInt(aValues.LeftWidth));
    aTagger.Element(QStringLiteral("Right_precut"), XmlInt(aValues.RightWidth));
    aTagger.Element(QStringLiteral("Top_precut"), XmlInt(aValues.TopWidth));
    aTagger.Element(QStringLiteral("Bottom_precut"), XmlInt(aValues.BottomWidth));
    aTagger.Element(QStringLiteral("AddCurfWidthToBase"), XmlBool(aAddCurf));
    aTagger.CloseTag(aTag);
}

// The proportional criterium is written as two integers, a numerator and a denominator, inside
// their own nested tag within AUTO_WASTE.
void writeAutoWaste(IXMLTagger &aTagger, const TSheetAutoWasteValues &aValues)
{
    aTagger.OpenTag(QStringLiteral("AUTO_WASTE"));
    aTagger.Element(QStringLiteral("Use_auto_waste"), XmlBool(aValues.UseWasteAutomat));
    aTagger.Element(QStringLiteral("Use_Area_criterium"), XmlBool(aValues.UseAreaCriterium));
    aTagger.Element(QStringLiteral("Use_Percent_criterium"), XmlBool(aValues.UsePrecentCriterium));
    aTagger.Element(QStringLiteral("Use_Proportional_criterium"), XmlBool(aValues.UseProportionalCriterium));
    aTagger.Element(QStringLiteral("Waste_area"), XmlReal(aValues.SufWasteArea));
    aTagger.Element(QStringLiteral("Waste_precent"), XmlInt(aValues.SufWastePrecent));
    aTagger.OpenTag(QStringLiteral("WASTE_PROPORTIONAL"));
    aTagger.Element(QStringLiteral("Waste_PROP_nominator"), XmlInt(aValues.NominatorRelation));
    aTagger.Element(QStringLiteral("Waste_PROP_denominator"), XmlInt(aValues.DeNominatorRelation));
    aTagger.CloseTag(QStringLiteral("WASTE_PROPORTIONAL"));
    aTagger.CloseTag(QStringLiteral("AUTO_WASTE"));
}

void writeSheetSettings(IXMLTagger &aTagger, const ISheetSettings &aSettings)
{
    aTagger.OpenTag(QStringLiteral("SHEET_SETTINGS"));
    aTagger.Element(QStringLiteral("Use_Sheet_Registry"), XmlBool(aSettings.GetUseSheetRegistry()));
    aTagger.Element(QStringLiteral("Sheet_Structur"), XmlBool(aSettings.GetSheetStructur()));
    aTagger.Element(QStringLiteral("Use_Waste_Storage"), XmlBool(aSettings.GetUseWasteStorage()));
    aTagger.Element(QStringLiteral("Waste_Storage_Precent"), XmlReal(aSettings.GetWasteStoragePrecent()));
    // Sheet pre-cuts pair with the sheet-base curf flag, and waste pre-cuts pair with the
    // waste-base flag; swapping the getters would cross them in the output.
    writePreCuts(aTagger, QStringLiteral("PRE_CUT_VALUES"), aSettings.GetSheetPreCutValues(),
                 aSettings.GetAddCurfWidthToSheetBase());
    writePreCuts(aTagger, QStringLiteral("WASTE_PRE_CUT_VALUES"), aSettings.GetWastePreCutValues(),
                 aSettings.GetAddCurfWidthToWasteBase());
    aTagger.OpenTag(QStringLiteral("RIP_PRE_CUT_VALUES"));
    aTagger.Element(QStringLiteral("Strip_Base_Value"), XmlInt(aSettings.GetStripBaseValue()));
    aTagger.CloseTag(QStringLiteral("RIP_PRE_CUT_VALUES"));
    writeAutoWaste(aTagger, aSettings.GetAutoWasteValues());
    aTagger.CloseTag(QStringLiteral("SHEET_SETTINGS"));
}

void writeSheet(IXMLTagger &aTagger, const ICutSolution &aSolution, const IStorageSheet *aSheet)
{
    // SHEET is always opened, even when aSheet is null or has no material or settings.
    // MAX_MATERIAL_SIZE comes from the solution rather than the sheet, so it is written in every
    // case.
    aTagger.OpenTag(QStringLiteral("SHEET"));
    if (aSheet && aSheet->GetMaterial())
        WriteMaterial(aTagger, *aSheet->GetMaterial());
    if (aSheet && aSheet->GetSettings())
        writeSheetSettings(aTagger, *aSheet->GetSettings());
    const TMaterialSize maximum = aSolution.GetMaxMaterial();
    aTagger.OpenTag(QStringLiteral("MAX_MATERIAL_SIZE"));
    aTagger.Element(QStringLiteral("Width"), XmlInt(maximum.Width));
    aTagger.Element(QStringLiteral("Height"), XmlInt(maximum.Height));
    aTagger.CloseTag(QStringLiteral("MAX_MATERIAL_SIZE"));
    aTagger.CloseTag(QStringLiteral("SHEET"));
}

void writeTool(IXMLTagger &aTagger, const ICutTool &aTool)
{
    aTagger.OpenTag(QStringLiteral("CUT_TOOL"));
    aTagger.Element(QStringLiteral("Tool_Cut_Stripe_Kind"), XmlStripeKind(aTool.GetCutStripeKind()));
    aTagger.Element(QStringLiteral("Tool_Cruf_Width"), XmlInt(aTool.GetCurfWidth()));
    aTagger.Element(QStringLiteral("Tool_Cruf_Max_Distance"), XmlInt(aTool.GetMaxDistanceOfCut()));
    aTagger.Element(QStringLiteral("Tool_Cruf_Min_Width_Distance"), XmlInt(aTool.GetMinWidthCutDistance()));
    aTagger.Element(QStringLiteral("Tool_Cruf_Max_Width_Distance"), XmlInt(aTool.GetMaxWidthCutDistance()));
    aTagger.Element(QStringLiteral("Tool_Multi_Scheme_cutting"), XmlBool(aTool.GetMultiSchemeCutting()));
    aTagger.Element(QStringLiteral("Tool_Packet_Cutting"), XmlBool(aTool.GetPacketCutting()));
    aTagger.CloseTag(QStringLiteral("CUT_TOOL"));
}

void writeTask(IXMLTagger &aTagger, const ICutTask &aTask)
{
    // When the task is a concrete TCutTask, its stored GUIDs are used. Otherwise the GUIDs are
    // read from the linked sheet and tool objects.
    const auto *plain = dynamic_cast<const TCutTask *>(&aTask);
    const IStorageSheetPtr sheet = aTask.GetStorageSheet();
    const ICutToolPtr tool = aTask.GetCutTool();
    // For example, a task that is not a TCutTask and has no storage sheet writes the null QUuid as
    // its sheet GUID.
    const QUuid sheetGuid = plain ? plain->GetSheetGUID() : (sheet ? sheet->GetSheetGUID() : QUuid());
    const QUuid toolGuid = plain ? plain->GetCutToolGUID() : (tool ? tool->GetGUID() : QUuid());
    aTagger.OpenTag(QStringLiteral("CUT_TASK"));
    aTagger.Element(QStringLiteral("CutTask_Name"), aTask.GetName());
    aTagger.Element(QStringLiteral("CutTask_Sheet_GUID"), XmlGuid(sheetGuid));
    aTagger.Element(QStringLiteral("CutTask_CutTool_GUID"), XmlGuid(toolGuid));
    aTagger.Element(QStringLiteral("CutTask_Over_Machine_Precision_Action"),
                    XmlOverPrecisionAction(aTask.GetOverMachinePrecisionAction()));
    aTagger.Element(QStringLiteral("CutTask_Machine_Precision_From_MM"), XmlInt(aTask.GetMachinePrecisionFromMM()));
    aTagger.OpenTag(QStringLiteral("ELEMENTS"));
    const IListOfElementsPtr elements = aTask.GetElements();
    // A null element list gives an empty ELEMENTS tag. Null entries are skipped, so fewer children
    // than Count() can be written.
    for (int i = 0; elements && i < elements->Count(); ++i)
        if (const ICutElementPtr element = elements->GetElement(i))
            WriteElement(aTagger, *element);
    aTagger.CloseTag(QStringLiteral("ELEMENTS"));
    // The seeds block is left out entirely when the task has no seeds, unlike ELEMENTS and
    // MATERIALS, which are always written even when empty.
    if (const IAllSeedsPtr seeds = aTask.GetSeeds())
        WriteSeeds(aTagger, QStringLiteral("XML_TAG_CUT_TASK_SEEDS"), *seeds);
    aTagger.OpenTag(QStringLiteral("MATERIALS"));
    for (int i = 0; i < aTask.GetMaterialCount(); ++i)
        if (const ICutMaterialPtr material = aTask.GetMaterial(i))
            WriteMaterial(aTagger, *material);
    aTagger.CloseTag(QStringLiteral("MATERIALS"));
    // A task that does not implement IAdditivesHost passes nullptr to WriteAdditives.
    const auto *host = dynamic_cast<const IAdditivesHost *>(&aTask);
    WriteAdditives(aTagger, host ? host->AdditiveOwner() : nullptr);
    aTagger.CloseTag(QStringLiteral("CUT_TASK"));
}

TXmlAttributes caseAttribute(const QString &aCase)
{
    return {{kCutNodeCaseAttribute, aCase}};
}

// An element leaf carries its element index, rotation flag and case as attributes. A waste leaf
// carries only the case.
void writeLeaf(IXMLTagger &aTagger, TCutSchemeNode *aNode, const QString &aCase)
{
    if (TCutSchemeElementNode *leaf = AsElementNode(aNode)) {
        if (const ICutElementPtr element = leaf->GetElement())
            WriteElement(aTagger, *element,
                         {{QStringLiteral("index"), XmlInt(leaf->GetElementIndex())},
                          {QStringLiteral("rotated"), XmlBool(leaf->GetRotated())},
                          {kCutNodeCaseAttribute, aCase}});
        // The early return keeps an element node out of the waste check, even when it holds no
        // element and so writes nothing.
        return;
    }
    if (TCutSchemeWasteNode *leaf = AsWasteNode(aNode)) {
        if (const ICutWastePtr waste = leaf->GetWaste())
            WriteWaste(aTagger, *waste, caseAttribute(aCase));
    }
}

// The chain of second parts is followed in a loop: a reel's strips make it thousands of cuts long,
// and this may run on a worker thread with a small stack.
void writeNode(IXMLTagger &aTagger, TCutSchemeNode *aNode, const QString &aCase)
{
    // open counts the CUT tags opened along the right-hand chain. They stay open until the final
    // leaf is written, because each later cut on the chain nests inside the one before it.
    int open = 0;
    QString nodeCase = aCase;
    while (TCutSchemeCutNode *cut = AsCutNode(aNode)) {
        aTagger.OpenTag(QStringLiteral("CUT"), {{QStringLiteral("distance"), XmlInt(cut->GetDistance())},
                                                {QStringLiteral("orientation"), XmlOrientation(cut->GetOrientation())},
                                                {QStringLiteral("isBasingCut"), XmlBool(cut->GetIsBaseCut())},
                                                {kCutNodeCaseAttribute, nodeCase},
                                                {QStringLiteral("PacketXQty"), XmlInt(cut->GetPacketXMul())},
                                                {QStringLiteral("PacketYQty"), XmlInt(cut->GetPacketYMul())}});
        ++open;
        // Recursion happens only for left subtrees, so stack depth grows with left nesting, not
        // with the length of the right chain.
        writeNode(aTagger, cut->Left(), kCutNodeLeftCase);
        aNode = cut->Right();
        nodeCase = kCutNodeRightCase;
    }
    // Here aNode is the first non-cut node on the chain. It keeps the caller's case when aNode was
    // never a cut; otherwise it takes the right case. For example, root cut A has right child cut
    // B, and B has right leaf L. The output is A with case empty, then A's left subtree with the
    // left case, then B with the right case, then B's left subtree, then L with the right case,
    // then two CloseTag calls that close B and then A.
    writeLeaf(aTagger, aNode, nodeCase);
    for (; open > 0; --open)
        aTagger.CloseTag(QStringLiteral("CUT"));
}

void writeSchemeValues(IXMLTagger &aTagger, const TSchemeValues &aValues)
{
    aTagger.OpenTag(QStringLiteral("SCHEME_VALUES"));
    aTagger.Element(QStringLiteral("Scheme_Count"), XmlInt(aValues.Count));
    aTagger.Element(QStringLiteral("Scheme_Trash_Percent"), XmlReal(aValues.TrashPercent));
    aTagger.Element(QStringLiteral("Scheme_Trash_Curf_Precent"), XmlReal(aValues.TrashCurfPercent));
    aTagger.Element(QStringLiteral("Cut_Count"), XmlInt(aValues.CutCount));
    aTagger.Element(QStringLiteral("Cut_Lenght"), XmlInt(aValues.CutLenght));
    aTagger.Element(QStringLiteral("Package_Count"), XmlInt(aValues.PackageCount));
    aTagger.Element(QStringLiteral("Scheme_Formats_Area"), XmlReal(aValues.FormatsArea));
    aTagger.Element(QStringLiteral("Scheme_MaxCutLevel"), XmlInt(aValues.MaxCutLevel));
    aTagger.CloseTag(QStringLiteral("SCHEME_VALUES"));
}

// aPosition is written as scheme_index and is one-based at the only call site. A scheme without
// material writes an empty name, zero sizes and false for IsMatrix.
void writeScheme(IXMLTagger &aTagger, const ICutScheme &aScheme, int aPosition)
{
    const ICutMaterialPtr material = aScheme.GetMaterial();
    aTagger.OpenTag(QStringLiteral("SCHEME"), {{QStringLiteral("scheme_index"), XmlInt(aPosition)}});
    aTagger.Element(QStringLiteral("Scheme_name"), material ? material->GetName() : QString());
    aTagger.Element(QStringLiteral("Material_width"), XmlInt(material ? material->GetWidth() : 0));
    aTagger.Element(QStringLiteral("Material_height"), XmlInt(material ? material->GetHeight() : 0));
    aTagger.Element(QStringLiteral("Material_IsMatrix"), XmlBool(material && material->GetIsMatrix()));
    aTagger.Element(QStringLiteral("CutTask_Over_Machine_Precision_Action"),
                    XmlOverPrecisionAction(aScheme.GetOverMachinePrecisionAction()));
    aTagger.Element(QStringLiteral("CutTask_Machine_Precision_From_MM"), XmlInt(aScheme.GetMachinePrecisionFromMM()));
    writeSchemeValues(aTagger, aScheme.GetSchemeValues());
    aTagger.OpenTag(QStringLiteral("CUTS"));
    // Only a concrete TCutScheme exposes a cut tree root. Any other scheme gets an empty CUTS tag.
    if (const auto *scheme = dynamic_cast<const TCutScheme *>(&aScheme))
        writeNode(aTagger, scheme->Root(), QString());
    aTagger.CloseTag(QStringLiteral("CUTS"));
    aTagger.CloseTag(QStringLiteral("SCHEME"));
}

} // namespace

// A negative aSchemeIndex writes every scheme, and a zero-based index writes only that scheme. The
// result is the tagger's accumulated text.
QByteArray WriteSolutionXml(const ICutSolution &aSolution, int aSchemeIndex)
{
    const ICutTaskPtr task = aSolution.GetCutTask();
    // Without a task, both sheet and tool stay null. The SHEET tag is still written, but CUT_TOOL
    // and CUT_TASK are left out.
    const IStorageSheetPtr sheet = task ? task->GetStorageSheet() : nullptr;
    const ICutToolPtr tool = task ? task->GetCutTool() : nullptr;
    IPtr<CXMLTagger> tagger = New<CXMLTagger>(true);
    tagger->OpenTag(QStringLiteral("BODY"));
    // The format number is a fixed literal, separate from File_Version, which comes from the
    // solution's source app version.
    tagger->Element(QStringLiteral("NR_XML_Version"), QStringLiteral("4"));
    tagger->Element(QStringLiteral("File_Version"), XmlInt(aSolution.GetSourceAppVersion()));
    tagger->OpenTag(QStringLiteral("SOLUTION"));
    writeSolutionValues(*tagger, aSolution);
    writeSheet(*tagger, aSolution, sheet.get());
    tagger->Element(QStringLiteral("Solution_Curf_Was_Add_To_SheetBaseWidth"), XmlBool(aSolution.GetCurfWasAddToBaseS()));
    tagger->Element(QStringLiteral("Solution_Curf_Was_Add_To_WasteBaseWidth"), XmlBool(aSolution.GetCurfWasAddToBaseW()));
    if (tool)
        writeTool(*tagger, *tool);
    if (task)
        writeTask(*tagger, *task);
    tagger->OpenTag(QStringLiteral("CUT_SCHEME_LIST"));
    // For example, aSchemeIndex 2 with five schemes writes only the third scheme, tagged
    // scheme_index 3. An index of 5 or more matches nothing and leaves CUT_SCHEME_LIST empty.
    for (int i = 0; i < aSolution.GetSchemeCount(); ++i)
        if (aSchemeIndex < 0 || aSchemeIndex == i)
            if (const ICutSchemePtr scheme = aSolution.GetScheme(i))
                writeScheme(*tagger, *scheme, i + 1);
    tagger->CloseTag(QStringLiteral("CUT_SCHEME_LIST"));
    tagger->CloseTag(QStringLiteral("SOLUTION"));
    tagger->CloseTag(QStringLiteral("BODY"));
    return tagger->GetText();
}

} // namespace kestrix
