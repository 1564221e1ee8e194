#include "ui/uCutOrderCommand.h"

#include "base/uResourceStrings.h"
#include "engine/Engine.h"
#include "engine/uCutOrderProcessing.h"
#include "settings/uGlobalSettings.h"
#include "storage/uSaveSetManager.h"
#include "storage/uUserMessage.h"
#include "ui/uItemListCommands.h"
#include "ui/uOverPrecisionForm.h"

#include <QDir>

#include <exception>
#include <optional>
#include <utility>

namespace kestrix {

namespace {

TOptimisationRunnerProvider &installedProvider()
{
    static TOptimisationRunnerProvider provider;
    return provider;
}

void tell(const QString &aCaption, const QString &aText, TMessageIcon aIcon)
{
    ShowMessageBox({aCaption, aText, mbOK, aIcon});
}

QString statusText(int aStatus)
{
    const QString text = EngineStatusText(aStatus);
    return text.isEmpty() ? ResString(TResString::CutOrderUnknownStatus).arg(aStatus) : text;
}

// Runs the task; an error that ends the run (the runner passes it on) is told like a refused task, with
// the runner's cutting flag and status already read into aOutcome.
bool processTask(const IListOfElementsPtr &aOrder, const IStorageSheetPtr &aSheet, TOverPrecisionAction aAction,
                 IOptimisationRunner &aRunner, TCutTaskOutcome &aOutcome)
{
    const IGlobalSettingsPtr settings = GetGlobalSettings();
    const bool ignoreSheetCount = settings->GetApplicationSettings()->GetUseMinusSheetCount();
    const int machinePrecision = settings->GetEngineSettings()->GetDecimalPlacesPrecisonMachine();
    const QString title = ResString(TResString::ApplicationTitle);
    try {
        if (ProcessCutTask(aOrder, aSheet, ignoreSheetCount, aAction, machinePrecision, aRunner, aOutcome))
            return true;
        tell(title, statusText(aOutcome.Status), miWarning);
    } catch (const std::exception &e) {
        tell(title, ResString(TResString::CutOrderFailed).arg(QString::fromLocal8Bit(e.what())), miError);
    } catch (...) {
        tell(title, ResString(TResString::CutOrderFailed).arg(statusText(aOutcome.Status)), miError);
    }
    return false;
}

// A cut changed the sheet's stock of boards and off-cuts: it goes to disk at once.
void saveSheetAfterCutting(const IStorageSheetPtr &aSheet)
{
    if (SaveStorageSheet(QString(), aSheet))
        return;
    const ICutMaterialPtr material = aSheet->GetMaterial();
    tell(ResString(TResString::WriteErrorCaption),
         ResString(TResString::CutOrderSheetSaveFailed)
             .arg(material ? material->GetName() : QString(),
                  QDir::toNativeSeparators(SheetsRootFolder() + aSheet->GetFolder())),
         miError);
}

} // namespace

TOptimisationRunnerProvider SetOptimisationRunnerProvider(TOptimisationRunnerProvider aProvider)
{
    return std::exchange(installedProvider(), std::move(aProvider));
}

bool RunCutOrder(const IListOfElementsPtr &aOrder, const IStorageSheetPtr &aSheet, QWidget *aParent)
{
    if (!aOrder || !aSheet)
        return false;
    // Asked before anything else: without a runner the rounding question would be asked for nothing.
    const TOptimisationRunnerProvider provider = installedProvider();
    if (!provider) {
        tell(ResString(TResString::ApplicationTitle), ResString(TResString::CutOrderNoRunner), miError);
        return false;
    }
    const std::optional<TOverPrecisionAction> action =
        ChooseOverPrecisionAction(aOrder, OverPrecisionQuestion(aParent));
    if (!action)
        return false;

    // What the user typed is on disk before the run, whatever the run does.
    SaveSheetOrder(aOrder, *aSheet);
    TCutTaskOutcome outcome;
    const bool done = processTask(aOrder, aSheet, *action, provider(), outcome);
    if (done) {
        // A run that ended without cutting takes back an earlier "was cut".
        aOrder->SetUsed(outcome.Cutting);
        SaveSheetOrder(aOrder, *aSheet);
    }
    if (outcome.Cutting)
        saveSheetAfterCutting(aSheet);
    return done;
}

} // namespace kestrix
