#pragma once
// What happens before an order is cut: the saw can only cut to its own precision, so an order whose net
// sizes need finer steps is rounded first, by the rule the settings name or by the one the user picks.

#include "base/uCutTypes.h"
#include "engine/uOptimisationRunner.h"
#include "model/Kestrix_TLB.h"

#include <functional>
#include <optional>

namespace kestrix {

// What the over-precision question starts from and what the user confirms: the rounding rule and
// whether to ask again next time.
struct TOverPrecisionAnswer
{
    TOverPrecisionAction Action = opaDoNothing;
    bool AlwaysAsk = false;

    friend bool operator==(const TOverPrecisionAnswer &, const TOverPrecisionAnswer &) = default;
};

// Asks the user how to round, starting from aPreset; empty when the user did not confirm. The engine
// has no windows: the caller passes the dialog in.
using TOverPrecisionQuestion = std::function<std::optional<TOverPrecisionAnswer>(const TOverPrecisionAnswer &aPreset)>;

// True when every element of aOrder, in storage order, has an unrounded net width and height that need
// no decimal places beyond the machine precision in the display unit. Stops at the first element that
// does not fit; an empty (or null) order fits.
bool OrderFitsMachinePrecision(const IListOfElementsPtr &aOrder);

// The rounding rule to build the cut task of aOrder with, or empty when nothing is to be done. An order
// that fits gets the settings' default rule unchanged. One that does not is put to aAsk when asking is on
// or the default rule is to do nothing; a confirmed answer stores its check box as the asking setting,
// and an answer of doing nothing still means nothing is done.
std::optional<TOverPrecisionAction> ChooseOverPrecisionAction(const IListOfElementsPtr &aOrder,
                                                              const TOverPrecisionQuestion &aAsk);

// What a run of an order leaves for its caller.
struct TCutTaskOutcome
{
    // The user chose to cut the previewed solution (read from the runner even when the run failed).
    bool Cutting = false;
    // The runner's final status; 0 is success.
    int Status = 0;
};

// Cuts aOrder from aSheet: builds the task, publishes it as the current task, lets aRunner test and (when
// the test passes) run it, and, only when the final status is 0, copies the task's seeds back into the
// order so that it keeps the seeds of the run's best results. Whatever ends the processing, an exception
// from the runner included, the runner's cutting flag and status are read into aOutcome, the engine is
// disposed of and a reel's cut tool gets its strip kind back; an exception is then passed on unchanged.
// True when the final status is 0. The order's used flag is the caller's to set.
bool ProcessCutTask(const IListOfElementsPtr &aOrder, const IStorageSheetPtr &aSheet, bool aIgnoreSheetCount,
                    TOverPrecisionAction aAction, int aMachinePrecisionFromMM, IOptimisationRunner &aRunner,
                    TCutTaskOutcome &aOutcome);

} // namespace kestrix
