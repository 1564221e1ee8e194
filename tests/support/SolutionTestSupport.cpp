#include "support/SolutionTestSupport.h"

#include "base/uResourceStrings.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <tuple>

namespace kestrix::test {

namespace {

std::string describe(const TNodeRect &aRect)
{
    std::ostringstream text;
    text << "(" << aRect.Left << "," << aRect.Top << ")-(" << aRect.Right << "," << aRect.Bottom << ")";
    return text.str();
}

bool apart(const TNodeRect &a, const TNodeRect &b, std::int64_t aKerf)
{
    return a.Right + aKerf <= b.Left || b.Right + aKerf <= a.Left || a.Bottom + aKerf <= b.Top
           || b.Bottom + aKerf <= a.Top;
}

bool inside(const TNodeRect &aInner, const TNodeRect &aOuter)
{
    return aInner.Left >= aOuter.Left && aInner.Top >= aOuter.Top && aInner.Right <= aOuter.Right
           && aInner.Bottom <= aOuter.Bottom;
}

bool zeroPrecut(TCutSchemeNode *aNode)
{
    TCutSchemeWasteNode *waste = AsWasteNode(aNode);
    return waste && waste->GetWaste()->GetItsPreCutWaste() && waste->GetWaste()->GetWidth() == 0
           && waste->GetWaste()->GetHeight() == 0;
}

bool near(double a, double b)
{
    return std::fabs(a - b) <= 1e-6 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

struct TLeaf
{
    TNodeRect Rect;
    const ICutItem *Item;
};

class TSchemeChecker
{
public:
    TSchemeChecker(const TEngine &aEngine, const ICutSchemePtr &aScheme, std::int32_t aKerf)
        : fEngine(aEngine),
          fScheme(*AsScheme(aScheme.get())),
          fKerf(aKerf)
    {
        const ICutTaskPtr task = aEngine.Task();
        fAction = task->GetOverMachinePrecisionAction();
        fPrecision = task->GetMachinePrecisionFromMM();
        fSheet = task->GetStorageSheet();
    }

    ::testing::AssertionResult Check()
    {
        fBoard = BoardRect(fScheme);
        if (!fScheme.Root())
            return ::testing::AssertionFailure() << "a scheme without a tree";
        node(fScheme.Root(), fBoard);
        if (!fFault.empty())
            return ::testing::AssertionFailure() << fFault;
        for (std::size_t i = 0; i < fLeaves.size(); ++i) {
            if (!inside(fLeaves[i].Rect, fBoard))
                return ::testing::AssertionFailure()
                       << "leaf " << describe(fLeaves[i].Rect) << " leaves the board " << describe(fBoard);
            for (std::size_t j = i + 1; j < fLeaves.size(); ++j)
                if (!apart(fLeaves[i].Rect, fLeaves[j].Rect, fKerf))
                    return ::testing::AssertionFailure() << "leaves " << describe(fLeaves[i].Rect) << " and "
                                                         << describe(fLeaves[j].Rect) << " are not a kerf apart";
        }
        return ::testing::AssertionSuccess();
    }

    const std::vector<TLeaf> &Leaves() const { return fLeaves; }

private:
    void fail(const std::string &aText, const TNodeRect &aRect)
    {
        if (fFault.empty())
            fFault = aText + " at " + describe(aRect);
    }

    void node(TCutSchemeNode *aNode, const TNodeRect &aRect)
    {
        if (!aNode) {
            // A part nobody holds must have no area, or a piece of the board was lost.
            if (aRect.Width() > 0 && aRect.Height() > 0)
                fail("a part of the board is missing from the tree", aRect);
            return;
        }
        if (TCutSchemeCutNode *cut = AsCutNode(aNode))
            return cutNode(*cut, aRect);
        if (TCutSchemeElementNode *element = AsElementNode(aNode))
            return elementNode(*element, aRect);
        if (TCutSchemeWasteNode *waste = AsWasteNode(aNode))
            return wasteNode(*waste, aRect);
        fail("a node of no known kind", aRect);
    }

    void cutNode(TCutSchemeCutNode &aCut, const TNodeRect &aRect)
    {
        if (!inside(aRect, fBoard) || aRect.Width() < 0 || aRect.Height() < 0)
            return fail("a cut outside the board", aRect);
        const std::int64_t extent = aCut.GetOrientation() == coHorizontal ? aRect.Height() : aRect.Width();
        const std::int64_t first = aCut.GetDistance();
        const std::int64_t second = extent - first - fKerf;
        const bool firstOk = first >= 0 || (aCut.GetIsBaseCut() && zeroPrecut(aCut.Left()) && first >= -fKerf);
        const bool secondOk = second >= 0 || (second >= -fKerf && (!aCut.Right() || zeroPrecut(aCut.Right())));
        if (!firstOk || !secondOk)
            return fail("a cut at " + std::to_string(first) + " of " + std::to_string(extent) + " leaves its rectangle",
                        aRect);
        const TSchemeRect block = aCut.GetBlock();
        if (TNodeRect{block.Left, block.Top, block.Right, block.Bottom} != aRect)
            return fail("a cut laid out on another rectangle", aRect);
        node(aCut.Left(), FirstPart(aCut, aRect));
        node(aCut.Right(), SecondPart(aCut, aRect, fKerf));
    }

    void elementNode(TCutSchemeElementNode &aNode, const TNodeRect &aRect)
    {
        const ICutElementPtr element = aNode.GetElement();
        if (!element)
            return fail("an element leaf without its element", aRect);
        std::int64_t w = element->GetWidthNetto(fAction, fPrecision);
        std::int64_t h = element->GetHeightNetto(fAction, fPrecision);
        if (aNode.GetRotated())
            std::swap(w, h);
        if (aRect.Width() != w || aRect.Height() != h)
            return fail("element " + element->GetName().toStdString() + " of " + std::to_string(w) + " x "
                            + std::to_string(h) + " on a leaf of another size",
                        aRect);
        if (aNode.GetRotated() && w != h && element->GetStructure() && !fEngine.Params().RotationAllowed)
            return fail("a grained element turned", aRect);
        if (fScheme.GetElement(aNode.GetElementIndex()) != element)
            return fail("an element leaf with a wrong index", aRect);
        fLeaves.push_back({aRect, element.get()});
    }

    void wasteNode(TCutSchemeWasteNode &aNode, const TNodeRect &aRect)
    {
        const ICutWastePtr waste = aNode.GetWaste();
        if (!waste)
            return fail("a waste leaf without its waste", aRect);
        const bool hasArea = waste->GetWidth() > 0 && waste->GetHeight() > 0;
        if (!hasArea) {
            if (aRect.Width() > 0 && aRect.Height() > 0)
                fail("a waste of no area on a part with an area", aRect);
            return;
        }
        if (aRect.Width() != waste->GetWidth() || aRect.Height() != waste->GetHeight())
            return fail("a waste of " + std::to_string(waste->GetWidth()) + " x " + std::to_string(waste->GetHeight())
                            + " on a leaf of another size",
                        aRect);
        if (waste->GetItsPreCutWaste()) {
            if (waste->GetUseInProduction())
                return fail("a pre-cut strip kept for production", aRect);
        } else {
            const bool automat = fSheet && fSheet->GetSettings()->GetAutoWasteValues().UseWasteAutomat;
            const bool keep = automat && fSheet->IsWasteWorthKeeping(waste.get());
            if (waste->GetUseInProduction() != keep)
                return fail(keep ? "an off-cut worth keeping not kept" : "an off-cut kept against the sheet's rules",
                            aRect);
        }
        fLeaves.push_back({aRect, nullptr});
    }

    const TEngine &fEngine;
    const TCutScheme &fScheme;
    std::int32_t fKerf;
    TOverPrecisionAction fAction = opaDoNothing;
    int fPrecision = 0;
    IStorageSheetPtr fSheet;
    TNodeRect fBoard;
    std::vector<TLeaf> fLeaves;
    std::string fFault;
};

::testing::AssertionResult checkStatistics(const ICutSolutionPtr &aSolution, std::int32_t aKerf)
{
    double netElements = 0;
    double materials = 0;
    std::int64_t cutCount = 0;
    std::int64_t cutLength = 0;
    std::int64_t materialCount = 0;
    for (int s = 0; s < aSolution->GetSchemeCount(); ++s) {
        const ICutSchemePtr scheme = aSolution->GetScheme(s);
        const TSchemeValues values = scheme->GetSchemeValues();
        std::int32_t cuts = 0;
        std::int64_t length = 0;
        for (TCutSchemeNode *node : Nodes(scheme))
            if (TCutSchemeCutNode *cut = AsCutNode(node)) {
                ++cuts;
                const TSchemeRect block = cut->GetBlock();
                length += cut->GetOrientation() == coVertical ? block.Height() : block.Width();
            }
        double waste = 0;
        for (int w = 0; w < scheme->GetWasteCount(); ++w)
            waste += scheme->GetWaste(w)->GetArea();
        const double area = scheme->GetMaterial()->GetArea();
        const double kerfPercent = double(aKerf) * double(length) / area * 100;
        if (values.CutCount != cuts || values.CutLenght != length)
            return ::testing::AssertionFailure() << "scheme " << s << " counts " << values.CutCount << " cuts of "
                                                 << values.CutLenght << ", its tree " << cuts << " of " << length;
        if (!near(values.TrashCurfPercent, kerfPercent) || !near(values.TrashPercent, waste / area * 100 + kerfPercent))
            return ::testing::AssertionFailure() << "scheme " << s << " waste " << values.TrashPercent << " / kerf "
                                                 << values.TrashCurfPercent << " disagree with its tree";
        if (!near(values.FormatsArea, scheme->GetNetElementsArea()))
            return ::testing::AssertionFailure() << "scheme " << s << " elements area disagrees";
        if (s > 0) {
            const ICutSchemePtr previous = aSolution->GetScheme(s - 1);
            if (scheme->GetIndexInSolution() != previous->GetIndexInSolution() + previous->GetSchemeValues().Count)
                return ::testing::AssertionFailure() << "scheme " << s << " numbered out of turn";
        }
        netElements += values.Count * values.FormatsArea;
        materials += values.Count * area;
        cutCount += std::int64_t(values.Count) * cuts;
        cutLength += std::int64_t(values.Count) * length;
        materialCount += values.Count;
    }
    const TSolutionValues totals = aSolution->GetSolutionValues();
    if (totals.CutCount != cutCount || totals.CutLenght != cutLength || totals.MaterialCount != materialCount)
        return ::testing::AssertionFailure() << "solution totals disagree with the schemes";
    if (!near(totals.SolutionYieldPercent, netElements / materials * 100)
        || !near(totals.SolutionTrashPercent, 100 - netElements / materials * 100))
        return ::testing::AssertionFailure() << "solution yield disagrees with the schemes";
    return ::testing::AssertionSuccess();
}

using TPlaced = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t, const ICutItem *>;

::testing::AssertionResult checkSameAsPass(const TEngine &aEngine, int aScheme, const std::vector<TLeaf> &aLeaves)
{
    const TPassResult &result = aEngine.Pass()->Result();
    if (aScheme >= int(result.Schemes.size()))
        return ::testing::AssertionFailure() << "the solution has more schemes than the pass";
    std::vector<TPlaced> tree;
    for (const TLeaf &leaf : aLeaves)
        if (leaf.Item)
            tree.emplace_back(leaf.Rect.Left, leaf.Rect.Top, leaf.Rect.Right, leaf.Rect.Bottom, leaf.Item);
    std::vector<TPlaced> pass;
    for (const TRectangle *piece : result.Schemes[std::size_t(aScheme)]->CutFlats)
        pass.emplace_back(piece->X1, piece->Y1, piece->X2, piece->Y2, piece->Source);
    std::sort(tree.begin(), tree.end());
    std::sort(pass.begin(), pass.end());
    if (tree != pass)
        return ::testing::AssertionFailure() << "scheme " << aScheme << " places its elements elsewhere than the pass";
    return ::testing::AssertionSuccess();
}

} // namespace

std::vector<TCutSchemeNode *> Nodes(const ICutSchemePtr &aScheme)
{
    std::vector<TCutSchemeNode *> nodes;
    const TCutScheme *scheme = AsScheme(aScheme.get());
    WalkNodes(scheme->Root(), BoardRect(*scheme), 0,
              [&](TCutSchemeNode *aNode, const TNodeRect &) { nodes.push_back(aNode); });
    return nodes;
}

::testing::AssertionResult CheckSolution(const TEngine &aEngine, const ICutSolutionPtr &aSolution,
                                         const TSolutionCheck &aCheck)
{
    if (!aSolution)
        return ::testing::AssertionFailure() << "no solution";
    const std::int32_t kerf = SolutionKerf(aSolution.get());
    if (kerf != aEngine.Params().Curf)
        return ::testing::AssertionFailure() << "the solution's kerf is not the engine's";
    std::map<const ICutItem *, std::int64_t> placed;
    std::map<const ICutMaterial *, std::int64_t> boards;
    for (int s = 0; s < aSolution->GetSchemeCount(); ++s) {
        const ICutSchemePtr scheme = aSolution->GetScheme(s);
        const TSchemeValues values = scheme->GetSchemeValues();
        if (values.Count < 1)
            return ::testing::AssertionFailure() << "scheme " << s << " is cut " << values.Count << " times";
        if (!scheme->GetMaterial())
            return ::testing::AssertionFailure() << "scheme " << s << " has no material";
        TSchemeChecker checker(aEngine, scheme, kerf);
        const ::testing::AssertionResult tree = checker.Check();
        if (!tree)
            return ::testing::AssertionFailure() << "scheme " << s << ": " << tree.message();
        int elements = 0;
        for (const TLeaf &leaf : checker.Leaves())
            if (leaf.Item) {
                placed[leaf.Item] += values.Count;
                ++elements;
            }
        if (elements != scheme->GetElementCount())
            return ::testing::AssertionFailure() << "scheme " << s << " lists " << scheme->GetElementCount()
                                                 << " elements for " << elements << " leaves";
        if (aCheck.SameAsPass) {
            const ::testing::AssertionResult same = checkSameAsPass(aEngine, s, checker.Leaves());
            if (!same)
                return same;
        }
        boards[scheme->GetMaterial().get()] += values.Count;
    }
    for (const TRectangle *piece : aEngine.Flats()) {
        const std::int64_t count = placed[piece->Source];
        placed.erase(piece->Source);
        if (count != piece->Count)
            return ::testing::AssertionFailure()
                   << "an element of " << piece->Count << " pieces stands " << count << " times in the solution";
    }
    if (!placed.empty())
        return ::testing::AssertionFailure() << "elements not in the task stand in the solution";
    for (const TRectangle *material : aEngine.Materials()) {
        const auto *source = dynamic_cast<const ICutMaterial *>(material->Source);
        const auto used = boards.find(source);
        if (used != boards.end() && used->second > material->Count)
            return ::testing::AssertionFailure()
                   << "a material of " << material->Count << " boards is cut " << used->second << " times";
    }
    return checkStatistics(aSolution, kerf);
}

namespace {

void nodeText(std::ostringstream &aText, TCutSchemeNode *aNode)
{
    if (!aNode) {
        aText << "-";
        return;
    }
    if (TCutSchemeCutNode *cut = AsCutNode(aNode)) {
        aText << (cut->GetOrientation() == coHorizontal ? "H" : "V") << cut->GetDistance()
              << (cut->GetIsBaseCut() ? "b" : "") << "x" << cut->GetPacketXMul() << "y" << cut->GetPacketYMul() << "l"
              << cut->GetCutLevel() << "(";
        nodeText(aText, cut->Left());
        aText << ",";
        nodeText(aText, cut->Right());
        aText << ")";
        return;
    }
    if (TCutSchemeElementNode *element = AsElementNode(aNode)) {
        aText << "E" << element->GetElement()->GetName().toStdString() << (element->GetRotated() ? "r" : "");
        return;
    }
    if (TCutSchemeWasteNode *waste = AsWasteNode(aNode)) {
        const ICutWastePtr w = waste->GetWaste();
        aText << "W" << w->GetWidth() << "x" << w->GetHeight() << (w->GetItsPreCutWaste() ? "p" : "")
              << (w->GetItsFromToUseList() ? "f" : "") << (w->GetUseInProduction() ? "u" : "");
        return;
    }
    aText << "?";
}

} // namespace

std::string SolutionText(const ICutSolutionPtr &aSolution)
{
    std::ostringstream text;
    for (int s = 0; s < aSolution->GetSchemeCount(); ++s) {
        const ICutSchemePtr scheme = aSolution->GetScheme(s);
        const ICutMaterialPtr material = scheme->GetMaterial();
        text << material->GetName().toStdString() << " " << material->GetWidth() << "x" << material->GetHeight() << " *"
             << scheme->GetSchemeValues().Count << ": ";
        nodeText(text, AsScheme(scheme.get())->Root());
        text << "\n";
    }
    return text.str();
}

} // namespace kestrix::test
