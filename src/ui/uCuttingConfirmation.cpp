/*
 * Always answers Close without asking; both arguments are ignored.
 */
#include "ui/uCuttingConfirmation.h"

namespace kestrix {

TCloseChoice AskCuttingOnClose(const ICutSolutionPtr &, QWidget *)
{
    return TCloseChoice::Close;
}

} // namespace kestrix
