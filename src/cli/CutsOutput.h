#pragma once
// `kestrix-cli show FILE.sol --cuts`: the cut sequence of every scheme, as the saw operator works
// through it, for the terminal or as JSON:
//   {"schemes":[{"index","material","width_mm","height_mm","count",
//     "cuts":[{"n","direction","position_mm","length_mm","trim","packet",
//              "frees":{"kind","name","width_mm","height_mm"},"remainder":{...}}]}]}
// "index" counts schemes from 1 as the statistics table does; "direction" is "horizontal" (along the
// board's length) or "vertical"; "position_mm" is measured from the top or left edge of the piece being
// cut; "kind" is "strip", "part", "offcut", "waste" or "none"; "packet" is [columns, rows] of the packet
// of identical parts the cut starts ([1, 1] for none).

#include "solution/uCutSolution.h"

#include <QJsonObject>
#include <QString>

namespace kestrix::cli {

QJsonObject CutSequenceJson(const ICutSolution &aSolution);

// One table per scheme under a line naming it.
QString CutSequenceText(const QJsonObject &aJson);

} // namespace kestrix::cli
