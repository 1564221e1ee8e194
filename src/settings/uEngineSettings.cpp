#include "settings/uEngineSettings.h"

#include <algorithm>
#include <thread>

namespace kestrix {

TEngineSettings::TEngineSettings()
{
    TIniFile empty;
    TSettingsIO io(empty, TSettingsIO::Reading, QString(), QString());
    Exchange(io);
}

void TEngineSettings::Exchange(TSettingsIO &io)
{
    const QString section(u"EngineSettings"_qs);
    const QString useRandom(u"UseRandomInMultiSheets"_qs);
    if (io.IsReading() && !io.Ini().HasKey(section, useRandom))
        io.Boolean(u"ApplicationSettings"_qs, useRandom, fUseRandInMulSheets, true);
    else
        io.Boolean(section, useRandom, fUseRandInMulSheets, true);
    io.Boolean(section, u"ClearCutSchemes"_qs, fClearCutSchemes, false);
    io.Boolean(section, u"ClearCutSolution"_qs, fClearCutSolution, false);
    io.Boolean(section, u"MoveBasingToStrip"_qs, fMoveBasingToStrip, false);
    io.Boolean(section, u"ExactLastBaseOnStrip"_qs, fExactLastBase, true);
    io.Boolean(section, u"ExactBaseOnUnUsedMaterial"_qs, fExactBaseOnUnUsedMaterial, false);
    io.Boolean(section, u"ReduceRedundBaseCutOnStrip"_qs, fReduceRedundBaseCut, false);
    io.Integer(section, u"DecimalPrecsionFromMMMachine"_qs, fDecimalPlacesPrecisonMachine, 0);
    // The shipped default "0" is no action name, so it falls back to doing nothing.
    io.Enumeration(section, u"DefaultActionForOverMachinePrecison"_qs, fWhatToDoInOverPrecisionCase,
                   kOverPrecisionActionNames, opaDoNothing, u"0"_qs);
    io.Boolean(section, u"Show_AskWindowForMachineOverPrecsion"_qs, fShowAskWindowForMachineOverPrecsion, true);
    io.Enumeration(section, u"SearchMode"_qs, fSearchMode, kSearchModeNames, smClassic, u"smClassic"_qs);
    io.Integer(section, u"OptimiserThreads"_qs, fOptimiserThreads, 0);
    // The field keeps what the file says (a run holds it to the range, the file is written back as it
    // was), but a count the run will not use as written is named.
    if (fOptimiserThreads < 0 || fOptimiserThreads > kMaxOptimiserThreads)
        io.Notice(section, u"OptimiserThreads"_qs, QString::number(fOptimiserThreads),
                  QString::number(fOptimiserThreads < 0 ? 0 : kMaxOptimiserThreads));
    io.EndSection(section);
}

int EffectiveOptimiserThreads(int aSetting)
{
    if (aSetting > 0)
        return std::min(aSetting, kMaxOptimiserThreads);
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(int(cores), 1, kMaxOptimiserThreads);
}

} // namespace kestrix
