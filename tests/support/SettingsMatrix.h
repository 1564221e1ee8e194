#pragma once
// The sheets and engine switches that the optimiser's broad tests sweep: every kind of pre-cut, kerf,
// cut limit, strip rule, stock, off-cut store and reel the engine treats differently.

#include "support/EngineTestSupport.h"

#include <vector>

namespace kestrix::test {

struct TSettingsCase
{
    const char *Label;
    TSheetSetup Sheet;
    TEngineSwitches Switches;
};

std::vector<TSettingsCase> SettingsMatrix();

} // namespace kestrix::test
