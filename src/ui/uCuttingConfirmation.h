#pragma once
// The question a window that previews a candidate solution asks when it closes after the solution was
// printed or exported: is this what will be cut? Yes archives the solution and updates the stock.

#include "solution/uCutSolution.h"

class QWidget;

namespace kestrix {

enum class TCloseChoice { Stay, Close };

// Asks "Cutting confirmation" with Yes, No and Cancel. Cancel: Stay. No: Close, the solution as it was.
// Yes: the solution is confirmed (archive and stock) with aWindow disabled and the busy cursor, then
// marked as cut, and Close. When the confirmation fails (the user has been told, the stock is
// unchanged) the solution is not marked and the answer is Stay, so that the user may try again or
// answer No.
TCloseChoice AskCuttingOnClose(const ICutSolutionPtr &aSolution, QWidget *aWindow);

} // namespace kestrix
