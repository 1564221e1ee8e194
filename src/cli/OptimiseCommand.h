#pragma once
// `kestrix-cli optimise`: runs the optimiser on a library order or an ad-hoc order, the same way as
// "Cut oder" in the program (machine-precision check, cut task, engine), for a pass budget or a time,
// and reports the best result of every criterion. It saves nothing into the library: the seeds the run
// found stay in the task and are only reported.

#include "cli/OptimiseOptions.h"

namespace kestrix::cli {

// Exit codes besides 0 and 1 (bad arguments, unreadable or malformed files, an order that needs
// rounding without --round): the optimiser refused the task.
inline constexpr int kExitEngineStatus = 2;

// Runs the command on the settings already read; returns the exit code.
int RunOptimiseCommand(const TOptimiseOptions &aOptions);

} // namespace kestrix::cli
