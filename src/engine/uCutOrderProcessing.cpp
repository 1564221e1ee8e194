#include "engine/uCutOrderProcessing.h"

#include "model/uDimensionCalc.h"
#include "settings/uGlobalSettings.h"

namespace kestrix {

namespace {

bool fitsMachinePrecision(const IDimensionCalc &aCalc, const ICutElement &aElement, int aMachinePrecision)
{
    return aCalc.ExtraMachineDecimals(aElement.GetWidthNetto(opaDoNothing, aMachinePrecision)) == 0
           && aCalc.ExtraMachineDecimals(aElement.GetHeightNetto(opaDoNothing, aMachinePrecision)) == 0;
}

} // namespace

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
