// The deep search and the numbered passes: results that do not depend on the number of threads,
// solutions that the checker accepts under every kind of sheet, replays from the stored starts (also
// after the order's seeds went through their file), and the same budgets and Stop as the classic run.

#include "storage/uSetTextFile.h"
#include "support/SettingsMatrix.h"
#include "support/SolutionTestSupport.h"

#include <random>

using namespace kestrix;
using namespace kestrix::test;

namespace {

class DeepSearch : public EngineTest
{
};

// Runs until the engine's own budget ends the run.
class TUntilBudget : public IEngineCallback
{
public:
    bool Continue(bool) override
    {
        ++Passes;
        return true;
    }
    void Pump() override {}
    int Passes = 0;
};

// Stops the run in the middle of a pass once aPasses passes are in.
class TStopAfter : public IEngineCallback
{
public:
    explicit TStopAfter(int aPasses) : fPasses(aPasses) {}
    bool Continue(bool) override { return ++Passes < 1000; }
    void Pump() override {}
    bool StopPass() override { return Passes >= fPasses; }
    int Passes = 0;

private:
    int fPasses;
};

const std::vector<TPart> &cabinets()
{
    static const std::vector<TPart> parts = {
        {"Side", 720 * kMm, 560 * kMm, 16, true},   {"Top", 800 * kMm, 560 * kMm, 8, true},
        {"Shelf", 764 * kMm, 540 * kMm, 17, false}, {"Back", 780 * kMm, 700 * kMm, 8, false},
        {"Door", 716 * kMm, 396 * kMm, 16, true},   {"Drawer", 450 * kMm, 140 * kMm, 22, false},
        {"Rail", 764 * kMm, 80 * kMm, 19, false},   {"Tall side", 2000 * kMm, 580 * kMm, 4, true}};
    return parts;
}

// Everything a run leaves: the six best records and the six seed lists with their scheme pairs.
struct TRunOutcome
{
    TBestTable Best{};
    std::vector<std::vector<std::int32_t>> Seeds;
    friend bool operator==(const TRunOutcome &, const TRunOutcome &) = default;
};

TRunOutcome outcomeOf(const TEngine &aEngine)
{
    TRunOutcome outcome;
    outcome.Best = aEngine.BestTable();
    for (int list = 0; list < kBestCount; ++list) {
        const IListOfSeedsPtr seeds = aEngine.Task()->GetSeeds()->GetSeeds(list);
        std::vector<std::int32_t> values{seeds->GetSolSeed()};
        for (const TSchemeStart &start : aEngine.StoredStarts(list)) {
            values.push_back(start.F);
            values.push_back(start.G);
        }
        outcome.Seeds.push_back(values);
    }
    return outcome;
}

} // namespace

TEST_F(DeepSearch, TheNumberOfThreadsChangesNoResult)
{
    TSheetSetup trimmed;
    trimmed.SheetPreCut = Trim(10 * kMm);
    trimmed.Width = 2500 * kMm;
    trimmed.Height = 1250 * kMm;
    for (const TSearchMode mode : {smClassic, smDeep}) {
        SCOPED_TRACE(int(mode));
        std::optional<TRunOutcome> first;
        for (const int threads : {1, 2, 4}) {
            SCOPED_TRACE(threads);
            RandomGenerator().SetRandSeed(4711);
            TEngine engine(MakeTask(trimmed, cabinets(), 99));
            engine.SetSearchMode(mode);
            engine.SetThreads(threads);
            engine.SetPassBudget(mode == smDeep ? 23 : 150);
            TUntilBudget callback;
            ASSERT_EQ(engine.Run(&callback), 0);
            EXPECT_EQ(callback.Passes, mode == smDeep ? 23 : 150);
            const TRunOutcome outcome = outcomeOf(engine);
            if (!first)
                first = outcome;
            else
                EXPECT_EQ(outcome, *first);
        }
    }
}

TEST_F(DeepSearch, ResultsPassTheCheckerUnderEverySettingAndRebuildWhatWasCounted)
{
    std::mt19937 random(4242);
    for (const TSettingsCase &config : SettingsMatrix()) {
        SCOPED_TRACE(config.Label);
        for (int order = 0; order < 2; ++order) {
            SCOPED_TRACE(order);
            std::vector<TPart> parts = GeneratedOrder(random, 4 + order * 5, order == 1, 1900 * kMm);
            if (config.Sheet.Reel)
                for (TPart &part : parts) {
                    part.Width = std::min(part.Width, 1150 * kMm);
                    part.Height = std::min(part.Height, 1150 * kMm);
                }
            SetSwitches(config.Switches);
            RandomGenerator().SetRandSeed(31 + order);
            TEngine engine(MakeTask(config.Sheet, parts, 7 + order));
            ASSERT_EQ(engine.GetStatus(), 0) << EngineStatusText(engine.GetStatus()).toStdString();
            engine.SetSearchMode(smDeep);
            engine.SetThreads(2);
            engine.SetPassBudget(10);
            TUntilBudget callback;
            engine.Run(&callback);
            for (int criterion = 0; criterion < kBestCount; ++criterion) {
                SCOPED_TRACE(criterion);
                const TBestInfo &best = engine.Best(criterion);
                // A pass may fail where the stock is counted or strips are forced on a reel.
                if (!best.Valid && (config.Sheet.Registry || config.Sheet.Reel))
                    continue;
                ASSERT_TRUE(best.Valid);
                // The latest pass is a deep one; the others may be replays of the classic seeds.
                if (criterion == bsCurrent) {
                    ASSERT_FALSE(engine.StoredStarts(criterion).empty());
                }
                for (const bool normalise : {false, true}) {
                    const ICutSolutionPtr solution = engine.BuildResult(criterion, normalise);
                    TSolutionCheck check;
                    check.SameAsPass = !normalise && !config.Sheet.Reel;
                    ASSERT_TRUE(CheckSolution(engine, solution, check));
                    // A reel is split into boards of a handy length when the solution is made.
                    if (config.Sheet.Reel)
                        continue;
                    EXPECT_EQ(solution->GetSolutionValues().SheetCount, best.MatrixCount);
                    EXPECT_EQ(solution->GetSolutionValues().MaterialCount, best.MaterialCount);
                }
                const TPassResult &replayed = engine.RegeneratePass(criterion);
                EXPECT_EQ(BestInfoFromResult(replayed, best.Num, best.ItsReel), best);
            }
        }
    }
}

TEST_F(DeepSearch, StoredStartsRebuildTheResultAfterTheSeedFile)
{
    TSheetSetup sheet;
    sheet.SheetPreCut = Trim(10 * kMm);
    RandomGenerator().SetRandSeed(5);
    TEngine engine(MakeTask(sheet, cabinets(), 3));
    engine.SetSearchMode(smDeep);
    engine.SetThreads(2);
    engine.SetPassBudget(12);
    TUntilBudget callback;
    engine.Run(&callback);
    const TBestInfo best = engine.Best(bsPageCount);
    ASSERT_TRUE(best.Valid);

    // The order's seeds go through their file into the task of a new engine, in classic mode.
    const QList<QByteArray> lines = SeedFileLines(*engine.Task()->GetSeeds());
    const ICutTaskPtr task = MakeTask(sheet, cabinets(), 3);
    ASSERT_TRUE(ParseSeedFile(lines.join('\n'), *task->GetSeeds()));
    TEngine again(task);
    EXPECT_EQ(again.StoredStarts(bsPageCount), engine.StoredStarts(bsPageCount));
    EXPECT_EQ(BestInfoFromResult(again.RegeneratePass(bsPageCount), best.Num, best.ItsReel), best);

    // And a classic run replays it first, as it replays any stored result.
    again.SetPassBudget(6);
    TUntilBudget replays;
    again.Run(&replays);
    EXPECT_FALSE(IsBetter(best, again.Best(bsPageCount)));
}

TEST_F(DeepSearch, ClassicSeedsStayWithoutStarts)
{
    TSheetSetup sheet;
    RandomGenerator().SetRandSeed(8);
    TEngine engine(MakeTask(sheet, cabinets(), 8));
    engine.SetThreads(2);
    engine.SetPassBudget(40);
    TUntilBudget callback;
    engine.Run(&callback);
    for (int list = 0; list < kBestCount; ++list)
        EXPECT_TRUE(engine.StoredStarts(list).empty());
    // A classic seed file keeps its six lines.
    EXPECT_EQ(SeedFileLines(*engine.Task()->GetSeeds()).size(), kSeedListCount);
}

TEST_F(DeepSearch, BudgetsAndStopAreThoseOfTheClassicRun)
{
    TSheetSetup sheet;
    for (const int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        // A budget of 0 still runs one pass.
        TEngine once(MakeTask(sheet, cabinets(), 1));
        once.SetSearchMode(smDeep);
        once.SetThreads(threads);
        once.SetPassBudget(0);
        TUntilBudget one;
        once.Run(&one);
        EXPECT_EQ(one.Passes, 1);

        // Stopped inside a pass: the passes before it count, the one under way does not.
        TEngine stopped(MakeTask(sheet, cabinets(), 1));
        stopped.SetSearchMode(smDeep);
        stopped.SetThreads(threads);
        TStopAfter stop(3);
        EXPECT_EQ(stopped.Run(&stop), 0);
        // On one thread the pass right after the third is abandoned; on more, the batch after it.
        if (threads == 1) {
            EXPECT_EQ(stop.Passes, 3);
        }
        EXPECT_GE(stop.Passes, 3);
        EXPECT_LT(stop.Passes, 1000);
        EXPECT_EQ(stopped.RandomPasses(), std::max(stop.Passes - 5, 0));
        EXPECT_TRUE(stopped.Best(bsTrashPct).Valid);
    }
}

TEST_F(DeepSearch, RefusedOrdersKeepTheirStatus)
{
    TSheetSetup small;
    small.Width = 500 * kMm;
    small.Height = 400 * kMm;
    TEngine engine(MakeTask(small, cabinets(), 1));
    engine.SetSearchMode(smDeep);
    engine.SetThreads(2);
    TUntilBudget callback;
    EXPECT_EQ(engine.Run(&callback), esElementTooBig);
    EXPECT_EQ(callback.Passes, 0);
    EXPECT_FALSE(engine.Best(bsTrashPct).Valid);
}
