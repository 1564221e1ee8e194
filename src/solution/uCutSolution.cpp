/*
 * Implements the solution model: tree nodes that share their scheme's reference count, schemes
 * that collect the elements and wastes their leaves register, and solutions that number and sort
 * their schemes. The leaf constructors add to their scheme's lists as the tree is built, so list
 * order follows construction order. Board numbering (IndexInSolution) is a running sum of scheme
 * counts, set by AddScheme and rebuilt after SortSchemes. LayoutSolution runs after the trees are
 * complete. It walks each tree with FirstPart and SecondPart and stores on every cut node its
 * rectangle, the union of its elements, the net area of its first part and its cut level.
 */
#include "solution/uCutSolution.h"

#include "settings/uGlobalSettings.h"
#include "solution/uQuickSort.h"

#include <QCollator>
#include <QStringList>

#include <algorithm>
#include <limits>

namespace kestrix {

namespace {

// Saturates instead of wrapping. A value of 2^31 + 5 becomes 2147483647.
std::int32_t clamp32(std::int64_t aValue)
{
    return std::int32_t(std::clamp<std::int64_t>(aValue, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

// Each edge is clamped on its own, so a rectangle reaching past the 32-bit range is stored cut
// short at the limit.
TSchemeRect toSchemeRect(const TNodeRect &aRect)
{
    return {clamp32(aRect.Left), clamp32(aRect.Top), clamp32(aRect.Right), clamp32(aRect.Bottom)};
}

} // namespace

// ---- Nodes ----------------------------------------------------------------------------------------

TCutSchemeNode::TCutSchemeNode(TCutScheme *aScheme) : fScheme(aScheme), fGUID(QUuid::createUuid()) {}

TCutSchemeNode::~TCutSchemeNode() = default;

// A reference to a node counts on the scheme, so an interface pointer to a node keeps the whole
// scheme alive. fScheme must be non-null.
void TCutSchemeNode::_AddRef() noexcept
{
    fScheme->_AddRef();
}

void TCutSchemeNode::_Release() noexcept
{
    fScheme->_Release();
}

// Each construction appends the element, so the same element placed twice gets two indices.
TCutSchemeElementNode::TCutSchemeElementNode(TCutScheme *aScheme, const ICutElementPtr &aElement, bool aRotated)
    : TCutSchemeNode(aScheme),
      fElement(aElement),
      fRotated(aRotated),
      fElementIndex(aScheme->AddElement(aElement))
{
}

TCutSchemeWasteNode::TCutSchemeWasteNode(TCutScheme *aScheme, const ICutWastePtr &aWaste)
    : TCutSchemeNode(aScheme),
      fWaste(aWaste)
{
    // A waste without a positive width and height, or a null one, is kept by the node but not
    // listed on the scheme.
    if (aWaste && aWaste->GetWidth() > 0 && aWaste->GetHeight() > 0)
        aScheme->AddWaste(aWaste);
}

TCutSchemeCutNode::TCutSchemeCutNode(TCutScheme *aScheme) : TCutSchemeNode(aScheme) {}

TCutSchemeCutNode::~TCutSchemeCutNode()
{
    // A long chain of second parts is taken apart from its end, so that freeing a reel of thousands of
    // strips does not nest one destructor call per strip.
    while (fRightNode) {
        // Suppose this node's right part is cut A and A's right part is B. B is moved out of A,
        // and assigning it here frees A, whose own right slot is now empty, so A's loop stops at
        // once. The loop ends at a part that is not a cut or has no right part, and the usual
        // member destruction frees that last part.
        TCutSchemeCutNode *next = AsCutNode(fRightNode.get());
        if (!next || !next->fRightNode)
            break;
        TNodeSlot rest = std::move(next->fRightNode);
        fRightNode = std::move(rest);
        // The node that was in between (and its first part) went with the old slot's value.
    }
}

// ---- Scheme ---------------------------------------------------------------------------------------

TCutScheme::TCutScheme()
    : TCutScheme(GetGlobalSettings()->GetEngineSettings()->GetDecimalPlacesPrecisonMachine(), opaDoNothing)
{
}

TCutScheme::TCutScheme(int aMachinePrecisionFromMM, TOverPrecisionAction aOverMachinePrecisionAction)
    : fOverMachinePrecisionAction(aOverMachinePrecisionAction),
      fMachinePrecisionFromMM(aMachinePrecisionFromMM)
{
}

TCutScheme::~TCutScheme()
{
    // The nodes go first: they still point at the scheme while they are freed.
    fRootNode.reset();
}

// Indices start at 0 and follow the order in which the leaves were made.
int TCutScheme::AddElement(const ICutElementPtr &aElement)
{
    fElements.push_back(aElement);
    return int(fElements.size()) - 1;
}

void TCutScheme::AddWaste(const ICutWastePtr &aWaste)
{
    fWaste.push_back(aWaste);
}

ICutElementPtr TCutScheme::GetElement(int aIndex) const
{
    if (aIndex < 0 || aIndex >= int(fElements.size()))
        return nullptr;
    return fElements[std::size_t(aIndex)];
}

ICutWastePtr TCutScheme::GetWaste(int aIndex) const
{
    if (aIndex < 0 || aIndex >= int(fWaste.size()))
        return nullptr;
    return fWaste[std::size_t(aIndex)];
}

// Matches by pointer identity and returns the first match.
int TCutScheme::ElementIndexOnScheme(ICutElement *aCutElement) const
{
    for (std::size_t i = 0; i < fElements.size(); ++i)
        if (fElements[i].get() == aCutElement)
            return int(i);
    return -1;
}

// Null entries are skipped.
int TCutScheme::GetProductionWasteCount() const
{
    return int(std::count_if(fWaste.begin(), fWaste.end(),
                             [](const ICutWastePtr &aWaste) { return aWaste && aWaste->GetUseInProduction(); }));
}

// For a board of area 100 with 80 in formats, the result is 20. The result is for one board, not
// multiplied by Count.
double TCutScheme::GetTrashPercent() const
{
    const double area = fMaterial ? fMaterial->GetArea() : 0.0;
    if (area == 0)
        return fSchemeValues.TrashPercent;
    return (area - fSchemeValues.FormatsArea) * 100 / area;
}

// Each list entry counts, so an element placed twice adds its area twice. The scheme's own
// rounding rule and precision are used.
double TCutScheme::GetNetElementsArea() const
{
    double area = 0;
    for (const ICutElementPtr &element : fElements)
        if (element)
            area += element->AreaNetto(fOverMachinePrecisionAction, fMachinePrecisionFromMM);
    return area;
}

// ---- Solution -------------------------------------------------------------------------------------

TCutSolution::TCutSolution(std::int32_t aSourceAppVersion) : fSourceAppVersion(aSourceAppVersion) {}

TCutSolution::~TCutSolution() = default;

ICutSchemePtr TCutSolution::GetScheme(int aIndex) const
{
    if (aIndex < 0 || aIndex >= int(fSchemes.size()))
        return nullptr;
    return fSchemes[std::size_t(aIndex)];
}

// Any stored value of 0 or above, including 0, is returned unchanged. Otherwise areas are weighted
// by board count. With a scheme of count 3 (formats 80, material 100) and one of count 1 (50,
// 100), the formats total 290 and the materials total 400, giving 72.5. The result is 0 when there
// is no material area.
double TCutSolution::GetYieldPercent() const
{
    if (fSolutionValues.SolutionYieldPercent >= 0)
        return fSolutionValues.SolutionYieldPercent;
    double formats = 0;
    double materials = 0;
    for (const ICutSchemePtr &scheme : fSchemes) {
        const TSchemeValues values = scheme->GetSchemeValues();
        const ICutMaterialPtr material = scheme->GetMaterial();
        formats += double(values.Count) * values.FormatsArea;
        materials += double(values.Count) * (material ? material->GetArea() : 0.0);
    }
    return materials == 0 ? 0.0 : formats * 100 / materials;
}

// A null scheme is ignored and nothing is numbered.
void TCutSolution::AddScheme(const ICutSchemePtr &aScheme)
{
    if (!aScheme)
        return;
    fSchemes.push_back(aScheme);
    const std::size_t last = fSchemes.size() - 1;
    if (last == 0) {
        aScheme->SetIndexInSolution(0);
        return;
    }
    const ICutSchemePtr &previous = fSchemes[last - 1];
    // If the scheme before starts at board 0 with Count 3, this one starts at board 3.
    aScheme->SetIndexInSolution(previous->GetIndexInSolution() + previous->GetSchemeValues().Count);
}

// Gives the same running sum as AddScheme, over the current order.
void TCutSolution::renumber()
{
    std::int32_t index = 0;
    for (const ICutSchemePtr &scheme : fSchemes) {
        scheme->SetIndexInSolution(index);
        index += scheme->GetSchemeValues().Count;
    }
}

// False when the task, its sheet or the sheet's settings are missing.
bool TCutSolution::sheetIsReel() const
{
    const IStorageSheetPtr sheet = fCutTask ? fCutTask->GetStorageSheet() : nullptr;
    const ISheetSettingsPtr settings = sheet ? sheet->GetSettings() : nullptr;
    return settings && settings->GetItsReel();
}

namespace {

template <class T>
int compareValues(const T &a, const T &b)
{
    // Uses only operator<, so it works for bools, doubles and ints alike.
    return a < b ? -1 : (b < a ? 1 : 0);
}

bool isOffCut(const ICutSchemePtr &aScheme)
{
    const ICutMaterialPtr material = aScheme->GetMaterial();
    // A scheme without a material is not an off-cut.
    return material && !material->GetIsMatrix();
}

double materialArea(const ICutSchemePtr &aScheme)
{
    const ICutMaterialPtr material = aScheme->GetMaterial();
    return material ? material->GetArea() : 0.0;
}

int materialHeight(const ICutSchemePtr &aScheme)
{
    const ICutMaterialPtr material = aScheme->GetMaterial();
    return material ? material->GetHeight() : 0;
}

QString materialName(const ICutSchemePtr &aScheme)
{
    const ICutMaterialPtr material = aScheme->GetMaterial();
    return material ? material->GetName() : QString();
}

} // namespace

void TCutSolution::SortSchemes()
{
    if (fSchemes.size() <= 1)
        return;
    const auto trash = [](const ICutSchemePtr &aScheme) { return aScheme->GetSchemeValues().TrashPercent; };
    if (sheetIsReel()) {
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        const auto compare = [&](const ICutSchemePtr &a, const ICutSchemePtr &b) {
            // compareValues(true, false) is 1, and the negation makes it -1, so off-cut schemes
            // sort before board schemes.
            int result = -compareValues(isOffCut(a), isOffCut(b));
            if (result == 0)
                result = compareValues(materialHeight(a), materialHeight(b));
            if (result == 0)
                result = compareValues(collator.compare(materialName(a), materialName(b)), 0);
            if (result == 0)
                result = compareValues(trash(a), trash(b));
            return result;
        };
        QuickSortRange(fSchemes, 0, int(fSchemes.size()) - 1, compare);
    } else {
        const auto compare = [&](const ICutSchemePtr &a, const ICutSchemePtr &b) {
            int result = -compareValues(isOffCut(a), isOffCut(b));
            if (result == 0)
                result = compareValues(materialArea(a), materialArea(b));
            if (result == 0)
                result = compareValues(trash(a), trash(b));
            return result;
        };
        // The last scheme is the one with the leftovers: it stays last.
        QuickSortRange(fSchemes, 0, int(fSchemes.size()) - 2, compare);
    }
    // Board numbers must follow the new order, otherwise IndexInSolution would still reflect the
    // order the schemes were added in.
    renumber();
}

// ---- Free operations ------------------------------------------------------------------------------

std::int32_t ProgramVersionNumber()
{
    // Major 2 and minor 15 give 215. A third part is ignored, and a missing or non-numeric part
    // counts as 0.
    const QStringList parts = QString::fromLatin1(KESTRIX_VERSION).split(QLatin1Char('.'));
    const int major = parts.value(0).toInt();
    const int minor = parts.value(1).toInt();
    return 100 * major + minor;
}

std::int32_t SolutionKerf(const ICutSolution *aSolution)
{
    // Any missing link in task, tool gives 0.
    const ICutTaskPtr task = aSolution ? aSolution->GetCutTask() : nullptr;
    const ICutToolPtr tool = task ? task->GetCutTool() : nullptr;
    return tool ? tool->GetCurfWidth() : 0;
}

TNodeRect BoardRect(const TCutScheme &aScheme)
{
    const ICutMaterialPtr material = aScheme.GetMaterial();
    // Without a material, the board is an all-zero rectangle.
    if (!material)
        return {};
    return {0, 0, material->GetWidth(), material->GetHeight()};
}

// For rectangle (0, 0, 2800, 2070) and a horizontal cut at 600, the first part is (0, 0, 2800,
// 600). With kerf 4, SecondPart gives (0, 604, 2800, 2070).
TNodeRect FirstPart(const TCutSchemeCutNode &aNode, const TNodeRect &aRect)
{
    TNodeRect part = aRect;
    if (aNode.GetOrientation() == coHorizontal)
        part.Bottom = aRect.Top + aNode.GetDistance();
    else
        part.Right = aRect.Left + aNode.GetDistance();
    return part;
}

TNodeRect SecondPart(const TCutSchemeCutNode &aNode, const TNodeRect &aRect, std::int32_t aKerf)
{
    // Only the near edge moves. When the distance plus the kerf passes the far edge, the part has
    // a negative size.
    TNodeRect part = aRect;
    if (aNode.GetOrientation() == coHorizontal)
        part.Top = aRect.Top + aNode.GetDistance() + aKerf;
    else
        part.Left = aRect.Left + aNode.GetDistance() + aKerf;
    return part;
}

namespace {

// What laying out a subtree gives back: the bounding rectangle of its elements and their net area.
struct TLaidOut
{
    TNodeRect Union;
    double NetArea = 0;
};

bool isEmptyRect(const TNodeRect &aRect)
{
    // Only a zero width or height counts as empty; a negative size does not.
    return aRect.Left == aRect.Right || aRect.Top == aRect.Bottom;
}

TNodeRect unite(const TNodeRect &a, const TNodeRect &b)
{
    // An empty side is skipped. Otherwise a part without elements, which reports the all-zero
    // rectangle, would pull the union out to the origin.
    if (isEmptyRect(a))
        return b;
    if (isEmptyRect(b))
        return a;
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

class TLayout
{
public:
    TLayout(std::int32_t aKerf, bool aMoveBasingToStrip, TOverPrecisionAction aAction, int aPrecision)
        : fKerf(aKerf),
          fMoveBasingToStrip(aMoveBasingToStrip),
          fAction(aAction),
          fPrecision(aPrecision)
    {
    }

    // A waste or null node gives an empty rectangle and no area, so it adds nothing to its
    // parent's union.
    TLaidOut Node(TCutSchemeNode *aNode, const TNodeRect &aRect) const
    {
        if (TCutSchemeCutNode *cut = AsCutNode(aNode))
            return Cut(*cut, aRect);
        if (TCutSchemeElementNode *element = AsElementNode(aNode)) {
            const ICutElementPtr source = element->GetElement();
            return {aRect, source ? source->AreaNetto(fAction, fPrecision) : 0.0};
        }
        return {};
    }

private:
    // The children's levels are set before recursing, so each child cut already has its level when
    // it levels its own children.
    TLaidOut Cut(TCutSchemeCutNode &aCut, const TNodeRect &aRect) const
    {
        levelChild(aCut, aCut.Left());
        levelChild(aCut, aCut.Right());
        const TLaidOut first = Node(aCut.Left(), FirstPart(aCut, aRect));
        const TLaidOut second = Node(aCut.Right(), SecondPart(aCut, aRect, fKerf));
        const TNodeRect united = unite(first.Union, second.Union);
        aCut.SetBlock(toSchemeRect(aRect));
        aCut.SetElementUnion(toSchemeRect(united));
        // The stored area covers the first part only, while the returned area, which feeds the
        // parent, covers both parts.
        aCut.SetElementArea(first.NetArea);
        return {united, first.NetArea + second.NetArea};
    }

    // A cut across its parent's cut turns the board once more, unless a pre-cut is involved and pre-cuts
    // are not counted as strips of their own.
    void levelChild(const TCutSchemeCutNode &aParent, TCutSchemeNode *aChild) const
    {
        TCutSchemeCutNode *child = AsCutNode(aChild);
        if (!child)
            return;
        // For a horizontal parent at level 1, a vertical child gets level 2 when neither is a base
        // cut. A same-direction child stays at 1. When either is a base cut, the level rises only
        // if fMoveBasingToStrip is set.
        std::int32_t level = aParent.GetCutLevel();
        if (child->GetOrientation() != aParent.GetOrientation()
            && (fMoveBasingToStrip || (!child->GetIsBaseCut() && !aParent.GetIsBaseCut())))
            ++level;
        child->SetCutLevel(level);
    }

    std::int32_t fKerf;
    bool fMoveBasingToStrip;
    TOverPrecisionAction fAction;
    int fPrecision;
};

} // namespace

// The kerf and the move-basing setting are shared by all schemes. The rounding rule and precision
// come from the task when there is one, else from each scheme. Schemes that are not TCutScheme are
// skipped.
void LayoutSolution(ICutSolution *aSolution)
{
    if (!aSolution)
        return;
    const ICutTaskPtr task = aSolution->GetCutTask();
    const bool moveBasing = GetGlobalSettings()->GetEngineSettings()->GetMoveBasingToStrip();
    for (int i = 0; i < aSolution->GetSchemeCount(); ++i) {
        TCutScheme *scheme = AsScheme(aSolution->GetScheme(i).get());
        if (!scheme)
            continue;
        const TOverPrecisionAction action =
            task ? task->GetOverMachinePrecisionAction() : scheme->GetOverMachinePrecisionAction();
        const int precision = task ? task->GetMachinePrecisionFromMM() : scheme->GetMachinePrecisionFromMM();
        const TLayout layout(SolutionKerf(aSolution), moveBasing, action, precision);
        // levelChild sets only children, so the root's level is reset here before the walk.
        if (TCutSchemeCutNode *root = AsCutNode(scheme->Root()))
            root->SetCutLevel(0);
        layout.Node(scheme->Root(), BoardRect(*scheme));
    }
}

} // namespace kestrix
