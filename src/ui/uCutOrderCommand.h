#pragma once
// "Cut oder": the whole procedure that turns an order of a storage sheet into a run of the optimiser.
// The order is checked against the machine precision (asking how to round where needed), saved, cut
// through the installed runner, marked used when the user cut the result, saved again with the seeds
// of the run's best results, and, when the user cut, the sheet's settings and off-cut stock are saved.

#include "engine/uOptimisationRunner.h"
#include "model/Kestrix_TLB.h"

#include <functional>

class QWidget;

namespace kestrix {

// Who runs the optimiser: the program installs its progress window, tests install a plain runner.
using TOptimisationRunnerProvider = std::function<IOptimisationRunner &()>;

// Installs aProvider and returns the one it replaces (empty when none was installed).
TOptimisationRunnerProvider SetOptimisationRunnerProvider(TOptimisationRunnerProvider aProvider);

// Cuts aOrder from aSheet with aParent owning the dialogs and messages. True when the run ended with
// status 0. Without a runner, or when the user leaves the rounding question without a choice, nothing
// is done; a run that fails is told to the user and leaves the order's seeds and used flag as they were.
// Every failed save is told to the user.
bool RunCutOrder(const IListOfElementsPtr &aOrder, const IStorageSheetPtr &aSheet, QWidget *aParent);

} // namespace kestrix
