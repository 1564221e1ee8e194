#pragma once
// Cut trees written by hand for the solution tests: a solution over a real task (whose cut tool gives
// the kerf) and small builders for cut, element and waste nodes.

#include "support/SolutionTestSupport.h"

namespace kestrix::test {

class SolutionFixture : public EngineTest
{
protected:
    // An empty solution whose task is cut with aKerf on a sheet of aSetup (kerf replaced).
    IPtr<TCutSolution> MakeSolution(std::int32_t aKerf, TSheetSetup aSetup = TSheetSetup())
    {
        aSetup.Kerf = aKerf;
        IPtr<TCutSolution> solution = New<TCutSolution>(ProgramVersionNumber());
        solution->SetCutTask(MakeTask(aSetup, {}, 1));
        return solution;
    }

    static IPtr<TCutScheme> MakeScheme(int aWidth, int aHeight, int aCount = 1, bool aMatrix = true,
                                       const char *aName = "Board")
    {
        IPtr<TCutScheme> scheme = New<TCutScheme>(0, opaDoNothing);
        scheme->SetMaterial(New<TCutMaterial>(QString::fromLatin1(aName), aWidth, aHeight, 1, aMatrix));
        TSchemeValues values;
        values.Count = aCount;
        scheme->SetSchemeValues(values);
        return scheme;
    }

    static ICutElementPtr Element(const char *aName, int aWidth, int aHeight, int aCount = 1, bool aGrain = false)
    {
        return New<TCutElement>(QString::fromLatin1(aName), aWidth, aHeight, aCount, aGrain);
    }

    static TNodeSlot Cut(TCutScheme *aScheme, TCutOrientation aOrientation, std::int32_t aDistance, TNodeSlot aLeft,
                         TNodeSlot aRight, bool aBase = false)
    {
        auto node = std::make_unique<TCutSchemeCutNode>(aScheme);
        node->SetOrientation(aOrientation);
        node->SetDistance(aDistance);
        node->SetIsBaseCut(aBase);
        node->SetLeftNode(std::move(aLeft));
        node->SetRightNode(std::move(aRight));
        return node;
    }

    static TNodeSlot Leaf(TCutScheme *aScheme, const ICutElementPtr &aElement, bool aRotated = false)
    {
        return std::make_unique<TCutSchemeElementNode>(aScheme, aElement, aRotated);
    }

    static TNodeSlot Waste(TCutScheme *aScheme, int aWidth, int aHeight, bool aPrecut = false)
    {
        return std::make_unique<TCutSchemeWasteNode>(
            aScheme, New<TCutWaste>(QStringLiteral("Waste"), aWidth, aHeight, 1, false, false, aPrecut, 0, 0, 0, 0));
    }
};

} // namespace kestrix::test
