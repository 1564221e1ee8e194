#pragma once
// A solution's statistics as a JSON object, for scripts and the command-line tool:
//   {"materials", "sheets", "cuts", "cut_length_mm", "packets", "waste_percent", "yield_percent",
//    "schemes": [{"count", "material", "width_mm", "height_mm", "waste_percent", "cuts",
//                 "cut_length_mm", "elements"}, ...]}
// Lengths in millimetres (micrometres / 1000), percentages as numbers; "elements" counts the element
// leaves of one board of the scheme.

#include "solution/uCutSolution.h"

#include <QJsonObject>

namespace kestrix {

// An empty object for no solution.
QJsonObject SolutionToJson(const ICutSolution *aSolution);

} // namespace kestrix
