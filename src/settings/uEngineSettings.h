#pragma once
// The optimiser's switches and the machine precision of the saw.

#include "settings/uSettingsIO.h"
#include "settings/uSettingsTypes.h"
#include "settings/uTSettingsUnit.h"

namespace kestrix {

class TEngineSettings : public TSettings
{
public:
    TEngineSettings();

    // Reads or writes "EngineSettings". "UseRandomInMultiSheets" once lived under "ApplicationSettings":
    // it is still read from there when "EngineSettings" lacks it, and always written to "EngineSettings".
    void Exchange(TSettingsIO &aIO);

    KESTRIX_SETTING(bool, UseRandInMulSheets);
    KESTRIX_SETTING(bool, ClearCutSolution);
    KESTRIX_SETTING(bool, ClearCutSchemes);
    KESTRIX_SETTING(bool, MoveBasingToStrip);
    KESTRIX_SETTING(bool, ExactLastBase);
    KESTRIX_SETTING(bool, ReduceRedundBaseCut);
    KESTRIX_SETTING(int, DecimalPlacesPrecisonMachine);
    KESTRIX_SETTING(TOverPrecisionAction, WhatToDoInOverPrecisionCase);
    KESTRIX_SETTING(bool, ShowAskWindowForMachineOverPrecsion);
    KESTRIX_SETTING(bool, ExactBaseOnUnUsedMaterial);
    KESTRIX_SETTING(TSearchMode, SearchMode);
    // 0: every core.
    KESTRIX_SETTING(int, OptimiserThreads);
};

// The threads a run uses for a threads setting: 0 or less is every core of the machine; more than
// kMaxOptimiserThreads is held there.
int EffectiveOptimiserThreads(int aSetting);

using IEngineSettings = TEngineSettings;
using IEngineSettingsPtr = IPtr<TEngineSettings>;

} // namespace kestrix
