#pragma once
// The closing question of a previewed solution that was printed or exported.

#include "solution/uCutSolution.h"

class QWidget;

namespace kestrix {

// Stay keeps the window open; on Yes the solution is confirmed (archive + stock) behind the please-wait
// window and its ItsCutting flag set.
enum class TCloseChoice { Stay, Close };
TCloseChoice AskCuttingOnClose(const ICutSolutionPtr &aSolution, QWidget *aWindow);

} // namespace kestrix
