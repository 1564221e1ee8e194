#include "solution/uResultPostProcess.h"

#include "base/uResourceStrings.h"
#include "model/uCutItem.h"
#include "solution/uQuickSort.h"

#include <algorithm>
#include <limits>

namespace kestrix {

namespace {

// A reel part closes once it is this many times as long as the reel is high.
constexpr double kReelPartRatio = 2.6666666666666666667;

int sign(double aValue)
{
    return aValue < 0 ? -1 : (aValue > 0 ? 1 : 0);
}

ICutSolutionPtr emptyCopy(const ICutSolutionPtr &aSolution)
{
    IPtr<TCutSolution> copy = New<TCutSolution>(aSolution->GetSourceAppVersion());
    copy->SetCutTask(aSolution->GetCutTask());
    copy->SetOptimalization(aSolution->GetOptimalization());
    copy->SetCurfWasAddToBaseS(aSolution->GetCurfWasAddToBaseS());
    copy->SetCurfWasAddToBaseW(aSolution->GetCurfWasAddToBaseW());
    return copy;
}

void copyCutFields(const TCutSchemeCutNode &aFrom, TCutSchemeCutNode &aTo)
{
    aTo.SetDistance(aFrom.GetDistance());
    aTo.SetOrientation(aFrom.GetOrientation());
    aTo.SetIsBaseCut(aFrom.GetIsBaseCut());
    aTo.SetPacketXMul(aFrom.GetPacketXMul());
    aTo.SetPacketYMul(aFrom.GetPacketYMul());
    aTo.SetCutLevel(aFrom.GetCutLevel());
}

// A leaf of aScheme standing for the same element or waste as aLeaf; null for anything else.
TNodeSlot copyLeaf(TCutScheme *aScheme, TCutSchemeNode *aLeaf)
{
    if (TCutSchemeElementNode *element = AsElementNode(aLeaf))
        return std::make_unique<TCutSchemeElementNode>(aScheme, element->GetElement(), element->GetRotated());
    if (TCutSchemeWasteNode *waste = AsWasteNode(aLeaf))
        return std::make_unique<TCutSchemeWasteNode>(aScheme, waste->GetWaste());
    return nullptr;
}

// A copy of the subtree aNode in aScheme (element and waste leaves in the same order).
TNodeSlot copyTree(TCutScheme *aScheme, TCutSchemeNode *aNode)
{
    TCutSchemeCutNode *cut = AsCutNode(aNode);
    if (!cut)
        return copyLeaf(aScheme, aNode);
    auto copy = std::make_unique<TCutSchemeCutNode>(aScheme);
    copyCutFields(*cut, *copy);
    copy->SetLeftNode(copyTree(aScheme, cut->Left()));
    copy->SetRightNode(copyTree(aScheme, cut->Right()));
    return copy;
}

// ---- Normalising ----------------------------------------------------------------------------------

// Negative: strip A is cut before strip B. Single elements first, largest first; then the other strips,
// largest first.
int compareStrips(TCutSchemeCutNode *a, TCutSchemeCutNode *b)
{
    TCutSchemeElementNode *aElement = AsElementNode(a->Left());
    TCutSchemeElementNode *bElement = AsElementNode(b->Left());
    if (aElement && bElement) {
        const int byDistance = sign(double(b->GetDistance()) - double(a->GetDistance()));
        if (byDistance != 0)
            return byDistance;
        const ICutElementPtr aSource = aElement->GetElement();
        const ICutElementPtr bSource = bElement->GetElement();
        const QString aName = aSource ? aSource->GetName() : QString();
        const QString bName = bSource ? bSource->GetName() : QString();
        return sign(bName.compare(aName, Qt::CaseInsensitive));
    }
    if (aElement)
        return -1;
    if (bElement)
        return 1;
    const int byArea = sign(b->GetElementArea() - a->GetElementArea());
    if (AsWasteNode(a->Left()))
        return byArea;
    const TCutSchemeCutNode *aLeftCut = AsCutNode(a->Left());
    if (aLeftCut && aLeftCut->GetIsBaseCut() && aLeftCut->GetOrientation() == a->GetOrientation())
        return byArea;
    const int byDistance = sign(double(b->GetDistance()) - double(a->GetDistance()));
    return byDistance != 0 ? byDistance : byArea;
}

TNodeSlot normaliseNode(TCutScheme *aScheme, TCutSchemeNode *aNode);

// The chain of aCut: the cut and the second parts after it that cut the same way. Its strips (the first
// parts) are reordered; every strip keeps its own width, so the chain still ends where it ended.
TNodeSlot normaliseChain(TCutScheme *aScheme, TCutSchemeCutNode *aCut)
{
    std::vector<TCutSchemeCutNode *> chain{aCut};
    for (TCutSchemeCutNode *next = AsCutNode(aCut->Right()); next && next->GetOrientation() == aCut->GetOrientation();
         next = AsCutNode(next->Right()))
        chain.push_back(next);
    const int last = int(chain.size()) - 1;
    const bool firstBase = chain.front()->GetIsBaseCut();
    const bool lastBase = chain.back()->GetIsBaseCut();
    // A trailing pre-cut trims the far edge of everything before it: it stays the last cut of the chain,
    // next to its strip.
    const int sortFrom = firstBase ? 1 : 0;
    const int sortTo = lastBase && last >= sortFrom ? last - 1 : last;
    std::vector<TCutSchemeCutNode *> order = chain;
    if (sortFrom < sortTo)
        QuickSortRange(order, sortFrom, sortTo, compareStrips);

    TNodeSlot head;
    TNodeSlot *slot = &head;
    for (int i = 0; i <= last; ++i) {
        const TCutSchemeCutNode &source = *order[std::size_t(i)];
        auto node = std::make_unique<TCutSchemeCutNode>(aScheme);
        node->SetOrientation(source.GetOrientation());
        node->SetCutLevel(source.GetCutLevel());
        node->SetDistance(source.GetDistance());
        node->SetIsBaseCut((i == 0 && firstBase) || (i == last && lastBase));
        node->SetLeftNode(normaliseNode(aScheme, source.Left()));
        TCutSchemeCutNode *raw = node.get();
        *slot = std::move(node);
        slot = &raw->RightSlot();
    }
    *slot = normaliseNode(aScheme, chain.back()->Right());
    return head;
}

TNodeSlot normaliseNode(TCutScheme *aScheme, TCutSchemeNode *aNode)
{
    if (TCutSchemeCutNode *cut = AsCutNode(aNode))
        return normaliseChain(aScheme, cut);
    return copyLeaf(aScheme, aNode);
}

// ---- Reels ----------------------------------------------------------------------------------------

struct TReelPart
{
    std::vector<TCutSchemeCutNode *> Chain;
    // An element that ends the chain instead of a further cut (kept with the part).
    TCutSchemeNode *Tail = nullptr;
    std::int64_t Length = 0;
};

std::int64_t alongReel(const TCutSchemeNode *aNode, const ICutTaskPtr &aTask)
{
    const auto *element = dynamic_cast<const TCutSchemeElementNode *>(aNode);
    const ICutElementPtr source = element ? element->GetElement() : nullptr;
    if (!source || !aTask)
        return 0;
    const TOverPrecisionAction action = aTask->GetOverMachinePrecisionAction();
    const int precision = aTask->GetMachinePrecisionFromMM();
    return element->GetRotated() ? source->GetHeightNetto(action, precision) : source->GetWidthNetto(action, precision);
}

// The strips along an endless reel, grouped into parts that close once a part is long enough, at the
// end of the chain, or before the rest of the reel. The rest is what holds no element any more: the
// plain waste after the last strip, or the same rest with its edges trimmed.
std::vector<TReelPart> reelParts(TCutSchemeCutNode *aRoot, std::int64_t aHeight, std::int32_t aKerf,
                                 const ICutTaskPtr &aTask)
{
    std::vector<TReelPart> parts;
    TReelPart part;
    for (TCutSchemeCutNode *node = aRoot; node && !node->GetElementUnion().IsEmpty();) {
        part.Chain.push_back(node);
        // Only the cuts across the reel take length off it.
        if (node->GetOrientation() == aRoot->GetOrientation())
            part.Length += std::int64_t(node->GetDistance()) + aKerf;
        TCutSchemeNode *right = node->Right();
        TCutSchemeCutNode *next = AsCutNode(right);
        const bool longEnough = aHeight <= 0 || double(part.Length) / double(aHeight) > kReelPartRatio;
        if (right && !next && !AsWasteNode(right)) {
            // An element closing the chain goes with the part rather than being lost.
            part.Tail = right;
            part.Length += alongReel(right, aTask);
        }
        if (longEnough || !next) {
            parts.push_back(std::move(part));
            part = TReelPart();
        }
        node = next;
    }
    if (!part.Chain.empty())
        parts.push_back(std::move(part));
    return parts;
}

ICutSchemePtr reelPartScheme(const TCutScheme &aSource, const TReelPart &aPart)
{
    const ICutMaterialPtr reel = aSource.GetMaterial();
    IPtr<TCutScheme> scheme =
        New<TCutScheme>(aSource.GetMachinePrecisionFromMM(), aSource.GetOverMachinePrecisionAction());
    scheme->SetMaterial(New<TCutMaterial>(reel->GetName(), int(std::min<std::int64_t>(aPart.Length, INT32_MAX)),
                                          reel->GetHeight(), 1, true));
    TNodeSlot *slot = &scheme->RootSlot();
    for (TCutSchemeCutNode *source : aPart.Chain) {
        auto node = std::make_unique<TCutSchemeCutNode>(scheme.get());
        copyCutFields(*source, *node);
        node->SetLeftNode(copyTree(scheme.get(), source->Left()));
        TCutSchemeCutNode *raw = node.get();
        *slot = std::move(node);
        slot = &raw->RightSlot();
    }
    if (aPart.Tail)
        *slot = copyTree(scheme.get(), aPart.Tail);
    TSchemeValues values;
    values.Count = aSource.GetSchemeValues().Count;
    values.MaxCutLevel = 0;
    scheme->SetSchemeValues(values);
    return scheme;
}

void appendReelScheme(ICutSolution *aTarget, const ICutSchemePtr &aScheme, std::int32_t aKerf, const ICutTaskPtr &aTask)
{
    TCutScheme *scheme = AsScheme(aScheme.get());
    const ICutMaterialPtr material = aScheme->GetMaterial();
    if (!scheme || !material || !material->GetIsMatrix()) {
        aTarget->AddScheme(aScheme);
        return;
    }
    TCutSchemeCutNode *root = AsCutNode(scheme->Root());
    if (material->GetWidth() < kReelBoardWidth) {
        // A stretch as long as the saw can cut: the board ends where its elements end.
        if (root)
            material->SetWidth(root->GetElementUnion().Right);
        aTarget->AddScheme(aScheme);
        return;
    }
    if (!root || root->GetOrientation() != coVertical) {
        aTarget->AddScheme(aScheme);
        return;
    }
    for (const TReelPart &part : reelParts(root, material->GetHeight(), aKerf, aTask))
        aTarget->AddScheme(reelPartScheme(*scheme, part));
}

// Full boards are numbered as parts, from 1 again after a board of another kind.
void numberReelParts(ICutSolution *aSolution)
{
    QString previousName;
    int previousHeight = 0;
    int counter = 0;
    const QString partText = ResString(TResString::SolutionPart);
    for (int i = 0; i < aSolution->GetSchemeCount(); ++i) {
        const ICutMaterialPtr material = aSolution->GetScheme(i)->GetMaterial();
        if (!material)
            continue;
        const QString name = material->GetName();
        const int height = material->GetHeight();
        if (i > 0 && name != previousName && height != previousHeight)
            counter = 0;
        previousName = name;
        previousHeight = height;
        if (!material->GetIsMatrix())
            continue;
        ++counter;
        material->SetName(name + QStringLiteral(" (") + partText + QLatin1Char(' ') + QString::number(counter)
                          + QLatin1Char(')'));
    }
}

// ---- Statistics -----------------------------------------------------------------------------------

struct TTreeCuts
{
    std::int32_t Count = 0;
    std::int64_t Length = 0;
};

TTreeCuts treeCuts(const TCutScheme &aScheme)
{
    TTreeCuts cuts;
    WalkNodes(aScheme.Root(), BoardRect(aScheme), 0, [&](TCutSchemeNode *aNode, const TNodeRect &) {
        const TCutSchemeCutNode *cut = AsCutNode(aNode);
        if (!cut)
            return;
        const TSchemeRect block = cut->GetBlock();
        cuts.Count += 1;
        cuts.Length += cut->GetOrientation() == coVertical ? block.Height() : block.Width();
    });
    return cuts;
}

} // namespace

void MaxMaterial(ICutSolution *aSolution)
{
    TMaterialSize size;
    for (int i = 0; i < aSolution->GetSchemeCount(); ++i) {
        const ICutMaterialPtr material = aSolution->GetScheme(i)->GetMaterial();
        if (!material)
            continue;
        size.Width = std::max(size.Width, material->GetWidth());
        size.Height = std::max(size.Height, material->GetHeight());
    }
    aSolution->SetMaxMaterial(size);
}

ICutSolutionPtr NormaliseSolution(const ICutSolutionPtr &aSolution)
{
    const ICutSolutionPtr result = emptyCopy(aSolution);
    const int count = aSolution->GetSchemeCount();
    for (int i = 0; i < count; ++i) {
        const ICutSchemePtr source = aSolution->GetScheme(i);
        TCutScheme *scheme = AsScheme(source.get());
        if (i == count - 1 || !scheme) {
            result->AddScheme(source);
            continue;
        }
        IPtr<TCutScheme> copy =
            New<TCutScheme>(scheme->GetMachinePrecisionFromMM(), scheme->GetOverMachinePrecisionAction());
        copy->SetMaterial(scheme->GetMaterial());
        copy->SetRootNode(normaliseNode(copy.get(), scheme->Root()));
        const TSchemeValues old = scheme->GetSchemeValues();
        TSchemeValues values;
        values.Count = old.Count;
        values.PackageCount = old.PackageCount;
        values.MaxCutLevel = old.MaxCutLevel;
        copy->SetSchemeValues(values);
        result->AddScheme(ICutSchemePtr(copy.get()));
    }
    MaxMaterial(result.get());
    LayoutSolution(result.get());
    return result;
}

ICutSolutionPtr SplitReel(const ICutSolutionPtr &aSolution)
{
    const ICutSolutionPtr result = emptyCopy(aSolution);
    const std::int32_t kerf = SolutionKerf(aSolution.get());
    const ICutTaskPtr task = aSolution->GetCutTask();
    for (int i = 0; i < aSolution->GetSchemeCount(); ++i)
        appendReelScheme(result.get(), aSolution->GetScheme(i), kerf, task);
    numberReelParts(result.get());
    MaxMaterial(result.get());
    LayoutSolution(result.get());
    return result;
}

void ComputeStatistics(ICutSolution *aSolution)
{
    const std::int32_t kerf = SolutionKerf(aSolution);
    TSolutionValues totals;
    double netElementsArea = 0;
    double materialsArea = 0;
    for (int i = 0; i < aSolution->GetSchemeCount(); ++i) {
        const ICutSchemePtr scheme = aSolution->GetScheme(i);
        TCutScheme *tree = AsScheme(scheme.get());
        const ICutMaterialPtr material = scheme->GetMaterial();
        const double area = material ? material->GetArea() : 0.0;
        TSchemeValues values = scheme->GetSchemeValues();
        const TTreeCuts cuts = tree ? treeCuts(*tree) : TTreeCuts();
        values.CutCount = cuts.Count;
        values.CutLenght = cuts.Length;
        double wasteArea = 0;
        for (int w = 0; w < scheme->GetWasteCount(); ++w)
            wasteArea += scheme->GetWaste(w)->GetArea();
        values.TrashCurfPercent = area != 0 ? double(kerf) * double(cuts.Length) / area * 100 : 0.0;
        values.TrashPercent = (area != 0 ? wasteArea / area * 100 : 0.0) + values.TrashCurfPercent;
        values.FormatsArea = scheme->GetNetElementsArea();
        scheme->SetSchemeValues(values);

        const std::int64_t count = values.Count;
        totals.MaterialCount = std::int32_t(totals.MaterialCount + count);
        if (material && material->GetIsMatrix())
            totals.SheetCount = std::int32_t(totals.SheetCount + count);
        // Held at the largest count rather than wrapped to a negative one.
        totals.CutCount = std::int32_t(std::min<std::int64_t>(totals.CutCount + count * values.CutCount,
                                                              std::numeric_limits<std::int32_t>::max()));
        totals.CutLenght += count * values.CutLenght;
        totals.PackageCount += values.PackageCount;
        netElementsArea += double(count) * values.FormatsArea;
        materialsArea += double(count) * area;
    }
    if (materialsArea != 0) {
        totals.SolutionYieldPercent = netElementsArea / materialsArea * 100;
        totals.SolutionTrashPercent = 100 - totals.SolutionYieldPercent;
    }
    aSolution->SetSolutionValues(totals);
}

ICutSolutionPtr FinishResult(const ICutSolutionPtr &aSolution, int aCriterion, bool aReel, bool aNormalise)
{
    ICutSolutionPtr solution = aSolution;
    solution->SetOptimalization(TOptimalizationType(std::clamp(aCriterion, 0, 5)));
    MaxMaterial(solution.get());
    LayoutSolution(solution.get());
    if (aReel)
        solution = SplitReel(solution);
    else if (aNormalise)
        solution = NormaliseSolution(solution);
    ComputeStatistics(solution.get());
    return solution;
}

} // namespace kestrix
