#pragma once
// What is done to a recorded solution before anyone sees it: the largest material size, the cut order
// put in a form a saw operator expects (or the reel cut into boards of a handy length), and the
// statistics worked out from the finished trees.

#include "solution/uCutSolution.h"

namespace kestrix {

// The largest material width and, separately, the largest material height over all schemes.
void MaxMaterial(ICutSolution *aSolution);

// A new solution whose schemes (all but the last, which keeps the pass's order) cut their strips largest
// first, strips holding a single element before composite ones. Laid out.
ICutSolutionPtr NormaliseSolution(const ICutSolutionPtr &aSolution);

// A new solution in which every stretch of an endless reel is cut into parts of a handy length, each
// a board of its own named "<reel> (Part n)"; the stretches of a reel with a cut length limit are
// shortened to what they use. Laid out.
ICutSolutionPtr SplitReel(const ICutSolutionPtr &aSolution);

// Scheme values (cut count and length, kerf and waste share, elements area) and solution totals from
// the laid-out trees.
void ComputeStatistics(ICutSolution *aSolution);

// The whole post-processing of a recorded solution for criterion aCriterion: reels split, anything else
// normalised when aNormalise is set; the result is laid out and has its statistics.
ICutSolutionPtr FinishResult(const ICutSolutionPtr &aSolution, int aCriterion, bool aReel, bool aNormalise);

} // namespace kestrix
