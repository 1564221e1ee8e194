// The run loop, and the seeds that make a run repeatable and a best result rebuildable.

#include "engine/uRunLimit.h"
#include "solution/uSolutionJson.h"
#include "support/EngineTestSupport.h"

#include <string>

using namespace kestrix;
using namespace kestrix::test;

namespace {

// Stops after aPasses passes and keeps what the engine showed after each one.
class TRecorder : public IEngineCallback
{
public:
    TRecorder(const TEngine &aEngine, int aPasses) : fEngine(aEngine), fPasses(aPasses) {}

    bool Continue(bool aImproved) override
    {
        Current.push_back(fEngine.Best(bsCurrent));
        Improved.push_back(aImproved);
        return int(Current.size()) < fPasses;
    }
    void Pump() override { ++Pumps; }

    std::vector<TBestInfo> Current;
    std::vector<bool> Improved;
    int Pumps = 0;

private:
    const TEngine &fEngine;
    int fPasses;
};

// Lets aPasses passes run and then asks to stop the next one after its first aSchemes schemes.
class TStopInPass : public IEngineCallback
{
public:
    TStopInPass(int aPasses, int aSchemes) : fPasses(aPasses), fSchemes(aSchemes) {}

    bool Continue(bool) override
    {
        ++Passes;
        SchemesOfThePass = 0;
        return true;
    }
    void Pump() override {}
    bool StopPass() override { return Passes == fPasses && ++SchemesOfThePass >= fSchemes; }

    int Passes = 0;
    int SchemesOfThePass = 0;

private:
    int fPasses;
    int fSchemes;
};

std::vector<TPart> cabinet()
{
    return {{"Side", 720 * kMm, 560 * kMm, 6, true},    {"Top", 800 * kMm, 560 * kMm, 3, true},
            {"Shelf", 764 * kMm, 540 * kMm, 7, false},  {"Back", 780 * kMm, 700 * kMm, 3, false},
            {"Door", 716 * kMm, 396 * kMm, 6, true},    {"Drawer", 450 * kMm, 140 * kMm, 12, false},
            {"Plinth", 800 * kMm, 100 * kMm, 4, false}, {"Rail", 764 * kMm, 80 * kMm, 9, false}};
}

TSheetSetup trimmedSheet()
{
    TSheetSetup setup;
    setup.SheetPreCut = Trim(10 * kMm);
    return setup;
}

class EngineRun : public EngineTest
{
};

} // namespace

TEST_F(EngineRun, StrategiesZeroToFourRunOnceThenFiveRepeatsWithinTheBudget)
{
    TEngine engine(MakeTask(trimmedSheet(), cabinet(), 4242));
    ASSERT_EQ(engine.GetStatus(), 0);
    engine.SetPassBudget(12);
    TRecorder recorder(engine, 100);
    EXPECT_EQ(engine.Run(&recorder), 0);
    ASSERT_EQ(recorder.Current.size(), 12u);
    EXPECT_EQ(engine.RandomPasses(), 7);
    EXPECT_EQ(engine.PassBudget(), 0);
    EXPECT_GT(recorder.Pumps, 12);
    // The first six passes start from the seed the fresh order had when the task was built.
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(recorder.Current[std::size_t(i)], recorder.Current[0]);
    EXPECT_TRUE(recorder.Improved[0]);
    EXPECT_FALSE(recorder.Improved[1]);
    // From then on each pass continues the generator and counts the random passes before it.
    EXPECT_NE(recorder.Current[6], recorder.Current[5]);
    for (int i = 5; i < 12; ++i)
        EXPECT_EQ(recorder.Current[std::size_t(i)].Num, i - 5);
    EXPECT_EQ(engine.Best(bsCurrent), recorder.Current.back());
    for (int i = 0; i < bsCurrent; ++i)
        EXPECT_TRUE(engine.Best(i).Valid);
}

TEST_F(EngineRun, CallbackStopsTheRun)
{
    TEngine engine(MakeTask(trimmedSheet(), cabinet()));
    TRecorder recorder(engine, 3);
    EXPECT_EQ(engine.Run(&recorder), 0);
    EXPECT_EQ(recorder.Current.size(), 3u);
    EXPECT_EQ(engine.RandomPasses(), 0);
    EXPECT_EQ(engine.Run(nullptr), 0);
}

// A pass abandoned half-way leaves everything as the passes before it left it: the best results, the
// stored seeds, the counters and the budget, and the results that can be built from them.
TEST_F(EngineRun, AStoppedPassCountsForNothing)
{
    const auto seedsOf = [](const ICutTaskPtr &aTask) {
        std::vector<std::int32_t> seeds;
        for (int i = 0; i < kBestCount; ++i) {
            const IListOfSeedsPtr list = aTask->GetSeeds()->GetSeeds(i);
            seeds.push_back(list->GetSolSeed());
            seeds.push_back(list->SchemeSeedsCount());
        }
        return seeds;
    };
    // Stopped after one or two schemes, a pass of this order is cut short.
    TEngine probe(MakeTask(trimmedSheet(), cabinet(), 2718));
    ASSERT_GT(probe.RunSinglePass(0).Schemes.size(), 2u);
    const struct
    {
        int PassesBefore;
        int Schemes;
    } cases[] = {{0, 1}, {3, 2}, {8, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.PassesBefore);
        // The run that ends after the passes before the stopped one.
        const ICutTaskPtr fullTask = MakeTask(trimmedSheet(), cabinet(), 2718);
        TEngine full(fullTask);
        if (c.PassesBefore > 0) {
            full.SetPassBudget(20);
            TRecorder recorder(full, c.PassesBefore);
            EXPECT_EQ(full.Run(&recorder), 0);
        }

        const ICutTaskPtr stoppedTask = MakeTask(trimmedSheet(), cabinet(), 2718);
        TEngine stopped(stoppedTask);
        stopped.SetPassBudget(20);
        TStopInPass stop(c.PassesBefore, c.Schemes);
        EXPECT_EQ(stopped.Run(&stop), 0);
        EXPECT_EQ(stop.Passes, c.PassesBefore);
        EXPECT_EQ(stop.SchemesOfThePass, c.Schemes);

        EXPECT_EQ(stopped.BestTable(), full.BestTable());
        EXPECT_EQ(stopped.RandomPasses(), full.RandomPasses());
        EXPECT_EQ(stopped.PassBudget(), 20 - c.PassesBefore);
        EXPECT_EQ(seedsOf(stoppedTask), seedsOf(fullTask));
        for (int i = 0; i < kBestCount; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(stopped.Best(i).Valid, c.PassesBefore > 0);
            if (!stopped.Best(i).Valid)
                continue;
            EXPECT_EQ(SolutionToJson(stopped.BuildResult(i, true).get()),
                      SolutionToJson(full.BuildResult(i, true).get()));
        }
    }
}

TEST_F(EngineRun, TheTimeBudgetEndsTheRunAfterAPassOrInTheMiddleOfOne)
{
    double now = 0;
    TRunLimit untimed(std::nullopt, [&] { return now; });
    TRunLimit timed(2.0, [&] { return now; });
    now = 1.5;
    EXPECT_TRUE(untimed.Continue(false));
    EXPECT_TRUE(timed.Continue(false));
    EXPECT_FALSE(timed.StopPass());
    now = 2.0;
    EXPECT_TRUE(untimed.Continue(true));
    EXPECT_FALSE(untimed.StopPass());
    EXPECT_FALSE(timed.Continue(true));
    EXPECT_TRUE(timed.StopPass());
    EXPECT_EQ(timed.Passes(), 2);
    EXPECT_EQ(timed.Seconds(), 2.0);

    // A clock that moves on a second each time it is read (after every scheme and every pass) runs out
    // in the middle of a pass, after more than the five passes of the first strategies.
    TEngine engine(MakeTask(trimmedSheet(), cabinet(), 99));
    double ticks = 0;
    TRunLimit limit(30.0, [&] { return ticks++; });
    EXPECT_EQ(engine.Run(&limit), 0);
    ASSERT_NE(engine.Pass(), nullptr);
    EXPECT_TRUE(engine.Pass()->Result().Stopped);
    EXPECT_GT(limit.Passes(), 5);
    EXPECT_EQ(limit.Passes(), 5 + engine.RandomPasses());
}

// A budget that is spent before the first pass is complete ends the run without a plan and says that
// the time ran out, whether it is spent before the run (reading and setting up a large order) or in
// the middle of its first pass; on one thread and on several.
TEST_F(EngineRun, TimeThatRunsOutBeforeAnyPlanIsToldApart)
{
    // Spent before the run starts, on one thread and on several; spent in the middle of the first pass
    // on one thread (several would finish a pass of this order before the first look at the clock).
    const struct
    {
        int Threads;
        double SpentBefore;
    } cases[] = {{0, 5.0}, {1, 5.0}, {4, 5.0}, {0, 0.0}, {1, 0.0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Threads << " threads, " << c.SpentBefore << " s spent before");
        TEngine engine(MakeTask(trimmedSheet(), cabinet(), 2718));
        engine.SetThreads(c.Threads);
        // Every look at the clock moves it on by a second: a pass started in time runs out of it after its
        // first scheme or two.
        double now = c.SpentBefore;
        int builds = 0;
        TRunLimit limit(
            2.0, [&] { return now += 1.0; }, &engine, [&] { ++builds; });
        EXPECT_EQ(engine.Run(&limit), 0);
        EXPECT_FALSE(engine.HasPlan());
        EXPECT_EQ(limit.Passes(), 0);
        EXPECT_TRUE(limit.RanOutBeforeAPlan());
        EXPECT_EQ(builds, 0);
    }
}

// A timed run builds its first plan as soon as it has one and then keeps as long as that took at the
// end of its budget, for building the result it ends with. A first plan whose building runs past the
// budget is kept all the same.
TEST_F(EngineRun, TheFirstPlanIsBuiltAtOnceAndItsTimeIsKeptForTheLastBuild)
{
    const struct
    {
        double Build;
        double EndsFrom; // on the clock
        int MinPasses;
        int MaxPasses;
    } cases[] = {{3.0, 10.0 - 3.0 * TRunLimit::kBuildMargin, 10, 1 << 20}, {20.0, 20.0, 1, 1}};
    for (const int threads : {0, 3}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << threads << " threads, build " << c.Build);
            TEngine engine(MakeTask(trimmedSheet(), cabinet(), 11));
            engine.SetThreads(threads);
            double now = 0;
            int builds = 0;
            bool planWhenBuilt = false;
            TRunLimit limit(
                10.0, [&] { return now += 0.002; }, &engine,
                [&] {
                    ++builds;
                    planWhenBuilt = engine.HasPlan();
                    now += c.Build;
                });
            EXPECT_EQ(engine.Run(&limit), 0);
            EXPECT_EQ(builds, 1);
            EXPECT_TRUE(planWhenBuilt);
            EXPECT_TRUE(engine.HasPlan());
            EXPECT_FALSE(limit.RanOutBeforeAPlan());
            EXPECT_NEAR(limit.Reserve(), c.Build * TRunLimit::kBuildMargin, 0.01);
            EXPECT_GE(limit.Passes(), c.MinPasses);
            EXPECT_LE(limit.Passes(), c.MaxPasses);
            EXPECT_GE(now, c.EndsFrom - 0.01);
            EXPECT_LT(now, c.EndsFrom + 0.1);
        }
    }
}

// With several threads the run hears of its first pass, the replay that makes the quickest plan, at
// once: the pass does not wait in a batch of many, beside searching passes that share its cores.
TEST_F(EngineRun, TheFirstPassOfManyThreadsIsHeardOfAlone)
{
    // Stops the run as soon as it has heard of a pass.
    class TStopAtFirstPass : public IEngineCallback
    {
    public:
        bool Continue(bool) override
        {
            ++Passes;
            return true;
        }
        void Pump() override {}
        bool StopPass() override { return Passes > 0; }
        int Passes = 0;
    };
    for (const TSearchMode mode : {smClassic, smDeep}) {
        SCOPED_TRACE(int(mode));
        TEngine engine(MakeTask(trimmedSheet(), cabinet(), 5));
        engine.SetSearchMode(mode);
        engine.SetThreads(kMaxOptimiserThreads);
        TStopAtFirstPass stop;
        EXPECT_EQ(engine.Run(&stop), 0);
        EXPECT_EQ(stop.Passes, 1);
        EXPECT_TRUE(engine.HasPlan());
    }
}

// Which passes of a batch a run takes: up to the first abandoned one; while the run has no plan, also
// the complete passes after it, up to the first that makes one.
TEST(PassesTaken, UpToTheFirstAbandonedPassOrToTheFirstPlan)
{
    // 'p' a complete pass with a plan, 'n' one without, 's' an abandoned one.
    const auto summaries = [](const std::string &aKinds) {
        std::vector<TPassSummary> list(aKinds.size());
        for (std::size_t i = 0; i < aKinds.size(); ++i) {
            list[i].Stopped = aKinds[i] == 's';
            list[i].Info.Valid = aKinds[i] == 'p';
        }
        return list;
    };
    const struct
    {
        const char *Kinds;
        bool HasPlan;
        std::vector<std::size_t> Taken;
    } cases[] = {
        {"ppnp", false, {0, 1, 2, 3}},
        {"ppnp", true, {0, 1, 2, 3}},
        {"spp", false, {1}},
        {"spp", true, {}},
        {"nsnspp", false, {0, 2, 4}},
        {"psp", false, {0}},
        {"nssn", false, {0, 3}},
        {"ssss", false, {}},
        {"", false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Kinds << (c.HasPlan ? " with a plan" : " without a plan"));
        EXPECT_EQ(PassesTaken(summaries(c.Kinds), c.HasPlan), c.Taken);
    }
}

TEST_F(EngineRun, SameSeedGivesTheSameBestResults)
{
    const auto run = [&](std::int32_t aSeed) {
        TEngine engine(MakeTask(trimmedSheet(), cabinet(), aSeed));
        engine.SetPassBudget(40);
        TRecorder recorder(engine, 1000);
        engine.Run(&recorder);
        return engine.BestTable();
    };
    const TBestTable first = run(2024);
    EXPECT_EQ(run(2024), first);
    EXPECT_NE(run(2025), first);
}

TEST_F(EngineRun, StoredSeedOfEachCriterionRebuildsItsBest)
{
    SetSwitches({false, true, true, false});
    TEngine engine(MakeTask(trimmedSheet(), cabinet(), -99));
    engine.SetPassBudget(60);
    TRecorder recorder(engine, 1000);
    engine.Run(&recorder);
    RandomGenerator().SetRandSeed(555);
    for (int i = 0; i < kBestCount; ++i) {
        SCOPED_TRACE(i);
        const TBestInfo &best = engine.Best(i);
        ASSERT_TRUE(best.Valid);
        const TPassResult &again = engine.RegeneratePass(i);
        EXPECT_EQ(again.Seed, engine.Task()->GetSeeds()->GetSeeds(i)->GetSolSeed());
        EXPECT_EQ(BestInfoFromResult(again, best.Num, best.ItsReel), best);
        EXPECT_TRUE(CheckPass(engine, again));
        // The generator is left where it was.
        EXPECT_EQ(RandomGenerator().GetRandSeed(), 555);
    }
}

TEST_F(EngineRun, RebuildingTwiceGivesIdenticalSchemes)
{
    TEngine engine(MakeTask(trimmedSheet(), cabinet(), 31));
    engine.SetPassBudget(10);
    TRecorder recorder(engine, 1000);
    engine.Run(&recorder);
    const auto layout = [](const TPassResult &aResult) {
        std::vector<std::int32_t> coordinates;
        for (const TEngineScheme *scheme : aResult.Schemes) {
            coordinates.push_back(scheme->Repeat);
            for (const TRectangle *piece : scheme->CutFlats)
                coordinates.insert(coordinates.end(), {piece->X1, piece->Y1, piece->X2, piece->Y2});
        }
        return coordinates;
    };
    const auto first = layout(engine.RegeneratePass(bsCutCount));
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(layout(engine.RegeneratePass(bsCutCount)), first);
}

// Cut more often than 32 bits count, the best result of the fewest cuts and the solution built from
// it report the largest count there is, not a wrapped negative one.
TEST_F(EngineRun, CutsBeyondThirtyTwoBitsCountAsTheMostCutsThereAre)
{
    TSheetSetup setup;
    setup.Width = 1000 * kMm;
    setup.Height = 500 * kMm;
    setup.Packet = false;
    setup.Stock = kMaxInt;
    TEngine engine(MakeTask(setup, {{"Panel", 900 * kMm, 400 * kMm, 2000000000, true}}, 8));
    ASSERT_EQ(engine.GetStatus(), 0);
    engine.SetPassBudget(7);
    TRecorder recorder(engine, 1000);
    engine.Run(&recorder);
    ASSERT_TRUE(engine.Best(bsCutCount).Valid);
    EXPECT_EQ(engine.Best(bsCutCount).CutCount, kMaxInt);
    const ICutSolutionPtr solution = engine.BuildResult(bsCutCount, true);
    ASSERT_TRUE(solution);
    EXPECT_EQ(solution->GetSolutionValues().CutCount, kMaxInt);
    EXPECT_EQ(solution->GetSolutionValues().SheetCount, 2000000000);
}

TEST_F(EngineRun, SeedsOfTheRunAreStoredInTheTask)
{
    const ICutTaskPtr task = MakeTask(trimmedSheet(), cabinet(), 77);
    TEngine engine(task);
    engine.SetPassBudget(6);
    TRecorder recorder(engine, 1000);
    engine.Run(&recorder);
    // Criterion 0 was stored by its own pass from the build-time seed; the latest pass by the run loop.
    EXPECT_EQ(task->GetSeeds()->GetSeeds(bsTrashPct)->GetSolSeed(), 77);
    const IListOfSeedsPtr latest = task->GetSeeds()->GetSeeds(bsCurrent);
    EXPECT_EQ(latest->SchemeSeedsCount(), engine.Best(bsCurrent).SchemesCount);
    EXPECT_EQ(latest->SchemeSeed(0)->GetF(), latest->SchemeSeed(0)->GetG());
}

TEST_F(EngineRun, PoolsAreBoundedByTheTaskNotByTheNumberOfPasses)
{
    TEngine engine(MakeTask(trimmedSheet(), cabinet(), 5));
    TRecorder warmUp(engine, 100);
    engine.Run(&warmUp);
    ASSERT_NE(engine.Pass(), nullptr);
    const TSolverPass::TPoolSizes after100 = engine.Pass()->PoolSizes();
    TRecorder more(engine, 400);
    engine.Run(&more);
    const TSolverPass::TPoolSizes after500 = engine.Pass()->PoolSizes();
    EXPECT_EQ(after500.Rectangles, after100.Rectangles);
    EXPECT_EQ(after500.Entries, std::size_t(engine.Flats().Count()));
    // Every kept scheme holds a piece; one more is the scheme under construction.
    int pieces = 0;
    for (const TRectangle *piece : engine.Flats())
        pieces += piece->Count;
    EXPECT_LE(after500.Schemes, std::size_t(pieces + 1));
}

TEST_F(EngineRun, StoredSeedOfAnOrderStartsThePassOfItsStrategy)
{
    const IStorageSheetPtr sheet = MakeSheet(trimmedSheet());
    const IListOfElementsPtr order = MakeOrder(cabinet());
    order->Seeds()->GetSeeds(bsCutLength)->SetSolSeed(4321);
    RandomGenerator().SetRandSeed(10);
    TEngine engine(BuildCutTask(order, sheet, false, opaDoNothing, 0));
    engine.SetPassBudget(6);
    TRecorder recorder(engine, 100);
    engine.Run(&recorder);

    // The same order without stored seeds, built while the generator stood at the stored seed.
    RandomGenerator().SetRandSeed(4321);
    TEngine fresh(BuildCutTask(MakeOrder(cabinet()), sheet, false, opaDoNothing, 0));
    fresh.SetPassBudget(1);
    TRecorder first(fresh, 100);
    fresh.Run(&first);
    EXPECT_EQ(recorder.Current[bsCutLength], first.Current[0]);
    EXPECT_NE(recorder.Current[0], first.Current[0]);
}

TEST_F(EngineRun, SeedOfAnUnknownCriterionGoesToTheLatestPass)
{
    const ICutTaskPtr task = MakeTask(trimmedSheet(), cabinet());
    TEngine engine(task);
    engine.SetSolutionSeed(777, 7);
    EXPECT_EQ(task->GetSeeds()->GetSeeds(bsCurrent)->GetSolSeed(), 777);
    engine.SetSolutionSeed(778, -1);
    EXPECT_EQ(task->GetSeeds()->GetSeeds(bsCurrent)->GetSolSeed(), 778);
    engine.SetReplaySeeds(true);
    EXPECT_EQ(engine.SolutionSeed(9), 778);
    engine.SetReplaySeeds(false);
    RandomGenerator().SetRandSeed(31);
    EXPECT_EQ(engine.SolutionSeed(9), 31);
    EXPECT_EQ(engine.SchemeSeed(3, 2), 31);
}
