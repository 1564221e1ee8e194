#include "cli/OptimiseCommand.h"

#include "base/uRandom.h"
#include "cli/CliArguments.h"
#include "cli/CliSettings.h"
#include "cli/ListCommand.h"
#include "cli/OptimiseOrder.h"
#include "cli/OptimiseReport.h"
#include "cli/OptimiseRunner.h"
#include "cli/PrintOutputs.h"
#include "cli/SolutionOutputs.h"
#include "engine/Engine.h"
#include "engine/uCutOrderProcessing.h"
#include "settings/uGlobalSettings.h"
#include "storage/uSaveSetManager.h"
#include "storage/uVeneerListFile.h"

#include <QElapsedTimer>
#include <QTextStream>

#include <exception>

namespace kestrix::cli {

namespace {

// The current-task slot holds the task only while the engine needs it.
class TCurrentTaskRelease
{
public:
    TCurrentTaskRelease() = default;
    ~TCurrentTaskRelease() { ClearCurrentCutTask(); }
    TCurrentTaskRelease(const TCurrentTaskRelease &) = delete;
    TCurrentTaskRelease &operator=(const TCurrentTaskRelease &) = delete;
};

bool prepareOrder(const TOptimiseOptions &aOptions, TOrderOnSheet &aTarget, QString &aError)
{
    if (aOptions.IsAdHoc())
        return MakeAdHocOrder(aOptions, aTarget, aError);
    if (!aOptions.Library.isEmpty() && !UseLibraryFolder(aOptions.Library, aError))
        return false;
    InstallLibraryLoaders();
    InstallVeneerListLoader();
    return FindLibraryOrder(aOptions, aTarget, aError);
}

QString sizeText(const ICutElement &aElement, int aMachinePrecision)
{
    return MillimetreText(aElement.GetWidthNetto(opaDoNothing, aMachinePrecision)) + QStringLiteral(" x ")
           + MillimetreText(aElement.GetHeightNetto(opaDoNothing, aMachinePrecision)) + QStringLiteral(" mm");
}

// The rounding of the task. A library order is first checked against the machine precision: one that
// needs rounding takes the action of --round and is refused without it. An ad-hoc order is used as
// given unless --round asks for rounding.
bool chooseAction(const TOptimiseOptions &aOptions, const IListOfElements &aOrder, int aMachinePrecision,
                  TOverPrecisionAction &aAction, QString &aError)
{
    if (aOptions.IsAdHoc()) {
        aAction = aOptions.Round.value_or(opaDoNothing);
        return true;
    }
    const ICutElementPtr misfit = FirstElementBeyondMachinePrecision(aOrder, aMachinePrecision);
    if (!misfit) {
        // Every size fits, so the action changes nothing; it is passed on as the program does.
        aAction = aOptions.Round.value_or(GetGlobalSettings()->GetEngineSettings()->GetWhatToDoInOverPrecisionCase());
        return true;
    }
    if (!aOptions.Round) {
        aError = QStringLiteral("the order \"%1\" needs rounding to the machine precision (element \"%2\" is %3): "
                                "give --round up, down or math")
                     .arg(aOrder.GetName(), misfit->GetName(), sizeText(*misfit, aMachinePrecision));
        return false;
    }
    aAction = *aOptions.Round;
    return true;
}

TSolutionOutputs outputsOf(const TOptimiseOptions &aOptions)
{
    return TSolutionOutputs{aOptions.SolFile, aOptions.XmlFile, aOptions.PngDir};
}

bool wantsFiles(const TSolutionOutputs &aOutputs)
{
    return !aOutputs.SolFile.isEmpty() || !aOutputs.XmlFile.isEmpty() || !aOutputs.PngDir.isEmpty();
}

// The files of the chosen result; a run that ended without one has nothing to write, which the report
// says.
bool writeOutputs(const TOptimiseOptions &aOptions, const ICutSolutionPtr &aSolution, const TOptimiseResult &aResult,
                  QString &aError)
{
    const TSolutionOutputs outputs = outputsOf(aOptions);
    const TPrintOutputs print{aOptions.PdfFile, aOptions.Printer};
    if ((!wantsFiles(outputs) && !print.Wanted()) || !HasValidResult(aResult))
        return true;
    if (!aSolution) {
        aError =
            QStringLiteral("the result for the criterion \"%1\" could not be rebuilt, so there is nothing to write")
                .arg(CriterionName(aOptions.Criterion));
        return false;
    }
    return WriteSolutionOutputs(*aSolution, outputs, aError) && WritePrintOutputs(aSolution, print, aError);
}

QString statusMessage(int aStatus)
{
    const QString text = EngineStatusText(aStatus);
    return text.isEmpty() ? QStringLiteral("the optimiser reports status %1").arg(aStatus) : text;
}

void describeTarget(const TOrderOnSheet &aTarget, TOptimiseResult &aResult)
{
    aResult.OrderName = aTarget.Order->GetName();
    if (const ICutMaterialPtr material = aTarget.Sheet->GetMaterial()) {
        aResult.SheetName = material->GetName();
        aResult.SheetWidth = material->GetWidth();
        aResult.SheetHeight = material->GetHeight();
    }
}

int report(const TOptimiseOptions &aOptions, const TOptimiseResult &aResult)
{
    QTextStream out(stdout);
    if (aOptions.Json)
        out << OptimiseJson(aResult).toJson(QJsonDocument::Compact) << "\n";
    else if (HasValidResult(aResult) && !aOptions.FileToStandardOutput())
        out << OptimiseSummary(aResult);
    out.flush();
    if (aResult.Status == 0 && HasValidResult(aResult))
        return 0;
    QTextStream err(stderr);
    err << "kestrix-cli: " << aResult.Message;
    if (aResult.Status != 0)
        err << " (status " << aResult.Status << ")";
    err << "\n";
    return kExitEngineStatus;
}

} // namespace

int RunOptimiseCommand(const TOptimiseOptions &aOptions)
{
    // The time budget covers reading the order and setting up the task as well.
    QElapsedTimer started;
    started.start();
    QString error;
    TOrderOnSheet target;
    if (!prepareOrder(aOptions, target, error))
        return Failure(error);

    const int machinePrecision = GetGlobalSettings()->GetEngineSettings()->GetDecimalPlacesPrecisonMachine();
    TOverPrecisionAction action = opaDoNothing;
    if (!chooseAction(aOptions, *target.Order, machinePrecision, action, error))
        return Failure(error);
    // An ad-hoc order's stock is the one its options give, whatever the program's setting says.
    const bool ignoreSheetCount =
        !aOptions.IsAdHoc() && GetGlobalSettings()->GetApplicationSettings()->GetUseMinusSheetCount();

    TOptimiseResult result;
    ICutSolutionPtr solution;
    result.Criterion = aOptions.Criterion;
    describeTarget(target, result);
    try {
        const TCurrentTaskRelease release;
        // The seed also stands for the seeds the order has not stored, which the task copies now.
        if (aOptions.Seed)
            RandomGenerator().SetRandSeed(*aOptions.Seed);
        TOptimiseRunner runner(
            aOptions, [&started] { return double(started.nsecsElapsed()) / 1e9; }, result);
        TCutTaskOutcome outcome;
        // The order keeps the seeds of the run in memory only: the tool writes nothing into the library.
        ProcessCutTask(target.Order, target.Sheet, ignoreSheetCount, action, machinePrecision, runner, outcome);
        solution = runner.Solution();
    } catch (const std::exception &e) {
        return Failure(QStringLiteral("the optimiser failed: %1").arg(QString::fromLocal8Bit(e.what())));
    }
    if (!writeOutputs(aOptions, solution, result, error))
        return Failure(error);
    if (result.Status != 0)
        result.Message = statusMessage(result.Status);
    return report(aOptions, result);
}

} // namespace kestrix::cli
