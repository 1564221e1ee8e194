/*
 * Keeps the current place in a shown solution and builds the rows of the info panels.
 * TSolutionCursor holds the solution, the current scheme index and the current node, and tells
 * each registered ISolutionObserver after a change: sccSolution for a new solution, sccSelection
 * for a scheme, node or drawing-settings change. It registers itself with the drawing settings for
 * the last of these. The panel functions read nodes, schemes and solutions and return rows of
 * caption, value and unit, with texts taken from the resource strings and the dimension
 * calculator.
 */
#include "solution/uSolutionObserver.h"

#include "base/uResourceStrings.h"
#include "model/uDimensionCalc.h"
#include "model/uGlobalLists.h"

#include <algorithm>

namespace kestrix {

// ---- Cursor ---------------------------------------------------------------------------------------

TSolutionCursor::TSolutionCursor(ISettings *aDrawingSettings) : fDrawingSettings(aDrawingSettings)
{
    // This registration is undone in the destructor, so the settings object must still exist when
    // the cursor is destroyed.
    if (fDrawingSettings)
        fDrawingSettings->AddObserver(static_cast<ISettingsObserver *>(this));
}

TSolutionCursor::~TSolutionCursor()
{
    if (fDrawingSettings)
        fDrawingSettings->RemoveObserver(static_cast<ISettingsObserver *>(this));
}

void TSolutionCursor::AddObserver(ISolutionObserver *aObserver)
{
    // Null is ignored. The same observer may be added twice and is then told twice per change.
    if (aObserver)
        fObservers.push_back(aObserver);
}

void TSolutionCursor::RemoveObserver(ISolutionObserver *aObserver)
{
    // Only the first entry for aObserver is removed; an unknown pointer is ignored.
    const auto it = std::find(fObservers.begin(), fObservers.end(), aObserver);
    if (it != fObservers.end())
        fObservers.erase(it);
}

// Told are the observers registered when the telling starts; one that another observer removes on the
// way is not told any more (it may be gone), one added on the way is told next time.
void TSolutionCursor::tell(int aKind)
{
    // Walking a copy lets observers add or remove observers from inside SolutionCursorChanged
    // without invalidating the loop.
    const std::vector<ISolutionObserver *> registered = fObservers;
    for (ISolutionObserver *observer : registered)
        if (std::find(fObservers.begin(), fObservers.end(), observer) != fObservers.end())
            observer->SolutionCursorChanged(aKind);
}

void TSolutionCursor::SetCutSolution(const ICutSolutionPtr &aValue)
{
    // Node and index are reset first, so a new solution never keeps a selection from the old one.
    // A null solution leaves index -1 and sends no notice.
    fCutSolution = aValue;
    fCurrentNode = nullptr;
    fCurrentCutSchemeIndex = -1;
    if (!aValue)
        return;
    // An empty solution keeps index -1, for which GetCurrentCutScheme gives null.
    if (aValue->GetSchemeCount() > 0)
        fCurrentCutSchemeIndex = 0;
    tell(sccSolution);
}

void TSolutionCursor::SetCurrentCutSchemeIndex(int aValue)
{
    // Choosing the same index again keeps the current node but still tells the observers.
    if (aValue != fCurrentCutSchemeIndex) {
        fCurrentNode = nullptr;
        fCurrentCutSchemeIndex = aValue;
    }
    tell(sccSelection);
}

ICutSchemePtr TSolutionCursor::GetCurrentCutScheme() const
{
    if (!fCutSolution || fCurrentCutSchemeIndex < 0)
        return nullptr;
    return fCutSolution->GetScheme(fCurrentCutSchemeIndex);
}

void TSolutionCursor::SetCurrentNode(ICutSchemeNode *aNode)
{
    // The scheme is looked up before the node changes. A node found in no scheme, or a null node,
    // leaves the scheme index as it was.
    const int schemeIndex = aNode ? SchemeIndexForCutNode(aNode) : -1;
    if (aNode != fCurrentNode.get()) {
        fCurrentNode = ICutSchemeNodePtr(aNode);
        if (schemeIndex >= 0)
            fCurrentCutSchemeIndex = schemeIndex;
        tell(sccSelection);
    }
    // Choosing an off-cut again always refreshes the views.
    if (aNode && schemeIndex >= 0 && dynamic_cast<ICutSchemeWasteNode *>(aNode))
        tell(sccSelection);
}

std::uintptr_t TSolutionCursor::CurrentNodeId() const
{
    // The node's address serves as its identity; it is 0 when nothing is selected.
    return reinterpret_cast<std::uintptr_t>(fCurrentNode.get());
}

namespace {

bool treeHolds(const ICutSchemeNodePtr &aNode, const QUuid &aGUID)
{
    // The walk is depth-first: the node itself, then the left and right subtrees of a cut node.
    // Element and waste leaves end the walk.
    if (!aNode)
        return false;
    if (aNode->CompareMeGUIDTo(aGUID))
        return true;
    const IPtr<ICutSchemeCutNode> cut = Supports<ICutSchemeCutNode>(aNode);
    return cut && (treeHolds(cut->GetLeftNode(), aGUID) || treeHolds(cut->GetRightNode(), aGUID));
}

} // namespace

int TSolutionCursor::SchemeIndexForCutNode(ICutSchemeNode *aNode) const
{
    if (!aNode || !fCutSolution)
        return -1;
    // Nodes are matched by GUID, not by address, scanning schemes from the first. The first scheme
    // whose tree holds the GUID wins.
    const QUuid guid = aNode->GetCutSchemeNode_GUID();
    for (int i = 0; i < fCutSolution->GetSchemeCount(); ++i)
        if (treeHolds(fCutSolution->GetScheme(i)->GetRootNode(), guid))
            return i;
    return -1;
}

void TSolutionCursor::SettingsChanged()
{
    // A change of drawing settings reaches observers as a selection notice.
    tell(sccSelection);
}

// ---- Panels ---------------------------------------------------------------------------------------

QString PercentText(double aValue)
{
    // Two fixed decimals: 12.3456 gives "12.35" and 5 gives "5.00". The separator comes from the
    // dimension calculator, whereas the description's percentText uses the system one.
    QString text = QString::number(aValue, 'f', 2);
    return text.replace(QLatin1Char('.'), GetDimensionCalc()->DecimalSeparator());
}

QString OptimalizationName(TOptimalizationType aType)
{
    // A type not listed falls through to an empty name.
    switch (aType) {
    case otPercent:
        return ResString(TResString::CriterionPercent);
    case otSchemeCount:
        return ResString(TResString::CriterionSchemeCount);
    case otCutLenght:
        return ResString(TResString::CriterionCutLength);
    case otCutCount:
        return ResString(TResString::CriterionCutCount);
    case otPackageCount:
        return ResString(TResString::CriterionPackageCount);
    case otCurrent:
        return ResString(TResString::CriterionCurrent);
    }
    return {};
}

namespace {

QString pieces()
{
    return ResString(TResString::Pieces);
}

QString metreText(std::int64_t aLength)
{
    // Lengths are written in the calculator's metre unit duM.
    return GetDimensionCalc()->LengthTextInUnit64(duM, aLength);
}

QString dimensionsText(const ICutItem &aItem)
{
    const IDimensionCalcPtr calc = GetDimensionCalc();
    // The width is written bare and the unit follows the height once.
    return calc->LengthText(aItem.GetWidth()) + QStringLiteral(" x ") + calc->LengthTextWithUnit(aItem.GetHeight());
}

// The name of a veneer of the list, the "no veneer" entry (index 0) and unknown kinds giving nothing.
QString veneerName(const QUuid &aID)
{
    // An index below 1 counts as no veneer, which covers entry 0 and any negative index.
    const IListOfVeneerPtr veneers = GlobalVeneerList();
    if (!veneers || veneers->IndexOfVeneerID(aID) < 1)
        return {};
    return veneers->GetVeneerGUID(aID)->GetName();
}

void elementRows(std::vector<TPanelRow> &aRows, const ICutElementPtr &aElement)
{
    // Seven rows, each with an empty unit: name, dimensions, structure marked "+" when set, then
    // the four edge veneers. A missing veneer object gives four empty values.
    aRows.push_back({ResString(TResString::PanelName), aElement->GetName(), {}});
    aRows.push_back({ResString(TResString::PanelDimensions), dimensionsText(*aElement), {}});
    aRows.push_back(
        {ResString(TResString::PanelStructure), aElement->GetStructure() ? QStringLiteral("+") : QString(), {}});
    const IElementVeneerPtr veneer = aElement->GetElementVeneer();
    aRows.push_back(
        {ResString(TResString::PanelVeneerTop), veneer ? veneerName(veneer->GetTopVeneerGUID()) : QString(), {}});
    aRows.push_back(
        {ResString(TResString::PanelVeneerLeft), veneer ? veneerName(veneer->GetLeftVeneerGUID()) : QString(), {}});
    aRows.push_back(
        {ResString(TResString::PanelVeneerRight), veneer ? veneerName(veneer->GetRightVeneerGUID()) : QString(), {}});
    aRows.push_back(
        {ResString(TResString::PanelVeneerBottom), veneer ? veneerName(veneer->GetBottomVeneerGUID()) : QString(), {}});
}

} // namespace

std::vector<TPanelRow> NodePanelRows(ICutSchemeNode *aNode, bool aPreviewOnly)
{
    std::vector<TPanelRow> rows;
    // The row set depends on the node's dynamic type: element, off-cut or cut. Any other node, or
    // null, gives no rows.
    if (const auto *element = dynamic_cast<ICutSchemeElementNode *>(aNode)) {
        if (const ICutElementPtr source = element->GetElement())
            elementRows(rows, source);
    } else if (const auto *waste = dynamic_cast<ICutSchemeWasteNode *>(aNode)) {
        if (const ICutWastePtr source = waste->GetWaste()) {
            rows.push_back({ResString(TResString::PanelName), source->GetName(), {}});
            rows.push_back({ResString(TResString::PanelDimensions), dimensionsText(*source), {}});
            // The use-in-production row appears only in preview mode, as "+" or "-".
            if (aPreviewOnly)
                rows.push_back({ResString(TResString::PanelUseInProduction),
                                source->GetUseInProduction() ? QStringLiteral("+") : QStringLiteral("-"),
                                {}});
        }
    } else if (const auto *cut = dynamic_cast<ICutSchemeCutNode *>(aNode)) {
        // A base cut is labelled as a precut. The saw setting is the cut's distance with its unit,
        // followed by the cut level.
        rows.push_back({ResString(TResString::PanelName),
                        ResString(cut->GetIsBaseCut() ? TResString::PanelPrecut : TResString::PanelCut),
                        {}});
        rows.push_back(
            {ResString(TResString::PanelSawSetting), GetDimensionCalc()->LengthTextWithUnit(cut->GetDistance()), {}});
        rows.push_back({ResString(TResString::PanelCutLevel), QString::number(cut->GetCutLevel()), {}});
    }
    return rows;
}

std::vector<TPanelRow> SchemePanelRows(ICutScheme *aScheme)
{
    if (!aScheme)
        return {};
    // Rows hold caption, value and unit: counts carry the pieces word, percentages "%" and the cut
    // length the metre symbol.
    const ICutMaterialPtr material = aScheme->GetMaterial();
    const QString name = material ? material->GetName() : QString();
    const TSchemeValues values = aScheme->GetSchemeValues();
    const QString percent = QStringLiteral("%");
    // The waste row reads GetTrashPercent, while the kerf share comes from the scheme values.
    return {
        {ResString(TResString::PanelName), name.isEmpty() ? ResString(TResString::SolutionNoName) : name, {}},
        {ResString(TResString::SolutionWaste), PercentText(aScheme->GetTrashPercent()), percent},
        {ResString(TResString::PanelWasteCurf), PercentText(values.TrashCurfPercent), percent},
        {ResString(TResString::PanelSheets), QString::number(values.Count), pieces()},
        {ResString(TResString::PanelCuts), QString::number(values.CutCount), pieces()},
        {ResString(TResString::PanelCutsLength), metreText(values.CutLenght), GetDimensionCalc()->UnitSymbol(duM)},
        {ResString(TResString::PanelPackages), QString::number(values.PackageCount), pieces()},
    };
}

std::vector<TPanelRow> SolutionPanelRows(ICutSolution *aSolution)
{
    if (!aSolution)
        return {};
    // The criterion and the yield take the places of the name and the waste rows in the scheme
    // panel, followed by the solution's counts and cut length.
    const TSolutionValues values = aSolution->GetSolutionValues();
    return {
        {ResString(TResString::PanelOptimalization), OptimalizationName(aSolution->GetOptimalization()), {}},
        {ResString(TResString::PanelYield), PercentText(aSolution->GetYieldPercent()), QStringLiteral("%")},
        {ResString(TResString::PanelMaterials), QString::number(values.MaterialCount), pieces()},
        {ResString(TResString::PanelSheets), QString::number(values.SheetCount), pieces()},
        {ResString(TResString::PanelCuts), QString::number(values.CutCount), pieces()},
        {ResString(TResString::PanelCutsLength), metreText(values.CutLenght), GetDimensionCalc()->UnitSymbol(duM)},
        {ResString(TResString::PanelPackages), QString::number(values.PackageCount), pieces()},
    };
}

} // namespace kestrix
