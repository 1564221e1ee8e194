#pragma once
// What the solution tests share: the optimiser's fixture (sheets, tools, orders, engine switches), the
// checker that walks the cut trees of a built solution, and a text of a tree for comparing two builds.

#include "support/EngineTestSupport.h"

#include "solution/uCutSolution.h"

#include <string>

namespace kestrix::test {

struct TSolutionCheck
{
    // The element leaves must lie exactly where the engine's last pass put the pieces (a solution
    // recorded without normalising and without reel parts).
    bool SameAsPass = false;
};

// The checker of a built solution:
// - every piece of the order appears exactly once, counted with scheme repeats;
// - every element leaf is as large as its element's net size (turned when rotated, and turned only
//   where turning is allowed), every waste leaf as large as its waste;
// - every cut lies inside its rectangle (a pre-cut narrower than the kerf, and the cut that ends a
//   stretch of board at its far edge, may run a kerf's width beside the board), so neighbours are at
//   least one kerf apart and no leaf leaves the board;
// - no part of the board is lost (a missing part has no area);
// - off-cuts for production follow the sheet's automatic rules, pre-cut strips are never kept;
// - the statistics agree with the trees, per scheme and in total;
// - no board is used more often than stocked.
::testing::AssertionResult CheckSolution(const TEngine &aEngine, const ICutSolutionPtr &aSolution,
                                         const TSolutionCheck &aCheck = {});

// A text of every scheme's material, count and tree (distances, orientations, flags, leaves), without
// the node identifiers: equal texts are equal solutions.
std::string SolutionText(const ICutSolutionPtr &aSolution);

// The nodes of one scheme, parents first, the first part before the second.
std::vector<TCutSchemeNode *> Nodes(const ICutSchemePtr &aScheme);

} // namespace kestrix::test
