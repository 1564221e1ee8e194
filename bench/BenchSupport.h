#pragma once
// What the benchmarks share: settings on their defaults, and a workshop-sized task.

#include "model/uCutTask.h"

#include <cstdint>

namespace kestrix::bench {

inline constexpr int kMm = 1000;

// The settings root reads an ini that does not exist, so the benchmarks run on the defaults and write
// nothing beside the program. Safe to call any number of times.
void UseBenchSettings();

// Fonts need a GUI application; the benchmarks run without a display (the offscreen platform). Safe to
// call any number of times.
void EnsureGuiApplication();

// 200 pieces of 30 part types as cabinets have them (every third with grain), drawn from aOrderSeed,
// on 2800 x 2070 mm boards with 10 mm trims, a 4 mm saw, packet and multi-scheme cutting. The sheet and
// its tool are in the process-wide lists; the generator is set to aGeneratorSeed before the task is built.
ICutTaskPtr WorkshopTask(std::uint32_t aOrderSeed, std::int32_t aGeneratorSeed, bool aSheetGrain);

// aLines part lines of one piece each, every one of its own size (100 to 1300 by 60 to 760 mm, every
// other one with grain), on the sheet and tool of WorkshopTask: the order that a cutting list exported
// from a design program gives.
ICutTaskPtr DistinctPartsTask(int aLines, std::int32_t aGeneratorSeed, bool aSheetGrain);

// aLines part lines of one piece each, all 100 x 50 mm, on the sheet and tool of WorkshopTask: a list of
// small parts exported one line per piece.
ICutTaskPtr OneSizePartsTask(int aLines, std::int32_t aGeneratorSeed);

} // namespace kestrix::bench
