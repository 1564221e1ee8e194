#pragma once
// What the optimiser's tests share: a sheet with its own tool registered in the process-wide lists,
// orders made from a table of parts, engine settings restored after every test, and the one checker
// of pass results that every pass test uses.

#include "base/uRandom.h"
#include "engine/Engine.h"
#include "model/uCutItem.h"
#include "model/uCutTask.h"
#include "model/uCutTool.h"
#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"
#include "model/uSheetSettings.h"
#include "model/uStorageSheet.h"
#include "settings/uGlobalSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace kestrix::test {

inline constexpr int kMm = 1000;

struct TPart
{
    const char *Name;
    int Width;  // micrometres
    int Height; // micrometres
    int Count;
    bool Grain;
};

// A random order of aTypes part types (60 to 1400 mm, heights capped at aMaxHeight, counts 1 to 12; some
// squares, some grain when aGrain), plus a twin of the first type and a turned copy of the second.
std::vector<TPart> GeneratedOrder(std::mt19937 &aRandom, int aTypes, bool aGrain, int aMaxHeight);

// Everything that shapes a sheet and its tool; lengths in micrometres.
struct TSheetSetup
{
    int Width = 2800 * kMm;
    int Height = 2070 * kMm;
    bool Grain = false;
    TPreCutValues SheetPreCut{-1000, -1000, -1000, -1000};
    TPreCutValues WastePreCut{-1000, -1000, -1000, -1000};
    bool AddKerfToSheetBase = true;
    bool AddKerfToWasteBase = true;
    int Kerf = 4 * kMm;
    int MinCut = 0;
    int MaxCut = 0;
    int MaxRip = 0;
    bool Packet = true;
    bool MultiScheme = true;
    TCutStripeKind Strips = cskNone;
    bool Registry = false;
    int Stock = 1;
    bool Reel = false;
    bool UseOffCuts = false;
    double OffCutPercent = 20;
    std::vector<TPart> OffCuts; // name, width, height, count
};

// The engine switches of the settings.
struct TEngineSwitches
{
    bool MoveBasingToStrip = false;
    bool ExactLastBase = true;
    bool ReduceRedundBaseCut = false;
    bool ExactBaseOnUnUsedMaterial = false;
};

// Trims all four sides by aTrim (micrometres).
inline TPreCutValues Trim(int aTrim)
{
    return TPreCutValues{aTrim, aTrim, aTrim, aTrim};
}

// Restores the process-wide lists, the engine settings and the current-task slot around every test.
class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    void SetSwitches(const TEngineSwitches &aSwitches);
    IStorageSheetPtr MakeSheet(const TSheetSetup &aSetup);
    static IListOfElementsPtr MakeOrder(const std::vector<TPart> &aParts);
    // A task of aParts on a sheet of aSetup, built with the generator at aSeed (the order's seeds are
    // empty, so every seed list of the task holds aSeed).
    ICutTaskPtr MakeTask(const TSheetSetup &aSetup, const std::vector<TPart> &aParts, std::int32_t aSeed = 1);

private:
    TEngineSwitches fSavedSwitches;
};

struct TCheckOptions
{
    // How far beyond the inner edge of a far pre-cut (right, bottom) a piece may reach: one kerf where
    // the settings leave that trim to the cut of the last piece.
    std::int32_t FarSlack = 0;
};

// The checker of a pass: every piece placed exactly once (repeats counted) with its element's size
// (turned only where turning is allowed), inside its material's trimmed board, pieces a kerf apart,
// the layout of each scheme reachable by guillotine cuts, and no material used more often than stocked.
::testing::AssertionResult CheckPass(const TEngine &aEngine, const TPassResult &aResult,
                                     const TCheckOptions &aOptions = {});

// The pieces of a scheme that come from aElement.
int PiecesOf(const TEngineScheme &aScheme, const ICutItem *aElement);

} // namespace kestrix::test
