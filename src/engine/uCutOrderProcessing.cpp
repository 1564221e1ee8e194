#include "engine/uCutOrderProcessing.h"

#include "model/uCutTask.h"
#include "model/uCutTool.h"
#include "model/uDimensionCalc.h"
#include "model/uSheetSettings.h"
#include "model/uStorageSheet.h"
#include "settings/uGlobalSettings.h"

namespace kestrix {

namespace {

bool fitsMachinePrecision(const IDimensionCalc &aCalc, const ICutElement &aElement, int aMachinePrecision)
{
    return aCalc.ExtraMachineDecimals(aElement.GetWidthNetto(opaDoNothing, aMachinePrecision)) == 0
           && aCalc.ExtraMachineDecimals(aElement.GetHeightNetto(opaDoNothing, aMachinePrecision)) == 0;
}

// Building the task switches a reel's cut tool to vertical strips; this gives the tool its own strip
// kind back however the processing ends.
class TReelStripKindRestorer
{
public:
    explicit TReelStripKindRestorer(const IStorageSheetPtr &aSheet)
    {
        const ISheetSettingsPtr settings = aSheet ? aSheet->GetSettings() : nullptr;
        if (settings && settings->GetItsReel())
            fTool = aSheet->GetCutTool();
        if (fTool)
            fKind = fTool->GetCutStripeKind();
    }
    ~TReelStripKindRestorer()
    {
        if (fTool)
            fTool->SetCutStripeKind(fKind);
    }
    TReelStripKindRestorer(const TReelStripKindRestorer &) = delete;
    TReelStripKindRestorer &operator=(const TReelStripKindRestorer &) = delete;

private:
    ICutToolPtr fTool;
    TCutStripeKind fKind = cskNone;
};

// Tests the task and runs it when the test passes; the final status, also after a run that throws, is
// the one the runner reports at the end.
int testAndRun(IOptimisationRunner &aRunner, const ICutTaskPtr &aTask)
{
    if (aRunner.InitEngineAndTestTask(aTask) != 0)
        return aRunner.GetStatus();
    aRunner.RunEngine();
    return aRunner.GetStatus();
}

} // namespace

bool ProcessCutTask(const IListOfElementsPtr &aOrder, const IStorageSheetPtr &aSheet, bool aIgnoreSheetCount,
                    TOverPrecisionAction aAction, int aMachinePrecisionFromMM, IOptimisationRunner &aRunner,
                    TCutTaskOutcome &aOutcome)
{
    const TReelStripKindRestorer restorer(aSheet);
    const ICutTaskPtr task =
        SetCurrentCutTask(BuildCutTask(aOrder, aSheet, aIgnoreSheetCount, aAction, aMachinePrecisionFromMM));
    try {
        aOutcome.Status = testAndRun(aRunner, task);
    } catch (...) {
        // The run is over either way: what the user chose still counts, and the engine must not outlive
        // the processing.
        aOutcome.Status = aRunner.GetStatus();
        aOutcome.Cutting = aRunner.IsCutting();
        aRunner.DisposeEngine();
        throw;
    }
    aOutcome.Cutting = aRunner.IsCutting();
    aRunner.DisposeEngine();
    if (aOutcome.Status != 0)
        return false;
    if (aOrder)
        CopySeeds(task->GetSeeds(), aOrder->Seeds());
    return true;
}

bool OrderFitsMachinePrecision(const IListOfElementsPtr &aOrder)
{
    if (!aOrder)
        return true;
    const int precision = GetGlobalSettings()->GetEngineSettings()->GetDecimalPlacesPrecisonMachine();
    const IDimensionCalcPtr calc = GetDimensionCalc();
    for (int i = 0; i < aOrder->Count(); ++i) {
        const ICutElementPtr element = aOrder->GetElement(i);
        if (element && !fitsMachinePrecision(*calc, *element, precision))
            return false;
    }
    return true;
}

std::optional<TOverPrecisionAction> ChooseOverPrecisionAction(const IListOfElementsPtr &aOrder,
                                                              const TOverPrecisionQuestion &aAsk)
{
    const IEngineSettingsPtr settings = GetGlobalSettings()->GetEngineSettings();
    const TOverPrecisionAnswer preset{settings->GetWhatToDoInOverPrecisionCase(),
                                      settings->GetShowAskWindowForMachineOverPrecsion()};
    if (OrderFitsMachinePrecision(aOrder))
        return preset.Action;
    if (!preset.AlwaysAsk && preset.Action != opaDoNothing)
        return preset.Action;
    if (!aAsk)
        return std::nullopt;
    const std::optional<TOverPrecisionAnswer> answer = aAsk(preset);
    if (!answer)
        return std::nullopt;
    settings->SetShowAskWindowForMachineOverPrecsion(answer->AlwaysAsk);
    if (answer->Action == opaDoNothing)
        return std::nullopt;
    return answer->Action;
}

} // namespace kestrix
