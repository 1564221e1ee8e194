#include "cli/OptimiseRunner.h"

#include "base/uRandom.h"
#include "base/uSeeds.h"
#include "settings/uGlobalSettings.h"
#include "solution/uSolutionJson.h"

#include <algorithm>
#include <utility>

namespace kestrix::cli {

TOptimiseRunner::TOptimiseRunner(const TOptimiseOptions &aOptions, TRunLimit::TClock aClock, TOptimiseResult &aResult)
    : fOptions(aOptions),
      fClock(std::move(aClock)),
      fResult(aResult)
{
}

TOptimiseRunner::~TOptimiseRunner() = default;

int TOptimiseRunner::InitEngineAndTestTask(const ICutTaskPtr &aTask)
{
    // The engine does not seed the generator; a given seed makes the run repeatable.
    if (fOptions.Seed)
        RandomGenerator().SetRandSeed(*fOptions.Seed);
    else
        RandomGenerator().Randomize();
    fSolution = nullptr;
    fEarly = TBuilt{};
    fEngine = std::make_unique<TEngine>(aTask);
    applySearchOptions();
    fStatus = fEngine->GetStatus();
    fResult.Status = fStatus;
    // A refused task is reported too, with the seeds its order would have been run with.
    keepBestAndSeeds();
    return fStatus;
}

void TOptimiseRunner::RunEngine()
{
    if (!fEngine)
        return;
    fEngine->SetPassBudget(fOptions.Seconds ? -1 : fOptions.Passes);
    TRunLimit limit(fOptions.Seconds, fClock, fEngine.get(), [this] { buildEarly(); });
    fSetUpSeconds = fClock();
    fStatus = fEngine->Run(&limit);
    fResult.Status = fStatus;
    fResult.Passes = limit.Passes();
    fResult.Seconds = limit.Seconds();
    keepBestAndSeeds();
    buildSolution(limit);
}

// The options win over the ini, whose threads setting counts as the program counts it (0: every core).
void TOptimiseRunner::applySearchOptions()
{
    const IEngineSettingsPtr settings = GetGlobalSettings()->GetEngineSettings();
    fEngine->SetSearchMode(fOptions.Search.value_or(settings->GetSearchMode()));
    fEngine->SetThreads(fOptions.Threads.value_or(EffectiveOptimiserThreads(settings->GetOptimiserThreads())));
    fResult.Search = fEngine->SearchMode();
    // The deep search has no single chain: it runs one thread where the classic search would chain.
    fResult.Threads = fResult.Search == smDeep ? std::max(1, fEngine->Threads()) : fEngine->Threads();
}

void TOptimiseRunner::keepBestAndSeeds()
{
    fResult.Best = fEngine->BestTable();
    const IAllSeedsPtr seeds = fEngine->Task() ? fEngine->Task()->GetSeeds() : nullptr;
    for (int i = 0; seeds && i < kBestCount; ++i)
        fResult.Seeds[std::size_t(i)] = seeds->GetSeeds(i)->GetSolSeed();
}

TOptimiseRunner::TBuilt TOptimiseRunner::builtNow(int aCriterion) const
{
    TBuilt built;
    built.Best = fEngine->Best(aCriterion);
    const IAllSeedsPtr seeds = fEngine->Task() ? fEngine->Task()->GetSeeds() : nullptr;
    built.Seed = seeds ? seeds->GetSeeds(aCriterion)->GetSolSeed() : 0;
    built.Starts = fEngine->StoredStarts(aCriterion);
    return built;
}

// A timed run builds its first plan as soon as it has one, to learn how long building takes. The
// chosen criterion's result is kept: when the run finds no better one for it, it is the result.
void TOptimiseRunner::buildEarly()
{
    const int criterion = fEngine->Best(fOptions.Criterion).Valid ? fOptions.Criterion : int(bsTrashPct);
    TBuilt built = builtNow(criterion);
    built.Solution = fEngine->BuildResult(criterion, true);
    if (criterion == fOptions.Criterion)
        fEarly = std::move(built);
}

// The solution is rebuilt from the engine's stored seed, so it must be made while the engine is there.
void TOptimiseRunner::buildSolution(const TRunLimit &aLimit)
{
    if (fStatus != 0)
        return;
    if (!fEngine->Best(fOptions.Criterion).Valid) {
        // Passes that ended without a plan say something about the order; none at all, only that the
        // time was too short.
        fResult.Message = aLimit.RanOutBeforeAPlan() && aLimit.Passes() == 0
                              ? TimeRanOutMessage(fOptions.Seconds.value_or(0), fSetUpSeconds)
                              : NoValidResultMessage(*fEngine, fOptions.Criterion);
        return;
    }
    // The chosen candidate as cut trees, its cuts in the normalised order the program shows; the one
    // built early is the same while the criterion's best and seeds have not changed since.
    const TBuilt now = builtNow(fOptions.Criterion);
    const bool unchanged =
        fEarly.Solution && fEarly.Best == now.Best && fEarly.Seed == now.Seed && fEarly.Starts == now.Starts;
    fSolution = unchanged ? fEarly.Solution : fEngine->BuildResult(fOptions.Criterion, true);
    fResult.Solution = SolutionToJson(fSolution.get());
}

} // namespace kestrix::cli
